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
// The fall-off is measured in 1/256 pixel.
constexpr int kFallOffUnit = 256;

// Largest m >= 0 with m² < l, for l > 0.
int64_t RootBelow(int64_t l)
{
    int64_t m = static_cast<int64_t>(std::sqrt(static_cast<double>(l)));
    while (m > 0 && m * m >= l) --m;
    while ((m + 1) * (m + 1) < l) ++m;
    return m;
}

// The same for l after a small change, moved from the previous answer m;
// -1 when l <= 0.
int64_t RootBelowFrom(int64_t m, int64_t l)
{
    if (l <= 0) return -1;
    if (m < 0) return RootBelow(l);
    while (m > 0 && m * m >= l) --m;
    while ((m + 1) * (m + 1) < l) ++m;
    return m;
}

int64_t FloorDiv32(int64_t a)
{
    return a >= 0 ? a / kCornerUnit : -((-a + kCornerUnit - 1) / kCornerUnit);
}
int64_t CeilDiv32(int64_t a)
{
    return -FloorDiv32(-a);
}

int32_t ClampTo(int64_t v, int32_t lo, int32_t hi)
{
    return static_cast<int32_t>(std::clamp<int64_t>(v, lo, hi));
}

}  // namespace

bool CDabGeometry::Setup(double cx, double cy, double radius, int quality, int32_t width, int32_t height)
{
    if (!(radius > 0 && radius <= kMaxDabRadius) || !std::isfinite(cx) || !std::isfinite(cy)) return false;
    // The box in doubles first: a centre far outside must not overflow.
    const double bx = std::trunc(cx - radius), by = std::trunc(cy - radius);
    const double side = std::trunc(2 * radius + 2);
    if (bx >= width || by >= height || bx + side <= 0 || by + side <= 0) return false;
    box.Set(static_cast<int32_t>(bx), static_cast<int32_t>(by), static_cast<int32_t>(side), static_cast<int32_t>(side));
    if (!ClipRectToSize(TClipSize{width, height}, box)) return false;

    small = radius <= kSmallRadius;
    icx = static_cast<int32_t>(cx);
    icy = static_cast<int32_t>(cy);
    fallOffEnd = static_cast<int32_t>((radius + 1) * kFallOffUnit);
    fallOffReciprocal_ = (uint64_t(1) << kReciprocalShift) / static_cast<uint64_t>(fallOffEnd) + 1;
    distances_ = GetBltTable().distTable.data();
    r32_ = static_cast<int32_t>(kCornerUnit * radius);
    c32x_ = static_cast<int32_t>(kCornerUnit * cx);
    c32y_ = static_cast<int32_t>(kCornerUnit * cy);
    q_ = std::clamp(quality, 1, kMaxQuality);
    rq_ = static_cast<int32_t>(q_ * radius);
    cqx_ = static_cast<int32_t>(q_ * cx);
    cqy_ = static_cast<int32_t>(q_ * cy);
    rowsStarted_ = false;
    return true;
}

void CDabGeometry::BeginRow(int32_t py)
{
    const int32_t boxLast = box.x + box.width - 1;
    const int64_t rq2 = static_cast<int64_t>(rq_) * rq_;
    // Sample rows continue from the row above; any other row starts afresh.
    const bool next = rowsStarted_ && py == lastRow_ + 1;
    for (int j = 0; j < q_; ++j) {
        const int64_t y = static_cast<int64_t>(q_) * py + j - cqy_;
        const int64_t l = rq2 - y * y;
        const int64_t from = next ? sampleHalf_[j == 0 ? q_ - 1 : j - 1] : -1;
        sampleHalf_[j] = RootBelowFrom(from, l);
    }
    rowsStarted_ = true;
    lastRow_ = py;
    fullFirst = 0;
    fullLast = -1;
    if (small) {
        anyFirst = box.x;
        anyLast = boxLast;
        return;
    }
    // A corner column dx is inside with the row's nearer corner height when
    // dx² < r² - near², with the farther one when dx² < r² - far².
    const int64_t dy = static_cast<int64_t>(kCornerUnit) * py - c32y_, dyBelow = dy + kCornerUnit;
    const int64_t r2 = static_cast<int64_t>(r32_) * r32_;
    const int64_t near = std::min(dy * dy, dyBelow * dyBelow), far = std::max(dy * dy, dyBelow * dyBelow);
    const int64_t some = RootBelowFrom(-1, r2 - near);
    if (some < 0) {
        anyFirst = 0;
        anyLast = -1;
        return;
    }
    // Some corner inside: dx or dx + 32 within the root.
    anyFirst = ClampTo(CeilDiv32(c32x_ - some - kCornerUnit), box.x, boxLast + 1);
    anyLast = ClampTo(FloorDiv32(c32x_ + some), box.x - 1, boxLast);
    // All four inside: dx and dx + 32 within the root of the farther height.
    const int64_t all = RootBelowFrom(-1, r2 - far);
    if (all < 0) return;
    fullFirst = ClampTo(CeilDiv32(c32x_ - all), box.x, boxLast + 1);
    fullLast = ClampTo(FloorDiv32(c32x_ + all - kCornerUnit), box.x - 1, boxLast);
}

int CDabGeometry::RimCoverage(int32_t px) const
{
    // Samples X = A .. A + q - 1 of grid row j are inside when |X| <= half.
    const int64_t a = static_cast<int64_t>(q_) * px - cqx_, b = a + q_ - 1;
    int64_t n = 0;
    for (int j = 0; j < q_; ++j) {
        const int64_t h = sampleHalf_[j];
        const int64_t lo = std::max(a, -h), hi = std::min(b, h);
        if (hi >= lo) n += hi - lo + 1;
    }
    return static_cast<int>(n * 255 / (q_ * q_));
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
