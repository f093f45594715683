// The three pointer handlers of the input controller: the bookkeeping common
// to every tool, then the gestures of the event's table, which names for
// each gesture the tool, keys and button it runs under. Every row whose test
// holds runs, in the table's order, so several gestures may run for one
// event.
#include <cmath>
#include <utility>

#include "brush/manga_control.h"
#include "commands/bucket_fill.h"
#include "commands/color_range.h"
#include "commands/command_frame.h"
#include "commands/edit_change.h"
#include "commands/gradient_fill.h"
#include "commands/layer_move.h"
#include "commands/magic_wand.h"
#include "commands/select_move.h"
#include "commands/selection_move_commit.h"
#include "commands/shape_fill.h"
#include "commands/shape_select.h"
#include "document/manga_engine.h"
#include "document/manga_layer.h"
#include "foundation/image_view.h"
#include "foundation/numeric.h"
#include "platform/key_state.h"
#include "platform/tick_clock.h"
#include "vector/vector_kind.h"
#include "view/manga_event.h"
#include "view/manga_system.h"
#include "view/manga_view.h"
#include "view/snap_grid.h"
#include "view/snap_settings.h"
#include "view/tablet.h"
#include "view/tool_state.h"
#include "view/view_change.h"

namespace vorn {

namespace {

constexpr double kRotatePerPixel = 0.01;   // radians per window pixel of the rotate tool
constexpr double kSizePerPixel = 0.25;     // brush size per window pixel of a Ctrl+Alt drag
constexpr double kLargeBrush = 100.0;      // above it the size drag moves twice as fast
constexpr double kMinBrushSize = 0.5, kMaxBrushSize = 500.0;

}  // namespace

CMangaEvent::TPointerEvent CMangaEvent::PointerEvent(CDeviceContext* window, int btn, double x, double y) const
{
    TPointerEvent e;
    e.window = window;
    e.button = btn;
    e.x = x;
    e.y = y;
    e.transform = IsTransformPending();
    e.editable = IsLayerEditable();
    e.noKey = NoKeyHeld();
    e.idle = KeysIdleOrModifier();
    e.left = btn == kButtonLeft;
    return e;
}

template <size_t N>
uint32_t CMangaEvent::RunSteps(const TPointerStep (&steps)[N], const TPointerEvent& e)
{
    uint32_t mask = 0;
    for (const TPointerStep& step : steps)
        if (step.applies(*this, e)) step.run(*this, e, mask);
    return mask;
}

void CMangaEvent::SnapPoint(double x, double y, double& outX, double& outY) const
{
    outX = x;
    outY = y;
    const CMangaEngine* doc = Document();
    SnapToGrid(view ? view->snap : nullptr, view && view->system ? &view->system->grid : nullptr,
               doc ? doc->dpi : 0, x, y, outX, outY);
}

void CMangaEvent::RecordPress(int btn, double x, double y)
{
    buttonDown = true;
    button = static_cast<int8_t>(btn);
    pressTime = GetTickMs();
    ToImage(x, y, pressImageX, pressImageY);
    SnapPoint(pressImageX, pressImageY, snapPressImageX, snapPressImageY);
    pressX = x;
    pressY = y;
    ToScreen(snapPressImageX, snapPressImageY, snapPressX, snapPressY);
    // The pointer is where it pressed, snapped as now: the last move may
    // have been elsewhere (a popup menu had the pointer) or snapped by a
    // mode changed since, and a release without a move would make a box of
    // the difference.
    PlacePointer(x, y);
    TSnapSettings* snap = view->snap;
    if (snap) snap->radius = static_cast<int32_t>(Hypot(pressImageX - snap->centerX, pressImageY - snap->centerY));
}

// Which gestures a press starts, by tool, held keys and button. The layer
// tests are asked row by row, as the layer pick may change the active layer.
const CMangaEvent::TPointerStep CMangaEvent::kPressSteps[] = {
    // The hand scrolls the scroll buffer, which needs its margin drawn.
    {"hand: draw the scroll margin",
     [](auto& c, auto& e) { return (c.IsHandActive() || c.IsRotateHandActive()) && !e.transform; },
     [](auto& c, auto& e, uint32_t&) { c.view->Render(e.window, true, true, true); }},
    {"brush: stroke or size drag", [](auto& c, auto&) { return c.toolState->category == kToolBrush; },
     [](auto& c, auto& e, uint32_t& mask) { c.PressBrush(e.window, e.button, e.x, e.y, mask); }},
    // Lifted pixels are put back into the active layer: it stays the one
    // they came from until the transform is settled.
    {"layer pick under the pointer", [](auto& c, auto& e) { return !e.transform && c.heldMode == kHeldLayerPick; },
     [](auto& c, auto&, uint32_t& mask) { c.PickLayerAtPress(mask); }},
    {"stamp: source or destination",
     [](auto& c, auto& e) { return !e.transform && c.toolState->Is(kToolBrush, kSubStamp) && c.control; },
     [](auto& c, auto& e, uint32_t& mask) { c.PressStampPoint(e, mask); }},
    {"brush: straight line to the press",
     [](auto& c, auto& e) {
         return !e.transform && c.toolState->category == kToolBrush && c.heldMode == kHeldStraightLine;
     },
     [](auto& c, auto& e, uint32_t&) { c.stroke.DrawStraightLine(c.StrokeContext(e.window)); }},
    {"objects: press", [](auto&, auto&) { return true; },
     [](auto& c, auto& e, uint32_t& mask) { c.objectGesture.Press(e.window, mask); }},
    // The hands only move the view: a drag with them must not also drag
    // the pending transform's frame across the picture.
    {"transform frame: press",
     [](auto& c, auto& e) { return e.transform && !c.IsHandActive() && !c.IsRotateHandActive(); },
     [](auto& c, auto& e, uint32_t&) { c.objectGesture.PressFrame(e.x, e.y); }},
    {"held zoom key: zoom at the press",
     [](auto& c, auto&) { return c.heldMode == kHeldZoomIn || c.heldMode == kHeldZoomOut; },
     [](auto& c, auto& e, uint32_t& mask) { c.ZoomAtPress(e.window, c.heldMode == kHeldZoomIn, mask); }},
    {"zoom tool: zoom at the press",
     [](auto& c, auto& e) { return (c.toolState->IsZoomIn() || c.toolState->IsZoomOut()) && e.left && e.noKey; },
     [](auto& c, auto& e, uint32_t& mask) { c.ZoomAtPress(e.window, c.toolState->IsZoomIn(), mask); }},
    // The colour is sampled at the press, which must lie on the canvas as
    // well as the pointer of the last move: a zoom under a still pointer
    // leaves the two apart, and beside the canvas the sample is no colour.
    {"spoit: pick the colour",
     [](auto& c, auto& e) {
         const TMangaToolState& t = *c.toolState;
         const bool spoit = (t.IsSpoit() && e.noKey) || (c.heldMode == kHeldSpoit && !t.Is(kToolBrush, kSubStamp));
         return c.IsPointerOnCanvas() && c.IsPressOnCanvas() && spoit && e.left && c.control;
     },
     [](auto& c, auto&, uint32_t& mask) { c.PickColourAtPress(mask); }},
    {"move or rotate tool: start",
     [](auto& c, auto& e) {
         return !e.transform && c.IsLayerEditable() && c.toolState->category == kToolMove && e.idle;
     },
     [](auto& c, auto& e, uint32_t&) { c.PressMoveTool(e.x, e.y); }},
    {"selection: start dragging it",
     [](auto& c, auto& e) {
         return !e.transform && c.toolState->category == kToolSelect && e.noKey && e.left && c.IsPointerInSelection() &&
                c.clickPoints.empty();
     },
     [](auto& c, auto&, uint32_t&) {
         c.selectionDrag = true;
         c.ShowMoveStatus();
     }},
    {"click polygon: add a point",
     [](auto& c, auto& e) { return !e.transform && c.toolState->IsClickPolygonTool() && e.idle; },
     [](auto& c, auto& e, uint32_t&) {
         c.PressClickPolygon(e.window, e.button, e.x, e.y);
         c.MouseMove(e.window, e.button, e.x, e.y);
     }},
    {"bucket: fill",
     [](auto& c, auto& e) {
         return !e.transform && c.IsLayerEditable() && c.toolState->IsBucket() && e.noKey && e.left && c.control;
     },
     [](auto& c, auto& e, uint32_t& mask) { c.FillBucketAtPress(e.window, mask); }},
    {"magic wand: select",
     [](auto& c, auto& e) {
         return !e.transform && c.toolState->IsSelectAuto() && e.idle && !c.selectionDrag && e.left;
     },
     [](auto& c, auto&, uint32_t& mask) {
         // The pixel under the press: rounded down, so that a press just
         // left of or above the canvas stays outside it.
         EditSelectAuto(c, static_cast<int32_t>(std::floor(c.pressImageX)),
                        static_cast<int32_t>(std::floor(c.pressImageY)), c.SelectionCombineMode(), c.Progress());
         mask |= RefreshForChange(kChangeSelection);
     }},
    // Sampled at the press, as the eyedropper's colour.
    {"colour range: pick",
     [](auto& c, auto& e) {
         return !e.transform && c.toolState->IsSelectRange() && e.idle && !c.selectionDrag && e.left &&
                c.IsPointerOnCanvas() && c.IsPressOnCanvas();
     },
     [](auto& c, auto&, uint32_t& mask) { c.PickColorRangeAtPress(mask); }},
};

uint32_t CMangaEvent::MouseDown(CDeviceContext* window, int btn, double x, double y)
{
    window_ = window;
    if (!view || !toolState || x < 0 || y < 0 || x >= view->GetClientWidth() || y >= view->GetClientHeight())
        return 0;
    const TMangaToolState& t = *toolState;
    const bool transform = IsTransformPending();
    if (!transform) {
        ShowToolHint();
        ShowLayerPickHint();
    }
    if (doubleClicked) {
        doubleClicked = false;
        buttonDown = false;
        if (t.IsClickPolygonTool() && KeysIdleOrModifier()) return 0;
    }
    TSnapSettings* snap = view->snap;
    if (snap && snap->picking && NoKeyHeld()) {
        snap->picking = false;
        view->Render(window, true, false, false);
        return RefreshForView(kViewSnapPoint);
    }
    RecordPress(btn, x, y);
    return RunSteps(kPressSteps, PointerEvent(window, btn, x, y));
}

void CMangaEvent::PickLayerAtPress(uint32_t& mask)
{
    std::vector<int> indices;
    CMangaEngine* doc = Document();
    // The pixel under the press, rounded down as the hint's: a press just
    // beside the canvas picks nothing.
    const int x = static_cast<int>(std::floor(pressImageX)), y = static_cast<int>(std::floor(pressImageY));
    if (doc && doc->GetLayersAt(x, y, indices) && !indices.empty()) {
        BeginWaitCursor();
        doc->SetActiveLayer(indices.back());
        EndWaitCursor();
        mask |= RefreshForChange(kChangeLayerList) | RefreshForView(kViewActiveLayerRow);
    }
}

void CMangaEvent::PressStampPoint(const TPointerEvent& e, uint32_t& mask)
{
    CBrushInfo& stamp = control->stamp;
    if (heldMode == kHeldStampSource) {
        stampSourceX = static_cast<int32_t>(pressImageX);
        stampSourceY = static_cast<int32_t>(pressImageY);
        stampSourceSet = true;
        stampOffsetPending = true;
        mask |= RefreshForView(kViewToolBar);
    } else if (e.noKey && stampOffsetPending) {
        stampDestX = static_cast<int32_t>(pressImageX);
        stampDestY = static_cast<int32_t>(pressImageY);
        stampOffsetPending = false;
        stamp.stampOffsetX = stampSourceX - stampDestX;
        stamp.stampOffsetY = stampSourceY - stampDestY;
    }
}

void CMangaEvent::ZoomAtPress(CDeviceContext* window, bool in, uint32_t& mask)
{
    BeginWaitCursor();
    in ? view->ZoomIn(window) : view->ZoomOut(window);
    EndWaitCursor();
    mask |= RefreshForView(kViewZoom);
}

void CMangaEvent::PickColourAtPress(uint32_t& mask)
{
    control->SetForeColor(Document()->GetRenderedPixel(static_cast<int>(pressImageX), static_cast<int>(pressImageY)));
    mask |= RefreshForView(kViewForeColour);
}

void CMangaEvent::FillBucketAtPress(CDeviceContext* window, uint32_t& mask)
{
    TBucketOptions options;
    options.reference = control->bucketReference;
    options.threshold = control->bucketThreshold;
    // The pixel under the press: rounded down, so that a press just left of
    // or above the canvas stays outside it.
    EditFillBucket(*this, static_cast<int32_t>(std::floor(pressImageX)), static_cast<int32_t>(std::floor(pressImageY)),
                   control->GetForeColor(), options, Progress());
    view->UpdateViewport(true, false, -1);
    view->Render(window, true, false, false);
    mask |= RefreshForChange(DrawnOnActiveLayer(kChangeLayerContent));
}

void CMangaEvent::PickColorRangeAtPress(uint32_t& mask)
{
    BeginWaitCursor();
    BeginProgress(true);
    PickColorRange(*this, static_cast<int32_t>(pressImageX), static_cast<int32_t>(pressImageY), Progress());
    EndProgress();
    EndWaitCursor();
    mask |= RefreshForView(kViewColorRange);
}

void CMangaEvent::PressBrush(CDeviceContext* window, int btn, double x, double y, uint32_t&)
{
    // No stroke while selected pixels are lifted, as for the pen: its undo
    // step would hold the hole of the lift.
    stroke.refused = false;  // a new press, whatever became of the last one
    if (!IsTransformPending()) {
        stroke.AddMousePoint(StrokeContext(window), btn, x, y);
        stroke.TakePenPress(StrokeContext(window), x, y);
    }
    if (heldMode == kHeldBrushSize && !toolState->Is(kToolBrush, kSubDotBrush)) {
        sizeDragActive = true;
        sizeDragChanged = false;
        sizeDragStartX = static_cast<int32_t>(x);
        ShowToolHint();
    }
}

void CMangaEvent::PressClickPolygon(CDeviceContext* window, int btn, double, double)
{
    const TMangaToolState& t = *toolState;
    if (btn == kButtonLeft) {
        const bool differs = clickPoints.empty() || snapPressImageX != clickPoints.back().x ||
                             snapPressImageY != clickPoints.back().y;
        const CMangaLayer* layer = ActiveLayer();
        if (differs && (!clickPoints.empty() || !selectionDrag) && (t.category != kToolFill || NoKeyHeld()) &&
            (t.category == kToolSelect || (layer && !layer->prop.locked))) {
            // Rounded half up, not cut toward zero: beside the canvas's left
            // and top edges a cut moved the vertex a pixel off its grid point.
            clickPoints.emplace_back(std::floor(snapPressImageX + 0.5), std::floor(snapPressImageY + 0.5));
        }
    } else if (btn == kButtonRight && !clickPoints.empty()) {
        clickPoints.pop_back();
        if (clickPoints.empty()) view->Render(window, true, false, false);
    }
}

void CMangaEvent::PressMoveTool(double x, double y)
{
    CMangaLayer* layer = ActiveLayer();
    const bool vectorLayer = layer->kind == kLayerVector;
    if (vectorLayer) {
        // Ctrl+click picks the image object under the pointer, whatever
        // layer holds it, as the only selected object of that layer.
        int pickedLayer, pickedObject;
        if (IsKeyDown(kVkControl) && objectGesture.PickObjectAt(x, y, pickedLayer, pickedObject)) {
            CMangaLayer* holder = Document()->GetLayer(pickedLayer);
            if (holder->objects.Get(pickedObject)->prop.kind == kVectorImage) {
                holder->objects.ClearSelection();
                holder->objects.SelectOnly(pickedObject);
            }
        }
        layer->GetSelectionCentre(rotateCenterX, rotateCenterY);
    }
    if (toolState->IsMove()) {
        if (IsPointerInSelection() && !vectorLayer) {
            BeginWaitCursor();
            // Without memory to lift the pixels whole, nothing moves.
            moveSelectedPending = view->BeginMove(!IsKeyDown(kVkShift));
            view->Render(window_, true, false, false);
            EndWaitCursor();
            if (!moveSelectedPending) ReportNoMemory(*this);
        } else {
            moveLayerPending = true;
        }
    }
    // The rotate tool turns the objects as it drags: without memory for
    // their copies, which its undo puts back, it does not start.
    if (toolState->IsRotate() && BeginRotateLayer(*this, rotatedFrom_)) {
        rotateLayerPending = true;
        rotatedBy_ = 0;
    }
    ShowMoveStatus();
}

// What a pointer move drives, by tool, held keys and the gesture under way.
const CMangaEvent::TPointerStep CMangaEvent::kMoveSteps[] = {
    {"brush outline",
     [](auto& c, auto&) { return (c.view->system && c.view->system->showBrushSize) || c.sizeDragActive; },
     [](auto& c, auto& e, uint32_t&) { c.PaintBrushCursor(e.window); }},
    {"stamp: refresh the tool bar", [](auto& c, auto&) { return c.toolState->Is(kToolBrush, kSubStamp); },
     [](auto&, auto&, uint32_t& mask) { mask |= RefreshForView(kViewToolBar); }},
    {"hand: scroll", [](auto& c, auto&) { return c.IsHandActive(); },
     [](auto& c, auto& e, uint32_t&) { c.ScrollByHand(e); }},
    {"turning hand: turn the view", [](auto& c, auto&) { return c.IsRotateHandActive(); },
     [](auto& c, auto& e, uint32_t&) { c.TurnViewByHand(e); }},
    {"objects: move", [](auto&, auto&) { return true; },
     [](auto& c, auto& e, uint32_t&) { c.objectGesture.Move(e.window, e.x, e.y, e.dx, e.dy); }},
    {"transform frame: drag", [](auto&, auto& e) { return e.transform; },
     [](auto& c, auto& e, uint32_t&) { c.objectGesture.MoveFrame(e.window, e.x, e.y, e.prevX, e.prevY); }},
    {"move or rotate tool: drag",
     [](auto& c, auto& e) {
         return !e.transform && e.editable && c.buttonDown && (c.toolState->IsMove() || c.toolState->IsRotate());
     },
     [](auto& c, auto& e, uint32_t&) { c.MoveMoveTool(e.window, e.dx, e.dy); }},
    {"brush size drag",
     [](auto& c, auto&) {
         return c.sizeDragActive && c.control && c.control->GetToolBrushInfo(c.toolState->subBrush);
     },
     [](auto& c, auto& e, uint32_t& mask) { c.DragBrushSize(e.x, mask); }},
    {"drag previews", [](auto&, auto& e) { return !e.transform; },
     [](auto& c, auto& e, uint32_t&) { c.DrawDragPreviews(e.window, e.idle); }},
    {"colour status",
     [](auto& c, auto&) {
         const TMangaToolState& t = *c.toolState;
         return t.IsSpoit() || (t.category == kToolBrush && c.heldMode == kHeldSpoit);
     },
     [](auto& c, auto&, uint32_t&) { c.ShowColorStatus(); }},
    {"rulers", [](auto& c, auto&) { return !c.stroke.stroking; },
     [](auto& c, auto& e, uint32_t&) { c.view->PaintRulers(e.window); }},
};

uint32_t CMangaEvent::MouseMove(CDeviceContext* window, int btn, double x, double y)
{
    window_ = window;
    if (!view || !toolState) return 0;
    const int prevX = static_cast<int>(pointerX), prevY = static_cast<int>(pointerY);
    const double dx = x - pointerX, dy = y - pointerY;
    view->SetMousePos(static_cast<int>(x), static_cast<int>(y));
    PlacePointer(x, y);
    ShowToolHint();
    ShowLayerPickHint();

    // The snap window's pick and a running brush stroke take the whole move.
    if (MoveSnapPicker(window, x, y)) return 0;
    TPointerEvent e = PointerEvent(window, btn, x, y);
    // A size drag goes on to the release whatever keys are let go: with Ctrl
    // and Alt up its moves would begin painting a stroke instead.
    if (!e.transform && e.editable && toolState->category == kToolBrush && !sizeDragActive &&
        stroke.FollowMouse(StrokeContext(window), btn, x, y))
        return 0;
    e.dx = dx;
    e.dy = dy;
    e.prevX = prevX;
    e.prevY = prevY;
    return RunSteps(kMoveSteps, e);
}

bool CMangaEvent::MoveSnapPicker(CDeviceContext* window, double x, double y)
{
    TSnapSettings* snap = view->snap;
    if (!snap || !snap->picking || !NoKeyHeld()) return false;
    if (snap->brushSnap == kBrushSnapParallel) {
        double a = SafeAtan2(pointerImageY - snap->directionOriginY, pointerImageX - snap->directionOriginX);
        if (a >= kPi / 2) a -= kPi;
        if (a <= -kPi / 2) a += kPi;
        snap->direction = a;
        view->Render(window, true, false, false);
        double ox, oy;
        ToScreen(snap->directionOriginX, snap->directionOriginY, ox, oy);
        DrawRubberBandLine(window, static_cast<int32_t>(ox), static_cast<int32_t>(oy), static_cast<int32_t>(x),
                           static_cast<int32_t>(y));
        return true;
    }
    if (snap->brushSnap == kBrushSnapRadial || snap->brushSnap == kBrushSnapCircle) {
        snap->centerX = static_cast<int32_t>(pointerImageX);
        snap->centerY = static_cast<int32_t>(pointerImageY);
        view->Render(window, true, false, false);
        return true;
    }
    return false;
}

void CMangaEvent::PaintBrushCursor(CDeviceContext* window)
{
    const TMangaToolState& t = *toolState;
    const bool brushTool = t.category == kToolBrush && t.subBrush != kSubDotBrush;
    const bool stampFixed = t.Is(kToolBrush, kSubStamp) && !stampOffsetPending;
    const CBrushInfo* info = control ? control->GetToolBrushInfo(t.subBrush) : nullptr;
    if ((!brushTool || buttonDown) && !sizeDragActive && !stampFixed) {
        view->SetCursorSize(0);
    } else if (info) {
        view->SetCursorSize(static_cast<int>(info->GetWidth(1.0) * view->info.zoom));
        view->PaintCursor(window, NoKeyHeld(), stampFixed, control->stamp.stampOffsetX,
                          control->stamp.stampOffsetY);
    }
}

void CMangaEvent::DragBrushSize(double x, uint32_t& mask)
{
    CBrushInfo& info = *control->GetToolBrushInfo(toolState->subBrush);
    const double drag = x - sizeDragStartX;
    if (drag != 0) sizeDragChanged = true;
    const double w = info.GetWidth(1.0);
    double step = drag * kSizePerPixel / view->info.zoom;
    if (w > kLargeBrush) step *= 2;
    info.size = std::clamp(w + step, kMinBrushSize, kMaxBrushSize);
    sizeDragStartX = static_cast<int32_t>(x);
    mask |= RefreshForView(kViewBrushSize);
}

void CMangaEvent::DrawDragPreviews(CDeviceContext* window, bool idle)
{
    const TMangaToolState& t = *toolState;
    const bool pressed = buttonDown && button == kButtonLeft;
    if (idle) {
        // The object tool's rubber band is a box like the others, and says
        // what it spans as they do.
        const bool rectTool = t.IsFillRect() || t.IsSelectRect();
        const bool objectBand =
            t.category == kToolObject && pressed && !objectGesture.anchorHit.IsDragging() && !IsViewRotated();
        if ((rectTool && (pressed || (buttonDown && t.category == kToolFill))) || objectBand) {
            DrawBoxPreview(window);
            if (selectionDrag) ShowMoveStatus();
            else ShowRangeStatus();
        }
        const bool ellipseTool = t.IsFillEllipse() || t.IsSelectEllipse();
        if (ellipseTool && (pressed || (buttonDown && t.category == kToolFill))) {
            DrawEllipsePreview(window);
            ShowRangeStatus();
        }
    }
    const CMangaLayer* layer = ActiveLayer();
    if (t.category == kToolBrush && heldMode == kHeldStraightLine && layer && layer->kind != kLayerVector)
        DrawLinePreview(window);
    if (t.IsClickPolygonTool() && !clickPoints.empty()) DrawPolygonPreview(window);
    if (selectionDrag && (t.IsSelectAuto() || t.IsSelectRange() || t.IsSelectPolygon()))
        view->PaintBuffer(window);
    if (buttonDown && t.IsSelectLasso() && idle) {
        if (button == kButtonLeft) clickPoints.emplace_back(pointerImageX, pointerImageY);
        DrawPolygonPreview(window);
    }
    if (buttonDown && ((t.IsGradient() && idle) || t.IsRuler())) {
        DrawDragLinePreview(window);
        ShowRulerStatus();
    }
}

void CMangaEvent::ScrollByHand(const TPointerEvent& e)
{
    view->info.ScrollByRotated(e.dx, e.dy);
    if (!IsTransformPending()) {
        view->Render(e.window, true, true, false);
    } else {
        view->UpdateViewport(false, false, -1);
        view->Render(e.window, false, false, false);
    }
    view->UpdateScrollPositions();
}

void CMangaEvent::TurnViewByHand(const TPointerEvent& e)
{
    const int cw = view->GetClientWidth() / 2, ch = view->GetClientHeight() / 2;
    const double a0 = SafeAtan2(e.prevY - ch, e.prevX - cw);
    const double a1 = SafeAtan2(e.y - ch, e.x - cw);
    double delta = a1 - a0;
    if (view->info.IsMirrored()) delta = -delta;
    view->RotateBy(e.window, -delta, false);
    view->UpdateScrollPositions();
}

void CMangaEvent::MoveMoveTool(CDeviceContext* window, double dx, double dy)
{
    CMangaLayer* layer = ActiveLayer();
    if (toolState->IsMove() && (moveLayerPending || moveSelectedPending)) {
        const double z = view->info.zoom;
        double mx = view->info.flipX * dx / z, my = view->info.flipY * dy / z;
        TurnVector(mx, my, view->info.angle);
        if (moveLayerPending) {
            layer->AddMoveOffset(mx, my);
            view->UpdateViewport(true, false, -1);
        }
        if (moveSelectedPending) view->MoveBy(mx, my);
        view->Render(window, true, false, false);
        ShowMoveStatus();
    }
    if (toolState->IsRotate() && rotateLayerPending) {
        layer->RotateSelected(kRotatePerPixel * dx, rotateCenterX, rotateCenterY);
        rotatedBy_ += kRotatePerPixel * dx;
        view->UpdateViewport(true, false, -1);
        view->Render(window, true, false, false);
    }
}

void CMangaEvent::ReleaseBox(int btn, bool ellipse, uint32_t& mask)
{
    const TMangaToolState& t = *toolState;
    BeginWaitCursor();
    if (KeysIdleOrModifier() && CanUseFillTool()) {
        double rx = snapPressImageX, ry = snapPressImageY;
        double rw = snapPointerImageX - rx, rh = snapPointerImageY - ry;
        // The window points of both ends as the view shows them now: a view
        // scrolled or zoomed during the drag (the auto-scroll beyond the
        // window's edge, the wheel) has moved the press from where it was.
        double fromX, fromY, toX, toY;
        ToScreen(snapPressImageX, snapPressImageY, fromX, fromY);
        ToScreen(snapPointerImageX, snapPointerImageY, toX, toY);
        const double z = view->info.zoom;
        double wx = toX - fromX, wy = toY - fromY;
        const bool select = t.category == kToolSelect;
        const bool square = control && (select ? control->selectAspect : control->fillAspect);
        const bool centre = control && (select ? control->selectCenter : control->fillCenter);
        if (square) {
            SquareUp(rw, rh);
            SquareUp(wx, wy);
        }
        // Unturned, the window's sides are the image's: the box keeps the
        // whole pixels dragged, which the window distance over a zoom step
        // such as 0.665 misses by a hair and the pixel cut then by one.
        const bool turned = view->info.angle != 0;
        double sw = turned ? std::fabs(wx) / z : std::fabs(rw), sh = turned ? std::fabs(wy) / z : std::fabs(rh);
        if (turned) {
            double cx, cy;
            ToImage(fromX + wx * 0.5, fromY + wy * 0.5, cx, cy);
            rx = cx - sw * 0.5;
            ry = cy - sh * 0.5;
            rw = sw;
            rh = sh;
        }
        if (centre) {
            sw *= 2;
            sh *= 2;
            rx = snapPressImageX - sw * 0.5;
            ry = snapPressImageY - sh * 0.5;
            rw = sw;
            rh = sh;
        }
        const bool fillTool = ellipse ? t.IsFillEllipse() : t.IsFillRect();
        const bool selectTool = ellipse ? t.IsSelectEllipse() : t.IsSelectRect();
        const bool ready = IsLayerEditable() && !IsTransformPending();
        if (ready && fillTool && NoKeyHeld() && (rw * rh != 0 || sw * sh != 0) && control) {
            const uint32_t colour = btn == kButtonRight ? control->GetBackColor() : control->GetForeColor();
            const uint8_t opacity = static_cast<uint8_t>(control->fillAlpha);
            if (ellipse) EditFillEllipse(*this, rx, ry, rw, rh, sw, sh, colour, opacity);
            else EditFillRect(*this, rx, ry, rw, rh, sw, sh, colour, opacity);
            view->Render(window_, true, false, false);
            mask |= RefreshForChange(DrawnOnActiveLayer(kChangeLayerPixels));
        } else if (fillTool) {
            view->PaintBuffer(window_);  // nothing filled: only the rubber band goes
        }
        if (selectTool) {
            // A click leaves the pointer on the press's window point and the
            // picture under it where it was: a drag back to that point under
            // the auto-scroll or a zoom moved the selection.
            double nowX, nowY;
            ToScreen(pressImageX, pressImageY, nowX, nowY);
            const auto same = [](double a, double b) { return static_cast<int>(a - b) == 0; };
            const bool clicked =
                same(pointerX, pressX) && same(pointerY, pressY) && same(pointerX, nowX) && same(pointerY, nowY);
            if (ready && (!selectionDrag || clicked)) {
                const uint8_t combine = SelectionCombineMode();
                if (ellipse) EditSelectEllipse(*this, rx, ry, rw, rh, sw, sh, combine);
                else EditSelectRect(*this, rx, ry, rw, rh, sw, sh, combine);
                view->Render(window_, true, false, false);
            } else {
                view->PaintBuffer(window_);
            }
        }
        if (t.category == kToolObject) objectGesture.ReleaseObjectBand(mask);
    }
    EndWaitCursor();
}

// What a release finishes, by tool, held keys, button and the gesture under
// way; the tests are asked row by row, as the gradient ends the press.
const CMangaEvent::TPointerStep CMangaEvent::kReleaseSteps[] = {
    {"brush: end the stroke",
     [](auto& c, auto& e) {
         return e.editable && c.stroke.stroking && (!c.IsPenInRange() || (c.control && c.control->tabletAsMouse));
     },
     [](auto& c, auto& e, uint32_t& mask) { c.EndStrokeAtRelease(e, mask); }},
    // The selection boxes finish on the left button only, the fill boxes on either.
    {"box: fill, select or pick objects",
     [](auto& c, auto& e) {
         const TMangaToolState& t = *c.toolState;
         const bool objectBand = t.category == kToolObject && !c.IsViewRotated();
         return (t.IsFillRect() || t.IsSelectRect() || objectBand) && (t.category != kToolSelect || e.left);
     },
     [](auto& c, auto& e, uint32_t& mask) { c.ReleaseBox(e.button, false, mask); }},
    {"ellipse: fill or select",
     [](auto& c, auto& e) {
         const TMangaToolState& t = *c.toolState;
         return (t.IsFillEllipse() || t.IsSelectEllipse()) && (t.category != kToolSelect || e.left);
     },
     [](auto& c, auto& e, uint32_t& mask) { c.ReleaseBox(e.button, true, mask); }},
    {"lasso: close the selection",
     [](auto& c, auto& e) { return e.editable && !e.transform && c.toolState->IsSelectLasso(); },
     [](auto& c, auto& e, uint32_t& mask) { mask |= c.FinishClickPolygon(e.window); }},
    // Points left over selected nothing (a locked or hidden layer): their
    // outline goes with the release.
    {"lasso: wipe the outline", [](auto& c, auto&) { return c.toolState->IsSelectLasso() && !c.clickPoints.empty(); },
     [](auto& c, auto& e, uint32_t&) { c.view->PaintBuffer(e.window); }},
    {"selection: end the drag",
     [](auto& c, auto& e) {
         return e.editable && !e.transform && c.toolState->category == kToolSelect && c.selectionDrag;
     },
     [](auto& c, auto&, uint32_t&) { c.ReleaseSelectionDrag(); }},
    {"ruler: redraw", [](auto& c, auto&) { return c.buttonDown && c.toolState->IsRuler(); },
     [](auto& c, auto& e, uint32_t&) { c.view->Render(e.window, true, false, false); }},
    {"gradient: draw",
     [](auto& c, auto& e) {
         return e.editable && !e.transform && c.buttonDown && c.toolState->IsGradient() && c.KeysIdleOrModifier() &&
                c.control;
     },
     [](auto& c, auto&, uint32_t& mask) { c.ReleaseGradient(mask); }},
    // A gradient that was not drawn (a locked or hidden layer, a key held)
    // still ends its drag: its line goes with the release.
    {"gradient: wipe the line", [](auto& c, auto&) { return c.buttonDown && c.toolState->IsGradient(); },
     [](auto& c, auto& e, uint32_t&) { c.view->PaintBuffer(e.window); }},
    {"hand or turning hand: end", [](auto& c, auto&) { return c.IsHandActive() || c.IsRotateHandActive(); },
     [](auto& c, auto& e, uint32_t& mask) { mask |= c.ReleaseViewTools(e.window); }},
    {"brush size drag: end", [](auto& c, auto&) { return c.sizeDragActive; },
     [](auto& c, auto& e, uint32_t& mask) { c.EndBrushSizeDrag(e.window, mask); }},
    {"polygon: redraw", [](auto& c, auto&) { return c.toolState->IsFillPolygon() || c.toolState->IsSelectPolygon(); },
     [](auto& c, auto& e, uint32_t&) { c.view->Render(e.window, true, false, false); }},
    {"move or rotate tool: commit",
     [](auto& c, auto& e) { return e.editable && !e.transform && (c.toolState->IsMove() || c.toolState->IsRotate()); },
     [](auto& c, auto& e, uint32_t& mask) { c.ReleaseMoveTool(e.window, mask); }},
    {"objects: release", [](auto&, auto&) { return true; },
     [](auto& c, auto& e, uint32_t& mask) { c.objectGesture.Release(e.window, e.x, e.y, mask); }},
    {"transform frame: release", [](auto&, auto& e) { return e.transform; },
     [](auto& c, auto& e, uint32_t&) { c.objectGesture.ReleaseFrame(e.x, e.y); }},
};

uint32_t CMangaEvent::MouseUp(CDeviceContext* window, int btn, double x, double y)
{
    window_ = window;
    if (!buttonDown) {
        Reset(false);
        return 0;
    }
    if (!view || !toolState) return 0;
    const uint32_t mask = RunSteps(kReleaseSteps, PointerEvent(window, btn, x, y));
    // A selection drag and the points of a lasso end with the button also
    // where the steps left them (a hidden or locked layer): kept, they would
    // turn the next box into a move or join the next lasso.
    selectionDrag = false;
    if (toolState->IsSelectLasso()) clickPoints.clear();
    objectGesture.EndDrags();
    if (vorn::NoInputKeyDown()) ResetKeys(window);
    buttonDown = false;
    return mask;
}

void CMangaEvent::EndStrokeAtRelease(const TPointerEvent& e, uint32_t& mask)
{
    TStrokePoint end;
    end.Clear();
    end.x = e.x;
    end.y = e.y;
    end.pressure = 1.0;
    end.altitude = e.button == kButtonRight ? -1.0 : 0;
    end.time = GetTickMs();
    mask |= stroke.EndStroke(StrokeContext(e.window), end);
}

void CMangaEvent::ReleaseSelectionDrag()
{
    const int32_t mx = static_cast<int32_t>(std::floor(DragDeltaX() + 0.5));
    const int32_t my = static_cast<int32_t>(std::floor(DragDeltaY() + 0.5));
    if (mx != 0 || my != 0) EditSelectMove(*this, mx, my);
    selectionDrag = false;
}

void CMangaEvent::ReleaseGradient(uint32_t& mask)
{
    buttonDown = false;
    TGradientParam tool;
    tool.shape = control->gradientType;
    tool.wrap = control->gradientWrap;
    tool.colours = control->gradientColors;
    tool.foreground = control->GetForeColor();
    tool.background = control->GetBackColor();
    EditGradation(*this, static_cast<int32_t>(snapPressImageX), static_cast<int32_t>(snapPressImageY),
                  static_cast<int32_t>(snapPointerImageX), static_cast<int32_t>(snapPointerImageY), tool, Progress());
    const CMangaLayer* layer = ActiveLayer();
    mask |= RefreshForChange(layer && layer->kind == kLayerVector ? kChangeFills : kChangeLayerPixels);
}

void CMangaEvent::EndBrushSizeDrag(CDeviceContext* window, uint32_t& mask)
{
    sizeDragActive = false;
    CBrushInfo* info = control ? control->GetToolBrushInfo(toolState->subBrush) : nullptr;
    if (!sizeDragChanged && info) info->size = info->R;
    mask |= RefreshForView(kViewBrush);
    view->Render(window, true, false, false);
}

uint32_t CMangaEvent::ReleaseViewTools(CDeviceContext* window)
{
    BeginWaitCursor();
    view->info.RoundScroll();
    view->UpdateViewport(true, false, -1);
    view->Render(window, true, false, false);
    view->lastScrollX = view->lastScrollY = CMangaView::kNoScroll;
    EndWaitCursor();
    return RefreshForView(kViewPlace);
}

void CMangaEvent::ReleaseMoveTool(CDeviceContext*, uint32_t& mask)
{
    BeginWaitCursor();
    CMangaLayer* layer = ActiveLayer();
    const bool vectorLayer = layer && layer->kind == kLayerVector;
    // Objects snap to the shape grid as they land; pixels do not.
    TSnapPoint snap;
    if (vectorLayer && view->snap && view->snap->shapeSnap != kShapeSnapOff)
        snap = [this](double& x, double& y) { SnapPoint(x, y, x, y); };
    uint32_t change = kChangeNone;
    if (moveLayerPending) change |= EditMoveLayer(*this, snap);
    if (moveSelectedPending) change |= EditMoveSelected(*this, *view);
    if (rotateLayerPending)
        change |= EditRotateLayer(*this, std::move(rotatedFrom_), rotatedBy_, rotateCenterX, rotateCenterY, snap);
    mask |= RefreshForChange(change);
    moveLayerPending = moveSelectedPending = rotateLayerPending = false;
    rotatedBy_ = 0;
    rotatedFrom_.clear();
    EndWaitCursor();
}

}  // namespace vorn
