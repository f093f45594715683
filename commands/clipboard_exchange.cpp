#include "commands/clipboard_exchange.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <utility>

#include "document/manga_engine.h"
#include "foundation/bit_ops.h"
#include "foundation/byte_order.h"
#include "foundation/dib.h"
#include "foundation/image1.h"
#include "foundation/image32.h"
#include "foundation/image8.h"
#include "platform/clipboard.h"
#include "platform/parallel_jobs.h"

namespace vorn {

namespace {

constexpr char kMagic[4] = {'V', 'O', 'R', 'N'};
constexpr uint32_t kInfoHeaderBytes = 40;
constexpr size_t kReferenceHeadBytes = 16;  // window, layer, object count, n

// Holds the clipboard for one operation and lets it go on every way out.
class CClipboardScope {
public:
    CClipboardScope() : held_(OpenClipboardHold()) {}
    ~CClipboardScope()
    {
        if (held_) CloseClipboardHold();
    }
    CClipboardScope(const CClipboardScope&) = delete;
    CClipboardScope& operator=(const CClipboardScope&) = delete;
    bool IsHeld() const { return held_; }

private:
    bool held_;
};

// Sizes a block without throwing, its bytes unset for the caller to write
// every one; false when it does not fit in memory.
bool AllocateBlock(TClipBytes& block, uint64_t bytes)
{
    block.clear();
    if (bytes > block.max_size()) return false;
    try {
        block.resize(static_cast<size_t>(bytes));
    } catch (const std::bad_alloc&) {
        return false;
    }
    return true;
}

// Reads one format off the clipboard, shared with the process's own
// clipboard. The data of another program is copied, and its picture
// converted, on the way: one too large for memory ends this read alone, the
// clipboard and the documents as they were.
TClipRead ReadClipboardBytes(TClipFormat format, TSharedClipBytes& block)
{
    CClipboardScope scope;
    block.reset();
    try {
        if (scope.IsHeld() && ShareClipboardBytes(format, block) && block) return TClipRead::kDone;
        block.reset();
        return TClipRead::kRefused;
    } catch (const std::bad_alloc&) {
        block.reset();
        return TClipRead::kNoMemory;
    }
}

// The depth-dependent part of the packed bitmap.
struct TDibLayout {
    uint16_t bits;
    uint32_t colours;  // palette entries, also the important colours
};

// Writes the header and sizes the block for the palette and the rows, which
// the caller writes: stride = ceil(width x bits / 8) rounded up to 4 bytes.
// Everything in 64 bits; false when the pixel bytes do not fit the header's
// 32-bit size field or memory.
template <class TTiled>
bool BeginDib(const TTiled& image, const TDibLayout& layout, TClipBytes& block, uint64_t& stride, uint8_t*& rows)
{
    block.clear();
    if (image.width < 1 || image.height < 1) return false;
    stride = (static_cast<uint64_t>(image.width) * layout.bits + 31) / 32 * 4;
    const uint64_t pixelBytes = stride * static_cast<uint64_t>(image.height);
    const uint64_t headBytes = kInfoHeaderBytes + 4ull * layout.colours;
    if (pixelBytes > UINT32_MAX - headBytes) return false;
    if (!AllocateBlock(block, headBytes + pixelBytes)) return false;
    uint8_t* b = block.data();
    std::memset(b, 0, kInfoHeaderBytes);
    StoreLe32(b + 0, kInfoHeaderBytes);
    StoreLe32(b + 4, static_cast<uint32_t>(image.width));
    StoreLe32(b + 8, static_cast<uint32_t>(image.height));
    StoreLe16(b + 12, 1);
    StoreLe16(b + 14, layout.bits);
    StoreLe32(b + 20, static_cast<uint32_t>(pixelBytes));
    StoreLe32(b + 32, layout.colours);
    StoreLe32(b + 36, layout.colours);
    rows = b + headBytes;
    return true;
}

// Bitmap row of image row y: the bottom image row is stored first.
inline uint8_t* DibRow(uint8_t* rows, uint64_t stride, int32_t height, int32_t y)
{
    return rows + stride * static_cast<uint64_t>(height - 1 - y);
}

// Image rows to a job of the packing: rows of one band of tiles.
constexpr int32_t kRowsPerJob = 128;

// Writes every bitmap row of an image, `row(y, out)` filling the first
// `used` bytes of row y and the padding up to the stride cleared, the rows
// shared out among the workers.
template <class TRow>
void WriteDibRows(uint8_t* rows, uint64_t stride, uint64_t used, int32_t height, TRow row)
{
    const int32_t jobs = (height + kRowsPerJob - 1) / kRowsPerJob;
    ParallelFor(jobs, [&](int32_t job) {
        const int32_t end = std::min(height, (job + 1) * kRowsPerJob);
        for (int32_t y = job * kRowsPerJob; y < end; ++y) {
            uint8_t* out = DibRow(rows, stride, height, y);
            row(y, out);
            std::memset(out + used, 0, static_cast<size_t>(stride - used));
        }
    });
}

bool PutPrivateBlockHeld(const TClipHeader& header, const void* payload)
{
    const size_t size = header.size > 0 ? static_cast<size_t>(header.size) : 0;
    TClipBytes block;
    if (!AllocateBlock(block, TClipHeader::kBytes + size)) return false;
    std::memcpy(block.data(), header.magic, 4);
    StoreLe32(block.data() + 4, static_cast<uint32_t>(header.tag));
    StoreLe32(block.data() + 8, static_cast<uint32_t>(header.size));
    if (payload && size) std::memcpy(block.data() + TClipHeader::kBytes, payload, size);
    return PutClipboardData(CF_DIF, std::move(block));
}

template <class TTiled>
TClipPutResult PutTiledImage(const TTiled& image)
{
    CClipboardScope scope;
    if (!scope.IsHeld()) return kClipPutUnavailable;
    EmptyClipboardData();
    TClipBytes dib;
    if (!PackTiledImageAsDib(image, dib)) return kClipPutTooLarge;
    if (!PutClipboardData(CF_DIB, std::move(dib))) return kClipPutUnavailable;
    TClipHeader own;
    own.tag = CLIP_OWN_IMAGE;
    return PutPrivateBlockHeld(own, nullptr) ? kClipPutDone : kClipPutUnavailable;
}

// The checks the program makes of another program's bitmap beyond the
// reader's own: one plane, the bit counts the program reads, sides within
// the largest canvas.
bool IsAcceptableDib(const TClipBytes& block, const CDIB& dib)
{
    if (!dib.IsValid()) return false;
    const uint8_t* b = block.data();
    if (LoadLe16(b + 12) != 1) return false;
    const int bits = dib.bitCount;
    if (bits != 1 && bits != 8 && bits != 16 && bits != 24 && bits != 32) return false;
    if (dib.width > kMaxClipSide || dib.height > kMaxClipSide) return false;
    return true;
}

}  // namespace

TClipHeader::TClipHeader() { std::memcpy(magic, kMagic, 4); }

bool TClipHeader::HasMagic() const { return std::memcmp(magic, kMagic, 4) == 0; }

TClipBytes PackVectorClipReference(const TVectorClipReference& reference)
{
    TClipBytes bytes(kReferenceHeadBytes + 4 * reference.indices.size());
    StoreLe32(&bytes[0], static_cast<uint32_t>(reference.window));
    StoreLe32(&bytes[4], static_cast<uint32_t>(reference.layer));
    StoreLe32(&bytes[8], static_cast<uint32_t>(reference.objectCount));
    StoreLe32(&bytes[12], static_cast<uint32_t>(reference.indices.size()));
    for (size_t i = 0; i < reference.indices.size(); ++i)
        StoreLe32(&bytes[kReferenceHeadBytes + 4 * i], static_cast<uint32_t>(reference.indices[i]));
    return bytes;
}

bool UnpackVectorClipReference(const TClipBytes& payload, TVectorClipReference& reference)
{
    if (payload.size() < kReferenceHeadBytes) return false;
    const uint8_t* p = payload.data();
    const int32_t count = static_cast<int32_t>(LoadLe32(p + 8));
    const int32_t n = static_cast<int32_t>(LoadLe32(p + 12));
    if (n < 0 || count < 0 || payload.size() != kReferenceHeadBytes + 4 * static_cast<uint64_t>(n)) return false;
    TVectorClipReference read;
    read.window = static_cast<int32_t>(LoadLe32(p));
    read.layer = static_cast<int32_t>(LoadLe32(p + 4));
    read.objectCount = count;
    read.indices.resize(static_cast<size_t>(n));
    int32_t previous = -1;
    for (int32_t i = 0; i < n; ++i) {
        const int32_t index = static_cast<int32_t>(LoadLe32(p + kReferenceHeadBytes + 4 * static_cast<size_t>(i)));
        if (index <= previous || index >= count) return false;
        read.indices[static_cast<size_t>(i)] = previous = index;
    }
    reference = std::move(read);
    return true;
}

CMangaLayer* ResolveVectorClipReference(const TVectorClipReference& reference, CMangaEngine* document)
{
    if (!document) return nullptr;
    CMangaLayer* layer = document->layers.Get(reference.layer);
    if (!layer || layer->kind != kLayerVector) return nullptr;
    if (!reference.indices.empty() && reference.indices.back() >= layer->objects.count) return nullptr;
    return layer;
}

bool PutPrivateClipboard(const TClipHeader& header, const void* payload, bool empty)
{
    CClipboardScope scope;
    if (!scope.IsHeld()) return false;
    if (empty) EmptyClipboardData();
    return PutPrivateBlockHeld(header, payload);
}

bool GetPrivateClipboard(TClipHeader& header, TClipBytes* payload)
{
    TSharedClipBytes shared;
    if (ReadClipboardBytes(CF_DIF, shared) != TClipRead::kDone) return false;
    const TClipBytes& block = *shared;
    if (block.size() < TClipHeader::kBytes) return false;
    TClipHeader read;
    std::memcpy(read.magic, block.data(), 4);
    read.tag = static_cast<int32_t>(LoadLe32(block.data() + 4));
    read.size = static_cast<int32_t>(LoadLe32(block.data() + 8));
    if (!read.HasMagic()) {
        header = read;
        return false;
    }
    if (read.size < 0 || static_cast<uint64_t>(read.size) > block.size() - TClipHeader::kBytes) return false;
    header = read;
    if (payload) payload->assign(block.begin() + TClipHeader::kBytes, block.begin() + TClipHeader::kBytes + read.size);
    return true;
}

bool ClipboardHoldsOwnPut()
{
    CClipboardScope scope;
    return scope.IsHeld() && ClipboardHoldsLastPut();
}

void ClearClipboard()
{
    CClipboardScope scope;
    if (scope.IsHeld()) EmptyClipboardData();
}

bool PackTiledImageAsDib(const CImageTile32& image, TClipBytes& block)
{
    uint64_t stride;
    uint8_t* rows;
    if (!BeginDib(image, {32, 0}, block, stride, rows)) return false;
    const int32_t columns = image.gridColumns;
    WriteDibRows(rows, stride, 4ull * image.width, image.height, [&](int32_t y, uint8_t* out) {
        for (int32_t column = 0; column < columns; ++column) {
            const int32_t x0 = column << 7;
            const int32_t n = std::min(128, image.width - x0);
            uint8_t* to = out + 4 * static_cast<size_t>(x0);
            const CImage32* tile = image.PeekTile(column, y >> 7);
            if (!tile) {
                std::memset(to, 0, 4 * static_cast<size_t>(n));  // transparent black
                continue;
            }
            const uint8_t* in = CImageTile32::TileRow(tile, y);
            for (int32_t i = 0; i < n; ++i) {
                uint32_t word;
                std::memcpy(&word, in + 4 * i, 4);
                StoreLe32(to + 4 * i, word);
            }
        }
    });
    return true;
}

bool PackTiledImageAsDib(const CImageTile8& image, TClipBytes& block)
{
    uint64_t stride;
    uint8_t* rows;
    if (!BeginDib(image, {8, 256}, block, stride, rows)) return false;
    // Entry i is the grey 255 - i: no ink shows white, full ink black.
    for (uint32_t i = 0; i < 256; ++i) StoreLe32(block.data() + kInfoHeaderBytes + 4 * i, 0x010101u * (255 - i));
    WriteDibRows(rows, stride, static_cast<uint64_t>(image.width), image.height, [&](int32_t y, uint8_t* out) {
        for (int32_t column = 0; column < image.gridColumns; ++column) {
            const int32_t x0 = column << 7;
            const size_t n = static_cast<size_t>(std::min(128, image.width - x0));
            const CImage8* tile = image.PeekTile(column, y >> 7);
            if (tile) {
                std::memcpy(out + x0, CImageTile8::TileRow(tile, y), n);
            } else {
                std::memset(out + x0, 0, n);
            }
        }
    });
    return true;
}

bool PackTiledImageAsDib(const CImageTile1& image, TClipBytes& block)
{
    uint64_t stride;
    uint8_t* rows;
    if (!BeginDib(image, {1, 2}, block, stride, rows)) return false;
    StoreLe32(block.data() + kInfoHeaderBytes, 0x000000);
    StoreLe32(block.data() + kInfoHeaderBytes + 4, 0xFFFFFF);
    const int32_t rowBytes = (image.width + 7) / 8;
    WriteDibRows(rows, stride, static_cast<uint64_t>(rowBytes), image.height, [&](int32_t y, uint8_t* out) {
        // 128 pixels are 16 whole bytes, so a byte never spans two tiles.
        // An absent tile is no ink: every bit set after the inversion.
        for (int32_t i = 0; i < rowBytes; ++i) {
            const CImage1* tile = image.PeekTile(i >> 4, y >> 7);
            uint8_t byte = tile ? CImageTile1::TileRow(tile, y)[i & 15] : 0;
            ReverseBits8(byte);
            out[i] = static_cast<uint8_t>(~byte);
        }
    });
    return true;
}

TClipPutResult PutImageOnClipboard(const CImageTile32& image) { return PutTiledImage(image); }
TClipPutResult PutImageOnClipboard(const CImageTile8& image) { return PutTiledImage(image); }
TClipPutResult PutImageOnClipboard(const CImageTile1& image) { return PutTiledImage(image); }

TClipRead GetClipboardDib(TSharedClipBytes& block)
{
    const TClipRead read = ReadClipboardBytes(CF_DIB, block);
    if (read == TClipRead::kDone && IsAcceptableDib(*block, CDIB(block->data(), block->size()))) return read;
    block.reset();
    return read == TClipRead::kNoMemory ? read : TClipRead::kRefused;
}

bool DibToImage(const TClipBytes& block, CImage32* image32, CImage8* image8, CImage1* image1, int& depth)
{
    const CDIB dib(block.data(), block.size());
    if (!dib.IsValid()) return false;
    switch (dib.bitCount) {
    case 1:
        if (image1 && (!image1->Create(dib.width, dib.height) || !dib.ToImage1(*image1))) return false;
        depth = 1;
        return true;
    case 8:
        if (image8 && (!image8->Create(dib.width, dib.height) || !dib.ToImage8(*image8))) return false;
        depth = 8;
        return true;
    default:
        // 16 and 24 bits come out opaque, 32 bits keep their fourth byte.
        if (image32 && (!image32->Create(dib.width, dib.height) || !dib.ToImage32(*image32))) return false;
        depth = 32;
        return true;
    }
}

TClipRead GetClipboardImage(CImage32* image32, CImage8* image8, CImage1* image1, int& depth)
{
    TSharedClipBytes block;
    const TClipRead read = GetClipboardDib(block);
    if (read != TClipRead::kDone) return read;
    // The bitmap passed its checks: only memory can fail it here.
    return DibToImage(*block, image32, image8, image1, depth) ? TClipRead::kDone : TClipRead::kNoMemory;
}

bool ClipboardHasDib()
{
    // A picture too large to copy is there all the same: its paste says why
    // it cannot be made. Another program's is not converted here, as every
    // opening of a menu asks.
    CClipboardScope scope;
    return scope.IsHeld() && ClipboardHoldsFormat(CF_DIB);
}

bool ClipboardHasOwnImage()
{
    TClipHeader header;
    return GetPrivateClipboard(header, nullptr) && header.tag == CLIP_OWN_IMAGE;
}

bool CopyTextToClipboard(const std::string& text)
{
    CClipboardScope scope;
    if (!scope.IsHeld()) return false;
    EmptyClipboardData();
    TClipBytes bytes(text.begin(), text.end());
    bytes.push_back(0);
    return PutClipboardData(CF_TEXT, std::move(bytes));
}

}  // namespace vorn
