/*
 * Drives the recent-path list through a CConfigFile held in memory. One test adds paths and checks
 * order, return values and the limit of 16 given to Bind. Another fills numbered config keys,
 * calls Load and then Save, and reads the keys back. The list is bound to its config before it is
 * used, and Load tests paths against the disk.
 */
#include "shell/recent_list.h"

#include <gtest/gtest.h>

#include <fstream>

#include "foundation/config_file.h"
#include "support/temp_folder.h"

namespace vorn {
namespace {

std::vector<std::string> Items(const CMRU& list)
{
    std::vector<std::string> out;
    for (int i = 0; i < list.GetCount(); ++i) out.push_back(list.GetItem(i));
    return out;
}

TEST(RecentListTest, AddMovesKnownPathsAndDropsTheOldest)
{
    CConfigFile config;
    CMRU list;
    list.Bind(&config, 16, "Config", "MRUFiles");
    for (const char* p : {"e", "d", "c", "b", "a"}) EXPECT_TRUE(list.Add(p));
    EXPECT_FALSE(list.Add("d"));  // entry 3 of five goes to the front
    EXPECT_EQ(Items(list), (std::vector<std::string>{"d", "a", "b", "c", "e"}));
    EXPECT_FALSE(list.Add(""));
    EXPECT_TRUE(list.Add("A"));  // case matters
    EXPECT_EQ(list.GetCount(), 6);

    for (int i = 0; i < 20; ++i) list.Add("f" + std::to_string(i));
    // The twenty new paths push out all six earlier ones and f0 to f3, which leaves f19 at index 0
    // down to f4 at index 15.
    EXPECT_EQ(list.GetCount(), 16);
    EXPECT_EQ(list.GetItem(0), "f19");
    EXPECT_EQ(list.GetItem(15), "f4");
    EXPECT_FALSE(list.MoveToFront(16));
    EXPECT_TRUE(list.MoveToFront(0));
}

// Load drops paths that don't exist, so its test needs real files in a temporary folder.
class RecentListFilesTest : public TempFolderTest {};

TEST_F(RecentListFilesTest, LoadKeepsExistingPathsInOrderAndSaveLeavesTheRest)
{
    for (const char* name : {"one.kep", "two.kep", "three.kep"}) Write(name, "x");
    CConfigFile config;
    config.SetString("Config", "MRUFiles0", dir + "one.kep");
    config.SetString("Config", "MRUFiles1", dir + "gone.kep");
    config.SetString("Config", "MRUFiles2", dir + "two.kep");
    config.SetString("Config", "MRUFiles5", dir + "one.kep");  // duplicate
    config.SetString("Config", "MRUFiles7", dir + "three.kep");
    config.SetString("Config", "MRUFiles9", dir + "gone2.kep");
    CMRU list;
    list.Bind(&config, 16, "Config", "MRUFiles");
    list.Load();
    // The gaps at keys 3, 4, 6 and 8 don't end the scan: key 7 is still loaded. The repeated
    // one.kep keeps its first place.
    EXPECT_EQ(Items(list), (std::vector<std::string>{dir + "one.kep", dir + "two.kep", dir + "three.kep"}));

    list.Save();
    std::string text;
    ASSERT_TRUE(config.GetString("Config", "MRUFiles2", text));
    // Save numbers the three survivors 0 to 2, so key 2 changes from two.kep to three.kep.
    EXPECT_EQ(text, dir + "three.kep");
    ASSERT_TRUE(config.GetString("Config", "MRUFiles9", text));  // not rewritten, not removed
    EXPECT_EQ(text, dir + "gone2.kep");
}

TEST(RecentListTest, MenuPrefixesGiveEveryEntryAnAccessKey)
{
    const char* expected[] = {"&1  ", "&2  ", "&3  ", "&4  ", "&5  ", "&6  ", "&7  ", "&8  ",
                              "&9  ", "&0  ", "&q  ", "&w  ", "&e  ", "&r  ", "&t  ", "&y  "};
    for (int i = 0; i < 16; ++i) EXPECT_EQ(RecentItemPrefix(i), expected[i]);
    EXPECT_EQ(RecentItemPrefix(16), "");
}

}  // namespace
}  // namespace vorn
