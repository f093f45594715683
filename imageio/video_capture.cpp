/*
 * Owns one video device and turns its raw frames into a picture. Start checks the format,
 * allocates buffer and picture from it and stores the device last, so after any failed start Grab
 * finds no device and returns false. Stop releases device and buffer but leaves the picture as it
 * was.
 */
#include "imageio/video_capture.h"

#include <algorithm>
#include <new>

#include "imageio/video_frame.h"

namespace vorn {

TCaptureStart CVideoCapture::Start(const TVideoDeviceOpener& open, int index)
{
    Stop();
    std::unique_ptr<IVideoDevice> device = open ? open(index) : nullptr;
    if (!device) return TCaptureStart::kNoDevice;
    const TVideoFormat& format = device->Format();
    const size_t bytes = VideoFrameBufferBytes(format);
    if (bytes == 0) return TCaptureStart::kUnusableFormat;
    buffer_.reset(new (std::nothrow) uint8_t[bytes]);
    if (!buffer_ || !frame_.Create(static_cast<int32_t>(format.width), static_cast<int32_t>(format.height))) {
        buffer_.reset();
        return TCaptureStart::kOutOfMemory;
    }
    bufferBytes_ = bytes;
    frame_.Fill(0xFF000000);
    device_ = std::move(device);
    return TCaptureStart::kOpen;
}

bool CVideoCapture::Grab()
{
    if (!device_) return false;
    const int64_t n = device_->ReadFrame(buffer_.get(), bufferBytes_);
    if (n == 0) return true;  // nothing new yet
    // A frame longer than the format's is cut to it; a shorter one is not
    // what the device said it would send.
    if (n < 0 || !ConvertVideoFrame(device_->Format(), buffer_.get(),
                                    static_cast<size_t>(std::min<uint64_t>(n, bufferBytes_)), frame_)) {
        // The device stays open here, so a later Grab tries again; the flag itself stays set until
        // Stop, which Start also calls first.
        failed_ = true;
        return false;
    }
    return true;
}

void CVideoCapture::Stop()
{
    device_.reset();
    buffer_.reset();
    bufferBytes_ = 0;
    failed_ = false;
}

}  // namespace vorn
