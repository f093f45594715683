#include "imageio/scanner_connection.h"

#include <sane/sane.h>
#include <sane/saneopts.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <new>

#include "foundation/byte_order.h"

namespace vorn {

namespace {

constexpr int32_t kMaxSide = 32760;
constexpr uint32_t kInfoHeaderBytes = 40;
constexpr int kGreyLevels = 256;
constexpr double kMetresPerInch = 0.0254;
constexpr SANE_Int kReadChunk = 1 << 16;
constexpr int kFixedShift = 16;
// Reads in a row that bring nothing before the device counts as stuck (in
// blocking mode a read waits for data rather than come back empty).
constexpr int kMaxEmptyReads = 10000;

// The resolution option of an open device as 16.16 fixed point; 0 when the
// device has none that can be read.
SANE_Word ReadResolution(SANE_Handle handle)
{
    for (const char* name : {SANE_NAME_SCAN_RESOLUTION, SANE_NAME_SCAN_X_RESOLUTION}) {
        for (SANE_Int i = 1;; ++i) {
            const SANE_Option_Descriptor* d = sane_get_option_descriptor(handle, i);
            if (!d) break;
            if (!d->name || std::strcmp(d->name, name) != 0 || !SANE_OPTION_IS_ACTIVE(d->cap) ||
                d->size != static_cast<SANE_Int>(sizeof(SANE_Word)) ||
                (d->type != SANE_TYPE_INT && d->type != SANE_TYPE_FIXED))
                continue;
            SANE_Word value = 0;
            if (sane_control_option(handle, i, SANE_ACTION_GET_VALUE, &value, nullptr) != SANE_STATUS_GOOD) continue;
            if (d->type == SANE_TYPE_INT) value = SANE_FIX(std::min<SANE_Word>(std::max<SANE_Word>(value, 0), INT16_MAX));
            return value;
        }
    }
    return 0;
}

// What one frame's parameters say once checked: the bits of a pixel (1, 8,
// 16, 24 or 48), the bytes a row of pixels needs, and whether the picture
// is one this program converts.
struct TFrameLayout {
    int bitsPerPixel = 0;
    size_t pixelBytes = 0;
    bool convertible = false;
};

bool CheckFrame(const TScanFrame& f, TFrameLayout& layout)
{
    if (!f.lastFrame || (f.depth != 1 && f.depth != 8 && f.depth != 16) || (f.rgb && f.depth == 1)) return false;
    if (f.pixelsPerLine < 1 || f.pixelsPerLine > kMaxSide) return false;
    if (f.lines != -1 && (f.lines < 1 || f.lines > kMaxSide)) return false;
    const int channels = f.rgb ? 3 : 1;
    layout.bitsPerPixel = f.depth * channels;
    layout.pixelBytes = (static_cast<size_t>(f.pixelsPerLine) * layout.bitsPerPixel + 7) / 8;
    // Devices may pad their rows, never by more than a row's own bytes.
    if (f.bytesPerLine < 1) return false;
    const size_t rowBytes = static_cast<size_t>(f.bytesPerLine);
    if (rowBytes < layout.pixelBytes || rowBytes > 2 * layout.pixelBytes + 64) return false;
    layout.convertible = layout.bitsPerPixel == 1 || layout.bitsPerPixel == 8 || layout.bitsPerPixel == 24;
    return true;
}

// The frame of the library's parameters; false for frame kinds other than
// one grey or RGB picture.
bool FrameOf(const SANE_Parameters& p, TScanFrame& frame)
{
    if (p.format != SANE_FRAME_GRAY && p.format != SANE_FRAME_RGB) return false;
    frame.rgb = p.format == SANE_FRAME_RGB;
    frame.lastFrame = p.last_frame != SANE_FALSE;
    frame.depth = p.depth;
    frame.pixelsPerLine = p.pixels_per_line;
    frame.lines = p.lines;
    frame.bytesPerLine = p.bytes_per_line;
    return true;
}

// A growable byte buffer that reports exhausted memory instead of throwing.
class CRawRows {
public:
    ~CRawRows() { std::free(data_); }
    bool Reserve(size_t bytes)
    {
        if (bytes <= capacity_) return true;
        void* grown = std::realloc(data_, bytes);
        if (!grown) return false;
        data_ = static_cast<uint8_t*>(grown);
        capacity_ = bytes;
        return true;
    }
    uint8_t* data() const { return data_; }
    size_t capacity() const { return capacity_; }

private:
    uint8_t* data_ = nullptr;
    size_t capacity_ = 0;
};

// Reads whole rows until the device ends the picture, keeping at most
// `maxRows`; with `exactRows` every promised row must arrive. A device that
// sends more is read to its end (ending a scan early leaves some devices
// busy) unless it passes the kept rows by as much again. The number of rows
// kept, or -1 on a device error, a short or endless picture, a device that
// keeps sending nothing, or exhausted memory.
int32_t ReadRows(SANE_Handle handle, size_t rowBytes, int32_t maxRows, bool exactRows, CRawRows& raw,
                 const std::function<void()>& pump)
{
    const size_t limit = rowBytes * static_cast<size_t>(maxRows);
    size_t filled = 0, surplus = 0;
    int emptyReads = 0;
    uint8_t scratch[4096];
    for (;;) {
        if (filled < limit && filled == raw.capacity() &&
            !raw.Reserve(std::min(limit, std::max(raw.capacity() * 2, rowBytes * 64))))
            return -1;
        uint8_t* into = filled < limit ? raw.data() + filled : scratch;
        const size_t room =
            filled < limit ? std::min(raw.capacity() - filled, static_cast<size_t>(kReadChunk)) : sizeof scratch;
        SANE_Int length = 0;
        const SANE_Status status = sane_read(handle, into, static_cast<SANE_Int>(room), &length);
        if (status == SANE_STATUS_EOF) break;
        if (status != SANE_STATUS_GOOD || length < 0 || static_cast<size_t>(length) > room) return -1;
        emptyReads = length == 0 ? emptyReads + 1 : 0;
        if (emptyReads > kMaxEmptyReads) return -1;
        if (filled < limit) filled += static_cast<size_t>(length);
        else if ((surplus += static_cast<size_t>(length)) > limit) return -1;
        if (pump) pump();
    }
    const int32_t rows = static_cast<int32_t>(filled / rowBytes);
    if (rows < 1 || (exactRows && rows != maxRows)) return -1;
    return rows;
}

// One device row into one DIB row: 1-bit rows inverted (the device's set
// bit is black, the DIB's colour 0 is), RGB as BGR, grey as it is.
void ConvertRow(const uint8_t* in, uint8_t* out, int32_t width, int bitsPerPixel, size_t pixelBytes)
{
    switch (bitsPerPixel) {
    case 1:
        for (size_t i = 0; i < pixelBytes; ++i) out[i] = static_cast<uint8_t>(~in[i]);
        break;
    case 24:
        for (int32_t x = 0; x < width; ++x) {
            out[3 * x] = in[3 * x + 2];
            out[3 * x + 1] = in[3 * x + 1];
            out[3 * x + 2] = in[3 * x];
        }
        break;
    default: std::memcpy(out, in, pixelBytes); break;
    }
}

// The packed DIB of the rows; false when memory cannot be had.
bool BuildDib(const uint8_t* raw, size_t rowBytes, int32_t width, int32_t rows, const TFrameLayout& layout,
              int32_t resolution, TTwainImageInfo& info)
{
    const int colours = layout.bitsPerPixel == 1 ? 2 : layout.bitsPerPixel == 8 ? kGreyLevels : 0;
    const size_t stride = (static_cast<size_t>(width) * layout.bitsPerPixel + 31) / 32 * 4;
    const size_t bitsOffset = kInfoHeaderBytes + 4 * static_cast<size_t>(colours);
    const size_t size = bitsOffset + stride * static_cast<size_t>(rows);
    std::unique_ptr<uint8_t[]> dib(new (std::nothrow) uint8_t[size]);
    if (!dib) return false;
    std::memset(dib.get(), 0, bitsOffset);
    const auto pixelsPerMetre = static_cast<uint32_t>(SANE_UNFIX(resolution) / kMetresPerInch + 0.5);
    StoreLe32(dib.get(), kInfoHeaderBytes);
    StoreLe32(dib.get() + 4, static_cast<uint32_t>(width));
    StoreLe32(dib.get() + 8, static_cast<uint32_t>(rows));  // bottom row first
    StoreLe16(dib.get() + 12, 1);
    StoreLe16(dib.get() + 14, static_cast<uint16_t>(layout.bitsPerPixel));
    StoreLe32(dib.get() + 20, static_cast<uint32_t>(stride * static_cast<size_t>(rows)));
    StoreLe32(dib.get() + 24, pixelsPerMetre);
    StoreLe32(dib.get() + 28, pixelsPerMetre);
    for (int i = 0; i < colours; ++i) {
        const uint32_t level = colours == 2 ? static_cast<uint32_t>(i * 255) : static_cast<uint32_t>(i);
        StoreLe32(dib.get() + kInfoHeaderBytes + 4 * i, level << 16 | level << 8 | level);
    }
    for (int32_t y = 0; y < rows; ++y) {
        uint8_t* out = dib.get() + bitsOffset + stride * static_cast<size_t>(rows - 1 - y);
        std::memset(out, 0, stride);
        ConvertRow(raw + rowBytes * static_cast<size_t>(y), out, width, layout.bitsPerPixel,
                   layout.pixelBytes);
    }
    info.dib = std::move(dib);
    info.dibSize = size;
    return true;
}

// Scans from an open device; see CTWAIN32::AcquireNative.
bool ScanFrom(SANE_Handle handle, TTwainImageInfo& info, const std::function<void()>& pump)
{
    const SANE_Word resolution = ReadResolution(handle);
    SANE_Parameters p;
    TScanFrame frame;
    TFrameLayout layout;
    // A depth this program does not convert is known before the scan, so
    // nothing is scanned for nothing.
    const bool expected = sane_get_parameters(handle, &p) == SANE_STATUS_GOOD && FrameOf(p, frame) &&
                          CheckFrame(frame, layout);
    if (expected && !layout.convertible) return ScanRowsToImage(frame, nullptr, 0, resolution, info);
    if (sane_start(handle) != SANE_STATUS_GOOD) return false;
    if (sane_get_parameters(handle, &p) != SANE_STATUS_GOOD || !FrameOf(p, frame) || !CheckFrame(frame, layout))
        return false;
    CRawRows raw;
    const size_t rowBytes = static_cast<size_t>(frame.bytesPerLine);
    const bool known = frame.lines != -1;
    const int32_t rows = ReadRows(handle, rowBytes, known ? frame.lines : kMaxSide, known, raw, pump);
    return rows > 0 && ScanRowsToImage(frame, raw.data(), rowBytes * static_cast<size_t>(rows), resolution, info);
}

}  // namespace

bool ScanRowsToImage(const TScanFrame& frame, const uint8_t* rows, size_t size, int32_t resolution,
                     TTwainImageInfo& info)
{
    TFrameLayout layout;
    if (!CheckFrame(frame, layout)) return false;
    TTwainImageInfo out;
    out.width = frame.pixelsPerLine;
    out.height = frame.lines;
    out.bitsPerPixel = layout.bitsPerPixel;
    const int32_t dpi = std::max<int32_t>(resolution, 0);
    out.xResolutionWhole = static_cast<int16_t>(std::min<int32_t>(dpi >> kFixedShift, INT16_MAX));
    out.xResolutionFraction = static_cast<uint16_t>(dpi & 0xFFFF);
    if (layout.convertible) {
        const size_t rowBytes = static_cast<size_t>(frame.bytesPerLine);
        const size_t whole = size / rowBytes;
        if (frame.lines != -1 && whole < static_cast<size_t>(frame.lines)) return false;
        const int32_t count = frame.lines != -1 ? frame.lines : static_cast<int32_t>(std::min<size_t>(whole, kMaxSide));
        if (count < 1 || !rows || !BuildDib(rows, rowBytes, out.width, count, layout, dpi, out)) return false;
        out.height = count;
    }
    info = std::move(out);
    return true;
}

CTWAIN32::~CTWAIN32() { CloseManager(); }

bool CTWAIN32::OpenManager()
{
    if (open_) return true;
    SANE_Int version = 0;
    if (sane_init(&version, nullptr) != SANE_STATUS_GOOD) return false;
    open_ = true;
    const SANE_Device** list = nullptr;
    if (sane_get_devices(&list, SANE_TRUE) != SANE_STATUS_GOOD || !list) return true;
    for (int i = 0; list[i]; ++i) {
        const SANE_Device& d = *list[i];
        if (!d.name) continue;
        devices_.emplace_back(d.name);
        names_.push_back(std::string(d.vendor ? d.vendor : "") + " " + (d.model ? d.model : "") + " (" + d.name + ")");
    }
    return true;
}

bool CTWAIN32::SelectSource(const TSourceChooser& choose)
{
    selected_ = -1;
    if (!open_ || devices_.empty()) return false;
    const int index = devices_.size() == 1 ? 0 : choose ? choose(names_) : 0;
    if (index < 0 || index >= static_cast<int>(devices_.size())) return false;
    selected_ = index;
    return true;
}

bool CTWAIN32::AcquireNative(TTwainImageInfo& info, const std::function<void()>& pump)
{
    if (!open_ || selected_ < 0) return false;
    SANE_Handle handle = nullptr;
    if (sane_open(devices_[static_cast<size_t>(selected_)].c_str(), &handle) != SANE_STATUS_GOOD || !handle)
        return false;
    const bool done = ScanFrom(handle, info, pump);
    sane_cancel(handle);
    sane_close(handle);
    return done;
}

bool CTWAIN32::FreeNativeImage(TTwainImageInfo& info)
{
    if (!info.dib) return false;
    info.dib.reset();
    info.dibSize = 0;
    return true;
}

bool CTWAIN32::CloseManager()
{
    if (!open_) return false;
    sane_exit();
    open_ = false;
    devices_.clear();
    names_.clear();
    selected_ = -1;
    return true;
}

}  // namespace vorn
