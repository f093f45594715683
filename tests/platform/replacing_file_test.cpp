/*
 * Exercises saving through a private file beside the target that is renamed over it, so that the
 * target holds either its old bytes or the whole new ones. A CReplacingFile goes through Open,
 * Write and Commit, or several go through Finish and are then handed to PublishTogether; one
 * dropped before that leaves its target alone. SaveFileReplacing does the whole round in one call.
 * The tests join names straight onto dir, which ends in a slash, and many list the folder
 * afterwards to see that no private file stayed behind.
 */
#include "platform/safe_save.h"

#include <gtest/gtest.h>

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>

#include <string>
#include <vector>

#include "platform/write_signals.h"
#include "support/temp_folder.h"
#include "support/file_size_limit.h"

namespace vorn {
namespace {

// Adds to the temporary folder fixture a process id that is no longer in use and a listing of the
// folder. The listing comes in readdir's order, which is not fixed, so tests that compare several
// names sort them first.
class ReplacingFileTest : public TempFolderTest {
protected:
    // The id of a process that ran and has ended; "" when none could run.
    static std::string DeadProcessId()
    {
        const pid_t child = fork();
        // _exit skips the exit handlers and the buffered output that the child copied from the
        // test program.
        if (child == 0) _exit(0);
        if (child < 0) return std::string();
        // Until it is reaped the child stays a zombie, and its id would still answer as that of an
        // existing process.
        waitpid(child, nullptr, 0);
        return std::to_string(child);
    }
    static bool IsDir(const std::string& path)
    {
        struct stat st;
        return stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
    }
    std::vector<std::string> Names() const
    {
        std::vector<std::string> names;
        DIR* d = opendir(dir.c_str());
        while (dirent* e = readdir(d))
            if (std::strcmp(e->d_name, ".") != 0 && std::strcmp(e->d_name, "..") != 0) names.push_back(e->d_name);
        closedir(d);
        return names;
    }
};

TEST_F(ReplacingFileTest, CommitReplacesAndAbandonKeepsTheOldFile)
{
    Write("a.bin", "old");
    {
        CReplacingFile f;
        ASSERT_TRUE(f.Open(dir + "a.bin"));
        ASSERT_TRUE(f.Write("new!", 4));
        EXPECT_EQ(Read("a.bin"), "old");
        // The two names are the target and the private file that holds the new bytes until Commit.
        EXPECT_EQ(Names().size(), 2u);
        ASSERT_TRUE(f.Commit());
    }
    EXPECT_EQ(Read("a.bin"), "new!");
    {
        CReplacingFile f;
        ASSERT_TRUE(f.Open(dir + "a.bin"));
        // No Commit follows, so the destructor has to remove the private file; the single name
        // listed at the end shows it.
        f.Write("gone", 4);
    }
    EXPECT_EQ(Read("a.bin"), "new!");
    EXPECT_EQ(Names(), std::vector<std::string>{"a.bin"});
}

TEST_F(ReplacingFileTest, FailedWritesAndReadOnlyFoldersLeaveTheTargetWhole)
{
    Write("a.bin", "old");
    {
        CFileSizeLimit limit(1000);
        CReplacingFile f;
        ASSERT_TRUE(f.Open(dir + "a.bin"));
        const std::string block(600, 'x');
        // Under the limit of 1000 bytes the first block of 600 fits, while the second would end at
        // 1200 and fails. From then on the file refuses even one byte, and Commit reports failure
        // instead of publishing part of the data.
        EXPECT_TRUE(f.Write(block.data(), block.size()));
        EXPECT_FALSE(f.Write(block.data(), block.size()));
        EXPECT_FALSE(f.Write("y", 1));
        EXPECT_FALSE(f.Commit());
        EXPECT_FALSE(SaveFileReplacing(dir + "b.bin", std::string(2000, 'z').data(), 2000));
    }
    EXPECT_EQ(Read("a.bin"), "old");
    EXPECT_EQ(Names(), std::vector<std::string>{"a.bin"});

    // A folder without write permission takes no private file, so Open already fails. The mode is
    // put back at the end because entries of such a folder cannot be removed either.
    chmod(dir.c_str(), 0555);
    CReplacingFile f;
    if (access(dir.c_str(), W_OK) != 0) {  // a test run as root writes anywhere
        EXPECT_FALSE(f.Open(dir + "a.bin"));
        EXPECT_FALSE(f.Commit());
    }
    chmod(dir.c_str(), 0755);
    EXPECT_EQ(Read("a.bin"), "old");
}

// A file marked read-only is left as it is, also through a link, though its
// folder would let a rename replace it; the folder gets no private file.
TEST_F(ReplacingFileTest, ReadOnlyTargetsAreRefused)
{
    Write("ro.bin", "old");
    chmod((dir + "ro.bin").c_str(), 0444);
    ASSERT_EQ(symlink("ro.bin", (dir + "link.bin").c_str()), 0);
    // There is no exception for root here: root could open such a file for writing, so the refusal
    // has to come from the mode bits themselves.
    for (const char* name : {"ro.bin", "link.bin"}) {
        CReplacingFile f;
        EXPECT_FALSE(f.Open(dir + name)) << name;
        EXPECT_FALSE(f.Commit()) << name;
        EXPECT_FALSE(SaveFileReplacing(dir + name, "new", 3)) << name;
    }
    EXPECT_EQ(Read("ro.bin"), "old");
    std::vector<std::string> names = Names();
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"link.bin", "ro.bin"}));
    chmod((dir + "ro.bin").c_str(), 0644);
    EXPECT_TRUE(SaveFileReplacing(dir + "ro.bin", "new", 3));
    EXPECT_EQ(Read("ro.bin"), "new");
}

