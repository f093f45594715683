#include "filters/filter_apply.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "commands/command_fixture.h"
#include "commands/select_commands.h"
#include "commands/whole_or_nothing.h"
#include "filters/colour_filters.h"
#include "filters/line_blurs.h"
#include "filters/mosaic.h"
#include "foundation/gauss_blur.h"
#include "foundation/progress_window.h"
#include "support/failing_allocation.h"
#include "support/packed_tiles.h"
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

// Mended: under select-all the colour filters also changed the pixels of a
// layer past the right and bottom canvas edge (as a paste or a turn leaves
// a layer larger than the canvas), which a layer move then showed.
TEST(FilterApply, SelectAllLeavesThePixelsPastTheCanvasAlone)
{
    CTestContext c(200, 100, kLayer32);
    ASSERT_TRUE(c.Layer().image32.Resize(300, 250));
    FillLayer32(c, 0xFF606060);
    EditSelectAll(c);
    ASSERT_EQ(ApplyFilter(c, "Poster", Poster2()), TFilterOutcome::kApplied);
    for (int y = 0; y < 250; ++y)
        for (int x = 0; x < 300; ++x) {
            const bool onCanvas = x < 200 && y < 100;
            ASSERT_EQ(c.Layer().image32.GetPixel(x, y), onCanvas ? 0xFF000000u : 0xFF606060u) << x << "," << y;
        }
}

// On a transparency-protected layer the blurs and the mosaic recolour what
// is drawn but no pixel's alpha changes: the drawing does not spread into
// the transparency around it, nor do half-transparent pixels change their
// cover. Undo gives the layer back exactly.
TEST(FilterApply, ProtectedTransparencyIsKept)
{
    TFilterKernels gauss;
    gauss.on32 = [](const TFilterArea& area, CImageTile32& image) { return GaussBlur32(area, image, image, 3.0); };
    TMosaicParam cells;
    cells.cellWidth = cells.cellHeight = 8;
    const struct {
        const char* name;
        TFilterKernels kernels;
    } filters[] = {{"Gauss", gauss}, {"Mosaic", MosaicKernels(cells)}};
    for (const auto& f : filters) {
        SCOPED_TRACE(f.name);
        CTestContext c(300, 200, kLayer32);
        CMangaLayer& layer = c.Layer();
        layer.prop.protectAlpha = true;
        for (int y = 40; y < 60; ++y)
            for (int x = 40; x < 60; ++x) layer.image32.SetPixel(x, y, x < 50 ? 0xFFFF0000 : 0xFF0000FF);
        layer.image32.SetPixel(60, 45, 0x800000FF);
        const std::vector<TBpp32> before = Pixels(layer.image32);
        ASSERT_EQ(ApplyFilter(c, f.name, f.kernels), TFilterOutcome::kApplied);
        const std::vector<TBpp32> after = Pixels(layer.image32);
        ASSERT_EQ(after.size(), before.size());
        for (size_t i = 0; i < after.size(); ++i) ASSERT_EQ(after[i] >> 24, before[i] >> 24) << i;
        EXPECT_EQ(layer.image32.GetPixel(39, 45), 0u);
        EXPECT_NE(layer.image32.GetPixel(49, 45), 0xFFFF0000u);  // the colours did mix
        EXPECT_EQ(layer.image32.CountTiles(), 1);
        c.Undo();
        EXPECT_EQ(Pixels(layer.image32), before);
    }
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

// Runs `apply` on documents from `make`, first with memory to spare, then
// short of memory at one allocation after another (past the first few ever
// farther apart) until it goes through. Before that, it leaves the pixels as
// they were and says so; then they are those made with memory to spare,
// whether or not the history could keep its step.
void ExpectFilteredWholeOrNot(const std::function<std::unique_ptr<CTestContext>()>& make,
                              const std::function<TFilterOutcome(CTestContext&)>& apply)
{
    const std::unique_ptr<CTestContext> spare = make();
    ASSERT_EQ(apply(*spare), TFilterOutcome::kApplied);
    const std::vector<uint32_t> done = DocumentPixels(*spare);
    for (int allowed = 0;; allowed += 1 + allowed / 16) {
        SCOPED_TRACE("allowed " + std::to_string(allowed));
        const std::vector<uint32_t> before = DocumentPixels(*make());  // reading inflates packed tiles
        const std::unique_ptr<CTestContext> c = make();
        TFilterOutcome outcome;
        {
            CFailingAllocation failing(allowed);
            outcome = apply(*c);
        }
        if (outcome == TFilterOutcome::kApplied) {
            EXPECT_TRUE(DocumentPixels(*c) == done);
            return;
        }
        ASSERT_EQ(outcome, TFilterOutcome::kNoMemory);
        EXPECT_TRUE(DocumentPixels(*c) == before);
        EXPECT_EQ(c->messages.size(), 1u);
    }
}

// Filters short of memory at any point, on a layer drawn on and on one of an
// opened page whose tiles are still packed (read as empty when they cannot
// be inflated), filter the whole layer or leave it as it was and say so;
// never half filtered.
TEST(FilterApply, AFilterShortOfMemoryLeavesTheLayerWhole)
{
    const TMotionBlurParam motion{3.0, 0.5};
    const TRadialBlurParam radial{6.0, 40, 60};
    TFilterKernels kernels[4];
    kernels[0].on32 = [](const TFilterArea& area, CImageTile32& image) { return GaussBlur32(area, image, image, 2.0); };
    kernels[0].on8 = [](const TFilterArea& area, CImageTile8& image) { return GaussBlur8(area, image, image, 2.0); };
    kernels[1].on32 = [&](const TFilterArea& area, CImageTile32& image) { return MotionBlur32(area, image, motion); };
    kernels[1].on8 = [&](const TFilterArea& area, CImageTile8& image) { return MotionBlur8(area, image, motion); };
    kernels[2].on32 = [&](const TFilterArea& area, CImageTile32& image) { return RadialBlur32(area, image, radial); };
    kernels[2].on8 = [&](const TFilterArea& area, CImageTile8& image) { return RadialBlur8(area, image, radial); };
    kernels[3] = Poster2();
    // Ink on both sides of a tile corner, so that a blur reaches into tiles
    // the layer has not got.
    auto layer = [](uint8_t kind, bool packed) {
        auto c = std::make_unique<CTestContext>(200, 140, kind);
        for (int y = 120; y < 136; ++y)
            for (int x = 120; x < 136; ++x) {
                if (kind == kLayer32) c->Layer().image32.SetPixel(x, y, 0xFF000000u | (x * 0x010203u + y));
                else c->Layer().image8.SetPixel(x, y, static_cast<uint8_t>(x + y));
            }
        if (packed && kind == kLayer32) KeepTilesPacked(c->Layer().image32);
        if (packed && kind == kLayer8) KeepTilesPacked(c->Layer().image8);
        return c;
    };
    for (const uint8_t kind : {kLayer32, kLayer8})
        for (const bool packed : {false, true})
            for (int k = 0; k < 4; ++k) {
                SCOPED_TRACE("kind " + std::to_string(kind) + (packed ? " packed" : "") + ", kernel " +
                             std::to_string(k));
                ExpectFilteredWholeOrNot([&] { return layer(kind, packed); },
                                         [&](CTestContext& c) { return ApplyFilter(c, "F", kernels[k]); });
            }
}

}  // namespace
}  // namespace vorn
