#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "controller_fixture.h"
#include "commands/layer_move.h"
#include "document/layer_image.h"
#include "document/manga_layer.h"
#include "foundation/image32.h"
#include "platform/system_hooks.h"
#include "support/failing_allocation.h"
#include "support/tile_pixels.h"
#include "vector/manga_vector.h"
#include "vector/vector_draw_param.h"
#include "vector/vector_kind.h"

namespace vorn {
namespace {

int CountInk(const CImageTile32& image)
{
    int n = 0;
    for (TBpp32 p : Pixels(image)) n += (p >> 24) != 0;
    return n;
}

TEST(ControllerStroke, MouseStrokePaintsOneUndoStepAndUndoRestoresExactly)
{
    TControllerRig rig;
    const std::vector<TBpp32> before = Pixels(rig.Layer().image32);
    const uint32_t mask = rig.Drag({{20, 20}, {40, 22}, {60, 30}, {80, 40}, {100, 40}});
    EXPECT_GT(CountInk(rig.Layer().image32), 100);
    EXPECT_EQ(rig.TopLabel(), "Brush (Layer 1)");
    EXPECT_TRUE(Refreshes(mask, RefreshForView(kViewStrokeShape)));
    EXPECT_FALSE(rig.event.stroke.stroking);
    EXPECT_EQ(rig.control.stroke.GetCount(), 0);
    rig.undo.Execute(kDirectionUndo, rig.doc);
    EXPECT_EQ(Pixels(rig.Layer().image32), before);
    EXPECT_EQ(rig.TopLabel(), "");
}

// Inks the layer up to column `right` and leaves it without its pre-edit
// copy, which the next stroke then cannot have.
void InkWithoutPreEditCopy(TControllerRig& rig, int right)
{
    for (int y = 10; y < 70; ++y)
        for (int x = 10; x < right; ++x) rig.Layer().image32.SetPixel(x, y, 0xFF8040C0u);
    CFailingAllocation fail;
    rig.doc.SetActiveLayer(0);  // the copy cannot be had
}

// The pre-edit copy is what the stroke's undo step records as the pixels
// before it: a stroke that cannot have it is refused, told once, until the
// button goes up; the next one takes it, and its undo gives the ink back.
TEST(ControllerStroke, AStrokeWithoutMemoryForItsPreEditCopyIsRefused)
{
    TControllerRig rig;
    InkWithoutPreEditCopy(rig, 110);
    const std::vector<TBpp32> before = Pixels(rig.Layer().image32);
    const int shown = GetLastMessageBox().shownCount;
    {
        CFailingAllocation fail;
        rig.Drag({{20, 20}, {60, 30}, {100, 40}, {120, 50}});
    }
    EXPECT_EQ(GetLastMessageBox().shownCount, shown + 1);
    EXPECT_EQ(Pixels(rig.Layer().image32), before);
    EXPECT_EQ(rig.TopLabel(), "");
    rig.Drag({{20, 20}, {60, 30}, {100, 40}, {120, 50}});
    EXPECT_NE(Pixels(rig.Layer().image32), before);
    rig.undo.Execute(kDirectionUndo, rig.doc);
    EXPECT_EQ(Pixels(rig.Layer().image32), before);
}

// A stroke that runs out of memory half way, at allocation after
// allocation, is taken back whole and told, or done whole (its step kept,
// or the history let go of and told); never kept in pieces. Painted over
// three tiles of an empty layer, it needs new tiles. With and without the
// smoothed redraw at the end.
TEST(ControllerStroke, AStrokeThatRunsOutOfMemoryIsTakenBackWhole)
{
    for (const int stabiliser : {0, 3}) {
        bool ranOut = true;
        for (int allowed = 0; ranOut; allowed += 1 + allowed / 8) {
            SCOPED_TRACE("stabiliser " + std::to_string(stabiliser) + ", allocations granted " +
                         std::to_string(allowed));
            TControllerRig rig(300, 160);
            rig.control.stabiliser = stabiliser;
            rig.Drag({{5, 5}, {6, 6}});  // with memory: the pre-edit copy is whole
            const std::vector<TBpp32> before = Pixels(rig.Layer().image32);
            const std::string top = rig.TopLabel();
            const int shown = GetLastMessageBox().shownCount;
            {
                CFailingAllocation fail(allowed);
                rig.Drag({{20, 20}, {90, 40}, {160, 60}, {230, 80}, {280, 100}});
            }
            ranOut = GetLastMessageBox().shownCount != shown;
            if (ranOut && rig.undo.CanUndo()) {
                EXPECT_EQ(Pixels(rig.Layer().image32), before);
                EXPECT_EQ(rig.TopLabel(), top);
                continue;
            }
            ASSERT_NE(Pixels(rig.Layer().image32), before);
            if (ranOut) continue;  // done, without memory to keep its step
            rig.undo.Execute(kDirectionUndo, rig.doc);
            EXPECT_EQ(Pixels(rig.Layer().image32), before);
        }
    }
}

// Mouse moves come faster than the stroke keeps samples: most of them are
// thinned away, and the release point must still end the stroke.
TEST(ControllerStroke, MouseStrokeEndsWhereTheButtonWasReleased)
{
    for (const bool curve : {false, true}) {
        for (const bool vector : {false, true}) {
            TControllerRig rig;
            rig.control.interpolation = curve ? kInterpolateCurve : kInterpolateLinear;
            int32_t index = 0;
            CMangaLayer* layer = &rig.Layer();
            if (vector) {
                layer = rig.doc.AddLayerVector(&index);
                rig.doc.SetActiveLayer(index);
            }
            rig.event.MouseMove(nullptr, kButtonLeft, 20, 60);
            rig.event.MouseDown(nullptr, kButtonLeft, 20, 60);
            for (int x = 22; x <= 180; x += 2) {
                rig.clock.Advance(3);
                rig.event.MouseMove(nullptr, kButtonLeft, x, 60);
            }
            rig.event.MouseUp(nullptr, kButtonLeft, 180, 60);
            const std::string way = std::string(curve ? "curve" : "line") + (vector ? ", vector" : ", raster");
            ASSERT_EQ(rig.analyzer.GetStrokeCount(), 1u) << way;
            EXPECT_EQ(rig.analyzer.GetStroke(0).back().x, 180) << way;
            if (vector) {
                ASSERT_EQ(layer->objects.count, 1) << way;
                EXPECT_EQ(layer->objects.Get(0)->strokePoints.back().x, 180) << way;
            } else {
                for (int x = 150; x <= 180; x += 5) EXPECT_NE(layer->image32.GetPixel(x, 60) >> 24, 0u) << way << " " << x;
            }
        }
    }
}

// The curve through the samples draws, at parameter i, the span from point
// i + 1 to i + 2: a curve stroke must still begin where the button went
// down, whether a single quick move drew it or many.
TEST(ControllerStroke, CurveStrokeBeginsWhereTheButtonWentDown)
{
    for (const bool flick : {true, false}) {
        TControllerRig rig;
        rig.control.interpolation = kInterpolateCurve;
        if (flick)
            rig.Drag({{20, 60}, {180, 60}});
        else
            rig.Drag({{20, 60}, {60, 60}, {100, 60}, {140, 60}, {180, 60}});
        for (int x = 20; x <= 100; x += 10)
            EXPECT_NE(rig.Layer().image32.GetPixel(x, 60) >> 24, 0u) << (flick ? "flick " : "stroke ") << x;
        rig.undo.Execute(kDirectionUndo, rig.doc);
        EXPECT_EQ(CountInk(rig.Layer().image32), 0);
    }
}

TEST(ControllerStroke, ClickWithoutMovementPaintsADab)
{
    TControllerRig rig;
    rig.Drag({{50, 50}});
    EXPECT_NE(rig.Layer().image32.GetPixel(50, 50) >> 24, 0u);
    EXPECT_EQ(rig.TopLabel(), "Brush (Layer 1)");
}

// A layer moved left grows beyond the canvas on its right; the edge pen's
// inner disc must still hollow its line out there, at every depth.
TEST(ControllerStroke, EdgePenStaysHollowOnALayerMovedPastTheCanvas)
{
    for (const uint8_t kind : {kLayer32, kLayer8, kLayer1}) {
        TControllerRig rig(200, 160, kind);
        CMangaLayer& layer = rig.Layer();
        WithLayerImage(layer, [](auto& image) { image.SetPixel(50, 10, 1); });
        layer.SetMoveOffset(-100, 0);
        ASSERT_NE(EditMoveLayer(rig.event, TSnapPoint()), 0u);
        ASSERT_GT(layer.GetWidth(), 200);  // the layer now reaches past x = 200 - ofsx
        rig.control.brush.type = kBrushEdgePen;
        rig.control.brush.size = rig.control.brush.R = 20;
        rig.Drag({{150, 40}, {150, 60}, {150, 80}, {150, 100}, {150, 120}});
        const int32_t x = 150 - layer.prop.ofsx;
        uint32_t inside = 0, ring = 0;
        switch (kind) {
        case kLayer32:
            inside = layer.image32.GetPixel(x, 80), ring = layer.image32.GetPixel(x + 9, 80);
            EXPECT_EQ(inside, 0xFFFFFFFFu) << "the background colour inside";
            break;
        case kLayer8:
            inside = layer.image8.GetPixel(x, 80), ring = layer.image8.GetPixel(x + 9, 80);
            EXPECT_EQ(inside, 0u) << "the ink of white inside";
            break;
        default:
            inside = layer.image1.GetPixel(x, 80), ring = layer.image1.GetPixel(x + 9, 80);
            EXPECT_EQ(inside, 0u) << "cleared inside";
            break;
        }
        EXPECT_NE(ring, 0u) << "kind " << int(kind);
    }
}

// The stabiliser redraws the finished stroke; it must come out as it was
// drawn: the edge pen hollow in the background colour and a dithered pen
// solid or empty at every pixel, never half transparent.
TEST(ControllerStroke, TheStabilisedRedrawKeepsTheSecondColourAndTheDither)
{
    for (const int stabiliser : {0, 1, 3}) {
        SCOPED_TRACE("stabiliser " + std::to_string(stabiliser));
        TControllerRig edge;
        edge.control.stabiliser = stabiliser;
        edge.control.backColor = 0xFFFF0000u;
        edge.control.brush.type = kBrushEdgePen;
        edge.control.brush.size = edge.control.brush.R = 20;
        edge.Drag({{100, 20}, {100, 40}, {100, 60}, {100, 80}, {100, 100}, {100, 120}, {100, 140}});
        EXPECT_EQ(edge.Layer().image32.GetPixel(100, 80), 0xFFFF0000u) << "inside the edge pen";

        TControllerRig dithered;
        dithered.control.stabiliser = stabiliser;
        dithered.control.brushDither = 1;
        dithered.control.brush.alpha = 0.5;
        dithered.control.brush.size = dithered.control.brush.R = 20;
        dithered.Drag({{20, 80}, {40, 80}, {60, 80}, {80, 80}, {100, 80}, {120, 80}, {140, 80}, {160, 80}});
        int solid = 0, partial = 0;
        for (int x = 60; x <= 120; ++x) {
            const uint32_t alpha = dithered.Layer().image32.GetPixel(x, 80) >> 24;
            solid += alpha == 255;
            partial += alpha != 0 && alpha != 255;
        }
        EXPECT_GT(solid, 0);
        EXPECT_EQ(partial, 0) << "along the middle of the dithered stroke";
    }
}

TEST(ControllerStroke, RightButtonAndHeldZEraseWhileShiftDrawsNothing)
{
    for (int way = 0; way < 3; ++way) {
        TControllerRig rig;
        rig.Drag({{20, 60}, {60, 60}, {100, 60}, {140, 60}, {180, 60}});
        const int ink = CountInk(rig.Layer().image32);
        ASSERT_GT(ink, 0);
        if (way == 1) rig.Press('Z');
        if (way == 2) rig.Press(kVkShift);
        rig.Drag({{20, 60}, {60, 60}, {100, 60}, {140, 60}, {180, 60}}, way == 0 ? kButtonRight : kButtonLeft);
        if (way == 2) {
            // Shift alone adds no stroke point: the press draws the straight
            // line instead.
            EXPECT_EQ(rig.analyzer.GetStrokeCount(), 1u);
            EXPECT_EQ(rig.TopLabel(), "Brush (Straight)");
        } else {
            EXPECT_LT(CountInk(rig.Layer().image32), ink / 4) << "way " << way;
            EXPECT_EQ(rig.event.stroke.brushMode, kRenderEraser);
        }
    }
}

TEST(ControllerStroke, ShiftClicksDrawStraightLinesFromTheLastPoint)
{
    TControllerRig rig;
    rig.view.cursorShown = true;
    rig.Press(kVkShift);
    rig.Drag({{100, 50}});
    EXPECT_EQ(rig.TopLabel(), "Brush (Straight)");
    EXPECT_NE(rig.Layer().image32.GetPixel(50, 25) >> 24, 0u) << "from the image origin at first";
    rig.Drag({{100, 150}});
    EXPECT_NE(rig.Layer().image32.GetPixel(100, 100) >> 24, 0u) << "then on from the last click";
    EXPECT_NE(rig.Layer().image32.GetPixel(100, 150) >> 24, 0u) << "up to the click";
    EXPECT_EQ(rig.event.stroke.lastStrokeX, 100);
    EXPECT_EQ(rig.event.stroke.lastStrokeY, 150);
}

// The hand scrolls the view without end: a click far out in the grey at the
// smallest zoom leaves the next Shift+click's line starting out there. The
// line's step holds the layer's pixels it changed, not the millions of
// tiles its box spans beside the layer.
TEST(ControllerStroke, AStraightLineFromFarBesideTheLayerRecordsTheLayerOnly)
{
    constexpr double kFar = 6e6;  // image pixels up and left of the layer
    TControllerRig rig;
    rig.control.brush.size = rig.control.brush.R = 30;
    rig.view.cursorShown = true;
    rig.Show(1.0 / 64, 100 + kFar / 64, 80 + kFar / 64);
    rig.Drag({{100, 80}});
    EXPECT_EQ(rig.undo.count, 0) << "nothing beside the layer is recorded";
    rig.Show(1.0, 0, 0);
    rig.Press(kVkShift);
    rig.Drag({{100, 80}});
    ASSERT_EQ(rig.TopLabel(), "Brush (Straight)");
    EXPECT_NE(rig.Layer().image32.GetPixel(100, 80) >> 24, 0u);
    const NRECT r = rig.undo.GetUndoRecord()->rect;
    EXPECT_TRUE(r.x >= 0 && r.y >= 0 && r.x + r.width <= 200 && r.y + r.height <= 160)
        << r.x << ", " << r.y << " " << r.width << " x " << r.height;
    rig.undo.Execute(kDirectionUndo, rig.doc);
    EXPECT_EQ(rig.Layer().image32.GetPixel(100, 80), 0u);
}

// A click or a drag in the grey around the image, or a Shift+click line
// that stays out there, changes no pixel: it leaves no undo step and the
// document unchanged. One that reaches into the image is a step as ever.
TEST(ControllerStroke, BrushWorkOutsideTheLayerRecordsNothing)
{
    struct TCase {
        const char* way;
        bool straight;
        std::vector<std::pair<double, double>> points;  // window points; the image starts at (60, 60)
        bool recorded;
    };
    const TCase cases[] = {
        {"click", false, {{20, 20}}, false},
        {"drag", false, {{10, 30}, {40, 30}, {50, 10}, {150, 20}}, false},
        {"line", true, {{10, 10}, {150, 20}}, false},
        {"drag into the image", false, {{10, 80}, {40, 80}, {70, 80}, {100, 80}}, true},
    };
    for (const TCase& c : cases) {
        TControllerRig rig;
        rig.Show(1.0, 60, 60);
        rig.doc.modified = false;
        if (c.straight) {
            rig.Drag({c.points[0]});
            rig.Press(kVkShift);
            rig.Drag({c.points[1]});
        } else {
            rig.event.MouseMove(nullptr, kButtonLeft, c.points[0].first, c.points[0].second);
            rig.event.MouseDown(nullptr, kButtonLeft, c.points[0].first, c.points[0].second);
            for (const auto& p : c.points) {
                rig.clock.Advance(30);
                rig.event.MouseMove(nullptr, kButtonLeft, p.first, p.second);
            }
            rig.event.MouseUp(nullptr, kButtonLeft, c.points.back().first, c.points.back().second);
        }
        EXPECT_EQ(rig.undo.CanUndo(), c.recorded) << c.way;
        EXPECT_EQ(rig.doc.modified, c.recorded) << c.way;
        EXPECT_EQ(CountInk(rig.Layer().image32) > 0, c.recorded) << c.way;
        EXPECT_FALSE(rig.event.stroke.stroking) << c.way;
        EXPECT_EQ(rig.control.stroke.GetCount(), 0) << c.way;
    }
}

TEST(ControllerStroke, StrokeOnAVectorLayerBecomesOneObject)
{
    TControllerRig rig;
    int32_t index = 0;
    CMangaLayer* layer = rig.doc.AddLayerVector(&index);
    rig.doc.SetActiveLayer(index);
    rig.Drag({{20, 20}, {40, 30}, {60, 45}, {80, 50}, {100, 70}, {120, 75}});
    ASSERT_EQ(layer->objects.count, 1);
    EXPECT_EQ(layer->objects.Get(0)->prop.kind, kVectorStroke);
    EXPECT_EQ(rig.TopLabel(), "Add (Brush)");
    EXPECT_TRUE(rig.event.stroke.vectorStroke.empty());
    rig.Drag({{20, 20}});
    EXPECT_EQ(layer->objects.count, 1) << "a stroke of one point leaves no object";
}

TEST(ControllerStroke, VectorStrokesShowAsDotsOnTheWindowOnly)
{
    TControllerRig rig;
    int32_t index = 0;
    CMangaLayer* layer = rig.doc.AddLayerVector(&index);
    rig.doc.SetActiveLayer(index);
    rig.control.SetForeColor(0xFFC02010);
    std::vector<uint32_t> screen(200 * 160, 0);
    CMemoryDC window(screen.data(), 200, 160, 200 * 4);
    rig.event.MouseMove(&window, kButtonLeft, 20, 20);
    rig.event.MouseDown(&window, kButtonLeft, 20, 20);
    std::fill(screen.begin(), screen.end(), 0u);
    rig.clock.Advance(30);
    rig.event.MouseMove(&window, kButtonLeft, 60, 40);
    // Each kept point shows as a dot of the brush's width in the
    // foreground colour, and only the dot's square reaches the window.
    EXPECT_EQ(rig.view.backBuffer.GetPixel(20, 20), 0xFFC02010u);
    EXPECT_EQ(rig.view.backBuffer.GetPixel(60, 40), 0xFFC02010u);
    const TBpp32 paper = rig.view.backBuffer.GetPixel(150, 150);
    EXPECT_EQ(rig.view.backBuffer.GetPixel(40, 30), paper) << "no dot between the points";
    EXPECT_EQ(screen[40 * 200 + 60], 0xFFC02010u);
    EXPECT_EQ(screen[40 * 200 + 63], paper) << "the paper around the dot";
    EXPECT_EQ(screen[40 * 200 + 68], 0u) << "nothing beyond the dot's square";
    EXPECT_EQ(screen[20 * 200 + 20], 0u);
    EXPECT_EQ(layer->objects.count, 0);
    rig.event.MouseUp(&window, kButtonLeft, 60, 40);
    EXPECT_EQ(layer->objects.count, 1);
}

// A pen finer than a pixel showed its dots while drawing and then stored a
// stroke of width 0, which draws nothing: the stroke is kept at least one
// pixel wide, and whole widths are stored as they were.
TEST(ControllerStroke, AVectorStrokeOfAFineBrushStaysVisible)
{
    const struct {
        double brushWidth;
        int32_t storedWidth;
    } cases[] = {{0.5, 1}, {0.7, 1}, {0.99, 1}, {1.0, 1}, {1.7, 1}, {6.0, 6}};
    for (const auto& c : cases) {
        const std::string way = "brush width " + std::to_string(c.brushWidth);
        TControllerRig rig;
        int32_t index = 0;
        CMangaLayer* layer = rig.doc.AddLayerVector(&index);
        rig.doc.SetActiveLayer(index);
        rig.control.brush.size = rig.control.brush.R = c.brushWidth;
        rig.control.SetForeColor(0xFF000000);
        rig.Drag({{20, 60}, {50, 60}, {80, 60}, {110, 60}, {140, 60}, {170, 60}});
        ASSERT_EQ(layer->objects.count, 1) << way;
        EXPECT_EQ(layer->objects.Get(0)->prop.lineWidth, c.storedWidth) << way;
        // The object drawn alone: the view also traces the new object's
        // path over the page, which would hide a stroke that draws nothing.
        CImage32 page(200, 160);
        page.Fill(0);
        layer->objects.Get(0)->Draw(page, TVectorDrawParam{});
        int inked = 0;
        for (int y = 55; y <= 65; ++y) inked += (page.GetPixel(100, y) >> 24) != 0;
        EXPECT_GT(inked, 0) << way << ": the stroke draws on the page";
    }
}

TEST(ControllerStroke, BrushSnapRowAndCircleHoldTheStroke)
{
    TControllerRig rig;
    rig.snap.brushSnap = kBrushSnapRow;
    rig.Drag({{20, 50}, {40, 58}, {60, 44}, {80, 70}, {100, 30}});
    for (const TStrokePoint& p : rig.analyzer.GetStroke(rig.analyzer.GetStrokeCount() - 1)) EXPECT_EQ(p.y, 50);

    rig.snap.brushSnap = kBrushSnapCircle;
    rig.snap.centerX = 100;
    rig.snap.centerY = 80;
    // The press sets the radius to its distance from the centre: 50.
    rig.Drag({{150, 80}, {140, 120}, {100, 140}, {60, 110}, {50, 80}});
    EXPECT_EQ(rig.snap.radius, 50);
    for (const TStrokePoint& p : rig.analyzer.GetStroke(rig.analyzer.GetStrokeCount() - 1))
        EXPECT_NEAR(std::hypot(p.x - 100, p.y - 80), 50, 1e-9);
}

// A pen held down: proximity, a press of the mouse button the pen sends, the
// pen's packets, and a last packet of pressure 0 that lifts the pen.
template <class TPressure>
void PenDown(TControllerRig& rig, const std::vector<std::pair<double, double>>& points, double altitude,
             TPressure pressure)
{
    bool handled = false;
    rig.pen.SetDeviceFound(true);
    rig.tablet.Initialize(kTabletMapVirtual);
    rig.pen.SetPenInRange(true);
    rig.event.TabletMessage(nullptr, CTablet::kMsgProximity, 0, 1, 0, 0, handled);
    rig.event.MouseDown(nullptr, kButtonLeft, points[0].first, points[0].second);
    SendPenPackets(rig, points, altitude, pressure);
}

// A whole pen stroke at one pressure: the pen held down, then the button let go.
void PenStroke(TControllerRig& rig, const std::vector<std::pair<double, double>>& points, double altitude,
               double pressure = 0.5)
{
    PenDown(rig, points, altitude, [pressure] { return pressure; });
    rig.event.MouseUp(nullptr, kButtonLeft, points.back().first, points.back().second);
}

// A pen stroke refused for want of memory is told once for its press: the
// pen touching again before the button goes up (a light touch, or a tap on
// the message itself while the window behind still holds the press) asks
// nothing more and draws nothing.
TEST(ControllerStroke, APenStrokeWithoutMemoryForItsPreEditCopyIsToldOncePerPress)
{
    TControllerRig rig;
    InkWithoutPreEditCopy(rig, 130);
    const std::vector<TBpp32> before = Pixels(rig.Layer().image32);
    const int shown = GetLastMessageBox().shownCount;
    const double pressures[] = {0.8, 0.8, 0, 0, 0.8, 0.8};
    size_t next = 0;
    const std::vector<std::pair<double, double>> points = {{20, 20}, {40, 24},  {60, 28},
                                                           {80, 32}, {100, 36}, {120, 40}};
    {
        CFailingAllocation fail;
        PenDown(rig, points, 1.0, [&] { return pressures[next++]; });
    }
    EXPECT_EQ(GetLastMessageBox().shownCount, shown + 1);
    EXPECT_EQ(Pixels(rig.Layer().image32), before);
    EXPECT_EQ(rig.TopLabel(), "");
    rig.event.MouseUp(nullptr, kButtonLeft, points.back().first, points.back().second);
    // The next press, with memory, draws.
    PenStroke(rig, points, 1.0, 0.8);
    EXPECT_NE(Pixels(rig.Layer().image32), before);
}

TEST(ControllerStroke, PenLiftAddsThreeTailPointsOfPressureZero)
{
    TControllerRig rig;
    PenStroke(rig, {{20, 20}, {40, 30}, {60, 40}, {80, 50}, {100, 60}, {120, 70}}, 0.8);
    ASSERT_EQ(rig.analyzer.GetStrokeCount(), 1u);
    const auto& points = rig.analyzer.GetStroke(0);
    ASSERT_GE(points.size(), 8u);
    // The tail continues past the last sample (120, 70) and tapers to 0.
    for (size_t i = points.size() - 3; i < points.size(); ++i) EXPECT_GT(points[i].x, 120);
    EXPECT_EQ(points.back().pressure, 0);
    EXPECT_LT(points[points.size() - 2].pressure, points[2].pressure);

    TControllerRig mouse;
    mouse.Drag({{20, 20}, {40, 30}, {60, 40}, {80, 50}, {100, 60}, {120, 70}});
    EXPECT_LE(mouse.analyzer.GetStroke(0).back().x, 120) << "a mouse stroke gets no tail";
    EXPECT_EQ(rig.TopLabel(), "Brush (Layer 1)");
    EXPECT_GT(CountInk(rig.Layer().image32), 0);
}

// A pen stroke too short for its fading tail (four samples), or lifted
// where it began (a closed loop), gets no tail points: it is still painted
// along its last span (the stroke's points as they were drawn, smoothed).
TEST(ControllerStroke, APenStrokeWithoutATailIsPaintedToItsLastSample)
{
    const std::vector<std::pair<double, double>> shortStroke = {{20, 60}, {60, 60}, {100, 60}, {140, 60}};
    const std::vector<std::pair<double, double>> loop = {{20, 40}, {80, 40}, {80, 100}, {20, 100}, {20, 40}};
    for (const bool curve : {false, true}) {
        for (const auto* points : {&shortStroke, &loop}) {
            const std::string way = std::string(curve ? "curve" : "line") + (points == &loop ? ", loop" : ", short");
            TControllerRig rig;
            rig.control.interpolation = curve ? kInterpolateCurve : kInterpolateLinear;
            PenStroke(rig, *points, 0.8, 1.0);
            EXPECT_FALSE(rig.event.stroke.stroking) << way;
            ASSERT_EQ(rig.analyzer.GetStrokeCount(), 1u) << way;
            const std::vector<TStrokePoint>& drawn = rig.analyzer.GetStroke(0);
            ASSERT_EQ(drawn.size(), points->size()) << way << ": no tail";
            const double x0 = drawn[drawn.size() - 2].x, y0 = drawn[drawn.size() - 2].y;
            const double x1 = drawn.back().x, y1 = drawn.back().y;
            // The curve leaves the chord by a few pixels.
            for (double t = 0.25; t < 1; t += 0.25) {
                const int x = static_cast<int>(x0 + (x1 - x0) * t), y = static_cast<int>(y0 + (y1 - y0) * t);
                int ink = 0;
                for (int dy = -4; dy <= 4; ++dy)
                    for (int dx = -4; dx <= 4; ++dx) ink += (rig.Layer().image32.GetPixel(x + dx, y + dy) >> 24) != 0;
                EXPECT_GT(ink, 0) << way << " near " << x << ", " << y;
            }
        }
    }
}

TEST(ControllerStroke, InvertedPenErasesAndMouseCoordinatesOptionIgnoresThePen)
{
    TControllerRig rig;
    rig.Drag({{20, 60}, {60, 60}, {100, 60}, {140, 60}, {180, 60}});
    const int ink = CountInk(rig.Layer().image32);
    PenStroke(rig, {{20, 60}, {60, 60}, {100, 60}, {140, 60}, {180, 60}}, -0.7, 1.0);
    EXPECT_EQ(rig.tablet.altitude, -1.0);
    EXPECT_LT(CountInk(rig.Layer().image32), ink);
    for (int x = 60; x <= 140; x += 10) EXPECT_EQ(rig.Layer().image32.GetPixel(x, 60) >> 24, 0u) << x;

    TControllerRig other;
    other.control.tabletAsMouse = 1;
    bool handled = false;
    other.pen.SetDeviceFound(true);
    other.tablet.Initialize(kTabletMapVirtual);
    other.event.MouseDown(nullptr, kButtonLeft, 20, 20);
    for (int i = 0; i < 5; ++i) {
        TTabletPacket packet;
        packet.x = packet.y = 20 + 10 * i;
        packet.pressure = 0.5;
        other.pen.AddPacket(packet);
        EXPECT_EQ(other.event.TabletMessage(nullptr, CTablet::kMsgPacket, 0, 0, packet.x, packet.y, handled), 0u);
    }
    EXPECT_TRUE(handled);
    EXPECT_EQ(other.control.stroke.GetCount(), 1) << "only the mouse press";
}

// With the pen's mouse coordinates taken, its samples still carry the pen's
// pressure, unless pressure is switched off: then every sample is full.
TEST(ControllerStroke, PressureOffGivesFullPressureWithMouseCoordinatesToo)
{
    for (const uint8_t pressureOn : {1, 0}) {
        SCOPED_TRACE("pressure " + std::to_string(pressureOn));
        TControllerRig rig;
        rig.control.tabletAsMouse = 1;
        rig.control.pressure = pressureOn;
        bool handled = false;
        rig.pen.SetDeviceFound(true);
        rig.tablet.Initialize(kTabletMapVirtual);
        rig.pen.SetPenInRange(true);
        rig.event.TabletMessage(nullptr, CTablet::kMsgProximity, 0, 1, 0, 0, handled);
        TTabletPacket packet;
        packet.pressure = 0.25;
        rig.pen.AddPacket(packet);
        rig.event.TabletMessage(nullptr, CTablet::kMsgPacket, 0, 0, 0, 0, handled);
        rig.Drag({{20, 60}, {60, 60}, {100, 60}, {140, 60}});
        ASSERT_EQ(rig.analyzer.GetStrokeCount(), 1u);
        const auto& points = rig.analyzer.GetStroke(0);
        ASSERT_GE(points.size(), 3u);
        for (const TStrokePoint& p : points) {
            if (pressureOn)
                EXPECT_LE(p.pressure, 0.25);
            else
                EXPECT_EQ(p.pressure, 1.0);
        }
    }
}

TEST(ControllerStroke, MouseMovesAtLowZoomAverageTheLastThreePositions)
{
    for (const bool curve : {false, true}) {
        TControllerRig rig;
        rig.control.interpolation = curve ? kInterpolateCurve : kInterpolateLinear;
        rig.Show(1.5, 0, 0);
        rig.control.stroke.minTime = 0;
        rig.event.MouseMove(nullptr, kButtonLeft, 30, 30);
        rig.event.MouseDown(nullptr, kButtonLeft, 30, 30);
        rig.event.stroke.penX = rig.event.stroke.penY = rig.event.stroke.penPrevX = rig.event.stroke.penPrevY = 30;
        for (int i = 1; i <= 4; ++i) {
            rig.clock.Advance(30);
            rig.event.MouseMove(nullptr, kButtonLeft, 30 + i, 30);
        }
        // Handed on: 31 (one point), then the means (32 + 31 + 30) / 3 = 31,
        // (33 + 31 + 31) / 3 and (34 + that + 31) / 3.
        EXPECT_NEAR(rig.event.stroke.penX, (34 + (33 + 31 + 31) / 3.0 + 31) / 3.0, 1e-9) << (curve ? "curve" : "line");
        rig.event.MouseUp(nullptr, kButtonLeft, 34, 30);
    }
}

}  // namespace
}  // namespace vorn
