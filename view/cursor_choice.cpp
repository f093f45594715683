// Which cursor the canvas shows: later rules override earlier ones.
#include "brush/manga_control.h"
#include "document/manga_engine.h"
#include "document/manga_layer.h"
#include "platform/key_state.h"
#include "view/manga_event.h"
#include "view/manga_view.h"
#include "view/snap_settings.h"
#include "view/tool_state.h"
#include "vector/vector_kind.h"

namespace vorn {

namespace {

// The three cursors of a selection tool: plain, adding (Shift), cutting (Ctrl).
struct TSelectCursors {
    int plain, add, subtract;
    // With this set, the three cursors give way to kCursorNo while the pointer is off the canvas.
    bool offCanvasForbidden;
};
// Indexed by subSelect, so the rows must keep the order of the selection sub-tools. GetCursorKind
// checks the index against the table's length, and a sub-tool past the end keeps the arrow.
constexpr TSelectCursors kSelectCursors[] = {
    {12, 13, 14, false},  // rectangle
    {43, 44, 45, false},  // ellipse
    {40, 41, 42, false},  // polygon
    {37, 38, 39, false},  // lasso
    {15, 16, 17, true},   // automatic selection
    {24, 25, 26, true},   // colour range
};

// The kinds whose outline takes no extra vertices: ObjectCursor refuses them on a segment, and on
// an anchor with Ctrl.
bool IsBoxObject(int8_t kind)
{
    return kind == kVectorRect || kind == kVectorEllipse || kind == kVectorImage || kind == kVectorText;
}

// A transparent 32-bit layer pixel under an image point (also off the tiles).
bool IsTransparentAt(const CMangaLayer& layer, double x, double y)
{
    // The image point is cut to a whole pixel before the layer offset comes off: x = 100.7 on a
    // layer at ofsx 30 reads layer pixel 70.
    const int32_t lx = static_cast<int32_t>(x) - layer.prop.ofsx, ly = static_cast<int32_t>(y) - layer.prop.ofsy;
    return (layer.image32.GetPixel(lx, ly) >> 24) == 0;
}

}  // namespace

// Works as a cascade in which the last matching line wins, so moving a line changes its priority.
// toolState is used unchecked because GetCursorKind has already tested it.
int CMangaEvent::BrushCursor(const CMangaLayer& layer) const
{
    const TMangaToolState& t = *toolState;
    const bool vectorLayer = layer.kind == kLayerVector;
    int code = kCursorArrow;
    const uint8_t sub = t.subBrush;
    if (sub == kSubBrush || sub == kSubDotBrush) code = kCursorBrush;
    else if (sub == kSubEraser) code = kCursorEraser;
    else if (sub == kSubStamp) code = keyState.IsAltOnly() ? kCursorStampGet : kCursorStamp;
    // Z shows the eraser over whichever sub-tool was chosen above, but a vector layer on the next
    // line still overrides it.
    if (keyState.IsZOnly()) code = kCursorEraser;
    if (vectorLayer) code = kCursorBrushVector;
    // Relies on the numeric order of the sub-tool constants: those above kSubEraser skip the snap,
    // selection, alpha and brush checks.
    if (sub <= kSubEraser) {
        if (buttonDown && button == kButtonRight) code = kCursorEraser;
        if (view && view->snap && view->snap->brushSnap != kBrushSnapOff) code = kCursorBrushSnap;
        if (heldMode == kHeldStraightLine) code = vectorLayer ? kCursorNo : kCursorBrushStraight;
        if (SelectionValueAtPointer() == 0) code = kCursorBrushOff;
        if (layer.kind == kLayer32 && layer.prop.protectAlpha &&
            IsTransparentAt(layer, pointerImageX, pointerImageY))
            code = kCursorBrushOff;
        // Last in the block, so a missing brush is shown even where the selection or protected
        // alpha would give kCursorBrushOff.
        if (!HasUsableBrush()) code = kCursorNo;
    }
    return code;
}

// Chooses by what the pointer hovers on the current object, a segment first, then an anchor, then
// the object's body. With no current object only the last branch can apply, where Shift and Ctrl
// show the plus and minus path cursors.
int CMangaEvent::ObjectCursor(const CMangaLayer& layer) const
{
    const TMangaToolState& t = *toolState;
    int code = kCursorPath;
    const CMangaVector* obj = layer.objects.Get(layer.objects.GetCurrentIndex());
    const int8_t kind = obj ? obj->prop.kind : 0;
    if (obj && objectGesture.anchorHit.onSegment) {
        if (t.IsObjectAddVertex() || keyState.IsShiftOnly()) code = kCursorPathPlus2;
        if (IsBoxObject(kind)) code = kCursorNo;
    } else if (obj && objectGesture.anchorHit.onAnchor) {
        // From here the sub-tool decides first, then the held keys, then the refusals by kind. On
        // a stroke's anchor the width sub-tool gives kCursorPathWidth, yet holding Ctrl alone
        // turns that into kCursorPathMinus2.
        code = kCursorPathMove2;
        if (t.IsObjectDeleteVertex()) code = obj->prop.HasVertices() ? kCursorPathMinus2 : kCursorNo;
        if (t.IsObjectPick()) code = kind == kVectorStroke || kind == kVectorLine ? kCursorPathMove2 : kCursorNo;
        if (t.IsObjectWidth()) code = kind == kVectorStroke ? kCursorPathWidth : kCursorNo;
        if (keyState.IsCtrlOnly()) code = IsBoxObject(kind) ? kCursorNo : kCursorPathMinus2;
        if (keyState.IsCtrlAlt() && kind == kVectorStroke) code = kCursorPathWidth;
        if (IsBoxObject(kind) && t.subObject >= 1 && t.subObject <= 4) code = kCursorNo;
        // Text and images are refused on anchors whatever the lines above chose, so among the box
        // kinds only rectangles and ellipses can keep the move cursor.
        if (kind == kVectorText || kind == kVectorImage) code = kCursorNo;
    } else if (obj && objectGesture.anchorHit.onObject) {
        code = kCursorMove;
    } else {
        if (keyState.IsShiftOnly()) code = kCursorPathPlus;
        if (keyState.IsCtrlOnly()) code = kCursorPathMinus;
    }
    // Stands after the branches so that a rotated view overrides each of them.
    if (IsViewRotated()) code = kCursorNo;
    return code;
}

// Away from the handles, the inside of the frame moves and everything else rotates. Handles 1 and
// 5 show the vertical cursor, 3 and 7 the horizontal one, and the rest the general move.
int CMangaEvent::TransformFrameCursor() const
{
    const TTransformHit& hit = objectGesture.transformHit;
    if (hit.area != kFrameHandle) return hit.area == kFrameInside ? kCursorMove : kCursorRotate;
    if (hit.handle == 1 || hit.handle == 5) return kCursorPathUD;
    if (hit.handle == 3 || hit.handle == 7) return kCursorPathLR;
    return kCursorPathMove;
}

// Runs through the rules without returning early, so priority is simply position: tool, then layer
// state, then pending transform, then held keys, then the busy state. With a brush on a locked
// layer, BrushCursor's choice becomes kCursorNo, and holding Space turns that into the hand.
int CMangaEvent::GetCursorKind() const
{
    const CMangaLayer* layer = ActiveLayer();
    if (!layer || !toolState) return kCursorArrow;
    const TMangaToolState& t = *toolState;
    const bool vectorLayer = layer->kind == kLayerVector;
    int code = kCursorArrow;

    if (t.category == kToolBrush) code = BrushCursor(*layer);
    if (t.IsHand() || handHold || t.IsHandRotate() || rotateHandHold) code = kCursorHand;
    if (t.IsZoomIn()) code = kCursorZoomIn;
    if (t.IsZoomOut()) code = kCursorZoomOut;
    if (t.IsRuler()) code = kCursorRuler;
    if (t.IsSpoit()) code = IsPointerOnCanvas() ? kCursorSpoit : kCursorNo;
    if (t.IsMove()) {
        code = layer->IsMovable() ? kCursorMove : kCursorNo;
        if (!vectorLayer && IsPointerInSelection())
            code = IsKeyDown(kVkShift) ? kCursorMoveSelectCopy : kCursorMoveSelect;
    }
    if (t.IsRotate()) code = layer->IsRotatable() ? kCursorRotate : kCursorNo;
    if (t.category == kToolFill) {
        code = t.IsBucket() ? kCursorBucket : kCursorCross;
        if (!CanUseFillTool()) code = kCursorNo;
    }
    if (t.IsGradient()) {
        code = kCursorGradient;
        if (vectorLayer) {
            const CMangaVector* current = layer->objects.Get(layer->objects.GetCurrentIndex());
            code = current && current->prop.CanHaveFill() ? kCursorGradient : kCursorNo;
        }
    }
    // The stamp is left out because BrushCursor already gives Alt a cursor of its own there.
    if (!t.Is(kToolBrush, kSubStamp) && keyState.IsAltOnly() && (t.category == kToolBrush || t.category == kToolFill))
        code = kCursorSpoit;
    if (t.category == kToolObject && vectorLayer) code = ObjectCursor(*layer);
    if (t.category == kToolObject && !vectorLayer) code = kCursorNo;
    if (t.category == kToolSelect && t.subSelect < sizeof kSelectCursors / sizeof kSelectCursors[0]) {
        const TSelectCursors& c = kSelectCursors[t.subSelect];
        code = keyState.IsShiftOnly() ? c.add : keyState.IsCtrlOnly() ? c.subtract : c.plain;
        if (c.offCanvasForbidden && !IsPointerOnCanvas()) code = kCursorNo;
    }
    // Asks for no modifier, so that Shift and Ctrl keep the adding and cutting cursors inside the
    // selection as well.
    if (t.category == kToolSelect && keyState.IsModifierFree() && IsPointerInSelection()) code = kCursorSelectMove;
    // Placed before the key rules, so the held hand and zoom keys still show their cursors over a
    // hidden or locked layer.
    if (t.EditsLayer() && (!layer->prop.visible || layer->prop.locked)) code = kCursorNo;
    if (t.IsGradientAlt()) code = kCursorNo;
    // Replaces whatever the tool and the layer state chose, the refusals included; only the key
    // rules and the busy cursor below can still override the frame.
    if (IsTransformPending()) code = TransformFrameCursor();
    if (t.category != kToolObject && keyState.IsCtrlAlt()) code = kCursorCross;
    if (keyState.IsAOnly()) code = kCursorLayerPick;
    if (!t.Is(kToolBrush, kSubStamp) && keyState.IsAltOnly()) code = kCursorSpoit;
    if (keyState.IsSpaceOnly() || keyState.IsRotateHold()) code = kCursorHand;
    if (keyState.IsZoomInHold()) code = kCursorZoomIn;
    if (keyState.IsZoomOutHold()) code = kCursorZoomOut;
    if (IsEngineBusy()) code = kCursorBusy;
    return code;
}

}  // namespace vorn
