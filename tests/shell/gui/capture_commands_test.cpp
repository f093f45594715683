// File > recording and File > capture from the main window, over a painted
// desktop and the program's own clock.
#include <gtest/gtest.h>

#include <QThread>
#include <QTimer>

#include "filters/gui/filter_gauss_win.h"
#include "imageio/peer_tools.h"
#include "platform/file_status.h"
#include "platform/gui/application.h"
#include "platform/gui/menus.h"
#include "platform/gui/timer.h"
#include "platform/system_hooks.h"
#include "platform/tick_clock.h"
#include "program_forms_fixture.h"
#include "imageio/video_frame.h"
#include "shell/gui/capture_win.h"
#include "shell/gui/childwin.h"
#include "shell/gui/movie_win.h"

namespace vorn {
namespace {

// A desktop of one colour, transparent so that a snapshot must make it
// opaque itself, with a monitor left of the primary one.
class CPaintedDesktop : public IDesktopSource {
public:
    bool Grab(int32_t, int32_t, int32_t w, int32_t h, CImage32& image) override
    {
        // Counted before the image is made, so a grab that fails counts too. The position is
        // ignored: wherever the program grabs, it gets the same colour, and tests can only tell
        // places apart by size.
        ++grabs;
        if (!image.Create(w, h)) return false;
        image.Fill(0x00336699);
        return true;
    }
    // Left, top, width and height: the desktop runs from x = -640 to 1279, 1920 pixels in all, so
    // a snapshot that started at x = 0 would lose the left monitor.
    TScreenBox VirtualScreen() const override { return {-640, 0, 1920, 768}; }
    void CursorPos(int32_t& x, int32_t& y) const override { x = y = 100; }
    int grabs = 0;
};

// Drives the main window through its menu items and timer handlers. Timers are fired by calling
// OnTimer directly, so no test sits through the real delays.
class CaptureCommandsTest : public ProgramFormsTest {
protected:
    void SetUp() override
    {
        ProgramFormsTest::SetUp();
        MainForm->UseDesktop(desktop);
        // The wait is added up instead of slept through, so a recording's end costs the test no
        // time and its length can still be checked.
        MainForm->RecordingWait = [this](uint32_t ms) { waited += ms; };
    }
    // Answers the recording dialog with the fields and the file dialog with
    // the path, then chooses Begin.
    void Begin(const TRecordingFields& fields, const std::string& path)
    {
        TModalAnswer form;
        form.kind = TModalKind::Form;
        form.target = "FormMovie";
        form.result = mrOk;
        form.action = [fields] { FormMovie->SetFields(fields); };
        PushModalAnswer(form);
        TModalAnswer file;
        file.kind = TModalKind::SaveFile;
        file.result = 1;
        file.paths = {path};
        PushModalAnswer(file);
        // Both answers must be queued before this click, because the command runs its dialogs to
        // their end before Click returns.
        MainForm->FileMovieBeginItem->Click();
    }
    // The File menu as it opens: whether Begin and End are enabled.
    std::pair<bool, bool> MovieItems()
    {
        // The items are read after the menu's own opening handler has run, since that is the
        // moment the user would see their state.
        MainForm->FileItemClick(MainForm->FileItem);
        return {MainForm->FileMovieBeginItem->Enabled(), MainForm->FileMovieEndItem->Enabled()};
    }
    // Calls the handler whether or not the timer is enabled, so the number of ticks is exactly
    // what the test asks for.
    void Tick() { MainForm->TimerWatch->OnTimer(MainForm->TimerWatch); }

