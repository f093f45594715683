#pragma once
#include <cstddef>
#include <cstdint>

#include "foundation/image32.h"
#include "platform/video_device.h"

namespace vorn {

// Pixel layouts a capture device's frames are taken in.
constexpr uint32_t kVideoBgr24 = FourCC('B', 'G', 'R', '3');  // B, G, R
constexpr uint32_t kVideoRgb24 = FourCC('R', 'G', 'B', '3');  // R, G, B
constexpr uint32_t kVideoBgrx32 = FourCC('X', 'R', '2', '4');  // B, G, R, unused
constexpr uint32_t kVideoYuyv = FourCC('Y', 'U', 'Y', 'V');   // Y0, U, Y1, V for two pixels
constexpr uint32_t kVideoUyvy = FourCC('U', 'Y', 'V', 'Y');   // U, Y0, V, Y1
constexpr uint32_t kVideoGrey = FourCC('G', 'R', 'E', 'Y');   // Y

// Whether frames of the format can be taken: a layout above, a size a
// canvas may have, rows of at least the layout's bytes and frames of at
// least their rows. Checked before anything is allocated for them.
bool IsVideoFormatUsable(const TVideoFormat& format);

// The bytes of a frame buffer for the format (its frame size, at least its
// rows); 0 for a format that is not usable.
size_t VideoFrameBufferBytes(const TVideoFormat& format);

// Converts a frame of a usable format into `image`, which must have the
// format's size; every pixel opaque. Bytes past the frame are not read. False,
// with `image` untouched, when the frame is shorter than its rows.
bool ConvertVideoFrame(const TVideoFormat& format, const uint8_t* data, size_t bytes, CImage32& image);

}  // namespace vorn
