#include <algorithm>
#include <cmath>
#include <utility>

#include "foundation/image_transform.h"
#include "vector/manga_vector.h"
#include "vector/object_coordinates.h"

namespace vorn {

namespace {

// Every point of the object's geometry and every gradient end point: the
// vertices, the stroke points' positions and the fill entries' ends.
template <class F>
void ForEachPoint(CMangaVector& object, F&& f)
{
    for (auto& p : object.vertices) f(p);
    for (auto& p : object.strokePoints) {
        CVector2<double> v(p.x, p.y);
        f(v);
        p.x = v.x;
        p.y = v.y;
    }
    for (int32_t i = 0; i < object.filler.entries.count; ++i) {
        TFillerGradient& g = object.filler.entries.Get(i)->gradient;
        f(g.p0);
        f(g.p1);
    }
}

// Turns or flips the points of the object with a canvas of w x h pixels:
// vertices, stroke points and gradient ends map as positions on the canvas.
void TurnPoints(CMangaVector& object, int op, int w, int h)
{
    ForEachPoint(object, [&](CVector2<double>& p) {
        const double x = p.x, y = p.y;
        switch (op) {
        case kTurnRight: p = {h - y, x}; break;
        case kTurnLeft: p = {y, w - x}; break;
        case kTurnMirror: p.x = w - x; break;
        case kTurnUpsideDown: p.y = h - y; break;
        default: p = {w - x, h - y}; break;
        }
    });
}

// Whether two lists hold the same points in the same order.
template <class A, class B>
bool SamePoints(const A& a, const B& b)
{
    return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                      [](const auto& p, const auto& q) { return p.x == q.x && p.y == q.y; });
}

// A whole-pixel figure times a factor, truncated, held within the
// coordinate range: a typed scale however large or small stays a number.
int32_t Scaled(int32_t v, double factor) { return static_cast<int32_t>(BoundCoordinate(v * factor)); }

// Scales the points (vertices or stroke points) about the origin, or with
// keepPosition about their top-left, which then stays where it is. False
// for no points.
template <class TPoints>
bool ScalePoints(TPoints& points, double sx, double sy, bool keepPosition)
{
    if (points.empty()) return false;
    double ox = 0, oy = 0;
    if (keepPosition) {
        ox = oy = 1e300;
        for (const auto& p : points) {
            ox = std::min(ox, p.x);
            oy = std::min(oy, p.y);
        }
    }
    for (auto& p : points) {
        p.x = BoundCoordinate(ox + (p.x - ox) * sx);
        p.y = BoundCoordinate(oy + (p.y - oy) * sy);
    }
    return true;
}

}  // namespace

void CMangaVector::Move(int dx, int dy)
{
    if (prop.IsBoxObject()) {
        box.x = BoundCoordinate(int64_t{box.x} + dx);
        box.y = BoundCoordinate(int64_t{box.y} + dy);
    }
    ForEachPoint(*this, [&](CVector2<double>& p) {
        p.x = BoundCoordinate(p.x + dx);
        p.y = BoundCoordinate(p.y + dy);
    });
}

bool CMangaVector::LiesAs(const CMangaVector& other) const
{
    return box.x == other.box.x && box.y == other.box.y && SamePoints(vertices, other.vertices) &&
           SamePoints(strokePoints, other.strokePoints);
}

bool CMangaVector::Scale(double sx, double sy, bool keepPosition)
{
    const double s = (sx + sy) / 2;
    bool rendered = true;
    if (prop.IsBoxObject()) {
        if (!keepPosition) {
            box.x = Scaled(box.x, sx);
            box.y = Scaled(box.y, sy);
        }
        if (prop.kind == kVectorImage) {
            // The box keeps the image's pixel size; the zooms take the scale.
            prop.zoomx = BoundCoordinate(prop.zoomx * sx);
            prop.zoomy = BoundCoordinate(prop.zoomy * sy);
        } else if (prop.kind == kVectorText) {
            // The text grows with its object: size and spacings take the mean
            // factor and the picture is rendered again, which sizes the box.
            balloon.size = BoundCoordinate(balloon.size * s);
            balloon.charSpacing = BoundCoordinate(balloon.charSpacing * s);
            balloon.lineSpacing = BoundCoordinate(balloon.lineSpacing * s);
            rendered = RenderText(balloon);
        } else {
            box.width = Scaled(box.width, sx);
            box.height = Scaled(box.height, sy);
        }
    } else if (prop.IsPolyline() || prop.IsStroke()) {
        // Only the kind's own points: a line made from a stroke, or a stroke
        // from a line, still holds the other list where it was, and its
        // corner must not become the origin that stays.
        const bool scaled = prop.IsStroke() ? ScalePoints(strokePoints, sx, sy, keepPosition)
                                            : ScalePoints(vertices, sx, sy, keepPosition);
        if (!scaled) return true;
        if (prop.kind != kVectorPolygon) prop.lineWidth = Scaled(prop.lineWidth, s);
    }
    for (int32_t i = 0; i < filler.entries.count; ++i) {
        CFillerInfo& entry = *filler.entries.Get(i);
        entry.Scale(sx, sy);
        // Typed scales in a row would take a gradient's ends past any number
        // the view can place its handles at.
        for (CVector2<double>* end : {&entry.gradient.p0, &entry.gradient.p1})
            *end = {BoundCoordinate(end->x), BoundCoordinate(end->y)};
    }
    return rendered;
}

