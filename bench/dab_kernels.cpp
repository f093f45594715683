// Dabs per second of the coverage and colour discs by radius, quality and
// options, with libmypaint's dab on its fixed-size tiled surface beside them
// (hardness 1, the same radius and opacity; one OpenMP thread, as our
// kernels run on one core). Positions cycle through fractional centres so
// that both draw rim pixels of every kind.
#include <benchmark/benchmark.h>

#include <omp.h>

extern "C" {
#include <mypaint-fixed-tiled-surface.h>
#include <mypaint-surface.h>
}

#include "brush/dab_disc.h"
#include "foundation/noise_image.h"
#include "bench_require.h"

namespace vorn {
namespace {

constexpr int kSide = 1024;
constexpr int kCentres = 16;
// Radii in hundredths: 1, 2.9, 3.1, 10, 50, 250.
constexpr int64_t kRadii[] = {100, 290, 310, 1000, 5000, 25000};
// Option bits of the argument.
constexpr int64_t kFallOff = 1, kSelection = 2, kDither = 4;

double CentreX(int i)
{
    return kSide / 2 + i * 0.37;
}
double CentreY(int i)
{
    return kSide / 2 + i * 0.61;
}

struct TDabScene {
    CImageTile8 selection;
    TDabScene()
    {
        FillNoiseImage();
        BenchRequire(selection.Resize(kSide, kSide));
        selection.Fill(200);
    }
};

TDabScene& Scene()
{
    static TDabScene scene;
    return scene;
}

// Times draw(target, selection, cx, cy, R, info) at the arguments' radius,
// quality and options.
template <class TTarget, class TInfo, class TDraw>
void TimeDisc(benchmark::State& state, TTarget& target, TInfo info, TDraw draw)
{
    const double R = state.range(0) / 100.0;
    const int64_t options = state.range(2);
    info.quality = static_cast<int>(state.range(1));
    info.fallOff = (options & kFallOff) != 0;
    info.dither = (options & kDither) != 0;
    const TDabSelection sel{(options & kSelection) ? &Scene().selection : nullptr, 0, 0};
    BenchRequire(target.Resize(kSide, kSide));
    int i = 0;
    for (auto _ : state) {
        draw(target, sel, CentreX(i), CentreY(i), R, info);
        i = (i + 1) % kCentres;
    }
    state.SetItemsProcessed(state.iterations());
}

void CoverageDisc(benchmark::State& state)
{
    CImageTile8 mask;
    TDabMaskInfo info;
    info.value = 255;
    info.maximumMode = 1;
    TimeDisc(state, mask, info, DrawCoverageDisc);
}

void ColorDisc(benchmark::State& state)
{
    CImageTile32 layer;
    TDabColorInfo info;
    info.color = 0xFF204080;
    info.opacity = 200;
    TimeDisc(state, layer, info, DrawColorDisc);
}

void MypaintDab(benchmark::State& state)
{
    const float R = static_cast<float>(state.range(0) / 100.0);
    omp_set_num_threads(1);  // libmypaint renders a dab's tiles with OpenMP; one thread, as ours
    MyPaintFixedTiledSurface* fixed = mypaint_fixed_tiled_surface_new(kSide, kSide);
    MyPaintSurface* surface = mypaint_fixed_tiled_surface_interface(fixed);
    int i = 0;
    for (auto _ : state) {
        mypaint_surface_begin_atomic(surface);
        mypaint_surface_draw_dab(surface, static_cast<float>(CentreX(i)), static_cast<float>(CentreY(i)), R, 0, 0, 0,
                                 1.0f, 1.0f, 1.0f, 1.0f, 0.0f, 0.0f, 0.0f);
        mypaint_surface_end_atomic(surface, nullptr);
        i = (i + 1) % kCentres;
    }
    state.SetItemsProcessed(state.iterations());
    mypaint_surface_unref(surface);
}

void DiscArguments(benchmark::internal::Benchmark* b)
{
    for (int64_t r : kRadii)
        for (int64_t q : {5, 11})
            for (int64_t options : {int64_t(0), kFallOff, kSelection, kDither, kFallOff | kSelection | kDither})
                b->Args({r, q, options});
    b->ArgNames({"R_x100", "quality", "options"});
}

void PeerArguments(benchmark::internal::Benchmark* b)
{
    for (int64_t r : kRadii) b->Args({r});
    b->ArgNames({"R_x100"});
}

BENCHMARK(CoverageDisc)->Apply(DiscArguments);
BENCHMARK(ColorDisc)->Apply(DiscArguments);
BENCHMARK(MypaintDab)->Apply(PeerArguments);

}  // namespace
}  // namespace vorn
