#include "commands/select_commands.h"

#include <gtest/gtest.h>

#include "command_fixture.h"
#include "commands/edit_change.h"
#include "commands/select_edge.h"
#include "commands/select_move.h"
#include "commands/selection_frame.h"
#include "commands/shape_select.h"
#include "foundation/numeric.h"
#include "foundation/shape.h"
#include "support/failing_allocation.h"
#include "whole_or_nothing.h"

namespace vorn {
namespace {

constexpr int kW = 300, kH = 200;

struct SelectCommands : ::testing::Test {
    CTestContext c{kW, kH, kLayer32};

    void SelectRect(double x, double y, double w, double h, uint8_t mode = kCombineReplace)
    {
        EditSelectRect(c, x, y, w, h, std::fabs(w), std::fabs(h), mode);
    }
    // A soft-edged free-form selection: a square of value 100 with a 255 core.
    void SelectSoft()
    {
        TSpanOp fill;
        fill.value = 100;
        c.Mask().SpanFillRect(fill, 10, 10, 30, 30);
        fill.value = 255;
        c.Mask().SpanFillRect(fill, 15, 15, 20, 20);
        c.Selection().ants.Build(c.Mask());
        c.Selection().state = kSelectShape;
    }
};

TEST_F(SelectCommands, ReversedDragSelectsHardRectangle)
{
    SelectRect(100, 80, -60, -60);
    EXPECT_EQ(SetPixelBounds(c.Mask()), NRECT(40, 20, 60, 60));
    EXPECT_EQ(CountSet(c.Mask()), 3600);
    EXPECT_EQ(c.Mask().GetPixel(40, 20), 255);
    EXPECT_EQ(c.Selection().state, kSelectRect);
    EXPECT_EQ(c.TopLabel(), "Select (Rect)");
    // The outline is the rectangle's border: 2 (60 + 60) unit edges.
    EXPECT_EQ(c.Selection().ants.segments.size(), 240u);
}

TEST_F(SelectCommands, RectangleCombineModesAndClipping)
{
    SelectRect(-50, -50, 100, 100);  // partly outside: clipped
    EXPECT_EQ(SetPixelBounds(c.Mask()), NRECT(0, 0, 50, 50));
    SelectRect(100, 100, 20, 20, kCombineAdd);
    EXPECT_EQ(c.TopLabel(), "Select (+Rect)");
    EXPECT_EQ(c.Selection().state, kSelectShape);
    EXPECT_EQ(c.Mask().GetPixel(110, 110), 255);
    EXPECT_EQ(c.Mask().GetPixel(10, 10), 255);
    SelectRect(5, 5, 10, 10, kCombineSubtract);
    EXPECT_EQ(c.TopLabel(), "Select (-Rect)");
    EXPECT_EQ(c.Mask().GetPixel(7, 7), 0);
    EXPECT_EQ(c.Mask().GetPixel(20, 20), 255);
    // Wholly outside, and a click without drag, clear the selection in every mode.
    SelectRect(400, 400, 10, 10, kCombineAdd);
    EXPECT_EQ(c.TopLabel(), "Select (Clear)");
    EXPECT_FALSE(c.Selection().IsPresent());
    SelectRect(20, 20, 30, 30);
    const int steps = c.undo.count;
    SelectRect(60, 60, 0, 0, kCombineSubtract);
    EXPECT_EQ(c.undo.count, steps + 1);
    EXPECT_EQ(c.TopLabel(), "Select (Clear)");
    // Zero area with nothing selected records nothing.
    SelectRect(60, 60, 0, 0);
    EXPECT_EQ(c.undo.count, steps + 1);
}

TEST_F(SelectCommands, RoundedAndTurnedRectanglesAreFreeForm)
{
    c.options.selectRounding = true;
    c.options.selectAntialias = true;
    SelectRect(20, 20, 100, 60);
    EXPECT_EQ(c.Selection().state, kSelectShape);
    EXPECT_EQ(c.Mask().GetPixel(20, 20), 0);     // the corner is rounded away
    EXPECT_EQ(c.Mask().GetPixel(70, 50), 255);
    c.options.selectRounding = false;
    c.viewAngle = kPi / 6;
    EditSelectRect(c, 100, 50, 100, 100, 100, 100, kCombineReplace);
    EXPECT_EQ(c.Selection().state, kSelectShape);
    EXPECT_EQ(c.Mask().GetPixel(150, 100), 255);
    EXPECT_EQ(c.Mask().GetPixel(101, 51), 0);   // the turned square leaves the box corner
}

// A view turned by quarter turns keeps a rectangle on whole pixels axis-
// aligned: its mask is the box exactly, without a sliver of faintly
// selected pixels along an edge from the turn's rounding.
TEST_F(SelectCommands, QuarterTurnedViewRectangleIsTheBoxExactly)
{
    c.options.selectAntialias = true;
    for (const int degrees : {90, 180, 270}) {
        SCOPED_TRACE(degrees);
        c.viewAngle = degrees * kPi / 180.0;
        const bool across = degrees != 180;
        // The box in the document is 42 x 40; its window sides are swapped
        // when the view lies on its side.
        EditSelectRect(c, 27, 15, 42, 40, across ? 40 : 42, across ? 42 : 40, kCombineReplace);
        int inside = 0, other = 0;
        for (int y = 0; y < kH; ++y) {
            for (int x = 0; x < kW; ++x) {
                const int v = c.Mask().GetPixel(x, y);
                const bool in = x >= 27 && x < 69 && y >= 15 && y < 55;
                inside += in && v == 255;
                other += !in && v != 0;
            }
        }
        EXPECT_EQ(inside, 42 * 40);
        EXPECT_EQ(other, 0);
    }
}

TEST_F(SelectCommands, EllipseSubtractLowersEdgesByCoverage)
{
    EditSelectAll(c);
    c.options.selectAntialias = true;
    EditSelectEllipse(c, 50, 50, 100, 60, 100, 60, kCombineSubtract);
    EXPECT_EQ(c.TopLabel(), "Select (-Ellipse)");
    EXPECT_EQ(c.Selection().state, kSelectShape);
    EXPECT_EQ(c.Mask().GetPixel(100, 80), 0);
    EXPECT_EQ(c.Mask().GetPixel(10, 10), 255);
    int partial = 0;
    for (int x = 40; x < 60; ++x) {
        const int v = c.Mask().GetPixel(x, 80);
        partial += v > 0 && v < 255;
    }
    EXPECT_GT(partial, 0);
}

TEST_F(SelectCommands, PolygonStarByRuleAndListEmptied)
{
    auto star = [] {
        CShape s;
        for (int i = 0; i < 5; ++i) {
            const double a = -kPi / 2 + i * 4 * kPi / 5;
            s.points.push_back({100 + 60 * std::cos(a), 100 + 60 * std::sin(a)});
        }
        return s;
    };
    CShape points = star();
    EditSelectPolygon(c, points, kCombineReplace);
    EXPECT_TRUE(points.points.empty());
    EXPECT_EQ(c.Mask().GetPixel(100, 100), 255);  // non-zero by default
    EXPECT_EQ(c.TopLabel(), "Select (Polygon)");
    c.options.selectOddEven = true;
    points = star();
    EditSelectPolygon(c, points, kCombineReplace);
    EXPECT_EQ(c.Mask().GetPixel(100, 100), 0);
    EXPECT_EQ(c.Mask().GetPixel(100, 50), 255);
    // Two points: a step, an empty selection.
    points.points = {{1, 1}, {9, 9}};
    EditSelectPolygon(c, points, kCombineReplace);
    EXPECT_EQ(CountSet(c.Mask()), 0);
    EXPECT_EQ(c.TopLabel(), "Select (Polygon)");
    // Smoothed: the curve through the square's corners bulges past its edges.
    c.options.selectRounding = true;
    points.points = {{20, 20}, {120, 20}, {120, 120}, {20, 120}};
    EditSelectPolygon(c, points, kCombineReplace);
    EXPECT_EQ(c.Mask().GetPixel(70, 10), 255);
    EXPECT_EQ(c.Mask().GetPixel(70, 70), 255);
}

TEST_F(SelectCommands, AllInverseAndUndoRestoreMaskAndKind)
{
    SelectSoft();
    const auto before = MaskValues(c.Mask());
    EditSelectAll(c);
    EXPECT_EQ(c.Selection().state, kSelectAll);
    EXPECT_EQ(CountSet(c.Mask()), kW * kH);
    c.Undo();
    EXPECT_EQ(MaskValues(c.Mask()), before);
    EXPECT_EQ(c.Selection().state, kSelectShape);

    EditSelectInverse(c);
    EXPECT_EQ(c.Mask().GetPixel(12, 12), 155);
    EXPECT_EQ(c.Mask().GetPixel(20, 20), 0);
    EXPECT_EQ(c.Mask().GetPixel(200, 150), 255);
    EXPECT_EQ(c.Selection().state, kSelectShape);
    EditSelectInverse(c);
    EXPECT_EQ(MaskValues(c.Mask()), before);
    c.Undo();
    c.Undo();
    EXPECT_EQ(MaskValues(c.Mask()), before);
}

TEST_F(SelectCommands, InverseOfNothingOutlinesTheCanvas)
{
    EditSelectInverse(c);
    EXPECT_EQ(c.Selection().state, kSelectShape);
    EXPECT_EQ(CountSet(c.Mask()), kW * kH);
    for (const TAntsData& a : c.Selection().ants.segments) {
        EXPECT_TRUE(a.x == 0 || a.x == kW || a.y == 0 || a.y == kH);
        EXPECT_LE(a.x, kW);
        EXPECT_LE(a.y, kH);
    }
}

TEST_F(SelectCommands, ClearAndToRect)
{
    EditSelectClear(c);  // recorded also when nothing is selected
    EXPECT_EQ(c.TopLabel(), "Select (Clear)");
    SelectSoft();
    SelectRect(100, 100, 10, 10, kCombineAdd);
    EditSelectToRect(c, nullptr);
    EXPECT_EQ(c.TopLabel(), "Select (to Rect)");
    EXPECT_EQ(c.Selection().state, kSelectRect);
    EXPECT_EQ(SetPixelBounds(c.Mask()), NRECT(10, 10, 100, 100));
    EXPECT_EQ(CountSet(c.Mask()), 100 * 100);
    EXPECT_EQ(c.Mask().GetPixel(10, 10), 255);  // the soft edge became hard
    c.Undo();
    EXPECT_EQ(c.Selection().state, kSelectShape);
    EXPECT_EQ(c.Mask().GetPixel(10, 10), 100);
    EXPECT_FALSE(IsEngineBusy());
}

// Mended: a to-rectangle of nothing used to leave a rectangle kind over an
// empty mask.
TEST_F(SelectCommands, ToRectOfNothingStaysNothing)
{
    c.Mask().GetTile(0, 0);  // a present tile of zeros
    EditSelectToRect(c, nullptr);
    EXPECT_EQ(c.TopLabel(), "Select (to Rect)");
    EXPECT_EQ(c.Selection().state, kSelectNone);
    EXPECT_EQ(CountSet(c.Mask()), 0);
    EXPECT_FALSE(c.Selection().IsPresent());
}

TEST_F(SelectCommands, TrimCropsToTheSelectionAndDropsARectangle)
{
    SelectRect(10, 20, 30, 40);
    EXPECT_EQ(EditTrimToSelection(c, nullptr), kChangeCanvasSize | kChangeSelection);
    EXPECT_EQ(c.document.width, 30);
    EXPECT_EQ(c.document.height, 40);
    EXPECT_FALSE(c.Selection().IsPresent());
    EditSelectEllipse(c, 0, 0, 30, 40, 30, 40, kCombineReplace);
    const int kept = CountSet(c.Mask());
    EditTrimToSelection(c, nullptr);
    EXPECT_TRUE(c.Selection().IsPresent());
    EXPECT_EQ(CountSet(c.Mask()), kept);
}

// Mended: a document put back whole (here by undoing and redoing a trim)
// gave its selection an outline that took the canvas for 0 x 0, and the view
// drew its border edges a pixel outside the canvas.
TEST_F(SelectCommands, AnUndoneOrRedoneTrimKeepsTheOutlineOnTheCanvas)
{
    EditSelectAll(c);
    SelectRect(250, 0, 50, kH, kCombineSubtract);
    EditTrimToSelection(c, nullptr);
    for (const int direction : {kDirectionUndo, kDirectionRedo, kDirectionUndo}) {
        c.undo.Execute(direction, c.document);
        EXPECT_EQ(c.Selection().ants.maskWidth, c.document.width) << direction;
        EXPECT_EQ(c.Selection().ants.maskHeight, c.document.height) << direction;
    }
}

TEST_F(SelectCommands, TrimWithoutMemoryKeepsTheCanvasAndSaysSo)
{
    SelectRect(10, 20, 30, 40);
    c.Layer().image32.SetPixel(5, 5, 0xFF123456);
    const std::string label = c.TopLabel();
    {
        CFailingAllocation exhausted;
        EXPECT_EQ(EditTrimToSelection(c, nullptr), 0u);
    }
    EXPECT_EQ(c.document.width, kW);
    EXPECT_EQ(c.document.height, kH);
    EXPECT_EQ(c.Layer().image32.GetPixel(5, 5), 0xFF123456u);
    EXPECT_TRUE(c.Selection().IsPresent());
    EXPECT_EQ(c.TopLabel(), label);
    EXPECT_EQ(c.messages, std::vector<std::string>{"Not enough memory"});
    // With memory back the trim is one step that undo takes back whole.
    EXPECT_EQ(EditTrimToSelection(c, nullptr), kChangeCanvasSize | kChangeSelection);
    EXPECT_EQ(c.TopLabel(), "Image (Trim)");
    c.Undo();
    EXPECT_EQ(c.document.width, kW);
    EXPECT_EQ(c.Layer().image32.GetPixel(5, 5), 0xFF123456u);
}

// Memory running out part way through a command on the whole mask never
// leaves a partly changed mask under the command's step: the mask is
// changed whole, or stays as it was and the person is told.
TEST(SelectCommandsShort, AMaskChangeShortOfMemoryIsTakenBackWhole)
{
    const struct {
        const char* label;
        std::function<void(CTestContext&)> edit;
    } cases[] = {
        {"Select (All)", [](CTestContext& c) { EditSelectAll(c); }},
        {"Select (Inverse)", [](CTestContext& c) { EditSelectInverse(c); }},
        {"Select (to Rect)", [](CTestContext& c) { EditSelectToRect(c, nullptr); }},
        {"Select (Move)", [](CTestContext& c) { EditSelectMove(c, 7, 150); }},
        {"Select (Gauss)", [](CTestContext& c) { EditSelectGauss(c, 3, nullptr); }},
    };
    for (const auto& edit : cases) {
        auto make = [] {
            auto c = std::make_unique<CTestContext>(kW, kH, kLayer32);
            c->SelectMaskRect(20, 10, 30, 170, 255);
            c->SelectMaskRect(40, 150, 240, 20, 120);
            return c;
        };
        ExpectWholeOrNothing(make, edit.edit, edit.label);
    }
}

TEST_F(SelectCommands, ClipAndPointBounds)
{
    double x = 50, y = 20, w = -60, h = 10;
    EXPECT_TRUE(ClipSelectRect(100, 100, x, y, w, h));
    EXPECT_EQ(x, 0);
    EXPECT_EQ(w, 50);
    x = 200;
    w = 5;
    EXPECT_FALSE(ClipSelectRect(100, 100, x, y, w, h));
    CShape s;
    EXPECT_TRUE(GetPointListBounds(s).IsEmpty());
    s.points = {{3.7, 4.2}, {10.9, 2.5}};
    EXPECT_EQ(GetPointListBounds(s), NRECT(2, 1, 10, 5));
}

}  // namespace
}  // namespace vorn
