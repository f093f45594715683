/*
 * Converts raw video frames into opaque 32-bit images and runs a capture on a fake device. A
 * format is first judged by IsVideoFormatUsable; ConvertVideoFrame then checks the bytes it was
 * given before it touches the image. The capture test goes through the same steps from the device
 * side: Start opens the device, Grab reads a frame, and Frame shows the latest good picture.
 */
#include "imageio/video_frame.h"

#include <gtest/gtest.h>

#include <vector>

#include "imageio/video_capture.h"

namespace vorn {
namespace {

TEST(VideoFrameTest, EveryLayoutConvertsToOpaquePixels)
{
    // Two rows of three pixels with padded rows: red, green, blue above,
    // white, black, grey below.
    const struct {
        // The last row may end without its padding: the first case has 12 + 9 = 21 bytes at a
        // stride of 12. The fourth byte of a 32-bit pixel is ignored, so 7 and 0 both come out
        // opaque. Luma 126 gives (126 - 16) * 255 / 219, about 128, hence 0x80.
        uint32_t fourcc;
        int64_t stride;
        std::vector<uint8_t> bytes;
        std::vector<uint32_t> pixels;
    } cases[] = {
        {kVideoBgr24, 12,
         {0, 0, 255, 0, 255, 0, 255, 0, 0, 9, 9, 9, 255, 255, 255, 0, 0, 0, 128, 128, 128},
         {0xFFFF0000, 0xFF00FF00, 0xFF0000FF, 0xFFFFFFFF, 0xFF000000, 0xFF808080}},
        {kVideoRgb24, 9,
         {255, 0, 0, 0, 255, 0, 0, 0, 255, 255, 255, 255, 0, 0, 0, 128, 128, 128},
         {0xFFFF0000, 0xFF00FF00, 0xFF0000FF, 0xFFFFFFFF, 0xFF000000, 0xFF808080}},
        {kVideoBgrx32, 12,
         {0, 0, 255, 7, 0, 255, 0, 7, 255, 0, 0, 7, 255, 255, 255, 0, 0, 0, 0, 0, 128, 128, 128, 0},
         {0xFFFF0000, 0xFF00FF00, 0xFF0000FF, 0xFFFFFFFF, 0xFF000000, 0xFF808080}},
        {kVideoGrey, 4, {255, 0, 128, 9, 16, 235, 1}, {0xFFFFFFFF, 0xFF000000, 0xFF808080, 0xFF101010, 0xFFEBEBEB,
                                                       0xFF010101}},
        // Studio-swing luma without colour: 16 is black, 235 white; the odd
        // third pixel has half a pair.
        {kVideoYuyv, 8, {16, 128, 235, 128, 126, 128, 0, 128, 235, 128, 16, 128, 126, 128, 0, 128},
         {0xFF000000, 0xFFFFFFFF, 0xFF808080, 0xFFFFFFFF, 0xFF000000, 0xFF808080}},
        {kVideoUyvy, 8, {128, 16, 128, 235, 128, 126, 128, 0, 128, 235, 128, 16, 128, 126, 128, 0},
         {0xFF000000, 0xFFFFFFFF, 0xFF808080, 0xFFFFFFFF, 0xFF000000, 0xFF808080}},
        // Colour: pure red in studio swing.
        {kVideoYuyv, 8, {81, 90, 81, 240, 81, 90, 81, 240, 81, 90, 81, 240, 81, 90, 81, 240},
         {0xFFFF0000, 0xFFFF0000, 0xFFFF0000, 0xFFFF0000, 0xFFFF0000, 0xFFFF0000}},
    };
    for (const auto& c : cases) {
        // The frame size is taken from the bytes listed, so these formats also show that a frame
        // without the final padding is usable.
        const TVideoFormat format{3, 2, c.fourcc, c.stride, static_cast<int64_t>(c.bytes.size())};
        ASSERT_TRUE(IsVideoFormatUsable(format)) << std::hex << c.fourcc;
        CImage32 image(3, 2);
        ASSERT_TRUE(ConvertVideoFrame(format, c.bytes.data(), c.bytes.size(), image)) << std::hex << c.fourcc;
        for (int i = 0; i < 6; ++i) EXPECT_EQ(image.GetPixel(i % 3, i / 3), c.pixels[i]) << std::hex << c.fourcc << " " << i;
        // One byte short of the last row: refused, nothing changed.
        image.Fill(0x12345678);
        EXPECT_FALSE(ConvertVideoFrame(format, c.bytes.data(), c.bytes.size() - 1, image));
        EXPECT_EQ(image.GetPixel(0, 0), 0x12345678u);
    }
}

TEST(VideoFrameTest, FormatsOutsideWhatIsTakenAreRefusedBeforeAllocation)
{
    // Most cases miss a limit narrowly: 320 BGR pixels need 960 bytes, so a stride of 959 is
    // short, and 240 such rows need 230400. Three YUYV pixels occupy two whole pairs, 8 bytes, so
    // a stride of 6 is refused.
    const struct {
        const char* what;
        TVideoFormat format;
    } cases[] = {
        {"compressed", {320, 240, FourCC('M', 'J', 'P', 'G'), 960, 230400}},
        {"no width", {0, 240, kVideoBgr24, 0, 0}},
        {"negative height", {320, -240, kVideoBgr24, 960, 230400}},
        {"past the image limit", {32761, 1, kVideoGrey, 32761, 32761}},
        {"rows shorter than the pixels", {320, 240, kVideoBgr24, 959, 230400}},
        {"rows far longer than the pixels", {320, 240, kVideoBgr24, 1 << 20, int64_t{1} << 28}},
        {"a frame shorter than its rows", {320, 240, kVideoBgr24, 960, 230399}},
        {"a frame far past its rows", {320, 240, kVideoBgr24, 960, int64_t{1} << 32}},
        {"half a pair a row", {3, 2, kVideoYuyv, 6, 12}},
    };
    for (const auto& c : cases) {
        EXPECT_FALSE(IsVideoFormatUsable(c.format)) << c.what;
        // A size of 0 keeps a buffer from being allocated on the word of a refused format.
        EXPECT_EQ(VideoFrameBufferBytes(c.format), 0u) << c.what;
    }
}

// A device of one fixed frame, sent once.
class COneFrameDevice : public IVideoDevice {
public:
    COneFrameDevice(const TVideoFormat& format, std::vector<uint8_t> frame) : format_(format), frame_(std::move(frame)) {}
    const TVideoFormat& Format() const override { return format_; }
    // Copies no more than `capacity` but returns the full frame length, so the caller can tell
    // that a frame was cut. A return of 0 means no new frame.
    int64_t ReadFrame(uint8_t* buffer, size_t capacity) override
    {
        if (sent_) return 0;
        sent_ = true;
        std::copy_n(frame_.begin(), std::min(capacity, frame_.size()), buffer);
        return static_cast<int64_t>(frame_.size());
    }

private:
    TVideoFormat format_;
    std::vector<uint8_t> frame_;
    bool sent_ = false;
};

TEST(VideoCaptureTest, LongFramesAreCutShortOnesFail)
{
    const TVideoFormat format{2, 2, kVideoGrey, 2, 4};
    // The format needs 4 bytes: an exact frame, one with 60 bytes too many and one that is a byte
    // short.
    const struct {
        size_t bytes;
        bool good;
    } cases[] = {{4, true}, {64, true}, {3, false}};
    for (const auto& c : cases) {
        CVideoCapture capture;
        // Start calls this to make the device, so each round gets one that hasn't sent its frame
        // yet.
        const auto open = [&](int) { return std::make_unique<COneFrameDevice>(format, std::vector<uint8_t>(c.bytes, 200)); };
        ASSERT_EQ(capture.Start(open, 0), TCaptureStart::kOpen);
        EXPECT_EQ(capture.Frame().GetPixel(1, 1), 0xFF000000u);  // black until a frame comes
        EXPECT_EQ(capture.Grab(), c.good) << c.bytes;
        EXPECT_EQ(capture.Failed(), !c.good);
        // Grey 200 is 0xC8 in each channel; after the short frame the picture is still the black
        // one from the start.
        EXPECT_EQ(capture.Frame().GetPixel(1, 1), c.good ? 0xFFC8C8C8u : 0xFF000000u);
        // The device has sent its single frame, and having nothing new counts as success, even in
        // the round where the frame before it failed.
        EXPECT_TRUE(capture.Grab());  // nothing new
    }
}

}  // namespace
}  // namespace vorn
