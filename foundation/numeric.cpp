/*
 * Helpers for unit conversion, rounding, integer multiples, angles and range-limited arithmetic,
 * each a plain function of its arguments except Random01, which advances the program's generator.
 * Several give a defined result where the bare operation has none, as for a zero resolution, the
 * root of a negative number or a double too large for an int.
 */
#include "foundation/numeric.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>

#include "platform/random15.h"

namespace vorn {

namespace {
constexpr double kInchPerCm = 0.39370078740157477;
}  // namespace

double InchToPixel(double inches, int dpi) { return dpi * inches; }

double CmToPixel(double centimetres, int dpi) { return dpi * centimetres * kInchPerCm; }

double PixelToInch(double pixels, int dpi) { return dpi ? pixels / dpi : 0.0; }

double PixelToCm(double pixels, int dpi) { return dpi ? pixels * 2.54 / dpi : 0.0; }

double RoundHalfAway(double x)
{
    // Truncated as a double, so that typed sizes and scaled sides beyond the
    // 32-bit range stay large (and a NaN stays NaN) for the callers to clamp.
    const double t = std::trunc(x);
    // Testing the dropped fraction avoids adding 0.5 first, which would turn 0.49999999999999994
    // into 1.
    if (x >= 0) return (x - t >= 0.5) ? t + 1.0 : t;
    return (t - x >= 0.5) ? t - 1.0 : t;
}

void CalcRowStride(int rowBits, int* strideBytes, int* padBits)
{
    *padBits = (rowBits % 32) ? 32 - rowBits % 32 : 0;
    // 40 bits take 5 bytes, padded to a stride of 8, with 24 pad bits.
    int bytes = (rowBits + 7) / 8;
    *strideBytes = (bytes + 3) / 4 * 4;
}

int FloorToMultiple(int a, int b)
{
    int q = a / b;
    // Division truncates towards zero, so with a positive b a negative remainder needs one step
    // down: -5 and 4 give q = -1, then -2, and the result -8.
    if (a % b != 0 && a < 0) --q;
    return q * b;
}

int CeilToMultiple(int a, int b)
{
    if (a % b == 0) return a;
    return b * (a / b) + b;
}

int PositiveMod(int a, unsigned b)
{
    if (a >= 0) return static_cast<int>(static_cast<unsigned>(a) % b);
    // Widened before abs because the magnitude of the lowest int does not fit an int. For -5 and 4
    // this is 4 - 1 = 3; for -8 it is 4, which the next line turns into 0.
    unsigned r = b - static_cast<unsigned>(std::abs(static_cast<long long>(a)) % b);
    return r == b ? 0 : static_cast<int>(r);
}

bool IsPowerOfTwo(int v)
{
    // At most one set bit among bits 0..30; bit 31 is not examined.
    const uint32_t low = static_cast<uint32_t>(v) & 0x7FFFFFFFu;
    return (low & (low - 1)) == 0;
}

double Random01() { return NextRandom15() / static_cast<double>(kRandom15Max); }

double SafeAtan2(double y, double x)
{
    if (x == 0 && y == 0) return 0;
    if (x == 0) return y > 0 ? kPi / 2 : -kPi / 2;
    return std::atan2(y, x);
}

double SafeSqrt(double v) { return v > 0 ? std::sqrt(v) : 0.0; }

double Hypot(double dx, double dy) { return SafeSqrt(dx * dx + dy * dy); }

void TurnVector(double& x, double& y, double angle)
{
    const double c = std::cos(angle), s = std::sin(angle), nx = x * c - y * s;
    y = y * c + x * s;
    // Stored last, since the new y above still needs the old x.
    x = nx;
}

void TurnSinCos(double angle, double& s, double& c)
{
    constexpr double kQuarter = kPi / 2, kSnap = 1e-11;
    const double quarters = std::round(angle / kQuarter);
    if (std::isfinite(angle) && std::fabs(angle - quarters * kQuarter) < kSnap) {
        static constexpr double kSin[4] = {0, 1, 0, -1};
        // fmod keeps the sign and bounds the value before the cast: -1 quarter becomes index 3,
        // sine -1 and cosine 0.
        const int k = static_cast<int>(std::fmod(quarters, 4.0) + 4) % 4;
        s = kSin[k];
        c = kSin[(k + 1) % 4];
        return;
    }
    s = std::sin(angle);
    c = std::cos(angle);
}

double DegToRad(double degrees) { return degrees * (1.0 / 360.0) * 2 * kPi; }

double RadToDeg(double radians) { return radians * (1.0 / (2 * kPi)) * 360; }

double FractionalPart(double x) { return x - std::trunc(x); }

int32_t TruncateToInt32(double x)
{
    if (std::isnan(x)) return 0;
    // The limits are tested before the cast because converting a double outside the int range is
    // undefined.
    if (x >= 2147483647.0) return INT32_MAX;
    if (x <= -2147483648.0) return INT32_MIN;
    return static_cast<int32_t>(x);
}

int32_t AddSaturated(int32_t a, int64_t b)
{
    return static_cast<int32_t>(std::clamp<int64_t>(int64_t{a} + b, INT32_MIN, INT32_MAX));
}

}  // namespace vorn
