// Compression of single 128 x 128 32-bit tiles (64 KiB) of four kinds with
// FastLZ levels 1 and 2 and zlib level 1: MB/s both ways and the ratio.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstring>
#include <random>
#include <vector>
#include <zlib.h>

#include "foundation/fastlz.h"
#include "foundation/image_tile.h"

namespace {

constexpr size_t kTileBytes = vorn::kTileSide * vorn::kTileSide * 4;

// The second benchmark argument is cast straight to this type, so the order here must match the
// numbers in the argument lists at the end.
enum TileKind { kLineArt, kFlat, kEmpty, kNoise };

// Antialiased black strokes (arcs and a diagonal) on transparency, as a pen
// leaves them on an inking layer.
std::vector<uint32_t> LineArtTile()
{
    std::vector<uint32_t> px(vorn::kTileSide * vorn::kTileSide, 0);
    for (int y = 0; y < vorn::kTileSide; ++y) {
        for (int x = 0; x < vorn::kTileSide; ++x) {
            // Distance from the pixel to the outline of a circle of radius 30 around (40, 60),
            // zero on the outline itself.
            const double d1 = std::fabs(std::hypot(x - 40.0, y - 60.0) - 30.0);
            const double d2 = std::fabs(std::hypot(x - 100.0, y - 20.0) - 55.0);
            // Perpendicular distance to the line x = 0.7y + 10; 1.49 is 1 + 0.7 squared, which
            // turns the horizontal offset into a true distance.
            const double d3 = std::fabs((x - y * 0.7 - 10.0) / std::sqrt(1.49));
            // The nearest stroke wins. Dividing a distance widens its stroke: ink reaches 1.8
            // pixels from the first arc, 2.7 from the second and 3.6 from the diagonal.
            const double d = std::min(d1, std::min(d2 / 1.5, d3 / 2.0));
            // Full cover up to a distance of 0.8, then a linear fall to nothing at 1.8; a distance
            // of 1.3 gives 0.5, stored as alpha 127.
            const double cover = std::max(0.0, std::min(1.0, 1.8 - d));
            if (cover > 0) px[y * vorn::kTileSide + x] = static_cast<uint32_t>(cover * 255) << 24;
        }
    }
    return px;
}

std::vector<uint32_t> MakeTile(TileKind kind)
{
    switch (kind) {
    case kLineArt:
        return LineArtTile();
    case kFlat: return std::vector<uint32_t>(vorn::kTileSide * vorn::kTileSide, 0xFFE0C0A0u);
    case kEmpty: return std::vector<uint32_t>(vorn::kTileSide * vorn::kTileSide, 0);
    case kNoise:
        break;
    }
    // The fixed seed gives each method the same noise, so their results can be compared.
    std::mt19937 rng(1);
    std::vector<uint32_t> px(vorn::kTileSide * vorn::kTileSide);
    for (auto& p : px) p = rng();
    return px;
}

using Compressor = size_t (*)(const uint8_t*, size_t, uint8_t*, size_t);
using Decompressor = size_t (*)(const uint8_t*, size_t, uint8_t*, size_t);

// The output capacity goes unused because the FastLZ call takes none; the caller must supply a
// buffer large enough for data that grows.
size_t Fast1(const uint8_t* in, size_t n, uint8_t* out, size_t)
{
    return static_cast<size_t>(vorn::FastLzCompress1(in, static_cast<int32_t>(n), out));
}
size_t Fast2(const uint8_t* in, size_t n, uint8_t* out, size_t)
{
    return static_cast<size_t>(vorn::FastLzCompress2(in, static_cast<int32_t>(n), out));
}
size_t FastDecode(const uint8_t* in, size_t n, uint8_t* out, size_t cap)
{
    return static_cast<size_t>(
        vorn::FastLzDecompress(in, static_cast<int32_t>(n), out, static_cast<int32_t>(cap)));
}
size_t Zlib1(const uint8_t* in, size_t n, uint8_t* out, size_t cap)
{
    // zlib reads the capacity from len and writes the produced size back to it; a failure is
    // reported as 0 bytes.
    uLongf len = cap;
    return compress2(out, &len, in, n, 1) == Z_OK ? len : 0;
}
size_t ZlibDecode(const uint8_t* in, size_t n, uint8_t* out, size_t cap)
{
    uLongf len = cap;
    return uncompress(out, &len, in, n) == Z_OK ? len : 0;
}

// A pair must belong together, since Decompress feeds the output of one to the other.
struct Method {
    Compressor compress;
    Decompressor decompress;
};
const Method kMethods[] = {{Fast1, FastDecode}, {Fast2, FastDecode}, {Zlib1, ZlibDecode}};

void Compress(benchmark::State& state)
{
    const auto tile = MakeTile(static_cast<TileKind>(state.range(1)));
    const Method& m = kMethods[state.range(0)];
    // Twice the tile size leaves room for noise, which can come out larger than it went in.
    std::vector<uint8_t> out(2 * kTileBytes);
    const auto* in = reinterpret_cast<const uint8_t*>(tile.data());
    size_t packed = 0;
    for (auto _ : state) {
        packed = m.compress(in, kTileBytes, out.data(), out.size());
        benchmark::DoNotOptimize(out.data());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * kTileBytes));
    state.counters["ratio"] = static_cast<double>(kTileBytes) / static_cast<double>(packed);
}

void Decompress(benchmark::State& state)
{
    const auto tile = MakeTile(static_cast<TileKind>(state.range(1)));
    const Method& m = kMethods[state.range(0)];
    std::vector<uint8_t> packed(2 * kTileBytes), back(kTileBytes);
    const auto* in = reinterpret_cast<const uint8_t*>(tile.data());
    // Packed once, outside the timed loop, so that only decoding is measured.
    const size_t n = m.compress(in, kTileBytes, packed.data(), packed.size());
    for (auto _ : state) {
        const size_t got = m.decompress(packed.data(), n, back.data(), back.size());
        benchmark::DoNotOptimize(got);
    }
    if (std::memcmp(back.data(), in, kTileBytes) != 0) state.SkipWithError("round trip differs");
    // Counts unpacked bytes, as Compress does, so the two speeds share one scale whatever the
    // ratio.
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * kTileBytes));
}

// Arguments: method (0 FastLZ level 1, 1 FastLZ level 2, 2 zlib level 1) and
// tile kind (0 line art, 1 flat colour, 2 empty, 3 noise).
BENCHMARK(Compress)->ArgNames({"method", "tile"})->ArgsProduct({{0, 1, 2}, {0, 1, 2, 3}});
BENCHMARK(Decompress)->ArgNames({"method", "tile"})->ArgsProduct({{0, 1, 2}, {0, 1, 2, 3}});

}  // namespace
