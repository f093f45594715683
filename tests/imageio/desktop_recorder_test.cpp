/*
 * Drives the desktop recorder with a fake clock, a fake grey desktop and hooks that only take
 * notes, so that no test sleeps or needs a screen. Run moves the clock and offers frames, the
 * recorder writes those that are due, and the finished film is probed for its size, rate and
 * number of frames. Separate tests cover the functions around it, which read the typed fields, cut
 * the rectangle to the desktop, word the status texts and keep the settings.
 */
#include "imageio/desktop_recorder.h"

#include <gtest/gtest.h>

#include <vector>

#include "imageio/cursor_arrow.h"
#include "peer_tools.h"
#include "platform/file_status.h"
#include "platform/tick_clock.h"
#include "support/file_size_limit.h"
#include "support/temp_folder.h"

namespace vorn {
namespace {

constexpr TBpp32 kDesk = 0xFF808080;

// A desktop of one grey picture whose box may start left of or above 0, 0.
class CFakeDesktop : public IDesktopSource {
public:
    bool Grab(int32_t, int32_t, int32_t w, int32_t h, CImage32& image) override
    {
        ++grabs;
        if (refuse || !image.Create(w, h)) return false;
        image.Fill(kDesk);
        return true;
    }
    TScreenBox VirtualScreen() const override { return box; }
    void CursorPos(int32_t& x, int32_t& y) const override
    {
        x = cursorX;
        y = cursorY;
    }
    TScreenBox box{0, 0, 1280, 800};
    // Far outside the recorded rectangles, so no arrow shows until a test moves the pointer.
    int32_t cursorX = 10000, cursorY = 10000;
    bool refuse = false;
    int grabs = 0;
};

TEST(RecordingSettingsTest, FieldsAreReadAsIntegersWithinTheirLimits)
{
    // Blanks may stand around a number but not within it. Numbers out of range are pulled in: a
    // height of -3 becomes 1, a rate of 0 becomes 1 and one of 100 becomes 60. 99999999999 does
    // not fit 32 bits and is refused instead. On refusal `bad` names the field at fault.
    const struct {
        const char *x, *w, *h, *fps;
        bool ok;
        const char* bad;
        int32_t width, height, framesPerSecond;
    } cases[] = {
        {"0", "641", "481", "8", true, "", 641, 481, 8},
        {" 5 ", "0", "-3", "0", true, "", 1, 1, 1},
        {"0", "10", "10", "100", true, "", 10, 10, 60},
        {"0", "10", "10", "abc", false, "fps", 0, 0, 0},
        {"1.5", "10", "10", "8", false, "X", 0, 0, 0},
        {"0", "", "10", "8", false, "幅", 0, 0, 0},
        {"0", "10", "1 0", "8", false, "高さ", 0, 0, 0},
        {"0", "99999999999", "10", "8", false, "幅", 0, 0, 0},
    };
    for (const auto& c : cases) {
        TRecordingFields fields;
        fields.left = c.x;
        fields.width = c.w;
        fields.height = c.h;
        fields.framesPerSecond = c.fps;
        TRecordingArea area;
        std::string bad;
        ASSERT_EQ(ReadRecordingArea(fields, area, bad), c.ok) << c.x << " " << c.w << " " << c.h << " " << c.fps;
        EXPECT_EQ(bad, c.bad);
        if (!c.ok) continue;
        EXPECT_EQ(area.width, c.width);
        EXPECT_EQ(area.height, c.height);
        EXPECT_EQ(area.framesPerSecond, c.framesPerSecond);
    }
}

TEST(RecordingSettingsTest, TheRectangleIsCutToTheDesktop)
{
    // A second monitor left of the primary one.
    const TScreenBox screen{-1024, 0, 2304, 800};
    // The desktop spans -1024 to 1280 across. In the third case the right edge is -2000 + 1100 =
    // -900, which leaves 124 pixels from -1024 on, and the bottom edge is -50 + 100 = 50. A
    // rectangle wholly outside shrinks to one pixel in the desktop's corner, so neither side
    // becomes 0.
    const struct {
        TRecordingArea in, out;
    } cases[] = {
        {{10, 20, 300, 200}, {10, 20, 300, 200}},
        {{1200, 700, 300, 200}, {1200, 700, 80, 100}},
        {{-2000, -50, 1100, 100}, {-1024, 0, 124, 50}},
        {{5000, 5000, 10, 10}, {1279, 799, 1, 1}},
    };
    for (const auto& c : cases) {
        TRecordingArea a = c.in;
        ClipRecordingArea(a, screen);
        EXPECT_EQ(a.left, c.out.left);
        EXPECT_EQ(a.top, c.out.top);
        EXPECT_EQ(a.width, c.out.width);
        EXPECT_EQ(a.height, c.out.height);
    }
}

TEST(RecordingSettingsTest, StatusTexts)
{
    EXPECT_EQ(RecordingLoadText(12.5, 3.2149), "録画負荷 12.50 % / 3.21 MB ");
    EXPECT_EQ(RecordingCursorText(100, 200, 0, 0), "カーソル位置 (100, 200 ) : X,Y からの幅・高さ ( 100, 200 )");
    // The last pair is the pointer's place less the rectangle's corner: 100 - 50 and 200 - 50.
    EXPECT_EQ(RecordingCursorText(100, 200, 50, 50), "カーソル位置 (100, 200 ) : X,Y からの幅・高さ ( 50, 150 )");
}

TEST(RecordingSettingsTest, TheSectionKeepsTheFieldsAndIgnoresValuesOfTheWrongKind)
{
    CConfigFile config;
    TRecordingFields saved;
    saved.left = "-100";
    saved.width = "640";
    saved.height = "not a number";
    saved.framesPerSecond = "15";
    saved.scale = kRecordHalfSize;
    saved.activeOnly = true;
    SaveRecordingFields(config, saved);
    TRecordingFields loaded;
    LoadRecordingFields(config, loaded);
    EXPECT_EQ(loaded.left, "-100");
    EXPECT_EQ(loaded.width, "640");
    EXPECT_EQ(loaded.height, "");  // never written
    EXPECT_EQ(loaded.framesPerSecond, "15");
    EXPECT_EQ(loaded.scale, kRecordHalfSize);
    EXPECT_TRUE(loaded.activeOnly);

    CConfigFile wrong;
    // Three values of another kind than the section keeps, and a Size of 7; each must leave the
    // field at its default.
    wrong.SetString("MovieWindow", "X", "12");
    wrong.SetBool("MovieWindow", "Fps", true);
    wrong.SetNum("MovieWindow", "Size", 7);
    wrong.SetNum("MovieWindow", "ActiveOnly", 1);
    TRecordingFields defaults;
    LoadRecordingFields(wrong, defaults);
    const TRecordingFields fresh;
    EXPECT_EQ(defaults.left, fresh.left);
    EXPECT_EQ(defaults.framesPerSecond, fresh.framesPerSecond);
    EXPECT_EQ(defaults.scale, fresh.scale);
    EXPECT_EQ(defaults.activeOnly, fresh.activeOnly);
}

class DesktopRecorderTest : public TempFolderTest {
protected:
    void SetUp() override
    {
        TempFolderTest::SetUp();
        ASSERT_TRUE(MakeCursorArrow(cursor));
    }
    TRecorderHooks Hooks()
    {
        TRecorderHooks hooks;
        hooks.isOwnWindowActive = [this] { return active; };
        // Noted instead of slept; the tests count these entries to tell how many times a recording
        // was ended.
        hooks.wait = [this](uint32_t ms) { waits.push_back(ms); };
        hooks.message = [this](const std::string& text, bool) { messages.push_back(text); };
        hooks.status = [this](const std::string& text) { status = text; };
        return hooks;
    }
    // Tries a frame every 10 ms for `ms` milliseconds.
    void Run(uint32_t ms)
    {
        // At 10 frames a second a frame is due every 100 ms, so Run(100) makes ten calls but adds
        // one frame.
        for (uint32_t t = 0; t < ms; t += 10) {
            clock.Advance(10);
            recorder.RecordFrame();
        }
    }

