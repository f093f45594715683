/*
 * Drives the flood-fill wand, the selection move and the colour-range pick on small documents,
 * then runs tables of edit commands against two shared rules. The tests paint pixels straight into
 * a layer, call a command on the context, and compare the mask, the selection kind, the undo count
 * and label, and sometimes the order of recorded interface calls. A colour range takes two stages:
 * picks build up the document's range mask, and a separate command turns that into the selection.
 * The busy flag is shared outside the contexts, so a test that sets it has to clear it again
 * before the next setup.
 */
#include <gtest/gtest.h>

#include <functional>

#include "command_fixture.h"
#include "commands/color_range.h"
#include "commands/command_frame.h"
#include "commands/magic_wand.h"
#include "commands/select_commands.h"
#include "commands/select_move.h"
#include "commands/selection_frame.h"
#include "commands/shape_select.h"
#include "foundation/shape.h"
#include "support/failing_allocation.h"

namespace vorn {
namespace {

// The width has to stay a multiple of 10, because the colour-range test paints every tenth column
// and expects kW / 10 pixels (20 here). Both sides have to exceed 80 for the box to fit.
constexpr int kW = 200, kH = 150;

// A black square outline (40..80 both ways) on a 32-bit layer over white.
void DrawBox(CTestContext& c)
{
    CImageTile32& image = c.Layer().image32;
    // Both ends are included, so each side is 41 pixels long and encloses 41..79, which is 39
    // pixels each way. The counts in the wand test follow from these two numbers.
    for (int i = 40; i <= 80; ++i) {
        image.SetPixel(i, 40, 0xFF000000);
        image.SetPixel(i, 80, 0xFF000000);
        image.SetPixel(40, i, 0xFF000000);
        image.SetPixel(80, i, 0xFF000000);
    }
    // The pixels went directly into the layer image, so a composite cached earlier would still
    // show the layer without the box.
    c.document.ClearCompositeCache();
}

TEST(MagicWand, CompositeAreaInsideALineAndCombineModes)
{
    CTestContext c(kW, kH, kLayer32);
    DrawBox(c);
    EditSelectAuto(c, 60, 60, kCombineReplace, nullptr);
    EXPECT_EQ(c.TopLabel(), "Select (Auto)");
    // The fill starts inside the outline and stops at it: 39 * 39 = 1521 pixels, with none of the
    // line or of the white outside.
    EXPECT_EQ(CountSet(c.Mask()), 39 * 39);
    EXPECT_EQ(c.Selection().state, kSelectShape);
    EXPECT_TRUE(c.Selection().IsPresent());
    // The calls come in nested pairs, with the wait state ended before the command itself ends.
    EXPECT_EQ(c.calls, (std::vector<std::string>{"begin+", "lock", "wait", "unwait", "end"}));
    EXPECT_FALSE(IsEngineBusy());
    // Shift adds the line itself; Ctrl takes the inside away again.
    EditSelectAuto(c, 40, 40, kCombineAdd, nullptr);
    EXPECT_EQ(c.TopLabel(), "Select (+Auto)");
    EXPECT_EQ(CountSet(c.Mask()), 41 * 41);
    EditSelectAuto(c, 60, 60, kCombineSubtract, nullptr);
    EXPECT_EQ(c.TopLabel(), "Select (-Auto)");
    // 1681 - 1521 leaves 160 pixels, exactly the one-pixel outline (4 * 40, counting each corner
    // once).
    EXPECT_EQ(CountSet(c.Mask()), 41 * 41 - 39 * 39);
}

TEST(MagicWand, OutsideCancelAndUndoOfTheKind)
{
    CTestContext c(kW, kH, kLayer32);
    // Starting from the whole-canvas kind makes a wrongly replaced kind visible, since a completed
    // wand leaves kSelectShape.
    EditSelectAll(c);
    const int steps = c.undo.count;
    // Drops what the setup recorded, so the comparison below sees only the wand's own calls.
    c.calls.clear();
    EditSelectAuto(c, kW, 5, kCombineReplace, nullptr);  // outside the canvas
    EXPECT_EQ(c.undo.count, steps);
    // A start point at x = kW is one column past the last valid one. The command still closes what
    // it began, but takes no lock and shows no wait state.
    EXPECT_EQ(c.calls, (std::vector<std::string>{"begin+", "end"}));
    // The canvas is still blank, so the area around (5, 5) is all 30000 pixels and the fill lasts
    // long enough to reach a progress report. Drawing the box earlier would change that area.
    EditSelectAuto(c, 5, 5, kCombineReplace, [](TProgressInfo) { return false; });
    EXPECT_EQ(c.undo.count, steps);  // cancelled at the 256th seed
    EXPECT_EQ(c.Selection().state, kSelectAll);
    // A cancel is the user's own choice and gives no message, unlike running out of memory.
    EXPECT_TRUE(c.messages.empty());
    DrawBox(c);
    EditSelectAuto(c, 60, 60, kCombineReplace, nullptr);
    EXPECT_EQ(c.Selection().state, kSelectShape);
    c.Undo();
    EXPECT_EQ(c.Selection().state, kSelectAll);
    EXPECT_EQ(CountSet(c.Mask()), kW * kH);
}

// Without memory for its work mask the wand changes nothing and says so.
TEST(MagicWand, NoMemoryForTheWorkMaskIsTold)
{
    CTestContext c(kW, kH, kLayer32);
    DrawBox(c);
    // Both reference settings are tried, and each failure adds one message, hence the two expected
    // at the end.
    for (const uint8_t reference : {0, 1}) {
        c.options.wandReference = reference;
        {
            // The failure lasts only for this inner block, so the checks after it can allocate
            // again.
            CFailingAllocation noMemory;
            EditSelectAuto(c, 60, 60, kCombineReplace, nullptr);
        }
        EXPECT_EQ(c.TopLabel(), "");
        EXPECT_FALSE(c.Selection().IsPresent());
    }
    EXPECT_EQ(c.messages, std::vector<std::string>(2, "Not enough memory"));
}

TEST(MagicWand, LayerReferenceAtOffsetsAndExactValues)
{
    CTestContext c(kW, kH, kLayer8);
    c.options.wandReference = 1;
    // The widest threshold would let the neighbouring 101 in if it counted here. The result is
    // still only the ten pixels of value 100.
    c.options.wandThreshold = 255;
    CImageTile8& image = c.Layer().image8;
    for (int x = 0; x < 10; ++x) image.SetPixel(x, 0, 100);
    image.SetPixel(10, 0, 101);  // off by one: not taken on an 8-bit layer
    c.Layer().prop.ofsx = 50;
    c.Layer().prop.ofsy = 20;
    // Canvas point (52, 20) less the layer offset (50, 20) is layer pixel (2, 0), inside the
    // painted run 0..9. The mask is in canvas coordinates, so the run comes back as 50..59 on row
    // 20.
    EditSelectAuto(c, 52, 20, kCombineReplace, nullptr);
    EXPECT_EQ(SetPixelBounds(c.Mask()), NRECT(50, 20, 10, 1));

    CTestContext v(kW, kH, kLayerVector);
    v.options.wandReference = 1;
    // With a vector layer as the reference, the wand ends without recording a step.
    EditSelectAuto(v, 5, 5, kCombineReplace, nullptr);
    EXPECT_EQ(v.undo.count, 0);
}

TEST(SelectMove, MovesMaskAndLosesWhatLeavesTheCanvas)
{
    CTestContext c(kW, kH, kLayer32);
    // The size is passed twice: first in document pixels, then as the sides of the drag in the
    // window. They agree here because the view is not turned.
    EditSelectRect(c, 0, 0, 10, 10, 10, 10, kCombineReplace);
    EditSelectMove(c, 5, 5);
    EXPECT_EQ(c.TopLabel(), "Select (Move)");
    EXPECT_EQ(SetPixelBounds(c.Mask()), NRECT(5, 5, 10, 10));
    EXPECT_EQ(c.calls.back(), "unwait");
    EXPECT_NE(std::find(c.calls.begin(), c.calls.end(), "render"), c.calls.end());
    c.Undo();
    EXPECT_EQ(SetPixelBounds(c.Mask()), NRECT(0, 0, 10, 10));

    // Cut off at the canvas edge for good: moving back does not restore it.
    EditSelectRect(c, 10, 10, 30, 30, 30, 30, kCombineReplace);
    // Columns 10..39 move to -10..19 and only 0..19 stay. The move back by 20 therefore gives
    // 20..39, not the original 10..39.
    EditSelectMove(c, -20, 0);
    EXPECT_EQ(SetPixelBounds(c.Mask()), NRECT(0, 10, 20, 30));
    EditSelectMove(c, 20, 0);
    EXPECT_EQ(SetPixelBounds(c.Mask()), NRECT(20, 10, 20, 30));
    EditSelectMove(c, 1000, 0);
    EXPECT_EQ(CountSet(c.Mask()), 0);
    // When nothing is left on the canvas the kind is reset too, so no kind stands over an empty
    // mask.
    EXPECT_EQ(c.Selection().state, kSelectNone);
}

TEST(ColorRange, PickExtendRemoveAndSelect)
{
    CTestContext c(kW, kH, kLayer32);
    CImageTile32& image = c.Layer().image32;
    for (int x = 0; x < kW; x += 10) image.SetPixel(x, 5, 0xFFFF0000);  // red, unconnected
    image.SetPixel(3, 100, 0xFF00FF00);
    c.document.ClearCompositeCache();
    PickColorRange(c, 0, 5, nullptr);
    // All 20 red pixels are found although none touch, so the pick goes by colour over the whole
    // canvas and not by connected area.
    EXPECT_EQ(CountSet(c.document.rangeMask), kW / 10);
    // Picks change only the range mask and record no undo step; the step comes with
    // EditSelectRange.
    EXPECT_EQ(c.undo.count, 0);
    c.noKeyDown = false;  // Shift held: extend
    PickColorRange(c, 3, 100, nullptr);
    EXPECT_EQ(CountSet(c.document.rangeMask), kW / 10 + 1);
    c.controlDown = true;  // Ctrl held: remove the clicked colour
    PickColorRange(c, 0, 5, nullptr);
    // Removing red leaves the one green pixel. The plain click further down drops that green again
    // and returns to 20.
    EXPECT_EQ(CountSet(c.document.rangeMask), 1);
    c.noKeyDown = true;
    c.controlDown = false;
    PickColorRange(c, 0, 5, nullptr);  // a plain click replaces
    EXPECT_EQ(CountSet(c.document.rangeMask), kW / 10);
    EXPECT_FALSE(IsEngineBusy());

    EditSelectAll(c);
    // Cleared after the setup edit, so the check below shows whether EditSelectRange itself marks
    // the document as modified.
    c.document.modified = false;
    EditSelectRange(c);
    EXPECT_EQ(c.TopLabel(), "Select (Range)");
    EXPECT_EQ(c.Selection().state, kSelectShape);
    EXPECT_EQ(CountSet(c.Mask()), kW / 10);
    // The range mask is used up when it becomes the selection, and the undo below restores the
    // selection without bringing the range back.
    EXPECT_EQ(c.document.rangeMask.CountTiles(), 0);
    EXPECT_FALSE(c.document.modified);
    c.Undo();
    EXPECT_EQ(c.Selection().state, kSelectAll);
    EXPECT_EQ(c.document.rangeMask.CountTiles(), 0);
}

TEST(ColorRange, ToleranceAtMostAndControlSampledPerPixel)
{
    CTestContext c(kW, kH, kLayer32);
    c.options.colorRangeTolerance = 2;
    c.Layer().image32.SetPixel(1, 1, 0xFFFFFFF7);  // blue 8 off white: difference 2
    c.Layer().image32.SetPixel(2, 1, 0xFFFFFFF3);  // 12 off: difference 3
    c.document.ClearCompositeCache();
    PickColorRange(c, 0, 0, nullptr);
    EXPECT_EQ(c.document.rangeMask.GetPixel(1, 1), 255);
    EXPECT_EQ(c.document.rangeMask.GetPixel(2, 1), 0);
    // The limit is inclusive: difference 2 equals the tolerance and is taken, difference 3 is not.
    // So all 30000 pixels but one are in the range.
    EXPECT_EQ(CountSet(c.document.rangeMask), kW * kH - 1);
}

// Every edit returns at once while a long command holds the busy flag, also
// those that do not set it themselves; layer edits refuse hidden and locked
// layers. Nothing is changed and nothing is recorded.
TEST(CommandRefusals, BusyHiddenAndLockedChangeNothing)
{
    CImageTile8 cover;
    ASSERT_TRUE(cover.Resize(kW, kH));
    TSpanOp fill;
    fill.value = 255;
    cover.SpanFillRect(fill, 10, 10, 10, 10);
    struct TCase {
        const char* name;
        std::function<void(CTestContext&)> run;
        // Marks commands that write to the layer; only these are also run against a hidden and a
        // locked layer.
        bool layerEdit;
    };
    const TCase cases[] = {
        {"clear", [](CTestContext& c) { EditSelectClear(c); }, false},
        {"all", [](CTestContext& c) { EditSelectAll(c); }, false},
        {"inverse", [](CTestContext& c) { EditSelectInverse(c); }, false},
        {"to rect", [](CTestContext& c) { EditSelectToRect(c, nullptr); }, false},
        {"trim", [](CTestContext& c) { EditTrimToSelection(c, nullptr); }, false},
        {"rect", [](CTestContext& c) { EditSelectRect(c, 1, 1, 5, 5, 5, 5, 0); }, false},
        {"ellipse", [](CTestContext& c) { EditSelectEllipse(c, 1, 1, 5, 5, 5, 5, 0); }, false},
        {"polygon", [](CTestContext& c) {
             // EditSelectPolygon empties the list it is given, so the points are built anew inside
             // the call.
             CShape s;
             s.points = {{1, 1}, {9, 1}, {5, 9}};
             EditSelectPolygon(c, s, 0);
         }, false},
        {"wand", [](CTestContext& c) { EditSelectAuto(c, 5, 5, 0, nullptr); }, false},
        {"move", [](CTestContext& c) { EditSelectMove(c, 3, 3); }, false},
        {"range pick", [](CTestContext& c) { PickColorRange(c, 5, 5, nullptr); }, false},
        {"range", [](CTestContext& c) { EditSelectRange(c); }, false},
        {"fill", [&](CTestContext& c) { FillActiveLayerThroughMask(c, cover, 0xFF000000, "Fill (Rect)"); }, true},
    };
    enum TRefusal { kBusy, kHidden, kLocked };
    for (const TCase& k : cases) {
        for (TRefusal refusal : {kBusy, kHidden, kLocked}) {
            if (refusal != kBusy && !k.layerEdit) continue;
            CTestContext c(kW, kH, kLayer8);
            // Gives clear, inverse, move and trim something they would visibly change. It has to
            // come before the busy flag is set, or this edit would be refused as well.
            EditSelectRect(c, 20, 20, 30, 30, 30, 30, kCombineReplace);
            const auto mask = MaskValues(c.Mask());
            const int steps = c.undo.count;
            const int rangeTiles = c.document.rangeMask.CountTiles();
            if (refusal == kHidden) c.Layer().prop.visible = false;
            if (refusal == kLocked) c.Layer().prop.locked = true;
            if (refusal == kBusy) SetEngineBusy(true);
            k.run(c);
            // A refused command must leave the flag as it found it: still set when another command
            // holds it, and not left set after a hidden or locked refusal.
            EXPECT_EQ(IsEngineBusy(), refusal == kBusy) << k.name;
            // Without this reset the next round's setup selection would be refused.
            SetEngineBusy(false);
            EXPECT_EQ(c.undo.count, steps) << k.name << ' ' << refusal;
            EXPECT_EQ(MaskValues(c.Mask()), mask) << k.name << ' ' << refusal;
            EXPECT_EQ(c.Layer().image8.CountTiles(), 0) << k.name << ' ' << refusal;
            EXPECT_EQ(c.document.rangeMask.CountTiles(), rangeTiles) << k.name;
            EXPECT_EQ(c.document.width, kW) << k.name;
        }
    }
    // The fill runs on a visible, unlocked layer.
    CTestContext c(kW, kH, kLayer8);
    // The same call with the same cover now succeeds, which shows that the refusals above came
    // from the busy, hidden or locked state and not from the arguments.
    EXPECT_TRUE(FillActiveLayerThroughMask(c, cover, 0xFF000000, "Fill (Rect)"));
    EXPECT_EQ(c.Layer().image8.GetPixel(12, 12), 255);
    EXPECT_EQ(c.TopLabel(), "Fill (Rect)");
}

}  // namespace
}  // namespace vorn

