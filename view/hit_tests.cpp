// What lies under the pointer, in window pixels, so that the pick radius is
// the same at every zoom.
#include <cmath>

#include "document/manga_engine.h"
#include "document/manga_layer.h"
#include "foundation/numeric.h"
#include "foundation/shape.h"
#include "view/manga_event.h"
#include "view/manga_view.h"

namespace vorn {

namespace {

// The pending transform's eight handles: corners and edge midpoints of the
// turned, scaled frame, clockwise from the top-left, in image pixels.
void FrameHandles(const CMangaView& v, CVector2<double> (&h)[8], double& cx, double& cy)
{
    const NRECT& f = v.floatRect;
    cx = f.x + f.width * 0.5 + v.transformX;
    cy = f.y + f.height * 0.5 + v.transformY;
    const double hw = f.width * 0.5 * v.transformScaleX, hh = f.height * 0.5 * v.transformScaleY;
    const double local[8][2] = {{-hw, -hh}, {0, -hh}, {hw, -hh}, {hw, 0}, {hw, hh}, {0, hh}, {-hw, hh}, {-hw, 0}};
    const double a = v.GetTransformAngle(), c = std::cos(a), s = std::sin(a);
    for (int i = 0; i < 8; ++i) {
        const double x = local[i][0], y = local[i][1];
        h[i] = CVector2<double>(cx + x * c - y * s, cy + y * c + x * s);
    }
}

}  // namespace

bool CMangaEvent::IsNearScreenPoint(double x, double y, const CVector2<double>& point, double& distance) const
{
    double sx, sy;
    ToScreen(point.x, point.y, sx, sy);
    distance = Hypot(x - sx, y - sy);
    return distance < kPickRadius;
}

int CMangaEvent::HitTestTransformHandles(double x, double y, TTransformHit& hit) const
{
    hit.handle = -1;
    if (!view) return hit.area = kFrameOutside;
    CVector2<double> handles[8];
    double cx, cy;
    FrameHandles(*view, handles, cx, cy);
    double best = kPickRadius;
    for (int i = 0; i < 8; ++i) {
        double d;
        if (IsNearScreenPoint(x, y, handles[i], d) && d < best) {
            best = d;
            hit.handle = i;
            hit.x = static_cast<int32_t>(x);
            hit.y = static_cast<int32_t>(y);
        }
    }
    if (hit.handle >= 0) return hit.area = kFrameHandle;
    double wx, wy;
    ToScreen(cx, cy, wx, wy);
    double vx = x - wx, vy = y - wy;
    const auto turn = [&](double a) {
        const double c = std::cos(a), s = std::sin(a), nx = vx * c - vy * s;
        vy = vy * c + vx * s;
        vx = nx;
    };
    turn(-view->GetTransformAngle());
    turn(view->info.angle);
    const NRECT& f = view->floatRect;
    const double z = view->info.zoom;
    const double u = vx / z / (f.width * 0.5 * view->transformScaleX);
    const double w = vy / z / (f.height * 0.5 * view->transformScaleY);
    hit.area = std::fabs(u) > 1 || std::fabs(w) > 1 ? kFrameOutside : kFrameInside;
    return hit.area;
}

bool CMangaEvent::PickObjectAt(double x, double y, int& layer, int& object)
{
    layer = object = -1;
    CMangaEngine* doc = Document();
    if (!doc || !view) return false;
    // The outlines are rebuilt at canvas scale and the pointer taken to the
    // canvas, which keeps the test true to the screen in a turned view too.
    view->BuildCanvasOutlines(-1);
    double ix, iy;
    ToImage(x, y, ix, iy);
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

}  // namespace vorn
