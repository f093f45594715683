#include <gtest/gtest.h>

#include "support/failing_allocation.h"

#include "command_fixture.h"
#include "commands/layer_area.h"
#include "commands/select_commands.h"
#include "commands/select_edge.h"
#include "commands/tile_morphology.h"
#include "document/notify.h"

namespace vorn {
namespace {

constexpr int kW = 300, kH = 260;

struct SelectEdge : ::testing::Test {
    CTestContext c{kW, kH, kLayer32};

    void SetMask(int x, int y, int w, int h, uint8_t value) { c.SelectMaskRect(x, y, w, h, value); }
};

TEST_F(SelectEdge, GrowAndShrinkOfAPixelAndAKeptValue)
{
    SetMask(130, 127, 1, 1, 255);  // next to a tile corner
    EditSelectExtend(c, 2, nullptr);
    EXPECT_EQ(SetPixelBounds(c.Mask()), NRECT(128, 125, 5, 5));
    EXPECT_EQ(CountSet(c.Mask()), 25);
    EXPECT_EQ(c.TopLabel(), "Select (Extend)");
    EXPECT_EQ(c.Selection().state, kSelectShape);
    EditSelectShrink(c, 2, nullptr);
    EXPECT_EQ(SetPixelBounds(c.Mask()), NRECT(130, 127, 1, 1));
    EditSelectShrink(c, 3, nullptr);
    EXPECT_EQ(CountSet(c.Mask()), 0);
    EXPECT_FALSE(c.Selection().IsPresent());
    EXPECT_EQ(c.Selection().state, kSelectShape);
    // Values stay values.
    EditSelectClear(c);
    SetMask(50, 50, 1, 1, 100);
    EditSelectExtend(c, 1, nullptr);
    EXPECT_EQ(SetPixelBounds(c.Mask()), NRECT(49, 49, 3, 3));
    EXPECT_EQ(c.Mask().GetPixel(51, 51), 100);
    // Undo brings back each mask exactly.
    const std::vector<uint8_t> before = MaskValues(c.Mask());
    EditSelectExtend(c, 40, nullptr);
    c.Undo();
    EXPECT_EQ(MaskValues(c.Mask()), before);
}

TEST_F(SelectEdge, ShrinkAfterSelectAllLeavesBorderBandAndHugeRadiusIsBounded)
{
    EditSelectAll(c);
    EditSelectShrink(c, 10, nullptr);
    EXPECT_EQ(SetPixelBounds(c.Mask()), NRECT(10, 10, kW - 20, kH - 20));
    EXPECT_EQ(CountSet(c.Mask()), (kW - 20) * (kH - 20));
    // A radius far beyond the canvas gives what the canvas-sized one gives.
    EditSelectClear(c);
    SetMask(128, 0, 2, 3, 255);  // edge on a tile boundary
    EditSelectExtend(c, 2000000000, nullptr);
    EXPECT_EQ(CountSet(c.Mask()), kW * kH);
}

// The reduced levels and the preview, which the view tints the selection
// from when zoomed out, follow a shrink also where a part vanished outside
// what is left: they equal caches rebuilt from the new mask.
TEST_F(SelectEdge, ShrinkRefreshesTheCachesWhereAPartVanished)
{
    CMangaSelect& s = c.Selection();
    auto caches = [&s] {
        std::vector<uint8_t> v = MaskValues(*s.mipmap.levels[1]);
        v.insert(v.end(), s.preview.pixels, s.preview.pixels + s.preview.width * s.preview.height);
        return v;
    };
    SetMask(10, 10, 3, 3, 255);
    SetMask(200, 150, 40, 40, 255);
    s.UpdateCaches();
    ASSERT_EQ(s.mipmap.levels[1]->GetPixel(5, 5), 255);
    EditSelectShrink(c, 2, nullptr);
    ASSERT_EQ(SetPixelBounds(c.Mask()), NRECT(202, 152, 36, 36));
    EXPECT_EQ(s.mipmap.levels[1]->GetPixel(5, 5), 0);
    const std::vector<uint8_t> after = caches();
    s.UpdateCaches();
    EXPECT_EQ(after, caches());
}

TEST_F(SelectEdge, CancelAndBusyLeaveEverythingAlone)
{
    SetMask(20, 20, 40, 40, 255);
    const std::vector<uint8_t> before = MaskValues(c.Mask());
    int reports = 0;
    auto cancelLater = [&](TProgressInfo) { return ++reports < 3; };
    EditSelectExtend(c, 5, cancelLater);
    EXPECT_EQ(MaskValues(c.Mask()), before);
    EXPECT_EQ(c.TopLabel(), "");
    reports = 0;
    EditSelectShrink(c, 5, cancelLater);
    EXPECT_EQ(MaskValues(c.Mask()), before);
    EXPECT_EQ(c.TopLabel(), "");
    // The blur stops after some bands: none of them stays blurred.
    reports = 0;
    EditSelectGauss(c, 5, cancelLater);
    EXPECT_EQ(MaskValues(c.Mask()), before);
    EXPECT_EQ(c.TopLabel(), "");
    SetEngineBusy(true);
    EditSelectExtend(c, 5, nullptr);
    EditSelectGauss(c, 5, nullptr);
    SetEngineBusy(false);
    EXPECT_EQ(c.TopLabel(), "");
    EXPECT_FALSE(IsEngineBusy());
    EXPECT_TRUE(c.messages.empty());
}

// Without memory for the new mask, extend, shrink and blur leave the
// selection as it was and say so.
TEST_F(SelectEdge, NoMemoryLeavesTheSelectionAndSaysSo)
{
    SetMask(20, 20, 40, 40, 255);
    const std::vector<uint8_t> before = MaskValues(c.Mask());
    for (auto edit : {EditSelectExtend, EditSelectShrink, EditSelectGauss}) {
        {
            CFailingAllocation noMemory;
            edit(c, 5, nullptr);
        }
        EXPECT_EQ(MaskValues(c.Mask()), before);
        EXPECT_EQ(c.TopLabel(), "");
    }
    EXPECT_EQ(c.messages, std::vector<std::string>(3, "Not enough memory"));
}

TEST_F(SelectEdge, GaussSoftensTheEdgeAndSelectsTheRim)
{
    SetMask(100, 100, 60, 60, 255);
    std::vector<double> seen;
    EditSelectGauss(c, 4, [&](TProgressInfo i) {
        seen.push_back(i.percent);
        return true;
    });
    EXPECT_EQ(c.TopLabel(), "Select (Gauss)");
    EXPECT_EQ(c.Mask().GetPixel(130, 130), 255);
    EXPECT_GT(c.Mask().GetPixel(100, 130), 100);
    EXPECT_LT(c.Mask().GetPixel(100, 130), 160);
    EXPECT_GT(c.Mask().GetPixel(92, 130), 0);
    EXPECT_EQ(c.Mask().GetPixel(85, 130), 0);  // weights past 11 pixels truncate to 0
    EXPECT_EQ(SetPixelBounds(c.Mask()).x, 90);  // the last taps sum to under one unit beyond
    ASSERT_FALSE(seen.empty());
    EXPECT_LT(seen.front(), 50);
    EXPECT_GE(seen.back(), 50);
    EXPECT_TRUE(c.Selection().IsPresent());
}


TEST(LayerAreaTest, OneBitExtendAndShrinkGoldens)
{
    CTestContext c(260, 200, kLayer1);
    CImageTile1& image = c.Layer().image1;
    image.SetPixel(60, 60, 1);
    EditLayerExtend(c, 1, nullptr);
    EXPECT_EQ(c.TopLabel(), "Layer (Extend)");
    for (int y = 58; y <= 62; ++y)
        for (int x = 58; x <= 62; ++x)
            EXPECT_EQ(image.GetPixel(x, y), (x >= 59 && x <= 61 && y >= 59 && y <= 61) ? 1 : 0) << x << "," << y;
    EditLayerShrink(c, 1, nullptr);
    EXPECT_EQ(image.GetPixel(60, 60), 1);
    EXPECT_EQ(image.GetPixel(59, 60), 0);
    // A square touching the left edge loses its left column.
    image.FreeAllTiles();
    for (int y = 10; y < 13; ++y)
        for (int x = 0; x < 3; ++x) image.SetPixel(x, y, 1);
    EditLayerShrink(c, 1, nullptr);
    EXPECT_EQ(image.GetPixel(0, 11), 0);
    EXPECT_EQ(image.GetPixel(1, 11), 1);
    EXPECT_EQ(image.GetPixel(2, 11), 0);
    c.Undo();
    EXPECT_EQ(image.GetPixel(0, 11), 1);
    EXPECT_EQ(image.GetPixel(2, 12), 1);
    // A full tile grows across its boundary by the radius.
    image.FreeAllTiles();
    TSpanOp ink;
    ink.value = 1;
    image.FillRect1(ink, 0, 0, 128, 128);
    EditLayerExtend(c, 3, nullptr);
    EXPECT_EQ(image.GetPixel(130, 10), 1);
    EXPECT_EQ(image.GetPixel(131, 10), 0);
    EXPECT_EQ(image.GetPixel(130, 130), 1);
}

TEST(LayerAreaTest, EightBitShrinkUndoAndRefusals)
{
    CTestContext c(200, 150, kLayer8);
    CImageTile8& image = c.Layer().image8;
    TSpanOp fill;
    fill.value = 200;
    image.SpanFillRect(fill, 40, 40, 50, 30);
    EditLayerShrink(c, 4, nullptr);
    EXPECT_EQ(SetPixelBounds(image), NRECT(44, 44, 42, 22));
    c.Undo();
    EXPECT_EQ(SetPixelBounds(image), NRECT(40, 40, 50, 30));
    const std::vector<uint8_t> before = MaskValues(image);
    c.Layer().prop.locked = true;
    EditLayerExtend(c, 4, nullptr);
    c.Layer().prop.locked = false;
    c.Layer().prop.visible = false;
    EditLayerExtend(c, 4, nullptr);
    c.Layer().prop.visible = true;
    SetEngineBusy(true);
    EditLayerExtend(c, 4, nullptr);
    SetEngineBusy(false);
    EXPECT_EQ(EditLayerExtend(c, 4, [](TProgressInfo) { return false; }), TAreaResult::kUnchanged);
    {
        CFailingAllocation noMemory;
        EXPECT_EQ(EditLayerShrink(c, 4, nullptr), TAreaResult::kNoMemory);
    }
    EXPECT_EQ(MaskValues(image), before);
    EXPECT_EQ(c.TopLabel(), "");
    // A 32-bit layer is left alone.
    CTestContext colour(64, 64, kLayer32);
    EditLayerExtend(colour, 2, nullptr);
    EXPECT_EQ(colour.TopLabel(), "");
}

}  // namespace
}  // namespace vorn
