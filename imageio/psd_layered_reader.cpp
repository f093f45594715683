#include "imageio/psd_layered_reader.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>
#include <vector>

#include "document/layer_image.h"
#include "foundation/code_page.h"
#include "foundation/bit_ops.h"
#include "foundation/pixel.h"
#include "imageio/image_io_status.h"
#include "imageio/psd_format.h"
#include "imageio/psd_merged.h"
#include "imageio/tile_rows_io.h"

namespace vorn {

namespace {

// Spreads packed bitmap rows (leftmost pixel in the high bit, a set bit
// black) in place over the plane as grey bytes, from the last byte back so
// that no packed byte is overwritten before it is read.
void ExpandBitmapPlane(uint8_t* plane, size_t w, size_t h, size_t rowBytes)
{
    for (size_t y = h; y-- > 0;)
        for (size_t x = w; x-- > 0;) {
            const uint8_t byte = plane[y * rowBytes + x / 8];
            plane[y * w + x] = (byte >> (7 - x % 8)) & 1 ? 0 : 255;
        }
}

// What a channel of a layer gives to its pixels.
enum TChannelRole { kRoleNone, kRoleRed, kRoleGreen, kRoleBlue, kRoleAlpha, kRoleGrey };

struct TPsdChannel {
    int16_t id;
    uint32_t length;  // of its data, compression field included
    TChannelRole role;
};

// What a record stands for in the layer list (the section divider setting
// of its additional information): a layer, or a group's opening record
// (above its layers) or its closing divider (below them).
enum TPsdSection : uint32_t { kSectionLayer = 0, kSectionOpenGroup = 1, kSectionClosedGroup = 2, kSectionEnd = 3 };

struct TPsdLayerRecord {
    int32_t top = 0, left = 0, bottom = 0, right = 0;
    std::vector<TPsdChannel> channels;
    uint8_t opacity = 255;
    uint8_t flags = 0;
    bool named = false;
    std::string name;
    uint32_t section = kSectionLayer;
    bool inHiddenGroup = false;
    uint8_t groupOpacity = 255;  // of the groups around it, together
    bool kept = false;  // a document layer holds it (the first 64)
    bool IsGroupRecord() const { return section >= kSectionOpenGroup && section <= kSectionEnd; }
    bool Hidden() const { return (flags & 0x02) != 0; }
    int64_t Width() const { return int64_t{right} - left; }
    int64_t Height() const { return int64_t{bottom} - top; }
};

// An opacity seen through another, rounded: 255 leaves it as it is.
uint8_t ScaleByOpacity(uint8_t opacity, uint8_t by)
{
    return static_cast<uint8_t>((opacity * by + 127) / 255);
}

// The role of channel `id` in a layer of `count` channels: three or more
// are red, green, blue and transparency; two are grey and transparency; one
// is grey whatever its id. Other ids (masks) give nothing.
TChannelRole RoleOf(int16_t id, size_t count)
{
    if (count == 1) return kRoleGrey;
    if (id == -1) return kRoleAlpha;
    if (count == 2) return id == 0 ? kRoleGrey : kRoleNone;
    switch (id) {
    case 0: return kRoleRed;
    case 1: return kRoleGreen;
    case 2: return kRoleBlue;
    default: return kRoleNone;
    }
}

class CPsdLayeredReader {
public:
    CPsdLayeredReader(CMangaEngine& engine, bool reduceDepth, const TProgressProc& progress)
        : engine(engine), reduceDepth(reduceDepth), progress(progress)
    {
    }
    bool Read(const std::string& path);
    // Layer records the document had no room for.
    int CountLeftOut() const;

private:
    bool ReadRecords(int64_t sectionEnd);
    bool ReadRecord(TPsdLayerRecord& r, int64_t sectionEnd);
    void ReadSection(TPsdLayerRecord& r, int64_t extraEnd);
    void ReadUnicodeName(TPsdLayerRecord& r, uint32_t length);
    void ApplyGroupsToTheirLayers();
    bool ReadChannelData();
    bool ReadLayerPlanes(TPsdLayerRecord& r, std::vector<std::unique_ptr<uint8_t[]>>& planes);
    // Moves on to the end the record states for a channel that began at
    // `start`, when that lies ahead within the file: some writers end rows
    // with no-op packets that the decoding of a whole plane leaves behind.
    void SkipToChannelEnd(int64_t start, uint32_t length);
    bool PlaceLayer(const TPsdLayerRecord& r, CMangaLayer& layer, const std::vector<std::unique_ptr<uint8_t[]>>& planes);
    void FinishLayer(CMangaLayer& layer);
    bool ReadMergedImage();

