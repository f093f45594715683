// How fast the readers of outside data refuse files made to cost them time
// or memory, through the calls the program's open and its tool windows use:
// - a few hundred bytes of arithmetic-coded JPEG declaring 26000 x 26000,
//   padded to 2,900 bytes after its end or by a comment segment, given a
//   gigabyte (the picture would take 2.7 GB; where the machine can give
//   that, it is the blank page it legally is and reads, which takes seconds);
// - a gigabyte of zeros named as a bitmap and as a Targa picture, opened and
//   read as a texture;
// - a texture set of eight such files: the first scan and the next;
// - a brush set of 30,000 records and a palette of a million entries.
// The big files are sparse, so that they cost no disk.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <fcntl.h>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

#include "bench_folder.h"
#include "bench_require.h"
#include "foundation/image32.h"
#include "foundation/image_tile.h"
#include "imageio/bmp_file.h"
#include "imageio/jpeg_file.h"
#include "imageio/tga_file.h"
#include "toolpanels/brush_set_file.h"
#include "toolpanels/palette_file.h"
#include "toolpanels/texture_library.h"

namespace vorn {
namespace {

constexpr off_t kHugeFileBytes = off_t{1} << 30;
constexpr uint64_t kMemoryGiven = uint64_t{1} << 30;
constexpr int kTexturesInSet = 8;
constexpr int kBrushRecords = 30000;
constexpr int kPaletteEntries = 1000000;
constexpr size_t kPaddedJpegBytes = 2900;

std::string Folder()
{
    static const std::string folder = MakeBenchFolder();
    return folder;
}

void WriteText(const std::string& path, const std::string& text)
{
    std::ofstream(path, std::ios::binary) << text;
}

// An XML file of `count` records under the root, each the head, its
// number and the tail.
void WriteRecords(const std::string& path, const char* root, const char* head, const char* tail, int count)
{
    std::ostringstream text;
    text << "<" << root << ">";
    for (int i = 0; i < count; ++i) text << head << i << tail;
    text << "</" << root << ">";
    WriteText(path, text.str());
}

// A sparse file of zeros of the given length.
void WriteZeros(const std::string& path, off_t bytes)
{
    const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    BenchRequire(fd >= 0 && ftruncate(fd, bytes) == 0, "a sparse file");
    close(fd);
}

// The fuzz corpus's arithmetic-coded picture that declares far more than
// its data holds, padded after its end marker or by a comment segment
// right after its start marker.
std::string PaddedJpeg(bool byComment)
{
    std::ifstream in(std::string(VORN_FUZZ_CORPUS) + "/jpeg_reader/arithmetic-huge-picture-little-data.jpg",
                     std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    BenchRequire(bytes.size() > 2 && bytes.size() < kPaddedJpegBytes, "the corpus picture");
    const size_t padding = kPaddedJpegBytes - bytes.size();
    if (!byComment) return bytes + std::string(padding, '\0');
    const size_t length = padding - 2;  // the marker's two bytes, then its length counts itself
    std::string comment = "\xFF\xFE";
    comment += static_cast<char>(length >> 8);
    comment += static_cast<char>(length & 0xFF);
    comment += std::string(length - 2, 'x');
    return bytes.substr(0, 2) + comment + bytes.substr(2);
}

void BM_PaddedJpegRefused(benchmark::State& state, bool byComment)
{
    const std::string path = Folder() + (byComment ? "comment.jpg" : "after.jpg");
    WriteText(path, PaddedJpeg(byComment));
    for (auto _ : state) {
        CImage32 picture;
        if (LoadJpegImage32(picture, path, kMemoryGiven)) state.SkipWithError("the padded picture read");
    }
}

void BM_GigabyteOfZerosRefused(benchmark::State& state, const char* extension, bool asTexture)
{
    const std::string path = Folder() + "zeros" + extension;
    WriteZeros(path, kHugeFileBytes);
    for (auto _ : state) {
        bool read = false;
        if (asTexture) {
            CImage32 texture;
            read = LoadTextureImage(texture, path);
        } else if (std::string(extension) == ".bmp") {
            CImageTile32 image;
            read = LoadBmpTile32(image, path, nullptr);
        } else {
            CImage32 picture;
            read = LoadTgaImage32(picture, path);
        }
        if (read) state.SkipWithError("a file of zeros read");
    }
}

// A texture set of eight gigabytes of zeros, half named as bitmaps and half
// as Targa pictures; `again` times the scans after the first.
void BM_TextureScanOfZeros(benchmark::State& state, bool again)
{
    const std::string program = Folder() + (again ? "again/" : "first/");
    mkdir(program.c_str(), 0755);
    CTextureLibrary library;
    library.programFolder = program;
    BenchRequire(EnsureTextureFolder(TextureFolder(program, 0)), "a texture folder");
    for (int i = 0; i < kTexturesInSet; ++i)
        WriteZeros(TextureFolder(program, 0) + "zeros" + std::to_string(i) + (i % 2 ? ".tga" : ".bmp"), kHugeFileBytes);
    if (again) library.Scan(0);
    for (auto _ : state) {
        if (!again) {
            state.PauseTiming();
            library = CTextureLibrary();
            library.programFolder = program;
            state.ResumeTiming();
        }
        library.Scan(0);
    }
    if (library.problems.size() != kTexturesInSet) state.SkipWithError("not every file was refused");
}

void BM_BrushSetOfThirtyThousand(benchmark::State& state)
{
    const std::string path = Folder() + "brush.xml";
    WriteRecords(path, "Brushes", "<Brush name=\"b", "\" R=\"3\"/>", kBrushRecords);
    for (auto _ : state) {
        TBrushList brushes;
        benchmark::DoNotOptimize(LoadBrushSetXml(path, brushes));
    }
}

// One record whose attributes fill the whole file the brush window reads.
void BM_BrushWithAFileOfAttributes(benchmark::State& state)
{
    const std::string path = Folder() + "brushA.xml";
    std::string text = "<Brushes><Brush";
    for (int i = 0; text.size() + 32 < kMaxBrushSetFileBytes; ++i) text += " a" + std::to_string(i) + "=\"\"";
    WriteText(path, text + "/></Brushes>");
    for (auto _ : state) {
        TBrushList brushes;
        if (!LoadBrushSetXml(path, brushes).damaged) state.SkipWithError("the record was taken");
    }
}

void BM_PaletteOfAMillion(benchmark::State& state)
{
    const std::string path = Folder() + "palette.xml";
    WriteRecords(path, "Palette", "<Color r=\"1\" g=\"2\" b=\"3\" name=\"c", "\"/>", kPaletteEntries);
    for (auto _ : state) {
        TPaletteList palette;
        if (LoadPaletteXml(path, palette)) state.SkipWithError("a million entries were taken");
    }
}

BENCHMARK_CAPTURE(BM_PaddedJpegRefused, after_its_end, false)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_PaddedJpegRefused, by_a_comment, true)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_GigabyteOfZerosRefused, bmp_open, ".bmp", false)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_GigabyteOfZerosRefused, tga_open, ".tga", false)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_GigabyteOfZerosRefused, bmp_texture, ".bmp", true)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_GigabyteOfZerosRefused, tga_texture, ".tga", true)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_TextureScanOfZeros, first, false)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_TextureScanOfZeros, again, true)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BrushSetOfThirtyThousand)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BrushWithAFileOfAttributes)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PaletteOfAMillion)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace vorn
