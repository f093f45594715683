// The main of the screenshot demo program: the first argument names the
// demo, the second is the PNG path of its shot. Without a known name it
// lists the demos and exits 2.
#include <QApplication>

#include <cstdio>

#include "platform/gui/application.h"
#include "support/screenshot_demo.h"

int main(int argc, char** argv)
{
    const auto& demos = vorn::ScreenshotDemos();
    const auto demo = argc == 3 ? demos.find(argv[1]) : demos.end();
    if (demo == demos.end()) {
        std::fprintf(stderr, "usage: %s <demo> <png-path>\ndemos:", argv[0]);
        for (const auto& [name, run] : demos) std::fprintf(stderr, " %s", name.c_str());
        std::fprintf(stderr, "\n");
        return 2;
    }
    vorn::PrepareWindowSystem();
    QApplication app(argc, argv);
    vorn::InstallWindowLayer();
    return demo->second(argv[2]);
}
