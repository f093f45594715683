#pragma once
#include <cstdint>

#include "platform/math_constants.h"  // kPi

namespace vorn {

// Resolution units (dots per inch).
double InchToPixel(double inches, int dpi);
double CmToPixel(double centimetres, int dpi);
double PixelToInch(double pixels, int dpi);
double PixelToCm(double pixels, int dpi);

// Nearest integer as a double, halves away from zero; exact for any size,
// NaN for NaN.
double RoundHalfAway(double x);

// Stride in bytes of a bitmap row of `rowBits` bits, padded to 4 bytes, and
// the bits from the row's end to the next multiple of 32.
void CalcRowStride(int rowBits, int* strideBytes, int* padBits);

int FloorToMultiple(int a, int b);
int CeilToMultiple(int a, int b);
int PositiveMod(int a, unsigned b);
bool IsPowerOfTwo(int v);

// A fraction k / 32767 for k in 0..32767 from the program's generator.
double Random01();

double SafeAtan2(double y, double x);
double SafeSqrt(double v);
double Hypot(double dx, double dy);
// Turns (x, y) about the origin: x' = x cos a - y sin a, y' = y cos a + x sin a.
void TurnVector(double& x, double& y, double angle);
// The sine and cosine of an angle, exactly 0 and ±1 at a whole number of
// quarter turns (within 1e-11 radians): std::sin(kPi) is 1.2e-16, which
// would tilt an edge turned by a half turn off its pixel boundary.
void TurnSinCos(double angle, double& s, double& c);
double DegToRad(double degrees);
double RadToDeg(double radians);

// x minus x truncated towards zero (negative for negative x).
double FractionalPart(double x);

// x truncated towards zero and held to the 32-bit range; 0 for NaN. For
// numbers that come from a person or a file and may be any double.
int32_t TruncateToInt32(double x);

// a + b held to the 32-bit range: a pen position that walks on by steps a
// file chose (advances, spacings, line heights) stops at the end of it.
int32_t AddSaturated(int32_t a, int64_t b);  // b within ±2^62

}  // namespace vorn
