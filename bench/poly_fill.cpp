// Polygon fill of a 10,000-vertex outline into a 4096 x 4096 image, plain and
// antialiased, by the even-odd and the non-zero rule.
#include <benchmark/benchmark.h>

#include <cmath>

#include "foundation/image32.h"
#include "foundation/numeric.h"
#include "foundation/poly_fill.h"
#include "foundation/shape.h"

namespace vorn {
namespace {

// A wavy closed outline around the image centre: a few crossings per row,
// sides of every slope.
CShape WavyOutline(int vertices, double size)
{
    CShape s;
    const double c = size / 2;
    for (int i = 0; i < vertices; ++i) {
        double a = 2 * kPi * i / vertices;
        double r = size * (0.40 + 0.05 * std::sin(7 * a) + 0.02 * std::sin(61 * a));
        s.points.push_back({c + r * std::cos(a), c + r * std::sin(a)});
    }
    return s;
}

void BM_PolyFill(benchmark::State& state)
{
    const bool nonZero = state.range(0) != 0;
    const bool antialiased = state.range(1) != 0;
    CImage32 image(4096, 4096);
    image.Fill(0);
    const CShape outline = WavyOutline(10000, 4096);
    for (auto _ : state) {
        TShapeFillParam param;
        param.antialiasedEnds = antialiased;
        param.subSampled = antialiased;
        int r = nonZero ? FillShapeSpansNonZero32(image, outline, 0xFF204080, 200, param)
                        : FillShapeSpans32(image, outline, 0xFF204080, 200, param);
        benchmark::DoNotOptimize(r);
    }
    state.SetLabel(std::string(nonZero ? "non-zero" : "even-odd") +
                   (antialiased ? ", antialiased" : ", plain"));
}
BENCHMARK(BM_PolyFill)
    ->ArgsProduct({{0, 1}, {0, 1}})
    ->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace vorn
