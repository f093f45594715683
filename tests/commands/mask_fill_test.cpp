#include <gtest/gtest.h>

#include "command_fixture.h"
#include "commands/command_frame.h"
#include "commands/mask_fill.h"
#include "commands/select_commands.h"
#include "commands/selection_frame.h"
#include "commands/shape_select.h"
#include "whole_or_nothing.h"

namespace vorn {
namespace {

constexpr int kMaskSide = 300;  // the canvas, square

void FillRect(CImageTile8& mask, int x, int y, int w, int h, uint8_t value = 255)
{
    TSpanOp fill;
    fill.value = value;
    mask.SpanFillRect(fill, x, y, w, h);
}

struct MaskFill : ::testing::Test {
    CImageTile8 cover;
    MaskFill() { EXPECT_TRUE(cover.Resize(kMaskSide, kMaskSide)); }
};

TEST_F(MaskFill, EightBitInkValuesAndUndoRectangle)
{
    CTestContext c(kMaskSide, kMaskSide, kLayer8);
    FillRect(cover, 10, 10, 20, 20);
    const NRECT u = FillLayerThroughMask8(0xFF000000, cover, c.document, c.undo, "Fill (Rect)");
    EXPECT_EQ(u, NRECT(0, 0, 129, 129));  // the mask's tile bounds
    EXPECT_EQ(c.Layer().image8.GetPixel(15, 15), 255);
    EXPECT_EQ(c.TopLabel(), "Fill (Rect)");
    FillLayerThroughMask8(0xFFFFFFFF, cover, c.document, c.undo, "Fill (Rect)");
    EXPECT_EQ(c.Layer().image8.GetPixel(15, 15), 0);
    EXPECT_EQ(c.Layer().image8.CountTiles(), 0);  // the emptied tile is freed
    c.Undo();
    EXPECT_EQ(c.Layer().image8.GetPixel(15, 15), 255);
}

TEST_F(MaskFill, OneBitByLuminanceAndCoverageHalf)
{
    CTestContext c(kMaskSide, kMaskSide, kLayer1);
    FillRect(cover, 10, 10, 5, 5);
    FillRect(cover, 20, 10, 5, 5, 127);
    // Luminance 127 sets ink, 128 clears it; coverage 127 changes nothing.
    FillLayerThroughMask1(0xFF7F7F7F, cover, c.document, c.undo, "Fill (Rect)");
    EXPECT_EQ(c.Layer().image1.GetPixel(12, 12), 1);
    EXPECT_EQ(c.Layer().image1.GetPixel(22, 12), 0);
    FillLayerThroughMask1(0xFF808080, cover, c.document, c.undo, "Fill (Rect)");
    EXPECT_EQ(c.Layer().image1.GetPixel(12, 12), 0);
}

TEST_F(MaskFill, ProtectAlphaKeepsTransparencyAndAlphaFreesTiles)
{
    CTestContext c(kMaskSide, kMaskSide, kLayer32);
    CImageTile32& image = c.Layer().image32;
    image.SetPixel(12, 12, 0x80FF0000);
    c.Layer().prop.protectAlpha = true;
    FillRect(cover, 10, 10, 5, 5);
    FillLayerThroughMask32(0xFF0000FF, cover, c.document, c.undo, "Fill (Rect)");
    EXPECT_EQ(AlphaOf(image.GetPixel(11, 11)), 0u);  // transparent stays transparent
    EXPECT_EQ(image.GetPixel(12, 12), 0x800000FFu); // colour moves, alpha stays
    // A tile left with only alpha-0 pixels (colour bits set) is freed.
    c.Layer().prop.protectAlpha = false;
    image.FreeAllTiles();
    image.SetPixel(200, 200, 0x0012FF00);
    CImageTile8 far;
    ASSERT_TRUE(far.Resize(kMaskSide, kMaskSide));
    FillRect(far, 200, 200, 1, 1, 0);
    far.GetTile(1, 1);
    FillLayerThroughMask32(0xFF000000, far, c.document, c.undo, "Fill (Rect)");
    EXPECT_EQ(image.CountTiles(), 0);
}

TEST_F(MaskFill, SelectionLimitsAndOffsetsMove)
{
    CTestContext c(kMaskSide, kMaskSide, kLayer32);
    EditSelectRect(c, 140, 0, 50, 300, 50, 300, kCombineReplace);
    FillRect(cover, 100, 100, 100, 20);
    c.Layer().prop.ofsx = 100;
    c.Layer().prop.ofsy = 50;
    const NRECT u = FillLayerThroughMask32(0xFF000000, cover, c.document, c.undo, "Fill (Rect)");
    // Mask tiles (0..1, 0) and selection tiles (1, 0..2), both moved by the offset.
    EXPECT_EQ(u, NRECT(28, -50, 129, 129));
    CImageTile32& image = c.Layer().image32;
    EXPECT_EQ(image.GetPixel(150 - 100, 110 - 50), 0xFF000000u);
    EXPECT_EQ(image.GetPixel(120 - 100, 110 - 50), 0u);  // outside the selection
    EXPECT_EQ(image.GetPixel(195 - 100, 110 - 50), 0u);
}

// Coverage c through selection value v paints with e = c v / 255:
// pixel = ((255 - e) pixel + e ink) / 255.
TEST_F(MaskFill, EightBitCoverageTimesSelection)
{
    CTestContext c(kMaskSide, kMaskSide, kLayer8);
    CImageTile8& image = c.Layer().image8;
    image.SetPixel(5, 5, 40);
    FillRect(c.Mask(), 0, 0, 20, 20, 100);
    c.Selection().ants.Build(c.Mask());
    FillRect(cover, 0, 0, 10, 10, 200);
    FillLayerThroughMask8(0xFF000000, cover, c.document, c.undo, "Fill (Rect)");
    const int e = 200 * 100 / 255;
    EXPECT_EQ(image.GetPixel(5, 5), ((255 - e) * 40 + e * 255) / 255);
    EXPECT_EQ(image.GetPixel(15, 5), 0);  // no coverage there
}

// Mended: a selection of another size used to record a step for a fill that
// changed nothing; no active layer is refused the same way.
TEST_F(MaskFill, RefusedFillsRecordNothing)
{
    CTestContext c(kMaskSide, kMaskSide, kLayer8);
    EditSelectAll(c);
    const int steps = c.undo.count;
    CImageTile8 small;
    ASSERT_TRUE(small.Resize(100, 100));
    FillRect(small, 0, 0, 10, 10);
    EXPECT_TRUE(FillLayerThroughMask8(0xFF000000, small, c.document, c.undo, "Fill").IsEmpty());
    EXPECT_EQ(c.undo.count, steps);
    EXPECT_EQ(c.Layer().image8.CountTiles(), 0);
    CImageTile8 none;
    ASSERT_TRUE(none.Resize(kMaskSide, kMaskSide));
    EXPECT_TRUE(FillLayerThroughMask8(0xFF000000, none, c.document, c.undo, "Fill").IsEmpty());
    EXPECT_EQ(c.undo.count, steps);
    c.document.layers.current = 5;
    FillRect(cover, 0, 0, 10, 10);
    EXPECT_TRUE(FillLayerThroughMask8(0xFF000000, cover, c.document, c.undo, "Fill").IsEmpty());
    EXPECT_EQ(c.undo.count, steps);
}

TEST(CommandFrame, LabelsAndObjectNames)
{
    EXPECT_STREQ(GetShapeCommandInfo(kShapeRect).fillLabel, "Fill (Rect)");
    EXPECT_STREQ(GetShapeCommandInfo(kShapeFrame).addLabel, "Add (Frame)");
    EXPECT_EQ(GetShapeCommandInfo(kShapeStraightBrush).addLabel, nullptr);
    EXPECT_EQ(GetShapeCommandInfo(kShapeBrushObject).fillLabel, nullptr);
    EXPECT_EQ(CombineLabel("Auto", kCombineSubtract), "Select (-Auto)");

    CTestContext c(100, 100, kLayerVector);
    TEditTarget target;
    ASSERT_TRUE(LookUpEditTarget(c, target));
    const char* expected[] = {"1 Rect", "2 Ellipse", "3 Polygon"};
    const uint8_t kinds[] = {23, 24, 25};
    for (int i = 0; i < 3; ++i) {
        CMangaVector* object = AddNamedVectorObject(c, target, kinds[i], "Add (Rect)");
        ASSERT_NE(object, nullptr);
        EXPECT_EQ(object->prop.name, expected[i]);
    }
    EXPECT_EQ(c.undo.count, 3);
    EXPECT_EQ(c.TopLabel(), "Add (Rect)");
    // A full list adds nothing and records nothing.
    while (c.Layer().objects.count < kMaxVectorObjects) c.document.AddVectorObject(&c.Layer(), 0);
    EXPECT_EQ(AddNamedVectorObject(c, target, 23, "Add (Rect)"), nullptr);
    EXPECT_EQ(c.undo.count, 3);
}

TEST(CommandFrame, TargetLookUpAndEditableLayers)
{
    CTestContext c(100, 100, kLayer32);
    TEditTarget target;
    ASSERT_TRUE(LookUpEditTarget(c, target));
    EXPECT_EQ(target.layerIndex, 0);
    EXPECT_EQ(target.selectionIndex, 0);
    EXPECT_TRUE(IsLayerEditable(*target.layer));
    c.Layer().prop.visible = false;
    EXPECT_FALSE(IsLayerEditable(*target.layer));
    c.Layer().prop.visible = true;
    c.Layer().prop.locked = true;
    EXPECT_FALSE(IsLayerEditable(*target.layer));
    EXPECT_FALSE(IsSelectionActive(target.selection));
    {
        CEngineBusyScope busy;
        EXPECT_TRUE(IsEngineBusy());
    }
    EXPECT_FALSE(IsEngineBusy());
}

// The fill of the shape and bucket commands, short of memory at any point,
// paints the whole coverage under its step or leaves the layer as it was,
// at each depth and through a selection.
TEST_F(MaskFill, AFillShortOfMemoryIsTakenBackWhole)
{
    FillRect(cover, 5, 20, 280, 250);
    for (const uint8_t kind : {kLayer32, kLayer8, kLayer1})
        for (const bool selected : {false, true}) {
            auto make = [&] {
                auto c = std::make_unique<CTestContext>(kMaskSide, kMaskSide, kind);
                if (selected) c->SelectMaskRect(0, 0, 200, 290, 255);
                return c;
            };
            SCOPED_TRACE(std::to_string(kind) + (selected ? " selected" : ""));
            ExpectWholeOrNothing(
                make, [&](CTestContext& c) { FillActiveLayerThroughMask(c, cover, 0xFF000000, "Fill (Rect)"); },
                "Fill (Rect)");
        }
}

}  // namespace
}  // namespace vorn
