#include "commands/selection_fill.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "command_fixture.h"
#include "commands/edit_change.h"
#include "document/notify.h"
#include "support/failing_allocation.h"
#include "whole_or_nothing.h"

namespace vorn {
namespace {

void Select(CTestContext& c, int x, int y, int w, int h, uint8_t value) { c.SelectMaskRect(x, y, w, h, value); }

TEST(SelectionFill, EachDepthPaintsByItsInkRule)
{
    CTestContext c32(300, 200, kLayer32);
    Select(c32, 10, 10, 20, 20, 128);
    EXPECT_EQ(EditFillSelected(c32, 0xFFFF0000), kChangeLayerContent);
    EXPECT_EQ(c32.TopLabel(), "Fill (Selected)");
    EXPECT_EQ(c32.Layer().image32.GetPixel(15, 15), 0x80FF0000u);  // colour at alpha 128 over nothing
    EXPECT_EQ(c32.Layer().image32.GetPixel(5, 5), 0u);

    CTestContext c8(300, 200, kLayer8);
    Select(c8, 10, 10, 20, 20, 255);
    EditFillSelected(c8, 0xFFFF0000);
    EXPECT_EQ(c8.Layer().image8.GetPixel(15, 15), 179);  // 255 - luminance 76

    CTestContext c1(300, 200, kLayer1);
    Select(c1, 10, 10, 20, 20, 128);
    EditFillSelected(c1, 0xFFFFFFFF);  // white still sets ink
    EXPECT_EQ(c1.Layer().image1.GetPixel(15, 15), 1);
    EXPECT_EQ(c1.Layer().image1.GetPixel(35, 15), 0);
}

TEST(SelectionFill, WithoutSelectionWholeLayerAndUndo)
{
    CTestContext c(300, 200, kLayer32);
    c.Layer().image32.SetPixel(3, 3, 0xFF00FF00);
    EditFillSelected(c, 0xFF112233);
    EXPECT_EQ(c.Layer().image32.CountTiles(), c.Layer().image32.gridColumns * c.Layer().image32.gridRows);
    EXPECT_EQ(c.Layer().image32.GetPixel(299, 199), 0xFF112233u);
    c.Undo();
    EXPECT_EQ(c.Layer().image32.GetPixel(3, 3), 0xFF00FF00u);
    EXPECT_EQ(c.Layer().image32.CountTiles(), 1);
    // Clear without a selection leaves no tile; undo restores it.
    EditClearSelected(c);
    EXPECT_EQ(c.Layer().image32.CountTiles(), 0);
    EXPECT_EQ(c.TopLabel(), "Clear (Selected)");
    c.Undo();
    EXPECT_EQ(c.Layer().image32.GetPixel(3, 3), 0xFF00FF00u);
}

TEST(SelectionFill, ClearFreesEmptiedTilesOnly)
{
    CTestContext c(300, 200, kLayer32);
    TSpanOp32 paint;
    paint.color = 0xFF0000FF;
    c.Layer().image32.FillRect(paint, 0, 0, 256, 128);
    Select(c, 0, 0, 128, 128, 255);
    Select(c, 128, 0, 50, 50, 255);
    EXPECT_EQ(EditClearSelected(c), kChangeLayerContent);
    EXPECT_EQ(c.Layer().image32.PeekTile(0, 0), nullptr);
    ASSERT_NE(c.Layer().image32.PeekTile(1, 0), nullptr);
    EXPECT_EQ(c.Layer().image32.GetPixel(140, 10), 0u);
    EXPECT_EQ(c.Layer().image32.GetPixel(200, 10), 0xFF0000FFu);
}

TEST(SelectionFill, MovedLayerIsFilledWhereTheSelectionShows)
{
    CTestContext c(300, 200, kLayer8);
    c.Layer().prop.ofsx = 40;
    c.Layer().prop.ofsy = 10;
    Select(c, 100, 50, 10, 10, 255);
    EditFillSelected(c, 0xFF000000);
    EXPECT_EQ(SetPixelBounds(c.Layer().image8), NRECT(60, 40, 10, 10));
    EditClearSelected(c);
    EXPECT_EQ(c.Layer().image8.CountTiles(), 0);
}

TEST(SelectionFill, BorderKindsAndWidths)
{
    struct TCase {
        int kind, width;
        NRECT outer;     // the band's outer bounds
        int innerSide;   // the untouched square inside, 0 when the band fills it
    } cases[] = {
        {0, 3, NRECT(50, 50, 20, 20), 14},
        {1, 3, NRECT(47, 47, 26, 26), 20},
        {2, 5, NRECT(47, 47, 26, 26), 16},  // grown by 3, shrunk by 2
        {2, 1, NRECT(49, 49, 22, 22), 20},  // grown by 1, shrunk by 0
    };
    for (const TCase& t : cases) {
        SCOPED_TRACE(t.kind * 100 + t.width);
        CTestContext c(200, 150, kLayer8);
        Select(c, 50, 50, 20, 20, 255);
        EXPECT_EQ(EditFillBorder(c, 0xFF000000, t.kind, t.width, nullptr), kChangeLayerContent);
        EXPECT_EQ(c.TopLabel(), "Fill (Border)");
        EXPECT_EQ(SetPixelBounds(c.Layer().image8), t.outer);
        EXPECT_EQ(CountSet(c.Layer().image8), t.outer.width * t.outer.height - t.innerSide * t.innerSide);
        c.Undo();
        EXPECT_EQ(c.Layer().image8.CountTiles(), 0);
    }
    CTestContext c(200, 150, kLayer8);
    EXPECT_EQ(EditFillBorder(c, 0xFF000000, 0, 3, nullptr), 0u);  // no selection
    Select(c, 50, 50, 20, 20, 255);
    EXPECT_EQ(EditFillBorder(c, 0xFF000000, 1, 3, [](TProgressInfo) { return false; }), 0u);
    EXPECT_EQ(c.TopLabel(), "");
}

// Every pixel of a raster layer, row by row.
std::vector<uint32_t> LayerPixels(const CMangaLayer& layer)
{
    std::vector<uint32_t> pixels;
    for (int y = 0; y < layer.GetHeight(); ++y)
        for (int x = 0; x < layer.GetWidth(); ++x)
            pixels.push_back(layer.kind == kLayer32  ? layer.image32.GetPixel(x, y)
                             : layer.kind == kLayer8 ? layer.image8.GetPixel(x, y)
                                                     : layer.image1.GetPixel(x, y));
    return pixels;
}

void MarkOnePixel(CMangaLayer& layer)
{
    if (layer.kind == kLayer32) layer.image32.SetPixel(3, 3, 0xFF00FF00);
    if (layer.kind == kLayer8) layer.image8.SetPixel(3, 3, 77);
    if (layer.kind == kLayer1) layer.image1.SetPixel(3, 3, 1);
}

// Under transparency protection the fills recolour what is drawn and keep
// every pixel's alpha: transparent pixels and absent tiles stay as they
// were, with a selection, without one and through the border band. Undo
// gives the layer back exactly.
TEST(SelectionFill, ProtectedTransparencyIsKept)
{
    enum TFillPath { kThroughSelection, kWholeLayer, kBorderBand };
    for (const TFillPath path : {kThroughSelection, kWholeLayer, kBorderBand}) {
        SCOPED_TRACE(path);
        CTestContext c(300, 200, kLayer32);
        CMangaLayer& layer = c.Layer();
        layer.prop.protectAlpha = true;
        layer.image32.SetPixel(40, 40, 0xFF00FF00);  // opaque line
        layer.image32.SetPixel(41, 40, 0x8000FF00);  // its soft edge
        if (path != kWholeLayer) Select(c, 30, 30, 20, 20, 255);
        const std::vector<uint32_t> before = LayerPixels(layer);
        const uint32_t result =
            path == kBorderBand ? EditFillBorder(c, 0xFF112233, 2, 40, nullptr) : EditFillSelected(c, 0xFF112233);
        EXPECT_EQ(result, kChangeLayerContent);
        EXPECT_EQ(layer.image32.GetPixel(40, 40), 0xFF112233u);
        EXPECT_EQ(layer.image32.GetPixel(41, 40), 0x80112233u);
        EXPECT_EQ(layer.image32.GetPixel(35, 35) >> 24, 0u);
        EXPECT_EQ(layer.image32.GetPixel(250, 150), 0u);
        EXPECT_EQ(layer.image32.CountTiles(), 1);
        c.Undo();
        EXPECT_EQ(LayerPixels(layer), before);
    }
}

// Memory running out at any point of a fill never leaves the layer partly
// filled under a step that claims the fill: either the fill is whole and
// recorded, or the layer is as it was, the steps before it stand and the
// person is told. Whole-layer fills and
// fills through a selection, at each depth.
TEST(SelectionFill, AFillShortOfMemoryIsTakenBackWhole)
{
    for (const uint8_t kind : {kLayer32, kLayer8, kLayer1}) {
        for (const bool selected : {false, true}) {
            auto fill = [&](int allowed, std::vector<uint32_t>& before) {
                auto c = std::make_unique<CTestContext>(300, 260, kind);
                MarkOnePixel(c->Layer());
                c->undo.PushLayerProp(0, c->Layer().prop, "Earlier");
                if (selected) Select(*c, 50, 20, 220, 220, 255);
                before = LayerPixels(c->Layer());
                std::unique_ptr<CFailingAllocation> fail;
                if (allowed >= 0) fail = std::make_unique<CFailingAllocation>(allowed);
                EditFillSelected(*c, 0xFF000000);
                return c;
            };
            std::vector<uint32_t> before;
            const std::vector<uint32_t> filled = LayerPixels(fill(-1, before)->Layer());
            bool sawShort = false, sawRecorded = false;
            for (int allowed = 0; allowed < 400 && !sawRecorded; ++allowed) {
                const auto c = fill(allowed, before);
                const std::vector<uint32_t> after = LayerPixels(c->Layer());
                if (after == filled) {
                    sawRecorded = c->TopLabel() == "Fill (Selected)";
                    continue;
                }
                // The fill's own step could not be kept: the history is
                // emptied and says so, as for every edit.
                if (c->TopLabel().empty()) continue;
                sawShort = true;
                SCOPED_TRACE(std::to_string(kind) + (selected ? " selected, " : " whole, ") + std::to_string(allowed));
                EXPECT_EQ(after, before);
                EXPECT_EQ(c->TopLabel(), "Earlier");
                EXPECT_FALSE(c->messages.empty());
            }
            EXPECT_TRUE(sawShort && sawRecorded) << int{kind} << selected;
        }
    }
}

// A border fill that found no memory for its band used to do nothing
// without a word. Short of memory at any point it now paints the whole band
// or leaves the layer as it was and says so, at each depth.
TEST(SelectionFill, ABorderShortOfMemoryIsToldOrFilledWhole)
{
    for (const uint8_t kind : {kLayer32, kLayer8, kLayer1}) {
        SCOPED_TRACE(int{kind});
        ExpectWholeOrNothing(
            [kind] {
                auto c = std::make_unique<CTestContext>(200, 150, kind);
                Select(*c, 100, 40, 60, 60, 255);
                return c;
            },
            [](CTestContext& c) { EditFillBorder(c, 0xFF000000, 2, 5, nullptr); }, "Fill (Border)");
    }
}

TEST(SelectionFill, RefusedOnHiddenLockedAndBusy)
{
    CTestContext c(100, 100, kLayer32);
    Select(c, 10, 10, 10, 10, 255);
    c.Layer().prop.visible = false;
    EXPECT_EQ(EditFillSelected(c, 0xFF000000), 0u);
    EXPECT_EQ(EditClearSelected(c), 0u);
    EXPECT_EQ(EditFillBorder(c, 0xFF000000, 0, 1, nullptr), 0u);
    c.Layer().prop.visible = true;
    c.Layer().prop.locked = true;
    EXPECT_EQ(EditFillSelected(c, 0xFF000000), 0u);
    c.Layer().prop.locked = false;
    SetEngineBusy(true);
    EXPECT_EQ(EditFillSelected(c, 0xFF000000), 0u);
    EXPECT_EQ(EditClearSelected(c), 0u);
    SetEngineBusy(false);
    EXPECT_EQ(c.TopLabel(), "");
    EXPECT_EQ(c.Layer().image32.CountTiles(), 0);
}

}  // namespace
}  // namespace vorn
