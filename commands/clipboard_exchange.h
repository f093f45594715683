#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "foundation/image_tile.h"
#include "platform/clipboard.h"

namespace vorn {

class CImage1;
class CImage8;
class CImage32;
class CMangaEngine;
class CMangaLayer;

// Kinds of the program's private clipboard block.
enum TClipTag : int32_t {
    CLIP_NONE = 0,              // the object window withdrew its reference
    CLIP_VECTOR_COPY = 100,     // copied vector objects (a vector reference)
    CLIP_VECTOR_CUT = 101,      // cut vector objects (a vector reference)
    CLIP_OWN_IMAGE = 0xFF0000,  // the bitmap beside it is the program's own copy
};

// The 12 bytes in front of the private block, little-endian: the letters
// "VORN", the tag and the payload size. The block is these bytes and then
// `size` bytes of payload.
struct TClipHeader {
    static constexpr size_t kBytes = 12;
    char magic[4];
    int32_t tag = CLIP_NONE;
    int32_t size = 0;

    // The magic with tag and size 0.
    TClipHeader();
    bool HasMagic() const;
};

// The payload of tags 100 and 101: which objects of which open document
// window were copied or cut. It means something only inside the running
// program, and only while that window is open.
struct TVectorClipReference {
    int32_t window = 0;       // the source document window's id
    int32_t layer = -1;       // the source layer's index
    int32_t objectCount = 0;  // objects the layer held when it was written
    std::vector<int32_t> indices;  // the selected objects, ascending
};

// The payload bytes of a reference: 16 + 4n bytes.
TClipBytes PackVectorClipReference(const TVectorClipReference& reference);

// Reads a payload; false, leaving `reference` alone, unless the payload is
// exactly 16 + 4n bytes for its count n and the indices ascend strictly
// within 0 .. object count - 1.
bool UnpackVectorClipReference(const TClipBytes& payload, TVectorClipReference& reference);

// The layer a reference names in its source document, which the caller
// finds by the reference's window id among the open document windows (null
// when no such window is open): null unless the index names a vector layer
// that still holds every listed object.
CMangaLayer* ResolveVectorClipReference(const TVectorClipReference& reference, CMangaEngine* document);

// Puts the private block on the clipboard, the payload (size bytes, may be
// null for none) behind the header; with `empty` every other format goes
// first, else only the private block is replaced. False when the clipboard
// cannot be held or does not take the block.
bool PutPrivateClipboard(const TClipHeader& header, const void* payload, bool empty);

// Reads the private block. True only for a block of at least 12 bytes with
// the magic and a payload size within the block: the header is then filled
// and, when `payload` is given, it gets the payload bytes. A block with the
// wrong magic leaves its first 12 bytes in the header and returns false; any
// other failure leaves the header alone. Foreign blocks count as absent.
bool GetPrivateClipboard(TClipHeader& header, TClipBytes* payload);

// Whether the clipboard still holds what this run put up last: false once
// another program, or another run, has put something up since.
bool ClipboardHoldsOwnPut();

// Empties the clipboard of every format; nothing when it cannot be held.
void ClearClipboard();

// The packed bottom-up bitmap of a whole tiled image: 32 bits as the
// image's words, 8 bits as ink under a grey palette (entry i = 255 - i), 1
// bit bit-reversed and inverted under a black, white palette. Sizes are
// computed in 64 bits; false, with `block` empty, when the bitmap cannot be
// described (its pixel bytes pass 4 GiB) or does not fit in memory.
bool PackTiledImageAsDib(const CImageTile32& image, TClipBytes& block);
bool PackTiledImageAsDib(const CImageTile8& image, TClipBytes& block);
bool PackTiledImageAsDib(const CImageTile1& image, TClipBytes& block);

// Why putting an image on the clipboard failed, if it did.
enum TClipPutResult : uint8_t {
    kClipPutDone,
    kClipPutUnavailable,  // the clipboard cannot be held or refused a format
    kClipPutTooLarge,     // no packed bitmap describes the image, or no memory
};

// Empties the clipboard and puts the whole image on it as a packed bitmap
// marked as the program's own by a private block of tag CLIP_OWN_IMAGE.
TClipPutResult PutImageOnClipboard(const CImageTile32& image);
TClipPutResult PutImageOnClipboard(const CImageTile8& image);
TClipPutResult PutImageOnClipboard(const CImageTile1& image);

// The largest side of a bitmap the program takes from the clipboard.
constexpr int32_t kMaxClipSide = 32760;

// Reads the clipboard's bitmap into the image of its depth: 1 bit into
// `image1`, 8 bits into `image8`, 16, 24 and 32 bits into `image32` (any may
// be null; nothing is then read) and sets `depth` to 1, 8 or 32. Refused,
// changing nothing, when there is no bitmap or it fails the checks: a
// header of at least 40 bytes, one plane, 1, 8, 16, 24 or 32 bits,
// uncompressed (bit fields at 16 and 32 bits), sides 1 to 32760, a palette
// of at most 256 entries and rows within the block. No memory when the
// clipboard's data or an image cannot be allocated. Top-down bitmaps read
// the right way up.
TClipRead GetClipboardImage(CImage32* image32, CImage8* image8, CImage1* image1, int& depth);

// The two steps of GetClipboardImage. GetClipboardDib gives the clipboard's
// bitmap in `block`, shared with the clipboard of the process rather than
// copied, when it passes the checks (else `block` is null); DibToImage
// converts such a block into the image of its depth.
TClipRead GetClipboardDib(TSharedClipBytes& block);
bool DibToImage(const TClipBytes& block, CImage32* image32, CImage8* image8, CImage1* image1, int& depth);

// True when the clipboard holds a bitmap; another program's picture counts
// by its header, unconverted.
bool ClipboardHasDib();

// True when the clipboard's private block is a whole one with tag
// CLIP_OWN_IMAGE: the bitmap is one the program copied.
bool ClipboardHasOwnImage();

// Puts the text (UTF-8) on the clipboard alone, with a terminating zero;
// false when the clipboard cannot be held or does not take it.
bool CopyTextToClipboard(const std::string& text);

}  // namespace vorn
