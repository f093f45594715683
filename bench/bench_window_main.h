#pragma once
// The main of a benchmark that makes the program's windows: Qt and the
// window layer are set up first, on Qt's offscreen platform unless a
// display is chosen.
#include <benchmark/benchmark.h>

#include <QApplication>

#include <cstdlib>

#include "platform/gui/application.h"

namespace vorn {

inline int RunWindowBenchmarks(int argc, char** argv)
{
    if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
    PrepareWindowSystem();
    QApplication app(argc, argv);
    InstallWindowLayer();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

}  // namespace vorn
