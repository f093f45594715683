#pragma once
#include <cstdint>

#include "foundation/pixel.h"

namespace vorn {

// The weighted tap sums of the 32-bit Gaussian in 32-bit lanes, eight
// positions of a line at a time, for the SIMD processor levels.
//
// A pixel of alpha a and colour c enters as its four products a·b, a·g, a·r
// and a (each at most 255·255 = 65025), every one split into the 16-bit
// halves p & 255 and p >> 8 of one 32-bit lane, so that a signed 16-bit
// multiply-add by the weight pair (w, 256 w) gives w·p exactly. Bound of
// a sum: weights are at most 64 and a position has at most 2 reach + 1 taps,
// so at kMaxLaneReach = 257 a lane holds at most 64 · 65025 · 515 =
// 2 143 224 000 < 2^31; farther reaches need the 64-bit sums.
constexpr int32_t kMaxLaneReach = 257;
// 32-bit lanes per pixel.
constexpr int32_t kGaussLanes = 4;

// True when GaussTapSums8 and GaussMeans have a form at the present
// processor level (3 and up); below it the blur keeps its scalar 64-bit sums.
bool UseGaussLaneSums();

// The lanes of line[0..n) into lanes[0 .. 4 n): blue, green, red and alpha
// products in that order, each split as above.
void GaussLanes32(const TBpp32* line, int32_t n, int32_t* lanes);

// For j = 0..7 and each lane c: sums[4 j + c] = the sum over k = -reach..reach
// of weight[|k|] · (product c of pixel j + k), the lanes of pixel j + k read
// at lanes + 4 (j + k); every one of those lanes must be readable (pad the
// line with zero pixels, which add nothing). weightPairs[k] is the pair
// (weight[k], 256 weight[k]) packed as two 16-bit halves, low half first;
// reach at most kMaxLaneReach.
void GaussTapSums8(const int32_t* lanes, const int32_t* weightPairs, int32_t reach, int32_t* sums);

// The pixels of `count` positions (at most eight) from their sums as
// GaussTapSums8 gives them and the sums of their taps' weights: alpha
// sa / weights[j] and each colour s / sa, integer quotients; 0 where sa is 0.
void GaussMeans(const int32_t* sums, const int32_t* weights, int32_t count, TBpp32* out);

}  // namespace vorn
