// Save and open of a 16-layer A4 page at 600 dpi (4961 x 7016: six 32-bit,
// six 8-bit and four 1-bit layers, half of every layer's tiles painted with
// line art and flat colour) as the .kel pair and as the .kep single file:
// time, file size and the peak memory the operation adds above the document
// it starts from. Beside them, zlib alone compressing the same tiles at the
// same level: the ceiling of the format, since every tile goes through one
// deflate call.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>
#include <zlib.h>

#include "bench_folder.h"
#include "bench_memory.h"
#include "painted_tiles.h"
#include "document/manga_engine.h"
#include "files/document_thumbnail.h"
#include "files/native_document.h"
#include "files/single_file.h"
#include "foundation/image_tile.h"
#include "platform/file_status.h"
#include "view/manga_system.h"
#include "view/manga_view.h"
#include "view/snap_settings.h"
#include "bench_require.h"

namespace {

using namespace vorn;

constexpr int kWidth = 4961, kHeight = 7016;
constexpr int kLayers32 = 6, kLayers8 = 6, kLayers1 = 4;

// The page: every layer painted in the tiles of one colour of a
// checkerboard, alternating by layer.
CMangaEngine& Page()
{
    static std::unique_ptr<CMangaEngine> doc;
    if (doc) return *doc;
    doc.reset(new CMangaEngine);
    BenchRequire(doc->Reset(kWidth, kHeight));
    const std::vector<std::vector<uint8_t>> tiles = CoverageTiles();
    for (int i = 0; i < kLayers32 + kLayers8 + kLayers1; ++i) {
        CMangaLayer* layer = i < kLayers32              ? doc->AddLayer32(nullptr)
                             : i < kLayers32 + kLayers8 ? doc->AddLayer8(nullptr)
                                                        : doc->AddLayer1(nullptr);
        const uint32_t colour = 0x00203040u + 0x00101010u * i;
        if (layer->kind == kLayer32) PaintCheckerTiles(layer->image32, i, colour, tiles);
        if (layer->kind == kLayer8) PaintCheckerTiles(layer->image8, i, colour, tiles);
        if (layer->kind == kLayer1) PaintCheckerTiles(layer->image1, i, colour, tiles);
        layer->Update();
    }
    // The saves render their thumbnails as the program does, through the
    // view. The program has shown the page, and so built its reduced levels,
    // before a person saves it: built here once, they are not charged to
    // whichever save runs first.
    SetDocumentImageRenderer(RenderDocumentImage);
    int w = 0, h = 0;
    ThumbnailSize(kWidth, kHeight, w, h);
    CImage32 thumb(w, h);
    RenderDocumentImage(*doc, thumb);
    return *doc;
}

const std::string& Folder()
{
    static const std::string folder = MakeBenchFolder();
    return folder;
}

// Runs `op` per iteration and reports the peak resident memory it added
// above the resident memory before it, and the file size.
template <class TOp>
void Measure(benchmark::State& state, const std::string& file, TOp op)
{
    double peakMb = 0;
    for (auto _ : state) {
        ResetPeak();
        const long before = StatusKb("VmRSS:");
        if (!op()) state.SkipWithError("the operation failed");
        peakMb = std::max(peakMb, (StatusKb("VmHWM:") - before) / 1024.0);
    }
    state.counters["peak_added_MB"] = peakMb;
    state.counters["file_MB"] = static_cast<double>(GetFileSizeOf(file)) / (1 << 20);
}

void BM_SavePair(benchmark::State& state)
{
    CMangaEngine& doc = Page();
    const std::string path = Folder() + "page.kel";
    Measure(state, NativeBinaryPath(path), [&] { return SaveNativeDocument(doc, path, nullptr); });
}

void BM_SaveSingleFile(benchmark::State& state)
{
    CMangaEngine& doc = Page();
    const std::string path = Folder() + "page.kep";
    Measure(state, path, [&] { return SaveSingleFileDocument(doc, path, nullptr); });
}

void BM_OpenPair(benchmark::State& state)
{
    const std::string path = Folder() + "page.kel";
    if (!PathExists(path)) SaveNativeDocument(Page(), path, nullptr);
    Measure(state, NativeBinaryPath(path), [&] {
        CMangaEngine doc;
        return LoadNativeDocument(doc, path, nullptr, nullptr);
    });
}

void BM_OpenSingleFile(benchmark::State& state)
{
    const std::string path = Folder() + "page.kep";
    if (!PathExists(path)) SaveSingleFileDocument(Page(), path, nullptr);
    Measure(state, path, [&] {
        CMangaEngine doc;
        return LoadSingleFileDocument(doc, path, nullptr, nullptr);
    });
}

// Open followed by the first picture at zoom 1/3, drawn from the reduced
// levels as the view draws it: what a person waits for before the page
// shows.
void BM_OpenPairThenDrawAtThird(benchmark::State& state)
{
    const std::string path = Folder() + "page.kel";
    if (!PathExists(path)) SaveNativeDocument(Page(), path, nullptr);
    CImage32 picture(kWidth / 3, kHeight / 3);
    Measure(state, NativeBinaryPath(path), [&] {
        CMangaEngine doc;
        if (!LoadNativeDocument(doc, path, nullptr, nullptr)) return false;
        CMangaSystem system;
        TSnapSettings snap;
        CMangaView view;
        view.Attach(&doc, &snap, &system);
        view.RenderDocumentAtZoom(picture, 1.0 / 3);
        return true;
    });
}

// A file of a few kilobytes declaring the most layers of the largest canvas,
// all empty: opening it must cost what it holds, not what it declares.
void BM_OpenEmptyLayersOfTheLargestCanvas(benchmark::State& state)
{
    const std::string path = Folder() + "empty.kep";
    if (!PathExists(path)) {
        CMangaEngine doc;
        BenchRequire(doc.Reset(kMaxCanvasSide, kMaxCanvasSide));
        while (doc.layers.count < kMaxLayers && doc.AddLayer32(nullptr)) {
        }
        SaveSingleFileDocument(doc, path, nullptr);
    }
    Measure(state, path, [&] {
        CMangaEngine doc;
        return LoadSingleFileDocument(doc, path, nullptr, nullptr);
    });
}

// zlib alone: every present tile of every layer packed at the default
// level, the same work the tile streams hand to the compressor. One stream
// state serves every tile, reset between them (the bytes of compress2):
// a state made per tile comes from fresh pages of its own whenever the
// allocator has not yet met a larger block, which made the figure depend on
// the benchmarks run before it.
void BM_ZlibTilesAlone(benchmark::State& state)
{
    CMangaEngine& doc = Page();
    std::vector<uint8_t> out(compressBound(kTileSide * kTileSide * 4));
    z_stream zs = {};
    BenchRequire(deflateInit(&zs, Z_DEFAULT_COMPRESSION) == Z_OK, "a zlib stream state");
    size_t total = 0;
    for (auto _ : state) {
        total = 0;
        for (int i = 0; i < doc.layers.count; ++i) {
            const CMangaLayer& layer = *doc.GetLayer(i);
            auto run = [&](const auto& image) {
                using TTiled = std::decay_t<decltype(image)>;
                for (int r = 0; r < image.gridRows; ++r) {
                    for (int c = 0; c < image.gridColumns; ++c) {
                        const auto* tile = image.PeekTile(c, r);
                        if (!tile) continue;
                        deflateReset(&zs);
                        zs.next_in = const_cast<Bytef*>(TTiled::TileRow(tile, 0));
                        zs.avail_in = TTiled::kTileBytes;
                        zs.next_out = out.data();
                        zs.avail_out = static_cast<uInt>(out.size());
                        deflate(&zs, Z_FINISH);
                        total += zs.total_out;
                    }
                }
            };
            if (layer.kind == kLayer32) run(layer.image32);
            if (layer.kind == kLayer8) run(layer.image8);
            if (layer.kind == kLayer1) run(layer.image1);
        }
        benchmark::DoNotOptimize(total);
    }
    deflateEnd(&zs);
    state.counters["packed_MB"] = static_cast<double>(total) / (1 << 20);
}

// The thumbnail alone: the full composite reduced to 256 pixels, part of
// every save.
void BM_Thumbnail(benchmark::State& state)
{
    CMangaEngine& doc = Page();
    int w = 0, h = 0;
    ThumbnailSize(doc.width, doc.height, w, h);
    CImage32 thumb(w, h);
    for (auto _ : state) RenderDocumentThumbnail(doc, thumb);
}

// The same through the canvas view's reduced-scale render, which the
// program installs for its saves.
void BM_ThumbnailByView(benchmark::State& state)
{
    CMangaEngine& doc = Page();
    int w = 0, h = 0;
    ThumbnailSize(doc.width, doc.height, w, h);
    CImage32 thumb(w, h);
    for (auto _ : state) RenderDocumentImage(doc, thumb);
}

// zlib alone inflating those tiles again: the ceiling of the open side,
// before the document refreshes its mip levels, histograms and thumbnails.
void BM_UnzlibTilesAlone(benchmark::State& state)
{
    CMangaEngine& doc = Page();
    std::vector<std::vector<uint8_t>> packed;
    std::vector<uint8_t> out(compressBound(kTileSide * kTileSide * 4));
    for (int i = 0; i < doc.layers.count; ++i) {
        const CMangaLayer& layer = *doc.GetLayer(i);
        auto pack = [&](const auto& image) {
            using TTiled = std::decay_t<decltype(image)>;
            for (int r = 0; r < image.gridRows; ++r)
                for (int c = 0; c < image.gridColumns; ++c)
                    if (const auto* tile = image.PeekTile(c, r)) {
                        uLongf n = out.size();
                        compress2(out.data(), &n, TTiled::TileRow(tile, 0), TTiled::kTileBytes, Z_DEFAULT_COMPRESSION);
                        packed.emplace_back(out.begin(), out.begin() + n);
                    }
        };
        if (layer.kind == kLayer32) pack(layer.image32);
        if (layer.kind == kLayer8) pack(layer.image8);
        if (layer.kind == kLayer1) pack(layer.image1);
    }
    std::vector<uint8_t> tile(kTileSide * kTileSide * 4);
    for (auto _ : state) {
        for (const auto& p : packed) {
            uLongf n = tile.size();
            uncompress(tile.data(), &n, p.data(), p.size());
        }
        benchmark::DoNotOptimize(tile.data());
    }
}

BENCHMARK(BM_UnzlibTilesAlone)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_Thumbnail)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_ThumbnailByView)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_SavePair)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_SaveSingleFile)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_ZlibTilesAlone)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_OpenPair)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_OpenSingleFile)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_OpenPairThenDrawAtThird)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_OpenEmptyLayersOfTheLargestCanvas)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
