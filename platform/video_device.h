#pragma once
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>

namespace vorn {

// A four-character code of a pixel layout, as video devices name them.
constexpr uint32_t FourCC(char a, char b, char c, char d)
{
    return uint32_t(uint8_t(a)) | uint32_t(uint8_t(b)) << 8 | uint32_t(uint8_t(c)) << 16 | uint32_t(uint8_t(d)) << 24;
}

// What a video device says its frames are. Outside data: nothing here is
// checked by the device layer.
struct TVideoFormat {
    int64_t width = 0, height = 0;
    uint32_t pixelFormat = 0;   // a FourCC
    int64_t bytesPerLine = 0;   // bytes from one row to the next
    int64_t frameBytes = 0;     // bytes of a whole frame
};

// One open video capture device (a camera or a capture card).
class IVideoDevice {
public:
    virtual ~IVideoDevice() = default;
    virtual const TVideoFormat& Format() const = 0;
    // Copies the newest frame into `buffer`, at most `capacity` bytes. The
    // bytes the frame had (more than `capacity` when it was cut), 0 when no
    // new frame is ready, -1 when the device fails.
    virtual int64_t ReadFrame(uint8_t* buffer, size_t capacity) = 0;
};

// Opens the capture device `index` (0 the first of the system's video
// capture devices), asking for 24-bit frames with blue first, which the
// system converts from the device's own format where it can; the format
// says what the frames really are. Null when there is no such device.
std::unique_ptr<IVideoDevice> OpenVideoDevice(int index);

using TVideoDeviceOpener = std::function<std::unique_ptr<IVideoDevice>(int index)>;

}  // namespace vorn
