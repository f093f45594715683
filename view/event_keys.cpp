// Keys and double clicks of the input controller: the key history, the held
// modes, the view shortcuts, the end of a click polygon and the rotation
// steps.
#include <array>
#include <cmath>

#include "brush/manga_control.h"
#include "commands/edit_change.h"
#include "commands/select_commands.h"
#include "commands/shape_fill.h"
#include "commands/shape_select.h"
#include "document/manga_engine.h"
#include "document/manga_layer.h"
#include "foundation/numeric.h"
#include "foundation/shape.h"
#include "platform/key_state.h"
#include "view/manga_event.h"
#include "view/manga_view.h"
#include "view/tool_state.h"
#include "view/view_change.h"

namespace vorn {

namespace {

constexpr uint32_t kTapMs = 200;  // a shorter hold of the non-convert key resets the rotation
constexpr int kFineStep = 15;     // degrees, with Shift and the comma and period keys
constexpr int kCoarseStep = 90;
// An angle's whole degrees are taken after removing this much of the radian
// round trip's error, so that 60 degrees read back as 60, not 59.
constexpr double kDegreeEpsilon = 1e-6;

// A key that zooms, turns, flips or scrolls the view under the still
// pointer puts another part of the picture there: the pointer follows it
// once the key handling is done, as after a move (the vertex hovered before,
// the selection and the canvas's edge now lie elsewhere on the screen).
class CPointerAfterViewKeys {
public:
    explicit CPointerAfterViewKeys(CMangaEvent& controller) : c_(controller), before_(Placement()) {}
    ~CPointerAfterViewKeys()
    {
        if (Placement() != before_) c_.FollowViewUnderPointer();
    }
    CPointerAfterViewKeys(const CPointerAfterViewKeys&) = delete;
    CPointerAfterViewKeys& operator=(const CPointerAfterViewKeys&) = delete;

private:
    std::array<double, 6> Placement() const
    {
        if (!c_.view) return {};
        const CMangaViewInfo& i = c_.view->info;
        return {i.zoom, i.scrollX, i.scrollY, i.angle, i.flipX, i.flipY};
    }

