/*
 * Drives CAVIEncoder under a clock the tests move by hand and lets ffprobe and ffmpeg judge the
 * resulting files. A test opens a film, moves the clock, writes frames and closes; the film is
 * read back only after Close, since it reaches its final name there. The fixture shares one clock,
 * one encoder and one result code within a test, and the encoder can be opened again after a close
 * or a failed open. Refused formats and a full disk are checked as much for what they leave on
 * disk as for what they return.
 */
#include "imageio/avi_encoder.h"

#include <gtest/gtest.h>

#include "peer_tools.h"
#include "platform/file_status.h"
#include "platform/tick_clock.h"
#include "support/file_size_limit.h"
#include "support/temp_folder.h"

namespace vorn {
namespace {

// A picture whose four quadrants differ, so a flipped or mirrored frame or
// swapped channels show.
CImage32 Quadrants(int32_t w, int32_t h, uint32_t tint = 0)
{
    // The halves come from integer division, so at height 3 the top colours fill one row and the
    // bottom ones two, and at width 1 only the right-hand colours appear. The tint is XORed in:
    // 0x00FFFFFF inverts the colours and keeps the alpha.
    CImage32 image(w, h);
    for (int32_t y = 0; y < h; ++y) {
        for (int32_t x = 0; x < w; ++x) {
            const uint32_t colour = y < h / 2 ? (x < w / 2 ? 0xFFFF0000u : 0xFF00FF00u)
                                              : (x < w / 2 ? 0xFF0000FFu : 0xFFFFFF80u);
            image.SetPixel(x, y, colour ^ tint);
        }
    }
    return image;
}

class AviEncoderTest : public TempFolderTest {
protected:
    std::string Packets(const std::string& path) const
    {
        return RunCommand(std::string(kFfprobe) + " -v error -select_streams v:0 -show_entries packet=pts -of csv=p=0 " +
                          Quote(path) + " 2>/dev/null");
    }
    // The first frame as ffmpeg decodes it, 0xRRGGBB per pixel.
    std::vector<uint32_t> FirstFrame(const std::string& path, int32_t w, int32_t h) const
    {
        const std::string raw = RunCommand(std::string(kFfmpeg) + " -v error -i " + Quote(path) +
                                           " -frames:v 1 -f rawvideo -pix_fmt rgb24 - 2>/dev/null");
        std::vector<uint32_t> pixels;
        // An empty result stands for a failed or partial decode; callers check the size before
        // they index.
        if (raw.size() != static_cast<size_t>(w) * h * 3) return pixels;
        for (size_t i = 0; i < raw.size(); i += 3) {
            // The bytes pass through uint8_t because char may be signed, and a value such as 0xFF
            // would then fill the upper bits.
            pixels.push_back((uint32_t{static_cast<uint8_t>(raw[i])} << 16) |
                             (uint32_t{static_cast<uint8_t>(raw[i + 1])} << 8) | static_cast<uint8_t>(raw[i + 2]));
        }
        return pixels;
    }

