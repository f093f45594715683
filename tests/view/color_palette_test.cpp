#include "view/color_palette.h"

#include <gtest/gtest.h>

namespace vorn {
namespace {

constexpr TBpp32 kBlack = 0xFF000000;
constexpr TBpp32 kWhite = 0xFFFFFFFF;

// A picker as the owners set it up: a 128 field at (10, 20) and a 20-wide
// strip level with it at (150, 20).
struct Picker : CColorPalette {
    Picker() { Init(128, 20, NRECT(10, 20, 128, 128), NRECT(150, 20, 20, 128)); }
};

TEST(ColorPalette, StartsOnBlackOfTheRedField)
{
    Picker p;
    EXPECT_EQ(p.GetColor(), kBlack);
    EXPECT_EQ(p.MarkX[0], 0);
    EXPECT_EQ(p.MarkY[0], 127);
    EXPECT_EQ(p.FieldSource.GetPixel(127, 0), 0xFFFF0000u);
    EXPECT_EQ(p.StripSource.GetPixel(0, 0), 0xFFFF0000u);
    // Down the strip the hue falls: magenta, blue, cyan, green, yellow.
    EXPECT_EQ(p.StripSource.GetPixel(0, 32), 0xFF7F00FFu);  // hue 270
    EXPECT_EQ(p.StripSource.GetPixel(0, 64), 0xFF00FFFFu);
}

TEST(ColorPalette, EveryFieldHasABlackBottomAndItsHueTopRight)
{
    for (TBpp32 hue : {0xFFFF0000u, 0xFF00FF00u, 0xFF0080FFu, 0xFF123456u}) {
        CImage32 field(128, 128);
        CColorPalette::BuildField(hue, field);
        EXPECT_EQ(field.GetPixel(0, 0), kWhite);
        EXPECT_EQ(field.GetPixel(127, 0), hue);
        for (int x = 0; x < 128; ++x) ASSERT_EQ(field.GetPixel(x, 127), kBlack) << x;
        // Halfway down the left column: grey, mixed by trunc(64 / 128 * 255).
        EXPECT_EQ(field.GetPixel(0, 64), 0xFF808080u);
    }
}

TEST(ColorPalette, ColoursFindTheirMarks)
{
    Picker p;
    p.SetColor(kWhite);
    EXPECT_EQ(p.MarkX[0], 0);
    EXPECT_EQ(p.MarkY[0], 0);
    EXPECT_EQ(p.HueRow[0], 127);  // a grey has no hue
    p.SetColor(kBlack);
    EXPECT_EQ(p.MarkX[0], 0);
    EXPECT_EQ(p.MarkY[0], 127);
    // Pure blue lands on row 127 - trunc(240 / 360 * 128), whose hue is
    // a little off blue: the nearest pixel lies at the field's right edge.
    p.SetColor(0xFF0000FF);
    EXPECT_EQ(p.HueRow[0], 127 - 85);
    EXPECT_EQ(p.MarkX[0], 127);
    EXPECT_LE(p.MarkY[0], 1);
    EXPECT_LT(RgbDistanceSq(p.GetColor(), 0xFF0000FF), 64);
}

TEST(ColorPalette, DragsMoveTheMarkAndClampToTheField)
{
    Picker p;
    p.MouseDown(5, 5);  // outside both: no drag, nothing moves
    EXPECT_FALSE(p.FieldDrag || p.StripDrag);
    p.MouseMove(70, 80);
    EXPECT_EQ(p.GetColor(), kBlack);

    p.MouseDown(10 + 127, 20);  // field top-right: pure red
    EXPECT_TRUE(p.FieldDrag);
    EXPECT_EQ(p.GetColor(), 0xFFFF0000u);
    p.MouseUp();

    p.MouseDown(160, 20 + 64);  // strip: the hue changes, the mark stays
    EXPECT_TRUE(p.StripDrag);
    EXPECT_EQ(p.GetColor(), 0xFF00FFFFu);
    p.MouseMove(160, -50);
    EXPECT_EQ(p.HueRow[0], 0);
    p.MouseMove(160, 500);
    EXPECT_EQ(p.HueRow[0], 127);
    p.MouseUp();
    EXPECT_FALSE(p.FieldDrag || p.StripDrag);
    // The field display shows the mark's black ring around the pick.
    EXPECT_EQ(p.FieldDisplay.GetPixel(127 - 4, 0 + 3), kBlack);
}

}  // namespace
}  // namespace vorn
