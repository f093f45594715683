#pragma once
#include <array>
#include <cstdint>

namespace vorn {

// A lookup table of one channel: entry i is the new value of a value i.
using TLookupTable = std::array<uint8_t, 256>;
// A tone curve sampled at x = 0..255: the curve's height over each x.
using TToneTable = std::array<double, 256>;

// The levels of one channel. The middle input takes no part in the table:
// the levels dialog turns it into the gamma.
struct TFilterLevelParam {
    int32_t inLow = 0;
    int32_t inMiddle = 128;
    int32_t inHigh = 255;
    int32_t outLow = 0;
    int32_t outHigh = 255;
    double gamma = 1.0;
};

// The levels table: i limited to the input range, scaled to 0..1, raised to
// 1 / gamma and spread over the output range in extended precision (an
// output low above the high inverts the tones; where i / 255 rounded
// upward the inverted entry is 254 - i). The reset values give the identity. The inputs are
// kept to 0..255 with the high at least one above the low, the outputs to
// 0..255 and the gamma to 0.001..1000, so no input divides by zero.
void MakeLevelTable(const TFilterLevelParam& param, TLookupTable& table);
// n evenly spaced levels (kept to 2..256); 256 gives the identity. The
// quotient i / (255 / n) is formed in extended precision, so that a value on
// a level boundary falls to the lower level where the double step lies above
// 255 / n (n = 45: 17 gives 11).
void MakePosterTable(int32_t levels, TLookupTable& table);
// k i / 255 with the scale k kept to 0..255; 255 gives the identity.
void MakeChannelTable(int32_t scale, TLookupTable& table);
// Entry i: the master's gain master[i] / i applied to the channel curve,
// truncated; entry 0 is 0 whatever the curves hold there, so black and empty
// ink stay. Heights that are no number count as 0, results are kept to
// 0..255.
void MakeToneCurveTable(const TToneTable& master, const TToneTable& channel, TLookupTable& table);
// The same with the channel curve on the diagonal.
void MakeToneCurveTable8(const TToneTable& master, TLookupTable& table);

}  // namespace vorn