    // These members exist before SetUp runs and outlast TearDown. The main window works on this
    // very desktop object, which is why its grab count can be read here.
    CFakeTickClock clock{10000};
    CPaintedDesktop desktop;
    uint32_t waited = 0;
};

// Sizes and rate are text, as typed into the dialog, so a test can also pass something that is no
// number.
TRecordingFields Fields(const char* width, const char* height, const char* fps, int scale)
{
    TRecordingFields fields;
    fields.width = width;
    fields.height = height;
    fields.framesPerSecond = fps;
    fields.scale = scale;
    return fields;
}

TEST_F(CaptureCommandsTest, BeginAndEndRecordFramesOnTheWatchTimerAndEnableEachOther)
{
    ASSERT_TRUE(HavePeerTool(kFfprobe));
    EXPECT_EQ(MovieItems(), std::make_pair(true, false));
    const std::string path = dir + "film.avi";
    // Odd sizes show how halves are rounded: 641 x 481 at half size must come out as 320 x 240.
    Begin(Fields("641", "481", "10", kRecordHalfSize), path);
    EXPECT_EQ(PendingModalAnswers(), 0u);
    ASSERT_TRUE(MainForm->Recording());
    EXPECT_TRUE(static_cast<bool>(Application->OnIdle));  // frames between messages too
    EXPECT_EQ(MovieItems(), std::make_pair(false, true));

    // At 10 frames a second a frame lasts 100 ms, so the ticks at 10000, 10100 and 10200 each owe
    // one frame. The clock is left at 10300, which gives the frame taken by the ending a slot of
    // its own.
    for (int i = 0; i < 3; ++i) {
        Tick();
        clock.Advance(100);
    }
    // Three grabs for three ticks: Begin itself and opening the menu take no picture.
    EXPECT_EQ(desktop.grabs, 3);
    MainForm->FileMovieEndItem->Click();
    EXPECT_FALSE(MainForm->Recording());
    EXPECT_FALSE(static_cast<bool>(Application->OnIdle));
    EXPECT_EQ(waited, 5000u);
    EXPECT_EQ(MovieItems(), std::make_pair(true, false));
    EXPECT_EQ(ProbeVideoStream(path, "width"), "320");
    EXPECT_EQ(ProbeVideoStream(path, "height"), "240");
    EXPECT_EQ(ProbeVideoStream(path, "r_frame_rate"), "10/1");
    EXPECT_EQ(ProbeVideoStream(path, "nb_frames"), "4");  // the ending's own frame last

    // The fields are kept for the next run.
    CConfigFile& config = MainForm->Config;
    TCloseAction action = caFree;
    // Closing writes the fields to the configuration, and they are read back from there. The width
    // must be the 641 that was typed, not the 320 that was recorded.
    MainForm->FormClose(MainForm, action);
    TRecordingFields saved;
    LoadRecordingFields(config, saved);
    EXPECT_EQ(saved.width, "641");
    EXPECT_EQ(saved.scale, kRecordHalfSize);
}

TEST_F(CaptureCommandsTest, AFieldThatIsNoIntegerRefusesBeginNamingIt)
{
    const struct {
        TRecordingFields fields;
        const char* label;
    } cases[] = {{Fields("abc", "100", "10", 0), "幅"}, {Fields("100", "100", "ten", 0), "fps"}};
    for (const auto& c : cases) {
        TModalAnswer ok;
        ok.kind = TModalKind::MessageBox;
        ok.result = kAnswerOk;
        // Queued ahead of the form's answer although the box appears after the form: the message
        // can only name a field once the form has set it. Answers are therefore not bound to the
        // order they were pushed in.
        PushModalAnswer(ok);
        Begin(c.fields, dir + "never.avi");
        EXPECT_FALSE(MainForm->Recording());
        // The label is looked for inside its quotation brackets, so the text must name the field
        // and not merely contain the same letters.
        EXPECT_NE(GetLastMessageBox().text.find(std::string("「") + c.label + "」"), std::string::npos)
            << GetLastMessageBox().text;
        // Three answers were queued: message box, form and file. The first two are used up, and
        // the one left is the file dialog's.
        EXPECT_EQ(PendingModalAnswers(), 1u);  // no file was asked for
        ClearModalAnswers();
    }
    EXPECT_FALSE(PathExists(dir + "never.avi"));
}

TEST_F(CaptureCommandsTest, AFileThatCannotBeMadeSaysSoAndLeavesNothing)
{
    TModalAnswer ok;
    ok.kind = TModalKind::MessageBox;
    ok.result = kAnswerOk;
    PushModalAnswer(ok);
    Begin(Fields("64", "48", "10", 0), dir + "missing/film.avi");
    EXPECT_FALSE(MainForm->Recording());
    EXPECT_EQ(GetLastMessageBox().text, kRecordingOpenFailedText);
    // Lists hidden entries too and drops the fixture's own files, so an empty result means that
    // neither a partial film nor the missing folder was created.
    EXPECT_EQ(RunCommand("ls -A " + Quote(dir) + " | grep -v -e config.xml -e texture"), "");
}

TEST_F(CaptureCommandsTest, ClosingTheMainWindowEndsTheRecordingBeforeTheTimers)
{
    const std::string path = dir + "closed.avi";
    Begin(Fields("64", "48", "10", 0), path);
    ASSERT_TRUE(MainForm->Recording());
    Tick();
    // Tick works without the timer running, so it is switched on here to give the close something
    // to stop.
    MainForm->TimerWatch->Enabled = true;
    // The ending's last frame still comes: the timers stop after it.
    bool watchRanAtStop = false;
    // Takes the place of the fixture's counter. It runs inside FormClose, while the recording is
    // being ended, and notes whether the watch timer is still on at that point.
    MainForm->RecordingWait = [&](uint32_t) { watchRanAtStop = MainForm->TimerWatch->Enabled(); };
    TCloseAction action = caFree;
    MainForm->FormClose(MainForm, action);
    EXPECT_TRUE(watchRanAtStop);
    EXPECT_FALSE(MainForm->TimerWatch->Enabled());
    EXPECT_FALSE(MainForm->Recording());
    // The clock has not moved since the single tick, so the film holds one frame. In the test
    // above, 100 ms had passed before the ending and it added one.
    EXPECT_EQ(ProbeVideoStream(path, "nb_frames"), "1");
}

TEST_F(CaptureCommandsTest, TheDesktopBecomesAnOpaqueDocumentWhenTheCaptureTimerFires)
{
    EXPECT_FALSE(MainForm->TimerCapture->Enabled());
    MainForm->FileCaptureDesktopItem->Click();
    EXPECT_TRUE(MainForm->TimerCapture->Enabled());
    EXPECT_EQ(MainForm->TimerCapture->Interval(), 5000);
    EXPECT_EQ(MainForm->ActiveChild(), nullptr);  // nothing until the timer fires
    // Chosen again while the delay runs, the picture keeps its first moment.
    QThread::msleep(300);
    // The sleep handles no events, so the timer cannot fire during it. About 4700 ms are left
    // here; a second click that restarted the delay would put it back near 5000.
    const int left = MainForm->TimerCapture->remainingTime();
    MainForm->FileCaptureDesktopItem->Click();
    EXPECT_LE(MainForm->TimerCapture->remainingTime(), left);

    MainForm->TimerCapture->OnTimer(MainForm->TimerCapture);
    EXPECT_FALSE(MainForm->TimerCapture->Enabled());
    TMDIChild* child = MainForm->ActiveChild();
    ASSERT_NE(child, nullptr);
    const CMangaLayer* layer = child->Engine->GetActiveLayer();
    ASSERT_NE(layer, nullptr);
    EXPECT_EQ(layer->image32.width, 1920);
    EXPECT_EQ(layer->image32.height, 768);
    // Only the alpha changes: the desktop gave 0x00336699. The far corner is checked as well, to
    // show that the whole 1920 x 768 area was taken.
    EXPECT_EQ(layer->image32.GetPixel(0, 0), 0xFF336699u);
    EXPECT_EQ(layer->image32.GetPixel(1919, 767), 0xFF336699u);
}

TEST_F(CaptureCommandsTest, ASnapshotTakenUnderADialogOpensOnceTheDialogHasClosed)
{
    TMDIChild* first = NewDocument(64, 64, kLayer32);
    ASSERT_NE(first, nullptr);
    MainForm->FileCaptureDesktopItem->Click();
    // The delay ends while the blur dialog previews the first document.
    TMDIChild* activeUnderDialog = nullptr;
    // Must be queued before the filter is chosen, because that click returns only when the dialog
    // has closed. The zero delay makes it run in the dialog's own event loop, and setting
    // ModalResult then ends the dialog.
    QTimer::singleShot(0, [&] {
        MainForm->TimerCapture->OnTimer(MainForm->TimerCapture);
        activeUnderDialog = MainForm->ActiveChild();
        FormFilterGauss->ModalResult = mrCancel;
    });
    MainForm->FilterItem->Click();
    // A disabled item would open no dialog, and the queued lambda would then run at some other
    // time.
    ASSERT_TRUE(MainForm->FilterItems[kFilterGauss]->Enabled());
    MainForm->FilterItems[kFilterGauss]->Click();
    EXPECT_EQ(activeUnderDialog, first);
    EXPECT_EQ(desktop.grabs, 1);  // the picture is of the screen with the dialog
    EXPECT_FALSE(first->View.previewActive);  // else the window would never close
    // Closing the dialog does not open the snapshot by itself; the timer, still enabled, does so
    // when it next fires.
    EXPECT_EQ(MainForm->ActiveChild(), first);

    ASSERT_TRUE(MainForm->TimerCapture->Enabled());
    MainForm->TimerCapture->OnTimer(MainForm->TimerCapture);
    TMDIChild* snapshot = MainForm->ActiveChild();
    ASSERT_NE(snapshot, first);
    ASSERT_NE(snapshot, nullptr);
    EXPECT_EQ(snapshot->Engine->GetActiveLayer()->image32.width, 1920);
    // Still one grab: the second firing opens the picture kept from the first and does not
    // photograph the screen again.
    EXPECT_EQ(desktop.grabs, 1);
    EXPECT_FALSE(MainForm->TimerCapture->Enabled());
    EXPECT_EQ(MainForm->TimerCapture->Interval(), 5000);  // the next command waits its full delay
}

// The delay ends in the middle of a stroke: the snapshot's window waits for
// the release, so the stroke goes on to its end in its own document.
TEST_F(CaptureCommandsTest, ASnapshotDueUnderAHeldButtonOpensAfterTheRelease)
{
    TMDIChild* first = NewDocument(200, 200, kLayer32);
    ASSERT_NE(first, nullptr);
    const TShiftState none{}, left{ssLeft};
    first->FormMouseMove(nullptr, none, 20, 20);
    first->FormMouseDown(nullptr, mbLeft, left, 20, 20);
    first->FormMouseMove(nullptr, left, 40, 30);
    ASSERT_TRUE(first->Event.buttonDown);
    MainForm->FileCaptureDesktopItem->Click();
    // Fires between two moves of the stroke. The picture is taken now, but opening its window
    // would activate another document and cut the stroke off, so the timer stays on to try again.
    MainForm->TimerCapture->OnTimer(MainForm->TimerCapture);
    EXPECT_EQ(MainForm->ActiveChild(), first);
    EXPECT_TRUE(first->Event.buttonDown);
    EXPECT_TRUE(MainForm->TimerCapture->Enabled());

    first->FormMouseMove(nullptr, left, 60, 40);
    first->FormMouseUp(nullptr, mbLeft, none, 60, 40);
    // An undo record in the first document shows that the stroke was finished there, including the
    // move made after the timer fired.
    EXPECT_NE(first->Undo.GetUndoRecord(), nullptr);
    MainForm->TimerCapture->OnTimer(MainForm->TimerCapture);
    ASSERT_NE(MainForm->ActiveChild(), first);
    EXPECT_EQ(MainForm->DocumentWindows().size(), 2u);
    EXPECT_EQ(desktop.grabs, 1);
}

// A capture device that sends the frames it was given, one a read, then
// nothing new.
struct TFakeVideo {
    // Kept apart from the device because the dialog owns and destroys the device. The test can
    // still read openedIndex afterwards, and each newly opened device starts again at the first
    // frame.
    TVideoFormat format;
    std::vector<std::vector<uint8_t>> frames;
    int openedIndex = -1;
};

class CFakeVideoDevice : public IVideoDevice {
public:
    explicit CFakeVideoDevice(TFakeVideo& video) : video_(video) {}
    const TVideoFormat& Format() const override { return video_.format; }
    int64_t ReadFrame(uint8_t* buffer, size_t capacity) override
    {
        if (next_ >= video_.frames.size()) return 0;
        const std::vector<uint8_t>& frame = video_.frames[next_++];
        // Never writes past the caller's buffer, yet the full frame size is returned, so a caller
        // can tell that its buffer was too small. Zero means that no new frame has come.
        std::copy_n(frame.begin(), std::min(capacity, frame.size()), buffer);
        return static_cast<int64_t>(frame.size());
    }

private:
    TFakeVideo& video_;
    size_t next_ = 0;
};

// A 320 x 240 frame of blue-first bytes of one colour (0xRRGGBB).
std::vector<uint8_t> Bgr24Frame(uint32_t rgb, size_t bytes = 320 * 240 * 3)
{
    std::vector<uint8_t> frame(bytes);
    // Stops before an incomplete last pixel. For 0x102030 the bytes are 0x30, 0x20, 0x10.
    for (size_t i = 0; i + 2 < bytes; i += 3) {
        frame[i] = static_cast<uint8_t>(rgb);
        frame[i + 1] = static_cast<uint8_t>(rgb >> 8);
        frame[i + 2] = static_cast<uint8_t>(rgb >> 16);
    }
    return frame;
}

class DeviceCaptureTest : public ProgramFormsTest {
protected:
    void SetUp() override
    {
        ProgramFormsTest::SetUp();
        video.format = {320, 240, kVideoBgr24, 320 * 3, 320 * 240 * 3};
        FormCapture->OpenDevice = [this](int index) -> std::unique_ptr<IVideoDevice> {
            // Noted before the check for presence, so the index is known even when no device is
            // found.
            video.openedIndex = index;
            if (!present) return nullptr;
            return std::make_unique<CFakeVideoDevice>(video);
        };
    }
    // Chooses the command; the dialog takes `ticks` frames, then answers.
    void Capture(int answer, int ticks)
    {
        TModalAnswer form;
        form.kind = TModalKind::Form;
        form.target = "FormCapture";
        form.result = answer;
        form.action = [ticks] {
            for (int i = 0; i < ticks; ++i) FormCapture->TimerTimer(FormCapture->Timer);
        };
        // Each run queues one form answer and one message box answer. One left over means that
        // only the dialog or only the message appeared; none left means that both did.
        PushModalAnswer(form);
        TModalAnswer ok;
        ok.kind = TModalKind::MessageBox;
        ok.result = kAnswerOk;
        PushModalAnswer(ok);
        MainForm->FileCaptureDeviceItem->Click();
    }

