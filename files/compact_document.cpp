#include "files/compact_document.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstring>

#include <zlib.h>

#include "document/layer_image.h"
#include "files/byte_block.h"
#include "foundation/zlib_buffer.h"
#include "foundation/binary_file.h"
#include "foundation/byte_order.h"

namespace vorn {

namespace {

constexpr size_t kFileHeader = 64;
constexpr size_t kBlockHeader = 8;
constexpr size_t kItemHeader = 64;
constexpr uint32_t kLayerBlock = 0;
constexpr uint32_t kThumbnailBlock = 1;

size_t RoundUp4(size_t n) { return (n + 3) & ~size_t{3}; }

// The file in memory with a read position.
struct TCompactReader {
    const uint8_t* data;
    size_t size;
    size_t pos = kFileHeader;

    bool Has(size_t n) const { return pos <= size && size - pos >= n; }
    uint32_t At(size_t offset) const { return LoadLe32(data + pos + offset); }
};

bool SideInRange(int32_t v) { return v >= kMinCanvasSide && v <= kMaxCanvasSide; }

// Inflates as much of a damaged or cut zlib stream as it gives, up to the
// capacity, into `out`, which is cleared first: the pixels before the damage
// are kept, the rest stay clear.
void InflateUpToDamage(const uint8_t* packed, size_t length, uint8_t* out, size_t capacity)
{
    std::memset(out, 0, capacity);
    z_stream z{};
    if (inflateInit(&z) != Z_OK) return;
    // Both fit: the packed length is a 32-bit field, and a layer of the
    // largest canvas takes less than 4 GiB.
    z.next_in = const_cast<Bytef*>(packed);
    z.avail_in = static_cast<uInt>(length);
    z.next_out = out;
    z.avail_out = static_cast<uInt>(capacity);
    inflate(&z, Z_FINISH);
    inflateEnd(&z);
}

// What the packed pixels gave: no image (sides out of range, more pixels
// than the stream can hold, no memory), an image holding what a damaged
// stream gave before the damage, or an image the stream filled exactly.
enum class TPixels { kNone, kDamaged, kWhole };

// Inflates `packed` bytes into a plain image of w x h.
TPixels InflatePixels(const uint8_t* packed, size_t length, int32_t w, int32_t h, CImage32& image)
{
    if (!SideInRange(w) || !SideInRange(h)) return TPixels::kNone;
    const uint64_t raw = uint64_t{static_cast<uint32_t>(w)} * static_cast<uint32_t>(h) * 4;
    if (raw > MaxInflatedBytes(length) || !image.Create(w, h)) return TPixels::kNone;
    size_t got = 0;
    if (InflateBuffer(packed, length, image.pixels, got, image.BufferBytes()) && got == raw) return TPixels::kWhole;
    InflateUpToDamage(packed, length, reinterpret_cast<uint8_t*>(image.pixels), image.BufferBytes());
    return TPixels::kDamaged;
}

// The thumbnail's header and pixels, read from the file's position just
// past its block header. Only as many packed bytes are read as a zlib
// stream of its pixels can take.
bool ReadThumbnailPixels(CFileSeek& file, int64_t fileSize, double maxPixels, CImage32& image)
{
    uint8_t item[kItemHeader];
    if (!file.Read(item, kItemHeader)) return false;
    const int32_t w = static_cast<int32_t>(LoadLe32(item + 4));
    const int32_t h = static_cast<int32_t>(LoadLe32(item + 8));
    const uint32_t packed = LoadLe32(item + 12);
    if (static_cast<double>(w) * h > maxPixels || !SideInRange(w) || !SideInRange(h)) return false;
    if (packed > fileSize - file.GetPos()) return false;
    const uLong raw = static_cast<uLong>(w) * static_cast<uLong>(h) * 4;
    const uint32_t needed = static_cast<uint32_t>(std::min<uLong>(packed, compressBound(raw)));
    TByteBlock bytes;
    return needed > 0 && needed <= static_cast<uint32_t>(INT32_MAX) && bytes.Allocate(needed) &&
           file.Read(bytes.data(), static_cast<int32_t>(needed)) &&
           InflatePixels(bytes.data(), needed, w, h, image) == TPixels::kWhole;
}

// Names a layer block, counted from 1, whose pixels could not be read: by
// the layer's name when it was made.
void NoteDamaged(TNativeReadReport* report, const CMangaLayer* layer, int32_t ordinal)
{
    if (report) report->damagedLayers.push_back(layer ? layer->prop.name : "#" + std::to_string(ordinal));
}

// Reads the layer block at the position and moves past its pixels; false
// when its header or pixels reach past the end of the file.
bool ReadLayerBlock(CMangaEngine& document, TCompactReader& r, int32_t ordinal, TNativeReadReport* report)
{
    if (!r.Has(kBlockHeader + kItemHeader)) {
        NoteDamaged(report, nullptr, ordinal);
        return false;
    }
    const int32_t w = static_cast<int32_t>(r.At(kBlockHeader + 4));
    const int32_t h = static_cast<int32_t>(r.At(kBlockHeader + 8));
    const int32_t ofsx = static_cast<int32_t>(r.At(kBlockHeader + 12));
    const int32_t ofsy = static_cast<int32_t>(r.At(kBlockHeader + 16));
    const size_t packed = r.At(kBlockHeader + 24);
    const uint8_t* bytes = r.data + r.pos + kBlockHeader + kItemHeader;
    r.pos += kBlockHeader + kItemHeader;
    if (!r.Has(packed)) {
        NoteDamaged(report, nullptr, ordinal);
        return false;
    }
    r.pos += packed;
    CMangaLayer* layer = document.AddLayer32(nullptr);
    // Layers past the 64th are left out and counted; without memory the
    // reading ends.
    if (!layer) {
        if (document.layers.count < kMaxLayers) return false;
        if (report) ++report->layersLeftOut;
        return true;
    }
    // A layer placed beyond reach is damage; it opens at the canvas corner.
    const bool placed = IsLayerOffset(ofsx) && IsLayerOffset(ofsy);
    layer->prop.ofsx = placed ? ofsx : 0;
    layer->prop.ofsy = placed ? ofsy : 0;
    bool damaged = !placed;
    // A damaged stream is named, and its layer keeps the pixels before the
    // damage.
    CImage32 image;
    const TPixels pixels = InflatePixels(bytes, packed, w, h, image);
    if (pixels != TPixels::kWhole && w >= kMinCanvasSide && h >= kMinCanvasSide) damaged = true;
    if (pixels != TPixels::kNone) {
        if (!layer->image32.CopyFromImage(image)) return false;
        static_cast<void>(layer->ResizeMipmapLevels());  // a cache, empty without memory
        layer->ResizeThumbnail();
    }
    if (damaged) NoteDamaged(report, layer, ordinal);
    layer->Update();
    return true;
}

bool LoadFile(const std::string& path, CFileRead& file)
{
    return file.Load(path) && static_cast<size_t>(file.size) >= kFileHeader;
}

}  // namespace

bool LoadCompactDocument(CMangaEngine& document, const std::string& path, TNativeReadReport* report)
{
    CFileRead file;
    if (!LoadFile(path, file)) return false;
    TCompactReader r{file.data, static_cast<size_t>(file.size)};
    if (!document.Reset(static_cast<int32_t>(LoadLe32(file.data + 8)), static_cast<int32_t>(LoadLe32(file.data + 12))))
        return false;
    const int32_t dpi = static_cast<int32_t>(LoadLe32(file.data + 16));
    if (dpi > 0) document.dpi = dpi;
    int32_t layerBlocks = 0;
    while (r.Has(kBlockHeader)) {
        const uint32_t type = r.At(0), size = r.At(4);
        if (size == 0) break;
        // A layer block is read by its own header, whatever its size field
        // says; another block is passed over by that field alone, so one
        // too short to hold its block header ends the file.
        if (type == kLayerBlock) {
            if (!ReadLayerBlock(document, r, ++layerBlocks, report)) break;
        } else {
            if (size < kBlockHeader || !r.Has(size)) break;
            r.pos += size;
        }
        r.pos = RoundUp4(r.pos);
    }
    document.SetActiveLayer(document.layers.count - 1);
    return true;
}

bool LoadCompactThumbnail(CImage32& image, const std::string& path, int& canvasWidth, int& canvasHeight,
                          double maxPixels)
{
    // Read by seeking from block to block: the layers before the thumbnail
    // may take hundreds of megabytes, and the open dialog reads this for
    // every file the selection passes.
    CFileSeek file;
    uint8_t header[kFileHeader];
    if (!file.OpenRead(path) || !file.Read(header, sizeof header)) return false;
    const int64_t fileSize = file.GetFileSize();
    for (int64_t pos = kFileHeader; pos + static_cast<int64_t>(kBlockHeader) <= fileSize;) {
        uint8_t block[kBlockHeader];
        if (!file.Seek(pos) || !file.Read(block, kBlockHeader)) return false;
        const uint32_t type = LoadLe32(block), size = LoadLe32(block + 4);
        if (size < kBlockHeader) return false;
        if (type == kThumbnailBlock) {
            if (!ReadThumbnailPixels(file, fileSize, maxPixels, image)) return false;
            canvasWidth = static_cast<int32_t>(LoadLe32(header + 8));
            canvasHeight = static_cast<int32_t>(LoadLe32(header + 12));
            return true;
        }
        if (pos + size > fileSize) return false;
        pos = static_cast<int64_t>(RoundUp4(static_cast<size_t>(pos) + size));
    }
    return false;
}

}  // namespace vorn
