// A save of the pair killed before each of the file-system calls that put
// its parts in place (renames, links, removals), in a child process: the
// calls below are the program's own, passed on to the system unless a kill
// is armed. Whatever point the kill met, the pair opens whole as the old
// or the new version.
#include "files/native_document.h"
#include "files/open_dispatch.h"
#include "files/pair_recovery.h"
#include "files/save_dispatch.h"

#include <gtest/gtest.h>

#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "platform/file_status.h"
#include "platform/parallel_jobs.h"
#include "scripted_host.h"
#include "support/temp_folder.h"

namespace {

int g_killAt = 0;  // the call to die before, counted from 1; 0 never
int g_calls = 0;
constexpr int kKilled = 42, kCompleted = 0, kFailed = 1;

void KillPoint()
{
    if (g_killAt > 0 && ++g_calls == g_killAt) _exit(kKilled);
}

}  // namespace

extern "C" int rename(const char* from, const char* to) noexcept
{
    KillPoint();
    return static_cast<int>(syscall(SYS_rename, from, to));
}

extern "C" int link(const char* from, const char* to) noexcept
{
    KillPoint();
    return static_cast<int>(syscall(SYS_link, from, to));
}

extern "C" int unlink(const char* path) noexcept
{
    KillPoint();
    return static_cast<int>(syscall(SYS_unlink, path));
}

