/*
 * Exercises binary file access, folder listing and XML loading on real files in a temporary
 * folder. A case puts files there with the fixture's Write, runs the class under test on paths
 * built from dir, and checks return values, positions and the bytes that end up on disk. Failure
 * counts as much as success: a refused call has to report false and leave earlier data or the old
 * file as it was. Time limits are tested with a fake clock, and reads that might block run in
 * child processes.
 */
#include "foundation/binary_file.h"
#include "foundation/file_enum.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <functional>
#include <cstdlib>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include <tinyxml.h>

#include "foundation/xml_access.h"
#include "platform/tick_clock.h"
#include "support/file_size_limit.h"
#include "support/temp_folder.h"

namespace vorn {
namespace {

using BinaryFileTest = TempFolderTest;

TEST_F(BinaryFileTest, WritesValuesAndAligns)
{
    CFileSeek f;
    ASSERT_TRUE(f.OpenWrite(dir + "out.bin"));
    EXPECT_TRUE(f.WriteValue(0x1234, 2));
    // A value takes 1 to 4 bytes. Sizes 0 and 5 fail and write nothing, which the position of 5
    // below confirms: 2 bytes for the value and 3 for the text.
    EXPECT_FALSE(f.WriteValue(1, 0));
    EXPECT_FALSE(f.WriteValue(1, 5));
    EXPECT_TRUE(f.Write("abc", 3));
    EXPECT_EQ(f.GetPos(), 5);
    EXPECT_TRUE(f.AlignWrite(2));  // one zero byte
    EXPECT_EQ(f.GetPos(), 6);
    EXPECT_TRUE(f.AlignWrite(2));  // nothing
    EXPECT_TRUE(f.WriteValue(0xAABBCCDD, 4));
    EXPECT_FALSE(f.Write("x", 0));
    f.Close();
    EXPECT_EQ(f.GetPos(), 0);
    // Values are stored low byte first. The literal is split because the escape \x12 would
    // otherwise take in the hex digits a, b and c, and the length is given because the text holds
    // a zero byte.
    EXPECT_EQ(Read("out.bin"), std::string("\x34\x12" "abc\0\xDD\xCC\xBB\xAA", 10));
}

TEST_F(BinaryFileTest, ReadsSkipsAndCountsFailedReads)
{
    Write("in.bin", "0123456789");
    CFileSeek f;
    ASSERT_TRUE(f.OpenRead(dir + "in.bin"));
    char buf[16] = {};
    EXPECT_TRUE(f.Read(buf, 4));
    EXPECT_TRUE(f.AlignRead(4));  // at 4: nothing
    EXPECT_EQ(f.GetPos(), 4);
    EXPECT_TRUE(f.Read(buf, 1));
    EXPECT_TRUE(f.AlignRead(4));  // at 5: skips 3
    EXPECT_EQ(f.GetPos(), 8);
    EXPECT_TRUE(f.Read(buf, 2));
    EXPECT_EQ(std::string(buf, 2), "89");
    EXPECT_TRUE(f.Rewind());
    EXPECT_TRUE(f.Skip(6));
    EXPECT_FALSE(f.Read(buf, 10));  // 4 left
    // The position moves by the bytes asked for, even when the read fails: 6 skipped plus 10
    // requested is 16.
    EXPECT_EQ(f.GetPos(), 16);
    EXPECT_FALSE(f.Read(buf, -1));
}

TEST_F(BinaryFileTest, OperationsOnAClosedFileFail)
{
    CFileSeek f;
    // Opening for writing does not create folders on the way.
    EXPECT_FALSE(f.OpenWrite(dir + "missing/out.bin"));
    EXPECT_FALSE(f.IsOpen());
    EXPECT_EQ(f.GetPos(), 0);
    char c = 0;
    EXPECT_FALSE(f.Read(&c, 1));
    EXPECT_FALSE(f.Write(&c, 1));
    EXPECT_FALSE(f.Skip(1));
    EXPECT_FALSE(f.Rewind());
    EXPECT_FALSE(f.OpenRead(dir + "absent.bin"));
}

TEST_F(BinaryFileTest, LoadKeepsEarlierDataOnFailure)
{
    Write("a.bin", "hello");
    Write("empty.bin", "");
    CFileRead r;
    ASSERT_TRUE(r.Load(dir + "a.bin"));
    ASSERT_EQ(r.size, 5);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(r.data), 5), "hello");
    for (const char* bad : {"empty.bin", "absent.bin", ""}) {
        EXPECT_FALSE(r.Load(dir + bad)) << bad;  // "" names the folder itself
        // The size is asserted first because the next line reads the data.
        ASSERT_EQ(r.size, 5);
        EXPECT_EQ(r.data[0], 'h');
    }
    Write("b.bin", "xy");
    ASSERT_TRUE(r.Load(dir + "b.bin"));
    EXPECT_EQ(r.size, 2);
}

