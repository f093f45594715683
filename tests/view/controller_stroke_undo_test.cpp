// A stroke, however its events come, is one undo step that gives back
// exactly the pixels before it, and leaves the document's pre-edit copy
// equal to the layer, which is what the next stroke records its step from.
#include <string>
#include <vector>

#include "controller_fixture.h"
#include "brush/brush_info.h"
#include "document/layer_image.h"
#include "commands/selection_frame.h"
#include "commands/shape_select.h"
#include "document/manga_layer.h"

namespace vorn {
namespace {

// The active layer's pixels at its depth, row by row.
std::vector<uint32_t> LayerPixels(CMangaLayer& layer)
{
    std::vector<uint32_t> v;
    // The lambda is generic because the image type differs with the depth. GetPixel's result is
    // stored as uint32_t at every depth, so all depths compare through one vector type. In an
    // image 200 wide, pixel (100, 60) lands at index 60 * 200 + 100 = 12100.
    WithLayerImage(layer, [&](const auto& image) {
        for (int y = 0; y < image.height; ++y)
            for (int x = 0; x < image.width; ++x) v.push_back(image.GetPixel(x, y));
    });
    return v;
}

// Reads the document's pre-edit copy in the same row order as LayerPixels, so the two vectors can
// be compared directly. The copy is picked by the active layer's kind, so the layer under test
// must be the active one when this is called.
std::vector<uint32_t> PreEditPixels(TControllerRig& rig)
{
    std::vector<uint32_t> v;
    const auto read = [&](const auto& copy) {
        for (int y = 0; y < copy.height; ++y)
            for (int x = 0; x < copy.width; ++x) v.push_back(copy.GetPixel(x, y));
    };
    switch (rig.Layer().kind) {
    case kLayer32: read(rig.doc.preEdit32); break;
    case kLayer8: read(rig.doc.preEdit8); break;
    // Takes every kind other than 32-bit and 8-bit. A vector layer would end up here too and be
    // read from the 1-bit copy, so callers must not ask for one.
    default: read(rig.doc.preEdit1); break;
    }
    return v;
}

// Nothing of a stroke is left waiting, and the pre-edit copy follows the layer.
void ExpectSettled(TControllerRig& rig, const std::string& way)
{
    // These are EXPECT checks, so one failing combination doesn't stop the loops that call this.
    // The way text is what tells the combinations apart in the log.
    EXPECT_FALSE(rig.event.stroke.stroking) << way;
    EXPECT_FALSE(rig.event.buttonDown) << way;
    // The points live in the tool settings, which controllers can share, so points left over here
    // could run into the next stroke.
    EXPECT_EQ(rig.control.stroke.GetCount(), 0) << way;
    // Vector layers are left out because PreEditPixels has no copy of their own to read for them.
    if (rig.Layer().kind != kLayerVector) EXPECT_EQ(PreEditPixels(rig), LayerPixels(rig.Layer())) << way;
}

// The values are printed as plain numbers in failure messages: 0 plain, 1 turned, 2 mirrored.
enum TViewWay { kPlainView, kTurnedView, kMirroredView };

// Leaves the view untouched for kPlainView. Call it before the first drag, so that both strokes of
// a test go through the same mapping from window to canvas and still cross each other.
void SetViewWay(TControllerRig& rig, TViewWay way)
{
    if (way == kTurnedView) rig.view.SetRotationCentered(nullptr, 0.5, true);
    if (way == kMirroredView) {
        rig.view.info.flipX = -1;
        // The flip was written straight into the view's info, so the view is refreshed here before
        // any event is mapped through it.
        rig.view.RefreshKeepCenter(nullptr);
    }
}

// Runs 3 depths * 4 tools * 2 stabiliser settings * 3 views = 72 combinations. Each draws a first
// stroke for the tool to work on, then a second one across it, and compares the pixels before,
// after, undone and redone.
TEST(ControllerStrokeUndo, EveryToolDepthViewAndStabiliserMakesOneExactStep)
{
    const struct {
        uint8_t kind;
        const char* name;
    } depths[] = {{kLayer32, "32-bit"}, {kLayer8, "8-bit"}, {kLayer1, "1-bit"}};
    const struct {
        uint8_t tool;
        const char* name;
    } tools[] = {{kSubBrush, "brush"}, {kSubDotBrush, "dot brush"}, {kSubStamp, "stamp"}, {kSubEraser, "eraser"}};
    for (const auto& depth : depths)
        for (const auto& tool : tools)
            for (const int stabiliser : {0, 3})
                for (const TViewWay viewWay : {kPlainView, kTurnedView, kMirroredView}) {
                    const std::string way = std::string(depth.name) + ", " + tool.name + ", stabiliser " +
                                            std::to_string(stabiliser) + ", view " + std::to_string(viewWay);
                    // A new rig for every combination keeps pixels, undo steps and tool settings
                    // from carrying over.
                    TControllerRig rig(200, 160, depth.kind);
                    rig.control.eraser.size = rig.control.eraser.R = 12;
                    rig.control.stamp.size = rig.control.stamp.R = 12;
                    rig.control.brush.size = rig.control.brush.R = 30;
                    rig.control.stamp.stampOffsetX = 10;
                    rig.control.stabiliser = stabiliser;
                    SetViewWay(rig, viewWay);
                    // Drawn with the tool the rig starts with, since subBrush is set only
                    // afterwards. It gives the eraser and the stamp paint to act on; on an empty
                    // layer they could leave the pixels as they were.
                    rig.Drag({{40, 60}, {70, 70}, {100, 80}, {130, 90}, {160, 100}});
                    ExpectSettled(rig, way + ", first stroke");
                    rig.tools.subBrush = tool.tool;
                    // Taken after the first stroke, so undo has to bring back a painted layer and
                    // not merely a blank one.
                    const std::vector<uint32_t> before = LayerPixels(rig.Layer());
                    const int32_t steps = rig.undo.count;
                    // Crosses the first stroke at (100, 80), a point both drags share.
                    rig.Drag({{60, 40}, {80, 60}, {100, 80}, {120, 100}, {140, 120}});
                    ExpectSettled(rig, way);
                    EXPECT_EQ(rig.undo.count, steps + 1) << way;
                    const std::vector<uint32_t> after = LayerPixels(rig.Layer());
                    // Without this check a stroke that painted nothing would pass the undo
                    // comparison below for free.
                    EXPECT_NE(after, before) << way;
                    rig.undo.Execute(kDirectionUndo, rig.doc);
                    EXPECT_EQ(LayerPixels(rig.Layer()), before) << way << ", undone";
                    // Undo has to put the pre-edit copy back together with the layer. If only the
                    // layer went back, the next stroke would record its step from pixels that are
                    // no longer there.
                    EXPECT_EQ(PreEditPixels(rig), before) << way << ", undone";
                    rig.undo.Execute(kDirectionRedo, rig.doc);
                    EXPECT_EQ(LayerPixels(rig.Layer()), after) << way << ", redone";
                    // The same holds the other way: redo has to carry the pre-edit copy forward
                    // with the layer.
                    EXPECT_EQ(PreEditPixels(rig), after) << way << ", redone";
                }
}

// Every document draws with the one stroke of the tool settings: a
// document window made active in the middle of a stroke in another, whose
// controller is reset then, must leave that stroke whole.
TEST(ControllerStrokeUndo, AnotherDocumentsResetLeavesTheStrokeWhole)
{
    TControllerRig rig;
    CMangaEngine otherDocument;
    ASSERT_TRUE(otherDocument.InitDocument(100, 100, kLayer32));
    CMangaView otherView;
    otherView.Attach(&otherDocument, &rig.snap, &rig.system);
    otherView.ResizeViewport(100, 100);
    CMangaEvent other;
    // The second controller has its own view and document but is given the rig's tools, undo
    // history and tool settings, so its reset can reach the stroke in progress. It is declared
    // after the view and the document, so it is destroyed before them.
    other.Attach(&otherView, &rig.tools, &rig.undo, &rig.control, &rig.tablet, nullptr, &rig.host);

    const std::vector<uint32_t> before = LayerPixels(rig.Layer());
    rig.event.MouseMove(nullptr, kButtonLeft, 20, 60);
    rig.event.MouseDown(nullptr, kButtonLeft, 20, 60);
    for (int x = 40; x <= 100; x += 20) {
        rig.clock.Advance(30);
        rig.event.MouseMove(nullptr, kButtonLeft, x, 60);
    }
    // By now the shared stroke holds the press at x = 20 and the moves to 40, 60, 80 and 100, and
    // the button is still down in the rig's controller.
    other.Reset(true);
    for (int x = 120; x <= 180; x += 20) {
        rig.clock.Advance(30);
        rig.event.MouseMove(nullptr, kButtonLeft, x, 60);
    }
    rig.event.MouseUp(nullptr, kButtonLeft, 180, 60);
    ExpectSettled(rig, "after the stroke");
    // An assertion rather than an expectation, because the next line reads stroke 0 and needs it
    // to exist.
    ASSERT_EQ(rig.analyzer.GetStrokeCount(), 1u);
    // A stroke cut by the reset and begun again would start at a later point, such as 120, instead
    // of the press at 20.
    EXPECT_EQ(rig.analyzer.GetStroke(0).front().x, 20) << "one stroke from the press";
    // The top byte of a 32-bit pixel is its alpha. Sampling every 10 pixels also looks between the
    // events, so a gap left by the reset between 100 and 120 would show at x = 110.
    for (int x = 20; x <= 180; x += 10) EXPECT_NE(rig.Layer().image32.GetPixel(x, 60) >> 24, 0u) << x;
    rig.undo.Execute(kDirectionUndo, rig.doc);
    EXPECT_EQ(LayerPixels(rig.Layer()), before);
    EXPECT_EQ(PreEditPixels(rig), before);
}

// Its own document made active again while the button is held (Ctrl+Tab
// twice) resets the controller with its stroke half drawn: what it painted
// is taken back rather than left outside the undo history and the pre-edit
// copy, and the next stroke starts afresh.
TEST(ControllerStrokeUndo, AResetInTheMiddleOfAStrokeTakesItBack)
{
    for (const uint8_t kind : {kLayer32, kLayer8, kLayer1, kLayerVector}) {
        const std::string way = "layer kind " + std::to_string(kind);
        // The rig is built with a 32-bit layer for the vector case, and the vector layer is then
        // added on top and made active.
        TControllerRig rig(200, 160, kind == kLayerVector ? uint8_t{kLayer32} : kind);
        // Stays null for the pixel kinds, and so also tells the checks at the end which case they
        // are in.
        CMangaLayer* vectorLayer = nullptr;
        if (kind == kLayerVector) {
            int32_t index = 0;
            vectorLayer = rig.doc.AddLayerVector(&index);
            rig.doc.SetActiveLayer(index);
        }
        const std::vector<uint32_t> before = LayerPixels(rig.Layer());
        // Read after the vector layer is added, so a step that adding it might record isn't
        // counted against the stroke.
        const int32_t steps = rig.undo.count;
        rig.event.MouseMove(nullptr, kButtonLeft, 20, 60);
        rig.event.MouseDown(nullptr, kButtonLeft, 20, 60);
        for (int x = 40; x <= 100; x += 20) {
            rig.clock.Advance(30);
            rig.event.MouseMove(nullptr, kButtonLeft, x, 60);
        }
        // Unlike the test above, this resets the very controller that is drawing, with the points
        // from 20 to 100 already taken in.
        rig.event.Reset(true);
        rig.clock.Advance(30);
        // The button is still physically held, so a move and a release follow the reset. They must
        // neither paint nor count as a new stroke, as the unchanged step count below confirms.
        rig.event.MouseMove(nullptr, kButtonLeft, 120, 60);
        rig.event.MouseUp(nullptr, kButtonLeft, 120, 60);
        ExpectSettled(rig, way);
        EXPECT_EQ(rig.undo.count, steps) << way;
        EXPECT_EQ(LayerPixels(rig.Layer()), before) << way;

        rig.Drag({{60, 100}, {100, 110}, {140, 120}});
        ExpectSettled(rig, way + ", next stroke");
        // Exactly one step more than at the start: the stroke taken back adds none, the new one
        // adds its own.
        EXPECT_EQ(rig.undo.count, steps + 1) << way;
        if (vectorLayer) {
            ASSERT_EQ(vectorLayer->objects.count, 1) << way;
            // Points left over from the stroke taken back would put x = 20 in front instead of 60.
            EXPECT_EQ(vectorLayer->objects.Get(0)->strokePoints.front().x, 60) << way;
        } else {
            // Looks at the last recorded stroke rather than a fixed index, so the check holds
            // whether or not the interrupted stroke was recorded as well.
            EXPECT_EQ(rig.analyzer.GetStroke(rig.analyzer.GetStrokeCount() - 1).front().x, 60) << way;
            rig.undo.Execute(kDirectionUndo, rig.doc);
            EXPECT_EQ(LayerPixels(rig.Layer()), before) << way;
        }
    }
}

// A layer moved off the canvas origin, a selection that clips the stroke and
// a layer whose transparent pixels are protected: the step still gives
// back exactly the pixels before, with the brush and the eraser, plain and
// redrawn smoothed.
TEST(ControllerStrokeUndo, OffsetSelectionAndProtectedAlphaKeepTheStepExact)
{
    for (const uint8_t tool : {kSubBrush, kSubEraser})
        for (const int stabiliser : {0, 2})
            for (int way = 0; way < 3; ++way) {
                const std::string name = std::string(way == 0 ? "offset" : way == 1 ? "selection" : "protected") +
                                         (tool == kSubEraser ? ", eraser" : ", brush") + ", stabiliser " +
                                         std::to_string(stabiliser);
                TControllerRig rig;
                rig.control.stabiliser = stabiliser;
                rig.control.brush.size = rig.control.brush.R = 20;
                // Laid down before the offset, selection or protection is set, with a wide brush
                // of 20. The later stroke, 8 wide for the brush, thus has opaque pixels to change
                // even where transparent ones are protected.
                rig.Drag({{40, 60}, {70, 70}, {100, 80}, {130, 90}, {160, 100}});
                if (way == 0) {
                    // Only the layer's position changes. LayerPixels reads the image from its own
                    // (0, 0), so the snapshots don't depend on the offset, while the stroke's
                    // points have to be shifted by it.
                    rig.Layer().prop.ofsx = 23;
                    rig.Layer().prop.ofsy = -11;
                }
                if (way == 1) EditSelectRect(rig.event, 60, 30, 60, 60, 60, 60, kCombineReplace);
                if (way == 2) rig.Layer().prop.protectAlpha = true;
                rig.control.brush.size = rig.control.brush.R = 8;
                // A new colour is needed for the protected case: where only opaque pixels may
                // change, painting them in the colour they already have would leave nothing to
                // compare.
                rig.control.SetForeColor(0xFFC02010);
                rig.control.eraser.size = rig.control.eraser.R = 12;
                rig.tools.subBrush = tool;
                const std::vector<uint32_t> before = LayerPixels(rig.Layer());
                // Read after the selection is made, so any step the selection records stays out of
                // the count.
                const int32_t steps = rig.undo.count;
                rig.Drag({{60, 40}, {80, 60}, {100, 80}, {120, 100}, {140, 120}});
                ExpectSettled(rig, name);
                EXPECT_EQ(rig.undo.count, steps + 1) << name;
                EXPECT_NE(LayerPixels(rig.Layer()), before) << name;
                rig.undo.Execute(kDirectionUndo, rig.doc);
                EXPECT_EQ(LayerPixels(rig.Layer()), before) << name;
                EXPECT_EQ(PreEditPixels(rig), before) << name;
            }
}

// A press at a window point after a move there, and a move 30 ms later.
void PressAt(TControllerRig& rig, double x, double y)
{
    rig.event.MouseMove(nullptr, kButtonLeft, x, y);
    rig.event.MouseDown(nullptr, kButtonLeft, x, y);
}

// The clock goes forward before the event, so every point gets a later time than the last. The
// button argument is what the move reports, which needn't be the button that began the stroke.
void MoveTo(TControllerRig& rig, double x, double y, int button = kButtonLeft)
{
    rig.clock.Advance(30);
    rig.event.MouseMove(nullptr, button, x, y);
}

// Odd orders of the events of one stroke: each still makes at most one
// step that undo takes back exactly, and leaves nothing running.
TEST(ControllerStrokeUndo, OddEventOrdersLeaveOneExactStepAndNothingRunning)
{
    using TWay = void (*)(TControllerRig&);
    // The lambdas capture nothing, so they convert to plain function pointers and fit in a
    // constant table. The paints flag decides both the expected step count and whether undo is
    // tried.
    const struct {
        const char* name;
        TWay events;
        bool paints;
    } ways[] = {
        {"released outside the window",
         [](TControllerRig& r) {
             PressAt(r, 30, 40);
             MoveTo(r, 100, 80);
             MoveTo(r, 260, 200);
             // The release itself comes at the outside point, so the stroke has to end without a
             // last event inside.
             r.event.MouseUp(nullptr, kButtonLeft, 260, 200);
         },
         true},
        {"out of the window and back",
         [](TControllerRig& r) {
             PressAt(r, 30, 40);
             MoveTo(r, -50, 60);
             MoveTo(r, -60, 120);
             MoveTo(r, 120, 120);
             r.event.MouseUp(nullptr, kButtonLeft, 120, 120);
         },
         true},
        {"far apart at once",
         [](TControllerRig& r) {
             PressAt(r, 30, 40);
             // Calls MouseMove directly and not MoveTo, so the clock stands still: press, move and
             // release share one time while the point jumps 160 across and 110 down.
             r.event.MouseMove(nullptr, kButtonLeft, 190, 150);
             r.event.MouseUp(nullptr, kButtonLeft, 190, 150);
         },
         true},
        {"the right button pressed and let go under the left",
         [](TControllerRig& r) {
             PressAt(r, 30, 40);
             MoveTo(r, 80, 60);
             r.event.MouseDown(nullptr, kButtonRight, 80, 60);
             MoveTo(r, 120, 80, kButtonRight);
             r.event.MouseUp(nullptr, kButtonRight, 120, 80);
             // The move still reports the right button after it was let go, while the left is the
             // one held. The stroke has to last until the left button's release below.
             MoveTo(r, 160, 100, kButtonRight);
             r.event.MouseUp(nullptr, kButtonLeft, 160, 100);
         },
         true},
        {"Space held and let go in the middle",
         [](TControllerRig& r) {
             PressAt(r, 30, 40);
             MoveTo(r, 60, 60);
             r.Press(kVkSpace);
             MoveTo(r, 90, 70);
             r.Release(kVkSpace);
             MoveTo(r, 120, 80);
             r.event.MouseUp(nullptr, kButtonLeft, 120, 80);
         },
         true},
        {"Space held over the press, let go in the middle",
         [](TControllerRig& r) {
             r.Press(kVkSpace);
             PressAt(r, 30, 40);
             MoveTo(r, 60, 60);
             // The button stays down while Space goes up, and the case still expects paint and a
             // single step from the whole drag.
             r.Release(kVkSpace);
             MoveTo(r, 90, 70);
             MoveTo(r, 120, 80);
             r.event.MouseUp(nullptr, kButtonLeft, 120, 80);
         },
         true},
        {"Ctrl+Alt taken and let go in the middle",
         [](TControllerRig& r) {
             PressAt(r, 30, 40);
             MoveTo(r, 60, 60);
             r.Press(kVkControl);
             r.Press(kVkMenu);
             MoveTo(r, 90, 70);
             r.Release(kVkMenu);
             r.Release(kVkControl);
             MoveTo(r, 120, 80);
             r.event.MouseUp(nullptr, kButtonLeft, 120, 80);
         },
         true},
        {"the view turned and zoomed by keys in the middle",
         [](TControllerRig& r) {
             PressAt(r, 30, 40);
             MoveTo(r, 60, 60);
             r.Press(kVkRight);
             r.Release(kVkRight);
             MoveTo(r, 90, 70);
             // Function key codes are consecutive, so kVkF1 + 4 is F5. The view changes between
             // points of one stroke, so equal window distances before and after it no longer mean
             // equal distances on the canvas.
             r.Press(kVkF1 + 4);
             r.Release(kVkF1 + 4);
             MoveTo(r, 120, 80);
             r.event.MouseUp(nullptr, kButtonLeft, 120, 80);
         },
         true},
        {"Shift held over the whole drag",
         [](TControllerRig& r) {
             r.Press(kVkShift);
             PressAt(r, 30, 40);
             MoveTo(r, 60, 60);
             MoveTo(r, 120, 80);
             r.event.MouseUp(nullptr, kButtonLeft, 120, 80);
             // Let go only after the button, so the stroke begins and ends with Shift down.
             r.Release(kVkShift);
         },
         true},
        {"a release without a press", [](TControllerRig& r) { r.event.MouseUp(nullptr, kButtonLeft, 50, 50); },
         false},
    };
    for (const auto& way : ways) {
        TControllerRig rig;
        rig.view.cursorShown = true;
        const std::vector<uint32_t> before = LayerPixels(rig.Layer());
        way.events(rig);
        ExpectSettled(rig, way.name);
        // The rig is new and nothing was drawn before, so the count is compared with 1 or 0
        // directly rather than with an earlier value.
        EXPECT_EQ(rig.undo.count, way.paints ? 1 : 0) << way.name;
        // Compares two truth values, so it fails both when a painting case leaves the layer alone
        // and when the lone release changes it.
        EXPECT_EQ(LayerPixels(rig.Layer()) != before, way.paints) << way.name;
        // A case that paints nothing has no step of its own to undo.
        if (!way.paints) continue;
        rig.undo.Execute(kDirectionUndo, rig.doc);
        EXPECT_EQ(LayerPixels(rig.Layer()), before) << way.name;
        EXPECT_EQ(PreEditPixels(rig), before) << way.name;
    }
}

// A click is a stroke of one point: with every tool at every depth, and
// redrawn smoothed, it paints at the click as one exact step.
TEST(ControllerStrokeUndo, AClickIsOneExactStepAtEveryDepth)
{
    for (const uint8_t kind : {kLayer32, kLayer8, kLayer1})
        for (const uint8_t tool : {kSubBrush, kSubDotBrush, kSubEraser})
            for (const int stabiliser : {0, 3}) {
                const std::string way = "kind " + std::to_string(kind) + ", tool " + std::to_string(tool) +
                                        ", stabiliser " + std::to_string(stabiliser);
                TControllerRig rig(200, 160, kind);
                rig.control.stabiliser = stabiliser;
                rig.control.brush.size = rig.control.brush.R = 20;
                // A level band through (100, 60), the point clicked later, so the eraser has paint
                // to remove there.
                rig.Drag({{40, 60}, {100, 60}, {160, 60}});
                rig.tools.subBrush = tool;
                rig.control.brush.size = rig.control.brush.R = 8;
                rig.control.eraser.size = rig.control.eraser.R = 8;
                rig.control.dotSize = 3;
                // The click lands on the band just drawn, so the brush and the dot brush need
                // another colour to leave a visible change. The eraser shows without one.
                if (tool != kSubEraser) rig.control.SetForeColor(0xFFFFFFFF);
                const std::vector<uint32_t> before = LayerPixels(rig.Layer());
                rig.Drag({{100, 60}});
                ExpectSettled(rig, way);
                // One step for the band and one for the click.
                EXPECT_EQ(rig.undo.count, 2) << way;
                EXPECT_NE(LayerPixels(rig.Layer()), before) << way;
                rig.undo.Execute(kDirectionUndo, rig.doc);
                EXPECT_EQ(LayerPixels(rig.Layer()), before) << way;
                EXPECT_EQ(PreEditPixels(rig), before) << way;
            }
}

// The brush kinds that build up (airbrush, watercolour) or draw their own
// edge: at every depth, plain and with the stabiliser, one exact step.
TEST(ControllerStrokeUndo, EveryBrushKindMakesOneExactStep)
{
    for (const uint8_t kind : {kLayer32, kLayer8, kLayer1})
        for (const int8_t type : {kBrushPen, kBrushEraser, kBrushWatercolor, kBrushAirbrush, kBrushEdgePen})
            for (const int stabiliser : {0, 3}) {
                // The small integer types are promoted to int by std::to_string, so kind and type
                // print as numbers and not as characters.
                const std::string way = "kind " + std::to_string(kind) + ", brush type " + std::to_string(type) +
                                        ", stabiliser " + std::to_string(stabiliser);
                TControllerRig rig(200, 160, kind);
                rig.control.stabiliser = stabiliser;
                rig.control.brush.size = rig.control.brush.R = 20;
                rig.Drag({{40, 60}, {70, 70}, {100, 80}, {130, 90}, {160, 100}});
                // Set after the first stroke, so that one is drawn with the brush type the rig
                // starts with. The tool stays the same throughout: kBrushEraser is tried here as a
                // type of brush, not as the eraser tool.
                rig.control.brush.type = type;
                rig.control.brush.size = rig.control.brush.R = 12;
                rig.control.SetForeColor(0xFF2060E0);
                const std::vector<uint32_t> before = LayerPixels(rig.Layer());
                rig.Drag({{60, 40}, {80, 60}, {100, 80}, {120, 100}, {140, 120}});
                ExpectSettled(rig, way);
                EXPECT_EQ(rig.undo.count, 2) << way;
                EXPECT_NE(LayerPixels(rig.Layer()), before) << way;
                rig.undo.Execute(kDirectionUndo, rig.doc);
                EXPECT_EQ(LayerPixels(rig.Layer()), before) << way;
                EXPECT_EQ(PreEditPixels(rig), before) << way;
            }
}

}  // namespace
}  // namespace vorn

