#pragma once
#include <QApplication>
#include <QImage>
#include <QThread>

#include <cstdio>
#include <cstdlib>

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

// The demo's main: takes one argument, the PNG path of the shot (exit code 2
// with the usage otherwise), sets up the window layer and returns
// run(pngPath).
template <class TRun>
int RunScreenshotDemo(int argc, char** argv, TRun run)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <png-path>\n", argv[0]);
        return 2;
    }
    PrepareWindowSystem();
    QApplication app(argc, argv);
    InstallWindowLayer();
    return run(argv[1]);
}

}  // namespace vorn