void CMangaVector::KeepPixelSizeAcrossResolution(double ratio)
{
    if (prop.kind == kVectorImage && document && prop.dpi > 0) {
        prop.zoomx = BoundCoordinate(prop.zoomx * ratio);
        prop.zoomy = BoundCoordinate(prop.zoomy * ratio);
    } else if (prop.kind == kVectorText && !balloon.pixelUnit) {
        balloon.size = BoundCoordinate(balloon.size * ratio);
        balloon.charSpacing = BoundCoordinate(balloon.charSpacing * ratio);
        balloon.lineSpacing = BoundCoordinate(balloon.lineSpacing * ratio);
    }
}

void CMangaVector::RotatePoints(double a, double cx, double cy)
{
    if (!prop.IsRotatable()) return;
    const double c = std::cos(a), s = std::sin(a);
    auto turn = [&](double& px, double& py) {
        const double x = px - cx, y = py - cy;
        px = cx + x * c - y * s;
        py = cy + x * s + y * c;
    };
    for (auto& p : vertices) turn(p.x, p.y);
    for (auto& p : strokePoints) turn(p.x, p.y);
}

void CMangaVector::TurnTextBox(int op, int w, int h)
{
    // The centre of the box goes where the turn sends it, the box keeping
    // the picture's sides. The half of the sides' difference is rounded down
    // by one turn and up by the other, so that a quarter turn and the
    // opposite one cancel to the pixel (undo turns back this way).
    const int64_t x = box.x, y = box.y, bw = box.width, bh = box.height;
    const int64_t d = bw - bh;
    const int64_t down = (d >= 0 ? d : d - 1) / 2, up = d - down;
    const bool right = op == kTurnRight;
    const int64_t nx = right ? h - y - bh - down : y - down;
    const int64_t ny = right ? x + down : w - x - bw + up;
    box.x = static_cast<int32_t>(nx);
    box.y = static_cast<int32_t>(ny);
}

void CMangaVector::TurnCanvas(int op, int w, int h)
{
    TurnPoints(*this, op, w, h);
    if (prop.kind == kVectorText && IsQuarterTurn(op)) {
        TurnTextBox(op, w, h);
        return;
    }
    if (prop.IsBoxObject()) {
        // The displayed rectangle lands where the turn sends it; a quarter
        // turn swaps the box's sides, and an image's zooms with them, so that
        // a picture stretched one way stays stretched along the same side.
        const double x = box.x, y = box.y, dw = DisplayedWidth(), dh = DisplayedHeight();
        // An image shown wider than any coordinate lands at the range's edge.
        // Rounded down, not toward zero: a picture of fractional size that
        // hangs past the far edge lands at a negative place, and the inverse
        // turn must bring it back to the pixel it started on.
        const auto far = [](double size, double from) {
            return static_cast<int32_t>(std::floor(BoundCoordinate(size - from)));
        };
        switch (op) {
        case kTurnRight: box.Set(far(h, y + dh), box.x, box.height, box.width); break;
        case kTurnLeft: box.Set(box.y, far(w, x + dw), box.height, box.width); break;
        case kTurnMirror: box.x = far(w, x + dw); break;
        case kTurnUpsideDown: box.y = far(h, y + dh); break;
        default: box.Set(far(w, x + dw), far(h, y + dh), box.width, box.height); break;
        }
        if (prop.kind == kVectorImage && IsQuarterTurn(op)) std::swap(prop.zoomx, prop.zoomy);
        // A mirror turns a tilted shape the other way; turns keep its tilt,
        // the quarter turns with its sides swapped.
        if (prop.IsBoxShape() && (op == kTurnMirror || op == kTurnUpsideDown)) rotation = -rotation;
    }
    if (prop.kind == kVectorImage) {
        // Every depth's image turns (empty ones stay empty); the mip chain and
        // the thumbnails are drawn again from it. The bytes of the file the
        // picture came from no longer hold it, so a file written later keeps
        // the turned picture itself.
        fileData.clear();
        fileExt.clear();
        TransformImage(image32, op);
        TransformImage(image8, op);
        TransformImage(image1, op);
        BuildImageMipmaps();
        return;
    }
    // A text stays upright, and so do the thumbnails that picture it; a
    // guide's thumbnail is an upright icon, whatever the page's turn.
    if (prop.kind == kVectorText || prop.kind == kVectorComicGuide) return;
    TransformImage(thumb32, op);
    TransformImage(thumb8, op);
}

void CMangaVector::RotateCanvasRight(int canvasWidth, int canvasHeight) { TurnCanvas(kTurnRight, canvasWidth, canvasHeight); }
void CMangaVector::RotateCanvasLeft(int canvasWidth, int canvasHeight) { TurnCanvas(kTurnLeft, canvasWidth, canvasHeight); }
void CMangaVector::FlipHorizontal(int canvasWidth, int canvasHeight) { TurnCanvas(kTurnMirror, canvasWidth, canvasHeight); }
void CMangaVector::FlipVertical(int canvasWidth, int canvasHeight) { TurnCanvas(kTurnUpsideDown, canvasWidth, canvasHeight); }
void CMangaVector::RotateCanvas180(int canvasWidth, int canvasHeight) { TurnCanvas(kTurnHalf, canvasWidth, canvasHeight); }

}  // namespace vorn
