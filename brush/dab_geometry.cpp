#include "brush/dab_geometry.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "foundation/blend_tables.h"
#include "foundation/clip.h"

namespace vorn {

namespace {

// Corner positions are in 1/32 pixel.
constexpr int kCornerUnit = 32;
// Discs of this radius or less are supersampled in every pixel.
constexpr double kSmallRadius = 3.0;
// Pixels whose corner lies within R - 2 are full without further tests.
constexpr double kInnerMargin = 2.0;
// The fall-off is measured in 1/256 pixel; the distance table holds 16.16.
constexpr int kFallOffUnit = 256;
constexpr int kDistanceToFallOffShift = 8;
constexpr int kDistanceTableSide = 256;

// Largest m >= 0 with m² < l, for l > 0.
int64_t RootBelow(int64_t l)
{
    int64_t m = static_cast<int64_t>(std::sqrt(static_cast<double>(l)));
    while (m > 0 && m * m >= l) --m;
    while ((m + 1) * (m + 1) < l) ++m;
    return m;
}

int64_t FloorDiv32(int64_t a) { return a >= 0 ? a / kCornerUnit : -((-a + kCornerUnit - 1) / kCornerUnit); }
int64_t CeilDiv32(int64_t a) { return -FloorDiv32(-a); }

int32_t ClampTo(int64_t v, int32_t lo, int32_t hi) { return static_cast<int32_t>(std::clamp<int64_t>(v, lo, hi)); }

}  // namespace

bool CDabGeometry::Setup(double cx, double cy, double radius, int quality, int32_t width, int32_t height,
                         bool useInner)
{
    if (!(radius > 0 && radius <= kMaxDabRadius) || !std::isfinite(cx) || !std::isfinite(cy)) return false;
    // The box in doubles first: a centre far outside must not overflow.
    const double bx = std::trunc(cx - radius), by = std::trunc(cy - radius);
    const double side = std::trunc(2 * radius + 2);
    if (bx >= width || by >= height || bx + side <= 0 || by + side <= 0) return false;
    box.Set(static_cast<int32_t>(bx), static_cast<int32_t>(by), static_cast<int32_t>(side),
            static_cast<int32_t>(side));
    if (!ClipRectToSize(TClipSize{width, height}, box)) return false;

    small = radius <= kSmallRadius;
    useInner_ = useInner;
    icx = static_cast<int32_t>(cx);
    icy = static_cast<int32_t>(cy);
    fallOffEnd = static_cast<int32_t>((radius + 1) * kFallOffUnit);
    r32_ = static_cast<int32_t>(kCornerUnit * radius);
    c32x_ = static_cast<int32_t>(kCornerUnit * cx);
    c32y_ = static_cast<int32_t>(kCornerUnit * cy);
    inner_ = radius > kInnerMargin ? static_cast<int32_t>(kCornerUnit * (radius - kInnerMargin)) : 0;
    q_ = std::clamp(quality, 1, kMaxQuality);
    rq_ = static_cast<int32_t>(q_ * radius);
    cqx_ = static_cast<int32_t>(q_ * cx);
    cqy_ = static_cast<int32_t>(q_ * cy);
    return true;
}

void CDabGeometry::BeginRow(int32_t py)
{
    const int32_t boxLast = box.x + box.width - 1;
    const int64_t rq2 = static_cast<int64_t>(rq_) * rq_;
    for (int j = 0; j < q_; ++j) {
        const int64_t y = static_cast<int64_t>(q_) * py + j - cqy_;
        const int64_t l = rq2 - y * y;
        sampleHalf_[j] = l > 0 ? static_cast<int32_t>(RootBelow(l)) : -1;
    }
    dy_ = kCornerUnit * py - c32y_;
    fullFirst = 0;
    fullLast = -1;
    if (small) {
        anyFirst = box.x;
        anyLast = boxLast;
        return;
    }
    // Some corner inside: min over the row's two corner heights, then the
    // x range where the nearer of the two corner columns is inside.
    const int64_t dy = dy_, dyBelow = dy + kCornerUnit;
    const int64_t l = static_cast<int64_t>(r32_) * r32_ - std::min(dy * dy, dyBelow * dyBelow);
    if (l <= 0) {
        anyFirst = 0;
        anyLast = -1;
        return;
    }
    const int64_t m = RootBelow(l);
    anyFirst = ClampTo(CeilDiv32(c32x_ - m - kCornerUnit), box.x, boxLast + 1);
    anyLast = ClampTo(FloorDiv32(c32x_ + m), box.x - 1, boxLast);
    if (!useInner_ || inner_ <= 0) return;
    const int64_t li = static_cast<int64_t>(inner_) * inner_ - dy * dy;
    if (li <= 0) return;
    const int64_t mi = RootBelow(li);
    fullFirst = ClampTo(CeilDiv32(c32x_ - mi), box.x, boxLast + 1);
    fullLast = ClampTo(FloorDiv32(c32x_ + mi), box.x - 1, boxLast);
}

TDabPixel CDabGeometry::Classify(int32_t px) const
{
    if (small) return kDabRim;
    if (px < anyFirst || px > anyLast) return kDabSkip;
    if (px >= fullFirst && px <= fullLast) return kDabFull;
    const int64_t r2 = static_cast<int64_t>(r32_) * r32_;
    const int64_t dx = static_cast<int64_t>(kCornerUnit) * px - c32x_, dx1 = dx + kCornerUnit;
    const int64_t dy = dy_, dy1 = dy + kCornerUnit;
    const int corners = (dx * dx + dy * dy < r2) + (dx1 * dx1 + dy * dy < r2) + (dx * dx + dy1 * dy1 < r2) +
                        (dx1 * dx1 + dy1 * dy1 < r2);
    if (corners == 4) return kDabFull;
    return corners ? kDabRim : kDabSkip;
}

int CDabGeometry::RimCoverage(int32_t px) const
{
    // Samples X = A .. A + q - 1 of grid row j are inside when |X| <= half.
    const int64_t a = static_cast<int64_t>(q_) * px - cqx_, b = a + q_ - 1;
    int64_t n = 0;
    for (int j = 0; j < q_; ++j) {
        const int64_t h = sampleHalf_[j];
        if (h < 0) continue;
        const int64_t lo = std::max(a, -h), hi = std::min(b, h);
        if (hi >= lo) n += hi - lo + 1;
    }
    return static_cast<int>(n * 255 / (q_ * q_));
}

int CDabGeometry::FallOff(int a, int32_t px, int32_t py) const
{
    const int ax = std::min(std::abs(px - icx), kDistanceTableSide - 1);
    const int ay = std::min(std::abs(py - icy), kDistanceTableSide - 1);
    const int d = GetBltTable().distTable[ay * kDistanceTableSide + ax] >> kDistanceToFallOffShift;
    return std::max(0, (255 - d * 255 / fallOffEnd) * a / 255);
}

void ReadDabSelectionRow(const TDabSelection& sel, int32_t x0, int32_t py, int32_t count, uint8_t* out)
{
    std::memset(out, 0, static_cast<size_t>(count));
    const CImageTile8& mask = *sel.mask;
    const int64_t sy = static_cast<int64_t>(py) + sel.offsetY;
    if (sy < 0 || sy >= mask.height) return;
    const int64_t sx0 = static_cast<int64_t>(x0) + sel.offsetX;
    const int64_t first = std::max<int64_t>(sx0, 0), last = std::min<int64_t>(sx0 + count, mask.width);
    if (last <= first) return;
    const int32_t n = static_cast<int32_t>(last - first);
    mask.GetRow(mask.rowBuffer.get(), static_cast<int32_t>(first), static_cast<int32_t>(sy), n);
    std::memcpy(out + (first - sx0), mask.rowBuffer.get() + first, static_cast<size_t>(n));
}

}  // namespace vorn
