// Start-up of the program to its first painted main window, with a fresh
// settings folder and with sixteen recent files (the dialogs, made after
// that frame, untimed), and the memory the process holds after start-up
// and with five open A4 pages (600 dpi). Runs on Qt's offscreen platform
// unless a display is chosen.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QPixmap>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <unistd.h>

#include "bench_folder.h"
#include "bench_require.h"
#include "document/manga_engine.h"
#include "foundation/config_file.h"
#include "platform/app_folder.h"
#include "platform/gui/application.h"
#include "shell/gui/main.h"
#include "shell/gui/program_forms.h"

namespace vorn {
namespace {

constexpr int kA4Width = 4961, kA4Height = 7016;  // 210 x 297 mm at 600 dpi
constexpr int kRecentFiles = 16;

// Resident memory of the process in MiB.
double ResidentMiB()
{
    std::ifstream statm("/proc/self/statm");
    long pages = 0, resident = 0;
    statm >> pages >> resident;
    return static_cast<double>(resident) * sysconf(_SC_PAGESIZE) / (1024.0 * 1024.0);
}

// A settings file naming sixteen existing recent files.
void WriteRecentFiles(const std::string& folder)
{
    CConfigFile config;
    for (int i = 0; i < kRecentFiles; ++i) {
        const std::string path = folder + "page" + std::to_string(i) + ".kep";
        std::ofstream(path) << "x";
        config.SetString("Config", "MRUFiles" + std::to_string(i), path);
    }
    config.Save(folder + "config.xml");
}

// The windows made as the program makes them (the dialogs after the first
// frame, when `timing` says so) and the main window painted once.
void StartAndPaint(TDialogTiming timing)
{
    CreateProgramForms(timing);
    MainForm->Show();
    QApplication::processEvents();
    QPixmap painted = MainForm->grab();
    benchmark::DoNotOptimize(painted);
}

void BM_StartUpToFirstPaint(benchmark::State& state)
{
    const std::string folder = MakeBenchFolder();
    if (state.range(0) != 0) WriteRecentFiles(folder);
    SetAppFolder(folder);
    for (auto _ : state) {
        StartAndPaint(TDialogTiming::kAfterFirstFrame);
        state.PauseTiming();
        Application->MakeLaterForms();
        DestroyProgramForms();
        QApplication::processEvents();
        state.ResumeTiming();
    }
    SetAppFolder("");
    state.SetLabel(state.range(0) != 0 ? "16 recent files" : "fresh settings");
}
BENCHMARK(BM_StartUpToFirstPaint)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_MemoryAfterStartUp(benchmark::State& state)
{
    SetAppFolder(MakeBenchFolder());
    const double before = ResidentMiB();
    for (auto _ : state) {
        StartAndPaint(TDialogTiming::kAtOnce);
        state.counters["resident_MiB"] = ResidentMiB();
        for (int i = 0; i < 5; ++i) {
            auto page = std::make_unique<CMangaEngine>();
            BenchRequire(page->InitDocument(kA4Width, kA4Height, kLayer32));
            MainForm->AddDocumentWindow(std::move(page));
        }
        QApplication::processEvents();
        state.counters["with_5_A4_MiB"] = ResidentMiB();
        state.PauseTiming();
        DestroyProgramForms();
        QApplication::processEvents();
        state.ResumeTiming();
    }
    state.counters["before_start_MiB"] = before;
    SetAppFolder("");
}
BENCHMARK(BM_MemoryAfterStartUp)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace vorn
