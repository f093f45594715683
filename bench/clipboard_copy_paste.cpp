// Copy and paste of an A4 page at 600 dpi (4961 x 7016) on a 32-bit layer
// through the process clipboard, with the peak heap and resident memory each
// step adds. The target: at most one packed bitmap (133 MiB) beside the
// layer. Then the put of the widest layer's bitmap (32760 x 2000) on the
// desktop clipboard, which the window waits for at every copy.
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <new>
#include <string>

#include "bench_context.h"
#include "bench_require.h"
#include "commands/clipboard_exchange.h"
#include "commands/copy_paste.h"
#include "document/undo_direction.h"
#include "foundation/dib_picture.h"
#include "foundation/image_tile.h"
#include "platform/clipboard.h"
#include "platform/gui/clipboard_qt.h"

namespace vorn {
namespace {

constexpr int kPageWidth = 4961;
constexpr int kPageHeight = 7016;
constexpr double kMiB = 1024.0 * 1024.0;

// Heap bytes in use and their high-water mark since the last reset, kept
// by the allocation functions below.
std::atomic<int64_t> gHeapInUse{0};
std::atomic<int64_t> gHeapPeak{0};

// A line of /proc/self/status in KiB ("VmRSS", "VmHWM"); 0 when absent.
int64_t ProcessStatusKiB(const char* key)
{
    std::ifstream status("/proc/self/status");
    std::string line;
    const std::string prefix = std::string(key) + ":";
    while (std::getline(status, line))
        if (line.compare(0, prefix.size(), prefix) == 0) return std::atoll(line.c_str() + prefix.size());
    return 0;
}

// How far a step raised the memory in use above what was in use before it:
// the heap's peak, and the resident pages' peak, which also counts what is
// mapped apart from the heap (large clipboard blocks, the layer's tiles).
struct TPeakAdded {
    double heapMiB = 0, residentMiB = 0;
};

template <class TStep>
TPeakAdded PeakAdded(TStep&& step)
{
    const int64_t before = gHeapInUse.load();
    gHeapPeak = before;
    std::ofstream("/proc/self/clear_refs") << "5";  // the resident peak starts again from now
    const int64_t residentBefore = ProcessStatusKiB("VmRSS");
    step();
    TPeakAdded added;
    added.heapMiB = static_cast<double>(gHeapPeak.load() - before) / kMiB;
    added.residentMiB = static_cast<double>(ProcessStatusKiB("VmHWM") - residentBefore) / 1024.0;
    return added;
}

// A page whose every tile holds colour.
void BuildPage(CBenchContext& c)
{
    BenchRequire(c.document.InitDocument(kPageWidth, kPageHeight, 2));
    CImageTile32& image = c.document.GetActiveLayer()->image32;
    for (int y = 0; y < kPageHeight; y += 7)
        for (int x = 0; x < kPageWidth; x += 5) image.SetPixel(x, y, 0xFF000000u | (x * 131 + y));
}

void BM_CopyA4Layer32(benchmark::State& state)
{
    SetClipboardBackend(std::make_shared<CProcessClipboard>());
    CBenchContext c;
    BuildPage(c);
    TPeakAdded peak;
    for (auto _ : state) {
        state.PauseTiming();
        ClearClipboard();  // the last round's copy is not counted as in use
        state.ResumeTiming();
        peak = PeakAdded([&] { benchmark::DoNotOptimize(EditCopy(c)); });
    }
    state.counters["peak_added_MiB"] = peak.heapMiB;
    state.counters["resident_peak_added_MiB"] = peak.residentMiB;
    state.counters["dib_MiB"] = (40.0 + 4.0 * kPageWidth * kPageHeight) / kMiB;
    SetClipboardBackend(nullptr);
}
BENCHMARK(BM_CopyA4Layer32)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_PasteA4Layer32(benchmark::State& state)
{
    SetClipboardBackend(std::make_shared<CProcessClipboard>());
    CBenchContext c;
    BuildPage(c);
    EditCopy(c);
    TPeakAdded peak;
    for (auto _ : state) {
        peak = PeakAdded([&] { benchmark::DoNotOptimize(EditPaste(c)); });
        state.PauseTiming();
        c.undo.Execute(kDirectionUndo, c.document);
        c.undo.Clear();
        state.ResumeTiming();
    }
    state.counters["peak_added_MiB"] = peak.heapMiB;
    state.counters["resident_peak_added_MiB"] = peak.residentMiB;
    SetClipboardBackend(nullptr);
}
BENCHMARK(BM_PasteA4Layer32)->Unit(benchmark::kMillisecond)->Iterations(3);

constexpr int kWideWidth = 32760;
constexpr int kWideHeight = 2000;

void BM_PutWideLayerOnDesktopClipboard(benchmark::State& state)
{
    CImageTile32 image;
    BenchRequire(image.Resize(kWideWidth, kWideHeight));
    for (int y = 0; y < kWideHeight; ++y)
        for (int x = 0; x < kWideWidth; ++x) image.SetPixel(x, y, 0xFF000000u | uint32_t(x * 131 + y * 7));
    TClipBytes dib;
    BenchRequire(PackTiledImageAsDib(image, dib), "the packed bitmap");
    InstallDibPictureCodec();
    CQtClipboard clipboard;
    for (auto _ : state) {
        state.PauseTiming();
        clipboard.Clear();
        TClipBytes block = dib;
        state.ResumeTiming();
        BenchRequire(clipboard.Put(CF_DIB, std::move(block)), "the put");
    }
    clipboard.Clear();
    SetClipPictureCodec(TClipPictureCodec());
    state.counters["dib_MiB"] = static_cast<double>(dib.size()) / kMiB;
}
BENCHMARK(BM_PutWideLayerOnDesktopClipboard)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
}  // namespace vorn

// Every allocation of the program counted, with its size kept in front of
// the block so that the release knows it.
namespace {
constexpr size_t kHeader = alignof(std::max_align_t);

void* Counted(size_t size) noexcept
{
    auto* block = static_cast<unsigned char*>(std::malloc(size + kHeader));
    if (!block) return nullptr;
    *reinterpret_cast<size_t*>(block) = size;
    const int64_t now = vorn::gHeapInUse += static_cast<int64_t>(size);
    int64_t peak = vorn::gHeapPeak.load();
    while (now > peak && !vorn::gHeapPeak.compare_exchange_weak(peak, now)) {
    }
    return block + kHeader;
}

void Release(void* p) noexcept
{
    if (!p) return;
    auto* block = static_cast<unsigned char*>(p) - kHeader;
    vorn::gHeapInUse -= static_cast<int64_t>(*reinterpret_cast<size_t*>(block));
    std::free(block);
}
}  // namespace

void* operator new(size_t size)
{
    if (void* p = Counted(size)) return p;
    throw std::bad_alloc();
}
void* operator new[](size_t size) { return operator new(size); }
void* operator new(size_t size, const std::nothrow_t&) noexcept { return Counted(size); }
void* operator new[](size_t size, const std::nothrow_t&) noexcept { return Counted(size); }
void operator delete(void* p) noexcept { Release(p); }
void operator delete[](void* p) noexcept { Release(p); }
void operator delete(void* p, size_t) noexcept { Release(p); }
void operator delete[](void* p, size_t) noexcept { Release(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { Release(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { Release(p); }