class FileEnumTest : public TempFolderTest {
protected:
    void SetUp() override
    {
        TempFolderTest::SetUp();
        ASSERT_EQ(mkdir((dir + "sub").c_str(), 0700), 0);
        for (const char* name : {"A.PNG", "a.png.bak", "noext", "sub/b.png", "sub/c.txt"})
            Write(name, "x");
        // A link back up would loop forever if links to folders were followed.
        ASSERT_EQ(symlink("..", (dir + "sub/up").c_str()), 0);
        ASSERT_EQ(symlink("A.PNG", (dir + "link.png").c_str()), 0);
    }

    // Folder order is up to the file system, so the names are sorted before comparing, without the
    // folder prefix. Sorting is by byte value, which puts A.PNG before a.png.bak.
    std::vector<std::string> Sorted(const CFileEnum& e) const
    {
        std::vector<std::string> names;
        for (int i = 0; i < e.GetCount(); ++i) names.push_back(e.GetFile(i).substr(dir.size()));
        std::sort(names.begin(), names.end());
        return names;
    }
};

TEST_F(FileEnumTest, FiltersByLowerCasedExtension)
{
    CFileEnum e;
    e.AddFilter(".png");
    e.Enumerate(dir, true, GetTickMs(), 3000);
    // Only the last extension counts, so a.png.bak is left out. The link to a file is listed like
    // a file.
    EXPECT_EQ(Sorted(e), (std::vector<std::string>{"A.PNG", "link.png", "sub/b.png"}));
    EXPECT_EQ(e.GetFile(-1), "");
    EXPECT_EQ(e.GetFile(e.GetCount()), "");

    e.Clear();
    e.Enumerate(dir, false, GetTickMs(), 3000);
    EXPECT_EQ(Sorted(e), (std::vector<std::string>{"A.PNG", "link.png"}));  // filters kept

    CFileEnum all;
    all.Enumerate(dir, false, GetTickMs(), 3000);
    EXPECT_EQ(Sorted(all), (std::vector<std::string>{"A.PNG", "a.png.bak", "link.png", "noext"}));
    all.Enumerate(dir + "absent/", true, GetTickMs(), 3000);
    EXPECT_EQ(all.GetCount(), 4);  // appended to, never cleared
}

TEST_F(FileEnumTest, TimeBudgetIsTestedOnEntryToEachFolder)
{
    // GetTickMs now stays at 10000 for the rest of the test.
    CFakeTickClock clock(10000);
    CFileEnum e;
    // The budget ended at 5000 + 3000 = 8000, so not even the top folder is read.
    e.Enumerate(dir, true, 5000, 3000);
    EXPECT_EQ(e.GetCount(), 0);
    e.Enumerate(dir, true, 7000, 3000);  // exactly at the end of the budget
    // 7000 + 3000 is 10000, which is still in time. The clock stands still, so sub is entered as
    // well: four files above and two in it.
    EXPECT_EQ(e.GetCount(), 6);
}

}  // namespace
}  // namespace vorn

