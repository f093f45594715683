#include "view/object_gesture.h"

#include <cmath>

#include "commands/edit_change.h"
#include "commands/layer_move.h"
#include "commands/object_edit.h"
#include "commands/object_pick.h"
#include "document/manga_engine.h"
#include "document/manga_layer.h"
#include "document/notify.h"
#include "foundation/numeric.h"
#include "foundation/shape.h"
#include "vector/vector_kind.h"
#include "view/manga_event.h"
#include "view/manga_view.h"
#include "view/snap_settings.h"
#include "view/tool_state.h"

namespace vorn {

namespace {

constexpr int kBoxHandles = CMangaVector::kBoxHandleCount;
constexpr size_t kMinLinePoints = 2, kMinPolygonPoints = 3, kMinStrokePoints = 2;
constexpr double kWidthPerPixel = 0.01;  // a stroke's width factor per window pixel
constexpr double kHalfPi = kPi / 2;

// The object's vertices: polygon, frame and line vertices or stroke points.
std::vector<CVector2<double>> Vertices(const CMangaVector& o)
{
    if (o.prop.kind != kVectorStroke) return std::vector<CVector2<double>>(o.vertices.begin(), o.vertices.end());
    std::vector<CVector2<double>> v;
    for (const CStrokePoint& p : o.strokePoints) v.emplace_back(p.x, p.y);
    return v;
}

// The pick tool's deform of a line or stroke whose points were `saved` when
// the drag began, with point k dragged to q. Dragging an end turns the
// points about the other end and stretches them along the chord (distances
// across it stay), so that the end lands on q. Dragging an inner point moves
// the inner points by a share of its movement that falls from 1 at k along
// a quarter sine towards each end; the ends stay.
TPointList DeformPoints(const TPointList& saved, int k, const CVector2<double>& q)
{
    TPointList out = saved;
    const int n = static_cast<int>(saved.size());
    if (k < 0 || k >= n) return out;
    if (k == 0 || k == n - 1) {
        const CVector2<double> pivot = saved[k == 0 ? n - 1 : 0];
        const double cx = saved[k].x - pivot.x, cy = saved[k].y - pivot.y;
        const double ex = q.x - pivot.x, ey = q.y - pivot.y;
        const double before = Hypot(cx, cy), chordAngle = SafeAtan2(cy, cx);
        const double stretch = before == 0 ? 0 : Hypot(ex, ey) / before;
        ScaleOffsetPoints(out, -pivot.x, -pivot.y, 1, 1);
        RotatePoints(out, -chordAngle);
        ScaleOffsetPoints(out, 0, 0, stretch, 1);
        RotatePoints(out, SafeAtan2(ey, ex));  // back to the chord, then the turn
        ScaleOffsetPoints(out, pivot.x, pivot.y, 1, 1);
        return out;
    }
    const double dx = q.x - saved[k].x, dy = q.y - saved[k].y;
    for (int i = 1; i < n - 1; ++i) {
        const double w = i == k  ? 1.0
                         : i < k ? std::sin(static_cast<double>(i) / k * kHalfPi)
                                 : std::sin((1 - static_cast<double>(i - k) / (n - k)) * kHalfPi);
        out[i] = CVector2<double>(saved[i].x + w * dx, saved[i].y + w * dy);
    }
    return out;
}

bool IsBoxObject(int8_t kind)
{
    return kind == kVectorRect || kind == kVectorEllipse || kind == kVectorImage || kind == kVectorText;
}

}  // namespace

void CAnchorInfo::Reset()
{
    onAnchor = onSegment = onObject = false;
    dragAnchor = dragSegment = dragObject = dragWidth = false;
    changed = false;
    segment = -1;
    segmentPointX = segmentPointY = 0;
}

void CAnchorInfo::Set(int32_t k, int32_t l, int32_t o, int32_t i)
{
    kind = k;
    layer = l;
    object = o;
    index = i;
}

void CObjectGesture::EndDrags()
{
    anchorHit.Reset();
    transformHit.Reset();
}

double CObjectGesture::PolygonHitEdge(const std::vector<CVector2<double>>& points, bool closed, double x, double y,
                                   int& edge, CVector2<double>& nearest)
{
    edge = -1;
    double best = 0;
    const int n = static_cast<int>(points.size());
    const int edges = closed ? n : n - 1;
    for (int i = 0; i < edges && n >= 2; ++i) {
        const CVector2<double>& a = points[i];
        const CVector2<double>& b = points[(i + 1) % n];
        const double ex = b.x - a.x, ey = b.y - a.y, len2 = ex * ex + ey * ey;
        if (len2 == 0) continue;
        // Only points that project between the ends count.
        const double t = ((x - a.x) * ex + (y - a.y) * ey) / len2;
        if (t < 0 || t > 1) continue;
        const CVector2<double> foot(a.x + t * ex, a.y + t * ey);
        const double d = Hypot(x - foot.x, y - foot.y);
        if (edge < 0 || d < best) {
            edge = i;
            best = d;
            nearest = foot;
        }
    }
    return edge < 0 ? 0 : best;
}

bool CObjectGesture::HitTestAnchors(double x, double y, CAnchorInfo& info)
{
    info.onAnchor = info.onSegment = info.onObject = false;
    info.layer = info.object = -1;
    CMangaLayer* layer = c_.ActiveLayer();
    if (!layer || layer->kind != kLayerVector) return false;
    const int li = c_.ActiveLayerIndex();
    const int current = layer->objects.GetCurrentIndex();
    double best = CMangaEvent::kPickRadius;
    const auto consider = [&](const CVector2<double>& p, int o, int index, bool object) {
        double d;
        if (!c_.IsNearScreenPoint(x, y, p, d) || d >= best) return false;
        best = d;
        info.Set(kAnchorVertex, li, o, index);
        (object ? info.onObject : info.onAnchor) = true;
        return true;
    };
    for (int o = 0; o < layer->objects.count; ++o) {
        if (!layer->objects.IsSelected(o)) continue;
        const CMangaVector& obj = *layer->objects.Get(o);
        const int8_t kind = obj.prop.kind;
        const auto& entries = obj.filler.entries;
        for (int e = 0; e < entries.count; ++e) {
            const CFillerInfo& entry = *entries.Get(e);
            if (entry.kind != CFillerInfo::kGradient) continue;
            const CVector2<double> ends[2] = {entry.gradient.p0, entry.gradient.p1};
            for (int end = 0; end < 2; ++end) {
                if (!consider(ends[end], o, e, false)) continue;
                info.kind = kAnchorGradient;
                info.subIndex = end;
            }
        }
        if (IsBoxObject(kind)) {
            for (int i = 0; i < kBoxHandles; ++i)
                consider(obj.GetBoxHandle(i), o, i, kind == kVectorImage || kind == kVectorText);
        } else if (obj.prop.HasVertices()) {
            const std::vector<CVector2<double>> v = Vertices(obj);
            for (size_t i = 0; i < v.size(); ++i) consider(v[i], o, static_cast<int>(i), false);
            if (o != current) continue;
            std::vector<CVector2<double>> screen;
            for (const auto& p : v) {
                double sx, sy;
                c_.ToScreen(p.x, p.y, sx, sy);
                screen.emplace_back(sx, sy);
            }
            int edge;
            CVector2<double> foot;
            const bool closed = kind == kVectorPolygon || kind == kVectorFrame;
            const double d = PolygonHitEdge(screen, closed, x, y, edge, foot);
            if (edge >= 0 && d < CMangaEvent::kPickRadius) {
                info.onSegment = true;
                info.segment = edge;
                c_.ToImage(foot.x, foot.y, info.segmentPointX, info.segmentPointY);
                if (info.object < 0) info.Set(kAnchorVertex, li, o, info.index);
            }
        }
    }
    if (info.onAnchor) info.onSegment = false;
    if (layer->objects.CountSelected() >= 2 && info.onAnchor) {
        info.onAnchor = false;
        info.onObject = true;
    }
    return info.onAnchor || info.onObject;
}

void CObjectGesture::Press(CDeviceContext* window, uint32_t& mask)
{
    const TMangaToolState& t = *c_.toolState;
    CMangaLayer* layer = c_.ActiveLayer();
    if (!layer || layer->kind != kLayerVector) return;
    // A hidden or locked layer is not edited: the tools show the not-allowed
    // cursor over it and the object window refuses it. (Begun there, an
    // object drag would also leave its offset pending, which the move commit
    // refuses, and the objects drawn where they are not.)
    if (!c_.IsLayerEditable()) return;
    const bool transform = c_.IsTransformPending();
    // Undo, redo and the object commands change the objects under the still
    // pointer without a move of it: the hover may name a vertex that went
    // elsewhere, or an index that now holds another object. The press takes
    // what lies under it now, on the layer the hover looked at.
    if (t.category == kToolObject && !anchorHit.IsDragging() && anchorHit.layer == c_.ActiveLayerIndex())
        HitTestAnchors(c_.pressX, c_.pressY, anchorHit);
    // The hover hit is the object tool's: it stays as it was when another
    // tool is taken (by key, with the pointer still), and must not make that
    // tool's press drag the objects as well. A turned or mirrored view edits
    // no object (the cursor and status say so); its window movement is not
    // the picture's either.
    if (anchorHit.onObject && c_.NoKeyHeld() && t.category == kToolObject && !c_.IsViewRotated())
        anchorHit.dragObject = true;
    const bool addGesture =
        t.IsObjectAddVertex() || (t.category == kToolObject && c_.keyState.IsShiftOnly() && !c_.IsViewRotated());
    CMangaVector* obj = layer->objects.Get(layer->objects.GetCurrentIndex());
    const int li = c_.ActiveLayerIndex(), oi = layer->objects.GetCurrentIndex();
    // The hover found its edge or vertex on the layer active then. The layer
    // pick key makes the layer under the pointer active at this press: an
    // edit begun from the old hit would record its step for the new layer's
    // object and change the old layer's.
    const bool hitOnLayer = anchorHit.layer == li;
    if (!transform && addGesture && anchorHit.onSegment && obj && hitOnLayer) AddVertexOnEdge(window, li, oi, mask);
    if (transform || !anchorHit.onAnchor || c_.IsViewRotated() || !hitOnLayer || oi != anchorHit.object || !obj)
        return;
    const bool gradientPoint = anchorHit.kind == kAnchorGradient;
    if (t.IsObjectVertex() && c_.NoKeyHeld()) {
        anchorHit.dragAnchor = true;
        if (gradientPoint) {
            BeginFillPointDrag(*c_.Document(), c_.undo, li, oi, "Anchor (Gradation)");
        } else {
            const bool box = obj->prop.IsBoxShape();
            if (box) {
                const NRECT& b = obj->box;
                anchorHit.dragRect[0] = b.x;
                anchorHit.dragRect[1] = b.y;
                anchorHit.dragRect[2] = b.x + b.width;
                anchorHit.dragRect[3] = b.y + b.height;
            }
            BeginVectorObjectDrag(*c_.Document(), c_.undo, li, oi, box ? "Anchor (Rect)" : "Anchor (Move)");
        }
        anchorHit.changed = true;
    }
    // The index of a gradient point names its fill entry, not a vertex.
    if (gradientPoint) return;
    const int8_t kind = obj->prop.kind;
    const bool deleteGesture = t.IsObjectDeleteVertex() || (t.category == kToolObject && c_.keyState.IsCtrlOnly());
    if (deleteGesture && obj->prop.HasVertices()) RemoveVertex(window, *obj, li, oi, mask);
    if (t.IsObjectPick() && (kind == kVectorStroke || kind == kVectorLine)) {
        anchorHit.dragSegment = true;
        BeginVectorObjectDrag(*c_.Document(), c_.undo, li, oi,
                              kind == kVectorStroke ? "Transform (Stroke)" : "Transform (Line)");
        anchorHit.savedPoints = Vertices(*obj);
        anchorHit.changed = true;
    }
    const bool widthGesture = t.IsObjectWidth() || (t.category == kToolObject && c_.keyState.IsCtrlAlt());
    if (widthGesture && kind == kVectorStroke) {
        anchorHit.dragWidth = true;
        BeginVectorObjectDrag(*c_.Document(), c_.undo, li, oi, "Stroke Width");
        anchorHit.changed = true;
    }
}

void CObjectGesture::AddVertexOnEdge(CDeviceContext* window, int li, int oi, uint32_t& mask)
{
    if (anchorHit.segment >= 0) {
        const CVector2<double> p(anchorHit.segmentPointX, anchorHit.segmentPointY);
        const size_t at = static_cast<size_t>(anchorHit.segment) + 1;
        EditVectorObject(*c_.Document(), c_.undo, li, oi, "Anchor (Add)", [p, at](CMangaVector& edited) {
            if (edited.prop.kind == kVectorStroke && at <= edited.strokePoints.size()) {
                const std::vector<CStrokePoint>& points = edited.strokePoints;
                const double w = (points[at - 1].pressure + points[std::min(at, points.size() - 1)].pressure) * 0.5;
                edited.strokePoints.insert(edited.strokePoints.begin() + at, CStrokePoint{p.x, p.y, w});
            } else if (edited.prop.IsPolyline() && at <= edited.vertices.size()) {
                edited.vertices.insert(edited.vertices.begin() + at, p);
            }
        });
        NotifyPressEdit(li, oi, mask);
        anchorHit.changed = true;
    }
    anchorHit.onSegment = anchorHit.onAnchor = false;
    c_.view->UpdateViewport(true, false, -1);
    c_.view->Render(window, true, false, false);
}

void CObjectGesture::RemoveVertex(CDeviceContext* window, CMangaVector& obj, int li, int oi, uint32_t& mask)
{
    const int8_t kind = obj.prop.kind;
    const int v = anchorHit.index;
    const size_t n = kind == kVectorStroke ? obj.strokePoints.size() : obj.vertices.size();
    const size_t minimum = kind == kVectorStroke ? kMinStrokePoints + 1
                           : kind == kVectorLine ? kMinLinePoints + 1
                                                 : kMinPolygonPoints + 1;
    if (n < minimum || v < 0 || static_cast<size_t>(v) >= n) return;
    EditVectorObject(*c_.Document(), c_.undo, li, oi, "Remove Vertex", [kind, v](CMangaVector& edited) {
        if (kind == kVectorStroke)
            edited.strokePoints.erase(edited.strokePoints.begin() + v);
        else
            edited.vertices.erase(edited.vertices.begin() + v);
    });
    NotifyPressEdit(li, oi, mask);
    c_.view->UpdateViewport(true, false, -1);
    c_.view->Render(window, true, false, false);
    anchorHit.changed = true;
}

void CObjectGesture::NotifyPressEdit(int li, int oi, uint32_t& mask)
{
    CMangaEngine* doc = c_.Document();
    CMangaLayer* layer = doc ? doc->GetLayer(li) : nullptr;
    CMangaVector* obj = doc ? doc->GetVectorObject(li, oi) : nullptr;
    if (!layer || !obj) return;
    NotifyVectorLayerChanged(doc, layer, obj);
    mask |= RefreshForChange(kChangeObjects);
}

void CObjectGesture::Move(CDeviceContext* window, double x, double y, double dx, double dy)
{
    const TMangaToolState& t = *c_.toolState;
    if (t.category == kToolObject && !anchorHit.IsDragging()) HitTestAnchors(x, y, anchorHit);
    CMangaEngine* doc = c_.Document();
    if (!doc || c_.IsTransformPending()) return;
    if (anchorHit.dragObject && c_.buttonDown) {
        CMangaLayer* layer = c_.ActiveLayer();
        if (layer) layer->AddMoveOffset(dx / c_.view->info.zoom, dy / c_.view->info.zoom);
        c_.view->UpdateViewport(true, false, -1);
        c_.view->Render(window, true, false, false);
        c_.ShowMoveStatus();
    }
    if (c_.IsViewRotated()) return;
    CMangaVector* obj = doc->GetVectorObject(anchorHit.layer, anchorHit.object);
    if (!obj) return;
    const int v = anchorHit.index;
    const double px = c_.snapPointerImageX, py = c_.snapPointerImageY;
    // The pointer for the points of strokes and deformed lines: snapped only
    // while the shapes snap.
    const bool snapped = c_.view->snap && c_.view->snap->shapeSnap != kShapeSnapOff;
    const CVector2<double> q =
        snapped ? CVector2<double>(px, py) : CVector2<double>(c_.pointerImageX, c_.pointerImageY);
    bool changed = false;
    if (anchorHit.dragAnchor && c_.NoKeyHeld()) changed = DragAnchor(*obj, px, py, q);
    if (anchorHit.dragSegment && c_.NoKeyHeld() && (obj->prop.kind == kVectorStroke || obj->prop.kind == kVectorLine))
        changed |= DeformLine(*obj, q);
    if (anchorHit.dragWidth && obj->prop.kind == kVectorStroke && v >= 0 &&
        static_cast<size_t>(v) < obj->strokePoints.size()) {
        double& w = obj->strokePoints[v].pressure;
        w = std::clamp(w + kWidthPerPixel * dx, 0.0, 1.0);
        changed = true;
    }
    if (changed) {
        c_.view->UpdateViewport(true, false, c_.ActiveLayerIndex());
        c_.view->Render(window, true, false, false);
    }
}

bool CObjectGesture::DragAnchor(CMangaVector& obj, double px, double py, const CVector2<double>& q)
{
    const int v = anchorHit.index;
    if (anchorHit.kind == kAnchorGradient) {
        // The view shows the handles of the current entry only, and any
        // entry's end may be the one found under the pointer (entries often
        // start where another did): the end moved is the current entry's.
        CFillerInfo* entry = obj.filler.entries.Get(obj.filler.entries.GetCurrentIndex());
        if (!entry || entry->kind != CFillerInfo::kGradient) return false;
        (anchorHit.subIndex == 0 ? entry->gradient.p0 : entry->gradient.p1) = CVector2<double>(px, py);
        return true;
    }
    if (obj.prop.IsBoxShape()) return DragBoxHandle(obj, px, py);
    if (obj.prop.kind == kVectorStroke && v >= 0 && static_cast<size_t>(v) < obj.strokePoints.size()) {
        obj.strokePoints[v].x = q.x;
        obj.strokePoints[v].y = q.y;
        return true;
    }
    if (obj.prop.IsPolyline() && v >= 0 && static_cast<size_t>(v) < obj.vertices.size()) {
        obj.vertices[v] = CVector2<double>(px, py);
        return true;
    }
    return false;
}

bool CObjectGesture::DragBoxHandle(CMangaVector& obj, double px, double py)
{
    const int v = anchorHit.index;
    if (v < 0 || v >= kBoxHandles) return false;
    const double l = anchorHit.dragRect[0], tp = anchorHit.dragRect[1];
    const double r = anchorHit.dragRect[2], b = anchorHit.dragRect[3];
    // x, y, width, height of the box by the handle dragged.
    const double boxes[kBoxHandles][4] = {{px, py, r - px, b - py},  {l, py, r - l, b - py},   {l, py, px - l, b - py},
                                          {l, tp, px - l, b - tp},   {l, tp, px - l, py - tp}, {l, tp, r - l, py - tp},
                                          {px, tp, r - px, py - tp}, {px, tp, r - px, b - tp}};
    NRECT box(static_cast<int32_t>(boxes[v][0]), static_cast<int32_t>(boxes[v][1]), static_cast<int32_t>(boxes[v][2]),
              static_cast<int32_t>(boxes[v][3]));
    if (box.width < 0) {
        box.x += box.width;
        box.width = -box.width;
    }
    if (box.height < 0) {
        box.y += box.height;
        box.height = -box.height;
    }
    obj.box = box;
    return true;
}

bool CObjectGesture::DeformLine(CMangaVector& obj, const CVector2<double>& q)
{
    const TPointList moved = DeformPoints(anchorHit.savedPoints, anchorHit.index, q);
    if (obj.prop.kind == kVectorLine && moved.size() == obj.vertices.size()) {
        obj.vertices = moved;
        return true;
    }
    if (obj.prop.kind != kVectorStroke || moved.size() != obj.strokePoints.size()) return false;
    for (size_t i = 0; i < moved.size(); ++i) {
        obj.strokePoints[i].x = moved[i].x;
        obj.strokePoints[i].y = moved[i].y;
    }
    return true;
}

void CObjectGesture::ReleaseObjectBand(uint32_t& mask)
{
    if (!c_.IsLayerEditable()) {
        // Nothing is selected there, but the band shown while dragging goes.
        c_.view->PaintBuffer(c_.window_);
        return;
    }
    if (c_.IsTransformPending() || anchorHit.IsDragging() || anchorHit.changed) return;
    const int32_t x0 = static_cast<int32_t>(c_.pressImageX), y0 = static_cast<int32_t>(c_.pressImageY);
    const int32_t w = static_cast<int32_t>(c_.pointerImageX - x0), h = static_cast<int32_t>(c_.pointerImageY - y0);
    double sx, sy;
    c_.ToScreen(x0, y0, sx, sy);
    const double z = c_.view->info.zoom;
    const TPickMapping mapping{c_.view->info.scrollX, c_.view->info.scrollY, z};
    c_.view->BuildCanvasOutlines(c_.ActiveLayerIndex());
    PickVectorObjects(c_, mapping, static_cast<int32_t>(sx), static_cast<int32_t>(sy), static_cast<int32_t>(w * z),
                      static_cast<int32_t>(h * z), static_cast<TPickMode>(c_.SelectionCombineMode()));
    c_.view->Render(c_.window_, true, false, false);
    mask |= RefreshForChange(kChangeObjectPick);
}

bool CObjectGesture::PickObjectAt(double x, double y, int& layer, int& object)
{
    layer = object = -1;
    CMangaEngine* doc = c_.Document();
    if (!doc || !c_.view) return false;
    // The outlines are rebuilt at canvas scale and the pointer taken to the
    // canvas, which keeps the test true to the screen in a turned view too.
    c_.view->BuildCanvasOutlines(-1);
    double ix, iy;
    c_.ToImage(x, y, ix, iy);
    for (int l = doc->layers.count - 1; l >= 0; --l) {
        const CMangaLayer* candidate = doc->GetLayer(l);
        if (!candidate || candidate->kind != kLayerVector) continue;
        for (int o = candidate->objects.count - 1; o >= 0; --o) {
            if (!PointInPolygon(candidate->objects.Get(o)->outline.points, ix, iy)) continue;
            layer = l;
            object = o;
            return true;
        }
    }
    return false;
}

void CObjectGesture::Release(CDeviceContext* window, double x, double y, uint32_t& mask)
{
    CMangaEngine* doc = c_.Document();
    CMangaLayer* layer = c_.ActiveLayer();
    if (!doc || !layer || layer->kind != kLayerVector) return;
    if (anchorHit.dragAnchor || anchorHit.dragSegment || anchorHit.dragWidth) {
        CMangaVector* obj = layer->objects.Get(layer->objects.GetCurrentIndex());
        if (obj) {
            NotifyVectorLayerChanged(doc, layer, obj);
            mask |= RefreshForChange(kChangeObjects);
        }
        HitTestAnchors(x, y, anchorHit);
    }
    if (anchorHit.dragObject) {
        c_.BeginWaitCursor();
        mask |= RefreshForChange(EditMoveLayer(c_, TSnapPoint()));
        c_.EndWaitCursor();
        HitTestAnchors(x, y, anchorHit);
    }
    (void)window;
}

}  // namespace vorn