    CMangaEngine& engine;
    bool reduceDepth;
    const TProgressProc& progress;
    CPsdInput in;
    TPsdHeader header;
    uint32_t palette[256] = {};
    std::vector<TPsdLayerRecord> records;
};

bool CPsdLayeredReader::Read(const std::string& path)
{
    if (!in.Open(path)) return ImageIoFail("PSD: the file cannot be read");
    if (!ReadPsdHeader(in, header)) return false;
    if (!engine.Reset(header.columns, header.rows)) return ReportOutOfMemory(header.columns, header.rows);
    int resolution = engine.dpi;
    if (!ReadPsdColourModeData(in, header, palette) || !ReadPsdResources(in, &resolution)) return false;
    engine.dpi = resolution;
    uint32_t length = 0;
    if (!in.U32(length) || length > in.Left()) return ImageIoFail("PSD: the layer section passes the end of the file");
    const int64_t sectionEnd = in.Tell() + length;
    if (length != 0) {
        uint32_t infoLength = 0;
        if (!in.U32(infoLength) || infoLength > sectionEnd - in.Tell())
            return ImageIoFail("PSD: the layer information passes the end of its section");
        if (infoLength != 0 && !(ReadRecords(sectionEnd) && ReadChannelData())) return false;
    }
    if (!in.Seek(sectionEnd)) return ImageIoFail("PSD: damaged layer section");
    // A file of groups alone has no layer to show: its merged image stands in.
    if (engine.layers.count == 0 && !ReadMergedImage()) return false;
    if (CMangaLayer* active = engine.GetActiveLayer()) active->Update();
    engine.SetActiveLayer(0);
    return true;
}

int CPsdLayeredReader::CountLeftOut() const
{
    return static_cast<int>(std::count_if(records.begin(), records.end(),
                                          [](const TPsdLayerRecord& r) { return !r.IsGroupRecord() && !r.kept; }));
}

bool CPsdLayeredReader::ReadRecords(int64_t sectionEnd)
{
    int16_t stored = 0;
    if (!in.I16(stored)) return ImageIoFail("PSD: the layer count is missing");
    const int count = std::abs(static_cast<int>(stored));  // a negative count means the same number of layers
    records.resize(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i) {
        ReportProgressStep(progress, i, count);
        if (!ReadRecord(records[static_cast<size_t>(i)], sectionEnd)) return false;
    }
    ApplyGroupsToTheirLayers();
    return true;
}

void CPsdLayeredReader::ApplyGroupsToTheirLayers()
{
    // From the top down a group's opening record comes before its layers
    // and its closing divider after them; groups nest. A group shows its
    // layers at its own opacity, which the document, having no groups, puts
    // into each layer's: exact for layers that do not overlap.
    struct TGroup {
        bool hidden;
        uint8_t opacity;
    };
    std::vector<TGroup> groups;
    for (size_t i = records.size(); i-- > 0;) {
        TPsdLayerRecord& r = records[i];
        const TGroup around = groups.empty() ? TGroup{false, 255} : groups.back();
        if (r.section == kSectionOpenGroup || r.section == kSectionClosedGroup) {
            groups.push_back({around.hidden || r.Hidden(), ScaleByOpacity(around.opacity, r.opacity)});
        } else if (r.section == kSectionEnd && !groups.empty()) {
            groups.pop_back();
        } else {
            r.inHiddenGroup = around.hidden;
            r.groupOpacity = around.opacity;
        }
    }
}

bool CPsdLayeredReader::ReadRecord(TPsdLayerRecord& r, int64_t sectionEnd)
{
    uint16_t channelCount = 0;
    if (!(in.I32(r.top) && in.I32(r.left) && in.I32(r.bottom) && in.I32(r.right) && in.U16(channelCount)))
        return ImageIoFail("PSD: a layer record passes the end of the file");
    if (r.Width() < 0 || r.Height() < 0 || r.Width() > kMaxCanvasSide || r.Height() > kMaxCanvasSide)
        return ImageIoFail("PSD: a layer rectangle is out of range");
    if (channelCount < 1 || channelCount > kPsdMaxChannels) return ImageIoFail("PSD: damaged layer channel count");
    for (uint16_t c = 0; c < channelCount; ++c) {
        TPsdChannel ch = {};
        if (!in.I16(ch.id) || !in.U32(ch.length)) return ImageIoFail("PSD: a layer record passes the end of the file");
        ch.role = RoleOf(ch.id, channelCount);
        r.channels.push_back(ch);
    }
    uint8_t blend[8], fields[4];
    if (!in.Read(blend, 8) || !IsSignature8BIM(blend)) return ImageIoFail("PSD: a layer record lacks its signature");
    uint32_t extra = 0;
    if (!in.Read(fields, 4) || !in.U32(extra) || extra > sectionEnd - in.Tell())
        return ImageIoFail("PSD: a layer record passes the end of its section");
    r.opacity = fields[0];
    r.flags = fields[2];
    const int64_t extraEnd = in.Tell() + extra;
    if (extra != 0) {
        uint32_t maskLength = 0, rangesLength = 0;
        uint8_t nameLength = 0;
        if (!in.U32(maskLength) || maskLength > extraEnd - in.Tell() || !in.Skip(maskLength) || !in.U32(rangesLength) ||
            rangesLength > extraEnd - in.Tell() || !in.Skip(rangesLength) || !in.U8(nameLength) ||
            nameLength > extraEnd - in.Tell())
            return ImageIoFail("PSD: damaged extra data of a layer");
        std::string bytes(nameLength, '\0');
        if (nameLength && !in.Read(&bytes[0], nameLength)) return ImageIoFail("PSD: damaged layer name");
        r.name = Cp932ToUtf8(bytes);
        r.named = true;
        // The name is padded to a multiple of 4 bytes with its length byte.
        if (in.Skip(std::min<int64_t>((4 - (1 + nameLength) % 4) % 4, extraEnd - in.Tell()))) ReadSection(r, extraEnd);
    }
    return in.Seek(extraEnd) ? true : ImageIoFail("PSD: damaged extra data of a layer");
}

void CPsdLayeredReader::ReadSection(TPsdLayerRecord& r, int64_t extraEnd)
{
    // Additional information blocks: signature, key, length, data. Only the
    // section divider setting and the Unicode name are used; a block that
    // does not fit ends the walk.
    uint8_t head[8];
    uint32_t length = 0;
    while (extraEnd - in.Tell() >= 12 && in.Read(head, 8) && in.U32(length)) {
        if (!IsSignature8BIM(head) && std::memcmp(head, "8B64", 4) != 0) return;
        const int64_t next = in.Tell() + length;
        if (length > extraEnd - in.Tell()) return;
        uint32_t type = 0;
        if ((std::memcmp(head + 4, "lsct", 4) == 0 || std::memcmp(head + 4, "lsdk", 4) == 0) && length >= 4 &&
            in.U32(type) && type <= kSectionEnd)
            r.section = type;
        if (std::memcmp(head + 4, "luni", 4) == 0) ReadUnicodeName(r, length);
        if (!in.Seek(next)) return;
    }
}

void CPsdLayeredReader::ReadUnicodeName(TPsdLayerRecord& r, uint32_t length)
{
    // A count of UTF-16 units, then the units big-endian. The legacy name
    // holds the name in some code page, cut at 255 bytes (or at 31 by some
    // writers), so the whole Unicode name replaces it.
    uint32_t units = 0;
    if (length < 4 || !in.U32(units) || units > (length - 4) / 2) return;
    std::string bytes(2 * size_t{units}, '\0');
    if (units && !in.Read(&bytes[0], bytes.size())) return;
    // Some writers count a closing zero.
    while (bytes.size() >= 2 && bytes[bytes.size() - 1] == 0 && bytes[bytes.size() - 2] == 0)
        bytes.resize(bytes.size() - 2);
    if (bytes.empty()) return;
    r.name = Utf16BeToUtf8(bytes);
    r.named = true;
}

bool CPsdLayeredReader::ReadChannelData()
{
    size_t total = 0, done = 0;
    for (const TPsdLayerRecord& r : records) total += r.channels.size();
    for (size_t i = 0; i < records.size(); ++i) {
        TPsdLayerRecord& r = records[i];
        ReportProgressStep(progress, static_cast<int32_t>(done), static_cast<int32_t>(total));
        done += r.channels.size();
        std::vector<std::unique_ptr<uint8_t[]>> planes(kRoleGrey + 1);
        if (!ReadLayerPlanes(r, planes)) return false;
        // Group records hold no picture, and records past the document's
        // limit are read as data only.
        int32_t index = 0;
        if (r.IsGroupRecord() || engine.layers.count >= kMaxLayers) continue;
        CMangaLayer* layer = engine.AddLayer32(&index);
        if (!layer) return ReportOutOfMemory(engine.width, engine.height);
        r.kept = true;
        if (!PlaceLayer(r, *layer, planes)) return false;
        FinishLayer(*layer);
    }
    return true;
}

bool CPsdLayeredReader::ReadLayerPlanes(TPsdLayerRecord& r, std::vector<std::unique_ptr<uint8_t[]>>& planes)
{
    // Layers of a bitmap-mode file are stored at one bit a pixel too.
    const size_t w = static_cast<size_t>(r.Width()), h = static_cast<size_t>(r.Height()), bytes = w * h;
    const size_t rowBytes = header.depth == 1 ? (w + 7) / 8 : w, stored = rowBytes * h;
    for (const TPsdChannel& ch : r.channels) {
        const int64_t start = in.Tell();
        uint16_t compression = 0;
        if (!in.U16(compression)) return ImageIoFail("PSD: the channel data passes the end of the file");
        if (compression != kPsdRaw && compression != kPsdPackBits)
            return ImageIoFail("PSD: unsupported compression of a layer channel");
        if (ch.role == kRoleNone || planes[ch.role]) {
            // A mask or a repeated channel: passed over by its stated length.
            if (ch.length < 2 || !in.Seek(start + ch.length)) return ImageIoFail("PSD: damaged channel length");
            continue;
        }
        if (bytes == 0) {
            SkipToChannelEnd(start, ch.length);
            continue;
        }
        // The plane must be in the file before its memory is taken: raw data
        // byte for byte, PackBits at most 128 bytes for every 2 in the file.
        const uint64_t available = static_cast<uint64_t>(in.Left());
        if (compression == kPsdRaw ? stored > available : stored / 64 > available)
            return ImageIoFail("PSD: a layer rectangle is larger than its data");
        std::unique_ptr<uint8_t[]> plane(new (std::nothrow) uint8_t[bytes]);
        if (!plane) return ReportOutOfMemory(r.Width(), r.Height());
        const bool ok = compression == kPsdRaw ? in.Read(plane.get(), stored)
                                               : SkipRowByteCounts(in, h) && PackBitsDecode(in, plane.get(), stored);
        if (!ok) return ImageIoFail("PSD: a layer channel does not decode");
        if (header.depth == 1) ExpandBitmapPlane(plane.get(), w, h, rowBytes);
        SkipToChannelEnd(start, ch.length);
        planes[ch.role] = std::move(plane);
    }
    return true;
}

void CPsdLayeredReader::SkipToChannelEnd(int64_t start, uint32_t length)
{
    const int64_t end = start + length;
    if (length >= 2 && end > in.Tell() && end <= in.Size()) in.Seek(end);
}

bool CPsdLayeredReader::PlaceLayer(const TPsdLayerRecord& r, CMangaLayer& layer,
                                   const std::vector<std::unique_ptr<uint8_t[]>>& planes)
{
    // The image covers the canvas and the rectangle, its offset a whole
    // number of tiles to the left and up where the rectangle starts there.
    const int32_t w = static_cast<int32_t>(r.Width()), h = static_cast<int32_t>(r.Height());
    const TRefit fx = RefitAxis(engine.width, r.left, w);
    const TRefit fy = RefitAxis(engine.height, r.top, h);
    if (!FitsImageLimit(fx.size, fy.size)) return ImageIoFail("PSD: a layer lies too far outside the canvas");
    layer.prop.ofsx = static_cast<int32_t>(fx.offset);
    layer.prop.ofsy = static_cast<int32_t>(fy.offset);
    CImageTile32& image = layer.image32;
    if (!image.Resize(static_cast<int32_t>(fx.size), static_cast<int32_t>(fy.size)))
        return ReportOutOfMemory(fx.size, fy.size);
    static_cast<void>(layer.ResizeMipmapLevels());  // a cache, empty without memory
    layer.ResizeThumbnail();
    layer.prop.alpha = ScaleByOpacity(r.opacity, r.groupOpacity);
    layer.prop.protectAlpha = (r.flags & 0x01) != 0;
    layer.prop.visible = !r.Hidden() && !r.inHiddenGroup;
    if (r.named) layer.SetName(r.name);
    if (w == 0 || h == 0) return true;

    // Without a transparency channel the rectangle is opaque.
    const uint8_t* red = planes[kRoleRed] ? planes[kRoleRed].get() : planes[kRoleGrey].get();
    const uint8_t* green = planes[kRoleGreen] ? planes[kRoleGreen].get() : red;
    const uint8_t* blue = planes[kRoleBlue] ? planes[kRoleBlue].get() : red;
    const uint8_t* alpha = planes[kRoleAlpha].get();
    CTileRows<CImageTile32> rows(image.gridColumns);
    if (!rows.IsReady()) return ReportOutOfMemory(image.width, 1);
    const int32_t x0 = static_cast<int32_t>(fx.place), y0 = static_cast<int32_t>(fy.place);
    for (int32_t y = 0; y < h; ++y) {
        TBpp32* out = rows.Data() + x0;
        const size_t at = static_cast<size_t>(y) * static_cast<size_t>(w);
        for (int32_t x = 0; x < w; ++x) {
            const size_t i = at + static_cast<size_t>(x);
            out[x] = MakeArgb(alpha ? alpha[i] : 255, red ? red[i] : 0, green ? green[i] : 0, blue ? blue[i] : 0);
        }
        image.PutRow(rows.Data(), x0, y0 + y, w);
    }
    image.ReleaseEmptyTiles();
    return true;
}

void CPsdLayeredReader::FinishLayer(CMangaLayer& layer)
{
    if (reduceDepth && layer.ReduceDepth()) return;
    layer.Update();
    layer.UpdateHistogram();
}

bool CPsdLayeredReader::ReadMergedImage()
{
    const int32_t w = header.columns, h = header.rows;
    CMangaLayer* layer = nullptr;
    std::unique_ptr<CTileRows<CImageTile32>> rows32;
    std::unique_ptr<CTileRows<CImageTile8>> rows8;
    std::unique_ptr<CTileRows<CImageTile1>> rows1;
    auto prepare = [&] {
        int32_t index = 0;
        layer = header.bits == 1 ? engine.AddLayer1(&index) : header.bits == 8 ? engine.AddLayer8(&index)
                                                                                : engine.AddLayer32(&index);
        if (!layer) return ImageIoFail("PSD: no layer could be added");
        rows32 = std::make_unique<CTileRows<CImageTile32>>(layer->image32.gridColumns);
        rows8 = std::make_unique<CTileRows<CImageTile8>>(layer->image8.gridColumns);
        rows1 = std::make_unique<CTileRows<CImageTile1>>(layer->image1.gridColumns);
        return rows32->IsReady() && rows8->IsReady() && rows1->IsReady() ? true : ReportOutOfMemory(w, 1);
    };
    const int total = header.bits == 32 ? std::min<int>(header.channels, 3) : 1;
    return ReadPsdMergedPlanes(in, header, prepare, [&](int channel, const uint8_t* plane) {
        if (channel >= total) return;
        ReportProgressStep(progress, channel, total);
        const size_t rowBytes = header.RowBytes();
        for (int32_t y = 0; y < h; ++y) {
            const uint8_t* p = plane + static_cast<size_t>(y) * rowBytes;
            if (header.bits == 1) {
                uint8_t* out = rows1->Data();
                for (size_t i = 0; i < rowBytes; ++i) {
                    uint8_t b = p[i];
                    ReverseBits8(b);
                    out[i] = b;
                }
                if (w & 7) out[rowBytes - 1] &= static_cast<uint8_t>((1u << (w & 7)) - 1);
                rows1->Write(layer->image1, y);
            } else if (header.bits == 8) {
                uint8_t* out = rows8->Data();
                for (int32_t x = 0; x < w; ++x) out[x] = static_cast<uint8_t>(255 - p[x]);
                rows8->Write(layer->image8, y);
            } else {
                TBpp32* out = const_cast<TBpp32*>(rows32->Read(layer->image32, y));
                for (int32_t x = 0; x < w; ++x) {
                    if (header.mode == kPsdIndexed) {
                        out[x] = palette[p[x]];
                    } else {
                        const int shift = 16 - 8 * channel;
                        out[x] = 0xFF000000u | (out[x] & ~(0xFFu << shift)) | (uint32_t{p[x]} << shift);
                    }
                }
                rows32->Write(layer->image32, y);
            }
        }
    });
}

}  // namespace

bool ReadPsdLayered(const std::string& path, CMangaEngine& engine, bool reduceDepth, const TProgressProc& progress,
                    int* layersLeftOut)
{
    CPsdLayeredReader reader(engine, reduceDepth, progress);
    const bool ok = reader.Read(path);
    if (layersLeftOut) *layersLeftOut = ok ? reader.CountLeftOut() : 0;
    return ok;
}

}  // namespace vorn
