#include "foundation/scan_spans.h"

#include <algorithm>
#include <cmath>

namespace vorn {

namespace {

// Positions are kept within this distance of the origin, so every pixel
// index derived from them fits an int.
constexpr double kFarAway = 1e9;
// Start of the non-zero rule's "last filled end", before any span.
constexpr double kNoSpanYet = -999.9;
// Rows of one band of a scan.
constexpr int kBandRows = 16;

}  // namespace

const CPolySides& CScanBand::SidesAt(int y)
{
    if (!ready_ || y % kBandRows == 0) {
        band_.Clear();
        sides_.CollectBand(band_, y, kBandRows);
        band_.Prepare();
        ready_ = true;
    }
    return band_;
}

double ClampScanCoordinate(double v)
{
    if (!(v > -kFarAway)) return -kFarAway;  // NaN too
    return v > kFarAway ? kFarAway : v;
}

void GatherCrossings(const CPolySides& band, double y, std::vector<TScanCrossing>& out)
{
    out.clear();
    for (int i = 0; i < band.Count(); ++i) {
        double x;
        if (band.CrossingX(i, y, x)) out.push_back({ClampScanCoordinate(x), band.Side(i).downward, band.Side(i).hole});
    }
    std::sort(out.begin(), out.end(),
              [](const TScanCrossing& a, const TScanCrossing& b) { return a.x < b.x; });
}

void EvenOddSpans(const std::vector<TScanCrossing>& c, bool pairOdd, std::vector<TScanSpan>& out)
{
    out.clear();
    if (c.empty() || (c.size() % 2 && !pairOdd)) return;
    for (size_t i = 0; i + 1 < c.size(); i += 2) {
        if (c[i].x != c[i + 1].x) out.push_back({c[i].x, c[i + 1].x});
    }
}

void NonZeroSpans(const std::vector<TScanCrossing>& c, bool pairOdd, std::vector<TScanSpan>& out)
{
    out.clear();
    if (c.empty() || (c.size() % 2 && !pairOdd)) return;
    int winding = c[0].down ? 1 : -1;
    double previousEnd = kNoSpanYet;
    for (size_t i = 1; i < c.size(); ++i) {
        const double a = c[i - 1].x, b = c[i].x;
        if (a != b && winding != 0) {
            out.push_back({a == previousEnd ? std::trunc(a) : a, b});
            previousEnd = b;
        }
        winding += c[i].down ? 1 : -1;
    }
}

void RingSpans(const std::vector<TScanCrossing>& c, bool pairOdd, std::vector<TScanSpan>& out)
{
    if (c.size() % 2) {
        EvenOddSpans(c, pairOdd, out);
        return;
    }
    out.clear();
    bool inOuter = false, lastFilled = false;
    int holeWinding = 0;
    for (size_t i = 0; i + 1 < c.size(); ++i) {
        if (c[i].hole)
            holeWinding += c[i].down ? 1 : -1;
        else
            inOuter = !inOuter;
        const bool filled = inOuter && holeWinding >= 0;
        const double a = c[i].x, b = c[i + 1].x;
        // A crossing that leaves the fill on (an inside-out hole edge inside
        // the ring) joins the spans on its two sides.
        if (filled && lastFilled && !out.empty() && out.back().end == a)
            out.back().end = b;
        else if (filled && a != b)
            out.push_back({a, b});
        lastFilled = filled;
    }
}

void RoundedSpan(const TScanSpan& s, int& first, int& last)
{
    first = static_cast<int>(s.start + 0.5);
    const int end = static_cast<int>(s.end + 0.5);
    last = first + std::max(end - first - 1, 0);
}

}  // namespace vorn
