// The window system's desktop read by the recorder and the snapshot: a
// window of a known colour at a known place on a virtual X display is found
// in the grab at that place, the grab of an area that reaches past the
// desktop is black beyond it, and the whole desktop has the screen's size.
// Saves the grab around the window.
//   screenshot_demos desktop_grab <png-path>

#include <QImage>
#include <QWidget>

#include <cstdio>

#include "imageio/gui/screen_desktop.h"
#include "support/screenshot_demo.h"

namespace vorn {
namespace {

constexpr int kLeft = 120, kTop = 90, kWidth = 200, kHeight = 150;
constexpr QRgb kColour = 0xFF3060C0, kDesktopColour = 0xFF808080;

// A plain window of one colour, placed without a frame.
void ShowPlain(QWidget& window, QRgb colour, const QRect& place)
{
    window.setWindowFlags(Qt::FramelessWindowHint | Qt::X11BypassWindowManagerHint);
    window.setAutoFillBackground(true);
    QPalette palette = window.palette();
    palette.setColor(QPalette::Window, QColor::fromRgb(colour));
    window.setPalette(palette);
    window.setGeometry(place);
    window.show();
}

int Run(const char* pngPath)
{
    // A grey desktop, so that what lies beyond it shows as black.
    QWidget background, window;
    ShowPlain(background, kDesktopColour, QRect(0, 0, 800, 600));
    PumpDemoEvents(10);
    ShowPlain(window, kColour, QRect(kLeft, kTop, kWidth, kHeight));
    PumpDemoEvents(40);

    IDesktopSource& desktop = ScreenDesktop();
    const TScreenBox box = desktop.VirtualScreen();
    // From 50 pixels left of the desktop to past the window's right edge.
    const int32_t left = -50, top = kTop - 20, w = kLeft + kWidth + 70, h = kHeight + 40;
    CImage32 grab;
    if (!desktop.Grab(left, top, w, h, grab)) {
        std::fprintf(stderr, "the desktop could not be read\n");
        return 1;
    }
    QImage shot(w, h, QImage::Format_RGB32);
    for (int32_t y = 0; y < h; ++y)
        for (int32_t x = 0; x < w; ++x) shot.setPixel(x, y, grab.GetPixel(x, y));
    if (!SaveDemoShot(shot, pngPath)) return 1;

    int inside = 0, beyond = 0, desk = 0, opaque = 0;
    for (int32_t y = 0; y < h; ++y) {
        for (int32_t x = 0; x < w; ++x) {
            const uint32_t p = grab.GetPixel(x, y);
            const int32_t dx = left + x, dy = top + y;
            if ((p >> 24) == 0xFF) ++opaque;
            if (dx >= kLeft && dx < kLeft + kWidth && dy >= kTop && dy < kTop + kHeight && p == kColour) ++inside;
            if (dx < 0 && p == 0xFF000000u) ++beyond;
            if (dx >= 0 && dx < kLeft && p == kDesktopColour) ++desk;
        }
    }
    const bool sized = box.x == 0 && box.y == 0 && box.width == 800 && box.height == 600;
    std::printf("desktop %dx%d at %d,%d; window pixels %d of %d; desktop %d of %d; black beyond %d of %d; "
                "opaque %d of %d\n",
                box.width, box.height, box.x, box.y, inside, kWidth * kHeight, desk, kLeft * h, beyond, 50 * h, opaque,
                w * h);
    return sized && inside == kWidth * kHeight && desk == kLeft * h && beyond == 50 * h && opaque == w * h ? 0 : 1;
}

}  // namespace
}  // namespace vorn

VORN_SCREENSHOT_DEMO(desktop_grab, vorn::Run);
