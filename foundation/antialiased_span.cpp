#include "foundation/antialiased_span.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace vorn {

namespace {
int Coverage(double fraction) { return static_cast<int>(fraction * 255); }
}  // namespace

bool MakeAntialiasedSpan(double a, double b, int length, TAntialiasedSpan& span)
{
    if (a > b) std::swap(a, b);
    if (!(b >= 0) || !(a < length)) return false;
    a = std::max(a, 0.0);
    // Unclamped end pixels; an end at or past the line only needs to lie past it.
    const int i0 = static_cast<int>(a);
    const int i1 = b >= length ? length : static_cast<int>(b);
    const double fa = a - std::trunc(a), fb = b - std::trunc(b);
    span = TAntialiasedSpan();
    span.first = i0;
    span.last = std::min(i1, length - 1);
    if (i0 == i1) {
        span.single = true;
        span.singleCoverage = Coverage(fb - fa);
        return true;
    }
    span.firstCoverage = 255 - Coverage(fa);
    if (i1 == span.last) span.lastCoverage = Coverage(fb);
    return true;
}

}  // namespace vorn