    TFakeVideo video;
    bool present = true;
};

TEST_F(DeviceCaptureTest, OkTakesTheLastFrameAsAnOpaqueDocument)
{
    video.frames = {Bgr24Frame(0xFF0000), Bgr24Frame(0x102030)};
    Capture(mrOk, 3);  // the third tick finds no new frame
    EXPECT_EQ(PendingModalAnswers(), 1u);  // no message
    ASSERT_NE(MainForm->ActiveChild(), nullptr);
    const CMangaLayer* layer = MainForm->ActiveChild()->Engine->GetActiveLayer();
    ASSERT_NE(layer, nullptr);
    EXPECT_EQ(layer->kind, kLayer32);
    EXPECT_EQ(layer->image32.width, 320);
    EXPECT_EQ(layer->image32.height, 240);
    EXPECT_EQ(layer->image32.GetPixel(0, 0), 0xFF102030u);
    EXPECT_EQ(layer->image32.GetPixel(319, 239), 0xFF102030u);
    EXPECT_FALSE(FormCapture->Capture.IsOpen());  // the device is given back
}

TEST_F(DeviceCaptureTest, CancelOrNoDeviceMakeNoDocument)
{
    video.frames = {Bgr24Frame(0xFF0000)};
    Capture(mrCancel, 1);
    EXPECT_EQ(PendingModalAnswers(), 1u);
    EXPECT_TRUE(MainForm->DocumentWindows().empty());
    EXPECT_FALSE(FormCapture->Capture.IsOpen());
    ClearModalAnswers();

    present = false;
    // The form answer of mrOk must stay unused: with no device the command ends at the message.
    Capture(mrOk, 1);
    EXPECT_EQ(GetLastMessageBox().text, kNoCaptureDeviceText);
    EXPECT_EQ(PendingModalAnswers(), 1u);  // no dialog
    EXPECT_TRUE(MainForm->DocumentWindows().empty());
}

TEST_F(DeviceCaptureTest, FramesThatCannotBeTakenSaySoAndMakeNoDocument)
{
    // Copied before the loop, which overwrites video.format with each case.
    const TVideoFormat good = video.format;
    const struct {
        const char* what;
        TVideoFormat format;
        std::vector<uint8_t> frame;
        bool dialogShown;
    } cases[] = {
        {"compressed", {320, 240, FourCC('M', 'J', 'P', 'G'), 0, 20000}, {}, false},
        {"past the image limit", {40000, 2, kVideoBgr24, 120000, 240000}, {}, false},
        {"rows shorter than their pixels", {320, 240, kVideoBgr24, 320, 320 * 240}, {}, false},
        {"a short frame", good, Bgr24Frame(0x102030, 320 * 3 * 100), true},
    };
    // The first three formats are refused before the dialog opens, so their frames can be empty.
    // 40000 x 2 has matching row and frame sizes and fails on its width alone; a row of 320 bytes
    // cannot hold 320 pixels of 3 bytes. The last format is good, but its frame brings 96000 of
    // 230400 bytes, 100 rows of 240, which shows only once it is read.
    for (const auto& c : cases) {
        video.format = c.format;
        video.frames = {c.frame};
        Capture(mrOk, 1);
        EXPECT_EQ(GetLastMessageBox().text, kCaptureFrameFailedText) << c.what;
        EXPECT_EQ(PendingModalAnswers(), c.dialogShown ? 0u : 1u) << c.what;
        EXPECT_TRUE(MainForm->DocumentWindows().empty()) << c.what;
        ClearModalAnswers();
    }
}

TEST_F(DeviceCaptureTest, TheSettingsNameTheDeviceAndValuesOfTheWrongKindGiveTheFirst)
{
    const struct {
        std::function<void(CConfigFile&)> write;
        int index;
    } cases[] = {
        {[](CConfigFile& c) { c.SetNum("CaptureWindow", "Device", 2); }, 2},
        {[](CConfigFile& c) { c.SetString("CaptureWindow", "Device", "2"); }, 0},
        {[](CConfigFile& c) { c.SetNum("CaptureWindow", "Device", -1); }, 0},
        {[](CConfigFile& c) { c.SetReal("CaptureWindow", "Device", 1.5); }, 0},
    };
    for (const auto& c : cases) {
        // A new configuration for each case, so no value from the one before remains.
        CConfigFile config;
        c.write(config);
        FormCapture->LoadSettings(config);
        // No ticks are needed, since the index is passed on when the device is opened.
        Capture(mrCancel, 0);
        EXPECT_EQ(video.openedIndex, c.index);
        ClearModalAnswers();
    }
    // The last case loaded 1.5, which was turned into 0. Saving must write that 0, the device in
    // use, and saved starts at -1 so that an untouched value would show.
    CConfigFile config;
    FormCapture->SaveSettings(config);
    int32_t saved = -1;
    EXPECT_TRUE(config.GetNum("CaptureWindow", "Device", saved));
    EXPECT_EQ(saved, 0);
}

}  // namespace
}  // namespace vorn