    // Declared before the encoder, so it outlives it: members are destroyed in reverse order.
    CFakeTickClock clock{5000};
    CAVIEncoder encoder;
    int result = -1;
};

TEST_F(AviEncoderTest, FramesTakeTheirIndexByTheClockAndPeersReadTheFilm)
{
    ASSERT_TRUE(HavePeerTool(kFfprobe));
    const std::string path = dir + "film.avi";
    ASSERT_TRUE(encoder.Open(path, 64, 48, 10, 0, result));
    EXPECT_EQ(result, kAviOpenOk);
    // 10 frames a second: one or two periods advance by one, five by four.
    const struct {
        uint32_t ms;
        // The gaps between frames are 100, 210 and 500 ms, or 1, 2 and 5 whole periods of 100 ms,
        // and the index moves by 1, 1 and 4.
        int64_t index;
    } frames[] = {{0, 0}, {100, 1}, {310, 2}, {810, 6}};
    const CImage32 picture = Quadrants(64, 48);
    for (const auto& f : frames) {
        clock.Set(5000 + f.ms);
        ASSERT_TRUE(encoder.IsFrameDue());
        ASSERT_EQ(encoder.WriteFrame(picture, false), TAviFrameResult::kWritten) << f.ms;
        EXPECT_EQ(encoder.LastFrameIndex(), f.index) << f.ms;
    }
    EXPECT_FALSE(PathExists(path));  // put in place only when complete
    EXPECT_TRUE(encoder.Close());
    EXPECT_FALSE(encoder.Close());

    EXPECT_EQ(RunCommand(std::string(kFfprobe) + " -v error -show_entries format=nb_streams -of csv=p=0 " +
                         Quote(path)),
              "1\n");
    EXPECT_EQ(ProbeVideoStream(path, "codec_name"), "rawvideo");
    EXPECT_EQ(ProbeVideoStream(path, "width"), "64");
    EXPECT_EQ(ProbeVideoStream(path, "height"), "48");
    EXPECT_EQ(ProbeVideoStream(path, "r_frame_rate"), "10/1");
    EXPECT_EQ(ProbeVideoStream(path, "nb_frames"), "7");  // the empty frames 3 to 5 included
    // Skipped indices count as frames but carry no packet, so the four written ones keep their
    // places in time.
    EXPECT_EQ(Packets(path), "0\n1\n2\n6\n");
    const std::vector<uint32_t> seen = FirstFrame(path, 64, 48);
    ASSERT_EQ(seen.size(), 64u * 48u);
    // The pale fourth colour exposes a vertical flip and a red-blue swap that happen together:
    // those cancel out for red above blue, but would turn the top right corner into 0x80FFFF.
    EXPECT_EQ(seen[0], 0xFF0000u);
    EXPECT_EQ(seen[63], 0x00FF00u);
    EXPECT_EQ(seen[47 * 64], 0x0000FFu);
    EXPECT_EQ(seen[47 * 64 + 63], 0xFFFF80u);
}

TEST_F(AviEncoderTest, RowsArePaddedToFourBytes)
{
    const struct {
        // Three bytes a pixel rounded up to a multiple of 4: width 101 gives 303, then 304.
        int32_t width, stride;
    } cases[] = {{1, 4}, {4, 12}, {101, 304}};
    for (const auto& c : cases) {
        ASSERT_TRUE(encoder.Open(dir + "stride.avi", c.width, 3, 10, 0, result));
        EXPECT_EQ(encoder.Stride(), c.stride) << c.width;
        ASSERT_EQ(encoder.WriteFrame(Quadrants(c.width, 3), true), TAviFrameResult::kWritten);
        ASSERT_TRUE(encoder.Close());
        EXPECT_EQ(ProbeVideoStream(dir + "stride.avi", "width"), std::to_string(c.width));
    }
    // An odd width decodes whole: the padding is not taken for pixels.
    const std::vector<uint32_t> seen = FirstFrame(dir + "stride.avi", 101, 3);
    // Rows of 101 pixels: index 100 ends the top row, 202 starts the bottom row and 302 ends it.
    ASSERT_EQ(seen.size(), 303u);
    EXPECT_EQ(seen[100], 0x00FF00u);
    EXPECT_EQ(seen[202], 0x0000FFu);
    EXPECT_EQ(seen[302], 0xFFFF80u);
}

TEST_F(AviEncoderTest, FramesThatCannotBeWrittenAreRefused)
{
    EXPECT_EQ(encoder.WriteFrame(Quadrants(8, 8), true), TAviFrameResult::kRefused);  // not open
    ASSERT_TRUE(encoder.Open(dir + "a.avi", 8, 8, 10, 0, result));
    ASSERT_EQ(encoder.WriteFrame(Quadrants(8, 8), false), TAviFrameResult::kWritten);
    clock.Advance(99);
    EXPECT_FALSE(encoder.IsFrameDue());
    EXPECT_EQ(encoder.WriteFrame(Quadrants(8, 8), false), TAviFrameResult::kRefused);  // not due
    EXPECT_EQ(encoder.WriteFrame(Quadrants(8, 7), true), TAviFrameResult::kRefused);   // wrong size
    EXPECT_EQ(encoder.WriteFrame(Quadrants(9, 8), true), TAviFrameResult::kRefused);
    ASSERT_TRUE(encoder.Close());
    EXPECT_EQ(ProbeVideoStream(dir + "a.avi", "nb_frames"), "1");
}

TEST_F(AviEncoderTest, ZeroFramesPerSecondIsTimedAsOne)
{
    ASSERT_TRUE(encoder.Open(dir + "slow.avi", 8, 8, 0, 0, result));
    ASSERT_EQ(encoder.WriteFrame(Quadrants(8, 8), false), TAviFrameResult::kWritten);
    // A rate of 0 gives a period of 1000 ms: not due at 999, due at 1000.
    clock.Advance(999);
    EXPECT_FALSE(encoder.IsFrameDue());
    clock.Advance(1);
    EXPECT_TRUE(encoder.IsFrameDue());
}

TEST_F(AviEncoderTest, FailedOpensLeaveNoFileAndKeepTheOldOne)
{
    const struct {
        std::string path;
        // Each side of huge.avi is below the 32768 that fails in wide.avi, but a frame would take
        // 98304 * 32767 bytes, more than a signed 32-bit size can hold.
        int32_t width, height, code;
    } cases[] = {
        {dir + "missing/a.avi", 8, 8, kAviFileFailed},
        {dir + "zero.avi", 0, 8, kAviFormatRefused},
        {dir + "wide.avi", 32768, 1, kAviFormatRefused},
        {dir + "huge.avi", 32767, 32767, kAviFormatRefused},
    };
    for (const auto& c : cases) {
        EXPECT_FALSE(encoder.Open(c.path, c.width, c.height, 10, 0, result)) << c.path;
        EXPECT_EQ(result, c.code) << c.path;
        EXPECT_FALSE(encoder.IsOpen());
    }
    // The -A option lists hidden names too, so a temporary file left behind would show.
    EXPECT_EQ(RunCommand("ls -A " + Quote(dir)), "");

    // An old file of the name stays whole until the new film is complete.
    Write("old.avi", "old bytes");
    ASSERT_TRUE(encoder.Open(dir + "old.avi", 8, 8, 10, 0, result));
    ASSERT_EQ(encoder.WriteFrame(Quadrants(8, 8), true), TAviFrameResult::kWritten);
    EXPECT_EQ(Read("old.avi"), "old bytes");
    ASSERT_TRUE(encoder.Close());
    EXPECT_EQ(ProbeVideoStream(dir + "old.avi", "nb_frames"), "1");
    EXPECT_EQ(RunCommand("ls -A " + Quote(dir)), "old.avi\n");
}

TEST_F(AviEncoderTest, AFullDiskKeepsTheFilmPlayableUpToTheLastGoodFrame)
{
    const std::string path = dir + "full.avi";
    const int32_t w = 64, h = 64;
    ASSERT_TRUE(encoder.Open(path, w, h, 10, 0, result));
    // An 8-byte chunk header and then the rows: 8 + 192 * 64 = 12296 bytes.
    const uint64_t frameBytes = 8 + static_cast<uint64_t>(encoder.Stride()) * h;
    ASSERT_EQ(encoder.WriteFrame(Quadrants(w, h), true), TAviFrameResult::kWritten);
    clock.Advance(100);
    ASSERT_EQ(encoder.WriteFrame(Quadrants(w, h, 0x00FFFFFF), true), TAviFrameResult::kWritten);
    {
        // Room for half a frame more: enough for the index, not for frame 3.
        CFileSizeLimit limit(encoder.FileSize() + frameBytes / 2);
        clock.Advance(100);
        EXPECT_EQ(encoder.WriteFrame(Quadrants(w, h), true), TAviFrameResult::kWriteFailed);
        EXPECT_EQ(encoder.LastFrameIndex(), 1);
        // Close still has to write the index under the size limit, which ends with this block,
        // before the tools run.
        EXPECT_TRUE(encoder.Close());
    }
    EXPECT_EQ(ProbeVideoStream(path, "nb_frames"), "2");
    EXPECT_EQ(Packets(path), "0\n1\n");
    const std::string decoded = RunCommand(std::string(kFfmpeg) + " -v error -i " + Quote(path) +
                                           " -f rawvideo -pix_fmt rgb24 - 2>&1 | wc -c");
    // Error output is merged into the counted bytes, so a decoder message would spoil the total of
    // 2 * 64 * 64 * 3 = 24576.
    EXPECT_EQ(std::stoul(decoded), 2u * w * h * 3);
}

}  // namespace
}  // namespace vorn
