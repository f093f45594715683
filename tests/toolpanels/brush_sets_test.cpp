#include <gtest/gtest.h>

#include <unistd.h>

#include "platform/file_status.h"
#include "support/temp_folder.h"
#include "toolpanels/brush_sets.h"

namespace vorn {
namespace {

class BrushSetsTest : public TempFolderTest {};

TEST_F(BrushSetsTest, FirstStartGivesTheSixDefaults)
{
    CBrushSets sets;
    EXPECT_TRUE(sets.Load(dir).empty());
    const char* names[] = {"Pen", "Pencil", "AirBrush", "Watercolor", "Edge", "Eraser"};
    ASSERT_EQ(sets.Set(0).size(), 6u);
    for (int i = 0; i < 6; ++i) EXPECT_EQ(sets.Set(0)[i]->name, names[i]);
    EXPECT_EQ(sets.Set(0)[5]->type, kBrushEraser);
    EXPECT_EQ(sets.Set(0)[2]->alpha, 0.5);
    for (int n = 1; n < CBrushSets::kSetCount; ++n) EXPECT_TRUE(sets.Set(n).empty());
}

TEST_F(BrushSetsTest, DamagedFilesAreNamedAndKeptWhileEmptiedSetsLoseTheirFiles)
{
    const std::string corrupt = "<Brushes><Brush name=\"x\"";
    Write("brushA.xml", corrupt);
    Write("brushB.xml", "<Brushes><Brush name=\"b\" R=\"4\"/></Brushes>");
    Write("brush.xml", "<Brushes><Brush name=\"c\" R=\"4\"/></Brushes>");
    CBrushSets sets;
    EXPECT_EQ(sets.Load(dir), std::vector<std::string>{"brushA.xml"});
    EXPECT_EQ(sets.Set(0).size(), 1u);
    EXPECT_TRUE(sets.Set(1).empty());

    sets.Set(1).push_back(std::make_unique<CBrushInfo>());  // work in the damaged set
    sets.Set(2).clear();
    sets.Set(0).clear();
    EXPECT_TRUE(sets.Save(dir).empty());
    EXPECT_EQ(Read("brushA.xml"), corrupt);
    EXPECT_FALSE(PathExists(dir + "brushB.xml"));
    EXPECT_FALSE(PathExists(dir + "brush.xml"));

    // An emptied set 0 comes back as the defaults.
    CBrushSets again;
    again.Load(dir);
    EXPECT_EQ(again.Set(0).size(), 6u);
}

// A set copied into the folder while the program ran (to be read at the
// next start) was deleted at exit as the file of an empty set.
TEST_F(BrushSetsTest, AFileThatCameAfterTheStartIsNotDeletedForAnEmptySet)
{
    CBrushSets sets;
    sets.Load(dir);
    const std::string shared = "<Brushes><Brush name=\"shared\" R=\"4\"/></Brushes>";
    Write("brushC.xml", shared);
    EXPECT_TRUE(sets.Save(dir).empty());
    EXPECT_EQ(Read("brushC.xml"), shared);

    // A set that wrote its file deletes it once emptied.
    sets.Set(4).push_back(std::make_unique<CBrushInfo>());
    EXPECT_TRUE(sets.Save(dir).empty());
    sets.Set(4).clear();
    EXPECT_TRUE(sets.Save(dir).empty());
    EXPECT_FALSE(PathExists(dir + "brushD.xml"));
}

// Without a program folder (its settings folder could not be made) the file
// names alone would read, overwrite and delete files where the program was
// started: no file is touched, and set 0 has the default brushes.
TEST_F(BrushSetsTest, WithoutAFolderNoFileIsReadOrWritten)
{
    const std::string mine = "<Brushes><Brush name=\"mine\" R=\"4\"/></Brushes>";
    Write("brush.xml", mine);
    char here[4096];
    ASSERT_NE(getcwd(here, sizeof here), nullptr);
    ASSERT_EQ(chdir(dir.c_str()), 0);
    CBrushSets sets;
    EXPECT_TRUE(sets.Load("").empty());
    ASSERT_EQ(sets.Set(0).size(), 6u);
    EXPECT_EQ(sets.Set(0)[0]->name, "Pen");
    sets.Set(1).push_back(std::make_unique<CBrushInfo>());
    EXPECT_TRUE(sets.Save("").empty());
    ASSERT_EQ(chdir(here), 0);
    EXPECT_EQ(Read("brush.xml"), mine);
    EXPECT_FALSE(PathExists(dir + "brushA.xml"));
}

TEST_F(BrushSetsTest, WriteFailuresAreReported)
{
    CBrushSets sets;
    sets.Load(dir);
    EXPECT_EQ(sets.Save(dir + "missing/"), std::vector<std::string>{"brush.xml"});
}

}  // namespace
}  // namespace vorn
