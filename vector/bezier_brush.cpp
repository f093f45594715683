#include "vector/bezier_brush.h"

#include <algorithm>
#include <cmath>

namespace vorn {

namespace {

constexpr int kPressureOutlineSteps = 3;  // default outline steps of a pressure stroke

double Clamp01(double v) { return std::min(std::max(v, 0.0), 1.0); }

}  // namespace

double CBezierBrush::GetProfileWidth(int i, double t, int count, double a, double b, double c)
{
    const double u = (i + t) / count;
    if (u < 0.5) {
        const double s = 2 * u;
        return Clamp01((1 - s) * a + s * b);
    }
    const double s = (u - 0.5) * 2;
    return Clamp01((1 - s) * b + s * c);
}

double CBezierBrush::LerpFactor(double t, double f0, double f1) { return Clamp01((1 - t) * f0 + t * f1); }

double CBezierBrush::ApplyMinWidth(double w, double m, double v) { return (1 - m) * w * v + w * m; }

int CBezierBrush::ClippedSteps(int i, int steps, double reach) const
{
    const NRECT& clip = GetClipRect();
    if (clip.IsEmpty()) return steps;
    // The outline lies up to `reach` beside the path: a segment just outside
    // the area still draws its edge inside it, and one coarse step there
    // would draw a chord where the edge curves. A vector layer is drawn in
    // bands, so such a chord would show as a flat at every band's edge.
    const NRECT b = GetSegmentBounds(i);
    const double g = std::fabs(reach);
    const bool reaches =
        b.x + b.width + g > 0 && b.y + b.height + g > 0 && b.x - g < clip.width && b.y - g < clip.height;
    return reaches ? steps : 1;
}

template <class TSteps, class THalfWidth>
int CBezierBrush::BuildOutline(std::vector<CVector2<double>>& outline, TSteps steps, THalfWidth halfWidth) const
{
    std::vector<CVector2<double>>().swap(outline);
    const int count = Count();
    for (int i = 0; i < count; ++i) {
        const int n = steps(i);
        const double step = 1.0 / n;
        const int samples = i == count - 1 ? n + 1 : n;
        double t = 0;
        for (int k = 0; k < samples; ++k, t += step) {
            double x, y;
            GetNormal(i, t, -halfWidth(i, t), x, y);
            outline.push_back({x, y});
        }
    }
    for (int i = count - 1; i >= 0; --i) {
        const int n = steps(i);
        const double step = 1.0 / n;
        const int samples = i == 0 ? n + 1 : n;
        double s = 0;
        for (int k = 0; k < samples; ++k, s += step) {
            const double t = 1 - s;
            double x, y;
            GetNormal(i, t, halfWidth(i, t), x, y);
            outline.push_back({x, y});
        }
    }
    return static_cast<int>(outline.size());
}

int CBezierBrush::BuildProfileOutline(std::vector<CVector2<double>>& outline, double w, double a, double b,
                                      double c) const
{
    const int count = Count();
    return BuildOutline(
        outline, [&](int i) { return ClippedSteps(i, GetFlattenSteps(i), w); },
        [&](int i, double t) { return w * GetProfileWidth(i, t, count, a, b, c); });
}

int CBezierBrush::BuildPressureOutline(std::vector<CVector2<double>>& outline, double w, double m,
                                       const std::vector<double>& factors) const
{
    const int count = Count();
    if (count == 0 || factors.size() != static_cast<size_t>(count) + 1) return 0;
    // Factors lie in 0..1, so the half width lies between w m and w.
    const double reach = std::max(std::fabs(w), std::fabs(w * m));
    return BuildOutline(
        outline, [&](int i) { return ClippedSteps(i, GetOutlineSteps(i, kPressureOutlineSteps), reach); },
        [&](int i, double t) { return ApplyMinWidth(w, m, LerpFactor(t, factors[i], factors[i + 1])); });
}

}  // namespace vorn