TEST_F(ReplacingFileTest, AWritePastTheFileSizeLimitFailsWithoutEndingTheProgram)
{
    Write("a.bin", "old");
    // The limit and the handling of SIGXFSZ belong to a whole process, so a child takes them on
    // and the test program stays as it was. By default a write past the limit raises that signal
    // and ends the process, which is why LetOversizeWritesFail comes before the save.
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        LetOversizeWritesFail();
        rlimit limited{};
        getrlimit(RLIMIT_FSIZE, &limited);
        limited.rlim_cur = 1000;
        setrlimit(RLIMIT_FSIZE, &limited);
        // The exit code is turned round: 0 means the save of 2000 bytes was refused as wanted, 1
        // that it claimed success. A child ended by the signal shows as WIFEXITED being false.
        _exit(SaveFileReplacing(dir + "a.bin", std::string(2000, 'z').data(), 2000) ? 1 : 0);
    }
    int status = 0;
    waitpid(child, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "status " << status;
    EXPECT_EQ(Read("a.bin"), "old");
    EXPECT_EQ(Names(), std::vector<std::string>{"a.bin"});
}

TEST_F(ReplacingFileTest, SeveralFilesArePublishedOnlyWhenAllFinished)
{
    Write("a.kel", "old xml");
    Write("a.kelbin", "old bin");
    CReplacingFile xml, bin;
    ASSERT_TRUE(xml.Open(dir + "a.kel"));
    ASSERT_TRUE(bin.Open(dir + "a.kelbin"));
    xml.Write("xml", 3);
    bin.Write("bin", 3);
    // Finish completes a private file without touching its target, so a.kel still reads as before.
    // The renames come with PublishTogether, in the order of the array: a.kelbin first, a.kel
    // last.
    ASSERT_TRUE(bin.Finish());
    ASSERT_TRUE(xml.Finish());
    EXPECT_EQ(Read("a.kel"), "old xml");
    CReplacingFile* pair[] = {&bin, &xml};
    ASSERT_TRUE(PublishTogether(pair, 2));
    EXPECT_EQ(Read("a.kel"), "xml");
    EXPECT_EQ(Read("a.kelbin"), "bin");
    EXPECT_EQ(Names().size(), 2u);
}

TEST_F(ReplacingFileTest, AFailedLastRenameGivesTheEarlierTargetsTheirOldFilesBack)
{
    // With an old a.kelbin the undo must bring it back; without one it must take the new file away
    // again, so that half a pair is not left behind.
    for (bool hadOld : {true, false}) {
        SCOPED_TRACE(hadOld);
        if (hadOld) Write("a.kelbin", "old bin");
        CReplacingFile bin, xml;
        ASSERT_TRUE(bin.Open(dir + "a.kelbin"));
        ASSERT_TRUE(xml.Open(dir + "a.kel"));
        bin.Write("new bin", 7);
        xml.Write("xml", 3);
        ASSERT_TRUE(bin.Finish());
        ASSERT_TRUE(xml.Finish());
        // The folder is made only now because Open refuses a target that is already a folder, and
        // the failure is wanted in the rename.
        mkdir((dir + "a.kel").c_str(), 0755);  // the last rename meets a folder
        CReplacingFile* pair[] = {&bin, &xml};
        EXPECT_FALSE(PublishTogether(pair, 2));
        if (hadOld) {
            EXPECT_EQ(Read("a.kelbin"), "old bin");
            // These are the restored a.kelbin and the folder a.kel, with no backup or private file
            // besides.
            EXPECT_EQ(Names().size(), 2u);
        } else {
            EXPECT_EQ(Names(), std::vector<std::string>{"a.kel"});
        }
        rmdir((dir + "a.kel").c_str());
        unlink((dir + "a.kelbin").c_str());
    }
}