namespace vorn {
namespace {

constexpr TBpp32 kOldColour = 0xFF112233, kNewColour = 0xFF445566;

class PairKillTest : public TempFolderTest {
protected:
    // A document whose pixel (3, 4) tells its version.
    static std::unique_ptr<CMangaEngine> Version(TBpp32 colour)
    {
        auto doc = std::make_unique<CMangaEngine>();
        EXPECT_TRUE(doc->InitDocument(300, 200, kLayer32));
        doc->GetActiveLayer()->image32.SetPixel(3, 4, colour);
        return doc;
    }
    // Saves the version as p.kel in a child process killed before the
    // `at`-th call; true when the save ran to its end.
    bool SaveKilledAt(TBpp32 colour, int at)
    {
        const pid_t child = fork();
        if (child == 0) {
            SetParallelThreadLimit(1);  // the workers stayed with the parent
            std::unique_ptr<CMangaEngine> doc = Version(colour);
            g_killAt = at;
            _exit(SaveNativeDocument(*doc, dir + "p.kel", nullptr) ? kCompleted : kFailed);
        }
        int status = 0;
        waitpid(child, &status, 0);
        EXPECT_TRUE(WIFEXITED(status));
        EXPECT_NE(WEXITSTATUS(status), kFailed);
        return WIFEXITED(status) && WEXITSTATUS(status) == kCompleted;
    }
    // Whether the pair in place is mixed or halved.
    bool IsPairBroken() const
    {
        return !IsRegularFile(dir + "p.kel") || !IsRegularFile(dir + "p.kelbin") ||
               PairPartStamp(dir + "p.kel") != PairPartStamp(dir + "p.kelbin");
    }
    // Opens p.kel as a person does, answering an offer of a whole version;
    // the version's colour, 0 when nothing opened.
    TBpp32 Open(int answer, CScriptedHost& host)
    {
        host.answers = {answer};
        if (!OpenFile(host, dir + "p.kel")) return 0;
        return host.GetActiveDocument()->GetActiveLayer()->image32.GetPixel(3, 4);
    }
    void Empty() const { std::system(("rm -f '" + dir + "'* '" + dir + "'.kelpad-*").c_str()); }
    int PrivateFiles() const
    {
        const int found = std::system(("test -n \"$(ls -A '" + dir + "' | grep '^\\.kelpad-')\"").c_str());
        return found == 0 ? 1 : 0;
    }
};

TEST_F(PairKillTest, AKillAnywhereLeavesTheOldOrTheNewVersionWhole)
{
    for (bool hadOld : {true, false}) {
        SCOPED_TRACE(hadOld ? "over an old pair" : "a first save");
        Empty();
        std::string oldXml, oldBin;
        if (hadOld) {
            ASSERT_TRUE(SaveNativeDocument(*Version(kOldColour), dir + "p.kel", nullptr));
            oldXml = Read("p.kel");
            oldBin = Read("p.kelbin");
        }
        int brokenKills = 0;
        for (int at = 1;; ++at) {
            SCOPED_TRACE("killed before call " + std::to_string(at));
            Empty();
            if (hadOld) {
                Write("p.kel", oldXml);
                Write("p.kelbin", oldBin);
            }
            const bool completed = SaveKilledAt(kNewColour, at);
            const bool broken = IsPairBroken();
            brokenKills += broken;
            CScriptedHost host;
            const TBpp32 opened = Open(kAnswerYes, host);
            if (broken && (hadOld || IsRegularFile(dir + "p.kelbin"))) {
                // The whole version the kill left is offered, and taken.
                ASSERT_FALSE(host.messages.empty());
                EXPECT_EQ(host.messages[0].text, HostText(kTextWholeVersionFound) + "\n\n" + dir + "p.kel");
                EXPECT_EQ(host.messages[0].buttons, kButtonsYesNo);
            }
            for (const auto& m : host.messages) EXPECT_NE(m.text, HostText(kTextPartsOfOtherSaves));
            // A first save killed before its first rename leaves nothing to open.
            if (!hadOld && opened == 0 && !PathExists(dir + "p.kelbin")) continue;
            EXPECT_TRUE(opened == kNewColour || (hadOld && opened == kOldColour)) << opened;
            EXPECT_FALSE(IsPairBroken());
            if (completed) {
                EXPECT_EQ(opened, kNewColour);
                EXPECT_EQ(PrivateFiles(), 0);
                break;
            }
            ASSERT_LT(at, 50);
        }
        EXPECT_GT(brokenKills, 0);
    }
}

// Declined, the offer opens the mixed pair as it is, marked changed; the
// private parts survive saves of other files in the folder, so the offer
// comes again, and once the pair is whole the part no pair names is swept.
TEST_F(PairKillTest, ADeclinedOfferKeepsBothVersionsUntilThePairIsWhole)
{
    ASSERT_TRUE(SaveNativeDocument(*Version(kOldColour), dir + "p.kel", nullptr));
    const std::string oldXml = Read("p.kel"), oldBin = Read("p.kelbin");
    int at = 1;
    for (; at < 50; ++at) {
        Write("p.kel", oldXml);
        Write("p.kelbin", oldBin);
        ASSERT_FALSE(SaveKilledAt(kNewColour, at));
        if (IsPairBroken()) break;
    }
    ASSERT_TRUE(IsPairBroken());
    {
        CScriptedHost host;
        EXPECT_NE(Open(kAnswerNo, host), 0u);
        ASSERT_EQ(host.messages.size(), 2u);
        EXPECT_EQ(host.messages[0].text, HostText(kTextWholeVersionFound) + "\n\n" + dir + "p.kel");
        EXPECT_EQ(host.messages[1].text, HostText(kTextPartsOfOtherSaves));
        EXPECT_TRUE(host.GetActiveDocument()->modified);
        EXPECT_TRUE(host.GetActiveUndo()->IsChanged());
        // Saves of other files in the folder: a pair and a picture.
        ASSERT_TRUE(SaveNativeDocument(*Version(kOldColour), dir + "q.kel", nullptr));
        ASSERT_TRUE(SaveDocument(host, dir + "q.png"));
    }
    EXPECT_TRUE(IsPairBroken());
    CScriptedHost host;
    EXPECT_EQ(Open(kAnswerYes, host), kNewColour);
    EXPECT_FALSE(IsPairBroken());
    EXPECT_EQ(PrivateFiles(), 1);  // the old binary part, until a pair save sweeps it
    ASSERT_TRUE(SaveNativeDocument(*Version(kOldColour), dir + "q.kel", nullptr));
    EXPECT_EQ(PrivateFiles(), 0);
}

}  // namespace
}  // namespace vorn
