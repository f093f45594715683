// Copy and paste of an A4 page at 600 dpi (4961 x 7016) on a 32-bit layer
// through the process clipboard, with the peak memory each step adds. The
// target: at most one packed bitmap (139 MB) beside the layer.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <memory>

#include "bench_context.h"
#include "commands/copy_paste.h"
#include "document/undo_direction.h"
#include "platform/clipboard.h"

namespace vorn {
namespace {

constexpr int kPageWidth = 4961;
constexpr int kPageHeight = 7016;
constexpr double kMiB = 1024.0 * 1024.0;

// A field of /proc/self/status in kB; 0 when it cannot be read.
long StatusKb(const char* field)
{
    std::FILE* f = std::fopen("/proc/self/status", "r");
    if (!f) return 0;
    char line[256];
    long value = 0;
    const size_t n = std::strlen(field);
    while (std::fgets(line, sizeof line, f))
        if (std::strncmp(line, field, n) == 0) value = std::atol(line + n + 1);
    std::fclose(f);
    return value;
}

// Starts a new peak: the resident size now becomes the high-water mark.
void ResetPeak()
{
    if (std::FILE* f = std::fopen("/proc/self/clear_refs", "w")) {
        std::fputs("5", f);
        std::fclose(f);
    }
}

// Runs the step and returns how far it raised the resident size's peak.
template <class TStep>
double PeakAddedMiB(TStep&& step)
{
    ResetPeak();
    const long before = StatusKb("VmRSS:");
    step();
    return (StatusKb("VmHWM:") - before) * 1024.0 / kMiB;
}

// A page whose every tile holds colour.
void BuildPage(CBenchContext& c)
{
    c.document.InitDocument(kPageWidth, kPageHeight, 2);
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
