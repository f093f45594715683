// Copy and paste of an A4 page at 600 dpi (4961 x 7016) on a 32-bit layer
// through the process clipboard, with the peak heap each step adds. The
// target: at most one packed bitmap (133 MiB) beside the layer.
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <new>

#include "bench_context.h"
#include "commands/clipboard_exchange.h"
#include "commands/copy_paste.h"
#include "document/undo_direction.h"
#include "platform/clipboard.h"
#include "bench_require.h"

namespace vorn {
namespace {

constexpr int kPageWidth = 4961;
constexpr int kPageHeight = 7016;
constexpr double kMiB = 1024.0 * 1024.0;

// Heap bytes in use and their high-water mark since the last reset, kept
// by the allocation functions below.
std::atomic<int64_t> gHeapInUse{0};
std::atomic<int64_t> gHeapPeak{0};

// Runs the step and returns how far it raised the heap's peak above what
// was in use before it.
template <class TStep>
double PeakAddedMiB(TStep&& step)
{
    const int64_t before = gHeapInUse.load();
    gHeapPeak = before;
    step();
    return static_cast<double>(gHeapPeak.load() - before) / kMiB;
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
    double peak = 0;
    for (auto _ : state) {
        state.PauseTiming();
        ClearClipboard();  // the last round's copy is not counted as in use
        state.ResumeTiming();
        peak = PeakAddedMiB([&] { benchmark::DoNotOptimize(EditCopy(c)); });
    }
    state.counters["peak_added_MiB"] = peak;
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
    double peak = 0;
    for (auto _ : state) {
        peak = PeakAddedMiB([&] { benchmark::DoNotOptimize(EditPaste(c)); });
        state.PauseTiming();
        c.undo.Execute(kDirectionUndo, c.document);
        c.undo.Clear();
        state.ResumeTiming();
    }
    state.counters["peak_added_MiB"] = peak;
    SetClipboardBackend(nullptr);
}
BENCHMARK(BM_PasteA4Layer32)->Unit(benchmark::kMillisecond)->Iterations(3);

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
