/*
 * Builds 256-entry tables that map one channel value to another. Parameters are first forced into
 * ranges that cannot divide by zero, then each entry is computed from its index and truncated to a
 * byte. The mix of double and long double decides on which side of a whole number a result falls,
 * so changing the type of an intermediate can shift entries by one.
 */
#include "filters/colour_tables.h"

#include <algorithm>
#include <cmath>

namespace vorn {

namespace {

constexpr double kMinGamma = 0.001;
constexpr double kMaxGamma = 1000.0;

int32_t Clamp255(int32_t v)
{
    return std::min(255, std::max(0, v));
}

// t^e, with a whole exponent applied by repeated multiplication so that
// gamma 1 gives t exactly.
double RaiseTo(double t, double e)
{
    if (t == 0.0) return 0.0;
    // Gamma 0.5 gives the exponent 2 and thus t * t; gamma 2 gives 0.5 and goes to pow.
    if (e == std::trunc(e) && e <= 64.0) {
        double p = 1.0;
        for (int i = 0; i < static_cast<int>(e); ++i) p *= t;
        return p;
    }
    return std::pow(t, e);
}

uint8_t ToneEntry(int i, double masterHeight, double channelHeight)
{
    if (i == 0) return 0;
    // A master height of 200 at i = 100 is a gain of 2, which takes a channel height of 60 to 120.
    const double gain = masterHeight / i;
    const long double v = static_cast<long double>(gain) * channelHeight;
    if (!(v > 0)) return 0;  // also a height that is no number
    return static_cast<uint8_t>(v >= 255 ? 255 : static_cast<int>(v));
}

}  // namespace

void MakeLevelTable(const TFilterLevelParam& param, TLookupTable& table)
{
    // Stopping at 254 leaves room for a high above it: 255 and 10 become 254 and 255.
    const int32_t lo = std::min(254, Clamp255(param.inLow));
    const int32_t hi = std::max(lo + 1, Clamp255(param.inHigh));
    const int32_t ol = Clamp255(param.outLow), oh = Clamp255(param.outHigh);
    double gamma = param.gamma;
    if (!(gamma >= kMinGamma)) gamma = kMinGamma;  // also not a number
    gamma = std::min(gamma, kMaxGamma);
    const double exponent = 1.0 / gamma;
    for (int i = 0; i < 256; ++i) {
        const int32_t c = std::min(hi, std::max(lo, i));
        const double t = static_cast<double>(c - lo) / (hi - lo);
        // With input 50..150, output 0..255 and gamma 1, i = 100 gives t = 0.5 and 127.5, stored
        // as 127.
        const double entry = static_cast<double>(static_cast<long double>(oh - ol) * RaiseTo(t, exponent) + ol);
        table[i] = static_cast<uint8_t>(Clamp255(static_cast<int32_t>(entry)));
    }
}

void MakePosterTable(int32_t levels, TLookupTable& table)
{
    const int32_t n = std::min(256, std::max(2, levels));
    const double step = 255.0 / n;
    const double scale = 255.0 / (n - 1);
    for (int i = 0; i < 256; ++i) {
        const long double q = std::trunc(static_cast<long double>(i) / step);
        // With 4 levels the step is 63.75 and the scale 85: 100 falls in level 1 and gives 85. 255
        // reaches quotient 4, hence 340, which the limit brings back to 255.
        const double x = std::min(255.0, static_cast<double>(q * scale));
        table[i] = static_cast<uint8_t>(x);
    }
}

void MakeChannelTable(int32_t scale, TLookupTable& table)
{
    const int32_t k = Clamp255(scale);
    for (int i = 0; i < 256; ++i) table[i] = static_cast<uint8_t>(k * i / 255);
}

void MakeToneCurveTable(const TToneTable& master, const TToneTable& channel, TLookupTable& table)
{
    for (int i = 0; i < 256; ++i) table[i] = ToneEntry(i, master[i], channel[i]);
}

void MakeToneCurveTable8(const TToneTable& master, TLookupTable& table)
{
    for (int i = 0; i < 256; ++i) table[i] = ToneEntry(i, master[i], i);
}

}  // namespace vorn