    CFakeTickClock clock{1000};
    CFakeDesktop desktop;
    CImage32 cursor;
    CAVIEncoder encoder;
    bool active = true;
    std::vector<uint32_t> waits;
    std::vector<std::string> messages;
    std::string status;
    // Declared last, because it is built from the members above and must be destroyed before them.
    // The cursor is still empty at this point and gets its arrow in SetUp, so the pointer test
    // depends on the recorder looking at this very object and not at a copy made here.
    CDesktopRecorder recorder{encoder, cursor, desktop, Hooks()};
};

TEST_F(DesktopRecorderTest, ARecordingWritesScaledFramesUntilItEnds)
{
    const std::string path = dir + "desk.avi";
    const struct {
        int scale;
        const char *width, *height;
    } cases[] = {{kRecordHalfSize, "320", "240"}, {kRecordQuarterSize, "160", "120"}};
    // Sides are divided and rounded down: 641 / 2 = 320 and 481 / 4 = 120. The second recording
    // replaces the first one's file, as both use the same path.
    for (const auto& c : cases) {
        ASSERT_TRUE(recorder.Begin({0, 0, 641, 481, 10}, c.scale, false, path));
        EXPECT_FALSE(recorder.Begin({0, 0, 641, 481, 10}, c.scale, false, path));  // one at a time
        EXPECT_TRUE(recorder.IsRecording());
        Run(1000);
        EXPECT_EQ(status.rfind("録画負荷 ", 0), 0u) << status;
        recorder.Stop();
        EXPECT_FALSE(recorder.IsRecording());
        EXPECT_EQ(status, "");
        EXPECT_EQ(ProbeVideoStream(path, "width"), c.width);
        EXPECT_EQ(ProbeVideoStream(path, "height"), c.height);
        EXPECT_EQ(ProbeVideoStream(path, "r_frame_rate"), "10/1");
        EXPECT_EQ(ProbeVideoStream(path, "nb_frames"), "10");
    }
    EXPECT_EQ(waits, (std::vector<uint32_t>{CDesktopRecorder::kStopWaitMs, CDesktopRecorder::kStopWaitMs}));
    EXPECT_TRUE(messages.empty());
    recorder.Stop();  // none runs: nothing happens
    EXPECT_EQ(waits.size(), 2u);
}

TEST_F(DesktopRecorderTest, ThePointerIsDrawnOnlyInsideTheRectangleWithoutItsKey)
{
    ASSERT_TRUE(recorder.Begin({100, 100, 64, 64, 10}, kRecordFullSize, false, dir + "p.avi"));
    // The rectangle covers 100 to 163 both ways. At 95, 90 the tip lies 5 pixels left of it and 10
    // above, yet part of the arrow reaches in; at 40, 120 it is 60 pixels away and nothing does.
    // On the grey desktop, black pixels can only come from the arrow.
    const struct {
        int32_t x, y;
        bool inside;
    } cases[] = {{110, 120, true}, {95, 90, true}, {300, 300, false}, {40, 120, false}};
    for (const auto& c : cases) {
        desktop.cursorX = c.x;
        desktop.cursorY = c.y;
        Run(100);
        const CImage32& frame = recorder.LastFrame();
        int black = 0, blue = 0;
        for (int32_t y = 0; y < frame.height; ++y) {
            for (int32_t x = 0; x < frame.width; ++x) {
                black += frame.GetPixel(x, y) == 0xFF000000;
                blue += frame.GetPixel(x, y) == kCursorArrowKey;
            }
        }
        EXPECT_EQ(blue, 0) << c.x << "," << c.y;
        EXPECT_EQ(black > 0, c.inside) << c.x << "," << c.y;
        if (c.x == 110) {
            EXPECT_EQ(frame.GetPixel(10, 20), 0xFF000000u);  // the tip
            EXPECT_EQ(frame.GetPixel(11, 20), kDesk);        // beside it, the desktop
        }
    }
    recorder.Stop();
}

TEST_F(DesktopRecorderTest, FramesWaitWhileTheProgramIsInTheBackground)
{
    ASSERT_TRUE(recorder.Begin({0, 0, 32, 32, 10}, kRecordFullSize, true, dir + "bg.avi"));
    Run(100);
    active = false;
    const int grabsBefore = desktop.grabs;
    Run(500);
    EXPECT_EQ(desktop.grabs, grabsBefore);
    active = true;
    Run(200);
    recorder.Stop();
    // The program was in front for 300 ms, worth about three frames; the rest of the seven stand
    // for the 500 ms in which nothing was grabbed.
    EXPECT_EQ(ProbeVideoStream(dir + "bg.avi", "nb_frames"), "7");  // the gap kept in time
}

TEST_F(DesktopRecorderTest, TheSizeLimitEndsTheRecordingOnceWithItsMessage)
{
    const std::string path = dir + "limit.avi";
    ASSERT_TRUE(recorder.Begin({0, 0, 32, 32, 10}, kRecordFullSize, false, path));
    Run(100);
    const uint64_t oneFrame = encoder.FileSize();
    // A chunk header of 8 bytes and three bytes a pixel, 3080 in all. A row of 96 bytes is already
    // a multiple of four and needs no padding.
    const uint64_t perFrame = 8 + 32 * 32 * 3;
    // A file of exactly the limit goes on; the frame that passes it ends it.
    recorder.SetSizeLimit(oneFrame + perFrame);
    Run(100);
    EXPECT_TRUE(recorder.IsRecording());
    EXPECT_TRUE(messages.empty());
    // The third frame falls due and takes the file past the limit. It is still kept, hence the
    // count of 3 below.
    clock.Advance(100);
    recorder.RecordFrame();
    EXPECT_FALSE(recorder.IsRecording());
    EXPECT_EQ(messages, std::vector<std::string>{kRecordingLimitText});
    EXPECT_EQ(waits.size(), 1u);
    EXPECT_FALSE(encoder.IsOpen());
    EXPECT_EQ(ProbeVideoStream(path, "nb_frames"), "3");

    // The last frame of an ending that passes the limit starts no second
    // ending and no message.
    ASSERT_TRUE(recorder.Begin({0, 0, 32, 32, 10}, kRecordFullSize, false, path));
    Run(100);
    // Set only after the first frame, which would otherwise have ended the recording itself. The
    // clock then moves on so that Stop has a last frame to write.
    recorder.SetSizeLimit(1);
    clock.Advance(100);
    recorder.Stop();
    EXPECT_EQ(waits.size(), 2u);
    EXPECT_EQ(messages.size(), 1u);
    EXPECT_EQ(ProbeVideoStream(path, "nb_frames"), "2");
}

TEST_F(DesktopRecorderTest, AFileThatTakesNoMoreEndsTheRecordingAndKeepsTheFilm)
{
    const std::string path = dir + "full.avi";
    ASSERT_TRUE(recorder.Begin({0, 0, 64, 64, 10}, kRecordFullSize, false, path));
    Run(200);
    {
        // A frame takes 64 * 64 * 3 + 8 = 12296 bytes, so it cannot fit in 1000 more. The
        // recording must have ended while the limit still holds; the film is probed after this
        // block.
        CFileSizeLimit limit(encoder.FileSize() + 1000);
        Run(100);
        EXPECT_FALSE(recorder.IsRecording());
    }
    EXPECT_EQ(messages, std::vector<std::string>{kRecordingWriteFailedText});
    EXPECT_EQ(ProbeVideoStream(path, "nb_frames"), "2");
}

TEST_F(DesktopRecorderTest, AFileWhoseFolderMovedMeanwhileIsToldAtTheEnd)
{
    ASSERT_EQ(RunCommand("mkdir " + Quote(dir + "takes")), "");
    ASSERT_TRUE(recorder.Begin({0, 0, 32, 32, 10}, kRecordFullSize, false, dir + "takes/film.avi"));
    Run(200);
    // Renaming the folder leaves the open file writable, so nothing fails until the end, when the
    // film is no longer at its path.
    ASSERT_EQ(RunCommand("mv " + Quote(dir + "takes") + " " + Quote(dir + "moved")), "");
    recorder.Stop();
    EXPECT_FALSE(recorder.IsRecording());
    EXPECT_EQ(messages, std::vector<std::string>{kRecordingSaveFailedText});
}

TEST_F(DesktopRecorderTest, AFileThatCannotBeMadeSaysSoAndRecordsNothing)
{
    EXPECT_FALSE(recorder.Begin({0, 0, 32, 32, 10}, kRecordFullSize, false, dir + "missing/a.avi"));
    // Too small for a quarter: no frame size the file can hold.
    EXPECT_FALSE(recorder.Begin({0, 0, 3, 3, 10}, kRecordQuarterSize, false, dir + "tiny.avi"));
    // Each refused Begin gives its own message, the second because 3 / 4 rounds down to 0. The
    // empty listing below shows that neither leaves a file behind.
    EXPECT_EQ(messages, (std::vector<std::string>{kRecordingOpenFailedText, kRecordingOpenFailedText}));
    EXPECT_FALSE(recorder.IsRecording());
    EXPECT_EQ(RunCommand("ls -A " + Quote(dir)), "");
}

}  // namespace
}  // namespace vorn
