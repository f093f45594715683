/*
 * Checks the grid settings as text fields, in both directions. GridFieldsFrom fills the texts and
 * picks the page from a grid; ApplyGridFields parses the page shown, clamps its numbers and writes
 * them back, or refuses and leaves the grid as it was. The last test covers the number parsers,
 * which keep the caller's value when they refuse a text.
 */
#include "shell/grid_fields.h"

#include <gtest/gtest.h>

#include "foundation/number_text.h"
#include "view/manga_system.h"

namespace vorn {
namespace {

TEST(GridFieldsTest, ShownFromTheGrid)
{
    TGridSettings grid;
    grid.SetCmSize(1.5, 2.25);
    grid.emphasisInterval = 16;
    const TGridFields f = GridFieldsFrom(grid);
    EXPECT_EQ(f.page, kGridCentimetres);
    EXPECT_EQ(f.pixelWidth, "100");
    EXPECT_EQ(f.cmWidth, "1.50");
    EXPECT_EQ(f.cmHeight, "2.25");
    EXPECT_EQ(f.emphasis, 16);
    // A unit that is neither pixels nor centimetres is shown on the pixel page.
    grid.unit = kGridThird;
    EXPECT_EQ(GridFieldsFrom(grid).page, kGridPixels);
}

TEST(GridFieldsTest, SizesAreClampedOnTheirPage)
{
    // The rows go past both ends of the ranges: pixels are held to 5 to 1000, centimetres to 0.1
    // to 100 and the emphasis to 2 to 256. So "3" becomes 5 and "5000" becomes 1000.
    const struct {
        uint8_t page;
        const char *w, *h;
        int32_t emphasis;
        double expectW, expectH;
        int32_t expectEmphasis;
    } cases[] = {{kGridPixels, "3", "5000", 1, 5, 1000, 2},
                 {kGridPixels, " 40 ", "60", 300, 40, 60, 256},
                 {kGridCentimetres, "0.05", "250", 8, 0.1, 100.0, 8},
                 {kGridCentimetres, "1.25", "3", 8, 1.25, 3.0, 8}};
    for (const auto& c : cases) {
        TGridSettings grid;
        TGridFields f = GridFieldsFrom(grid);
        f.page = c.page;
        (c.page == kGridPixels ? f.pixelWidth : f.cmWidth) = c.w;
        (c.page == kGridPixels ? f.pixelHeight : f.cmHeight) = c.h;
        f.emphasis = c.emphasis;
        ASSERT_TRUE(ApplyGridFields(f, grid)) << c.w;
        EXPECT_EQ(grid.unit, c.page);
        EXPECT_DOUBLE_EQ(c.page == kGridPixels ? grid.pixelX : grid.cmX, c.expectW) << c.w;
        EXPECT_DOUBLE_EQ(c.page == kGridPixels ? grid.pixelY : grid.cmY, c.expectH) << c.h;
        EXPECT_EQ(grid.emphasisInterval, c.expectEmphasis);
    }
}

TEST(GridFieldsTest, TextThatIsNoNumberCancelsTheWholeChange)
{
    TGridSettings grid;
    grid.SetCmSize(2.0, 2.0);
    TGridFields f = GridFieldsFrom(grid);
    f.page = kGridPixels;
    f.pixelWidth = "50";
    f.pixelHeight = "abc";
    f.emphasis = 32;
    // The width "50" is valid and only the height is bad, so both must be parsed before anything
    // is written; otherwise pixelX would already be 50.
    EXPECT_FALSE(ApplyGridFields(f, grid));
    EXPECT_EQ(grid.unit, kGridCentimetres);
    EXPECT_EQ(grid.pixelX, 100);
    EXPECT_EQ(grid.emphasisInterval, 8);
    // Only the page shown counts: a bad pixel text does not stop the cm page.
    f.page = kGridCentimetres;
    f.cmWidth = "3";
    EXPECT_TRUE(ApplyGridFields(f, grid));
    EXPECT_DOUBLE_EQ(grid.cmX, 3.0);
}

TEST(NumberTextTest, WholeAndDecimalNumbers)
{
    int32_t i = 7;
    EXPECT_TRUE(ParseWholeNumber("-12", i));
    EXPECT_EQ(i, -12);
    // 3000000000 is a number but lies above 2147483647, the largest int32_t, so it is refused
    // rather than wrapped.
    for (const char* bad : {"", "1.5", "x", "3000000000", "12 a"}) EXPECT_FALSE(ParseWholeNumber(bad, i)) << bad;
    EXPECT_EQ(i, -12);
    double d = 7;
    EXPECT_TRUE(ParseDecimal(" 2.5 ", d));
    EXPECT_DOUBLE_EQ(d, 2.5);
    for (const char* bad : {"", "abc", "1e999", "nan", "2,5"}) EXPECT_FALSE(ParseDecimal(bad, d)) << bad;
    EXPECT_DOUBLE_EQ(d, 2.5);
}

}  // namespace
}  // namespace vorn
