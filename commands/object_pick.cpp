#include "commands/object_pick.h"

#include <cmath>

#include "commands/command_frame.h"
#include "document/manga_engine.h"
#include "foundation/rect.h"
#include "vector/manga_vector.h"

namespace vorn {

namespace {

constexpr double kFarAway = 999999.0;  // view pixels: the nearest search's start

// Whether the rectangle holds the view pixel of (vx, vy), its coordinates
// cut toward zero. Compared as doubles: a point far off the canvas at a large
// zoom lies beyond any whole number of view pixels.
bool HoldsPixelOf(const NRECT& rect, double vx, double vy)
{
    const double px = std::trunc(vx), py = std::trunc(vy);
    return px >= rect.x && px < double(rect.x) + rect.width && py >= rect.y && py < double(rect.y) + rect.height;
}

}  // namespace

void PickVectorObjects(CEditContext& context, const TPickMapping& mapping, int32_t x, int32_t y, int32_t width,
                       int32_t height, TPickMode mode)
{
    if (IsEngineBusy()) return;
    if (width < 0) {
        x += width;
        width = -width;
    }
    if (height < 0) {
        y += height;
        height = -height;
    }
    TEditTarget target;
    if (!LookUpEditTarget(context, target) || !target.layer || target.layer->kind != kLayerVector) return;
    auto& objects = target.layer->objects;
    if (objects.count == 0) return;
    if (mode == kPickReplace) objects.ClearSelection();
    const bool select = mode != kPickToggle;
    const NRECT rect(x, y, width, height);
    const double cx = x + width / 2, cy = y + height / 2;
    double best = kFarAway;
    int32_t bestIndex = 0;
    for (int32_t i = 0; i < objects.count; ++i) {
        bool hit = false;
        for (const CVector2<double>& p : objects.Get(i)->outline.points) {
            const double vx = mapping.scrollX + mapping.zoom * p.x, vy = mapping.scrollY + mapping.zoom * p.y;
            const double d = std::hypot(vx - cx, vy - cy);
            if (d < best) {
                best = d;
                bestIndex = i;
            }
            if (HoldsPixelOf(rect, vx, vy)) {
                hit = true;
                break;
            }
        }
        if (hit) objects.SelectOrToggle(i, select);
    }
    if (objects.CountSelected() == 0) objects.SelectOnly(bestIndex);
}

}  // namespace vorn
