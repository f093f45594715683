/*
 * Evaluates single-coordinate cubic curves, measures a planar curve by joining points at equal
 * steps of t, and turns a cardinal spline segment into an x and a y curve.
 */
#include "foundation/bezier.h"

#include "foundation/numeric.h"

namespace vorn {

void CBezier::Set(double a, double b, double c, double d)
{
    p0 = a;
    p1 = b;
    p2 = c;
    p3 = d;
}

double CBezier::Evaluate(double t) const
{
    // The four weights sum to 1, so t = 0 gives exactly p0 and t = 1 gives exactly p3.
    double s = 1 - t;
    double a = s * s * s * p0;
    double b = 3 * s * s * t * p1;
    double c = 3 * s * t * t * p2;
    double d = t * t * t * p3;
    return a + b + c + d;
}

bool CBezier::IsLine() const { return p0 == p1 && p1 == p2; }

double BezierLength2D(const CBezier& x, const CBezier& y, int n)
{
    if (n <= 0) return 0;
    double step = 1.0 / n;
    double t = 0, length = 0;
    double px = x.Evaluate(0), py = y.Evaluate(0);
    for (int i = 0; i < n; ++i) {
        // t + step is the next chord's start, so each point is evaluated once.
        t += step;
        double qx = x.Evaluate(t), qy = y.Evaluate(t);
        length += Hypot(qx - px, qy - py);
        px = qx;
        py = qy;
    }
    return length;
}

void CardinalToBezier(const CVector2<double>& p0, const CVector2<double>& p1,
                      const CVector2<double>& p2, const CVector2<double>& p3, CBezier& x,
                      CBezier& y, double tension)
{
    // The curve starts at P1 and ends at P2. With x values 0, 1, 2, 3 and tension 0.25 the control
    // values are 1, 1.5, 1.5, 2.
    x.Set(p1.x, p1.x + tension * (p2.x - p0.x), p2.x - tension * (p3.x - p1.x), p2.x);
    y.Set(p1.y, p1.y + tension * (p2.y - p0.y), p2.y - tension * (p3.y - p1.y), p2.y);
}

}  // namespace vorn