namespace vorn {
namespace {

// Every reader of whole files refuses a pipe without a writer and a link to
// a device at once: each runs in a forked child (which shares the test's
// folder and leaves it to the test) that an alarm would end if the read
// waited, so the test sees that it returned, and how.
TEST_F(BinaryFileTest, ReadersRefuseAnythingButARegularFileWithoutWaiting)
{
    ASSERT_EQ(mkfifo((dir + "pipe").c_str(), 0600), 0);
    ASSERT_EQ(symlink("/dev/zero", (dir + "zeros").c_str()), 0);
    const std::pair<const char*, std::function<bool(const std::string&)>> readers[] = {
        {"load", [](const std::string& path) { return CFileRead().Load(path); }},
        {"open", [](const std::string& path) { return CFileSeek().OpenRead(path); }},
        {"xml",
         [](const std::string& path) {
             TiXmlDocument doc;
             return XmlLoadFile(doc, path);
         }},
    };
    constexpr unsigned kWaitLimitSeconds = 20;
    for (const auto& [name, read] : readers) {
        for (const char* file : {"pipe", "zeros"}) {
            // The child exits with 0 when the reader refused the file and with 1 when it accepted
            // it. A reader that hangs is ended by the alarm's signal, which is not an exit with a
            // code and so fails too.
            EXPECT_EXIT(
                {
                    alarm(kWaitLimitSeconds);
                    std::_Exit(read(dir + file) ? 1 : 0);
                },
                ::testing::ExitedWithCode(0), "")
                << name << " " << file;
        }
    }
}

TEST_F(BinaryFileTest, XmlFilesPastTheirSizeAreRefusedUnread)
{
    const std::string text = "<a>\r\n<b/>\r</a>";
    Write("a.xml", text);
    TiXmlDocument doc;
    // The limit is inclusive: the text has 14 bytes, so 13 refuses it and 14 loads it.
    EXPECT_FALSE(XmlLoadFile(doc, dir + "a.xml", text.size() - 1));
    ASSERT_TRUE(XmlLoadFile(doc, dir + "a.xml", text.size()));
    ASSERT_NE(doc.RootElement(), nullptr);
    EXPECT_NE(doc.RootElement()->FirstChildElement("b"), nullptr);
    TiXmlPrinter printer;
    doc.Accept(&printer);
    // Both the \r\n pair and the lone \r have to be gone from the loaded document.
    EXPECT_EQ(printer.Str().find('\r'), std::string::npos);
}

TEST_F(BinaryFileTest, ReplacingWriteTakesThePlaceOfTheOldFileOnlyOnCommit)
{
    Write("doc.bin", "old");
    CFileSeek f;
    ASSERT_TRUE(f.OpenWriteReplacing(dir + "doc.bin"));
    EXPECT_TRUE(f.Write("new!", 4));
    // Going back to overwrite one byte must work in the temporary file too: new! becomes nEw!.
    EXPECT_TRUE(f.Seek(1));
    EXPECT_TRUE(f.Write("E", 1));
    EXPECT_EQ(Read("doc.bin"), "old");
    f.Close();  // abandoned: the old file stays, no temporary is left
    EXPECT_EQ(Read("doc.bin"), "old");

    ASSERT_TRUE(f.OpenWriteReplacing(dir + "doc.bin"));
    EXPECT_TRUE(f.Write("new!", 4));
    EXPECT_TRUE(f.Seek(1));
    EXPECT_TRUE(f.Write("E", 1));
    EXPECT_TRUE(f.Commit());
    EXPECT_FALSE(f.IsOpen());
    EXPECT_EQ(Read("doc.bin"), "nEw!");
    CFileEnum files;
    files.Enumerate(dir, false, GetTickMs(), 1000);
    // One entry shows that neither the abandoned write nor the committed one left a temporary file
    // behind.
    EXPECT_EQ(files.files.size(), 1u);

    // A folder that does not exist fails at once; a commit without a file fails.
    EXPECT_FALSE(f.OpenWriteReplacing(dir + "no/doc.bin"));
    EXPECT_FALSE(f.Commit());

    // A write the disk refuses, in the buffer or past it, fails the commit.
    for (int32_t size : {100, 200000}) {
        ASSERT_TRUE(f.OpenWriteReplacing(dir + "doc.bin"));
        std::string block(static_cast<size_t>(size), 'x');
        CFileSizeLimit limit(50);
        // The result is not checked, because a short block may only reach the buffer and seem to
        // succeed. The commit is what has to report the failure.
        f.Write(block.data(), size);
        EXPECT_FALSE(f.Commit()) << size;
    }
    EXPECT_EQ(Read("doc.bin"), "nEw!");
}

TEST_F(BinaryFileTest, SeeksToAbsolutePositionsAndKnowsTheFileSize)
{
    Write("in.bin", "0123456789");
    CFileSeek f;
    ASSERT_TRUE(f.OpenRead(dir + "in.bin"));
    EXPECT_EQ(f.GetFileSize(), 10);
    char c = 0;
    // Each digit in the file equals its own offset, so the character read proves the position.
    EXPECT_TRUE(f.Seek(7));
    EXPECT_TRUE(f.Read(&c, 1));
    EXPECT_EQ(c, '7');
    EXPECT_EQ(f.GetPos(), 8);
    EXPECT_FALSE(f.Seek(-1));
}

}  // namespace
}  // namespace vorn
