/*
 * Finds the capture device with a given index among the /dev/video nodes, asks it for BGR24 frames
 * and wraps its descriptor in an object that reads without blocking. The format handed on is read
 * back after the request, so callers must check its pixel format. The returned object owns the
 * descriptor and closes it.
 */
#include "platform/video_device.h"

#include <fcntl.h>
#include <libv4l2.h>
#include <linux/videodev2.h>

#include <cerrno>
#include <string>

namespace vorn {

namespace {

// Video device nodes looked at for capture devices.
constexpr int kMaxDeviceNodes = 64;

// A device node through the video library, which converts the formats of
// most cameras into the one asked for and reads frames from devices that
// only stream.
class CV4l2Device : public IVideoDevice {
public:
    CV4l2Device(int fd, const TVideoFormat& format) : fd_(fd), format_(format) {}
    ~CV4l2Device() override { v4l2_close(fd_); }
    CV4l2Device(const CV4l2Device&) = delete;
    CV4l2Device& operator=(const CV4l2Device&) = delete;

    const TVideoFormat& Format() const override { return format_; }
    int64_t ReadFrame(uint8_t* buffer, size_t capacity) override
    {
        const ssize_t n = v4l2_read(fd_, buffer, capacity);
        if (n >= 0) return n;
        // The node is opened non-blocking: no frame ready yet, or an interrupted call, gives 0,
        // and other errors give -1.
        return errno == EAGAIN || errno == EINTR ? 0 : -1;
    }

private:
    int fd_;
    TVideoFormat format_;
};

bool IsCaptureDevice(int fd)
{
    v4l2_capability caps{};
    if (v4l2_ioctl(fd, VIDIOC_QUERYCAP, &caps) != 0) return false;
    // capabilities covers the whole physical device, device_caps this node alone.
    const uint32_t abilities = (caps.capabilities & V4L2_CAP_DEVICE_CAPS) ? caps.device_caps : caps.capabilities;
    return (abilities & V4L2_CAP_VIDEO_CAPTURE) != 0;
}

}  // namespace

std::unique_ptr<IVideoDevice> OpenVideoDevice(int index)
{
    int found = 0;
    for (int node = 0; node < kMaxDeviceNodes; ++node) {
        const std::string path = "/dev/video" + std::to_string(node);
        const int fd = v4l2_open(path.c_str(), O_RDWR | O_NONBLOCK);
        if (fd < 0) continue;
        // The short circuit counts capture nodes only. For index 1 with capture nodes 0 and 2,
        // node 0 raises found to 1, node 1 leaves it, and node 2 matches.
        if (!IsCaptureDevice(fd) || found++ != index) {
            v4l2_close(fd);
            continue;
        }
        v4l2_format request{};
        request.type = V4L2_BUF_TYPE_VIDEO_CAPTURE;
        // Starting from the current format keeps the device's frame size.
        if (v4l2_ioctl(fd, VIDIOC_G_FMT, &request) == 0) {
            request.fmt.pix.pixelformat = V4L2_PIX_FMT_BGR24;
            request.fmt.pix.field = V4L2_FIELD_ANY;
            v4l2_ioctl(fd, VIDIOC_S_FMT, &request);  // the device may keep its own
        }
        v4l2_format format{};
        format.type = V4L2_BUF_TYPE_VIDEO_CAPTURE;
        if (v4l2_ioctl(fd, VIDIOC_G_FMT, &format) != 0) {
            v4l2_close(fd);
            return nullptr;
        }
        TVideoFormat f;
        f.width = format.fmt.pix.width;
        f.height = format.fmt.pix.height;
        f.pixelFormat = format.fmt.pix.pixelformat;
        f.bytesPerLine = format.fmt.pix.bytesperline;
        f.frameBytes = format.fmt.pix.sizeimage;
        return std::make_unique<CV4l2Device>(fd, f);
    }
    return nullptr;
}

}  // namespace vorn
