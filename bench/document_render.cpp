// Compositing and cache refresh of a B4 page at 600 dpi.
#include <benchmark/benchmark.h>

#include <memory>

#include "bench_hash.h"
#include "document/halftone.h"
#include "document/manga_engine.h"
#include "foundation/engine_env.h"
#include "foundation/image_tile.h"
#include "bench_require.h"

namespace vorn {
namespace {

// B4 is 257 x 364 mm, which at 600 dpi gives 6071 x 8598 pixels, about 52.2 million, so a 32-bit
// image of the page takes roughly 209 MB.
constexpr int kPageWidth = 6071;
constexpr int kPageHeight = 8598;

// Fills the tiles of a layer image; `everyTenth` keeps one tile in ten.
template <class TTiled, class TPixel>
void Paint(TTiled& image, bool everyTenth, TPixel pixel)
{
    // Whole tiles are painted without clipping to the page size, and a skipped tile is never asked
    // for with GetTile.
    for (int r = 0; r < image.gridRows; ++r) {
        for (int c = 0; c < image.gridColumns; ++c) {
            // The choice depends on the tile's column and row alone, so sparse layers of the same
            // grid keep the same tiles in every run and overlap one another there.
            if (everyTenth && Hash(c * 7919 + r) % 10 != 0) continue;
            auto* tile = image.GetTile(c, r);
            for (int y = 0; y < kTileSide; ++y)
                for (int x = 0; x < kTileSide; ++x)
                    pixel(*tile, x, y, Hash((r * kTileSide + y) * 65536 + c * kTileSide + x));
        }
    }
}

// Painting with straight alpha: mostly opaque, some soft edges, some holes.
void PaintColour(CMangaLayer& layer, bool sparse)
{
    // The two low bits of the hash pick the alpha: 0 gives a hole, 1 a random alpha from bits 8 to
    // 15, 2 and 3 full opacity, so about half the pixels are opaque. For example h = 0x12345679
    // ends in 1, takes alpha 0x56 and is stored as 0x56345679.
    Paint(layer.image32, sparse, [](CImage32& tile, int x, int y, uint32_t h) {
        const uint32_t alpha = (h & 3) == 0 ? 0 : (h & 3) == 1 ? (h >> 8) & 0xFF : 0xFF;
        tile.SetPixel(x, y, (alpha << 24) | (h & 0xFFFFFF));
    });
}

void PaintInk(CMangaLayer& layer, bool sparse)
{
    Paint(layer.image8, sparse, [](CImage8& tile, int x, int y, uint32_t h) { tile.SetPixel(x, y, h & 0xFF); });
}

void PaintBits(CMangaLayer& layer, bool sparse)
{
    Paint(layer.image1, sparse, [](CImage1& tile, int x, int y, uint32_t h) { tile.SetPixel(x, y, h & 1); });
}

// What a layer of the page holds. Dense kinds paint every tile and sparse ones about a tenth; the
// multiply, add and inverse kinds are sparse 32-bit layers that differ only in their mode.
enum TLayerKind {
    kDense32, kSparse32, kSparseMultiply, kSparseAdd, kSparseInverse,
    kDense8, kSparse8, kDenseHalftone, kSparseHalftone, kDense1, kSparse1, kEmpty32,
};

void AddLayer(CMangaEngine& doc, TLayerKind kind)
{
    // Dense kinds are listed by name, so a kind added to the enum is painted sparse unless it is
    // named here too, and it needs a case below to add a layer at all.
    const bool sparse = kind != kDense32 && kind != kDense8 && kind != kDenseHalftone && kind != kDense1;
    CMangaLayer* layer = nullptr;
    switch (kind) {
    case kDense32: case kSparse32: case kSparseMultiply: case kSparseAdd: case kSparseInverse: case kEmpty32:
        layer = doc.AddLayer32(nullptr);
        if (kind != kEmpty32) PaintColour(*layer, sparse);
        layer->prop.mode = kind == kSparseMultiply ? kLayerMultiply
                         : kind == kSparseAdd      ? kLayerAdd
                         : kind == kSparseInverse  ? kLayerInverse
                                                   : kLayerNormal;
        break;
    case kDense8: case kSparse8: case kDenseHalftone: case kSparseHalftone:
        layer = doc.AddLayer8(nullptr);
        layer->prop.color = 0xFF2040A0;
        PaintInk(*layer, sparse);
        if (kind == kDenseHalftone || kind == kSparseHalftone) {
            layer->SetHalftone(kHalftoneCircle, 60);
            // The halftone is brought up to date here, during the set-up, after the ink is
            // painted.
            layer->UpdateHalftone();
        }
        break;
    case kDense1: case kSparse1:
        layer = doc.AddLayer1(nullptr);
        layer->prop.color = 0xFF803010;
        PaintBits(*layer, sparse);
        break;
    }
}

// Builds the page that the benchmarks composite or refresh, adding layers in the order of the
// list. An empty list adds none.
std::unique_ptr<CMangaEngine> MakePage(std::initializer_list<TLayerKind> kinds)
{
    // The level is detected again for each page, so a benchmark does not depend on a value left by
    // one that ran before.
    GetEngineEnv().cpuLevel = 0;
    DetectCpuLevel(&GetEngineEnv().cpuLevel);
    auto doc = std::make_unique<CMangaEngine>();
    BenchRequire(doc->Reset(kPageWidth, kPageHeight));
    for (TLayerKind kind : kinds) AddLayer(*doc, kind);
    return doc;
}

void RenderPage(benchmark::State& state, std::initializer_list<TLayerKind> kinds)
{
    auto doc = MakePage(kinds);
    CImage32 target(kPageWidth, kPageHeight);
    target.Fill(0);  // page the target in before timing
    for (auto _ : state) {
        doc->RenderToImage(target, TCompositeOptions(), nullptr);
        benchmark::DoNotOptimize(target.pixels[0]);
    }
    // The counter is the time per page pixel and layer: the rate multiplies the units by the
    // iterations, and the inversion turns units per second into seconds per unit. Eight layers
    // make 417.6 million units, so a render of one second shows about 2.4 ns. A sparse layer
    // counts with its full page area, and the list must not be empty or the units would be zero.
    const double units = static_cast<double>(kPageWidth) * kPageHeight * kinds.size();
    state.counters["per_px_layer"] =
        benchmark::Counter(units, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void BM_RenderToImage_1Layer(benchmark::State& state) { RenderPage(state, {kDense32}); }

void BM_RenderToImage_Dense32Normal4(benchmark::State& state)
{
    // Four layers of one kind, to set against the single-layer figure for the cost of each further
    // layer.
    RenderPage(state, {kDense32, kDense32, kDense32, kDense32});
}

void BM_RenderToImage_8Layers(benchmark::State& state)
{
    RenderPage(state, {kDense32, kDense8, kSparseHalftone, kSparseMultiply, kSparseAdd, kSparseInverse, kDense1,
                       kSparse8});
}

void BM_RenderToImage_32Layers(benchmark::State& state)
{
    // Four dense layers come first, then 28 sparse ones.
    RenderPage(state, {kDense32,       kDense8,        kDenseHalftone, kDense1,        kSparse32,
                       kSparseMultiply, kSparseAdd,     kSparseInverse, kSparse8,       kSparseHalftone,
                       kSparse1,       kSparse32,      kSparseMultiply, kSparseAdd,    kSparseInverse,
                       kSparse8,       kSparseHalftone, kSparse1,       kSparse32,      kSparseMultiply,
                       kSparseAdd,     kSparseInverse, kSparse8,       kSparseHalftone, kSparse1,
                       kSparse32,      kSparse8,       kSparse1,       kSparse32,      kSparse8,
                       kSparse1,       kSparse32});
}

// Layers without a single tile: what an absent tile costs.
void BM_RenderToImage_EmptyLayers(benchmark::State& state)
{
    RenderPage(state, {kEmpty32, kEmpty32, kEmpty32, kEmpty32, kEmpty32, kEmpty32, kEmpty32, kEmpty32});
}

// The background fill and band copies alone, for reference.
void BM_RenderToImage_NoLayer(benchmark::State& state)
{
    auto doc = MakePage({});
    CImage32 target(kPageWidth, kPageHeight);
    target.Fill(0);
    for (auto _ : state) doc->RenderToImage(target, TCompositeOptions(), nullptr);
    // Counted per page pixel only, since a page without layers would make the per-layer units
    // zero.
    state.counters["per_px"] = benchmark::Counter(static_cast<double>(kPageWidth) * kPageHeight,
                                                  benchmark::Counter::kIsIterationInvariantRate |
                                                      benchmark::Counter::kInvert);
}

// One tile's change refreshed on a page-sized layer of each kind.
void UpdateOneTile(benchmark::State& state, TLayerKind kind)
{
    auto doc = MakePage({kind});
    CMangaLayer* layer = doc->GetActiveLayer();
    // The whole layer is refreshed once before timing, so the loop measures the repeated refresh
    // of a single tile.
    layer->Update();
    // Column 24, row 32 of the tile grid. The callers pass dense kinds, so this tile is painted.
    const int x = 24 * kTileSide, y = 32 * kTileSide;
    for (auto _ : state) layer->UpdateRect(x, y, kTileSide, kTileSide);
}

void BM_UpdateRect_32(benchmark::State& state) { UpdateOneTile(state, kDense32); }
void BM_UpdateRect_8(benchmark::State& state) { UpdateOneTile(state, kDense8); }
void BM_UpdateRect_8Halftone(benchmark::State& state) { UpdateOneTile(state, kDenseHalftone); }
void BM_UpdateRect_1(benchmark::State& state) { UpdateOneTile(state, kDense1); }

void BM_UpdateRect_Vector(benchmark::State& state)
{
    auto doc = MakePage({});
    CMangaLayer* layer = doc->AddLayerVector(nullptr);
    // 200 x 283 keeps the page's proportions: 200 * 8598 / 6071 is about 283.
    doc->SetThumbnailSize(200, 283);
    for (int i = 0; i < 20; ++i) {
        CMangaVector* rect = doc->AddVectorObject(layer, i);
        rect->prop.kind = kVectorRect;
        // The rectangles step diagonally down the page, from 0, 0 to 4750, 6650 for the last.
        rect->box.Set(i * 250, i * 350, 1000, 800);
    }
    for (auto _ : state) layer->UpdateRect(24 * kTileSide, 32 * kTileSide, kTileSide, kTileSide);
}

void BM_HalftoneBuild_600dpi_60lpi(benchmark::State& state)
{
    CHalftoneData screen;
    // The same object is rebuilt each time. At 600 dpi and 60 lines per inch, a screen line
    // repeats every 10 pixels.
    for (auto _ : state) screen.Build(kHalftoneCircle, 60, 600);
}

void BM_HalftoneBuild_Coarsest(benchmark::State& state)
{
    CHalftoneData screen;
    // Here a line repeats every 2400 / 5 = 480 pixels, 48 times the period of the case above.
    for (auto _ : state) screen.Build(kHalftoneCircle, 5, 2400);
}

BENCHMARK(BM_RenderToImage_NoLayer)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RenderToImage_1Layer)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RenderToImage_Dense32Normal4)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RenderToImage_8Layers)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RenderToImage_32Layers)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RenderToImage_EmptyLayers)->Unit(benchmark::kMillisecond);
// Refreshes of one tile are shown in microseconds, whole-page renders and screen builds in
// milliseconds.
BENCHMARK(BM_UpdateRect_32)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_UpdateRect_8)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_UpdateRect_8Halftone)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_UpdateRect_1)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_UpdateRect_Vector)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_HalftoneBuild_600dpi_60lpi)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_HalftoneBuild_Coarsest)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace vorn
