#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "document/manga_engine.h"
#include "files/chunk_file.h"
#include "foundation/image32.h"
#include "foundation/progress.h"
#include "vector/font_list.h"

namespace vorn {

// A document in the program's own pair form: the XML part (".kel", root
// "Kelpad": canvas, times, thumbnail size and every layer's properties) and
// beside it, at the same path with ".kelbin", the chunk file holding the
// thumbnail, every raster layer's tiles ("layer" + index + "img") and the
// images of vector objects. The single-file form carries the same two parts
// in one file, so the writer and the reader work on any sink and on bytes in
// memory; the functions on paths are the pair's.

// The binary part's path: beside the file the XML part's path names (its
// links followed), with the extension made ".kelbin" (added to a name
// without one); "" when the links loop or name a ".kelbin" file. A pair
// saved or opened through a link to its ".kel" has both parts there.
std::string NativeBinaryPath(const std::string& xmlPath);

// The creation time and revision counter a save writes: the document's
// creation time, or the time of this save when it has none, and its revision
// one up. The document takes them only once the files are in place.
//
// A save of the pair also gives both parts one text of its own, `pairStamp`
// (the root attribute "saveStamp" and the first chunk entry "stamp", both
// passed over by readers that do not know them), so that a reader can tell
// parts of different saves apart; "" writes neither.
constexpr char kPairStampAttribute[] = "saveStamp";
constexpr char kPairStampEntry[] = "stamp";
// The longest binary-part stamp a reader takes (a save writes 16
// characters): a longer entry is refused before anything is read for it.
constexpr uint64_t kMaxPairStampBytes = 64;
struct TNativeSaveStamp {
    int32_t createTime = 0;
    int32_t revision = 0;
    std::string pairStamp;
};

// What a reader found wrong in a document it still opened: the names of the
// layers whose pixels or object images were missing or damaged in the chunk
// file (read as far as they went, the rest empty) or whose size is no number
// or beyond the limit (left out), how many layers past the 64th were left
// out, and whether the two parts carry different save stamps.
struct TNativeReadReport {
    std::vector<std::string> damagedLayers;
    int32_t layersLeftOut = 0;
    bool stampsDiffer = false;
};

// Writes the binary entries into `chunks` and the XML text into `xml`, with
// the stamp filled in. False when the chunk writer fails.
bool WriteNativeDocument(CMangaEngine& document, CPackerEncode& chunks, std::string& xml,
                         TNativeSaveStamp& stamp, const TProgressProc& progress);
void CommitNativeSave(CMangaEngine& document, const TNativeSaveStamp& stamp);

// Writes the pair beside the file the path names (links followed), each
// part through a private file tagged as a pair part, and replaces the old
// parts only when both new ones are complete, binary part first, the old
// binary part kept under a private name until the XML part is in place: a
// kill between the renames leaves each whole version's missing half in a
// private file (see pair_recovery.h). Before it writes, the private parts
// no pair of the folder needs are swept. False, with the old files and the
// document as they were, when anything fails.
bool SaveNativeDocument(CMangaEngine& document, const std::string& xmlPath, const TProgressProc& progress);

// Fills a new document from the XML text and the chunk file. False when the
// text is not XML or has no root "Kelpad"; entries that are missing or damaged
// leave their layers empty (named in the report when one is given), elements
// that cannot be used are skipped, and malformed numbers keep their defaults.
bool ReadNativeDocument(CMangaEngine& document, const std::string& xml, const CPackerDecode& chunks,
                        const CFontList* fonts, const TProgressProc& progress, TNativeReadReport* report = nullptr);

// Reads the pair. False when either part cannot be read or ReadNativeDocument
// fails.
bool LoadNativeDocument(CMangaEngine& document, const std::string& xmlPath, const CFontList* fonts,
                        const TProgressProc& progress, TNativeReadReport* report = nullptr);

// The stored thumbnail and the canvas size, its entry looked up with
// `find`, which refuses one stating more bytes than the thumbnail holds
// before unpacking it. False when the root, the "Thumb" element or its entry is missing,
// or its stated size is outside 1..256 or does not match the entry's length.
bool ReadNativeThumbnail(const std::string& xml, const TChunkFinder& find, CImage32& image, int& canvasWidth,
                         int& canvasHeight);
// The same from the pair; of the binary part only the entry headers and the
// thumbnail are read, so that previews of large documents stay quick.
bool LoadNativeThumbnail(CImage32& image, const std::string& xmlPath, int& canvasWidth, int& canvasHeight);

}  // namespace vorn
