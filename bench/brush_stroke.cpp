// The dab renderer as a person feels it: the time of each DrawLatest call
// while a stroke is drawn (one call per pointer sample; the worst one must
// fit a 240 Hz frame), and the full redraw of a finished stroke.
//
// Each stroke is drawn as often as the run's time allows. worst_ms is the
// slowest sample of the stroke, each sample taken at its best over the
// repetitions, so that a moment the machine gave to another process does not
// count as the renderer's; raw_worst_ms is the slowest single call seen.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <vector>

#include "brush/manga_brush.h"
#include "foundation/noise_image.h"
#include "bench_require.h"

namespace vorn {
namespace {

constexpr int kLayerW = 2400, kLayerH = 1400;
// Pointer samples of the live stroke: 14 pixels apart along a wave.
constexpr int kLiveSamples = 120;
constexpr double kSampleStep = 14.0;

struct TBenchTarget {
    CImageTile32 layer32, copy32, work32;
    CImageTile8 layer8, copy8, maskA, maskB;
    CImageTile1 layer1, copy1;

    TBenchTarget()
    {
        for (auto* t : {&layer32, &copy32, &work32}) BenchRequire(t->Resize(kLayerW, kLayerH));
        for (auto* t : {&layer8, &copy8, &maskA, &maskB}) BenchRequire(t->Resize(kLayerW, kLayerH));
        for (auto* t : {&layer1, &copy1}) BenchRequire(t->Resize(kLayerW, kLayerH));
    }
    // An empty layer, copy and masks, bound at a depth.
    void Reset(CMangaBrush& r, int depth)
    {
        for (auto* t : {&layer32, &copy32}) t->FreeAllTiles();
        for (auto* t : {&layer8, &copy8, &maskA, &maskB}) t->FreeAllTiles();
        for (auto* t : {&layer1, &copy1}) t->FreeAllTiles();
        if (depth == 32) r.SetTarget32(&layer32, &copy32, &maskA, &maskB, &work32, nullptr);
        if (depth == 8) r.SetTarget8(&layer8, &copy8, &maskA, &maskB, nullptr);
        if (depth == 1) r.SetTarget1(&layer1, &copy1, &maskA, &maskB, nullptr);
    }
};

TStrokePoint WavePoint(double x, double pressure)
{
    TStrokePoint p;
    p.x = x;
    p.y = kLayerH / 2 + 300 * std::sin(x / 250.0);
    p.pressure = pressure;
    return p;
}

double Ms(std::chrono::steady_clock::duration d)
{
    return std::chrono::duration<double, std::milli>(d).count();
}

// Arguments: kind, depth, radius.
void LiveSample(benchmark::State& state)
{
    FillNoiseImage();
    const int kind = static_cast<int>(state.range(0));
    const int depth = static_cast<int>(state.range(1));
    const double radius = static_cast<double>(state.range(2));
    TBenchTarget target;
    CBrushInfo brush;
    brush.type = static_cast<int8_t>(kind);
    brush.SetSizeAndPressure(2 * radius, 1, 0, 0.3);
    brush.alpha = kind == kRenderAirbrush ? 0.3 : 1.0;
    TBrushDrawParam param;
    param.size = brush.GetWidth(1.0);
    double rawWorst = 0, total = 0;
    int64_t calls = 0;
    std::vector<double> best(kLiveSamples, 1e300);
    for (auto _ : state) {
        CMangaBrush r;
        r.kind = static_cast<int8_t>(kind);
        target.Reset(r, depth);
        CBrushStroke stroke;
        stroke.SetBrushInfo(&brush);
        double strokeTime = 0;
        for (int i = 0; i < kLiveSamples; ++i) {
            stroke.AddPoint(WavePoint(100 + i * kSampleStep, 0.5 + 0.5 * std::sin(i * 0.1)), 1.0, true, false);
            NRECT rect;
            const auto start = std::chrono::steady_clock::now();
            r.DrawLatest(stroke, rect, param, true);
            const double ms = Ms(std::chrono::steady_clock::now() - start);
            rawWorst = std::max(rawWorst, ms);
            best[i] = std::min(best[i], ms);
            strokeTime += ms;
            ++calls;
        }
        total += strokeTime;
        state.SetIterationTime(strokeTime / 1000.0);
    }
    state.counters["worst_ms"] = *std::max_element(best.begin(), best.end());
    state.counters["raw_worst_ms"] = rawWorst;
    state.counters["mean_ms"] = calls ? total / calls : 0;
}

void LiveArguments(benchmark::internal::Benchmark* b)
{
    for (int64_t kind : {kRenderPen, kRenderAirbrush, kRenderWatercolor, kRenderEdgePen})
        for (int64_t depth : {32, 8, 1})
            for (int64_t radius : {5, 50, 250}) b->Args({kind, depth, radius});
    b->ArgNames({"kind", "depth", "R"});
}
BENCHMARK(LiveSample)->Apply(LiveArguments)->UseManualTime()->Unit(benchmark::kMillisecond);

// The end-of-stroke redraw of a pen stroke 3000 pixels long (points 5 pixels
// apart) from point 0, with the fine step of whole-stroke redraws.
void FullRedraw(benchmark::State& state)
{
    const double radius = static_cast<double>(state.range(0));
    TBenchTarget target;
    CBrushInfo brush;
    brush.SetSizeAndPressure(2 * radius, 1, 0, 0.3);
    TBrushDrawParam param;
    param.size = brush.GetWidth(1.0);
    CBrushStroke stroke;
    stroke.SetBrushInfo(&brush);
    double length = 0;
    TStrokePoint last = WavePoint(100, 0.5);
    stroke.AddPoint(last, 1.0, true, false);
    for (double x = 100; length < 3000;) {
        // Steps of about 5 pixels along the wave.
        x += 5.0 / std::sqrt(1 + std::pow(1.2 * std::cos(x / 250.0), 2));
        TStrokePoint p = WavePoint(x, 0.5 + 0.5 * std::sin(x * 0.01));
        length += std::hypot(p.x - last.x, p.y - last.y);
        stroke.AddPoint(p, 1.0, true, false);
        last = p;
    }
    for (auto _ : state) {
        CMangaBrush r;
        r.kind = kRenderPen;
        target.Reset(r, 32);
        NRECT rect;
        const auto start = std::chrono::steady_clock::now();
        r.DrawSegment(stroke, rect, param, 0, stroke.GetCount() - 1);
        state.SetIterationTime(Ms(std::chrono::steady_clock::now() - start) / 1000.0);
    }
    state.counters["points"] = stroke.GetCount();
}
BENCHMARK(FullRedraw)->Arg(1)->Arg(5)->Arg(50)->ArgName("R")->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace vorn
