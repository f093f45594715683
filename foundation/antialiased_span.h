#pragma once

namespace vorn {

// A span between two fractional positions on a line of `length` pixels,
// where pixel i covers [i, i + 1): the pixels it touches and the coverage of
// its end pixels, 0..255. Shared by the antialiased row and column fills.
struct TAntialiasedSpan {
    int first = 0;            // first pixel, clamped to the line
    int last = -1;            // last pixel, clamped to the line
    bool single = false;      // both ends lie in the same pixel
    int singleCoverage = 0;   // trunc((frac(b) − frac(a))·255) for a single pixel
    int firstCoverage = 255;  // 255 − trunc(frac(a)·255) when the span starts in `first`
    int lastCoverage = 255;   // trunc(frac(b)·255) when the span ends in `last`

    // The weight of pixel i at opacity o (a single pixel takes singleCoverage).
    int Weight(int i, int o) const
    {
        if (single) return singleCoverage * o / 255;
        int w = o;
        if (i == first) w = firstCoverage * w / 255;
        if (i == last) w = lastCoverage * w / 255;
        return w;
    }
};

// Orders the ends, takes a start before 0 as 0 and fills `span`. False when
// the span misses the line (b < 0 or a ≥ length, or a position is not a number).
bool MakeAntialiasedSpan(double a, double b, int length, TAntialiasedSpan& span);

}  // namespace vorn
