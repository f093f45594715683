#include "imageio/psd_writer.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <new>
#include <vector>

#include "foundation/code_page.h"
#include "foundation/bit_ops.h"
#include "foundation/pixel.h"
#include "foundation/string_merge.h"
#include "foundation/tile_shortage.h"
#include "imageio/image_io_status.h"
#include "imageio/psd_format.h"
#include "imageio/tile_rows_io.h"

namespace vorn {

namespace {

constexpr int kLayerChannels = 4;
constexpr int kBandRows = 128;
constexpr int kMaxMergedChannels = 3;
constexpr size_t kMaxNameBytes = 255;
// Layer flags.
constexpr uint8_t kFlagProtectAlpha = 0x01;
constexpr uint8_t kFlagHidden = 0x02;
constexpr uint8_t kFlagBit3 = 0x08;  // always set, as the format's writers do
constexpr uint32_t kBlackInk = 0xFF000000;

void AppendBe16(CStringMerge& m, uint16_t v)
{
    const uint8_t b[2] = {static_cast<uint8_t>(v >> 8), static_cast<uint8_t>(v)};
    m.Append(b, 2);
}

void AppendBe32(CStringMerge& m, uint32_t v)
{
    const uint8_t b[4] = {static_cast<uint8_t>(v >> 24), static_cast<uint8_t>(v >> 16), static_cast<uint8_t>(v >> 8),
                          static_cast<uint8_t>(v)};
    m.Append(b, 4);
}

bool WriteBe16(CFileSeek& f, uint16_t v)
{
    const uint8_t b[2] = {static_cast<uint8_t>(v >> 8), static_cast<uint8_t>(v)};
    return f.Write(b, 2);
}

bool WriteBe32(CFileSeek& f, uint32_t v)
{
    const uint8_t b[4] = {static_cast<uint8_t>(v >> 24), static_cast<uint8_t>(v >> 16), static_cast<uint8_t>(v >> 8),
                          static_cast<uint8_t>(v)};
    return f.Write(b, 4);
}

bool WriteBytes(CFileSeek& f, const void* p, size_t n)
{
    return n == 0 || f.Write(p, static_cast<int32_t>(n));
}

// One channel's rows, built by `fill(row, bytes)` for rows 0..h-1: raw, or
// PackBits with the table of coded row lengths patched in after the rows.
// The bytes written, or -1.
template <class TFill>
int64_t WriteChannelRows(CFileSeek& f, bool compress, int32_t w, int32_t h, TFill fill)
{
    std::unique_ptr<uint8_t[]> row(new (std::nothrow) uint8_t[static_cast<size_t>(w)]);
    std::unique_ptr<uint8_t[]> coded(new (std::nothrow) uint8_t[PackBitsBound(static_cast<size_t>(w))]);
    std::unique_ptr<uint8_t[]> table(new (std::nothrow) uint8_t[static_cast<size_t>(h) * 2]());
    if (!row || !coded || !table) return -1;
    if (!compress) {
        for (int32_t y = 0; y < h; ++y) {
            fill(y, row.get());
            if (!WriteBytes(f, row.get(), static_cast<size_t>(w))) return -1;
        }
        return int64_t{w} * h;
    }
    const int64_t tableAt = f.GetPos();
    if (!WriteBytes(f, table.get(), static_cast<size_t>(h) * 2)) return -1;
    int64_t total = int64_t{h} * 2;
    for (int32_t y = 0; y < h; ++y) {
        fill(y, row.get());
        const size_t n = PackBitsEncode(row.get(), static_cast<size_t>(w), coded.get());
        table[2 * y] = static_cast<uint8_t>(n >> 8);
        table[2 * y + 1] = static_cast<uint8_t>(n);
        if (!WriteBytes(f, coded.get(), n)) return -1;
        total += static_cast<int64_t>(n);
    }
    const int64_t end = f.GetPos();
    if (!f.Seek(tableAt) || !WriteBytes(f, table.get(), static_cast<size_t>(h) * 2) || !f.Seek(end)) return -1;
    return total;
}

uint8_t ColourByte(uint32_t colour, int channel) { return static_cast<uint8_t>(colour >> (16 - 8 * channel)); }

}  // namespace

int64_t WritePsdChannel32(CFileSeek& file, const CImageTile32& image, int channel, bool compress, int32_t x,
                          int32_t y, int32_t w, int32_t h)
{
    CTileRows<CImageTile32> rows(image.gridColumns);
    if (!rows.IsReady()) return -1;
    const int shift = channel == 3 ? 24 : 16 - 8 * channel;
    return WriteChannelRows(file, compress, w, h, [&](int32_t r, uint8_t* out) {
        const int32_t yy = y + r;
        if (yy < 0 || yy >= image.height) return void(std::fill(out, out + w, 0));
        const TBpp32* p = rows.Read(image, yy);
        for (int32_t i = 0; i < w; ++i) {
            const int32_t xx = x + i;
            out[i] = xx >= 0 && xx < image.width ? static_cast<uint8_t>(p[xx] >> shift) : 0;
        }
    });
}

namespace {

// The channels of an ink layer: constant planes of the colour, and the ink
// (`inkOf(row, x)` over a row of the image) as transparency.
template <class TTiled, class TInk>
int64_t WriteInkChannel(CFileSeek& file, const TTiled& image, uint32_t colour, int channel, bool compress,
                        int32_t x, int32_t y, int32_t w, int32_t h, TInk inkOf)
{
    if (channel < 3) {
        const uint8_t v = ColourByte(colour, channel);
        return WriteChannelRows(file, compress, w, h, [&](int32_t, uint8_t* out) { std::fill(out, out + w, v); });
    }
    CTileRows<TTiled> rows(image.gridColumns);
    if (!rows.IsReady()) return -1;
    return WriteChannelRows(file, compress, w, h, [&](int32_t r, uint8_t* out) {
        const int32_t yy = y + r;
        if (yy < 0 || yy >= image.height) return void(std::fill(out, out + w, 0));
        const auto* row = rows.Read(image, yy);
        for (int32_t i = 0; i < w; ++i) {
            const int32_t xx = x + i;
            out[i] = xx >= 0 && xx < image.width ? inkOf(row, xx) : 0;
        }
    });
}

}  // namespace

int64_t WritePsdChannel8(CFileSeek& file, const CImageTile8& image, uint32_t colour, int channel, bool compress,
                         int32_t x, int32_t y, int32_t w, int32_t h)
{
    return WriteInkChannel(file, image, colour, channel, compress, x, y, w, h,
                           [](const uint8_t* row, int32_t xx) { return row[xx]; });
}

int64_t WritePsdChannel1(CFileSeek& file, const CImageTile1& image, uint32_t colour, int channel, bool compress,
                         int32_t x, int32_t y, int32_t w, int32_t h)
{
    return WriteInkChannel(file, image, colour, channel, compress, x, y, w, h, [](const uint8_t* bits, int32_t xx) {
        return static_cast<uint8_t>((bits[xx >> 3] >> (xx & 7)) & 1 ? 255 : 0);
    });
}

bool HasTransparentPixel(const CImageTile32& image)
{
    CTileRows<CImageTile32> rows(image.gridColumns);
    if (!rows.IsReady()) return true;
    for (int32_t c = 0; c < image.gridColumns; ++c)
        for (int32_t r = 0; r < image.gridRows; ++r)
            if (!image.PeekTile(c, r)) return true;
    for (int32_t y = 0; y < image.height; ++y) {
        const TBpp32* p = rows.Read(image, y);
        for (int32_t x = 0; x < image.width; ++x)
            if (AlphaOf(p[x]) != 255) return true;
    }
    return false;
}

bool PsdKeepsDocument(const CMangaEngine& engine, bool ignoreColour)
{
    if (ignoreColour && engine.HasColoredMonoLayer()) return false;
    for (int32_t i = 0; i < engine.layers.count; ++i) {
        const CMangaLayer& l = *engine.GetLayer(i);
        if (l.kind == kLayerVector || l.prop.mode != kLayerNormal || l.prop.halftoneType != kHalftoneNone) return false;
    }
    return true;
}

namespace {

// The name whole, beside the legacy one that code page 932 and 255 bytes
// cut: an additional information block "luni" of the count of UTF-16 units
// and the units big-endian, padded to 4 bytes, which other programs read
// before the legacy name and our reader too.
void AppendUnicodeName(CStringMerge& m, const std::string& utf8Name)
{
    const std::string units = Utf8ToUtf16Be(utf8Name);
    const uint32_t padded = static_cast<uint32_t>((4 + units.size() + 3) / 4 * 4);
    m.Append("8BIMluni", 8);
    AppendBe32(m, padded);
    AppendBe32(m, static_cast<uint32_t>(units.size() / 2));
    if (!units.empty()) m.Append(units.data(), static_cast<uint32_t>(units.size()));
    m.Align(4);
}

}  // namespace

std::string PsdLayerName(const std::string& utf8Name)
{
    const std::string name = Utf8ToCp932(utf8Name);
    size_t end = 0;
    while (end < name.size()) {
        const uint8_t lead = static_cast<uint8_t>(name[end]);
        const size_t n = (lead >= 0x81 && lead <= 0x9F) || (lead >= 0xE0 && lead <= 0xFC) ? 2 : 1;
        if (end + n > kMaxNameBytes || end + n > name.size()) break;
        end += n;
    }
    return name.substr(0, end);
}

namespace {

// What a layer record needs, gathered before anything is written.
struct TPsdLayerPlan {
    CMangaLayer* layer;
    NRECT bounds;     // content in the layer image's own coordinates
    uint32_t colour;  // of the colour planes of 8 and 1-bit layers
};

NRECT LayerContentBounds(const CMangaLayer& layer)
{
    NRECT r;
    switch (layer.kind) {
    case kLayer8: r = layer.image8.GetOpaqueBounds8(); break;
    case kLayer1: r = layer.image1.GetOpaqueBounds1(); break;
    default: r = layer.image32.GetOpaqueBounds32(); break;
    }
    if (r.IsEmpty()) r.Set(0, 0, 1, 1);
    return r;
}

// The colour of an 8 or 1-bit layer's colour planes.
uint32_t PlaneColour(const CMangaLayer& layer, bool ignoreColour)
{
    return ignoreColour ? CMangaEngine::ToBlackOrWhite(layer.prop.color) : layer.prop.color;
}

// Whether the document is written flat. The flat form keeps nothing of a
// layer but its pixels, so it is chosen only for one raster layer that it
// shows whole: visible, at full opacity, blending normally, in place,
// canvas-sized, in black ink at 8 and 1 bits and not screened into halftone
// dots (the flat form would hold the coverage, not the dots shown), and
// without transparency at 32.
bool IsFlatDocument(const CMangaEngine& engine, bool ignoreColour)
{
    if (engine.layers.count != 1) return false;
    const CMangaLayer& l = *engine.GetLayer(0);
    const TMangaLayerProp& p = l.prop;
    if (l.kind == kLayerVector || l.ShowsHalftoneDots() || p.ofsx != 0 || p.ofsy != 0) return false;
    if (!p.visible || p.alpha != 255 || p.mode != kLayerNormal) return false;
    if (l.GetWidth() != engine.width || l.GetHeight() != engine.height) return false;
    if (l.kind == kLayer32) return !HasTransparentPixel(l.image32);
    return PlaneColour(l, ignoreColour) == kBlackInk;
}

bool WriteHeader(CFileSeek& f, const CMangaEngine& engine, uint16_t channels, uint16_t depth, uint16_t mode)
{
    static const uint8_t kReserved[6] = {};
    return f.Write("8BPS", 4) && WriteBe16(f, 1) && f.Write(kReserved, 6) && WriteBe16(f, channels) &&
           WriteBe32(f, static_cast<uint32_t>(engine.height)) && WriteBe32(f, static_cast<uint32_t>(engine.width)) &&
           WriteBe16(f, depth) && WriteBe16(f, mode) && WriteBe32(f, 0);
}

// The image resources: one resolution block (1005) of 16 bytes. The
// resolution is a signed 16.16 fixed-point number, so a finer one is
// written at the largest it holds rather than wrapped.
bool WriteResources(CFileSeek& f, int dpi)
{
    constexpr int kMaxFixedDpi = 32767;
    const uint32_t stored = static_cast<uint32_t>(std::clamp(dpi, 1, kMaxFixedDpi)) << 16;
    CStringMerge m;
    m.Append("8BIM", 4);
    AppendBe16(m, kPsdResolutionResource);
    m.Append8(10);
    m.Append("Resolution", 10);
    m.Append8(0);  // the name padded to an even size
    AppendBe32(m, 16);
    for (int axis = 0; axis < 2; ++axis) {
        AppendBe32(m, stored);
        AppendBe16(m, 1);  // pixels per inch
        AppendBe16(m, 2);  // shown in centimetres
    }
    return WriteBe32(f, static_cast<uint32_t>(m.GetSize())) && f.Write(m.GetBuffer(), m.GetSize());
}

// The layer and mask section of a layered file.
class CPsdLayerSection {
public:
    CPsdLayerSection(CFileSeek& f, CMangaEngine& engine, bool compress, bool ignoreColour, const TProgressProc& progress)
        : f(f), engine(engine), compress(compress), ignoreColour(ignoreColour), progress(progress)
    {
    }
    bool Write();

private:
    // False when memory to rasterise a vector layer ran out.
    bool Plan();
    // Empties the vector layers' renderings made for the file.
    void ReleaseRenderings();
    void BuildRecords(CStringMerge& records);
    int64_t WriteChannel(const TPsdLayerPlan& plan, int channel);

