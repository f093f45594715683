#pragma once
#include <cstdint>

namespace vorn {

// Object coordinates are held within this many pixels of the origin, far
// beyond any canvas, so that no arithmetic on them overflows: what a file,
// a typed move or a typed scale would put further out stops at the edge.
constexpr double kMaxObjectCoordinate = 1 << 24;

// The number held within ±kMaxObjectCoordinate; NaN gives 0.
inline double BoundCoordinate(double v)
{
    if (!(v == v)) return 0;
    return v < -kMaxObjectCoordinate ? -kMaxObjectCoordinate : v > kMaxObjectCoordinate ? kMaxObjectCoordinate : v;
}

// The same for a whole-pixel coordinate, computed wide enough not to wrap.
inline int32_t BoundCoordinate(int64_t v)
{
    constexpr auto kMax = static_cast<int64_t>(kMaxObjectCoordinate);
    return static_cast<int32_t>(v < -kMax ? -kMax : v > kMax ? kMax : v);
}

}  // namespace vorn
