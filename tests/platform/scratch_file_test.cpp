/*
 * Opens a scratch file in a temporary folder and checks, through a folder listing, a device number
 * and a write and read back, that it has storage there but no name.
 */
#include "platform/scratch_file.h"

#include <gtest/gtest.h>

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>

#include "support/temp_folder.h"

namespace vorn {
namespace {

class ScratchFileTest : public TempFolderTest {
protected:
    int CountEntries() const
    {
        int n = 0;
        DIR* d = opendir(dir.c_str());
        while (dirent* e = readdir(d)) n += std::string(e->d_name) != "." && std::string(e->d_name) != "..";
        closedir(d);
        return n;
    }
};

// Holds what is written, on the folder's own disk, under no name; a folder
// that takes no new file gives none.
TEST_F(ScratchFileTest, HoldsItsBytesUnnamedInTheFolder)
{
    std::FILE* file = OpenScratchFileIn(dir);
    ASSERT_NE(file, nullptr);
    EXPECT_EQ(CountEntries(), 0);
    struct stat inFolder, folder;
    // With no path to stat, the open descriptor gives the device number; equal numbers put the
    // file on the folder's own file system.
    ASSERT_EQ(fstat(fileno(file), &inFolder), 0);
    ASSERT_EQ(stat(dir.c_str(), &folder), 0);
    EXPECT_EQ(inFolder.st_dev, folder.st_dev);
    const std::string bytes(100000, 'k');
    ASSERT_EQ(std::fwrite(bytes.data(), 1, bytes.size(), file), bytes.size());
    // C requires a seek between writing and reading one stream; it also brings the position back
    // to the first byte.
    ASSERT_EQ(std::fseek(file, 0, SEEK_SET), 0);
    std::string back(bytes.size(), '\0');
    EXPECT_EQ(std::fread(&back[0], 1, back.size(), file), back.size());
    EXPECT_EQ(back, bytes);
    std::fclose(file);
    EXPECT_EQ(CountEntries(), 0);

    EXPECT_EQ(OpenScratchFileIn(dir + "missing/"), nullptr);
    chmod(dir.c_str(), 0555);
    // Root may write in spite of mode 0555, so the refusal is expected only where access reports
    // it.
    if (access(dir.c_str(), W_OK) != 0) EXPECT_EQ(OpenScratchFileIn(dir), nullptr);
    chmod(dir.c_str(), 0755);
}

}  // namespace
}  // namespace vorn
