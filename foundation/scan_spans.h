#pragma once
#include <vector>

#include "foundation/poly_sides.h"

namespace vorn {

// Where one side crosses a scanline, whether the side runs downward and
// whether it bounds a ring's hole.
struct TScanCrossing {
    double x;
    bool down;
    bool hole;
};

// Sub-scanlines of a supersampled row.
constexpr int kScanSubRows = 4;

// Where sub-scanline k of row y samples: y + (k + 0.5) / kScanSubRows.
inline double SubScanlineY(int y, int k) { return y + (k + 0.5) * (1.0 / kScanSubRows); }

// The sides of a list that meet the band of rows a scan has reached. A scan
// runs downward; the sides are gathered at its first row and again at the
// top row of every band, so each side is tested once per band, not per row.
class CScanBand {
public:
    explicit CScanBand(const CPolySides& sides) : sides_(sides) {}
    const CPolySides& SidesAt(int y);

private:
    const CPolySides& sides_;
    CPolySides band_;
    bool ready_ = false;
};

// A filled stretch of a scanline between two crossings.
struct TScanSpan {
    double start, end;
};

// A coordinate held within a range where every pixel index derived from it
// fits an int; NaN gives the low end.
double ClampScanCoordinate(double v);

// The crossings of the band's sides with the scanline at y, sorted by x,
// their positions held within a range where every pixel index fits an int.
// The list grows with the crossings: no outline is too complex to fill.
void GatherCrossings(const CPolySides& band, double y, std::vector<TScanCrossing>& out);

// A rule that turns a scanline's sorted crossings into its filled spans;
// `pairOdd` says what an odd count gives (see each rule).
using TSpanRule = void (*)(const std::vector<TScanCrossing>& crossings, bool pairOdd, std::vector<TScanSpan>& out);

// Even-odd spans: the pairs (c0, c1), (c2, c3) ..., pairs with equal ends
// dropped. An odd count gives no span at all unless `pairOdd` is set, which
// ignores the last unpaired crossing instead.
void EvenOddSpans(const std::vector<TScanCrossing>& crossings, bool pairOdd,
                  std::vector<TScanSpan>& out);

// Non-zero spans: the gaps between neighbouring crossings where the winding
// (downward minus upward sides so far) is not 0, gaps with equal ends
// dropped; a gap that starts where the last filled gap ended starts at the
// whole pixel, so neighbouring spans leave no seam. An odd count gives no
// span at all unless `pairOdd` is set.
void NonZeroSpans(const std::vector<TScanCrossing>& crossings, bool pairOdd,
                  std::vector<TScanSpan>& out);

// Ring spans: inside the outer outline by the even-odd rule and not inside
// the hole, where inside the hole means wound as an outline running the
// outer one's way winds its inside (below 0, for an outer outline of
// positive area). A hole edge drawn wider than the ring has room for turns
// inside out: its reversed loops fill, and no part outside the outer
// outline does. Where the hole lies inside the outer outline and runs its
// way, the spans are the even-odd rule's over both. An odd count gives the
// even-odd rule's spans.
void RingSpans(const std::vector<TScanCrossing>& crossings, bool pairOdd, std::vector<TScanSpan>& out);

// The whole pixels of a span with its ends rounded to pixel centres,
// first .. last; a span narrower than a pixel still gives its one pixel.
void RoundedSpan(const TScanSpan& span, int& first, int& last);

}  // namespace vorn
