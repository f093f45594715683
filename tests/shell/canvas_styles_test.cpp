// The recent canvas sizes of the new-canvas dialog and their file.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "shell/canvas_styles.h"
#include "support/file_size_limit.h"
#include "support/temp_folder.h"

namespace vorn {
namespace {

// Builds one entry; the defaults are centimetres at 600 dpi, so a test spells out just the fields
// it is about.
TMangaStyle Style(double w, double h, int32_t unitX = kStyleUnitCm, int32_t unitY = kStyleUnitCm, int32_t dpi = 600)
{
    TMangaStyle s;
    s.Width = w;
    s.Height = h;
    s.WidthUnit = unitX;
    s.HeightUnit = unitY;
    s.Dpi = dpi;
    return s;
}

// Add returns true for a new entry and false when it found the same size and only moved it. The
// newest entry sits at index 0.
TEST(CanvasStyles, AddMovesTheSameSizeToTheFrontAndKeepsAtMostThirtyTwo)
{
    CMangaStyles styles;
    EXPECT_TRUE(styles.Add(Style(25.8, 36.4)));
    EXPECT_TRUE(styles.Add(Style(21.0, 29.7)));
    // Within 0.01 is the same entry, and the new numbers win.
    EXPECT_FALSE(styles.Add(Style(25.805, 36.4)));
    // 25.805 is 0.005 away from 25.8, so the count stays at 2. The matched entry moves from index
    // 1 to 0 with its new width, and 21.0 slides down to 1.
    ASSERT_EQ(styles.GetCount(), 2);
    EXPECT_DOUBLE_EQ(styles.GetItem(0).Width, 25.805);
    EXPECT_DOUBLE_EQ(styles.GetItem(1).Width, 21.0);
    // 0.02 apart, another unit or another resolution is a new entry.
    EXPECT_TRUE(styles.Add(Style(25.825, 36.4)));
    // Each of these two differs from the 25.805 cm entry in one field only, the width unit here
    // and the dpi below. That shows that the comparison looks at units and resolution as well as
    // at the numbers.
    EXPECT_TRUE(styles.Add(Style(25.805, 36.4, kStyleUnitInch)));
    EXPECT_TRUE(styles.Add(Style(25.805, 36.4, kStyleUnitCm, kStyleUnitCm, 300)));
    EXPECT_EQ(styles.GetCount(), 5);

    CMangaStyles full;
    // The loop makes 33 adds, one more than the list holds, with the width telling the order of
    // adding: 33 ends up in front and 2 at index 31.
    for (int i = 1; i <= CMangaStyles::kCapacity + 1; ++i) full.Add(Style(i, i, kStyleUnitPixel, kStyleUnitPixel));
    ASSERT_EQ(full.GetCount(), CMangaStyles::kCapacity);
    EXPECT_EQ(full.GetItem(0).Width, 33);
    EXPECT_EQ(full.GetItem(CMangaStyles::kCapacity - 1).Width, 2);  // 1 fell off
    // kCapacity is one past the last valid index and -1 one before the first; Erase must ignore
    // both and leave the count as it is.
    full.Erase(CMangaStyles::kCapacity);
    full.Erase(-1);
    EXPECT_EQ(full.GetCount(), CMangaStyles::kCapacity);
    // Erasing the front entry moves the others up, so 32 takes the place of 33.
    full.Erase(0);
    EXPECT_EQ(full.GetItem(0).Width, 32);
}

TEST(CanvasStyles, ListLinesShowPixelsWholeAndOtherUnitsWithTwoDecimals)
{
    EXPECT_EQ(StyleLineText(Style(25.8, 36.4)), "25.80 cm * 36.40 cm / 600 dpi");
    // Pixel sizes are cut, not rounded: 2000.7 shows as 2000, where rounding would give 2001.
    EXPECT_EQ(StyleLineText(Style(2000.7, 2000, kStyleUnitPixel, kStyleUnitPixel)),
              "2000 pixel * 2000 pixel / 600 dpi");
    EXPECT_EQ(StyleLineText(Style(8.5, 11, kStyleUnitInch, kStyleUnitInch, 300)), "8.50 inch * 11.00 inch / 300 dpi");
}

class StyleFileTest : public TempFolderTest {};

// Used to build XML nested thousands of levels deep without a huge literal; zero or fewer times
// gives an empty string.
std::string Repeat(const std::string& text, int times)
{
    std::string out;
    for (int i = 0; i < times; ++i) out += text;
    return out;
}

TEST_F(StyleFileTest, RoundTripKeepsEveryEntryAndTheFileIsWellFormed)
{
    CMangaStyles styles;
    // Units, resolutions and sizes differ between the entries, so a field that is lost, swapped or
    // replaced by its default shows up in the comparison below.
    styles.Add(Style(2000, 1500, kStyleUnitPixel, kStyleUnitPixel, 350));
    styles.Add(Style(8.5, 11, kStyleUnitInch, kStyleUnitInch, 1200));
    styles.Add(Style(25.8, 36.4));
    ASSERT_TRUE(styles.Save(dir + "style.xml"));
    // The xmllint tool must be installed: a shell that cannot find it also returns a nonzero
    // status. The single quotes keep a folder name with spaces in one piece.
    EXPECT_EQ(std::system(("xmllint --noout '" + dir + "style.xml'").c_str()), 0);
    const std::string text = Read("style.xml");
    // Searching backwards from position 0 can match only at the very start, so this checks that
    // the file begins with the declaration.
    EXPECT_EQ(text.rfind("<?xml version=\"1.0\" encoding=\"UTF-8\" ?>", 0), 0u) << text;
    EXPECT_NE(text.find("<Style width=\"25.8\" height=\"36.4\" widthUnit=\"cm\" heightUnit=\"cm\" dpi=\"600\" />"),
              std::string::npos)
        << text;

    CMangaStyles back;
    // Starts at -1 so that the 0 expected below can only come from Load itself.
    int32_t skipped = -1;
    ASSERT_EQ(back.Load(dir + "style.xml", skipped), TStylesFileStatus::kStylesRead);
    EXPECT_EQ(skipped, 0);
    ASSERT_EQ(back.GetCount(), styles.GetCount());
    for (int32_t i = 0; i < styles.GetCount(); ++i) {
        const TMangaStyle &a = styles.GetItem(i), &b = back.GetItem(i);
        // The doubles are compared exactly, not within a tolerance: the decimal text in the file
        // must read back as the very same value.
        EXPECT_EQ(a.Width, b.Width);
        EXPECT_EQ(a.Height, b.Height);
        EXPECT_EQ(a.WidthUnit, b.WidthUnit);
        EXPECT_EQ(a.HeightUnit, b.HeightUnit);
        EXPECT_EQ(a.Dpi, b.Dpi);
    }
}

TEST_F(StyleFileTest, ALongerFileIsReadWholeAndWrittenBackWholeUntilAnAdd)
{
    std::string text = "<?xml version=\"1.0\" encoding=\"UTF-8\" ?>\n<Styles>\n";
    // 40 entries are more than kCapacity. Neither Load nor Save may trim them, or entries of a
    // longer file would be lost just by opening and saving it.
    for (int i = 1; i <= 40; ++i)
        text += "<Style width=\"" + std::to_string(i) + "\" height=\"10\" widthUnit=\"cm\" heightUnit=\"cm\" dpi=\"600\" />\n";
    Write("style.xml", text + "</Styles>\n");
    CMangaStyles styles;
    int32_t skipped = 0;
    ASSERT_EQ(styles.Load(dir + "style.xml", skipped), TStylesFileStatus::kStylesRead);
    EXPECT_EQ(styles.GetCount(), 40);
    ASSERT_TRUE(styles.Save(dir + "again.xml"));
    CMangaStyles again;
    again.Load(dir + "again.xml", skipped);
    EXPECT_EQ(again.GetCount(), 40);
    // This one Add brings the list from 40 entries down to 32: 99 stands in front, followed by 1
    // to 31, and 32 to 40 fall off the end.
    again.Add(Style(99, 99));
    EXPECT_EQ(again.GetCount(), CMangaStyles::kCapacity);
    EXPECT_EQ(again.GetItem(CMangaStyles::kCapacity - 1).Width, 31);
}

TEST_F(StyleFileTest, HostileFilesGiveTheirStatusAndOnlyValidSizes)
{
    const std::string head = "<?xml version=\"1.0\" ?><Styles>";
    // A bad element is dropped and counted, and the rest of the file still loads. In "bad numbers"
    // ten of the eleven elements have an unusable value, even "6e2" for a dpi, and only the one
    // with dpi 300 stays. An unknown element such as Other is neither kept nor counted as skipped.
    const struct {
        const char* name;
        std::string text;
        TStylesFileStatus status;
        int32_t count, skipped;
    } cases[] = {
        {"empty", "", TStylesFileStatus::kStylesUnreadable, 0, 0},
        {"not xml", "<Styles><Style width=\"1\"", TStylesFileStatus::kStylesUnreadable, 0, 0},
        {"too deep", Repeat("<a>", 5000), TStylesFileStatus::kStylesUnreadable, 0, 0},
        {"other root", "<Config><Style width=\"1\" /></Config>", TStylesFileStatus::kStylesNoRoot, 0, 0},
        {"no attributes", head + "<Style /></Styles>", TStylesFileStatus::kStylesRead, 1, 0},
        {"bad numbers",
         head + "<Style width=\"abc\" /><Style height=\"nan\" /><Style width=\"1e999\" />"
                "<Style width=\"-3\" /><Style width=\"0\" /><Style dpi=\"0\" /><Style dpi=\"-600\" />"
                "<Style dpi=\"6e2\" /><Style dpi=\"99999999999\" /><Style height=\"1e-320\" />"
                "<Style dpi=\"300\" /></Styles>",
         TStylesFileStatus::kStylesSkipped, 1, 10},
        {"strange units and children",
         head + "<Style widthUnit=\"CM\" heightUnit=\"inch\"><x/>text</Style><Other/></Styles>",
         TStylesFileStatus::kStylesRead, 1, 0},
    };
    for (const auto& c : cases) {
        // The same file is overwritten for each case, while the list is a new one, so no entry
        // carries over.
        Write("style.xml", c.text);
        CMangaStyles styles;
        int32_t skipped = -1;
        EXPECT_EQ(styles.Load(dir + "style.xml", skipped), c.status) << c.name;
        EXPECT_EQ(styles.GetCount(), c.count) << c.name;
        EXPECT_EQ(skipped, c.skipped) << c.name;
    }
    // Missing attributes read as the defaults; unit words match exactly.
    Write("style.xml", head + "<Style widthUnit=\"CM\" heightUnit=\"inch\" /></Styles>");
    CMangaStyles styles;
    int32_t skipped = 0;
    styles.Load(dir + "style.xml", skipped);
    ASSERT_EQ(styles.GetCount(), 1);
    EXPECT_EQ(styles.GetItem(0).Width, 512.0);
    EXPECT_EQ(styles.GetItem(0).WidthUnit, kStyleUnitPixel);
    EXPECT_EQ(styles.GetItem(0).HeightUnit, kStyleUnitInch);
    EXPECT_EQ(styles.GetItem(0).Dpi, 600);
    CMangaStyles none;
    // A file that does not exist gives the same status as one that is not XML.
    EXPECT_EQ(none.Load(dir + "missing.xml", skipped), TStylesFileStatus::kStylesUnreadable);
}

TEST_F(StyleFileTest, AFailedSaveLeavesTheOldFile)
{
    Write("style.xml", "old");
    CMangaStyles styles;
    styles.Add(Style(1, 1));
    {
        // The XML declaration alone is longer than 16 bytes, so the save cannot finish. The block
        // ends the life of the limit before the file is read back.
        CFileSizeLimit limit(16);  // the new text stops halfway
        EXPECT_FALSE(styles.Save(dir + "style.xml"));
    }
    EXPECT_EQ(Read("style.xml"), "old");
}

}  // namespace
}  // namespace vorn
