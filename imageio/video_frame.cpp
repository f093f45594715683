#include "imageio/video_frame.h"

#include <algorithm>

#include "imageio/image_io_status.h"

namespace vorn {

namespace {

// Bytes of one pixel (of two for the 4:2:2 layouts, which pair them).
struct TLayout {
    uint32_t fourcc;
    int64_t bytesPerPixel;
};
constexpr TLayout kLayouts[] = {{kVideoBgr24, 3}, {kVideoRgb24, 3}, {kVideoBgrx32, 4},
                                {kVideoYuyv, 2},  {kVideoUyvy, 2},  {kVideoGrey, 1}};

const TLayout* FindLayout(uint32_t fourcc)
{
    for (const TLayout& l : kLayouts) {
        if (l.fourcc == fourcc) return &l;
    }
    return nullptr;
}

// The bytes of one row's pixels; a 4:2:2 row holds whole pairs.
int64_t RowBytes(const TVideoFormat& f, const TLayout& layout)
{
    return layout.bytesPerPixel == 2 ? (f.width + 1) / 2 * 4 : f.width * layout.bytesPerPixel;
}

// The bytes the rows of a frame take: every row but the last at its full
// stride, the last only as long as its pixels.
int64_t FrameRowsBytes(const TVideoFormat& f, const TLayout& layout)
{
    return f.bytesPerLine * (f.height - 1) + RowBytes(f, layout);
}

// Slack a device may add to its rows and frames (alignment, headers).
constexpr int64_t kMaxRowSlack = 4096, kMaxFrameSlack = 65536;

uint8_t Clamp255(int v) { return static_cast<uint8_t>(std::clamp(v, 0, 255)); }

// ITU-R BT.601 with studio swing, in 8.8 fixed point.
TBpp32 YuvToPixel(int y, int u, int v)
{
    const int c = 298 * (y - 16) + 128, d = u - 128, e = v - 128;
    const uint8_t r = Clamp255((c + 409 * e) >> 8);
    const uint8_t g = Clamp255((c - 100 * d - 208 * e) >> 8);
    const uint8_t b = Clamp255((c + 516 * d) >> 8);
    return 0xFF000000u | uint32_t{r} << 16 | uint32_t{g} << 8 | b;
}

void ConvertRow(uint32_t fourcc, const uint8_t* src, TBpp32* dst, int32_t width)
{
    const auto rgb = [](uint8_t r, uint8_t g, uint8_t b) {
        return 0xFF000000u | uint32_t{r} << 16 | uint32_t{g} << 8 | b;
    };
    switch (fourcc) {
    case kVideoBgr24:
        for (int32_t x = 0; x < width; ++x, src += 3) dst[x] = rgb(src[2], src[1], src[0]);
        break;
    case kVideoRgb24:
        for (int32_t x = 0; x < width; ++x, src += 3) dst[x] = rgb(src[0], src[1], src[2]);
        break;
    case kVideoBgrx32:
        for (int32_t x = 0; x < width; ++x, src += 4) dst[x] = rgb(src[2], src[1], src[0]);
        break;
    case kVideoGrey:
        for (int32_t x = 0; x < width; ++x) dst[x] = rgb(src[x], src[x], src[x]);
        break;
    case kVideoYuyv:
    case kVideoUyvy: {
        // A pair shares its colour; an odd last pixel has half a pair.
        const bool yFirst = fourcc == kVideoYuyv;
        for (int32_t x = 0; x < width; ++x) {
            const uint8_t* pair = src + (x / 2) * 4;
            const int y = yFirst ? pair[(x & 1) * 2] : pair[(x & 1) * 2 + 1];
            const int u = yFirst ? pair[1] : pair[0];
            const int v = yFirst ? pair[3] : pair[2];
            dst[x] = YuvToPixel(y, u, v);
        }
        break;
    }
    default: break;
    }
}

}  // namespace

bool IsVideoFormatUsable(const TVideoFormat& f)
{
    const TLayout* layout = FindLayout(f.pixelFormat);
    if (!layout || !IsImageSizeAllowed(f.width, f.height)) return false;
    const int64_t rowBytes = RowBytes(f, *layout);
    if (f.bytesPerLine < rowBytes || f.bytesPerLine > rowBytes + kMaxRowSlack) return false;
    return f.frameBytes >= FrameRowsBytes(f, *layout) && f.frameBytes <= f.bytesPerLine * f.height + kMaxFrameSlack;
}

size_t VideoFrameBufferBytes(const TVideoFormat& format)
{
    return IsVideoFormatUsable(format) ? static_cast<size_t>(format.frameBytes) : 0;
}

bool ConvertVideoFrame(const TVideoFormat& format, const uint8_t* data, size_t bytes, CImage32& image)
{
    const TLayout* layout = FindLayout(format.pixelFormat);
    if (!layout || !IsVideoFormatUsable(format) || image.width != format.width || image.height != format.height ||
        !image.pixels)
        return false;
    if (static_cast<int64_t>(bytes) < FrameRowsBytes(format, *layout)) return false;
    for (int32_t y = 0; y < image.height; ++y) {
        ConvertRow(format.pixelFormat, data + static_cast<size_t>(format.bytesPerLine) * static_cast<size_t>(y),
                   image.GetPixelAddress(0, y), image.width);
    }
    return true;
}

}  // namespace vorn
