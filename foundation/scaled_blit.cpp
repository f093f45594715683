#include "foundation/scaled_blit.h"

#include <algorithm>
#include <climits>

#include "foundation/row_ops32.h"

namespace vorn {

namespace {

// A ratio as a 16.16 step. One of INT32_MAX passes every source in one step,
// so it stands for any larger: a destination of a tiny fraction of a pixel
// (an image object zoomed to nearly nothing) gives ratios past what a step
// can hold, and it draws at most its first pixel anyway.
int64_t FixedStep(double ratio)
{
    return static_cast<int64_t>(std::min(65536 * ratio, static_cast<double>(INT32_MAX)));
}

}  // namespace

bool PlanScaledBlit(const TBltDesc& desc, TClipSize src, TClipSize dst, double sx, double sy, double sw,
                    double sh, double dx, double dy, double dw, double dh, TScaledBlitPlan& plan)
{
    TScaledBlitRect r;
    r.sx = sx;
    r.sy = sy;
    r.sw = sw;
    r.sh = sh;
    r.dx = dx;
    r.dy = dy;
    r.dw = dw;
    r.dh = dh;
    if (!ClipScaledBlitRects(src, dst, r)) return false;
    plan = TScaledBlitPlan();
    plan.bias = desc.scaleBias ? 512 : 0;
    plan.stepX = FixedStep(r.ratioX);
    plan.stepY = FixedStep(r.ratioY);
    plan.posX = static_cast<int64_t>(65536 * r.sx) + plan.bias;
    plan.posY = static_cast<int64_t>(65536 * r.sy);
    plan.firstRow = static_cast<int32_t>(r.dy);
    plan.endRow = static_cast<int32_t>(r.dy + r.dh);
    plan.srcX = static_cast<int32_t>(r.sx);
    plan.srcWidth = static_cast<int32_t>(r.sw);
    plan.x0 = static_cast<int32_t>(r.dx);
    const int64_t count = std::min<int64_t>(static_cast<int64_t>(r.dw), dst.width - plan.x0);
    const int64_t limit = std::min<int64_t>(static_cast<int64_t>(src.width) * 65536, INT32_MAX + int64_t(1));
    if (count <= 0 || plan.posX < 0 || plan.posX >= limit) return true;
    plan.count = count;
    plan.inside = plan.stepX > 0 ? std::min(count, (limit - 1 - plan.posX) / plan.stepX + 1) : count;
    plan.edge = static_cast<int32_t>(limit - 1) & ~0xFFFF;
    return true;
}

void BlendScaledRow(const TBltDesc& desc, const TScaledBlitPlan& plan, const TBpp32* src, TBpp32* dst)
{
    if (plan.count <= 0) return;
    BlendRow32Scaled(&desc, src, dst, plan.x0, static_cast<int>(plan.inside), static_cast<int32_t>(plan.posX),
                     static_cast<int32_t>(plan.stepX));
    BlendRow32Scaled(&desc, src, dst, plan.x0 + static_cast<int32_t>(plan.inside),
                     static_cast<int>(plan.count - plan.inside), plan.edge, 0);
}

bool NarrowPlanColumns(TScaledBlitPlan& plan, int32_t x, int32_t width)
{
    const int64_t first = std::max<int64_t>(plan.x0, x), end = std::min<int64_t>(plan.x0 + plan.count, int64_t{x} + width);
    if (end <= first) return false;
    const int64_t skipped = first - plan.x0;
    plan.posX += skipped * plan.stepX;
    plan.inside = std::clamp<int64_t>(plan.inside - skipped, 0, end - first);
    plan.count = end - first;
    plan.x0 = static_cast<int32_t>(first - x);
    // Only the source columns the part reads, so that a small part of a
    // wide blit does not fetch whole source rows.
    const int64_t firstRead = plan.inside > 0 ? plan.posX : plan.edge;
    const int64_t lastRead = plan.count > plan.inside ? plan.edge : plan.posX + (plan.inside - 1) * plan.stepX;
    plan.srcX = static_cast<int32_t>(firstRead >> 16);
    plan.srcWidth = static_cast<int32_t>((lastRead >> 16) - (firstRead >> 16) + 1);
    return true;
}

}  // namespace vorn