    CMangaEvent& c_;
    const std::array<double, 6> before_;
};

}  // namespace

uint32_t CMangaEvent::KeyDown(CDeviceContext* window, int key)
{
    window_ = window;
    if (!keyHistory.KeyDown(key)) return 0;
    const CPointerAfterViewKeys pointer(*this);
    UpdateTemporaryTool(window);
    ShowToolHint();
    ShowLayerPickHint();
    uint32_t mask = 0;
    const auto zoom = [&](bool in) {
        BeginWaitCursor();
        if (view) (in ? view->ZoomIn(window) : view->ZoomOut(window));
        EndWaitCursor();
        mask |= RefreshForView(kViewZoom);
    };
    if (IsZoomInKey()) zoom(true);
    if (IsZoomOutKey()) zoom(false);
    if (IsCtrlPlusKey()) zoom(true);
    if (IsCtrlMinusKey()) zoom(false);
    if (IsEscKey()) {
        clickPoints.clear();
        if (view) view->Render(window, true, false, false);
    }
    const bool shift = IsKeyDown(kVkShift);
    if (IsKeyDown(kVkRight)) mask |= RotateViewStep(window, 1, shift ? kFineStep : kCoarseStep);
    if (IsKeyDown(kVkLeft)) mask |= RotateViewStep(window, 0, shift ? kFineStep : kCoarseStep);
    if (IsKeyDown(kVkOemPeriod)) mask |= RotateViewStep(window, 1, kFineStep);
    if (IsKeyDown(kVkOemComma)) mask |= RotateViewStep(window, 0, kFineStep);
    if (IsKeyDown(kVkUp) && view) {
        BeginWaitCursor();
        view->info.SetRotation(0);
        view->info.flipX = 1.0;
        view->RefreshKeepCenter(window);
        view->UpdateScrollPositions();
        EndWaitCursor();
    }
    if (keyState.IsDownOnly() && view) {
        view->info.flipX = -view->info.flipX;
        view->RefreshKeepCenter(window);
        view->UpdateScrollPositions();
        mask |= RefreshForView(kViewPlace);
    }
    const CMangaLayer* layer = ActiveLayer();
    if (toolState && toolState->category == kToolBrush && heldMode == kHeldStraightLine && layer &&
        layer->kind != kLayerVector)
        DrawLinePreview(window);
    return mask;
}

uint32_t CMangaEvent::KeyUp(CDeviceContext* window, int key)
{
    window_ = window;
    if (!keyHistory.KeyUp(key)) return 0;
    const CPointerAfterViewKeys pointer(*this);
    uint32_t mask = 0;
    uint32_t held = 0;
    if (keyHistory.IsTapped(kVkNonConvert, held) && held < kTapMs && view) {
        view->SetRotationCentered(window, 0, true);
        view->UpdateScrollPositions();
        mask |= RefreshForView(kViewPlace);
    }
    UpdateTemporaryTool(window);
    ShowToolHint();
    ShowLayerPickHint();
    if (vorn::NoInputKeyDown()) ResetKeys(window);
    if (view) view->PaintBuffer(window);
    return mask;
}

uint32_t CMangaEvent::DoubleClick(CDeviceContext* window)
{
    window_ = window;
    doubleClicked = true;
    if (!toolState) return 0;
    uint32_t mask = 0;
    // Lifted pixels wait for their transform: a fill recorded under them
    // would keep their hole, and a cleared selection would make the apply
    // erase their whole rectangle.
    const bool settled = !IsTransformPending();
    if (settled && toolState->IsClickPolygonTool() && KeysIdleOrModifier()) mask = FinishClickPolygon(window);
    if (settled && toolState->IsSelectLasso()) {
        clickPoints.clear();
        EditSelectClear(*this);
        if (view) view->Render(window, true, false, false);
    }
    if ((toolState->IsHandRotate() || rotateHandHold) && view) {
        view->SetRotationCentered(window, 0, true);
        view->UpdateScrollPositions();
        mask |= RefreshForView(kViewPlace);
    }
    return mask;
}

uint32_t CMangaEvent::FinishClickPolygon(CDeviceContext* window)
{
    window_ = window;
    if (clickPoints.empty() || !toolState || !control) return 0;
    BeginWaitCursor();
    const uint8_t combine = SelectionCombineMode();
    const uint32_t colour = control->GetForeColor();
    const uint8_t opacity = static_cast<uint8_t>(control->fillAlpha);
    TPointList points(clickPoints.begin(), clickPoints.end());
    uint32_t change = DrawnOnActiveLayer(kChangeLayerPixels);
    if (toolState->IsFillPolygon()) EditFillPolygon(*this, points, colour, opacity);
    else if (toolState->IsFillLine()) EditFillLine(*this, points, colour, opacity);
    else if (toolState->IsFillFrame()) EditFillFrame(*this, points, colour, opacity);
    else if ((toolState->IsSelectPolygon() || toolState->IsSelectLasso()) && !selectionDrag) {
        CShape shape;
        shape.points = points;
        EditSelectPolygon(*this, shape, combine);
        change = kChangeSelection;
    }
    clickPoints.clear();
    if (view) view->Render(window, true, false, false);
    EndWaitCursor();
    return RefreshForChange(change);
}

uint32_t CMangaEvent::RotateViewStep(CDeviceContext* window, int direction, int step)
{
    if (!view || step <= 0) return RefreshForView(kViewPlace);
    BeginWaitCursor();
    int c = static_cast<int>(view->info.angle * 180.0 / kPi + kDegreeEpsilon);
    const int e = c % step;
    if (view->info.IsMirrored()) direction = 1 - direction;
    if (direction == 1) c = e == 0 ? c - step : c - e;
    else c = c + step - e;
    view->SetRotationCentered(window, c * kPi / 180.0, true);
    view->UpdateScrollPositions();
    EndWaitCursor();
    return RefreshForView(kViewPlace);
}

}  // namespace vorn