namespace vorn {
namespace {

// Undoing any selection command brings back the mask value for value and
// the kind it had, from a soft free-form selection and from a whole-canvas one.
TEST(SelectionUndo, EveryCommandRestoresMaskAndKind)
{
    struct TCase {
        const char* name;
        std::function<void(CTestContext&)> run;
    };
    const TCase cases[] = {
        {"clear", [](CTestContext& c) { EditSelectClear(c); }},
        {"all", [](CTestContext& c) { EditSelectAll(c); }},
        {"inverse", [](CTestContext& c) { EditSelectInverse(c); }},
        {"to rect", [](CTestContext& c) { EditSelectToRect(c, nullptr); }},
        {"rect", [](CTestContext& c) { EditSelectRect(c, 5, 5, 50, 40, 50, 40, kCombineReplace); }},
        {"+rect", [](CTestContext& c) { EditSelectRect(c, 5, 5, 50, 40, 50, 40, kCombineAdd); }},
        {"-ellipse", [](CTestContext& c) { EditSelectEllipse(c, 30, 30, 60, 50, 60, 50, kCombineSubtract); }},
        {"polygon", [](CTestContext& c) {
             CShape s;
             s.points = {{10, 10}, {150, 20}, {60, 120}};
             EditSelectPolygon(c, s, kCombineAdd);
         }},
        {"wand", [](CTestContext& c) { EditSelectAuto(c, 5, 5, kCombineReplace, nullptr); }},
        {"move", [](CTestContext& c) { EditSelectMove(c, 17, -9); }},
        {"range", [](CTestContext& c) {
             // The pick records no step of its own, so this pair still counts as the single step
             // checked below.
             PickColorRange(c, 5, 5, nullptr);
             EditSelectRange(c);
         }},
    };
    for (const TCase& k : cases) {
        for (bool whole : {false, true}) {
            CTestContext c(kW, kH, kLayer32);
            // Gives the ellipse partly selected edge pixels, so undo has to restore values between
            // 0 and 255 and not just which pixels are set.
            c.options.selectAntialias = true;
            if (whole) {
                EditSelectAll(c);
            } else {
                EditSelectEllipse(c, 20, 20, 90, 70, 90, 70, kCombineReplace);
                EditSelectRect(c, 100, 60, 40, 40, 40, 40, kCombineAdd);
            }
            const auto mask = MaskValues(c.Mask());
            const uint8_t kind = c.Selection().state;
            const int steps = c.undo.count;
            k.run(c);
            // One step is expected even where the mask does not change, such as selecting all when
            // everything is already selected.
            EXPECT_EQ(c.undo.count, steps + 1) << k.name;
            // An opposite edit would not be enough here: moving the whole-canvas selection by (17,
            // -9) loses 17 columns and 9 rows at the edges, and undo has to bring them back.
            c.Undo();
            EXPECT_EQ(c.Selection().state, kind) << k.name << ' ' << whole;
            EXPECT_TRUE(MaskValues(c.Mask()) == mask) << k.name << ' ' << whole;
            EXPECT_EQ(c.Selection().IsPresent(), true) << k.name;
        }
    }
}

}  // namespace
}  // namespace vorn
