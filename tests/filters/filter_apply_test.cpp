#include "filters/filter_apply.h"

#include <gtest/gtest.h>

#include "commands/command_fixture.h"
#include "filters/colour_filters.h"
#include "foundation/gauss_blur.h"
#include "foundation/progress_window.h"
#include "support/failing_allocation.h"
#include "support/tile_pixels.h"

namespace vorn {
namespace {

TFilterKernels Poster2()
{
    TFilterKernels k;
    k.on32 = [](const TFilterArea& area, CImageTile32& image) { return FilterPoster32(area, image, 2); };
    k.on8 = [](const TFilterArea& area, CImageTile8& image) { return FilterPoster8(area, image, 2); };
    return k;
}

void FillLayer32(CTestContext& c, TBpp32 colour)
{
    for (int y = 0; y < c.Layer().image32.height; ++y)
        for (int x = 0; x < c.Layer().image32.width; ++x) c.Layer().image32.SetPixel(x, y, colour);
}

TEST(FilterApply, ASelectionOnAnOffsetLayerChangesExactlyTheSelectedPixels)
{
    CTestContext c(300, 200, kLayer32);
    FillLayer32(c, 0xFF606060);
    c.Layer().prop.ofsx = 50;
    c.Layer().prop.ofsy = -20;
    c.SelectMaskRect(140, 30, 10, 5, 255);  // canvas pixels: layer (90..99, 50..54)
    const std::vector<TBpp32> before = Pixels(c.Layer().image32);
    ASSERT_EQ(ApplyFilter(c, "Poster", Poster2()), TFilterOutcome::kApplied);
    EXPECT_EQ(c.TopLabel(), "Filter (Poster)");
    for (int y = 0; y < 200; ++y)
        for (int x = 0; x < 300; ++x) {
            const bool selected = x >= 90 && x < 100 && y >= 50 && y < 55;
            ASSERT_EQ(c.Layer().image32.GetPixel(x, y), selected ? 0xFF000000u : 0xFF606060u) << x << "," << y;
        }
    c.Undo();
    EXPECT_EQ(Pixels(c.Layer().image32), before);
}

TEST(FilterApply, NoMemoryLeavesLayerAndHistoryAsTheyWere)
{
    CTestContext c(300, 200, kLayer8);
    c.Layer().image8.SetPixel(5, 5, 200);
    TFilterKernels gauss;
    gauss.on8 = [](const TFilterArea& area, CImageTile8& image) { return GaussBlur8(area, image, image, 3.0); };
    for (const int allowed : {0, 1, 3}) {
        TFilterOutcome outcome;
        {
            CFailingAllocation failing(allowed);
            outcome = ApplyFilter(c, "Gauss", gauss);
        }
        EXPECT_EQ(outcome, TFilterOutcome::kNoMemory) << allowed;
        EXPECT_EQ(c.Layer().image8.GetPixel(5, 5), 200);
        EXPECT_EQ(c.Layer().image8.GetPixel(6, 5), 0);
        EXPECT_EQ(c.TopLabel(), "");
    }
    EXPECT_EQ(c.messages, std::vector<std::string>(3, "Not enough memory"));
    EXPECT_EQ(c.calls.back(), "end");
}

TEST(FilterApply, ACancelLeavesLayerAndHistoryAsTheyWere)
{
    CTestContext c(300, 300, kLayer32);
    FillLayer32(c, 0xFF808080);
    c.Layer().image32.SetPixel(10, 10, 0xFF000000);
    TProgressWindowHooks hooks;
    hooks.callback = [](TProgressInfo info) { return info.percent < 20; };
    InstallProgressWindow(hooks);
    TFilterKernels gauss;
    gauss.on32 = [](const TFilterArea& area, CImageTile32& image) { return GaussBlur32(area, image, image, 2.0); };
    const TFilterOutcome outcome = ApplyFilter(c, "Gauss", gauss, true);
    InstallProgressWindow(TProgressWindowHooks());
    EXPECT_EQ(outcome, TFilterOutcome::kCancelled);
    EXPECT_EQ(c.Layer().image32.GetPixel(10, 10), 0xFF000000u);
    EXPECT_EQ(c.TopLabel(), "");
    EXPECT_TRUE(c.messages.empty());
    EXPECT_EQ(c.calls, (std::vector<std::string>{"begin+", "end"}));
}

TEST(FilterApply, DepthsTheFilterLeavesAloneRecordNothing)
{
    CTestContext bits(100, 100, kLayer1);
    EXPECT_EQ(ApplyFilter(bits, "Poster", Poster2()), TFilterOutcome::kNotApplied);
    CTestContext vector(100, 100, kLayerVector);
    EXPECT_EQ(ApplyFilter(vector, "Poster", Poster2()), TFilterOutcome::kNotApplied);
    EXPECT_EQ(bits.TopLabel(), "");
    EXPECT_TRUE(bits.calls.empty());
    // Without changes the step is still recorded.
    CTestContext ink(100, 100, kLayer8);
    TFilterKernels identity;
    identity.on8 = [](const TFilterArea& area, CImageTile8& image) { return FilterPoster8(area, image, 256); };
    EXPECT_EQ(ApplyFilter(ink, "Level", identity), TFilterOutcome::kApplied);
    EXPECT_EQ(ink.TopLabel(), "Filter (Level)");
}

}  // namespace
}  // namespace vorn