    CFileSeek& f;
    CMangaEngine& engine;
    bool compress, ignoreColour;
    const TProgressProc& progress;
    std::vector<TPsdLayerPlan> plans;
    std::vector<int32_t> lengthFields;  // offsets of the channel lengths in the records
};

bool CPsdLayerSection::Plan()
{
    for (int32_t i = 0; i < engine.layers.count; ++i) {
        CMangaLayer& layer = *engine.GetLayer(i);
        if (layer.kind == kLayerVector) {
            if (!layer.image32.Resize(engine.width, engine.height)) return false;
            // A tile passed over for memory would be written blank.
            const uint64_t shortages = TileShortageCount();
            // As the file's merged image shows the layer: the on-screen
            // guide frames of a comic page guide are no part of the page.
            layer.Rasterize(layer.image32, progress, true);
            if (TileShortageCount() != shortages) return false;
        }
        plans.push_back({&layer, LayerContentBounds(layer), PlaneColour(layer, ignoreColour)});
    }
    return true;
}

void CPsdLayerSection::BuildRecords(CStringMerge& m)
{
    AppendBe16(m, static_cast<uint16_t>(plans.size()));
    for (size_t i = 0; i < plans.size(); ++i) {
        ReportProgressStep(progress, static_cast<int32_t>(i), static_cast<int32_t>(plans.size()));
        const TPsdLayerPlan& p = plans[i];
        const TMangaLayerProp& prop = p.layer->prop;
        const int32_t top = p.bounds.y + prop.ofsy, left = p.bounds.x + prop.ofsx;
        AppendBe32(m, static_cast<uint32_t>(top));
        AppendBe32(m, static_cast<uint32_t>(left));
        AppendBe32(m, static_cast<uint32_t>(top + p.bounds.height));
        AppendBe32(m, static_cast<uint32_t>(left + p.bounds.width));
        AppendBe16(m, kLayerChannels);
        static const int16_t kIds[kLayerChannels] = {0, 1, 2, -1};
        for (int16_t id : kIds) {
            AppendBe16(m, static_cast<uint16_t>(id));
            lengthFields.push_back(m.GetSize());
            AppendBe32(m, 0);
        }
        m.Append("8BIMnorm", 8);
        m.Append8(prop.alpha);
        m.Append8(0);  // clipping
        m.Append8(static_cast<uint8_t>((prop.protectAlpha ? kFlagProtectAlpha : 0) |
                                       (prop.visible ? 0 : kFlagHidden) | kFlagBit3));
        m.Append8(0);
        CStringMerge name;
        const std::string bytes = PsdLayerName(prop.name);
        name.Append8(static_cast<uint8_t>(bytes.size()));
        if (!bytes.empty()) name.Append(bytes.data(), static_cast<uint32_t>(bytes.size()));
        name.Align(4);
        AppendUnicodeName(name, prop.name);
        AppendBe32(m, static_cast<uint32_t>(name.GetSize() + 8));
        AppendBe32(m, 0);  // no layer mask
        AppendBe32(m, 0);  // no blending ranges
        m.Append(name.GetBuffer(), static_cast<uint32_t>(name.GetSize()));
    }
}

int64_t CPsdLayerSection::WriteChannel(const TPsdLayerPlan& p, int channel)
{
    const NRECT& b = p.bounds;
    const CMangaLayer& l = *p.layer;
    switch (l.kind) {
    case kLayer8: return WritePsdChannel8(f, l.image8, p.colour, channel, compress, b.x, b.y, b.width, b.height);
    case kLayer1: return WritePsdChannel1(f, l.image1, p.colour, channel, compress, b.x, b.y, b.width, b.height);
    default: return WritePsdChannel32(f, l.image32, channel, compress, b.x, b.y, b.width, b.height);
    }
}

void CPsdLayerSection::ReleaseRenderings()
{
    for (int32_t i = 0; i < engine.layers.count; ++i) {
        CMangaLayer& layer = *engine.GetLayer(i);
        if (layer.kind == kLayerVector) layer.image32.FreeAllTiles();
    }
}

bool CPsdLayerSection::Write()
{
    if (!Plan()) {
        ReleaseRenderings();
        return ImageIoFail("PSD: not enough memory to rasterise a vector layer");
    }
    CStringMerge records;
    BuildRecords(records);
    const int64_t sectionAt = f.GetPos();
    bool ok = WriteBe32(f, 0) && WriteBe32(f, 0);
    const int64_t recordsAt = f.GetPos();
    ok = ok && f.Write(records.GetBuffer(), records.GetSize());
    const int32_t blocks = static_cast<int32_t>(plans.size()) * kLayerChannels;
    for (int32_t s = 0; ok && s < blocks; ++s) {
        ReportProgressStep(progress, s, blocks);
        ok = WriteBe16(f, compress ? kPsdPackBits : kPsdRaw);
        const int64_t size = ok ? WriteChannel(plans[s / kLayerChannels], s % kLayerChannels) : -1;
        const int64_t end = f.GetPos();
        ok = size >= 0 && size + 2 <= UINT32_MAX && f.Seek(recordsAt + lengthFields[s]) &&
             WriteBe32(f, static_cast<uint32_t>(size + 2)) && f.Seek(end);
    }
    ok = ok && f.AlignWrite(2) && WriteBe32(f, 0);
    const int64_t total = f.GetPos() - sectionAt;
    const int64_t end = f.GetPos();
    ok = ok && total <= UINT32_MAX && f.Seek(sectionAt) && WriteBe32(f, static_cast<uint32_t>(total - 4)) &&
         WriteBe32(f, static_cast<uint32_t>(total - 12)) && f.Seek(end);
    ReleaseRenderings();
    return ok;
}

// The merged image: `channels` planes of `rows` rows of `rowBytes` bytes,
// each band of rows produced at once by `band(y0, rows, planes)` into one
// buffer per channel; a band it cannot produce whole (false) fails the
// image. Channel 0 goes straight to the file; the others wait
// in memory (coded when compressing) until channel 0 is complete, so that
// the composite is rendered once, not once per channel. Memory that cannot
// be had, the waiting planes' included, is told as such (ReportOutOfMemory).
template <class TBand>
bool WriteMergedImage(CFileSeek& f, bool compress, int channels, int32_t rows, size_t rowBytes, TBand band)
{
    if (channels > kMaxMergedChannels || !WriteBe16(f, compress ? kPsdPackBits : kPsdRaw)) return false;
    const size_t bandBytes = rowBytes * kBandRows;
    const size_t tableBytes = compress ? static_cast<size_t>(channels) * rows * 2 : 0;
    std::unique_ptr<uint8_t[]> planes(new (std::nothrow) uint8_t[bandBytes * channels]);
    std::unique_ptr<uint8_t[]> coded(new (std::nothrow) uint8_t[PackBitsBound(rowBytes)]);
    std::unique_ptr<uint8_t[]> table(new (std::nothrow) uint8_t[tableBytes + 1]());
    // The waiting planes take their largest coded size at once; the system
    // backs only the pages written.
    const size_t planeBytes = static_cast<size_t>(rows) * (compress ? PackBitsBound(rowBytes) : rowBytes);
    std::unique_ptr<uint8_t[]> later(new (std::nothrow) uint8_t[planeBytes * static_cast<size_t>(channels - 1) + 1]);
    size_t laterBytes[kMaxMergedChannels] = {};
    if (!planes || !coded || !table || !later)
        return ReportOutOfMemory(static_cast<int64_t>(rowBytes), int64_t{rows} * channels);
    const int64_t tableAt = f.GetPos();
    if (!WriteBytes(f, table.get(), tableBytes)) return false;
    for (int32_t y0 = 0; y0 < rows; y0 += kBandRows) {
        const int32_t n = std::min(kBandRows, rows - y0);
        if (!band(y0, n, planes.get(), bandBytes)) return false;
        for (int c = 0; c < channels; ++c) {
            for (int32_t r = 0; r < n; ++r) {
                const uint8_t* row = planes.get() + c * bandBytes + r * rowBytes;
                const uint8_t* out = row;
                size_t size = rowBytes;
                if (compress) {
                    size = PackBitsEncode(row, rowBytes, coded.get());
                    out = coded.get();
                    const size_t at = (static_cast<size_t>(c) * rows + y0 + r) * 2;
                    table[at] = static_cast<uint8_t>(size >> 8);
                    table[at + 1] = static_cast<uint8_t>(size);
                }
                if (c == 0) {
                    if (!WriteBytes(f, out, size)) return false;
                } else {
                    uint8_t* plane = later.get() + (c - 1) * planeBytes;
                    std::memcpy(plane + laterBytes[c], out, size);
                    laterBytes[c] += size;
                }
            }
        }
    }
    for (int c = 1; c < channels; ++c)
        if (!WriteBytes(f, later.get() + (c - 1) * planeBytes, laterBytes[c])) return false;
    if (!compress) return true;
    const int64_t end = f.GetPos();
    return f.Seek(tableAt) && WriteBytes(f, table.get(), tableBytes) && f.Seek(end);
}

bool WriteFlatImage(CFileSeek& f, const CMangaLayer& layer, bool compress, int32_t width, int32_t height,
                    const TProgressProc& progress)
{
    auto report = [&](int32_t y0) { ReportProgressStep(progress, y0, height); };
    if (layer.kind == kLayer32) {
        CTileRows<CImageTile32> rows(layer.image32.gridColumns);
        return rows.IsReady() && WriteMergedImage(f, compress, 3, height, static_cast<size_t>(width),
                                                  [&](int32_t y0, int32_t n, uint8_t* planes, size_t bandBytes) {
            report(y0);
            for (int32_t r = 0; r < n; ++r) {
                const TBpp32* p = rows.Read(layer.image32, y0 + r);
                for (int c = 0; c < 3; ++c) {
                    uint8_t* out = planes + c * bandBytes + static_cast<size_t>(r) * width;
                    for (int32_t x = 0; x < width; ++x) out[x] = ColourByte(p[x], c);
                }
            }
            return true;
        });
    }
    if (layer.kind == kLayer8) {
        CTileRows<CImageTile8> rows(layer.image8.gridColumns);
        return rows.IsReady() && WriteMergedImage(f, compress, 1, height, static_cast<size_t>(width),
                                                  [&](int32_t y0, int32_t n, uint8_t* planes, size_t) {
            report(y0);
            for (int32_t r = 0; r < n; ++r) {
                const uint8_t* p = rows.Read(layer.image8, y0 + r);
                uint8_t* out = planes + static_cast<size_t>(r) * width;
                for (int32_t x = 0; x < width; ++x) out[x] = static_cast<uint8_t>(255 - p[x]);
            }
            return true;
        });
    }
    const size_t rowBytes = (static_cast<size_t>(width) + 7) / 8;
    CTileRows<CImageTile1> rows(layer.image1.gridColumns);
    return rows.IsReady() && WriteMergedImage(f, compress, 1, height, rowBytes,
                                              [&](int32_t y0, int32_t n, uint8_t* planes, size_t) {
        report(y0);
        for (int32_t r = 0; r < n; ++r) {
            const uint8_t* p = rows.Read(layer.image1, y0 + r);
            uint8_t* out = planes + r * rowBytes;
            for (size_t i = 0; i < rowBytes; ++i) {
                uint8_t b = p[i];
                if (i == rowBytes - 1 && (width & 7)) b &= static_cast<uint8_t>((1u << (width & 7)) - 1);
                ReverseBits8(b);
                out[i] = b;
            }
        }
        return true;
    });
}

bool WriteComposite(CFileSeek& f, CMangaEngine& engine, bool compress, const TProgressProc& progress)
{
    const int32_t width = engine.width, height = engine.height;
    CImage32 band;
    if (!band.Create(width, kBandRows)) return false;
    TCompositeOptions options;
    options.background = 0xFFFFFFFFu;
    const bool ok = WriteMergedImage(f, compress, 3, height, static_cast<size_t>(width),
                                     [&](int32_t y0, int32_t n, uint8_t* planes, size_t bandBytes) {
        ReportProgressStep(progress, static_cast<int32_t>(int64_t{y0} * 100 / height), 100);
        // A vector layer drawn into the band needs memory of its own; without
        // it the band would go out lacking that layer.
        if (!engine.RenderBand(band, options, y0 / kBandRows, 0)) return ReportOutOfMemory(width, kBandRows);
        for (int32_t r = 0; r < n; ++r) {
            const TBpp32* p = band.GetPixelAddress(0, r);
            for (int c = 0; c < 3; ++c) {
                uint8_t* out = planes + c * bandBytes + static_cast<size_t>(r) * width;
                for (int32_t x = 0; x < width; ++x) out[x] = ColourByte(p[x], c);
            }
        }
        return true;
    });
    engine.ClearCompositeCache();
    return ok;
}

}  // namespace

bool WritePsd(const std::string& path, CMangaEngine& engine, bool compress, bool ignoreColour,
              const TProgressProc& progress)
{
    if (engine.width > kPsdMaxSide || engine.height > kPsdMaxSide)
        return ImageIoFail("PSD: the canvas is larger than a PSD file holds (30000 pixels a side)");
    if (engine.layers.count < 1) return ImageIoFail("PSD: the document has no layers");
    const bool flat = IsFlatDocument(engine, ignoreColour);
    const CMangaLayer& first = *engine.GetLayer(0);
    uint16_t channels = 3, depth = 8, mode = kPsdRgb;
    if (flat && first.kind == kLayer8) channels = 1, mode = kPsdGreyscale;
    if (flat && first.kind == kLayer1) channels = 1, depth = 1, mode = kPsdBitmap;
    CFileSeek f;
    if (!f.OpenWriteReplacing(path)) return ImageIoFail("PSD: the file cannot be created");
    bool ok = WriteHeader(f, engine, channels, depth, mode) && WriteResources(f, engine.dpi);
    if (flat) {
        ok = ok && WriteBe32(f, 0) && WriteFlatImage(f, first, compress, engine.width, engine.height, progress);
    } else {
        ok = ok && CPsdLayerSection(f, engine, compress, ignoreColour, progress).Write() &&
             WriteComposite(f, engine, compress, progress);
    }
    if (!(ok && f.Commit())) return ImageIoFail("PSD: the file could not be written");
    return true;
}

}  // namespace vorn
