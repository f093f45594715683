#pragma once
#include <QApplication>
#include <QImage>
#include <QThread>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <system_error>
#include <vector>

#include "platform/gui/application.h"

namespace vorn {

// The frame of a screenshot demo: a program that shows windows on a real
// (virtual) X display, photographs them and judges the shot.

// Lets the window system draw: `rounds` passes over the waiting events,
// each at most 25 ms, 10 ms apart.
inline void PumpDemoEvents(int rounds)
{
    for (int i = 0; i < rounds; ++i) {
        QApplication::processEvents(QEventLoop::AllEvents, 25);
        QThread::msleep(10);
    }
}

// A fresh folder under /tmp for a demo's files, named without a trailing
// "/"; "" when none can be made. The folder and all it holds are removed
// when the program ends, however the demo returns.
inline std::string MakeDemoFolder()
{
    static std::vector<std::string> made;
    char pattern[] = "/tmp/kelpad_demo_XXXXXX";
    if (!mkdtemp(pattern)) return "";
    if (made.empty())
        std::atexit([] {
            std::error_code ignored;
            for (const std::string& folder : made) std::filesystem::remove_all(folder, ignored);
        });
    made.emplace_back(pattern);
    return pattern;
}

// Saves the shot as a PNG; false, with a message, when there is no shot or
// it cannot be saved.
inline bool SaveDemoShot(const QImage& shot, const char* pngPath)
{
    if (!shot.isNull() && shot.save(QString::fromLocal8Bit(pngPath), "PNG")) return true;
    std::fprintf(stderr, "no screenshot\n");
    return false;
}

// Pixels of the shot closer than `tolerance` to a colour in every channel.
inline int CountNearColour(const QImage& shot, QRgb colour, int tolerance)
{
    int n = 0;
    for (int y = 0; y < shot.height(); ++y) {
        for (int x = 0; x < shot.width(); ++x) {
            const QRgb p = shot.pixel(x, y);
            if (std::abs(qRed(p) - qRed(colour)) < tolerance && std::abs(qGreen(p) - qGreen(colour)) < tolerance &&
                std::abs(qBlue(p) - qBlue(colour)) < tolerance)
                ++n;
        }
    }
    return n;
}

// Draws a demo's windows and photographs them into the PNG at pngPath;
// 0 when the shot shows what it should.
using ScreenshotDemoRun = int (*)(const char* pngPath);

// The demos of the demo program by name, the first argument of its command
// line.
inline std::map<std::string, ScreenshotDemoRun>& ScreenshotDemos()
{
    static std::map<std::string, ScreenshotDemoRun> demos;
    return demos;
}

// Adds a demo under its name; true, for a static initialiser.
inline bool RegisterScreenshotDemo(const char* name, ScreenshotDemoRun run)
{
    ScreenshotDemos()[name] = run;
    return true;
}

}  // namespace vorn

// Makes run the demo called name (a bare word) of the demo program.
#define VORN_SCREENSHOT_DEMO(name, run) \
    [[maybe_unused]] static const bool kScreenshotDemo_##name = vorn::RegisterScreenshotDemo(#name, run)
