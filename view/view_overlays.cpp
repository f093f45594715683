#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

#include "document/manga_engine.h"
#include "foundation/numeric.h"
#include "foundation/pixel_rules.h"
#include "platform/device_context.h"
#include "vector/text_render.h"
#include "view/ants_draw.h"
#include "view/level_draw.h"
#include "view/manga_system.h"
#include "view/manga_view.h"
#include "view/snap_settings.h"

namespace vorn {

namespace {

constexpr TBpp32 kBlack = 0xFF000000, kWhite = 0xFFFFFFFF, kBlue = 0xFF0000FF, kRed = 0xFFFF0000;
constexpr TBpp32 kCursorKey = 0xFF0000FF;  // transparent key of the brush circle
constexpr double kPixelGridZoom = 6.0;
constexpr int kMinEmphasis = 2, kMaxEmphasis = 256;
constexpr int kGuideSpacing = 50;
constexpr int kHandleLineOpacity = 128;
constexpr double kMillimetreLinesAbove = 100;  // pixels per centimetre on screen
constexpr int kMinCursor = 2, kMaxCursor = 512;
constexpr int kRulerFontSize = 12;
constexpr int kRulerLabelShift = 4;  // a number starts this far past its tick
constexpr int kRulerLabelGap = 8;    // clear pixels between two numbers
constexpr int kRulerLabelClear = 1;  // clear pixels between a number and a tick beside it
constexpr double kRulerTickGap = 4;  // a tick stands more than this past the last

// The document resolution as a divisor: never below 1.
int SafeDpi(const CMangaEngine* engine) { return std::max(engine ? engine->dpi : 1, 1); }

// Centimetres from one ruler number to the next: the first of 1, 2, 5, 10,
// 20, 50 ... that leaves `extent` pixels (a number's room along the ruler)
// and a gap between neighbours; past `maxCm` only 0 is numbered.
int RulerLabelStep(double cmPixels, int extent, int maxCm)
{
    for (int power = 1; power <= maxCm; power *= 10) {
        for (int m : {1, 2, 5}) {
            if (m * power * cmPixels >= extent + kRulerLabelGap) return m * power;
        }
    }
    return maxCm + 1;
}

// The grid's lines along one axis: line i at floor(i·step·zoom + origin),
// drawn by `line(position, i)`; only those at positions lo .. hi - 1 (a band
// sees few of a page's lines). A line past the band is never converted to a
// pixel position: at a huge resolution the first one lies beyond any int.
template <class Line>
void GridLines(int count, double step, double zoom, int origin, int lo, int hi, Line&& line)
{
    if (count < 1) return;
    const double pitch = step * zoom;
    int first = 1, last = count;
    if (pitch > 0) {
        first = static_cast<int>(std::clamp(std::floor((lo - origin) / pitch) - 1, 1.0, double(count) + 1));
        last = static_cast<int>(std::clamp(std::ceil((hi - origin) / pitch) + 1, 0.0, double(count)));
    }
    for (int i = first; i <= last; ++i) {
        const double at = std::floor(i * step * zoom + origin);
        if (at >= lo && at < hi) line(static_cast<int>(at), i);
    }
}

// A vertical grid line: its column in the target, colour and opacity.
struct TGridColumn {
    int x;
    TBpp32 colour;
    uint8_t opacity;
};

// Paints the vertical lines over rows y1 .. y2 (clamped to the target), row
// by row, each pixel mixed or painted over as a single line paints it.
void PaintGridColumns(CImage32& target, const std::vector<TGridColumn>& columns, int y1, int y2)
{
    if (columns.empty() || !target.pixels || !ClampLineEnds(y1, y2, target.height)) return;
    for (int y = y1; y <= y2; ++y) {
        TBpp32* row = target.GetPixelAddress(0, y);
        for (const TGridColumn& c : columns) MixOrOver(row[c.x], c.colour, c.opacity);
    }
}

}  // namespace

void DrawGuideLine(CImage32& image, double x1, double y1, double x2, double y2, TBpp32 first, TBpp32 second,
                   int opacity)
{
    DrawGuideLine(image, NRECT(0, 0, image.width, image.height), x1, y1, x2, y2, first, second, opacity);
}

void DrawGuideLine(CImage32& image, const NRECT& whole, double x1, double y1, double x2, double y2, TBpp32 first,
                   TBpp32 second, int opacity)
{
    DrawLine32Piece(image, whole, x1, y1, x2, y2, first, opacity);
    const bool horizontal = std::fabs(x2 - x1) > std::fabs(y2 - y1);
    const double dx = horizontal ? 0 : 1, dy = horizontal ? 1 : 0;
    DrawLine32Piece(image, whole, x1 + dx, y1 + dy, x2 + dx, y2 + dy, second, opacity);
}

void CMangaView::DrawGrid(CImage32& target, const NRECT& clip, bool margin)
{
    if (!engine || !system) return;
    const TGridSettings& grid = system->grid;
    const double z = info.zoom;
    const bool pixelGrid = z >= kPixelGridZoom && grid.pixelGrid;
    if (!grid.visible && !pixelGrid) return;
    (void)margin;  // the canvas shift holds the margin of the last viewport
    const int px = canvasShiftX, py = canvasShiftY;
    const int w = engine->width, h = engine->height;
    const int bottom = py + static_cast<int>(z * h), right = px + static_cast<int>(z * w);
    // Vertical lines are gathered and painted row by row, as a walk down a
    // column touches a new cache line at every pixel. Each group is painted
    // before the horizontal lines drawn after it, so that every pixel takes
    // its lines in the order they are drawn.
    const int clipLeft = clip.x, clipRight = clip.x + clip.width, clipTop = clip.y, clipBottom = clip.y + clip.height;
    std::vector<TGridColumn> columns;
    auto vertical = [&](int x, TBpp32 colour, int opacity) {
        if (x < clipLeft || x >= clipRight || x < 0 || x >= target.width + clipLeft) return;
        columns.push_back({x - clip.x, colour, U8(opacity)});
    };
    auto paintColumns = [&] {
        PaintGridColumns(target, columns, py - clip.y, bottom - clip.y);
        columns.clear();
    };
    auto horizontal = [&](int y, TBpp32 colour, int opacity) {
        if (y < clipTop || y >= clipBottom || y < 0 || y > target.height + clipTop) return;
        target.PaintHLine(px - clip.x, right - clip.x, y - clip.y, colour, opacity);
    };
    if (pixelGrid || grid.unit == kGridPixels) {
        // Whatever the settings hold, the emphasis interval stays where its
        // square neither divides by zero nor overflows.
        const int n = std::clamp(grid.emphasisInterval, kMinEmphasis, kMaxEmphasis);
        const TBpp32 colour = pixelGrid ? kBlack : kBlue;
        const int sx = pixelGrid ? 1 : std::max(grid.pixelX, 1), sy = pixelGrid ? 1 : std::max(grid.pixelY, 1);
        auto opacity = [&](int i) {
            if (pixelGrid) return 32 + (i % n == 0 ? 32 : 0) + (i % (n * n) == 0 ? 48 : 0);
            return i % 10 == 0 ? 64 : 32;
        };
        GridLines(w / sx, sx, z, px, clipLeft, clipRight, [&](int x, int i) { vertical(x, colour, opacity(i)); });
        paintColumns();
        GridLines(h / sy, sy, z, py, clipTop, clipBottom, [&](int y, int i) { horizontal(y, colour, opacity(i)); });
        return;
    }
    if (grid.unit != kGridCentimetres) return;
    const int dpi = SafeDpi(engine);
    const double cellX = CmToPixel(grid.cmX, dpi), cellY = CmToPixel(grid.cmY, dpi);
    const int nx = static_cast<int>(PixelToCm(w, dpi) / grid.cmX), ny = static_cast<int>(PixelToCm(h, dpi) / grid.cmY);
    if (grid.cmX == 1.0 && grid.cmY == 1.0 && cellX * z > kMillimetreLinesAbove) {
        auto mm = [](int l) { return l % 5 == 0 && l % 10 != 0 ? 48 : 32; };
        GridLines(nx * 10 + 10, cellX * 0.1, z, px, clipLeft, clipRight,
                  [&](int x, int l) { vertical(x, kBlue, mm(l)); });
        paintColumns();
        GridLines(ny * 10 + 10, cellY * 0.1, z, py, clipTop, clipBottom,
                  [&](int y, int l) { horizontal(y, kBlue, mm(l)); });
    }
    GridLines(nx, cellX, z, px, clipLeft, clipRight, [&](int x, int) { vertical(x, kBlue, 64); });
    paintColumns();
    GridLines(ny, cellY, z, py, clipTop, clipBottom, [&](int y, int) { horizontal(y, kBlue, 64); });
}

bool CMangaView::ShowsSnapGuides(bool margin) const
{
    return !margin && snap && engine && snap->brushSnap != kBrushSnapOff;
}

void CMangaView::DrawSnapGuides(CImage32& target, const NRECT& clip, bool margin)
{
    if (!ShowsSnapGuides(margin)) return;
    const uint8_t mode = snap->brushSnap;
    const bool strong = snap->picking && (mode == kBrushSnapParallel || mode >= kBrushSnapRadial);
    const int opacity = strong ? 196 : 64;
    const double ox = -clip.x, oy = -clip.y;  // canvasImage to target
    // Each line is drawn as over the whole canvas image, whatever part of it
    // the target is: a redrawn rectangle must join the lines around it.
    const NRECT whole(-clip.x, -clip.y, canvasImage.width, canvasImage.height);
    auto line = [&](double x1, double y1, double x2, double y2, int o) {
        DrawGuideLine(target, whole, x1, y1, x2, y2, kRed, kWhite, o);
    };
    const double z = info.zoom;
    const double extent = engine->width + engine->height;
    double cx, cy;
    switch (mode) {
    case kBrushSnapRow:
        for (int y = 0; y < canvasImage.height; y += kGuideSpacing) line(0, y, canvasImage.width, y, opacity);
        break;
    case kBrushSnapColumn:
        for (int x = 0; x < canvasImage.width; x += kGuideSpacing) line(x, 0, x, canvasImage.height, opacity);
        break;
    case kBrushSnapParallel: {
        double ix, iy;
        GetCenterImagePoint(ix, iy);
        ImageToCanvasImage(ix, iy, cx, cy);
        const double len = std::trunc(z * 2 * extent);
        const double gx = len * std::cos(snap->direction), gy = len * std::sin(snap->direction);
        const bool flat = std::fabs(gy) < std::fabs(gx);
        const int span = (flat ? backBuffer.height : backBuffer.width) / kGuideSpacing;
        for (int j = -span; j < span; ++j) {
            const double k = kGuideSpacing * j;
            const double kx = flat ? 0 : k, ky = flat ? k : 0;
            line(cx + gx + kx, cy + gy + ky, cx - gx + kx, cy - gy + ky, opacity);
        }
        if (snap->picking) {
            ImageToCanvasImage(snap->directionOriginX, snap->directionOriginY, cx, cy);
            target.BlendFillRect(static_cast<int>(cx - 3 + ox), static_cast<int>(cy - 3 + oy), 6, 6, kRed, 196);
        }
        break;
    }
    case kBrushSnapRadial: {
        ImageToCanvasImage(snap->centerX, snap->centerY, cx, cy);
        const double half = std::trunc(z * 4 * extent);
        constexpr int kRays = 32;
        for (int i = 0; i < kRays; ++i) {
            const double a = i * kPi / kRays;
            const double gx = half * std::cos(a), gy = half * std::sin(a);
            line(cx - gx, cy - gy, cx + gx, cy + gy, strong ? opacity : 96);
        }
        break;
    }
    case kBrushSnapCircle: {
        ImageToCanvasImage(snap->centerX, snap->centerY, cx, cy);
        const int step = extent < 1000 ? 30 : 150;
        constexpr int kStrokes = 48;
        constexpr double kTangent = 7;
        const int rings = static_cast<int>(2 * extent / step);
        for (int k = 0; k < rings; ++k) {
            const double r = step * k * z;
            for (int l = 0; l < kStrokes; ++l) {
                if (k == 0 && l != 0 && l != 12) continue;
                const double a = l * 2 * kPi / kStrokes;
                const double x = cx + r * std::cos(a), y = cy + r * std::sin(a);
                const double tx = -std::sin(a) * kTangent, ty = std::cos(a) * kTangent;
                line(x - tx, y - ty, x + tx, y + ty, strong ? opacity : 128);
            }
        }
        break;
    }
    default:
        break;
    }
}

void CMangaView::ToView(double& x, double& y) const { info.ImageToView(x, y, x, y); }

namespace {

// A handle position as a pixel of a target `side` pixels long. A handle far
// off the target (an image object placed at a low resolution and scaled up
// lies farther out than an int counts) is held just outside it, where it
// draws nothing.
int HandlePixel(double v, int side)
{
    constexpr double kOutside = 8;
    return static_cast<int>(v > -kOutside ? std::min(v, side + kOutside) : -kOutside);
}

}  // namespace

void CMangaView::DrawHandle(CImage32& target, double x, double y, bool several)
{
    ToView(x, y);
    const int ix = HandlePixel(x, target.width), iy = HandlePixel(y, target.height);
    target.FillRect(ix - 2, iy - 2, 6, 6, several ? kWhite : kBlack);
    target.FillRect(ix - 1, iy - 1, 4, 4, several ? kBlack : kWhite);
}

void CMangaView::DrawHandleLine(CImage32& target, double x1, double y1, double x2, double y2)
{
    ToView(x1, y1);
    ToView(x2, y2);
    DrawGuideLine(target, x1, y1, x2, y2, kBlack, kWhite, kHandleLineOpacity);
}

namespace {

// The eight points of a rectangle (corners and edge midpoints, clockwise
// from the top-left) of size w x h centred at (cx, cy), turned by a.
void RectWithMidpoints(double cx, double cy, double w, double h, double a, CVector2<double> (&out)[8])
{
    const double hx = w / 2, hy = h / 2;
    const double px[8] = {-hx, 0, hx, hx, hx, 0, -hx, -hx};
    const double py[8] = {-hy, -hy, -hy, 0, hy, hy, hy, 0};
    const double c = std::cos(a), s = std::sin(a);
    for (int i = 0; i < 8; ++i) {
        out[i].x = cx + px[i] * c - py[i] * s;
        out[i].y = cy + px[i] * s + py[i] * c;
    }
}

}  // namespace

void CMangaView::DrawObjectHandles(CImage32& target, const CMangaVector& object, bool several, double dx, double dy)
{
    std::vector<CVector2<double>> points;
    if (object.prop.IsBoxObject()) {
        for (int i = 0; i < object.GetBoxHandleCount(); ++i) points.push_back(object.GetBoxHandle(i));
    } else if (object.prop.IsStroke()) {
        for (const CStrokePoint& p : object.strokePoints) points.push_back({p.x, p.y});
    } else {
        points = object.vertices;
    }
    for (auto& p : points) p = {p.x + dx, p.y + dy};
    // Rectangles, frames and polygons of straight sides show their outline
    // themselves; a rounded polygon's handles are joined.
    const int8_t kind = object.prop.kind;
    const bool outlined = kind == kVectorRect || kind == kVectorFrame || (kind == kVectorPolygon && !object.prop.round);
    if (!outlined) {
        // A box and a closed shape are framed all the way round, back to the
        // first handle; a line and a stroke end at their last point.
        const bool closed = object.prop.IsBoxObject() || kind == kVectorPolygon;
        const size_t n = points.size();
        const size_t sides = n < 2 ? 0 : closed ? n : n - 1;
        for (size_t i = 0; i < sides; ++i) {
            const CVector2<double>& a = points[i];
            const CVector2<double>& b = points[(i + 1) % n];
            DrawHandleLine(target, a.x, a.y, b.x, b.y);
        }
    }
    for (const auto& p : points) DrawHandle(target, p.x, p.y, several);
}

void CMangaView::DrawSelectedObjectHandles(CImage32& target, const CMangaLayer& layer, double dx, double dy)
{
    if (layer.objects.GetCurrentIndex() < 0) return;
    const bool several = layer.objects.CountSelected() > 1;
    for (int i = 0; i < layer.objects.count; ++i)
        if (layer.objects.IsSelected(i)) DrawObjectHandles(target, *layer.objects.Get(i), several, dx, dy);
}

void CMangaView::DrawGradientHandles(CImage32& target, const CMangaVector& object, double dx, double dy)
{
    const CFillerInfo* entry = object.filler.entries.Get(object.filler.entries.GetCurrentIndex());
    if (!entry || entry->kind != CFillerInfo::kGradient) return;
    const TFillerGradient& g = entry->gradient;
    double x0 = g.p0.x + dx, y0 = g.p0.y + dy, x1 = g.p1.x + dx, y1 = g.p1.y + dy;
    ToView(x0, y0);
    ToView(x1, y1);
    DrawGuideLine(target, x0, y0, x1, y1, kBlack, kWhite, 255);
    auto swatch = [&](double x, double y, TBpp32 colour) {
        target.FillRect(static_cast<int>(x) - 4, static_cast<int>(y) - 4, 8, 8, kBlack);
        target.FillRect(static_cast<int>(x) - 3, static_cast<int>(y) - 3, 6, 6, colour);
    };
    swatch(x0, y0, g.c0);
    if (g.source == TFillerGradient::kFore) {
        DrawRectOutline32(target, static_cast<int>(x1) - 4, static_cast<int>(y1) - 4, 8, 8, kWhite, 255);
        DrawRectOutline32(target, static_cast<int>(x1) - 3, static_cast<int>(y1) - 3, 6, 6, kBlack, 255);
    } else {
        swatch(x1, y1, g.c1);
    }
}

void CMangaView::DrawTransformFrame(CImage32& target)
{
    double cx, cy;
    GetTransformCentre(cx, cy);
    CVector2<double> p[8];
    RectWithMidpoints(cx, cy, floatRect.width * transformScaleX, floatRect.height * transformScaleY, transformAngle,
                      p);
    for (int i = 0; i < 8; ++i) DrawHandleLine(target, p[i].x, p[i].y, p[(i + 1) % 8].x, p[(i + 1) % 8].y);
    for (const auto& q : p) DrawHandle(target, q.x, q.y, false);
}

void CMangaView::DrawRulers()
{
    if (!engine) return;
    const bool mirrored = info.IsMirrored();
    const TBpp32 hMark = mirrored ? kWhite : kBlack;
    rulerH.Fill(mirrored ? kBlack : kWhite);
    rulerV.Fill(kWhite);
    const int base = kRulerSize - 1;
    rulerH.PaintHLine(0, rulerH.width - 1, base, hMark, 255);
    rulerH.PaintHLine(0, rulerH.width - 1, base - 1, hMark, 255);
    rulerV.PaintVLine(base, 0, rulerV.height - 1, kBlack, 255);
    rulerV.PaintVLine(base - 1, 0, rulerV.height - 1, kBlack, 255);
    double ox, oy;
    ImageToScreen(0, 0, ox, oy);
    const int dpi = SafeDpi(engine);
    const double mmStep = CmToPixel(1.0, dpi) * info.zoom * 0.1;
    const double widen = info.IsTransformed() ? 1.5 : 1.0;
    CTextRender text;
    text.SetSize(kRulerFontSize);
    // The room of the widest number along the horizontal ruler, and of any
    // number down the vertical one.
    auto extent = [&](int maxCm, bool across) {
        NRECT box;
        text.SetBold(true);
        text.DrawText(TTextTarget{}, std::to_string(-maxCm).c_str(), 0, 0, box, false);
        return across ? box.width : box.height;
    };
    // One ruler: `tick(position, length)` and `label(position, number, bold)`
    // draw across its depth; numbers are written every few centimetres, so
    // that none runs into the next.
    auto walk = [&](int canvasSide, double origin, bool negate, int length, bool across, auto&& tick, auto&& label) {
        const int n = static_cast<int>(static_cast<int>(PixelToCm(canvasSide * 10.0, dpi)) * widen);
        const int labelStep = RulerLabelStep(mmStep * 10, extent(n / 10, across), n / 10);
        // Every centimetre has its long tick while centimetres stand apart;
        // where they crowd, ticks keep their distance and only 0 is sure of
        // its tick.
        const bool cmApart = mmStep * 10 > kRulerTickGap;
        double lastTick = 0;
        for (int i = -n; i <= n; ++i) {
            const double pos = (negate ? -i : i) * mmStep + origin;
            if (pos < -kRulerSize || pos > length + kRulerSize) continue;
            if (i == 0 || (cmApart && i % 10 == 0) || std::fabs(pos - lastTick) > kRulerTickGap) {
                const int len = i % 10 == 0 ? 15 : i % 5 == 0 ? 10 : 5;
                tick(static_cast<int>(pos), len);
                if (i % 100 == 0) tick(static_cast<int>(pos) + 1, len);
                lastTick = pos;
            }
        }
        // The numbers go over the ticks, each on its own patch of the ruler.
        const int every = 10 * labelStep;
        for (int i = -(n / every) * every; i <= n; i += every) {
            const double pos = (negate ? -i : i) * mmStep + origin;
            if (pos >= -kRulerSize && pos <= length + kRulerSize) label(static_cast<int>(pos), i / 10, i == 0);
        }
    };
    // A number is written on a patch of paper that hides the ticks under
    // it. Down the vertical ruler the ticks come from the side the number
    // reads towards, so its patch reaches the base line, a pixel clear above
    // and below: no tick touches a digit. A number that the corner box or
    // the ruler's end would cut is left off: cut, -12 would read 12 or 1.
    auto label = [&](CImage32& ruler, int x, int y, int number, TBpp32 colour, TBpp32 paper, bool bold, bool down) {
        const std::string digits = std::to_string(number);
        text.SetColor(colour, colour);
        text.SetBold(bold);
        NRECT box;
        text.DrawText(TTextTarget{}, digits.c_str(), x, y, box, false);
        const int start = down ? box.y : box.x, end = down ? box.y + box.height : box.x + box.width;
        if (start < kRulerSize || end > (down ? ruler.height : ruler.width)) return;
        if (down)
            ruler.FillRect(0, box.y - kRulerLabelClear, base - 1, box.height + 2 * kRulerLabelClear, paper);
        else
            ruler.FillRect(box.x, box.y, box.width, box.height, paper);
        text.DrawText(TTextTarget{&ruler, nullptr}, digits.c_str(), x, y, box, true);
    };
    const TBpp32 hPaper = mirrored ? kBlack : kWhite;
    walk(
        engine->width, ox, mirrored, rulerH.width, true,
        [&](int x, int len) { rulerH.PaintVLine(x, base - len, base, hMark, 255); },
        [&](int x, int number, bool bold) {
            label(rulerH, x + kRulerLabelShift, 1, number, hMark, hPaper, bold, false);
        });
    walk(
        engine->height, oy, false, rulerV.height, false,
        [&](int y, int len) { rulerV.PaintHLine(base - len, base, y, kBlack, 255); },
        [&](int y, int number, bool bold) {
            label(rulerV, 1, y + kRulerLabelShift, number, kBlack, kWhite, bold, true);
        });
    rulerH.PaintVLine(mouseX, 0, kRulerSize, kRed, 128);
    rulerV.PaintHLine(0, kRulerSize, mouseY, kRed, 128);
}

void CMangaView::PaintRulers(CDeviceContext* dc)
{
    if (!system || !system->showRulers) return;
    DrawRulers();
    rulerV.FillRect(0, 0, kRulerSize - 1, kRulerSize - 1, kWhite);
    DrawRectOutline32(rulerV, 0, 0, kRulerSize - 2, kRulerSize - 2, kBlack, 127);
    rulerH.PaintRectToDC(dc, paintX + kRulerSize, paintY, kRulerSize, 0, rulerH.width - kRulerSize, kRulerSize);
    rulerV.PaintRectToDC(dc, paintX, paintY + kRulerSize, 0, kRulerSize, kRulerSize, rulerV.height - kRulerSize);
}

bool CMangaView::SetCursorSize(int d)
{
    if (d <= kMinCursor || d >= kMaxCursor) {
        cursorEnabled = false;
        // Window buffers: without memory they stay 0 x 0 and draw nothing.
        static_cast<void>(cursorImage.Create(1, 1));
        cursorImage.Fill(kCursorKey);
        return false;
    }
    cursorEnabled = true;
    if (d == cursorImage.width) return true;
    // cursorRect stays: the next paint wipes the last circle, whatever its size.
    // Window buffers: without memory they stay 0 x 0 and draw nothing.
    static_cast<void>(cursorImage.Create(d, d));
    cursorImage.Fill(kCursorKey);
    const double r = d / 2;
    const int n = static_cast<int>(r * 3 * kPi);
    for (int step = 0; step <= n; ++step) {
        const double t = step * 2 * kPi / n;
        cursorImage.SetPixel(static_cast<int>(r + std::cos(t) * (r - 1)), static_cast<int>(r + std::sin(t) * (r - 1)),
                             kWhite);
        cursorImage.SetPixel(static_cast<int>(r + r * std::cos(t)), static_cast<int>(r + r * std::sin(t)), kBlack);
    }
    return true;
}

void CMangaView::PaintCursor(CDeviceContext* dc, bool partial, bool second, double dx, double dy)
{
    const int cx = mouseX - cursorImage.width / 2, cy = mouseY - cursorImage.height / 2;
    const NRECT now(cx, cy, cursorImage.width, cursorImage.height);
    NRECT dirty = cursorRect;
    dirty.Union(now);
    if (!cursorEnabled || !cursorShown) return;
    const CImageView& display = DisplayImage();
    if (partial && !second)
        CopyImage32Rect(overlayBuffer, dirty.x, dirty.y, display, dirty.x, dirty.y, dirty.width, dirty.height);
    else
        CopyImage32At(overlayBuffer, 0, 0, display);
    TBltDesc desc;
    desc.mode = kBlitMixKey;
    desc.keyColor = kCursorKey;
    BlendImage32(overlayBuffer, desc, cx, cy, cursorImage);
    if (second) {
        // The source lies the offset away in the picture, which a turned or
        // mirrored window shows along other axes than its own.
        double sx, sy;
        ImageOffsetToScreen(dx, dy, sx, sy);
        desc.opacity = 128;
        BlendImage32(overlayBuffer, desc, cx + static_cast<int>(sx), cy + static_cast<int>(sy), cursorImage);
    }
    cursorRect = now;
    if (partial && !second)
        overlayBuffer.PaintRectToDC(dc, paintX + dirty.x, paintY + dirty.y, dirty.x, dirty.y, dirty.width,
                                    dirty.height);
    else
        overlayBuffer.PaintToDC(dc, paintX, paintY);
}

void CMangaView::DrawAnts(CDeviceContext* dc, int phase, int x, int y)
{
    if (!engine || !system || !dc) return;
    CMangaSelect* selection = engine->GetActiveSelection();
    if (!selection || !system->antsEnabled || selection->ants.segments.empty() || transforming) return;
    if (system->selectionDisplay != kSelectionAnts && system->selectionDisplay != kSelectionAntsAndTint) return;
    // The canvas lies on whole back buffer pixels, at the scroll cut toward
    // zero; a turned or mirrored window counts its pixels from that point,
    // so the base is the window position of the cut point, not the cut
    // window position of the exact one.
    double vx, vy, bx, by;
    info.ImageToView(x, y, vx, vy);
    BackBufferToScreen(std::trunc(vx), std::trunc(vy), bx, by);
    CAnts& ants = selection->ants;
    ants.originX = 0;
    ants.originY = 0;
    ants.angle = -info.angle;
    ants.zoom = info.zoom;
    ants.mirror = info.flipX != 1;
    // The rulers lie over the top and the left of the client area.
    const int ruler = system->showRulers ? kRulerSize : 0;
    ants.clip = NRECT(paintX + ruler, paintY + ruler, GetClientWidth() - ruler, GetClientHeight() - ruler);
    DrawAntsOutline(dc, ants, phase, kWhite, kBlack, static_cast<int>(std::lround(bx)) + paintX,
                    static_cast<int>(std::lround(by)) + paintY);
}

}  // namespace vorn
