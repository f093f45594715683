/*
 * Reads the desktop's pixels, extent and pointer through Qt, so the application object must exist
 * first. Grab cuts the wanted area into one piece per monitor and copies each to its place in a
 * single image. All positions share Qt's desktop coordinates, which may be negative.
 */
#include "imageio/gui/screen_desktop.h"

#include <QCursor>
#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QScreen>

#include <algorithm>
#include <cstring>

namespace vorn {

bool CScreenDesktop::Grab(int32_t left, int32_t top, int32_t w, int32_t h, CImage32& image)
{
    if (w < 1 || h < 1 || !image.Create(w, h)) return false;
    // Painted before any copying, so gaps between monitors and monitors that give no picture stay
    // opaque black.
    image.Fill(0xFF000000);
    const QRect area(left, top, w, h);
    bool grabbed = false;
    for (QScreen* screen : QGuiApplication::screens()) {
        const QRect geometry = screen->geometry();
        const QRect part = area.intersected(geometry);
        if (part.isEmpty()) continue;
        // A screen's grab of the whole desktop counts from the screen's own
        // top-left corner.
        const QImage picture = screen->grabWindow(0, part.x() - geometry.x(), part.y() - geometry.y(), part.width(),
                                                  part.height())
                                   .toImage()
                                   .convertToFormat(QImage::Format_RGB32);
        if (picture.isNull()) continue;
        // The picture may differ in size from the part asked for; the smaller of the two keeps
        // reads inside the picture and writes inside the image.
        const int rows = std::min(picture.height(), part.height());
        const int columns = std::min(picture.width(), part.width());
        for (int y = 0; y < rows; ++y) {
            const auto* src = reinterpret_cast<const uint32_t*>(picture.constScanLine(y));
            // For an area from x 1900, 100 wide, and a monitor starting at 1920, the part is 80
            // wide and lands at column 20.
            TBpp32* dst = image.GetPixelAddress(part.x() - left, part.y() - top + y);
            for (int x = 0; x < columns; ++x) dst[x] = src[x] | 0xFF000000u;
        }
        // One readable monitor is enough for success.
        grabbed = true;
    }
    return grabbed;
}

TScreenBox CScreenDesktop::VirtualScreen() const
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen) return {};
    const QRect box = screen->virtualGeometry();
    return {box.x(), box.y(), box.width(), box.height()};
}

void CScreenDesktop::CursorPos(int32_t& x, int32_t& y) const
{
    const QPoint p = QCursor::pos();
    x = p.x();
    y = p.y();
}

IDesktopSource& ScreenDesktop()
{
    static CScreenDesktop desktop;
    return desktop;
}

}  // namespace vorn
