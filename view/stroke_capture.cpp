#include "view/stroke_capture.h"

#include <algorithm>
#include <cmath>

#include "brush/dab_disc.h"
#include "brush/manga_control.h"
#include "brush/stroke_analyzer.h"
#include "commands/brush_line.h"
#include "commands/brush_stroke.h"
#include "commands/command_frame.h"
#include "commands/edit_change.h"
#include "commands/edit_context.h"
#include "document/manga_engine.h"
#include "document/manga_layer.h"
#include "document/manga_select.h"
#include "document/undo_history.h"
#include "foundation/numeric.h"
#include "foundation/tile_shortage.h"
#include "platform/key_state.h"
#include "platform/tick_clock.h"
#include "vector/stroke_simplify.h"
#include "view/manga_system.h"
#include "view/manga_view.h"
#include "view/pointer_button.h"
#include "view/snap_settings.h"
#include "view/tablet.h"
#include "view/tool_state.h"
#include "view/view_change.h"

namespace vorn {

namespace {

constexpr uint32_t kStrokeMinTime = 25;      // ms between kept samples
constexpr double kStrokeMinDistance = 1.0;   // pixels x zoom
constexpr double kAverageDistance = 3.0;     // window pixels: slow samples are averaged
constexpr double kAverageZoomLimit = 2.0;    // ... below this zoom
constexpr int kTailPoints = 3;               // pressure-0 points after a pen lift
constexpr int kTailMinPoints = 4;            // ... of strokes longer than this
constexpr int kCommitMargin = 8;             // pixels around the stroke's rectangle
constexpr int kRedrawMargin = 64;            // pixels around a redrawn rectangle
constexpr int kBusyRectSpan = 1024;          // width + height that shows the hourglass
constexpr uint32_t kBusyStrokeMs = 1000;     // ... or stroke time
// Brush record kinds the whole-stroke smoothing leaves alone.
constexpr int8_t kNoSmoothKinds[] = {kBrushWatercolor, kBrushAirbrush, kBrushUnsmoothed};
// Passes over a vector-layer stroke before it becomes an object.
constexpr int kVectorSmoothKinds[] = {kSmoothMedium, kSmoothLight};
constexpr double kVectorReduceDegrees[] = {1.0, 2.5, 4.0};
constexpr double kOpacityScale = 255.0;
constexpr double kMinPreviewDot = 3.0;       // window pixels across a vector stroke's dot
constexpr int kPreviewDotQuality = 5;

// The keys that stop a brush from drawing: they belong to the held modes.
bool DrawingKeyHeld()
{
    return IsKeyDown(kVkSpace) || IsKeyDown(kVkMenu) || IsKeyDown(kVkShift) || IsKeyDown(kVkNonConvert) ||
           IsKeyDown('A');
}

// The sample bent onto the brush snap's line, ray or circle.
void ApplyBrushSnap(const TSnapSettings& snap, double px, double py, TStrokePoint& p)
{
    switch (snap.brushSnap) {
    case kBrushSnapParallel: {
        const double dx = px - p.x, dy = py - p.y;
        double d = Hypot(dx, dy);
        if (std::fabs(dx) <= std::fabs(dy)) {
            if (snap.direction <= 0 ? dy < 0 : dy > 0) d = -d;
        } else if (dx > 0) {
            d = -d;
        }
        p.x = px + d * std::cos(snap.direction);
        p.y = py + d * std::sin(snap.direction);
        return;
    }
    case kBrushSnapRow: p.y = py; return;
    case kBrushSnapColumn: p.x = px; return;
    case kBrushSnapRadial: {
        const double d = Hypot(p.x - snap.centerX, p.y - snap.centerY);
        const double a = SafeAtan2(py - snap.centerY, px - snap.centerX);
        p.x = snap.centerX + d * std::cos(a);
        p.y = snap.centerY + d * std::sin(a);
        return;
    }
    case kBrushSnapCircle: {
        const double a = SafeAtan2(p.y - snap.centerY, p.x - snap.centerX);
        p.x = snap.centerX + snap.radius * std::cos(a);
        p.y = snap.centerY + snap.radius * std::sin(a);
        return;
    }
    default: return;
    }
}

// The curve draws, at parameter i, the span from point i + 1 to i + 2: its
// first span wants a point before it. A raster stroke along the curve
// therefore holds its first point twice, so that it begins where the button
// went down rather than at the sample after it.
void RepeatFirstPointForCurve(CBrushStroke& s)
{
    const uint8_t allow = s.allowDuplicate;
    s.allowDuplicate = 1;
    s.AddPoint(s.GetPoint(0), 1.0, true, false);
    s.allowDuplicate = allow;
}

}  // namespace

void CStrokeCapture::AddMousePoint(const TStrokeContext& context, int btn, double x, double y)
{
    c_ = context;
    if (btn != kButtonLeft && btn != kButtonRight) return;
    if (!c_.control) return;
    if (!c_.control->tabletAsMouse && c_.penInRange) return;
    TStrokePoint p;
    p.pressure = 1.0;
    p.altitude = 0;
    // The pen's pressure rides on its mouse samples too, and pressure off
    // means full pressure there as on the pen's own samples.
    if (c_.penInRange && c_.control->pressure)
        p.pressure = c_.control->stroke.GetCount() == 0 ? 0 : c_.tablet->pressure;
    if (btn == kButtonRight) p.altitude = -1.0;
    ToImage(x, y, p.x, p.y);
    if (c_.tablet) {
        p.orientationA = c_.tablet->azimuth;
        p.orientationB = c_.tablet->twist;
    }
    p.time = GetTickMs();
    AddStrokePoint(p, false);
}

bool CStrokeCapture::FollowMouse(const TStrokeContext& context, int btn, double x, double y)
{
    c_ = context;
    if (!c_.control) return false;
    double px = x, py = y;
    const int n = SampleCount(c_.control->stroke);
    const double d = Hypot(px - penX, py - penY);
    const bool slow = d <= kAverageDistance && c_.view->info.zoom < kAverageZoomLimit;
    if (!c_.control->tabletAsMouse) {
        if (n > 1 && slow) {
            px = (px + penX + penPrevX) * (1.0 / 3);
            py = (py + penY + penPrevY) * (1.0 / 3);
        }
    } else if (n > 0 && slow) {
        px = (px + penX) * 0.5;
        py = (py + penY) * 0.5;
    }
    penPrevX = penX;
    penPrevY = penY;
    penX = px;
    penY = py;
    AddMousePoint(c_, btn, px, py);
    return stroking;
}

uint32_t CStrokeCapture::TabletPoint(const TStrokeContext& context, double x, double y)
{
    c_ = context;
    if (!c_.control || !c_.tablet || c_.control->tabletAsMouse || (c_.view && c_.view->transforming)) return 0;
    const int n = SampleCount(c_.control->stroke);
    double p = c_.tablet->pressure;
    if (n == 0) p = 0;
    if (!c_.control->pressure) p = 1.0;
    const double zoom = c_.view ? c_.view->info.zoom : 1.0;
    if (n > 1 && Hypot(x - penX, y - penY) <= kAverageDistance && zoom < kAverageZoomLimit) {
        x = (x + penX + penPrevX) * (1.0 / 3);
        y = (y + penY + penPrevY) * (1.0 / 3);
    }
    penPrevX = penX;
    penPrevY = penY;
    penX = x;
    penY = y;
    TStrokePoint point;
    ToImage(x, y, point.x, point.y);
    point.pressure = p;
    point.orientationA = c_.tablet->azimuth;
    point.altitude = c_.tablet->altitude;
    point.orientationB = c_.tablet->twist;
    point.time = GetTickMs();
    if (c_.tablet->pressure == 0 && n > 0) {
        TStrokePoint end = point;
        end.x = x;
        end.y = y;
        return EndStroke(c_, end);
    }
    if (c_.tablet->pressure > 0) AddStrokePoint(point, false);
    return 0;
}

void CStrokeCapture::TakePenPress(const TStrokeContext& context, double x, double y)
{
    c_ = context;
    // The window layer hands on the pen's press before the button press it
    // makes of it, so the press sample found no button down and was not
    // kept: without it the stroke would begin at the pen's next report.
    if (!c_.control || !c_.tablet || !c_.penInRange || c_.control->tabletAsMouse) return;
    if (c_.tablet->pressure <= 0 || c_.control->stroke.GetCount() > 0) return;
    TabletPoint(c_, x, y);
}

void CStrokeCapture::ConfigureStroke()
{
    CBrushStroke& s = c_.control->stroke;
    const bool dot = c_.tools->Is(kToolBrush, kSubDotBrush);
    const bool snapped = c_.view && c_.view->snap && c_.view->snap->brushSnap != kBrushSnapOff;
    s.minTime = dot ? 0 : kStrokeMinTime;
    s.minDistance = kStrokeMinDistance;
    s.allowDuplicate = dot ? 1 : 0;
    s.smoothing = snapped ? 0 : 1;
    s.curveInterpolation = c_.control->interpolation == kInterpolateCurve ? 1 : 0;
}

bool CStrokeCapture::SetBrushMode(const TStrokePoint& point)
{
    if (!c_.control || !c_.tools) return false;
    const uint8_t sub = c_.tools->subBrush;
    if (sub > kSubEraser) return false;
    CBrushStroke& s = c_.control->stroke;
    BindStrokeBrush();
    int8_t mode = kRenderEraser;
    if (sub != kSubEraser && point.altitude >= 0) {
        if (sub == kSubBrush) mode = s.GetBrushInfo() ? s.GetBrushInfo()->type : static_cast<int8_t>(kRenderPen);
        else if (sub == kSubStamp) mode = kRenderStamp;
        else {
            mode = kRenderDotPen;
            if (s.GetBrushInfo()) s.GetBrushInfo()->dotSize = c_.control->dotSize;
        }
        if (c_.eraseKeyHeld) mode = kRenderEraser;
    }
    brush.kind = mode;
    brushMode = mode;
    return true;
}

void CStrokeCapture::BindStrokeBrush()
{
    c_.control->stroke.SetBrushInfo(c_.control->GetToolBrushInfo(c_.tools->subBrush));
}

void CStrokeCapture::DrawStraightLine(const TStrokeContext& context)
{
    c_ = context;
    if (!c_.control || !c_.tools) return;
    c_.edits->BeginWaitCursor();
    BindStrokeBrush();
    EditBrushStraight(
        *c_.edits, brush, c_.control->stroke, DrawParam(), [this](const TStrokePoint& p) { return SetBrushMode(p); },
        lastStrokeX, lastStrokeY, c_.pressImageX, c_.pressImageY);
    if (c_.view) c_.view->Render(c_.window, true, false, false);
    lastStrokeX = c_.pressImageX;
    lastStrokeY = c_.pressImageY;
    c_.edits->EndWaitCursor();
}

void CStrokeCapture::ToImage(double x, double y, double& ix, double& iy) const
{
    ix = x;
    iy = y;
    if (c_.view) c_.view->ScreenToImage(x, y, ix, iy);
}

void CStrokeCapture::ToScreen(double ix, double iy, double& x, double& y) const
{
    x = ix;
    y = iy;
    if (c_.view) c_.view->ImageToScreen(ix, iy, x, y);
}

bool CStrokeCapture::AddVectorStrokePoint(double x, double y, double pressure, bool force)
{
    if (!vectorStroke.empty()) {
        const TVectorStrokePoint& last = vectorStroke.back();
        if (last.x == x && last.y == y) return false;
        const double zoom = c_.view ? c_.view->info.zoom : 1.0;
        if (!force && Hypot(x - last.x, y - last.y) < vectorStrokeSpacing / zoom) return false;
    }
    vectorStroke.push_back(TVectorStrokePoint{x, y, pressure});
    return true;
}

TBrushDrawParam CStrokeCapture::DrawParam() const
{
    return StrokeDrawParam(*c_.control, c_.tools->subBrush,
                           c_.view && c_.view->system && c_.view->system->showBrushSize);
}

void CStrokeCapture::DrawVectorPreviewDot(const TStrokePoint& point, double wx, double wy)
{
    const CBrushInfo* info = c_.control->stroke.GetBrushInfo();
    if (!c_.view || !info) return;
    // The dot straight into the shown buffer: the layer itself changes only
    // when the stroke becomes an object.
    const double full = std::max(info->GetWidth(1.0) * c_.view->info.zoom, kMinPreviewDot);
    const double d = WidthWithMinimum(full, info->minR, point.pressure);
    TDabColorInfo dab;
    dab.color = c_.control->GetForeColor();
    dab.opacity = static_cast<uint8_t>(info->alpha * kOpacityScale);
    dab.quality = kPreviewDotQuality;
    CImageView& shown = c_.view->DisplayImage();
    DrawDot32(shown, wx, wy, d * 0.5, dab);
    const int32_t x = static_cast<int32_t>(wx - d - 1), y = static_cast<int32_t>(wy - d - 1);
    const int32_t side = static_cast<int32_t>(2 * d + 2);
    shown.PaintRectToDC(c_.window, x + c_.view->paintX, y + c_.view->paintY, x, y, side, side);
}

void CStrokeCapture::RedrawRect(const NRECT& layerRect, CMangaLayer& layer)
{
    // The brush's rectangle holds every pixel it changed, which is all the
    // levels need (the chain evens it itself).
    const NRECT r = layerRect;
    if (c_.view && c_.view->info.zoom < 1.0) layer.UpdateMipmapRect(r.x, r.y, r.width, r.height);
    if (layer.kind == kLayer8) layer.RenderHalftoneRect(r.x, r.y, r.width, r.height);
    if (c_.view) c_.view->RenderRect(c_.window, r.x + layer.prop.ofsx, r.y + layer.prop.ofsy, r.width, r.height);
}

void CStrokeCapture::AddStrokePoint(TStrokePoint point, bool force)
{
    if (!c_.buttonDown || !c_.tools || c_.tools->category != kToolBrush) return;
    if (DrawingKeyHeld() || !c_.layerEditable) return;
    if (!c_.control || !c_.control->GetBrushInfo() || !c_.brushUsable) return;
    CMangaEngine& doc = *c_.document;
    CMangaLayer& layer = *c_.layer;
    CBrushStroke& s = c_.control->stroke;
    const bool first = s.GetCount() == 0;
    if (refused) return;
    if (first && layer.kind != kLayerVector && !doc.ReadyForStroke()) {
        refused = true;
        if (c_.edits) ReportNoMemory(*c_.edits);
        return;
    }
    if (first) {
        stroking = true;
        shortagesAtStart = TileShortageCount();
        if (c_.view) c_.view->compositor.BeginStrokeRedraws();
    }
    lastStrokeX = point.x;
    lastStrokeY = point.y;
    if (c_.view && c_.view->snap) ApplyBrushSnap(*c_.view->snap, c_.pressImageX, c_.pressImageY, point);
    double wx, wy;
    ToScreen(point.x, point.y, wx, wy);
    point.x -= layer.prop.ofsx;
    point.y -= layer.prop.ofsy;
    ConfigureStroke();
    const double zoom = c_.view ? c_.view->info.zoom : 1.0;
    const bool dot = c_.tools->Is(kToolBrush, kSubDotBrush);
    if (first) {
        SetBrushMode(point);
        // The dot pen's first piece starts past index 0, at the last of its
        // first point's copies, which need not lie before where the
        // renderer's previous call ended: the stroke is started anew here.
        brush.restart = 1;
        if (dot) force = true;
    }
    if (!s.AddPoint(point, zoom, force, dot)) return;
    if (first) {
        leadIn = s.curveInterpolation && !dot && layer.kind != kLayerVector ? 1 : 0;
        if (leadIn) RepeatFirstPointForCurve(s);
    }
    if (layer.kind == kLayerVector) {
        if (AddVectorStrokePoint(point.x, point.y, point.pressure, false)) DrawVectorPreviewDot(point, wx, wy);
        return;
    }
    BindStrokeTarget(brush, doc, layer);
    NRECT rect;
    if (brush.DrawLatest(s, rect, DrawParam(), true) && !rect.IsEmpty()) RedrawRect(rect, layer);
}

bool CStrokeCapture::RedrawSmoothed(CMangaLayer& layer, NRECT& drawn)
{
    CMangaEngine& doc = *c_.document;
    CBrushStroke& s = c_.control->stroke;
    StabiliseStroke(s, c_.control->stabiliser);
    // The live stroke goes first: airbrush, watercolour and stamp build up,
    // so drawing over it would paint twice.
    ClearStrokeWorkImages(doc);
    RestoreFromPreEdit(doc, layer, s.bounds);
    BindStrokeTarget(brush, doc, layer);
    // The options the live stroke was drawn with, so that the redraw keeps
    // the edge pen's second colour and the dither the person saw.
    return brush.DrawSegment(s, drawn, DrawParam(), 0, s.GetCount()) && !drawn.IsEmpty();
}

void CStrokeCapture::EndMouseStroke(CMangaLayer& layer, const TStrokePoint& release)
{
    // Mouse moves come faster than the stroke keeps samples, and each piece
    // is painted only once the next sample arrives: the release point joins
    // the stroke whatever the thinning, and the pieces up to it are painted.
    CBrushStroke& s = c_.control->stroke;
    TStrokePoint end = s.GetPoint(s.GetCount() - 1);
    ToImage(release.x, release.y, end.x, end.y);
    end.time = GetTickMs();
    AddStrokePoint(end, true);
    if (layer.kind == kLayerVector) {
        const TStrokePoint last = s.GetPoint(s.GetCount() - 1);
        AddVectorStrokePoint(last.x, last.y, last.pressure, true);
        return;
    }
    PaintToLastPoint(layer);
}

void CStrokeCapture::PaintToLastPoint(CMangaLayer& layer)
{
    CBrushStroke& s = c_.control->stroke;
    // A stroke with nothing painted yet is painted whole by EndStroke.
    if (layer.kind == kLayerVector || s.bounds.IsEmpty()) return;
    // One step past the last span's start reaches its end point exactly.
    const int32_t last = s.curveInterpolation ? s.GetCount() - 1 : s.GetCount();
    if (brush.lastIndex >= last) return;
    BindStrokeTarget(brush, *c_.document, layer);
    NRECT rect;
    if (brush.DrawSegment(s, rect, DrawParam(), brush.lastIndex, last) && !rect.IsEmpty()) RedrawRect(rect, layer);
}

bool CStrokeCapture::IsSmoothedStroke(const CBrushInfo* info) const
{
    bool kindSmooths = true;
    for (int8_t k : kNoSmoothKinds) kindSmooths = kindSmooths && !(info && info->type == k);
    const bool snapped = c_.view && c_.view->snap && c_.view->snap->brushSnap != kBrushSnapOff;
    return c_.control->stabiliser != 0 && c_.tools->Is(kToolBrush, kSubBrush) && kindSmooths && !snapped;
}

bool CStrokeCapture::AddPenTail(const CMangaLayer& layer, const TStrokePoint& point)
{
    CBrushStroke& s = c_.control->stroke;
    double ex, ey;
    ToImage(point.x, point.y, ex, ey);
    ex -= layer.prop.ofsx;
    ey -= layer.prop.ofsy;
    const TStrokePoint firstPoint = s.GetPoint(0);
    if ((ex == firstPoint.x && ey == firstPoint.y) || SampleCount(s) <= kTailMinPoints) return false;
    for (int i = 0; i < kTailPoints; ++i) {
        TStrokePoint tail = s.GetPointExtrapolated(s.GetCount());
        tail.x += layer.prop.ofsx;
        tail.y += layer.prop.ofsy;
        tail.pressure = 0;
        AddStrokePoint(tail, true);
    }
    return true;
}

uint32_t CStrokeCapture::CommitVectorStroke(const CBrushInfo* info)
{
    std::vector<CStrokePoint> points;
    points.reserve(vectorStroke.size());
    for (const TVectorStrokePoint& p : vectorStroke) points.push_back(CStrokePoint{p.x, p.y, p.pressure});
    for (int kind : kVectorSmoothKinds) SmoothStrokePoints(points, kind);
    for (double degrees : kVectorReduceDegrees) SimplifyStrokePoints(points, degrees);
    vectorStroke.clear();
    if (points.size() >= 2 && info) {
        EditAddBrushStroke(*c_.edits, points, *info, c_.control->GetForeColor(),
                           static_cast<uint8_t>(info->alpha * kOpacityScale), c_.control->brushAntialias != 0);
    }
    if (c_.view) c_.view->Render(c_.window, true, false, false);
    return RefreshForChange(kChangeObjectsDrawn);
}

void CStrokeCapture::CommitSmoothedStroke(CMangaLayer& layer, const NRECT& r, const std::string& label, bool dithered)
{
    const bool busy = r.width + r.height > kBusyRectSpan || GetTickMs() - c_.pressTime > kBusyStrokeMs;
    if (busy) c_.edits->BeginWaitCursor();
    CMangaEngine& doc = *c_.document;
    NRECT drawn, changed = r;
    const bool redrawn = RedrawSmoothed(layer, drawn);
    if (redrawn) {
        CommitPainted(layer, drawn, label);
        changed = drawn;
        changed.Union(r);
        changed.Inflate(kRedrawMargin, kRedrawMargin);
        changed.AlignToGrid(kTileSide);
    }
    FinishRasterStroke(doc, layer, changed, dithered);
    if (redrawn && c_.view)
        c_.view->RenderRect(c_.window, changed.x + layer.prop.ofsx, changed.y + layer.prop.ofsy, changed.width,
                            changed.height);
    if (busy) c_.edits->EndWaitCursor();
}

void CStrokeCapture::CommitPainted(CMangaLayer& layer, const NRECT& r, const std::string& label)
{
    CMangaEngine& doc = *c_.document;
    if (TileShortageCount() == shortagesAtStart) {
        CommitStrokeRect(c_.undo, doc, layer, c_.layerIndex, r, label);
        return;
    }
    TakeBackStroke(doc, layer, r);
    if (c_.edits) ReportNoMemory(*c_.edits);
}

void CStrokeCapture::FinishStroking(CMangaView* view)
{
    stroking = false;
    if (view) view->compositor.EndStrokeRedraws();
}

void CStrokeCapture::Abandon(CMangaControl* control, CMangaEngine* document, CMangaView* view)
{
    if (!stroking) return;
    CMangaLayer* layer = document ? document->GetActiveLayer() : nullptr;
    if (control) {
        const NRECT r = control->stroke.bounds;
        if (layer && layer->kind != kLayerVector && !r.IsEmpty()) {
            TakeBackStroke(*document, *layer, r);
            layer->UpdateRect(r.x, r.y, r.width, r.height);
            document->InvalidateRect(r.x + layer->prop.ofsx, r.y + layer->prop.ofsy, r.width, r.height);
        }
        control->stroke.Clear();
    }
    vectorStroke.clear();
    FinishStroking(view);
}

uint32_t CStrokeCapture::EndStroke(const TStrokeContext& context, const TStrokePoint& point)
{
    c_ = context;
    if (!c_.tools || c_.tools->category != kToolBrush || !stroking || !c_.brushUsable || !c_.layerEditable) return 0;
    CMangaEngine& doc = *c_.document;
    CMangaLayer& layer = *c_.layer;
    CBrushStroke& s = c_.control->stroke;
    const CBrushInfo* info = s.GetBrushInfo();
    // Each piece is painted once the sample after it comes: a pen stroke
    // that takes no tail (too short, or lifted where it began) is painted
    // on to its last sample.
    if (!c_.penInRange)
        EndMouseStroke(layer, point);
    else if (!AddPenTail(layer, point))
        PaintToLastPoint(layer);
    // A click, or a stroke too short for its first piece, still paints what
    // it has.
    const bool vector = layer.kind == kLayerVector;
    if (!vector && s.bounds.IsEmpty() && s.GetCount() > 0) {
        BindStrokeTarget(brush, doc, layer);
        NRECT rect;
        if (brush.DrawSegment(s, rect, DrawParam(), 0, s.GetCount()) && !rect.IsEmpty()) RedrawRect(rect, layer);
    }

    NRECT r = s.bounds;
    if (!r.IsEmpty()) r.Inflate(kCommitMargin, kCommitMargin);
    // Dabs wholly beside the layer, in the grey around the image, changed
    // none of its pixels: there is nothing to record.
    if (!vector && !s.bounds.OverlapsSize(layer.GetWidth(), layer.GetHeight())) r.Clear();
    if ((vector && vectorStroke.empty()) || (!vector && r.IsEmpty())) {
        s.Clear();
        FinishStroking(c_.view);
        return 0;
    }
    uint32_t mask = 0;
    if (vector) {
        mask |= CommitVectorStroke(info);
    } else {
        const std::string label = "Brush (" + layer.prop.name + ")";
        const bool dithered = IsDitheredStroke(*c_.control, c_.tools->subBrush, layer, info);
        if (IsSmoothedStroke(info)) {
            CommitSmoothedStroke(layer, r, label, dithered);
        } else {
            CommitPainted(layer, r, label);
            FinishRasterStroke(doc, layer, r, dithered);
        }
    }
    if (c_.analyzer) {
        // The samples as taken, without the curve's copy of the first.
        const std::vector<TStrokePoint>& points = s.Points();
        const auto samples = points.begin() + std::min<size_t>(static_cast<size_t>(leadIn), points.size());
        c_.analyzer->AddStroke(std::vector<TStrokePoint>(samples, points.end()));
        mask |= RefreshForView(kViewStrokeShape);
    }
    s.Clear();
    FinishStroking(c_.view);
    return mask;
}

}  // namespace vorn