TEST_F(ReplacingFileTest, ASaveThroughALinkReplacesTheFileItNames)
{
    mkdir((dir + "real").c_str(), 0755);
    Write("real/a.kep", "old");
    struct TCase {
        const char* link;
        const char* to;
        const char* file;  // the file that takes the bytes
    };
    const TCase cases[] = {
        {"abs.kep", nullptr, "real/a.kep"},           // absolute link, filled in below
        {"rel.kep", "real/a.kep", "real/a.kep"},      // relative to the link's folder
        {"chain.kep", "rel.kep", "real/a.kep"},       // a link to a link
        {"dangling.kep", "real/new.kep", "real/new.kep"},
    };
    // The cases build on each other: chain.kep goes through the rel.kep made just before it. Each
    // save writes the link's own name, so the right bytes in real/a.kep cannot be left over from
    // an earlier case.
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.link);
        const std::string to = c.to ? c.to : dir + "real/a.kep";
        ASSERT_EQ(symlink(to.c_str(), (dir + c.link).c_str()), 0);
        ASSERT_TRUE(SaveFileReplacing(dir + c.link, c.link, std::strlen(c.link)));
        struct stat st;
        // lstat looks at the link itself. Had the rename gone to the link's own path, a regular
        // file would stand there instead.
        ASSERT_EQ(lstat((dir + c.link).c_str(), &st), 0);
        EXPECT_TRUE(S_ISLNK(st.st_mode));
        EXPECT_EQ(Read(c.file), c.link);
    }
    // A link to itself never reaches a file, so the save must give up and fail.
    ASSERT_EQ(symlink("loop.kep", (dir + "loop.kep").c_str()), 0);
    EXPECT_FALSE(SaveFileReplacing(dir + "loop.kep", "x", 1));
}

// A save over a pipe, a folder or a device, or over a link to one, is
// refused and leaves it as it was; the file a link names is the one that
// counts. The device is one made in the test's folder where the system
// lets the test make one: a link to a system device would be replaced by a
// regular file for everyone if the check failed.
TEST_F(ReplacingFileTest, OnlyARegularFileIsReplaced)
{
    const dev_t kNullDevice = makedev(1, 3);
    ASSERT_EQ(mkfifo((dir + "pipe.png").c_str(), 0600), 0);
    ASSERT_EQ(mkdir((dir + "folder.png").c_str(), 0755), 0);
    ASSERT_EQ(symlink("pipe.png", (dir + "to-pipe.png").c_str()), 0);
    std::vector<std::string> made = {"folder.png", "pipe.png", "to-pipe.png"};
    // Making a device needs a privilege that an ordinary run lacks, and then three names are
    // tried. Where it works made holds five, which is what the test for more than three asks
    // below.
    if (mknod((dir + "device.png").c_str(), S_IFCHR | 0600, kNullDevice) == 0) {
        ASSERT_EQ(symlink("device.png", (dir + "to-device.png").c_str()), 0);
        made.insert(made.begin(), {"device.png", "to-device.png"});
    }
    for (const std::string& name : made) {
        // Nobody reads the pipe, so a plain open of it for writing would wait for a reader; the
        // kind of file has to be told before that.
        EXPECT_FALSE(SaveFileReplacing(dir + name, "x", 1)) << name;
        CReplacingFile f;
        EXPECT_FALSE(f.Open(dir + name)) << name;
    }
    struct stat st;
    ASSERT_EQ(stat((dir + "pipe.png").c_str(), &st), 0);
    EXPECT_TRUE(S_ISFIFO(st.st_mode));
    EXPECT_TRUE(IsDir(dir + "folder.png"));
    if (made.size() > 3) {
        ASSERT_EQ(stat((dir + "device.png").c_str(), &st), 0);
        EXPECT_TRUE(S_ISCHR(st.st_mode));
    }
    std::vector<std::string> names = Names();
    std::sort(names.begin(), names.end());
    std::sort(made.begin(), made.end());
    EXPECT_EQ(names, made);
}

