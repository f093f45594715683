// Exchange formats against ImageMagick's library (Magick++, benchmark only),
// side by side on the same files, both on one thread:
// - write and read of an A4 600 dpi 32-bit picture as PNG, JPEG, TIFF, TGA;
// - write and read of a PSD of 16 A4 600 dpi layers with PackBits (ours:
//   WritePsd / ReadPsdLayered with depth reduction; ImageMagick: the merged
//   image plus every layer).
// Files go to a folder under /tmp that the run removes.
#include <benchmark/benchmark.h>

#include <Magick++.h>

#include <cstdlib>
#include <list>
#include <memory>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

#include "bench_folder.h"
#include "document/manga_engine.h"
#include "imageio/jpeg_file.h"
#include "imageio/png_file.h"
#include "imageio/psd_layered_reader.h"
#include "imageio/psd_writer.h"
#include "imageio/tga_file.h"
#include "imageio/tiff_file.h"
#include "bench_require.h"
#include "magick_peer.h"

namespace vorn {
namespace {

// Under the sanitizers the benchmark only runs once as a test, for crashes:
// a page at 75 dpi keeps that quick.
#if defined(__SANITIZE_ADDRESS__)
constexpr int kPageScale = 8;
#else
constexpr int kPageScale = 1;
#endif
constexpr int kA4Width = 4960 / kPageScale;   // 210 mm at 600 dpi
constexpr int kA4Height = 7016 / kPageScale;  // 297 mm
constexpr int kPsdLayers = 16;

const std::string& Folder()
{
    static const std::string folder = MakeBenchFolder();
    return folder;
}

// An illustration-like picture: soft gradients, a few flat areas and lines,
// transparent margins.
const CImage32& Picture()
{
    static const std::unique_ptr<CImage32> picture = [] {
        auto p = std::make_unique<CImage32>(kA4Width, kA4Height);
        for (int y = 0; y < kA4Height; ++y) {
            TBpp32* row = p->GetPixelAddress(0, y);
            for (int x = 0; x < kA4Width; ++x) {
                const bool margin = x < 200 || x >= kA4Width - 200 || y < 200 || y >= kA4Height - 200;
                const bool line = (x + y / 3) % 97 < 3 || (x / 2 + y) % 151 < 2;
                const uint32_t r = (x * 255 / kA4Width), g = (y * 255 / kA4Height), b = ((x + y) / 64) % 2 ? 220 : 90;
                row[x] = margin ? 0 : line ? 0xFF101010u : MakeArgb(255, r, g, b);
            }
        }
        return p;
    }();
    return *picture;
}

const CImageTile32& PictureTiles()
{
    static const std::unique_ptr<CImageTile32> tiles = [] {
        auto t = std::make_unique<CImageTile32>();
        BenchRequire(t->CopyFromImage(Picture()));
        return t;
    }();
    return *tiles;
}

Magick::Image MagickPicture()
{
    OneThreadForMagick();
    const CImage32& p = Picture();
    return Magick::Image(p.width, p.height, "BGRA", Magick::CharPixel, p.pixels);
}

enum TFormat { kPng, kJpeg, kTiff, kTga };
const char* const kExtensions[] = {".png", ".jpg", ".tif", ".tga"};

std::string FilePath(TFormat f, const char* who) { return Folder() + who + kExtensions[f]; }

bool WriteOurs(TFormat f, const std::string& path)
{
    switch (f) {
    case kPng: return SavePngTile32Rgba(path, PictureTiles(), nullptr);
    case kJpeg: return SaveJpegImage32(Picture(), path, 80);
    case kTiff: return SaveTiffTile32(PictureTiles(), 600, path, nullptr);
    default: return SaveTgaImage32(Picture(), path);
    }
}

bool ReadOurs(TFormat f, const std::string& path)
{
    CImageTile32 tiles;
    CImage32 picture;
    switch (f) {
    case kPng: {
        CPngDecoder decoder;
        return decoder.Open(path) && PngToTile32(decoder, tiles, nullptr);
    }
    case kJpeg: return LoadJpegImage32(picture, path);
    case kTiff: {
        int resolution = 600, depth = 0;
        return LoadTiffTile(&tiles, nullptr, nullptr, &resolution, &depth, path, nullptr);
    }
    default: return LoadTgaImage32(picture, path);
    }
}

void WriteMagick(TFormat f, Magick::Image& image, const std::string& path)
{
    if (f == kJpeg) image.quality(80);
    if (f == kTiff) image.compressType(Magick::NoCompression);
    if (f == kTga) image.compressType(Magick::RLECompression);
    image.write(path);
}

void BM_Write(benchmark::State& state, TFormat f, bool magick)
{
    // The picture is made before the clock runs, for either writer.
    Magick::Image image;
    if (magick)
        image = MagickPicture();
    else
        PictureTiles();
    const std::string path = FilePath(f, magick ? "magick_w" : "ours_w");
    for (auto _ : state) {
        if (magick) {
            Magick::Image copy = image;
            WriteMagick(f, copy, path);
        } else if (!WriteOurs(f, path)) {
            state.SkipWithError("write failed");
        }
    }
    struct stat st;
    if (stat(path.c_str(), &st) == 0) state.counters["file_MB"] = static_cast<double>(st.st_size) / (1 << 20);
}

void BM_Read(benchmark::State& state, TFormat f, bool magick)
{
    // Both read the same file, written by us.
    const std::string path = FilePath(f, "shared");
    if (access(path.c_str(), R_OK) != 0 && !WriteOurs(f, path)) state.SkipWithError("write failed");
    if (magick) OneThreadForMagick();
    for (auto _ : state) {
        if (magick) {
            Magick::Image image;
            image.read(path);
            benchmark::DoNotOptimize(image.columns());
        } else if (!ReadOurs(f, path)) {
            state.SkipWithError("read failed");
        }
    }
}

// A comic page of 16 layers, each over the part of the page its panel
// takes: 8-bit ink layers of strokes in one quarter each, 1-bit screen-tone
// layers over half the page and 32-bit colour layers in one quarter.
CMangaEngine& PsdDocument()
{
    static const std::unique_ptr<CMangaEngine> doc = [] {
        auto e = std::make_unique<CMangaEngine>();
        BenchRequire(e->Reset(kA4Width, kA4Height));
        for (int i = 0; i < kPsdLayers; ++i) {
            int32_t index = 0;
            const int kind = i % 4 == 3 ? kLayer32 : i % 4 == 2 ? kLayer1 : kLayer8;
            CMangaLayer* l = kind == kLayer32 ? e->AddLayer32(&index) : kind == kLayer1 ? e->AddLayer1(&index)
                                                                                        : e->AddLayer8(&index);
            l->SetName("layer " + std::to_string(i));
            const int qx = (i % 2) * kA4Width / 2, qy = (i / 2 % 2) * kA4Height / 2;
            if (kind == kLayer8) {
                l->prop.color = 0xFF000000u | (0x204060u * i);
                for (int y = qy + 100; y < qy + kA4Height / 2 - 100; ++y)
                    for (int x = qx + 100; x < qx + kA4Width / 2 - 100; ++x)
                        if ((x * 3 + y * (i + 1)) % 211 < 4) l->image8.SetPixel(x, y, static_cast<uint8_t>(128 + (x + y) % 128));
            } else if (kind == kLayer1) {
                for (int y = qy; y < qy + kA4Height / 2; y += 8)
                    for (int x = (y / 8) % 2 * 4; x < kA4Width; x += 8) l->image1.SetPixel(x, y, 1);
            } else {
                for (int y = qy; y < qy + kA4Height / 2; ++y)
                    for (int x = qx; x < qx + kA4Width / 2; ++x)
                        l->image32.SetPixel(x, y, MakeArgb(((x / 40 + y / 40) % 3) ? 255 : 0, x * 255 / kA4Width, i * 15, 128));
            }
        }
        return e;
    }();
    return *doc;
}

void BM_PsdWrite(benchmark::State& state, bool magick)
{
    const std::string path = Folder() + (magick ? "magick_w.psd" : "ours_w.psd");
    CMangaEngine& doc = PsdDocument();
    std::list<Magick::Image> layers;
    if (magick) {
        OneThreadForMagick();
        const std::string source = Folder() + "shared.psd";
        if (access(source.c_str(), R_OK) != 0) WritePsd(source, doc, true, false, nullptr);
        try {
            Magick::readImages(&layers, source);
        } catch (const Magick::Exception& e) {
            state.SkipWithError(e.what());
        }
    }
    for (auto _ : state) {
        if (magick) {
            for (Magick::Image& image : layers) image.compressType(Magick::RLECompression);
            Magick::writeImages(layers.begin(), layers.end(), path);
        } else if (!WritePsd(path, doc, true, false, nullptr)) {
            state.SkipWithError("write failed");
        }
    }
}

void BM_PsdRead(benchmark::State& state, bool magick)
{
    const std::string path = Folder() + "shared.psd";
    if (access(path.c_str(), R_OK) != 0 && !WritePsd(path, PsdDocument(), true, false, nullptr))
        state.SkipWithError("write failed");
    if (magick) OneThreadForMagick();
    for (auto _ : state) {
        if (magick) {
            try {
                std::list<Magick::Image> layers;
                Magick::readImages(&layers, path);
                benchmark::DoNotOptimize(layers.size());
            } catch (const Magick::Exception& e) {
                state.SkipWithError(e.what());
                break;
            }
        } else {
            CMangaEngine doc;
            if (!ReadPsdLayered(path, doc, true, nullptr)) state.SkipWithError("read failed");
            benchmark::DoNotOptimize(doc.layers.count);
        }
    }
}

#define VORN_FORMAT_BENCH(format, name)                                                                  \
    BENCHMARK_CAPTURE(BM_Write, name##_ours, format, false)->Unit(benchmark::kMillisecond); \
    BENCHMARK_CAPTURE(BM_Write, name##_magick, format, true)->Unit(benchmark::kMillisecond); \
    BENCHMARK_CAPTURE(BM_Read, name##_ours, format, false)->Unit(benchmark::kMillisecond);  \
    BENCHMARK_CAPTURE(BM_Read, name##_magick, format, true)->Unit(benchmark::kMillisecond)

// The layered page first: after the single pictures ImageMagick's pixel
// cache accounting refuses it within the same process.
BENCHMARK_CAPTURE(BM_PsdWrite, ours, false)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_PsdWrite, magick, true)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_PsdRead, ours, false)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_PsdRead, magick, true)->Unit(benchmark::kMillisecond);
VORN_FORMAT_BENCH(kPng, png);
VORN_FORMAT_BENCH(kJpeg, jpeg);
VORN_FORMAT_BENCH(kTiff, tiff);
VORN_FORMAT_BENCH(kTga, tga);

}  // namespace
}  // namespace vorn
