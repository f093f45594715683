// Selection masks on an A4 page at 600 dpi (4961 x 7016): an antialiased
// ellipse filling the page, a 7-point star, and a 2000-vertex lasso.
#include <benchmark/benchmark.h>

#include <cmath>

#include "commands/shape_mask.h"
#include "foundation/image_tile.h"
#include "foundation/numeric.h"
#include "foundation/shape.h"
#include "bench_require.h"

namespace vorn {
namespace {

constexpr int kPageWidth = 4961;
constexpr int kPageHeight = 7016;

CShape PageEllipse()
{
    CShape s;
    s.SetEllipse(kPageWidth / 2.0, kPageHeight / 2.0, kPageWidth * 0.9, kPageHeight * 0.9, 0);
    return s;
}

// A 7-point star drawn in one stroke (every third tip), self-intersecting.
CShape PageStar()
{
    CShape s;
    const double r = kPageWidth * 0.45;
    for (int i = 0; i < 7; ++i) {
        const double a = -kPi / 2 + i * 3 * 2 * kPi / 7;
        s.points.push_back({kPageWidth / 2.0 + r * std::cos(a), kPageHeight / 2.0 + r * std::sin(a)});
    }
    return s;
}

// A hand-drawn lasso: a wobbly loop of 2000 points over most of the page.
CShape PageLasso()
{
    CShape s;
    for (int i = 0; i < 2000; ++i) {
        const double a = 2 * kPi * i / 2000;
        const double r = 0.42 + 0.04 * std::sin(9 * a) + 0.01 * std::sin(97 * a);
        s.points.push_back({kPageWidth / 2.0 + kPageWidth * r * std::cos(a),
                            kPageHeight / 2.0 + kPageHeight * r * std::sin(a)});
    }
    return s;
}

using TShapeMaker = CShape (*)();
const TShapeMaker kShapes[] = {PageEllipse, PageStar, PageLasso};
const char* const kShapeNames[] = {"ellipse", "7-point star", "2000-vertex lasso"};

void BM_ShapeMask(benchmark::State& state)
{
    const CShape shape = kShapes[state.range(0)]();
    const bool antialiased = state.range(1) != 0;
    CImageTile8 mask;
    BenchRequire(mask.Resize(kPageWidth, kPageHeight));
    for (auto _ : state) {
        state.PauseTiming();
        mask.FreeAllTiles();
        state.ResumeTiming();
        TShapeFillParam param;
        param.antialiasedEnds = antialiased;
        param.subSampled = antialiased;
        benchmark::DoNotOptimize(RasterizeShapeMaskNonZero(mask, shape, 255, 255, &param));
    }
    state.SetLabel(std::string(kShapeNames[state.range(0)]) + (antialiased ? ", antialiased" : ", plain"));
}
BENCHMARK(BM_ShapeMask)->ArgsProduct({{0, 1, 2}, {0, 1}})->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace vorn
