// The main of the benchmark program: Qt and the window layer are set up
// first, on Qt's offscreen platform unless a display is chosen, for the
// benchmarks that make the program's windows; then Google Benchmark runs
// the benchmarks its flags select (all without --benchmark_filter).
#include <benchmark/benchmark.h>

#include <QApplication>

#include <cstdlib>

#include "platform/gui/application.h"

int main(int argc, char** argv)
{
    if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
    vorn::PrepareWindowSystem();
    QApplication app(argc, argv);
    vorn::InstallWindowLayer();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
