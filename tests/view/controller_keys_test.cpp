/*
 * Presses keys, moves the pointer and clicks on a TControllerRig, then checks what the controller
 * makes of it: held mode, cursor, view angle and zoom, the image point under the pointer, polygon
 * points and undo labels. A pressed key stays down until its Release, so within one test the order
 * of presses and releases decides every later result; table cases that use a rig build a fresh one
 * per row. The snap tests call the rounding functions directly or probe the pick radius. The
 * tablet test queues pen reports in a CTabletInput and reads them back through CTablet's message
 * handler.
 */
#include <cmath>
#include <functional>

#include "commands/shape_select.h"
#include "controller_fixture.h"
#include "document/manga_layer.h"
#include "document/manga_select.h"
#include "foundation/numeric.h"
#include "support/tile_pixels.h"
#include "view/snap_grid.h"

namespace vorn {
namespace {

// Rounds to the nearest whole degree, because an angle that went through radians can come back as
// 74.999..., which plain truncation would read as 74.
int Degrees(const CMangaView& view) { return static_cast<int>(std::lround(view.info.angle * 180 / kPi)); }

// Only the full set of held keys picks the mode: A alone gives the layer pick, A with B gives
// none. The brush sub tool changes what Alt and Shift mean, and outside the window Shift gives no
// mode.
TEST(ControllerKeys, HeldModesFollowTheKeyTable)
{
    struct TCase {
        std::vector<int> keys;
        uint8_t brushSub;
        bool inside;
        int mode;
    };
    const TCase cases[] = {
        {{kVkSpace}, 0, true, kHeldHand},
        {{kVkSpace, kVkControl}, 0, true, kHeldZoomIn},
        {{kVkSpace, kVkControl, kVkMenu}, 0, true, kHeldZoomOut},
        {{kVkControl, kVkMenu}, 0, true, kHeldBrushSize},
        {{kVkNonConvert}, 0, true, kHeldRotateHand},
        {{kVkSpace, kVkShift}, 0, true, kHeldRotateHand},
        {{kVkMenu}, 0, true, kHeldSpoit},
        {{kVkMenu}, 2, true, kHeldStampSource},
        {{kVkShift}, 2, true, kHeldStraightLine},
        {{kVkShift}, 0, false, kHeldNone},
        {{'A'}, 0, true, kHeldLayerPick},
        {{'A', 'B'}, 0, true, kHeldNone},
    };
    for (const TCase& c : cases) {
        TControllerRig rig;
        rig.tools.subBrush = c.brushSub;
        rig.view.cursorShown = c.inside;
        // The keys go down in the order of the row and none is released, so the mode read
        // afterwards belongs to the whole combination.
        for (int k : c.keys) rig.Press(k);
        EXPECT_EQ(rig.event.heldMode, c.mode) << c.keys.size() << " keys, first " << c.keys[0];
    }
}

TEST(ControllerKeys, CursorCodesByTheirTable)
{
    TControllerRig rig;
    EXPECT_EQ(rig.event.GetCursorKind(), kCursorBrush);
    rig.Press(kVkSpace);
    EXPECT_EQ(rig.event.GetCursorKind(), kCursorHand);
    rig.Press(kVkControl);
    EXPECT_EQ(rig.event.GetCursorKind(), kCursorZoomIn) << "Space+Ctrl zooms even with the brush";
    // Both keys must be up before the next part: a Control left down would join the Alt press
    // below, and Ctrl+Alt is a combination of its own in the held mode table.
    rig.Release(kVkSpace);
    rig.Release(kVkControl);

    rig.tools.subBrush = 2;
    rig.Press(kVkMenu);
    EXPECT_EQ(rig.event.GetCursorKind(), kCursorStampGet);
    rig.Release(kVkMenu);

    // The busy state is set without naming the rig, so it is not tied to this controller. It has
    // to be switched off again before the cursor checks that follow; EXPECT, unlike ASSERT, lets
    // the test reach that line even when the check fails.
    SetEngineBusy(true);
    EXPECT_EQ(rig.event.GetCursorKind(), kCursorBusy);
    SetEngineBusy(false);

    rig.tools.subBrush = 0;
    rig.Layer().prop.visible = false;
    EXPECT_EQ(rig.event.GetCursorKind(), kCursorNo);
    rig.Layer().prop.visible = true;

    int32_t index = 0;
    ASSERT_NE(rig.doc.AddLayerVector(&index), nullptr);
    rig.doc.SetActiveLayer(index);
    rig.tools.category = kToolObject;
    EXPECT_EQ(rig.event.GetCursorKind(), kCursorPath);
    // Layer and tool stay the same as for the path cursor above; the 30 degree turn alone changes
    // the answer.
    rig.Show(1.0, 100, 80, kPi / 6);
    EXPECT_EQ(rig.event.GetCursorKind(), kCursorNo) << "object tool in a turned view";
}

// From an angle between two multiples a step goes to the nearest one in its direction, and from a
// multiple it goes a whole step. With steps of 90, Right takes 95 to 90 and then to 0, while Left
// takes 95 to 180. Shift makes the step 15, so Right takes 95 to 90 and then to 75.
TEST(ControllerKeys, RotateViewStepsToTheNeighbouringMultiple)
{
    TControllerRig rig;
    rig.Show(1.0, 100, 80, 95 * kPi / 180);
    rig.Press(kVkRight);
    EXPECT_EQ(Degrees(rig.view), 90);
    rig.Release(kVkRight);
    rig.Press(kVkRight);
    EXPECT_EQ(Degrees(rig.view), 0);
    rig.Release(kVkRight);

    rig.Show(1.0, 100, 80, 95 * kPi / 180);
    rig.Press(kVkLeft);
    EXPECT_EQ(Degrees(rig.view), 180);
    rig.Release(kVkLeft);

    rig.Show(1.0, 100, 80, 95 * kPi / 180);
    rig.Press(kVkShift);
    rig.Press(kVkRight);
    EXPECT_EQ(Degrees(rig.view), 90);
    rig.Release(kVkRight);
    rig.Press(kVkRight);
    EXPECT_EQ(Degrees(rig.view), 75);
}

TEST(ControllerKeys, FifteenDegreeStepsLeaveSixtyDegrees)
{
    // 60 degrees comes back from radians as 59.99...; whole degrees are
    // taken after that error, so the step goes on to 75 and back to 45.
    TControllerRig rig;
    rig.Show(1.0, 100, 80, 60 * kPi / 180);
    EXPECT_EQ(rig.event.RotateViewStep(nullptr, 0, 15), RefreshForView(kViewPlace));
    EXPECT_EQ(Degrees(rig.view), 75);
    rig.Show(1.0, 100, 80, 60 * kPi / 180);
    // The second argument is the direction, 0 for the larger angle and 1 for the smaller, and the
    // third is the step in degrees.
    rig.event.RotateViewStep(nullptr, 1, 15);
    EXPECT_EQ(Degrees(rig.view), 45);
    rig.Show(1.0, 100, 80, 95 * kPi / 180);
    // Unmirrored, direction 1 with a step of 90 would take 95 down to 90; with flipX at -1 it goes
    // up to 180.
    rig.view.info.flipX = -1;
    rig.event.RotateViewStep(nullptr, 1, 90);
    EXPECT_EQ(Degrees(rig.view), 180) << "a mirrored view turns the other way";
}

// The length of the press decides: held for 250 on the rig's clock, the release changes nothing
// and asks for no refresh; held for 150, it sets the angle to exactly 0. The limit lies somewhere
// between the two.
TEST(ControllerKeys, TapOfTheNonConvertKeyResetsRotation)
{
    TControllerRig rig;
    rig.Show(1.0, 100, 80, kPi / 3);
    rig.Press(kVkNonConvert);
    rig.clock.Advance(250);
    EXPECT_EQ(rig.Release(kVkNonConvert), 0u);
    EXPECT_NE(rig.view.info.angle, 0);
    rig.Press(kVkNonConvert);
    rig.clock.Advance(150);
    EXPECT_EQ(rig.Release(kVkNonConvert), RefreshForView(kViewPlace));
    EXPECT_EQ(rig.view.info.angle, 0);
}

// A zoom, turn or flip under the still pointer (a key, the wheel) puts
// another part of the picture there: the pointer's image point follows, as
// after a move, for the cursor and the next press to answer for it.
TEST(ControllerKeys, AViewChangedUnderTheStillPointerMovesItsImagePoint)
{
    const auto tap = [](TControllerRig& rig, int key) {
        rig.Press(key);
        rig.Release(key);
    };
    struct TCase {
        const char* name;
        std::function<void(TControllerRig&)> change;
    };
    const TCase cases[] = {
        {"Page Up", [&](TControllerRig& rig) { tap(rig, kVkPrior); }},
        {"Down (mirror)", [&](TControllerRig& rig) { tap(rig, kVkDown); }},
        {"Right (quarter turn)", [&](TControllerRig& rig) { tap(rig, kVkRight); }},
        {"wheel", [](TControllerRig& rig) { rig.event.ZoomInStep(nullptr); }},
        {"zoom to 300 %", [](TControllerRig& rig) { rig.event.SetZoom(nullptr, 3.0); }},
    };
    for (const TCase& c : cases) {
        TControllerRig rig;
        // The only pointer event of the case. Whatever the pointer's image point becomes after
        // this has to come from the view change itself.
        rig.event.MouseMove(nullptr, kButtonLeft, 150, 50);
        c.change(rig);
        double ix, iy;
        rig.view.ScreenToImage(150, 50, ix, iy);
        // Guards the checks below: if the change left image point (150, 50) under the pointer, a
        // controller that never updated its point would pass them too.
        ASSERT_GT(std::hypot(ix - 150, iy - 50), 1.0) << c.name << " left the picture under the pointer";
        EXPECT_NEAR(rig.event.pointerImageX, ix, 1e-9) << c.name;
        EXPECT_NEAR(rig.event.pointerImageY, iy, 1e-9) << c.name;
        // The snapped point is a whole pixel, so it may differ from the exact point by up to half
        // a pixel on each axis.
        EXPECT_NEAR(rig.event.snapPointerImageX, ix, 0.5) << c.name << " (without a grid: the pixel there)";
        EXPECT_NEAR(rig.event.snapPointerImageY, iy, 0.5) << c.name << " (without a grid: the pixel there)";
    }
}

// Mirrored under the still pointer, the selection comes to lie where the
// pointer rests: the cursor offers to move it, and a press there moves it
// rather than replacing it with a new box.
TEST(ControllerKeys, AFlipUnderTheStillPointerPutsTheSelectionThere)
{
    TControllerRig rig;
    EditSelectRect(rig.event, 20, 20, 60, 60, 60, 60, 0);
    rig.tools.category = kToolSelect;
    rig.tools.subSelect = 0;
    rig.event.MouseMove(nullptr, kButtonLeft, 150, 50);
    // Before the flip the pointer lies outside the selection, so a press here would start a new
    // box.
    EXPECT_EQ(rig.event.GetCursorKind(), kCursorSelect);
    rig.Press(kVkDown);
    rig.Release(kVkDown);
    EXPECT_EQ(rig.event.GetCursorKind(), kCursorSelectMove);
    rig.event.MouseDown(nullptr, kButtonLeft, 150, 50);
    EXPECT_TRUE(rig.event.selectionDrag);
    rig.clock.Advance(30);
    rig.event.MouseMove(nullptr, kButtonLeft, 140, 60);
    rig.event.MouseUp(nullptr, kButtonLeft, 140, 60);
    EXPECT_EQ(rig.TopLabel(), "Select (Move)");
}

TEST(ControllerKeys, AutoRepeatZoomsOnceAndEscDropsPolygonPoints)
{
    TControllerRig rig;
    const double zoom = rig.view.info.zoom;
    EXPECT_TRUE(Refreshes(rig.Press(kVkF1 + 4), RefreshForView(kViewZoom)));
    const double zoomed = rig.view.info.zoom;
    EXPECT_GT(zoomed, zoom);
    // A second press without a release stands for the keyboard's auto-repeat: it returns an empty
    // refresh mask and must leave the zoom exactly as it was.
    EXPECT_EQ(rig.Press(kVkF1 + 4), 0u);
    EXPECT_EQ(rig.view.info.zoom, zoomed);
    rig.Release(kVkF1 + 4);

    // The point is put in directly, so Esc is tested without any polygon tool being active.
    rig.event.clickPoints.emplace_back(1, 2);
    rig.Press(kVkEscape);
    EXPECT_TRUE(rig.event.clickPoints.empty());
}

TEST(ControllerKeys, DoubleClickFinishesTheFillPolygonOnce)
{
    TControllerRig rig;
    rig.tools.category = kToolFill;
    rig.tools.subFill = 2;
    for (auto p : {std::pair{20, 20}, std::pair{120, 30}, std::pair{60, 110}}) {
        rig.event.MouseMove(nullptr, kButtonLeft, p.first, p.second);
        rig.event.MouseDown(nullptr, kButtonLeft, p.first, p.second);
        rig.event.MouseUp(nullptr, kButtonLeft, p.first, p.second);
    }
    ASSERT_EQ(rig.event.clickPoints.size(), 3u);
    rig.event.DoubleClick(nullptr);
    EXPECT_TRUE(rig.event.clickPoints.empty());
    EXPECT_EQ(rig.TopLabel(), "Fill (Polygon)");
    // The pixel lies well inside the triangle: at y = 50 its left edge is at x = 33.3 and its
    // right edge at x = 105.
    EXPECT_NE(rig.Layer().image32.GetPixel(60, 50), 0u);
    // The press that ends the double click adds no vertex.
    rig.event.MouseDown(nullptr, kButtonLeft, 60, 110);
    EXPECT_TRUE(rig.event.clickPoints.empty());
}

// A frame bleeding off the page is clicked left of and above the canvas:
// its vertices are the grid points there, as on the canvas, and a second
// click on the same point adds none.
TEST(ControllerKeys, PolygonVerticesBesideTheCanvasLieOnTheGrid)
{
    TControllerRig rig;
    rig.tools.category = kToolFill;
    rig.tools.subFill = 2;
    rig.system.grid.visible = true;
    rig.system.grid.SetPixelSize(20, 20);
    rig.snap.shapeSnap = kShapeSnapGrid;
    rig.Show(1.0, 50, 50);  // image (0, 0) at window (50, 50)
    // With the canvas origin at (50, 50), the first click is image (-22, -19) and snaps to (-20,
    // -20). The second, (-21, -20), snaps to the same point and adds nothing. The third, (62,
    // -23), gives (60, -20), and its repeat adds nothing, so four clicks leave two points.
    for (auto p : {std::pair{28, 31}, std::pair{29, 30}, std::pair{112, 27}, std::pair{112, 27}}) {
        rig.event.MouseMove(nullptr, kButtonLeft, p.first, p.second);
        rig.event.MouseDown(nullptr, kButtonLeft, p.first, p.second);
        rig.event.MouseUp(nullptr, kButtonLeft, p.first, p.second);
    }
    ASSERT_EQ(rig.event.clickPoints.size(), 2u);
    EXPECT_EQ(rig.event.clickPoints[0].x, -20);
    EXPECT_EQ(rig.event.clickPoints[0].y, -20);
    EXPECT_EQ(rig.event.clickPoints[1].x, 60);
    EXPECT_EQ(rig.event.clickPoints[1].y, -20);
}

// While lifted pixels wait for their transform, a double click neither
// finishes a polygon fill collected before it nor clears the selection with
// the lasso: neither may land under the lifted pixels.
TEST(ControllerKeys, DoubleClickLeavesAPendingTransformAlone)
{
    TControllerRig rig;
    for (int y = 40; y < 80; ++y)
        for (int x = 40; x < 80; ++x) rig.Layer().image32.SetPixel(x, y, 0xFF204060u);
    rig.Layer().Update();
    // Copied before the selection and the lift, as the reference for the comparison at the end.
    const std::vector<TBpp32> before = Pixels(rig.Layer().image32);
    EditSelectEllipse(rig.event, 40, 40, 40, 40, 40, 40, 0);
    rig.tools.category = kToolFill;
    rig.tools.subFill = 2;
    // Filled in directly as a polygon ready to finish: without the pending transform, the double
    // click below would turn it into a fill step.
    rig.event.clickPoints = {{20, 20}, {120, 30}, {60, 110}};
    rig.view.BeginTransform();
    rig.event.DoubleClick(nullptr);
    rig.tools.category = kToolSelect;
    rig.tools.subSelect = 3;
    rig.event.DoubleClick(nullptr);
    // The ellipse is still the newest undo step, so neither double click recorded anything.
    EXPECT_EQ(rig.TopLabel(), "Select (Ellipse)");
    EXPECT_TRUE(rig.doc.GetActiveSelection()->IsPresent());
    // The lifted pixels go back to the layer before the transform ends; otherwise the comparison
    // below would meet a layer with a hole in it.
    rig.view.RestoreFloatingSource();
    rig.view.EndTransform();
    while (rig.undo.CanUndo()) rig.undo.Execute(kDirectionUndo, rig.doc);
    // With every step undone, the layer must match the copy pixel for pixel, which also catches a
    // change that no undo step covers.
    EXPECT_EQ(Pixels(rig.Layer().image32), before);
}

TEST(ControllerSnap, RoundToGridStepTable)
{
    struct TCase {
        double v, step, result;
    };
    const TCase cases[] = {
        {17.5, 10, 20}, {15.0, 10, 10}, {14.9, 10, 10}, {0, 10, 0},
        {-17.0, 10, -20}, {-15.0, 10, -10}, {-3.0, 10, 0}, {23.6, 23.622, 24},
        {12.4, 0, 12}, {12.6, 0.0005, 13},
    };
    for (const TCase& c : cases) EXPECT_EQ(RoundToGridStep(c.v, c.step), c.result) << c.v << " by " << c.step;
}

TEST(ControllerSnap, SnapToGridByMode)
{
    TSnapSettings snap;
    TGridSettings grid;
    grid.visible = false;
    double x = -1, y = -1;
    // Without snap settings the outputs are left untouched, which the preset -1 shows.
    SnapToGrid(nullptr, &grid, 600, 3.4, 5.6, x, y);
    EXPECT_EQ(x, -1);
    snap.shapeSnap = kShapeSnapGrid;
    SnapToGrid(&snap, &grid, 600, 33.4, 55.6, x, y);
    EXPECT_EQ(x, 33);
    EXPECT_EQ(y, 56) << "a hidden grid only rounds";
    grid.visible = true;
    // The results fit a grid step of 100 pixels: 33.4 is below half a step and goes to 0, 55.6 is
    // above it and goes to 100.
    SnapToGrid(&snap, &grid, 600, 33.4, 55.6, x, y);
    EXPECT_EQ(x, 0);
    EXPECT_EQ(y, 100);
    snap.shapeSnap = kShapeSnapCm;
    // At 254 dots per inch a centimetre is 100 pixels, so 160 goes to 200 and 40 to 0; the
    // millimetre case below has steps of 10.
    SnapToGrid(&snap, &grid, 254, 160, 40, x, y);
    EXPECT_EQ(x, 200);
    EXPECT_EQ(y, 0);
    snap.shapeSnap = kShapeSnapMm;
    SnapToGrid(&snap, &grid, 254, 16, 14, x, y);
    EXPECT_EQ(x, 20);
    EXPECT_EQ(y, 10);
}

TEST(ControllerSnap, PickRadiusIsSevenWindowPixelsAtAnyZoom)
{
    for (double zoom : {0.5, 1.0, 4.0}) {
        TControllerRig rig;
        rig.Show(zoom, 10, 10);
        double d = 0;
        double wx, wy;
        // The distance is measured in the window, so the image point is taken there first and the
        // offsets below are window pixels at each zoom.
        rig.view.ImageToScreen(20, 20, wx, wy);
        EXPECT_TRUE(rig.event.IsNearScreenPoint(wx + 6.9, wy, CVector2<double>(20, 20), d));
        // The limit itself is outside: exactly 7 misses. The distance is still written on a miss,
        // as the next check relies on.
        EXPECT_FALSE(rig.event.IsNearScreenPoint(wx, wy + 7, CVector2<double>(20, 20), d));
        EXPECT_NEAR(d, 7, 1e-9);
    }
}

TEST(ControllerTablet, ReaderFollowsThePenReports)
{
    CTabletInput input;
    CTablet tablet(&input);
    EXPECT_FALSE(tablet.Initialize(kTabletMapVirtual)) << "no tablet device";
    // Until Initialize has succeeded, messages are not handled, not even a proximity message.
    EXPECT_FALSE(tablet.HandleMessage(CTablet::kMsgProximity, 0, 1));
    input.SetDeviceFound(true);
    ASSERT_TRUE(tablet.Initialize(kTabletMapVirtual));
    // The low part of the last argument tells entering from leaving: 0x10001 brings the pen into
    // range, and 0 further down takes it out.
    EXPECT_TRUE(tablet.HandleMessage(CTablet::kMsgProximity, 0, 0x10001));
    EXPECT_TRUE(tablet.penInRange);
    EXPECT_FALSE(tablet.HandleMessage(CTablet::kMsgPacket, 0, 0)) << "no report waits";
    TTabletPacket p;
    p.x = 12.5;
    p.y = 40;
    p.pressure = 0.25;
    p.altitude = -0.3;
    p.twist = 0.5;
    input.AddPacket(p);
    // Set after Initialize and before the packet is read, so the report's twist of 0.5 has to be
    // ignored.
    tablet.hasTwist = false;
    EXPECT_TRUE(tablet.HandleMessage(CTablet::kMsgPacket, 0, 0));
    EXPECT_EQ(tablet.x, 12.5);
    EXPECT_EQ(tablet.pressure, 0.25);
    // The negative altitude of -0.3 is stored as -1.0, not as reported.
    EXPECT_EQ(tablet.altitude, -1.0);
    EXPECT_EQ(tablet.twist, 0) << "a device without twist never changes it";
    EXPECT_TRUE(tablet.HandleMessage(CTablet::kMsgProximity, 0, 0));
    EXPECT_FALSE(tablet.penInRange);
    // A message that is neither proximity nor packet is reported as not handled, even with the
    // tablet running.
    EXPECT_FALSE(tablet.HandleMessage(0x0200, 0, 0));
}

}  // namespace
}  // namespace vorn
