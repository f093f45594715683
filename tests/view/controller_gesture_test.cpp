#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "commands/edit_change.h"
#include "commands/layer_transform.h"
#include "commands/shape_select.h"
#include "controller_fixture.h"
#include "document/layer_image.h"
#include "document/manga_layer.h"
#include "document/manga_select.h"
#include "foundation/numeric.h"
#include "platform/system_hooks.h"
#include "support/doc_fixture.h"
#include "support/failing_allocation.h"
#include "support/packed_tiles.h"
#include "support/tile_pixels.h"

namespace vorn {
namespace {

NRECT InkBounds(const CImageTile32& image)
{
    NRECT r;
    for (int y = 0; y < image.height; ++y)
        for (int x = 0; x < image.width; ++x)
            if (image.GetPixel(x, y) >> 24) r.AddPoint(x, y);
    return r;
}

NRECT MaskBounds(const CImageTile8& mask)
{
    NRECT r;
    for (int y = 0; y < mask.height; ++y)
        for (int x = 0; x < mask.width; ++x)
            if (mask.GetPixel(x, y)) r.AddPoint(x, y);
    return r;
}

TEST(ControllerGesture, FillRectangleFromTheCentreAndWithTheSquareOption)
{
    TControllerRig rig;
    rig.tools.category = kToolFill;
    rig.control.fillCenter = 1;
    const uint32_t mask = rig.Drag({{50, 50}, {55, 53}, {60, 56}});
    EXPECT_EQ(InkBounds(rig.Layer().image32), NRECT(40, 44, 20, 12));
    EXPECT_EQ(rig.TopLabel(), "Fill (Rect)");
    EXPECT_TRUE(Refreshes(mask, RefreshForChange(kChangeLayerPixels)));

    TControllerRig square;
    square.tools.category = kToolFill;
    square.control.fillAspect = 1;
    square.Drag({{100, 100}, {130, 90}});  // 30 right, 10 up: a 30 x 30 box upward
    EXPECT_EQ(InkBounds(square.Layer().image32), NRECT(100, 70, 30, 30));

    TControllerRig held;
    held.tools.category = kToolFill;
    held.Press(kVkShift);
    held.Drag({{10, 10}, {50, 50}});
    EXPECT_TRUE(InkBounds(held.Layer().image32).IsEmpty()) << "a modifier at release fills nothing";
}

// A click that does not move fills nothing, whatever the pointer did
// before it: the last move seen elsewhere (a popup menu had the pointer), or
// at the same point under the snap mode of then (changed since, from the
// snap popup or its keys).
TEST(ControllerGesture, AStillClickWithAFillToolFillsNothing)
{
    const struct {
        const char* name;
        double movedX, movedY;
        uint8_t snapAtClick;
        int button;
    } cases[] = {
        {"last move elsewhere", 200, 180, kShapeSnapOff, kButtonLeft},
        {"last move elsewhere, right button", 200, 180, kShapeSnapOff, kButtonRight},
        {"snap turned on since the last move", 47, 47, kShapeSnapGrid, kButtonLeft},
        {"snap turned on since, right button", 47, 47, kShapeSnapGrid, kButtonRight},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TControllerRig rig;
        rig.tools.category = kToolFill;
        rig.system.grid.SetPixelSize(20, 20);
        rig.system.grid.visible = true;
        rig.event.MouseMove(nullptr, 0, c.movedX, c.movedY);
        rig.snap.shapeSnap = c.snapAtClick;
        rig.event.MouseDown(nullptr, c.button, 47, 47);
        rig.event.MouseUp(nullptr, c.button, 47, 47);
        EXPECT_TRUE(InkBounds(rig.Layer().image32).IsEmpty());
        EXPECT_EQ(rig.TopLabel(), "");
    }
}

// The view scrolls or zooms under a drag (the auto-scroll beyond the
// window's edge, the wheel): the box filled is the one dragged over the
// picture, as the rubber band shows it, from the centre or squared up.
TEST(ControllerGesture, AViewScrolledOrZoomedDuringTheDragFillsTheBoxDragged)
{
    struct TCase {
        double zoom, sx, sy;  // the view at the release
        double x, y;          // the window point of image (60, 56) in it
    };
    const TCase cases[] = {{1, -30, -20, 30, 36}, {2, 0, 0, 120, 112}};
    for (const TCase& c : cases) {
        TControllerRig rig;
        rig.tools.category = kToolFill;
        rig.control.fillCenter = 1;
        rig.event.MouseMove(nullptr, kButtonLeft, 50, 50);
        rig.event.MouseDown(nullptr, kButtonLeft, 50, 50);
        rig.event.MouseMove(nullptr, kButtonLeft, 55, 53);
        rig.Show(c.zoom, c.sx, c.sy);
        rig.event.MouseMove(nullptr, kButtonLeft, c.x, c.y);
        rig.event.MouseUp(nullptr, kButtonLeft, c.x, c.y);
        EXPECT_EQ(InkBounds(rig.Layer().image32), NRECT(40, 44, 20, 12)) << "zoom " << c.zoom;
    }
}

// A box from the centre has twice the whole pixels dragged at every zoom:
// at 66.5 %, 33.25 % and the other 1.33 steps the window distance over the
// zoom falls a hair short of them, which once cut a pixel off the box.
TEST(ControllerGesture, ABoxFromTheCentreKeepsItsWholePixelsAtEveryZoom)
{
    const double zooms[] = {0.665, 0.3325, 1.33, 1.5, 3};
    for (const double zoom : zooms) {
        for (const uint8_t category : {kToolFill, kToolSelect}) {
            SCOPED_TRACE(testing::Message() << "zoom " << zoom << " category " << int(category));
            TControllerRig rig;
            rig.tools.category = category;
            rig.control.fillCenter = rig.control.selectCenter = 1;
            rig.Show(zoom, 80 - 100 * zoom, 60 - 80 * zoom);  // image (100, 80) at window (80, 60)
            double px, py, qx, qy;
            rig.view.ImageToScreen(100, 80, px, py);
            rig.view.ImageToScreen(110, 93, qx, qy);
            rig.Drag({{px, py}, {qx, qy}});
            const NRECT box = category == kToolFill ? InkBounds(rig.Layer().image32)
                                                    : MaskBounds(rig.doc.GetActiveSelection()->mask);
            EXPECT_EQ(box, NRECT(90, 67, 20, 26));
        }
    }
}

// The gradient's line starts where the press lies in the view as it is
// now, also after a zoom in the middle of the drag.
TEST(ControllerGesture, TheGradientLineStartsAtThePressAfterAZoom)
{
    TControllerRig rig;
    rig.tools.category = kToolGradient;
    CWindowSurface window;
    window.SetBackground(0xFF808080u);
    window.Resize(200, 160);
    rig.event.MouseMove(&window, kButtonLeft, 50, 50);
    rig.event.MouseDown(&window, kButtonLeft, 50, 50);
    rig.event.MouseMove(&window, kButtonLeft, 60, 50);
    rig.Show(2, 0, 0);                                   // image (50, 50) now at window (100, 100)
    rig.event.MouseMove(&window, kButtonLeft, 150, 100);  // image (75, 50)
    EXPECT_EQ(window.GetPixel(110, 100), 0xFF000000u);
    EXPECT_EQ(window.GetPixel(110, 101), 0xFFFFFFFFu);
    rig.event.MouseUp(&window, kButtonLeft, 150, 100);
}

TEST(ControllerGesture, SelectionDragMovesTheSelectionByRoundedPixels)
{
    TControllerRig rig;
    rig.tools.category = kToolSelect;
    rig.Drag({{20, 20}, {50, 60}, {80, 90}});
    CMangaSelect& selection = *rig.doc.GetActiveSelection();
    const NRECT before = MaskBounds(selection.mask);
    ASSERT_FALSE(before.IsEmpty());
    EXPECT_EQ(rig.TopLabel(), "Select (Rect)");
    rig.Drag({{50, 50}, {51, 49}, {52.5, 47.5}});
    EXPECT_EQ(rig.TopLabel(), "Select (Move)");
    EXPECT_EQ(MaskBounds(selection.mask), NRECT(before.x + 3, before.y - 2, before.width, before.height));
    EXPECT_FALSE(rig.event.selectionDrag);
}

// A selection dragged while the view scrolls or zooms under it moves by the
// image distance dragged, also when the pointer comes back to the window
// point of the press: the box and the ellipse select nothing of their own.
// Brought back to the press's picture point instead, it moved nothing.
TEST(ControllerGesture, ASelectionDraggedUnderAMovingViewOnlyMoves)
{
    struct TCase {
        const char* change;
        std::function<void(TControllerRig&)> run;
        double releaseX, releaseY;  // window
    };
    const TCase cases[] = {
        {"auto-scroll", [](TControllerRig& rig) { rig.Show(1, -30, -20); }, 50, 50},
        {"wheel zoom", [](TControllerRig& rig) { rig.Show(2, -30, -30); }, 50, 50},
        {"wheel zoom, back on the picture point", [](TControllerRig& rig) { rig.Show(2, -30, -30); }, 70, 70},
    };
    for (const uint8_t shape : {0, 1}) {  // the box, the ellipse
        for (const TCase& c : cases) {
            SCOPED_TRACE(testing::Message() << "shape " << int(shape) << ", " << c.change);
            TControllerRig rig;
            rig.tools.category = kToolSelect;
            rig.Drag({{20, 20}, {50, 60}, {80, 90}});
            CMangaSelect& selection = *rig.doc.GetActiveSelection();
            const NRECT before = MaskBounds(selection.mask);
            rig.tools.subSelect = shape;
            rig.event.MouseMove(nullptr, kButtonLeft, 50, 50);
            rig.event.MouseDown(nullptr, kButtonLeft, 50, 50);
            rig.event.MouseMove(nullptr, kButtonLeft, 60, 55);
            c.run(rig);
            double ix, iy;
            rig.view.ScreenToImage(c.releaseX, c.releaseY, ix, iy);
            rig.event.MouseMove(nullptr, kButtonLeft, c.releaseX, c.releaseY);
            rig.event.MouseUp(nullptr, kButtonLeft, c.releaseX, c.releaseY);
            const int dx = static_cast<int>(std::floor(ix - 50 + 0.5)), dy = static_cast<int>(std::floor(iy - 50 + 0.5));
            EXPECT_EQ(rig.TopLabel(), dx || dy ? "Select (Move)" : "Select (Rect)");
            EXPECT_EQ(MaskBounds(selection.mask), NRECT(before.x + dx, before.y + dy, before.width, before.height));
            EXPECT_EQ(selection.state, kSelectRect);
        }
    }
}

// A selection gesture over a locked layer changes nothing, and leaves
// nothing behind: the next box selects instead of moving the selection,
// and the next lasso does not join the points of the one before.
TEST(ControllerGesture, AGestureOnALockedLayerDoesNotSteerTheNextOne)
{
    TControllerRig rig;
    rig.tools.category = kToolSelect;
    rig.Drag({{20, 20}, {50, 60}, {80, 90}});
    CMangaSelect& selection = *rig.doc.GetActiveSelection();
    rig.Layer().prop.locked = true;
    rig.Drag({{50, 50}, {50, 50}});  // a click inside the selection
    rig.Layer().prop.locked = false;
    rig.Drag({{100, 100}, {120, 110}, {140, 130}});
    EXPECT_EQ(rig.TopLabel(), "Select (Rect)");
    EXPECT_EQ(MaskBounds(selection.mask), NRECT(100, 100, 40, 30));

    rig.tools.subSelect = 3;  // the lasso
    rig.Layer().prop.locked = true;
    rig.Drag({{150, 10}, {190, 10}, {190, 50}});
    rig.Layer().prop.locked = false;
    rig.Drag({{10, 100}, {40, 100}, {40, 140}, {10, 140}});
    EXPECT_EQ(rig.TopLabel(), "Select (Polygon)");
    EXPECT_EQ(MaskBounds(selection.mask), NRECT(10, 100, 30, 40));
}

// A box, gradient or lasso dragged out on a locked layer draws nothing, and
// its rubber band leaves the window with the release, as a selection box's
// does.
TEST(ControllerGesture, ADragOnALockedLayerLeavesNoRubberBand)
{
    const std::pair<uint8_t, uint8_t> tools[] = {
        {kToolFill, 0},      // rectangle
        {kToolFill, 1},      // ellipse
        {kToolGradient, 0},  // gradient line
        {kToolSelect, 3},    // lasso
    };
    for (const auto& [category, subTool] : tools) {
        SCOPED_TRACE(testing::Message() << int(category) << "/" << int(subTool));
        TControllerRig rig;
        rig.tools.category = category;
        rig.tools.SetSubTool(subTool);
        rig.Layer().prop.locked = true;
        CWindowSurface window;
        window.SetBackground(0xFF808080u);
        window.Resize(200, 160);
        auto pixels = [&window] { return std::vector<uint32_t>(window.Bits(), window.Bits() + 200 * 160); };
        rig.event.MouseMove(&window, kButtonLeft, 20, 20);
        rig.event.MouseDown(&window, kButtonLeft, 20, 20);
        rig.event.MouseMove(&window, kButtonLeft, 80, 90);
        rig.view.PaintBuffer(&window);
        const std::vector<uint32_t> canvas = pixels();
        rig.event.MouseMove(&window, kButtonLeft, 90, 100);
        ASSERT_NE(pixels(), canvas);  // the band shows while dragging
        rig.event.MouseUp(&window, kButtonLeft, 90, 100);
        EXPECT_EQ(pixels(), canvas);
        EXPECT_EQ(rig.TopLabel(), "");
    }
}

// Zoomed in, a magic wand click on the margin just left of or above the
// canvas lies outside it and selects nothing; one on the first pixel does.
TEST(ControllerGesture, AMagicWandClickBesideTheCanvasSelectsNothing)
{
    TControllerRig rig;
    rig.Show(8, 40, 40);
    rig.tools.category = kToolSelect;
    rig.tools.subSelect = 4;  // the magic wand
    rig.Drag({{36, 60}});     // image (-0.5, 2.5)
    rig.Drag({{60, 36}});     // image (2.5, -0.5)
    EXPECT_EQ(rig.TopLabel(), "");
    EXPECT_FALSE(rig.doc.GetActiveSelection()->IsPresent());
    rig.Drag({{44, 60}});  // image (0.5, 2.5)
    EXPECT_EQ(rig.TopLabel(), "Select (Auto)");
}

// Zoomed in, a bucket click on the margin just left of or above the canvas
// lies outside it and fills nothing; one on the first pixel fills.
TEST(ControllerGesture, ABucketClickBesideTheCanvasFillsNothing)
{
    TControllerRig rig;
    rig.Show(8, 40, 40);
    rig.tools.category = kToolFill;
    rig.tools.subFill = 5;  // the bucket
    rig.Drag({{36, 60}});   // image (-0.5, 2.5)
    rig.Drag({{60, 36}});   // image (2.5, -0.5)
    EXPECT_EQ(rig.TopLabel(), "");
    EXPECT_EQ(rig.Layer().image32.CountTiles(), 0);
    rig.Drag({{44, 60}});  // image (0.5, 2.5)
    EXPECT_EQ(rig.TopLabel(), "Fill (Bucket)");
}

TEST(ControllerGesture, MoveToolTurnsWindowPixelsIntoImagePixels)
{
    TControllerRig rig;
    rig.tools.category = kToolMove;
    rig.Show(2.0, 0, 0);
    rig.event.MouseMove(nullptr, kButtonLeft, 10, 10);
    rig.event.MouseDown(nullptr, kButtonLeft, 10, 10);
    EXPECT_TRUE(rig.event.moveLayerPending);
    rig.event.MouseMove(nullptr, kButtonLeft, 110, 10);
    EXPECT_DOUBLE_EQ(rig.Layer().prop.moveX, 50);
    EXPECT_DOUBLE_EQ(rig.Layer().prop.moveY, 0);
    EXPECT_EQ(rig.event.statusText, "移動量 ( 50, 0 )");
    rig.Layer().image32.SetPixel(5, 5, 0xFF000000);
    EXPECT_TRUE(Refreshes(rig.event.MouseUp(nullptr, kButtonLeft, 110, 10), RefreshForChange(kChangeLayerContent)));
    EXPECT_FALSE(rig.event.moveLayerPending);
    EXPECT_EQ(rig.TopLabel(), "Move Layer");
    EXPECT_EQ(rig.doc.GetCompositePixel(55, 5), 0xFF000000u);

    TControllerRig turned;
    turned.tools.category = kToolMove;
    turned.Show(1.0, 100, 80, kPi / 2);
    turned.event.MouseMove(nullptr, kButtonLeft, 100, 80);
    turned.event.MouseDown(nullptr, kButtonLeft, 100, 80);
    turned.event.MouseMove(nullptr, kButtonLeft, 130, 80);
    EXPECT_NEAR(turned.Layer().prop.moveX, 0, 1e-9);
    EXPECT_NEAR(std::fabs(turned.Layer().prop.moveY), 30, 1e-9);
}

TEST(ControllerGesture, MoveToolLiftsTheSelectedPixels)
{
    for (bool copy : {false, true}) {
        TControllerRig rig;
        for (int y = 20; y < 40; ++y)
            for (int x = 20; x < 40; ++x) rig.Layer().image32.SetPixel(x, y, 0xFF000000);
        ASSERT_TRUE(rig.doc.PrepareActiveLayer());
        rig.tools.category = kToolSelect;
        rig.Drag({{20, 20}, {40, 40}});
        rig.tools.category = kToolMove;
        if (copy) SetKeyDown(kVkShift, true);
        rig.event.MouseMove(nullptr, kButtonLeft, 30, 30);
        rig.event.MouseDown(nullptr, kButtonLeft, 30, 30);
        SetKeyDown(kVkShift, false);
        EXPECT_TRUE(rig.event.moveSelectedPending);
        rig.event.MouseMove(nullptr, kButtonLeft, 80, 30);
        rig.event.MouseUp(nullptr, kButtonLeft, 80, 30);
        EXPECT_EQ(rig.TopLabel(), copy ? "Copy Selected" : "Move Selected");
        EXPECT_EQ(rig.Layer().image32.GetPixel(75, 25), 0xFF000000u);
        EXPECT_EQ(rig.Layer().image32.GetPixel(25, 25), copy ? 0xFF000000u : 0u);
    }
}

// The document window made active again with the button held (Ctrl+Tab
// twice) resets its controller in the middle of a move: the layer's live
// offset and the lifted pixels are taken back, not left shown moved or cut
// outside the undo history.
TEST(ControllerGesture, AResetInTheMiddleOfAMoveTakesItBack)
{
    for (const int way : {0, 1, 2}) {
        const std::string name = way == 0 ? "layer" : way == 1 ? "selected, cut" : "selected, copied";
        TControllerRig rig;
        for (int y = 20; y < 40; ++y)
            for (int x = 20; x < 40; ++x) rig.Layer().image32.SetPixel(x, y, 0xFF000000);
        ASSERT_TRUE(rig.doc.PrepareActiveLayer());
        if (way > 0) {
            rig.tools.category = kToolSelect;
            rig.Drag({{20, 20}, {40, 40}});
        }
        const std::vector<TBpp32> before = Pixels(rig.Layer().image32);
        const int32_t steps = rig.undo.count;
        rig.tools.category = kToolMove;
        SetKeyDown(kVkShift, way == 2);
        rig.event.MouseMove(nullptr, kButtonLeft, 30, 30);
        rig.event.MouseDown(nullptr, kButtonLeft, 30, 30);
        SetKeyDown(kVkShift, false);
        rig.event.MouseMove(nullptr, kButtonLeft, 80, 30);
        rig.event.Reset(true);
        rig.event.MouseMove(nullptr, kButtonLeft, 90, 30);
        rig.event.MouseUp(nullptr, kButtonLeft, 90, 30);
        EXPECT_EQ(rig.undo.count, steps) << name;
        EXPECT_EQ(Pixels(rig.Layer().image32), before) << name;
        EXPECT_EQ(rig.Layer().prop.moveX, 0) << name;
        EXPECT_FALSE(rig.view.moving) << name;

        rig.Drag({{30, 30}, {80, 30}});
        EXPECT_EQ(rig.undo.count, steps + 1) << name;
        EXPECT_EQ(rig.Layer().image32.GetPixel(75, 25), 0xFF000000u) << name;
    }
}

// Laying moved or copied pixels down into tiles the layer has not got, short
// of memory at any point after the lift, puts them all down under the step
// or leaves the layer and the selection as before the lift and says so.
TEST(ControllerGesture, SelectedPixelsPutDownShortOfMemoryAreTakenBackWhole)
{
    for (bool copy : {false, true}) {
        auto select = [](TControllerRig& rig) {
            for (int y = 20; y < 40; ++y)
                for (int x = 20; x < 40; ++x) rig.Layer().image32.SetPixel(x, y, 0xFF000000);
            EXPECT_TRUE(rig.doc.PrepareActiveLayer());
            rig.tools.category = kToolSelect;
            rig.Drag({{20, 20}, {40, 40}});
        };
        auto lift = [copy](TControllerRig& rig) {
            rig.tools.category = kToolMove;
            SetKeyDown(kVkShift, copy);
            rig.event.MouseMove(nullptr, kButtonLeft, 30, 30);
            rig.event.MouseDown(nullptr, kButtonLeft, 30, 30);
            SetKeyDown(kVkShift, false);
            rig.event.MouseMove(nullptr, kButtonLeft, 230, 130);
        };
        TControllerRig spare(300, 160);
        select(spare);
        lift(spare);
        spare.event.MouseUp(nullptr, kButtonLeft, 230, 130);
        const std::string label = copy ? "Copy Selected" : "Move Selected";
        ASSERT_EQ(spare.TopLabel(), label);
        const std::vector<TBpp32> done = Pixels(spare.Layer().image32);
        bool sawShort = false, sawWhole = false;
        for (int allowed = 0; allowed < 200 && !sawWhole; ++allowed) {
            SCOPED_TRACE(label + ", allowed " + std::to_string(allowed));
            TControllerRig rig(300, 160);
            select(rig);
            const std::vector<TBpp32> before = Pixels(rig.Layer().image32);
            lift(rig);
            const std::string top = rig.TopLabel();
            const NRECT mask = MaskBounds(rig.doc.GetActiveSelection()->mask);
            const int shown = GetLastMessageBox().shownCount;
            {
                CFailingAllocation fail(allowed);
                rig.event.MouseUp(nullptr, kButtonLeft, 230, 130);
            }
            if (rig.TopLabel().empty()) continue;  // done without memory for its step
            if (rig.TopLabel() == label) {
                sawWhole = true;
                EXPECT_TRUE(Pixels(rig.Layer().image32) == done);
                continue;
            }
            sawShort = true;
            EXPECT_FALSE(rig.view.moving) << "no lifted pixels left showing at the drop";
            EXPECT_EQ(rig.TopLabel(), top);
            EXPECT_TRUE(Pixels(rig.Layer().image32) == before);
            EXPECT_EQ(MaskBounds(rig.doc.GetActiveSelection()->mask), mask);
            EXPECT_EQ(GetLastMessageBox().shownCount, shown + 1);
        }
        EXPECT_TRUE(sawShort && sawWhole);
    }
}

// Every pixel of a layer of any depth, row by row.
std::vector<uint32_t> LayerPixels(const CMangaLayer& layer)
{
    std::vector<uint32_t> v;
    WithLayerImage(layer, [&](const auto& image) {
        for (int y = 0; y < image.height; ++y)
            for (int x = 0; x < image.width; ++x) v.push_back(image.GetPixel(x, y));
    });
    return v;
}

// Lifting the pixels of an opened page, whose tiles stay packed until read,
// short of memory for tiles at any point: a lift that cannot inflate a tile
// refuses, the layer as it was, and the move tool says so; none takes the
// tile for empty, which the put down or a cancel would then wipe from the
// page. A lift that goes through ends, with memory back, as with memory to
// spare. On every depth, for the move tool's cut and copy (through a
// selection) and for the transform's apply and cancel (of the whole layer).
TEST(ControllerGesture, LiftingPackedTilesShortOfMemoryLiftsWholeOrNothing)
{
    struct TGesture {
        const char* label;
        bool selects;
        std::function<bool(TControllerRig&)> lift;
        std::function<void(TControllerRig&)> finish;
    };
    auto press = [](bool copy) {
        return [copy](TControllerRig& rig) {
            rig.tools.category = kToolMove;
            SetKeyDown(kVkShift, copy);
            rig.event.MouseMove(nullptr, kButtonLeft, 120, 120);
            rig.event.MouseDown(nullptr, kButtonLeft, 120, 120);
            SetKeyDown(kVkShift, false);
            return rig.event.moveSelectedPending;
        };
    };
    auto drop = [](TControllerRig& rig) {
        rig.event.MouseMove(nullptr, kButtonLeft, 180, 130);
        rig.event.MouseUp(nullptr, kButtonLeft, 180, 130);
    };
    auto transform = [](TControllerRig& rig) { return rig.view.BeginTransform(); };
    const TGesture gestures[] = {
        {"Move Selected", true, press(false), drop},
        {"Copy Selected", true, press(true), drop},
        {"Layer Transform", false, transform,
         [](TControllerRig& rig) {
             if (!rig.view.transforming) return;  // no panel to apply it from
             rig.view.transformX = 20;
             rig.view.SetTransformAngle(kPi / 2);
             EXPECT_EQ(EditLayerTransform(rig.event, rig.view, false), kChangeLayerContent);
         }},
        {"", false, transform,
         [](TControllerRig& rig) {
             if (!rig.view.transforming) return;
             rig.view.transformX = 20;
             rig.view.RestoreFloatingSource();
             rig.view.EndTransform();
         }},
    };
    for (const uint8_t kind : {kLayer32, kLayer8, kLayer1})
        for (const TGesture& gesture : gestures) {
            SCOPED_TRACE(std::string(gesture.label) + ", kind " + std::to_string(kind));
            auto make = [&] {
                auto rig = std::make_unique<TControllerRig>(300, 160, kind);
                CMangaLayer& layer = rig->Layer();
                auto ink = [&](int x, int y) {
                    switch (kind) {
                    case kLayer32: layer.image32.SetPixel(x, y, 0xFF000000u | (x * 0x010203u + y)); break;
                    case kLayer8: layer.image8.SetPixel(x, y, static_cast<uint8_t>(x + y) | 1); break;
                    default: layer.image1.SetPixel(x, y, (x + y) % 3 != 0); break;
                    }
                };
                for (int y = 100; y < 150; ++y)
                    for (int x = 100; x < 150; ++x) ink(x, y);
                for (int y = 100; y < 110; ++y)
                    for (int x = 260; x < 280; ++x) ink(x, y);
                if (gesture.selects) {
                    rig->tools.category = kToolSelect;
                    rig->Drag({{110, 110}, {140, 140}});
                }
                WithLayerImage(layer, [](auto& image) { KeepTilesPacked(image); });
                return rig;
            };
            const std::vector<uint32_t> before = LayerPixels(make()->Layer());
            const std::unique_ptr<TControllerRig> spare = make();
            const std::string earlier = spare->TopLabel();
            ASSERT_TRUE(gesture.lift(*spare));
            gesture.finish(*spare);
            ASSERT_EQ(spare->TopLabel(), *gesture.label ? gesture.label : earlier);
            const std::vector<uint32_t> done = LayerPixels(spare->Layer());
            // Only tiles go short, so that a lift whose tiles all read as
            // empty still gets the small blocks of its empty copies.
            size_t tileBytes = 0;
            WithLayerImage(spare->Layer(), [&](const auto& image) { tileBytes = image.kTileBytes; });
            bool sawShort = false, sawWhole = false;
            for (int allowed = 0; allowed < 400 && !sawWhole; ++allowed) {
                SCOPED_TRACE("allowed " + std::to_string(allowed));
                const std::unique_ptr<TControllerRig> rig = make();
                const int shown = GetLastMessageBox().shownCount;
                bool lifted = false;
                {
                    CFailingAllocation fail(allowed, tileBytes);
                    lifted = gesture.lift(*rig);
                }
                gesture.finish(*rig);
                if (lifted) {
                    sawWhole = true;
                    EXPECT_TRUE(LayerPixels(rig->Layer()) == done);
                    continue;
                }
                sawShort = true;
                EXPECT_TRUE(LayerPixels(rig->Layer()) == before);
                EXPECT_EQ(rig->TopLabel(), earlier);
                if (gesture.selects) EXPECT_EQ(GetLastMessageBox().shownCount, shown + 1);
            }
            EXPECT_TRUE(sawShort && sawWhole);
        }
}

// A selected 40 x 20 polygon centred on (60, 50) on a new vector layer, and
// the rotate tool in hand.
CMangaVector* TakeTheRotateToolToAPolygon(TControllerRig& rig)
{
    int32_t index = 0;
    CMangaLayer* layer = rig.doc.AddLayerVector(&index);
    rig.doc.SetActiveLayer(index);
    CMangaVector* polygon = rig.doc.AddVectorObject(layer, 0);
    polygon->prop.kind = kVectorPolygon;
    polygon->vertices = {{40, 40}, {80, 40}, {80, 60}, {40, 60}};
    layer->objects.SelectOnly(0);
    rig.tools.category = kToolMove;
    rig.tools.subMove = 1;
    return polygon;
}

TEST(ControllerGesture, RotateToolTurnsSelectedObjectsByAHundredthRadianPerPixel)
{
    TControllerRig rig;
    CMangaVector* polygon = TakeTheRotateToolToAPolygon(rig);
    const TDocSnapshot before = Snapshot(rig.doc);
    rig.event.MouseMove(nullptr, kButtonLeft, 10, 100);
    rig.event.MouseDown(nullptr, kButtonLeft, 10, 100);
    EXPECT_DOUBLE_EQ(rig.event.rotateCenterX, 60);
    EXPECT_DOUBLE_EQ(rig.event.rotateCenterY, 50);
    rig.event.MouseMove(nullptr, kButtonLeft, 167, 100);
    EXPECT_NEAR(polygon->pointRotation, 1.57, 1e-9);
    rig.event.MouseUp(nullptr, kButtonLeft, 167, 100);
    EXPECT_EQ(rig.TopLabel(), "Rotate Layer");
    rig.undo.Execute(kDirectionUndo, rig.doc);
    // Exactly as before, not turned back to rounding.
    EXPECT_EQ(Snapshot(rig.doc).reals, before.reals);
}

// The same reset in the middle of a turn with the rotate tool gives the
// objects back exactly as they were at the press.
TEST(ControllerGesture, AResetInTheMiddleOfATurnTakesItBack)
{
    TControllerRig rig;
    TakeTheRotateToolToAPolygon(rig);
    const TDocSnapshot before = Snapshot(rig.doc);
    const int32_t steps = rig.undo.count;
    rig.event.MouseMove(nullptr, kButtonLeft, 10, 100);
    rig.event.MouseDown(nullptr, kButtonLeft, 10, 100);
    rig.event.MouseMove(nullptr, kButtonLeft, 167, 100);
    rig.event.Reset(true);
    rig.event.MouseUp(nullptr, kButtonLeft, 167, 100);
    EXPECT_EQ(rig.undo.count, steps);
    EXPECT_EQ(Snapshot(rig.doc).reals, before.reals);
}

// The move tool lands objects on the shape grid: a drag the grid pulls
// back to where it began changed nothing and leaves nothing to take back.
TEST(ControllerGesture, AnObjectMoveTheGridSnapsBackRecordsNothing)
{
    const struct {
        double by;
        const char* label;
        double left;
    } cases[] = {{3, "", 40}, {-9, "", 40}, {15, "Move Vector", 60}, {-12, "Move Vector", 20}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.by);
        TControllerRig rig;
        CMangaVector* polygon = TakeTheRotateToolToAPolygon(rig);
        // Its fill's reference points move along, but are not snapped.
        polygon->filler.AddGradient(40, 40, 0xFF000000, 80, 60, 0xFFFFFFFF, 0, 0, 0);
        rig.tools.subMove = 0;
        rig.system.grid.SetPixelSize(20, 20);
        rig.system.grid.visible = true;
        rig.snap.shapeSnap = kShapeSnapGrid;
        const TDocSnapshot before = Snapshot(rig.doc);
        rig.Drag({{10, 100}, {10 + c.by, 100}});
        EXPECT_EQ(rig.TopLabel(), c.label);
        EXPECT_EQ(rig.undo.IsChanged(), *c.label != 0);
        EXPECT_EQ(polygon->vertices[0].x, c.left);
        EXPECT_EQ(rig.Layer().prop.moveX, 0.0);
        rig.undo.Execute(kDirectionUndo, rig.doc);
        EXPECT_EQ(Snapshot(rig.doc).reals, before.reals);
        EXPECT_FALSE(rig.undo.IsChanged());
    }
}

// A move-tool drag over a vector layer with no objects yet moves nothing
// and leaves no offset behind: the first object drawn there would show
// shifted by it, and the next drag would carry it along.
TEST(ControllerGesture, AMoveOverAnEmptyVectorLayerLeavesNoOffset)
{
    TControllerRig rig;
    int32_t index = 0;
    CMangaLayer* layer = rig.doc.AddLayerVector(&index);
    rig.doc.SetActiveLayer(index);
    rig.tools.category = kToolMove;
    rig.Drag({{10, 100}, {40, 100}});
    EXPECT_EQ(layer->prop.moveX, 0.0);
    EXPECT_EQ(rig.undo.IsChanged(), false);

    CMangaVector* polygon = rig.doc.AddVectorObject(layer, 0);
    polygon->prop.kind = kVectorPolygon;
    polygon->vertices = {{40, 40}, {80, 40}, {80, 60}, {40, 60}};
    layer->objects.SelectOnly(0);
    rig.Drag({{10, 100}, {20, 100}});
    EXPECT_EQ(rig.TopLabel(), "Move Vector");
    EXPECT_EQ(polygon->vertices[0].x, 50);
}

TEST(ControllerGesture, TransformHandlesScaleMoveAndTurnTheFrame)
{
    TControllerRig rig;
    rig.view.floatRect = NRECT(40, 40, 40, 20);  // centre (60, 50), half sizes 20 and 10
    rig.view.transforming = true;
    // Top-right corner to 1.5 half-widths right and 0.5 half-heights up.
    rig.event.MouseMove(nullptr, kButtonLeft, 80, 40);
    rig.event.MouseDown(nullptr, kButtonLeft, 80, 40);
    EXPECT_TRUE(rig.event.objectGesture.transformHit.dragScale);
    EXPECT_EQ(rig.event.objectGesture.transformHit.handle, 2);
    rig.event.MouseMove(nullptr, kButtonLeft, 90, 45);
    EXPECT_DOUBLE_EQ(rig.view.transformScaleX, 1.0);
    EXPECT_DOUBLE_EQ(rig.view.transformScaleY, 1.0);
    rig.event.MouseUp(nullptr, kButtonLeft, 90, 45);

    // The right edge handle past the centre: a positive scale, y kept.
    rig.event.MouseMove(nullptr, kButtonLeft, 80, 50);
    rig.event.MouseDown(nullptr, kButtonLeft, 80, 50);
    EXPECT_EQ(rig.event.objectGesture.transformHit.handle, 3);
    rig.event.MouseMove(nullptr, kButtonLeft, 30, 50);
    EXPECT_DOUBLE_EQ(rig.view.transformScaleX, 1.5);
    EXPECT_DOUBLE_EQ(rig.view.transformScaleY, 1.0);
    rig.event.MouseUp(nullptr, kButtonLeft, 30, 50);

    rig.view.transformScaleX = 1.0;
    rig.event.MouseMove(nullptr, kButtonLeft, 62, 52);
    rig.event.MouseDown(nullptr, kButtonLeft, 62, 52);
    EXPECT_TRUE(rig.event.objectGesture.transformHit.dragMove);
    rig.event.MouseMove(nullptr, kButtonLeft, 72, 47);
    EXPECT_DOUBLE_EQ(rig.view.transformX, 10);
    EXPECT_DOUBLE_EQ(rig.view.transformY, -5);
    EXPECT_EQ(rig.event.GetCursorKind(), kCursorMove);
    rig.event.MouseUp(nullptr, kButtonLeft, 72, 47);

    // A quarter turn about the moved centre (70, 45).
    rig.event.MouseMove(nullptr, kButtonLeft, 170, 45);
    EXPECT_EQ(rig.event.objectGesture.transformHit.area, kFrameOutside);
    EXPECT_EQ(rig.event.GetCursorKind(), kCursorRotate);
    rig.event.MouseDown(nullptr, kButtonLeft, 170, 45);
    EXPECT_TRUE(rig.event.objectGesture.transformHit.dragRotate);
    rig.event.MouseMove(nullptr, kButtonLeft, 70, 145);
    EXPECT_NEAR(rig.view.GetTransformAngle(), kPi / 2, 1e-9);
    rig.view.transforming = false;
}

// A layer whose pixels were all cut away lifts nothing: its frame has no
// size, all eight handles on one point. Dragging one scales nothing (the
// scale would be infinite, and the apply would draw from it).
TEST(ControllerGesture, AFrameOfNoSizeIsNotScaled)
{
    TControllerRig rig;
    rig.view.floatRect = NRECT(40, 40, 0, 0);
    rig.view.transforming = true;
    rig.event.MouseMove(nullptr, kButtonLeft, 40, 40);
    rig.event.MouseDown(nullptr, kButtonLeft, 40, 40);
    ASSERT_TRUE(rig.event.objectGesture.transformHit.dragScale);
    for (const auto& to : {std::pair{70, 60}, std::pair{40, 40}}) {
        rig.event.MouseMove(nullptr, kButtonLeft, to.first, to.second);
        EXPECT_DOUBLE_EQ(rig.view.transformScaleX, 1.0);
        EXPECT_DOUBLE_EQ(rig.view.transformScaleY, 1.0);
    }
    rig.event.MouseUp(nullptr, kButtonLeft, 40, 40);
    rig.view.transforming = false;
}

// In a mirrored view the frame still follows the pointer: a drag to the
// right on the window is a drag to the left on the image, a clockwise turn
// on the window a counter-clockwise one on the image, and an edge handle of
// a turned frame scales along its own normal.
TEST(ControllerGesture, TheTransformFrameFollowsThePointerInAMirroredView)
{
    TControllerRig rig;
    rig.view.info.flipX = -1;
    rig.Show(1.0, 40, 30);
    rig.view.floatRect = NRECT(40, 40, 40, 20);  // centre (60, 50), half sizes 20 and 10
    rig.view.transforming = true;
    auto onWindow = [&](double ix, double iy) {
        double wx, wy;
        rig.view.ImageToScreen(ix, iy, wx, wy);
        return std::make_pair(wx, wy);
    };
    auto [mx, my] = onWindow(62, 52);
    rig.Drag({{mx, my}, {mx + 10, my - 5}});
    EXPECT_NEAR(rig.view.transformX, -10, 1e-9);
    EXPECT_NEAR(rig.view.transformY, -5, 1e-9);
    rig.view.transformX = rig.view.transformY = 0;

    // From right of the centre on the image down to below it: a quarter
    // turn clockwise on the image, whatever the window shows.
    auto [rx, ry] = onWindow(160, 50);
    auto [bx, by] = onWindow(60, 150);
    rig.Drag({{rx, ry}, {bx, by}});
    EXPECT_NEAR(rig.view.GetTransformAngle(), kPi / 2, 1e-9);

    // The frame turned by 30 degrees: pulling its right edge handle along
    // the edge's normal to 1.5 half-widths scales x alone.
    rig.view.SetTransformAngle(kPi / 6);
    const double c = std::cos(kPi / 6), s = std::sin(kPi / 6);
    auto [hx, hy] = onWindow(60 + 20 * c, 50 + 20 * s);
    auto [tx, ty] = onWindow(60 + 30 * c, 50 + 30 * s);
    rig.Drag({{hx, hy}, {tx, ty}});
    EXPECT_NEAR(rig.view.transformScaleX, 1.5, 1e-9);
    EXPECT_NEAR(rig.view.transformScaleY, 1.0, 1e-9);
    rig.view.transforming = false;
}

// A lifted block driven by its corner handle and put down through the view:
// the scale is uniform, the apply is one undo step that undo takes back
// exactly, and a cancel puts back exactly what was lifted.
TEST(ControllerGesture, FreeTransformFromTheCanvasAppliesOrCancels)
{
    auto fill = [](TControllerRig& rig) {
        rig.tools.category = kToolSelect;
        for (int y = 40; y < 60; ++y)
            for (int x = 40; x < 80; ++x) rig.Layer().image32.SetPixel(x, y, 0xFF000000u | (x * 3 + y));
        rig.Layer().Update();
    };
    TControllerRig rig;
    fill(rig);
    const std::vector<TBpp32> before = Pixels(rig.Layer().image32);
    rig.view.BeginTransform();
    ASSERT_EQ(rig.view.GetFloatingRect(), NRECT(40, 40, 40, 20));
    // Top-right corner (80, 40) to twice its distance from the centre (60, 50).
    rig.Drag({{80, 40}, {90, 35}, {100, 30}});
    EXPECT_DOUBLE_EQ(rig.view.transformScaleX, 2.0);
    EXPECT_DOUBLE_EQ(rig.view.transformScaleY, 2.0);
    EXPECT_EQ(EditLayerTransform(rig.event, rig.view, false), kChangeLayerContent);
    EXPECT_FALSE(rig.view.transforming);
    EXPECT_EQ(InkBounds(rig.Layer().image32), NRECT(20, 30, 80, 40));
    EXPECT_EQ(rig.TopLabel(), "Layer Transform");
    rig.undo.Execute(kDirectionUndo, rig.doc);
    EXPECT_FALSE(rig.undo.CanUndo());
    EXPECT_EQ(Pixels(rig.Layer().image32), before);

    TControllerRig cancel;
    fill(cancel);
    CMangaSelect& selection = *cancel.doc.GetActiveSelection();
    EditSelectRect(cancel.event, 50, 45, 20, 10, 20, 10, 0);  // a part of the block
    cancel.view.BeginTransform();
    EXPECT_EQ(cancel.Layer().image32.GetPixel(55, 50), 0u);  // cut through the selection
    cancel.Drag({{60, 50}, {75, 60}});
    EXPECT_TRUE(cancel.view.IsTransformChanged());
    cancel.view.RestoreFloatingSource();
    cancel.view.EndTransform();
    EXPECT_EQ(Pixels(cancel.Layer().image32), before);
    EXPECT_TRUE(selection.IsPresent());

    // A brush press while the pixels are lifted paints nothing: a dab
    // recorded over the hole would punch it back on undo.
    TControllerRig brush;
    fill(brush);
    brush.tools.category = kToolBrush;
    brush.view.BeginTransform();
    brush.Drag({{60, 50}});
    EXPECT_FALSE(brush.undo.CanUndo());
    brush.view.RestoreFloatingSource();
    brush.view.EndTransform();
    EXPECT_EQ(Pixels(brush.Layer().image32), before);
}

// Zoomed in to 1600 %, a drag of half a pixel moves the lifted block by one
// pixel when applied. The preview, the frame's handles and the result agree
// on that place: the block shows from column 41, not 40, and the left edge
// handle is grabbed at x = 41.
TEST(ControllerGesture, AZoomedTransformLandsWhereItsPreviewAndHandlesShowIt)
{
    TControllerRig rig;
    rig.tools.category = kToolSelect;
    constexpr TBpp32 kInk = 0xFF000080u;
    for (int y = 40; y < 60; ++y)
        for (int x = 40; x < 80; ++x) rig.Layer().image32.SetPixel(x, y, kInk);
    rig.Layer().Update();
    constexpr double kZoom = 16;
    rig.Show(kZoom, 100 - kZoom * 41, 80 - kZoom * 50);  // image (41, 50) at the window centre
    auto onWindow = [&](double ix, double iy) {
        double wx, wy;
        rig.view.ImageToScreen(ix, iy, wx, wy);
        return std::make_pair(wx, wy);
    };
    ASSERT_TRUE(rig.view.BeginTransform());
    ASSERT_EQ(rig.view.GetFloatingRect(), NRECT(40, 40, 40, 20));
    auto [mx, my] = onWindow(43, 52);
    rig.Drag({{mx, my}, {mx + kZoom / 2, my}});
    ASSERT_DOUBLE_EQ(rig.view.transformX, 0.5);
    auto shown = [&](double ix) {
        auto [wx, wy] = onWindow(ix, 50.5);
        return rig.view.DisplayImage().GetPixel(static_cast<int>(wx), static_cast<int>(wy)) == kInk;
    };
    EXPECT_FALSE(shown(40.5));
    EXPECT_TRUE(shown(41.5));
    auto [hx, hy] = onWindow(41, 50);
    TTransformHit hit;
    EXPECT_EQ(rig.event.objectGesture.HitTestFrame(hx, hy, hit), kFrameHandle);
    EXPECT_EQ(hit.handle, 7);
    EXPECT_EQ(EditLayerTransform(rig.event, rig.view, false), kChangeLayerContent);
    EXPECT_EQ(InkBounds(rig.Layer().image32), NRECT(41, 40, 40, 20));
}

// At zoom 1 an unfiltered apply puts down the picture the pending transform
// showed, pixel for pixel, on layers of every depth: the preview samples
// each row at its pixel centres and spans the pixels the apply fills. A
// fine pattern shows where a row is sampled half a pixel off.
TEST(ControllerGesture, AnAppliedTransformLooksAsItsPreviewShowedIt)
{
    struct TCase {
        double angle, scaleX, scaleY;
    } cases[] = {{0.7, 1, 1}, {2.3, 1.4, 0.6}, {4.0, 0.8, 1.3}};
    auto canvas = [](TControllerRig& rig) {
        rig.view.Render(nullptr, true, false, false);
        const CImage32& c = rig.view.canvasImage;
        return std::vector<TBpp32>(c.pixels, c.pixels + static_cast<size_t>(c.width) * c.height);
    };
    for (uint8_t kind : {kLayer32, kLayer8, kLayer1})
        for (const TCase& c : cases) {
            TControllerRig rig(200, 160, kind);
            CMangaLayer& layer = rig.Layer();
            for (int y = 40; y < 90; ++y)
                for (int x = 30; x < 110; ++x) {
                    const bool ink = (x + y) % 3 != 0;
                    if (kind == kLayer32) layer.image32.SetPixel(x, y, ink ? 0xFF000000u | (x * 3 + y) : 0);
                    else if (kind == kLayer8) layer.image8.SetPixel(x, y, ink ? 255 : 0);
                    else layer.image1.SetPixel(x, y, ink);
                }
            layer.Update();
            ASSERT_TRUE(rig.view.BeginTransform());
            rig.view.transformX = 12;
            rig.view.transformY = -7;
            rig.view.SetTransformAngle(c.angle);
            rig.view.transformScaleX = c.scaleX;
            rig.view.transformScaleY = c.scaleY;
            const std::vector<TBpp32> shown = canvas(rig);
            ASSERT_EQ(EditLayerTransform(rig.event, rig.view, false), kChangeLayerContent);
            rig.view.UpdateViewport(true, false, -1);
            EXPECT_EQ(canvas(rig), shown) << "depth " << int(kind) << ", angle " << c.angle;
        }
}

// Zoomed in to 1600 %, a move-tool drag of half a pixel puts the pixels down
// one pixel on: while the button is down the view already shows them there,
// whether the whole layer moves or only its selected part is lifted.
TEST(ControllerGesture, AZoomedMoveShowsThePixelsWhereTheReleaseLeavesThem)
{
    for (const bool selected : {false, true}) {
        TControllerRig rig;
        constexpr TBpp32 kInk = 0xFF000080u;
        for (int y = 40; y < 60; ++y)
            for (int x = 40; x < 80; ++x) rig.Layer().image32.SetPixel(x, y, kInk);
        rig.Layer().Update();
        if (selected) EditSelectRect(rig.event, 30, 30, 60, 40, 60, 40, 0);
        constexpr double kZoom = 16;
        rig.Show(kZoom, 100 - kZoom * 41, 80 - kZoom * 50);  // image (41, 50) at the window centre
        rig.tools.category = kToolMove;
        rig.tools.subMove = 0;
        auto onWindow = [&](double ix, double iy) {
            double wx, wy;
            rig.view.ImageToScreen(ix, iy, wx, wy);
            return std::make_pair(wx, wy);
        };
        auto shown = [&](double ix) {
            auto [wx, wy] = onWindow(ix, 50.5);
            return rig.view.DisplayImage().GetPixel(static_cast<int>(wx), static_cast<int>(wy)) == kInk;
        };
        auto [mx, my] = onWindow(43, 52);
        rig.event.MouseMove(nullptr, kButtonLeft, mx, my);
        rig.event.MouseDown(nullptr, kButtonLeft, mx, my);
        rig.event.MouseMove(nullptr, kButtonLeft, mx + kZoom / 2, my);
        EXPECT_FALSE(shown(40.5)) << "selected " << selected;
        EXPECT_TRUE(shown(41.5)) << "selected " << selected;
        rig.event.MouseUp(nullptr, kButtonLeft, mx + kZoom / 2, my);
        EXPECT_EQ(InkBounds(rig.Layer().image32), NRECT(41, 40, 40, 20)) << "selected " << selected;
    }
}

// While lifted pixels wait under a transform, a drag with the hand scrolls
// the view and one with the turning hand turns it; neither drags the frame
// (from inside it a move, from outside a turn) along with the view.
TEST(ControllerGesture, TheHandsMoveTheViewNotAPendingTransform)
{
    const struct {
        const char* name;
        uint8_t subTool;
        std::pair<double, double> from, to;
    } cases[] = {
        {"hand from inside the frame", 0, {60, 50}, {100, 70}},
        {"turning hand from outside the frame", 1, {150, 80}, {100, 150}},
    };
    for (const auto& c : cases) {
        TControllerRig rig;
        rig.tools.category = kToolSelect;
        for (int y = 40; y < 60; ++y)
            for (int x = 40; x < 80; ++x) rig.Layer().image32.SetPixel(x, y, 0xFF000080u);
        rig.Layer().Update();
        ASSERT_TRUE(rig.view.BeginTransform());
        rig.tools.category = kToolView;
        rig.tools.subView = c.subTool;
        const CMangaViewInfo before = rig.view.info;
        rig.Drag({c.from, c.to});
        EXPECT_FALSE(rig.view.IsTransformChanged()) << c.name;
        EXPECT_TRUE(rig.view.info.scrollX != before.scrollX || rig.view.info.angle != before.angle) << c.name;
        rig.view.RestoreFloatingSource();
        rig.view.EndTransform();
    }
}

// A click with A held makes the topmost inked layer under the pointer the
// active one, except while lifted pixels wait under a transform: the apply
// puts them back into the active layer, so it must stay the one they left.
TEST(ControllerGesture, LayerPickWaitsForAPendingTransform)
{
    TControllerRig rig;
    rig.tools.category = kToolSelect;
    for (int y = 10; y < 20; ++y)
        for (int x = 10; x < 20; ++x) rig.Layer().image32.SetPixel(x, y, 0xFF0000FFu);
    rig.Layer().Update();
    int32_t upper = -1;
    CMangaLayer* layer = rig.doc.AddLayer32(&upper);
    ASSERT_TRUE(layer);
    rig.doc.SetActiveLayer(upper);
    for (int y = 40; y < 60; ++y)
        for (int x = 40; x < 80; ++x) layer->image32.SetPixel(x, y, 0xFF000000u | (x * 3 + y));
    layer->Update();
    const std::vector<TBpp32> lower = Pixels(rig.doc.GetLayer(0)->image32);

    rig.Press('A');
    rig.Drag({{15, 15}});
    rig.Release('A');
    EXPECT_EQ(rig.doc.layers.GetCurrentIndex(), 0) << "the pick works without a transform";

    rig.doc.SetActiveLayer(upper);
    rig.view.BeginTransform();
    rig.Press('A');
    rig.Drag({{15, 15}});
    rig.Release('A');
    EXPECT_EQ(rig.doc.layers.GetCurrentIndex(), upper);
    rig.Drag({{60, 50}, {70, 50}});
    EXPECT_EQ(EditLayerTransform(rig.event, rig.view, false), kChangeLayerContent);
    EXPECT_EQ(InkBounds(layer->image32), NRECT(50, 40, 40, 20));
    EXPECT_EQ(Pixels(rig.doc.GetLayer(0)->image32), lower);
}

TEST(ControllerGesture, ViewToolsZoomPickAndScroll)
{
    TControllerRig rig;
    rig.tools.category = kToolView;
    rig.tools.subView = 3;
    const double zoom = rig.view.info.zoom;
    EXPECT_TRUE(Refreshes(rig.Drag({{5, 5}}), RefreshForView(kViewZoom)));
    EXPECT_GT(rig.view.info.zoom, zoom);

    TControllerRig pick;
    pick.Layer().image32.SetPixel(30, 30, 0xFF336699);
    pick.tools.category = kToolView;
    pick.tools.subView = 2;
    EXPECT_TRUE(Refreshes(pick.Drag({{30, 30}}), RefreshForView(kViewForeColour)));
    EXPECT_EQ(pick.control.GetForeColor(), 0xFF336699u);
    pick.Drag({{300, 30}});  // off the window: nothing
    EXPECT_EQ(pick.control.GetForeColor(), 0xFF336699u);

    TControllerRig hand;
    hand.Press(kVkSpace);
    const double scroll = hand.view.info.scrollX;
    EXPECT_TRUE(Refreshes(hand.Drag({{50, 50}, {70, 50}}), RefreshForView(kViewPlace)));
    EXPECT_DOUBLE_EQ(hand.view.info.scrollX, scroll + 20);
    EXPECT_EQ(hand.Layer().image32.CountTiles(), 0) << "Space drags draw nothing";
}

// Zoomed out with the wheel under a still pointer, a press beside the
// canvas comes with no move: the pointer of the last move still lies on the
// canvas. The eyedropper keeps the colour and the colour range its marks.
TEST(ControllerGesture, AColourPickBesideTheCanvasAfterAZoomPicksNothing)
{
    TControllerRig rig;
    rig.Layer().image32.SetPixel(30, 30, 0xFF336699);
    rig.tools.category = kToolView;
    rig.tools.subView = 2;  // the eyedropper
    rig.Drag({{30, 30}});
    rig.event.MouseMove(nullptr, kButtonLeft, 150, 30);
    rig.Show(0.5, 0, 0);  // image (300, 60): beside the canvas
    rig.event.MouseDown(nullptr, kButtonLeft, 150, 30);
    rig.event.MouseUp(nullptr, kButtonLeft, 150, 30);
    EXPECT_EQ(rig.control.GetForeColor(), 0xFF336699u);

    TControllerRig range;
    range.Layer().image32.SetPixel(30, 30, 0xFF336699);
    range.tools.category = kToolSelect;
    range.tools.subSelect = 5;  // the colour range
    range.Drag({{30, 30}});
    ASSERT_EQ(range.doc.rangeMask.GetPixel(30, 30), 255);
    range.event.MouseMove(nullptr, kButtonLeft, 150, 30);
    range.Show(0.5, 0, 0);
    range.event.MouseDown(nullptr, kButtonLeft, 150, 30);
    range.event.MouseUp(nullptr, kButtonLeft, 150, 30);
    EXPECT_EQ(range.doc.rangeMask.GetPixel(30, 30), 255);
}

TEST(ControllerGesture, BrushSizeDragAndStampSource)
{
    TControllerRig rig;
    rig.Show(0.5, 0, 0);
    rig.control.brush.size = rig.control.brush.R = 10;
    rig.Press(kVkControl);
    rig.Press(kVkMenu);
    EXPECT_TRUE(Refreshes(rig.Drag({{20, 20}, {60, 20}}), RefreshForView(kViewBrush)));
    EXPECT_DOUBLE_EQ(rig.control.brush.size, 30);
    rig.Drag({{20, 20}});
    EXPECT_DOUBLE_EQ(rig.control.brush.size, 10) << "a click restores the stored size";

    TControllerRig stamp;
    stamp.tools.subBrush = 2;
    stamp.Press(kVkMenu);
    EXPECT_TRUE(Refreshes(stamp.Drag({{30, 40}}), RefreshForView(kViewToolBar)));
    stamp.Release(kVkMenu);
    EXPECT_TRUE(stamp.event.stampOffsetPending);
    stamp.Drag({{50, 45}});
    EXPECT_EQ(stamp.control.stamp.stampOffsetX, -20);
    EXPECT_EQ(stamp.control.stamp.stampOffsetY, -5);
}

// The eraser and the stamp keep sizes of their own, which the brush
// control window shows with them: the Ctrl+Alt drag changes the size of
// the tool in hand and shows it, and leaves the pen's alone.
TEST(ControllerGesture, BrushSizeDragChangesTheSizeOfTheToolInHand)
{
    for (const uint8_t tool : {kSubEraser, kSubStamp}) {
        TControllerRig rig;
        CBrushInfo& own = tool == kSubEraser ? rig.control.eraser : rig.control.stamp;
        rig.control.brush.size = rig.control.brush.R = 15;
        own.size = own.R = 10;
        rig.tools.subBrush = tool;
        rig.system.showBrushSize = true;
        rig.Press(kVkControl);
        rig.Press(kVkMenu);
        rig.event.MouseMove(nullptr, kButtonLeft, 20, 20);
        rig.event.MouseDown(nullptr, kButtonLeft, 20, 20);
        rig.event.MouseMove(nullptr, kButtonLeft, 60, 20);
        rig.event.MouseMove(nullptr, kButtonLeft, 60, 24);
        EXPECT_EQ(rig.view.cursorImage.width, 20) << "the circle shows the size dragged to";
        rig.event.MouseUp(nullptr, kButtonLeft, 60, 20);
        EXPECT_DOUBLE_EQ(own.size, 20) << "tool " << int{tool};
        EXPECT_DOUBLE_EQ(rig.control.brush.size, 15) << "tool " << int{tool};
        rig.Drag({{20, 20}});
        EXPECT_DOUBLE_EQ(own.size, 10) << "a click restores the tool's stored size";
    }
}

// Ctrl and Alt let go before the button: the drag goes on sizing the brush
// to the release, and paints nothing on the way, with the mouse or the pen.
TEST(ControllerGesture, KeysLetGoDuringASizeDragPaintNothing)
{
    for (const bool pen : {false, true}) {
        TControllerRig rig;
        rig.control.brush.size = rig.control.brush.R = 10;
        bool handled = false;
        if (pen) {
            rig.pen.SetDeviceFound(true);
            rig.tablet.Initialize(kTabletMapVirtual);
            rig.pen.SetPenInRange(true);
            rig.event.TabletMessage(nullptr, CTablet::kMsgProximity, 0, 1, 0, 0, handled);
        }
        rig.Press(kVkControl);
        rig.Press(kVkMenu);
        rig.event.MouseMove(nullptr, kButtonLeft, 20, 20);
        rig.event.MouseDown(nullptr, kButtonLeft, 20, 20);
        rig.event.MouseMove(nullptr, kButtonLeft, 40, 20);
        rig.Release(kVkMenu);
        rig.Release(kVkControl);
        if (pen) SendPenPackets(rig, {{40, 20}, {60, 20}, {80, 20}}, 0.5, [] { return 0.8; });
        for (const double x : {60.0, 80.0}) {
            rig.clock.Advance(30);
            rig.event.MouseMove(nullptr, kButtonLeft, x, 20);
        }
        rig.event.MouseUp(nullptr, kButtonLeft, 80, 20);
        const std::string way = pen ? "pen" : "mouse";
        EXPECT_DOUBLE_EQ(rig.control.brush.size, 25) << way;
        EXPECT_EQ(rig.undo.count, 0) << way;
        EXPECT_FALSE(rig.event.stroke.stroking) << way;
        for (int x = 0; x < 200; ++x) ASSERT_EQ(rig.Layer().image32.GetPixel(x, 20), 0u) << way << " " << x;
    }
}

TEST(ControllerGesture, BucketOnPressAndGradientOnRelease)
{
    TControllerRig rig;
    rig.tools.category = kToolFill;
    rig.tools.subFill = 5;
    EXPECT_TRUE(Refreshes(rig.Drag({{30.7, 40.2}}), RefreshForChange(kChangeLayerContent)));
    EXPECT_EQ(rig.TopLabel(), "Fill (Bucket)");
    EXPECT_EQ(rig.Layer().image32.GetPixel(199, 159), 0xFF000000u);

    TControllerRig gradient;
    gradient.tools.category = kToolGradient;
    gradient.control.gradientColors = kGradientForeToBack;
    gradient.Press(kVkMenu);
    gradient.Drag({{10, 10}, {100, 10}, {190, 10}});
    EXPECT_EQ(gradient.TopLabel(), "") << "Alt at the release runs no command";
    EXPECT_EQ(gradient.control.GetForeColor(), 0xFFFFFFFFu) << "the Alt press picked the white paper";
    gradient.Release(kVkMenu);
    gradient.control.ResetColors();
    gradient.Drag({{10, 10}, {100, 10}, {190, 10}});
    EXPECT_EQ(gradient.TopLabel(), "Gradation");
    const CImageTile32& image = gradient.Layer().image32;
    // The two colours at the two ends of the line, across the whole layer.
    const TBpp32 left = image.GetPixel(5, 80) & 0xFFFFFF, right = image.GetPixel(195, 80) & 0xFFFFFF;
    EXPECT_EQ(left ^ right, 0xFFFFFFu);
    EXPECT_EQ(image.GetPixel(5, 150), image.GetPixel(5, 3));
}

TEST(ControllerGesture, SnapCentrePickAndPressOutsideTheWindow)
{
    TControllerRig rig;
    rig.snap.brushSnap = kBrushSnapRadial;
    rig.snap.picking = true;
    rig.event.MouseMove(nullptr, kButtonLeft, 33.7, 12.9);
    EXPECT_EQ(rig.snap.centerX, 33);
    EXPECT_EQ(rig.snap.centerY, 12);
    EXPECT_EQ(rig.event.MouseDown(nullptr, kButtonLeft, 40, 40), RefreshForView(kViewSnapPoint));
    EXPECT_FALSE(rig.snap.picking);
    EXPECT_EQ(rig.Layer().image32.CountTiles(), 0);

    EXPECT_EQ(rig.event.MouseDown(nullptr, kButtonLeft, 200, 10), 0u);
    EXPECT_FALSE(rig.event.buttonDown);
    EXPECT_EQ(rig.event.MouseUp(nullptr, kButtonLeft, 200, 10), 0u);
}

}  // namespace
}  // namespace vorn
