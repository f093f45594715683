/*
 * Holds the input state of one document view and turns it into gestures, strokes and zoom steps.
 * Attach supplies the collaborators; document and active layer are looked up through the view at
 * each call, so without a view the queries fall back to defaults. The key history feeds keyState,
 * from which UpdateTemporaryTool derives heldMode, and this together with the button and the
 * chosen tool decides whether a hand gesture runs. The pointer is kept in window and image pixels,
 * plain and snapped, and has to be placed anew after the view zooms. Reset takes unfinished moves
 * back before it clears the flags that describe them.
 */
#include "view/manga_event.h"

#include <cmath>

#include "brush/manga_control.h"
#include "commands/edit_change.h"
#include "commands/layer_move.h"
#include "commands/selection_frame.h"
#include "document/manga_engine.h"
#include "document/manga_layer.h"
#include "document/manga_select.h"
#include "foundation/noise_image.h"
#include "foundation/numeric.h"
#include "platform/key_state.h"
#include "platform/system_hooks.h"
#include "view/controller_host.h"
#include "view/manga_system.h"
#include "view/manga_view.h"
#include "view/program_host.h"
#include "view/tablet.h"
#include "view/tool_state.h"
#include "view/view_change.h"

namespace vorn {

CMangaEvent::CMangaEvent() : keyState(&keyHistory)
{
    // Runs before Attach has supplied a view, so Reset and what it calls must manage without one.
    Reset(true);
    FillNoiseImage();
}

CMangaEvent::~CMangaEvent() = default;

void CMangaEvent::Attach(CMangaView* v, TMangaToolState* tools, CMangaUndo* history, CMangaControl* settings,
                         CTablet* pen, CStrokeAnalyzer* analyzer, IControllerHost* programHost)
{
    view = v;
    toolState = tools;
    undo = history;
    control = settings;
    tablet = pen;
    strokeAnalyzer = analyzer;
    host = programHost;
}

void CMangaEvent::Reset(bool clearKeys)
{
    selectionDrag = false;
    buttonDown = false;
    stampSourceSet = false;
    // Only this document's own stroke: the tool settings' stroke is every
    // document's, and another window may be drawing it (this one is reset
    // as it becomes active).
    stroke.Abandon(control, Document(), view);
    stroke.FinishStroking(view);
    // Must come before ResetGestureFlags, which clears the pending flags, the saved objects and
    // the rotation centre that the taking back reads.
    TakeBackMove();
    clickPoints.clear();
    // clear alone keeps the capacity; this asks for the memory to be given back as well.
    clickPoints.shrink_to_fit();
    doubleClicked = false;
    ResetGestureFlags(clearKeys);
}

void CMangaEvent::TakeBackMove()
{
    CMangaLayer* layer = ActiveLayer();
    if (moveLayerPending && layer) {
        layer->SetMoveOffset(0, 0);
        if (view) view->UpdateViewport(true, false, -1);
    }
    if (moveSelectedPending && view) {
        view->RestoreFloatingSource();
        // The distance is zeroed before the commit, so CommitMove ends the move at an offset of
        // nothing instead of applying the drag.
        view->moveX = view->moveY = 0;
        view->CommitMove();
    }
    // A turn by nothing gives the objects back as they were at the press.
    if (rotateLayerPending && !rotatedFrom_.empty())
        EditRotateLayer(*this, std::move(rotatedFrom_), 0, rotateCenterX, rotateCenterY, TSnapPoint());
}

void CMangaEvent::ResetGestureFlags(bool clearKeys)
{
    handHold = rotateHandHold = false;
    moveLayerPending = rotateLayerPending = moveSelectedPending = false;
    // TakeBackMove may have moved the content out, after which it cannot be relied on; clearing
    // gives a known empty state either way.
    rotatedFrom_.clear();
    sizeDragActive = sizeDragChanged = false;
    rotateCenterX = rotateCenterY = 0;
    if (clearKeys) {
        // heldMode is derived from the key history, so the two are cleared together; otherwise a
        // mode would outlive the keys that caused it.
        heldMode = kHeldNone;
        keyHistory.Clear();
    }
}

int CMangaEvent::UpdateTemporaryTool(CDeviceContext* window)
{
    int8_t mode = kHeldNone;
    // Each test matches the exact set of held keys, so at most one applies and their order does
    // not matter. Adding Ctrl to a held Space turns the hand into zoom in, and adding Alt as well
    // turns that into zoom out.
    if (keyState.IsZoomOutHold()) mode = kHeldZoomOut;
    else if (keyState.IsZoomInHold()) mode = kHeldZoomIn;
    else if (keyState.IsAOnly()) mode = kHeldLayerPick;
    else if (keyState.IsCtrlAlt()) mode = kHeldBrushSize;
    else if (keyState.IsRotateHold()) mode = kHeldRotateHand;
    else if (keyState.IsSpaceOnly()) mode = kHeldHand;
    if (keyState.IsAltOnly()) {
        const bool stamp = toolState && toolState->Is(kToolBrush, kSubStamp);
        mode = stamp ? kHeldStampSource : kHeldSpoit;
    }
    if (view && view->cursorShown && keyState.IsShiftOnly()) mode = kHeldStraightLine;
    // Leaving here while the mode is unchanged keeps the hand's anchor; repeated calls would
    // otherwise move it to the current pointer.
    if (mode == heldMode) return mode;
    if (heldMode == kHeldHand || heldMode == kHeldRotateHand) {
        // A hand mode left with the button still down ends in mid-drag, so the view is updated and
        // rendered at this point.
        if (buttonDown && view) {
            BeginWaitCursor();
            view->UpdateViewport(true, false, -1);
            view->Render(window, true, false, false);
            EndWaitCursor();
        }
        if (heldMode == kHeldHand) handHold = false;
        else rotateHandHold = false;
    }
    // The old mode's flag is already cleared, so going from Space to Space with Shift swaps the
    // hand for the rotating hand, which starts from a fresh anchor.
    if (mode == kHeldHand || mode == kHeldRotateHand) {
        (mode == kHeldHand ? handHold : rotateHandHold) = true;
        handAnchorX = static_cast<int32_t>(pointerX);
        handAnchorY = static_cast<int32_t>(pointerY);
    }
    heldMode = mode;
    return mode;
}

void CMangaEvent::ResetKeys(CDeviceContext* window)
{
    keyHistory.Clear();
    // Going through the mode change, not just resetting heldMode, ends a held hand just as letting
    // go of its keys does.
    UpdateTemporaryTool(window);
}

uint8_t CMangaEvent::SelectionCombineMode() const
{
    if (keyState.IsCtrlOnly()) return kCombineSubtract;
    if (keyState.IsShiftOnly()) return kCombineAdd;
    // Ctrl and Shift held together match neither exact test and so replace the selection.
    return kCombineReplace;
}

bool CMangaEvent::IsGestureIdle() const
{
    return !moveLayerPending && !moveSelectedPending && !rotateLayerPending && !selectionDrag;
}

bool CMangaEvent::IsHandActive() const
{
    // The rotating hand tool blocks the plain hand even while Space is held, and
    // IsRotateHandActive refuses the plain hand tool in the same way. As heldMode holds one value,
    // the two are never active together.
    if (!IsGestureIdle() || !toolState || toolState->IsHandRotate()) return false;
    return (handHold && heldMode == kHeldHand && buttonDown) || (toolState->IsHand() && buttonDown);
}

bool CMangaEvent::IsRotateHandActive() const
{
    if (!IsGestureIdle() || !toolState || toolState->IsHand()) return false;
    return (rotateHandHold && heldMode == kHeldRotateHand && buttonDown) || (toolState->IsHandRotate() && buttonDown);
}

namespace {

bool IsOnCanvas(const CMangaEngine* doc, double x, double y)
{
    // Compared as doubles before any cast: -0.4 is refused here, while truncated to an integer it
    // would pass as column 0.
    return doc && x >= 0 && x < doc->width && y >= 0 && y < doc->height;
}

}  // namespace

bool CMangaEvent::IsPointerOnCanvas() const { return IsOnCanvas(Document(), pointerImageX, pointerImageY); }

bool CMangaEvent::IsPressOnCanvas() const { return IsOnCanvas(Document(), pressImageX, pressImageY); }

int CMangaEvent::SelectionValueAtPointer() const
{
    const CMangaEngine* doc = Document();
    const CMangaSelect* selection = doc ? doc->GetActiveSelection() : nullptr;
    // With no selection everything counts as fully selected, even off the canvas. Once there is
    // one, points off the canvas give 0, which also keeps GetPixel within the canvas.
    if (!selection || !selection->IsPresent()) return 255;
    if (!IsPointerOnCanvas()) return 0;
    return selection->mask.GetPixel(static_cast<int32_t>(pointerImageX), static_cast<int32_t>(pointerImageY));
}

bool CMangaEvent::IsPointerInSelection() const
{
    const CMangaEngine* doc = Document();
    const CMangaSelect* selection = doc ? doc->GetActiveSelection() : nullptr;
    // Needs its own test, since SelectionValueAtPointer answers 255 without a selection and would
    // make this true.
    if (!selection || !selection->IsPresent()) return false;
    return SelectionValueAtPointer() != 0;
}

bool CMangaEvent::IsPenInRange() const { return tablet && tablet->contextOpen && tablet->penInRange; }

bool CMangaEvent::CanUseFillTool() const
{
    const CMangaLayer* layer = ActiveLayer();
    if (!layer) return false;
    const bool boxFill = toolState && (toolState->IsFillRect() || toolState->IsFillEllipse());
    // Only the combination is refused: box fills on a vector layer in a transformed view. Other
    // fills there, and box fills on other kinds of layer, go ahead.
    return !(layer->kind == kLayerVector && view && view->info.IsTransformed() && boxFill);
}

bool CMangaEvent::HasUsableBrush() const
{
    if (!control || !control->GetBrushInfo()) return false;
    // Other tools need no more than brush settings; the brush itself also needs a layer and
    // settings that CanPaint accepts.
    if (!toolState || !toolState->Is(kToolBrush, kSubBrush)) return true;
    const CMangaLayer* layer = ActiveLayer();
    return layer && CMangaBrush::CanPaint(*control->GetBrushInfo());
}

// Makes both sides as long as the longer one, keeps their signs and returns the side it changed.
// With a = 30 and b = -12, b becomes -30. A side of 0 counts as negative, so 30 and 0 give 30 and
// -30; on a tie a is the one assigned.
double CMangaEvent::SquareUp(double& a, double& b)
{
    const double ma = std::fabs(a), mb = std::fabs(b);
    if (ma > mb) {
        b = b > 0 ? ma : -ma;
        return b;
    }
    a = a > 0 ? mb : -mb;
    return a;
}

uint32_t CMangaEvent::TabletMessage(CDeviceContext* window, uint32_t message, uintptr_t wParam, intptr_t lParam,
                                    double x, double y, bool& handled)
{
    if (!tablet || !tablet->contextOpen) return 0;
    if (!tablet->HandleMessage(message, wParam, lParam)) return 0;
    // Set for each message the tablet takes, including those that add no stroke point, so a result
    // of 0 does not mean the message is still free.
    handled = true;
    // The pen's press of a brush-size drag sizes the brush to the release,
    // whatever keys are let go, as the mouse's does: it paints nothing.
    if (message != CTablet::kMsgPacket || sizeDragActive) return 0;
    return stroke.TabletPoint(StrokeContext(window), x, y);
}

uint32_t CMangaEvent::Tick(CDeviceContext*) { return 0; }

uint32_t CMangaEvent::ZoomInStep(CDeviceContext* window)
{
    if (view) {
        view->ZoomIn(window);
        FollowViewUnderPointer();
    }
    return RefreshForView(kViewZoom);
}

uint32_t CMangaEvent::ZoomOutStep(CDeviceContext* window)
{
    if (view) {
        view->ZoomOut(window);
        FollowViewUnderPointer();
    }
    return RefreshForView(kViewZoom);
}

uint32_t CMangaEvent::SetZoom(CDeviceContext* window, double zoom)
{
    if (view) {
        view->SetZoomCentered(window, zoom);
        FollowViewUnderPointer();
    }
    return RefreshForView(kViewZoom);
}

CMangaEngine* CMangaEvent::Document() const { return view ? view->engine : nullptr; }

CMangaLayer* CMangaEvent::ActiveLayer() const
{
    const CMangaEngine* doc = Document();
    return doc ? doc->GetActiveLayer() : nullptr;
}

uint32_t CMangaEvent::DrawnOnActiveLayer(uint32_t rasterChange) const
{
    const CMangaLayer* layer = ActiveLayer();
    // On a vector layer the change is one of objects, whatever raster change the caller names.
    return layer && layer->kind == kLayerVector ? kChangeObjects : rasterChange;
}

int CMangaEvent::ActiveLayerIndex() const
{
    const CMangaEngine* doc = Document();
    return doc ? doc->layers.GetCurrentIndex() : -1;
}

bool CMangaEvent::IsLayerEditable() const
{
    const CMangaLayer* layer = ActiveLayer();
    return layer && layer->prop.visible && !layer->prop.locked;
}

bool CMangaEvent::IsTransformPending() const { return view && view->transforming; }

bool CMangaEvent::IsViewRotated() const { return view && view->info.IsTransformed(); }

TStrokeContext CMangaEvent::StrokeContext(CDeviceContext* window)
{
    // RenderView takes no window of its own and draws with the one remembered here.
    window_ = window;
    TStrokeContext s;
    s.window = window;
    s.edits = this;
    s.view = view;
    s.tools = toolState;
    s.control = control;
    s.tablet = tablet;
    s.undo = undo;
    s.analyzer = strokeAnalyzer;
    // Document, layer and flags are taken at this moment; a context kept for later would not
    // follow a change of layer or button.
    s.document = Document();
    s.layer = ActiveLayer();
    s.layerIndex = ActiveLayerIndex();
    s.layerEditable = IsLayerEditable();
    s.brushUsable = HasUsableBrush();
    s.penInRange = IsPenInRange();
    s.buttonDown = buttonDown;
    s.pressImageX = pressImageX;
    s.pressImageY = pressImageY;
    s.pressTime = pressTime;
    s.eraseKeyHeld = keyState.IsZOnly();
    return s;
}

void CMangaEvent::ToImage(double x, double y, double& ix, double& iy) const
{
    // Without a view the coordinates pass through unchanged, so the outputs are set in either
    // case.
    ix = x;
    iy = y;
    if (view) view->ScreenToImage(x, y, ix, iy);
}

void CMangaEvent::ToScreen(double ix, double iy, double& x, double& y) const
{
    x = ix;
    y = iy;
    if (view) view->ImageToScreen(ix, iy, x, y);
}

void CMangaEvent::PlacePointer(double x, double y)
{
    ToImage(x, y, pointerImageX, pointerImageY);
    // Snapping happens in image pixels, and the result is taken back to the window below. The
    // plain position stays beside the snapped one: with a snap from 10.3 to 10, pointerImageX
    // remains 10.3.
    SnapPoint(pointerImageX, pointerImageY, snapPointerImageX, snapPointerImageY);
    pointerX = x;
    pointerY = y;
    ToScreen(snapPointerImageX, snapPointerImageY, snapPointerX, snapPointerY);
}

void CMangaEvent::FollowViewUnderPointer()
{
    // The pointer has not moved in the window, but after a zoom another image point may lie under
    // it, so the image and snapped positions are worked out again.
    PlacePointer(pointerX, pointerY);
    // Without a new look, the next press would drag the vertex or handle
    // found before to wherever the pointer now is.
    if (toolState && toolState->category == kToolObject && !objectGesture.anchorHit.IsDragging())
        objectGesture.HitTestAnchors(pointerX, pointerY, objectGesture.anchorHit);
}

bool CMangaEvent::IsNearScreenPoint(double x, double y, const CVector2<double>& point, double& distance) const
{
    double sx, sy;
    ToScreen(point.x, point.y, sx, sy);
    // Measured in window pixels, so the pick radius does not shrink or grow with the zoom. The
    // distance is set on a miss too, and a point exactly at the radius is a miss.
    distance = Hypot(x - sx, y - sy);
    return distance < kPickRadius;
}

TProgressProc CMangaEvent::Progress() const { return host ? host->GetProgressCallback() : TProgressProc(); }

CMangaEngine* CMangaEvent::GetDocument() { return Document(); }

TSelectOptions CMangaEvent::GetSelectOptions()
{
    TSelectOptions o;
    if (!control) return o;
    o.selectAntialias = control->selectAntialias != 0;
    o.selectOddEven = control->selectOddEven != 0;
    o.selectRounding = control->selectRounding != 0;
    o.selectRoundingRate = control->selectRoundingRate;
    o.wandReference = control->wandReference;
    o.wandThreshold = control->wandThreshold;
    o.colorRangeTolerance = control->rangeTolerance;
    return o;
}

TFillOptions CMangaEvent::GetFillOptions()
{
    TFillOptions o;
    if (!control) return o;
    o.fillAntialias = control->fillAntialias != 0;
    o.roundCorners = control->fillRounding != 0;
    o.roundRate = control->fillRoundingRate;
    o.lineWidth = control->fillLineWidth;
    o.oddEven = control->fillOddEven != 0;
    return o;
}

double CMangaEvent::GetViewAngle() { return view ? view->info.angle : 0; }

// The qualification is needed: inside the class the bare name finds this member, which would call
// itself without end.
bool CMangaEvent::NoInputKeyDown() { return vorn::NoInputKeyDown(); }

bool CMangaEvent::IsControlDown() { return IsKeyDown(kVkControl); }

std::string CMangaEvent::GetUIText(uint8_t id)
{
    return ProgramHost().UiText(id);
}

void CMangaEvent::BeginProgress(bool cancellable)
{
    if (host) host->BeginProgress(cancellable);
}

void CMangaEvent::LockProgressCancel()
{
    if (host) host->LockProgressCancel();
}

void CMangaEvent::EndProgress()
{
    if (host) host->EndProgress();
}

void CMangaEvent::BeginWaitCursor()
{
    // Only the outermost call changes the cursor, so nested work can ask for it freely: depths 0,
    // 1, 2, 1, 0 begin it once and end it once.
    if (waitDepth_++ == 0) waitCursor_ = vorn::BeginWaitCursor();
}

void CMangaEvent::EndWaitCursor()
{
    // The first test ignores an end without a begin, which would otherwise take the depth below 0
    // and upset later pairs.
    if (waitDepth_ > 0 && --waitDepth_ == 0) vorn::EndWaitCursor(waitCursor_);
}

void CMangaEvent::RenderView()
{
    if (view) view->Render(window_, true, false, false);
}

int CMangaEvent::ShowMessageBox(const std::string& text, int icon, int buttons)
{
    return vorn::ShowMessageBox(nullptr, text, icon, buttons);
}

void CMangaEvent::SetCopyDpi(int32_t dpi)
{
    if (view && view->system) view->system->SetCopyDpi(dpi);
}

void CMangaEvent::SetCopyPosition(int32_t x, int32_t y)
{
    if (!view || !view->system) return;
    view->system->pasteX = x;
    view->system->pasteY = y;
}

void CMangaEvent::SetCopySource(const CMangaEngine* document)
{
    // Stores the identity and not the pointer, so the record does not depend on how long the
    // document lives; 0 is stored when there is none.
    if (view && view->system) view->system->copySource = document ? document->identity : 0;
}

void CMangaEvent::GetPastePosition(const CMangaEngine* document, int32_t& x, int32_t& y)
{
    // Zeroed first, so the caller gets a defined position even without a view, system or document.
    x = y = 0;
    if (view && view->system && document) view->system->GetPastePosition(x, y, document->identity);
}

}  // namespace vorn
