#pragma once
#include "foundation/vector2.h"

namespace vorn {

// One coordinate of a cubic Bezier segment; a 2-D curve is an x and a y curve.
class CBezier {
public:
    double p0 = 0, p1 = 0, p2 = 0, p3 = 0;

    void Set(double a, double b, double c, double d);
    double Evaluate(double t) const;
    // True when the first three control values are equal (p3 not compared).
    bool IsLine() const;
};

// Length of the 2-D curve as the sum of n chords; 0 for n <= 0.
double BezierLength2D(const CBezier& x, const CBezier& y, int n);

// The segment from P1 to P2 of a cardinal spline through P0..P3.
void CardinalToBezier(const CVector2<double>& p0, const CVector2<double>& p1,
                      const CVector2<double>& p2, const CVector2<double>& p3, CBezier& x,
                      CBezier& y, double tension);

}  // namespace vorn
