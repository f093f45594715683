#include "platform/safe_save.h"

#include <gtest/gtest.h>

#include <dirent.h>
#include <sys/stat.h>

#include <string>
#include <vector>

#include "support/temp_folder.h"
#include "support/file_size_limit.h"

namespace vorn {
namespace {

class ReplacingFileTest : public TempFolderTest {
protected:
    std::vector<std::string> Names() const
    {
        std::vector<std::string> names;
        DIR* d = opendir(dir.c_str());
        while (dirent* e = readdir(d))
            if (e->d_name[0] != '.') names.push_back(e->d_name);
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
        EXPECT_EQ(Names().size(), 2u);
        ASSERT_TRUE(f.Commit());
    }
    EXPECT_EQ(Read("a.bin"), "new!");
    {
        CReplacingFile f;
        ASSERT_TRUE(f.Open(dir + "a.bin"));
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
        EXPECT_TRUE(f.Write(block.data(), block.size()));
        EXPECT_FALSE(f.Write(block.data(), block.size()));
        EXPECT_FALSE(f.Write("y", 1));
        EXPECT_FALSE(f.Commit());
        EXPECT_FALSE(SaveFileReplacing(dir + "b.bin", std::string(2000, 'z').data(), 2000));
    }
    EXPECT_EQ(Read("a.bin"), "old");
    EXPECT_EQ(Names(), std::vector<std::string>{"a.bin"});

    chmod(dir.c_str(), 0555);
    CReplacingFile f;
    if (access(dir.c_str(), W_OK) != 0) {  // a test run as root writes anywhere
        EXPECT_FALSE(f.Open(dir + "a.bin"));
        EXPECT_FALSE(f.Commit());
    }
    chmod(dir.c_str(), 0755);
    EXPECT_EQ(Read("a.bin"), "old");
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
    ASSERT_TRUE(bin.Finish());
    ASSERT_TRUE(xml.Finish());
    EXPECT_EQ(Read("a.kel"), "old xml");
    ASSERT_TRUE(bin.Publish());
    ASSERT_TRUE(xml.Publish());
    EXPECT_EQ(Read("a.kel"), "xml");
    EXPECT_EQ(Read("a.kelbin"), "bin");
    EXPECT_EQ(Names().size(), 2u);
}

}  // namespace
}  // namespace vorn
