// Fuzz target: a capture device's format and one frame into a picture. The
// input is a 16-byte format (width and height as unsigned 16-bit, the
// layout's index in the list below as one byte and three unused, bytes a
// row and bytes a frame as 32-bit, all little-endian) followed by the frame.
#include "imageio/video_frame.h"

#include <algorithm>

#include "foundation/byte_order.h"
#include "foundation/image32.h"
#include "fuzz_target.h"

VORN_FUZZ_TARGET(video_frame)
{
    using namespace vorn;
    constexpr size_t kFormatBytes = 16;
    constexpr uint32_t kLayouts[] = {kVideoBgr24, kVideoRgb24, kVideoBgrx32, kVideoYuyv,
                                     kVideoUyvy,  kVideoGrey,  FourCC('M', 'J', 'P', 'G')};
    // Pictures above this many pixels are not made, to keep runs quick.
    constexpr int64_t kMaxPixels = int64_t{1} << 20;
    if (size < kFormatBytes) return 0;
    TVideoFormat format;
    format.width = LoadLe16(data);
    format.height = LoadLe16(data + 2);
    format.pixelFormat = kLayouts[data[4] % (sizeof kLayouts / sizeof kLayouts[0])];
    format.bytesPerLine = LoadLe32(data + 8);
    format.frameBytes = LoadLe32(data + 12);
    const size_t buffer = VideoFrameBufferBytes(format);
    if (buffer == 0 || format.width * format.height > kMaxPixels) return 0;
    CImage32 image;
    if (!image.Create(static_cast<int32_t>(format.width), static_cast<int32_t>(format.height))) return 0;
    const size_t frame = std::min(size - kFormatBytes, buffer);
    if (ConvertVideoFrame(format, data + kFormatBytes, frame, image)) {
        for (int32_t y = 0; y < image.height; ++y)
            for (int32_t x = 0; x < image.width; ++x)
                if ((image.GetPixel(x, y) >> 24) != 0xFF) __builtin_trap();  // every pixel opaque
    }
    return 0;
}