TEST_F(ReplacingFileTest, TheNewFileKeepsTheOldModeAndOwner)
{
    Write("a.kel", "old");
    chmod((dir + "a.kel").c_str(), 0600);
    const bool root = geteuid() == 0;
    // Giving a file to another owner needs root, so other runs check the mode alone.
    if (root) ASSERT_EQ(chown((dir + "a.kel").c_str(), 1234, 2345), 0);
    ASSERT_TRUE(SaveFileReplacing(dir + "a.kel", "new", 3));
    struct stat st;
    ASSERT_EQ(stat((dir + "a.kel").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0600u);
    if (root) {
        EXPECT_EQ(st.st_uid, 1234u);
        EXPECT_EQ(st.st_gid, 2345u);
    }
    // A second mode shows that the bits are taken from the target at each save: 0600 alone could
    // also be what a private file was created with.
    chmod((dir + "a.kel").c_str(), 0640);
    ASSERT_TRUE(SaveFileReplacing(dir + "a.kel", "newer", 5));
    ASSERT_EQ(stat((dir + "a.kel").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0640u);
    EXPECT_EQ(Read("a.kel"), "newer");
}

TEST_F(ReplacingFileTest, NamesUpToTheSystemLimitCanBeSaved)
{
    // At 255 bytes, the longest name common file systems take, a private name made by adding even
    // one byte to the target's would be refused. The 4 taken off leaves room for the extension:
    // 251 + 4 = 255.
    for (size_t length : {250u, 255u}) {
        const std::string name = std::string(length - 4, 'n') + ".kel";
        ASSERT_TRUE(SaveFileReplacing(dir + name, "x", 1)) << length;
        EXPECT_EQ(Read(name), "x");
    }
}

TEST_F(ReplacingFileTest, OpeningRemovesOnlyThePrivateFilesNoLiveProcessHolds)
{
    const std::string dead = DeadProcessId(), alive = std::to_string(getpid());
    ASSERT_FALSE(dead.empty());
    // A private name is made of .kelpad-, a process id, a number and .tmp. Of these five files
    // only the first may go: the second is locked, the third belongs to this running process, the
    // fourth has no number and the last lacks the prefix.
    Write(".kelpad-" + dead + "-3.tmp", "left by a killed save");
    Write(".kelpad-" + dead + "-4.tmp", "locked by someone");
    Write(".kelpad-" + alive + "-999.tmp", "a save of ours under way");
    Write(".kelpad-" + dead + "-x.tmp", "not our name");
    Write("a.tmp", "not ours");
    // A flock lock belongs to the open file, not the process, so it also holds against another
    // open made by the save in this same process. It lasts until held is closed, hence the close
    // after the save.
    const int held = open((dir + ".kelpad-" + dead + "-4.tmp").c_str(), O_RDONLY);
    ASSERT_EQ(flock(held, LOCK_EX), 0);
    ASSERT_TRUE(SaveFileReplacing(dir + "a.kel", "x", 1));
    close(held);
    std::vector<std::string> names = Names();
    std::sort(names.begin(), names.end());
    std::vector<std::string> kept = {".kelpad-" + dead + "-4.tmp", ".kelpad-" + dead + "-x.tmp",
                                     ".kelpad-" + alive + "-999.tmp", "a.kel", "a.tmp"};
    std::sort(kept.begin(), kept.end());
    EXPECT_EQ(names, kept);
}

// Tagged private files are passed over by the sweep of untagged ones and
// listed, when stale, for their writer's own sweep; a tagged save's private
// files carry its tag.
TEST_F(ReplacingFileTest, TaggedPrivateFilesAreLeftToTheirWriter)
{
    const std::string dead = DeadProcessId(), alive = std::to_string(getpid());
    ASSERT_FALSE(dead.empty());
    Write(".kelpad-" + dead + "-1.pair.tmp", "a part of a killed save");
    Write(".kelpad-" + dead + "-2.tmp", "untagged");
    Write(".kelpad-" + alive + "-3.pair.tmp", "a save of ours under way");
    ASSERT_TRUE(SaveFileReplacing(dir + "a.png", "x", 1));
    // Only the first file is both tagged and stale: the one numbered 3 carries the tag, but its
    // process is alive.
    EXPECT_EQ(StalePrivateFiles(dir, "pair"), std::vector<std::string>{dir + ".kelpad-" + dead + "-1.pair.tmp"});
    EXPECT_TRUE(StalePrivateFiles(dir, "").empty());
    EXPECT_TRUE(StalePrivateFiles(dir, "other").empty());

    Write("b.kelbin", "old bin");
    CReplacingFile bin, xml;
    ASSERT_TRUE(bin.Open(dir + "b.kelbin", "pair"));
    ASSERT_TRUE(xml.Open(dir + "b.kel", "pair"));
    size_t tagged = 0;
    // The suffix is 9 characters long. Without the length test the 8 characters of b.kelbin would
    // count as a match: rfind gives npos, and 8 - 9 wraps round to that same value.
    for (const std::string& name : Names()) tagged += name.size() > 9 && name.rfind(".pair.tmp") == name.size() - 9;
    // Two of the four were written above, the stale one and the live one; the other two belong to
    // bin and xml, which are still open.
    EXPECT_EQ(tagged, 4u);
}

}  // namespace
}  // namespace vorn