namespace vorn {
namespace {

// A dot set, wiped away with a click of the eraser and set again at the same
// pixel: the second dot is a stroke of its own, painted and recorded as the
// first was.
TEST(ControllerStrokeUndo, ADotSetAgainWhereTheLastOneWasPaints)
{
    for (const uint8_t kind : {kLayer32, kLayer8, kLayer1}) {
        const std::string way = "kind " + std::to_string(kind);
        TControllerRig rig(200, 160, kind);
        rig.tools.subBrush = kSubDotBrush;
        rig.Drag({{100, 60}});
        const std::vector<uint32_t> dotted = LayerPixels(rig.Layer());
        rig.tools.subBrush = kSubEraser;
        rig.control.eraser.size = rig.control.eraser.R = 12;
        rig.Drag({{100, 60}});
        const std::vector<uint32_t> wiped = LayerPixels(rig.Layer());
        // If the eraser had changed nothing, the layer would still equal the dotted one at the
        // end, and the last comparison would pass even with the second dot missing.
        ASSERT_NE(wiped, dotted) << way;
        rig.tools.subBrush = kSubDotBrush;
        // The same point as the two clicks before. Were it dropped as a repeat of the last
        // position, the layer would stay wiped and the count would stop at 2.
        rig.Drag({{100, 60}});
        ExpectSettled(rig, way);
        EXPECT_EQ(LayerPixels(rig.Layer()), dotted) << way;
        // Dot, wipe and dot again are three separate steps.
        EXPECT_EQ(rig.undo.count, 3) << way;
    }
}

}  // namespace
}  // namespace vorn
