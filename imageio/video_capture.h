#pragma once
#include <cstdint>
#include <memory>

#include "foundation/image32.h"
#include "platform/video_device.h"

namespace vorn {

// Messages of the capture command.
constexpr const char* kNoCaptureDeviceText = "キャプチャデバイスが見つかりません";
constexpr const char* kCaptureFrameFailedText = "キャプチャデバイスの画像を読み取れません";

// How starting a capture went.
enum class TCaptureStart {
    kOpen,
    kNoDevice,
    kUnusableFormat,  // a layout that cannot be converted, or sizes out of range
    kOutOfMemory,
};

// One capture device in use: its frames read into a buffer of the device's
// format and converted into the frame picture, which holds the last good
// frame (black until the first arrives).
class CVideoCapture {
public:
    // Opens device `index` through `open` and readies the buffers, the
    // format checked before either is allocated. A capture already open is
    // stopped first.
    TCaptureStart Start(const TVideoDeviceOpener& open, int index);
    // Reads the newest frame, if one is ready, into the frame picture. False
    // when the device fails or sends a frame that disagrees with its format
    // (the picture then keeps the frame before, and Failed() tells).
    bool Grab();
    void Stop();
    bool IsOpen() const { return device_ != nullptr; }
    bool Failed() const { return failed_; }
    const CImage32& Frame() const { return frame_; }

private:
    std::unique_ptr<IVideoDevice> device_;
    std::unique_ptr<uint8_t[]> buffer_;
    size_t bufferBytes_ = 0;
    CImage32 frame_;
    bool failed_ = false;
};

}  // namespace vorn
