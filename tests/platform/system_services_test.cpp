/*
 * Exercises the process-wide platform services without a window: the tick clock, the key table,
 * message boxes with their hooks, and file status queries. The first three keep state outside the
 * test that uses them, so tests put it back, by the end of a scope, by releasing keys or in a
 * fixture's TearDown. Message box answers come from a scripted value or from an installed hook,
 * and the last box shown can be read back. The file queries run against real files in a fresh
 * folder under /tmp.
 */
#include "platform/system_hooks.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

#include "platform/file_status.h"
#include "platform/key_state.h"
#include "platform/tick_clock.h"

namespace vorn {
namespace {

TEST(TickClock, FakeClockReplacesAndRestores)
{
    {
        // Starts two below 2^32, so advancing by 5 passes the end of the 32-bit range: 4294967294
        // + 5 - 4294967296 = 3.
        CFakeTickClock clock(0xFFFFFFFEu);
        EXPECT_EQ(GetTickMs(), 0xFFFFFFFEu);
        clock.Advance(5);
        EXPECT_EQ(GetTickMs(), 3u);
    }
    // The fake clock went out of scope above, so these ticks are real. The unsigned difference
    // stays right even if the counter wraps between the two readings. The lower bound of 15 leaves
    // room for a coarse clock under a 20 ms sleep, the upper one for a busy machine.
    const uint32_t a = GetTickMs();
    usleep(20000);
    const uint32_t elapsed = GetTickMs() - a;
    EXPECT_GE(elapsed, 15u);
    EXPECT_LT(elapsed, 5000u);
}

TEST(KeyState, TableIsFedAndRead)
{
    EXPECT_FALSE(IsKeyDown(kVkControl));
    SetKeyDown(kVkControl, true);
    SetKeyDown('Z', true);
    SetKeyDown(300, true);  // outside the table: ignored
    EXPECT_TRUE(IsKeyDown(kVkControl));
    EXPECT_TRUE(IsKeyDown('Z'));
    EXPECT_FALSE(IsKeyDown(kVkShift));
    EXPECT_FALSE(IsKeyDown(300));
    EXPECT_FALSE(IsKeyDown(-1));
    ReleaseAllKeys();
    EXPECT_FALSE(IsKeyDown('Z'));
}

TEST(KeyState, ATapShorterThanThePollIsTakenOnce)
{
    SetKeyDown(kVkInsert, true);
    // The release comes before anything has asked, so the press has to be remembered apart from
    // the up or down state. Taking it clears it, which is why the second take gives false.
    SetKeyDown(kVkInsert, false);
    EXPECT_FALSE(IsKeyDown(kVkInsert));
    EXPECT_TRUE(TakeKeyPress(kVkInsert));
    EXPECT_FALSE(TakeKeyPress(kVkInsert));
    SetKeyDown(kVkInsert, true);  // held with repeats: one press
    SetKeyDown(kVkInsert, true);
    EXPECT_TRUE(TakeKeyPress(kVkInsert));
    EXPECT_FALSE(TakeKeyPress(kVkInsert));
    SetKeyDown(kVkDelete, true);  // presses before the focus left are forgotten
    ReleaseAllKeys();
    EXPECT_FALSE(TakeKeyPress(kVkDelete));
    EXPECT_FALSE(TakeKeyPress(300));
    ReleaseAllKeys();
}

// Hooks, the scripted answer and the title outlive a test body; resetting them here keeps one
// test's answers out of the next, even after a failed assertion.
struct MessageBoxTest : ::testing::Test {
    void TearDown() override
    {
        RemoveSystemHooks();
        SetScriptedMessageBoxAnswer(kAnswerFirstButton);
        SetAppTitle("");
    }
};

TEST_F(MessageBoxTest, WindowlessAnswers)
{
    SetAppTitle("kelpad");
    // A scripted answer counts only if the button set offers it: No passes for kMbYesNo, while
    // Cancel there becomes kAnswerNone. kAnswerFirstButton instead adapts to the set, giving Yes
    // for kMbYesNo and Retry for kMbRetryCancel.
    struct Case { int buttons, scripted, answer; } cases[] = {
        {kMbOk, kAnswerFirstButton, kAnswerOk},
        {kMbOkCancel, kAnswerFirstButton, kAnswerOk},
        {kMbYesNo, kAnswerFirstButton, kAnswerYes},
        {kMbYesNoCancel, kAnswerFirstButton, kAnswerYes},
        {kMbRetryCancel, kAnswerFirstButton, kAnswerRetry},
        {kMbYesNo, kAnswerNo, kAnswerNo},
        {kMbYesNoCancel, kAnswerCancel, kAnswerCancel},
        {kMbYesNo, kAnswerCancel, kAnswerNone},  // not offered
        {kMbOk, kAnswerYes, kAnswerNone},
        {kMbRetryCancel, 9, kAnswerNone},
    };
    for (const auto& k : cases) {
        SetScriptedMessageBoxAnswer(k.scripted);
        EXPECT_EQ(ShowMessageBox(nullptr, "text", kMbIconQuestion, k.buttons), k.answer)
            << k.buttons << " " << k.scripted;
    }
    EXPECT_EQ(GetLastMessageBox().caption, "kelpad");
    EXPECT_EQ(GetLastMessageBox().text, "text");
    EXPECT_EQ(GetLastMessageBox().icon, kMbIconQuestion);

    ShowMessageBoxEx(nullptr, "Save", "body", kMbIconWarning, kMbOk);
    EXPECT_EQ(GetLastMessageBox().caption, "Save");
}

TEST_F(MessageBoxTest, HooksAreCalled)
{
    int pumped = 0;
    std::string caption;
    TSystemHooks hooks;
    // Both lambdas refer to locals of this test, so the hooks must not be called once it has
    // returned.
    hooks.pumpMessages = [&] { ++pumped; };
    hooks.showMessageBox = [&](TWindowHandle, const std::string& c, const std::string&, int, int) {
        caption = c;
        return kAnswerNo;
    };
    InstallSystemHooks(hooks);
    SetAppTitle("kelpad");
    PumpMessages();
    EXPECT_EQ(pumped, 1);
    EXPECT_EQ(ShowMessageBox(nullptr, "Quit?", kMbIconQuestion, kMbYesNo), kAnswerNo);
    EXPECT_EQ(caption, "kelpad");
    // The hook still answers No, which an OK box does not offer, so a hook's answer is held to the
    // button set just as a scripted one is.
    EXPECT_EQ(ShowMessageBox(nullptr, "Done", kMbIconInformation, kMbOk), kAnswerNone);

    // No cursor hooks installed: the fallback nests.
    const TCursorHandle outer = BeginWaitCursor();
    const TCursorHandle inner = BeginWaitCursor();
    EXPECT_NE(outer, inner);
    EndWaitCursor(inner);
    EndWaitCursor(outer);
    // With both waits ended the nesting is back at its start, so the next begin gives the
    // outermost handle again.
    EXPECT_EQ(BeginWaitCursor(), outer);
    EndWaitCursor(outer);

    RemoveSystemHooks();
    PumpMessages();
    EXPECT_EQ(pumped, 1);
}

TEST(FileStatus, SizesAndKinds)
{
    // mkdtemp writes the final name over the X characters, so this must be a writable array and
    // not a pointer to a literal.
    char dir[] = "/tmp/vorn_fs_XXXXXX";
    ASSERT_NE(mkdtemp(dir), nullptr);
    const std::string folder = dir;
    const std::string file = folder + "/a.bin";
    std::ofstream(file) << std::string(5000, 'x');

    EXPECT_EQ(GetFileSizeOf(file), 5000u);
    EXPECT_EQ(GetFileSizeOf(folder + "/missing"), 0u);
    EXPECT_EQ(GetFileSizeOf(folder), 0u);
    EXPECT_TRUE(PathExists(file));
    EXPECT_TRUE(PathExists(folder));
    // A trailing slash makes even an existing folder count as missing, here and in IsDirectory, so
    // callers must pass folder paths without it.
    EXPECT_FALSE(PathExists(folder + "/"));
    EXPECT_FALSE(PathExists(folder + "/missing"));
    EXPECT_FALSE(PathExists(""));
    EXPECT_TRUE(IsDirectory(folder));
    EXPECT_FALSE(IsDirectory(folder + "/"));
    EXPECT_FALSE(IsDirectory(file));
    EXPECT_FALSE(IsDirectory(folder + "/missing"));

    // Sizes beyond 32 bits (a sparse file costs no disk).
    const std::string huge = folder + "/huge.bin";
    std::ofstream(huge).close();
    // 5000000000 is above 2^32; a size cut to 32 bits would come back as 705032704.
    ASSERT_EQ(truncate(huge.c_str(), 5000000000LL), 0);
    EXPECT_EQ(GetFileSizeOf(huge), 5000000000ull);

    // rmdir removes only an empty folder, so both files have to go first.
    std::remove(huge.c_str());
    std::remove(file.c_str());
    rmdir(dir);
}

}  // namespace
}  // namespace vorn
