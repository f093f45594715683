// Tiled-image operations at canvas scale: the undo tile packer, the mip
// halving and rectangle update, and the layer blit over a B4 600 dpi page.
#include <benchmark/benchmark.h>

#include <cmath>
#include <random>

#include "foundation/manga_mipmap.h"
#include "document/tile_packer.h"
#include "foundation/image_tile.h"
#include "foundation/mipmap.h"
#include "bench_require.h"

namespace vorn {
namespace {

constexpr int kB4Width = 6071;   // B4 at 600 dpi
constexpr int kB4Height = 8598;

// Antialiased black strokes over one tile, different per tile position.
void PaintTile(CImageTile32& img, int column, int row)
{
    CImage32* tile = img.GetTile(column, row);
    const double cx = 20 + (column * 37) % 90, cy = 30 + (row * 53) % 70;
    for (int y = 0; y < 128; ++y) {
        for (int x = 0; x < 128; ++x) {
            const double d1 = std::fabs(std::hypot(x - cx, y - cy) - 28.0);
            const double d2 = std::fabs((x - y * 0.6 - 15.0) / 1.17);
            const double cover = std::max(0.0, std::min(1.0, 1.8 - std::min(d1, d2 / 1.6)));
            tile->SetPixel(x, y, cover > 0 ? static_cast<uint32_t>(cover * 255) << 24 : 0);
        }
    }
}

// Paints the given share of the image's tiles, chosen at random.
void PaintShare(CImageTile32& img, double share)
{
    std::mt19937 rng(9);
    for (int r = 0; r < img.gridRows; ++r) {
        for (int c = 0; c < img.gridColumns; ++c) {
            if (share >= 1.0 || (rng() % 1000) < share * 1000) PaintTile(img, c, r);
        }
    }
}

void PackerPack(benchmark::State& state)
{
    CImageTile32 img;
    BenchRequire(img.Resize(2000, 2000));
    PaintShare(img, 1.0);
    for (auto _ : state) {
        CTilePacker32 packer(kPackFastLz);
        packer.Pack(img, NRECT(0, 0, 2000, 2000));
        benchmark::DoNotOptimize(packer.stream->data);
        state.counters["packed_MB"] = packer.MemorySize() / 1e6;
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * img.tileCount * CImageTile32::kTileBytes);
}
BENCHMARK(PackerPack)->Unit(benchmark::kMillisecond);

void PackerUnpack(benchmark::State& state)
{
    CImageTile32 img, back;
    BenchRequire(img.Resize(2000, 2000));
    BenchRequire(back.Resize(2000, 2000));
    PaintShare(img, 1.0);
    CTilePacker32 packer(kPackFastLz);
    packer.Pack(img, NRECT(0, 0, 2000, 2000));
    for (auto _ : state) {
        packer.Unpack(back);
        benchmark::DoNotOptimize(back.tiles[0]);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * img.tileCount * CImageTile32::kTileBytes);
}
BENCHMARK(PackerUnpack)->Unit(benchmark::kMillisecond);

void HalveOneTile(benchmark::State& state)
{
    CImageTile32 src, dst;
    BenchRequire(src.Resize(128, 128));
    BenchRequire(dst.Resize(64, 64));
    PaintTile(src, 0, 0);
    for (auto _ : state) {
        HalveTile32(&dst, &src);
        benchmark::DoNotOptimize(dst.tiles[0]);
    }
}
BENCHMARK(HalveOneTile)->Unit(benchmark::kMicrosecond);

// The chain update a brush stroke makes for one 128 x 128 rectangle of a
// painted B4 layer.
void UpdateMipmapRect(benchmark::State& state)
{
    CImageTile32 layer;
    BenchRequire(layer.Resize(kB4Width, kB4Height));
    for (int r = 20; r < 30; ++r) {
        for (int c = 20; c < 30; ++c) PaintTile(layer, c, r);
    }
    CMangaMipmap32 chain;
    chain.levels[0] = &layer;
    BenchRequire(chain.ResizeLevels());
    chain.Rebuild();
    for (auto _ : state) chain.UpdateRect(25 * 128, 25 * 128, 128, 128);
}
BENCHMARK(UpdateMipmapRect)->Unit(benchmark::kMicrosecond);

// A layer blended (mode 23) over a fully painted B4 canvas; argument: the
// share of the layer's tiles that are present, in per cent.
void BlendTileB4(benchmark::State& state)
{
    CImageTile32 layer, canvas;
    BenchRequire(layer.Resize(kB4Width, kB4Height));
    BenchRequire(canvas.Resize(kB4Width, kB4Height));
    PaintShare(layer, state.range(0) / 100.0);
    canvas.Fill(0xFFFFFFFFu);
    TBltDesc over;
    over.mode = kBlitOver;
    for (auto _ : state) canvas.BlendTile(over, 0, 0, layer);
    state.counters["tiles"] = layer.CountTiles();
}
BENCHMARK(BlendTileB4)->Arg(10)->Arg(100)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace vorn
