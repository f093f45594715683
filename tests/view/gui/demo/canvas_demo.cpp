// A document window's view of a small fixed document, turned 30° with
// rulers, the grid and the tinted unselected area, shown on a real
// (virtual) X display and photographed from the screen. Exits 0 when the
// shot shows the grey ground, the white rulers, the tint and the red layer.
//   view_gui_demo <png-path>

#include <QApplication>
#include <QImage>
#include <QScreen>
#include <QThread>

#include <cmath>
#include <cstdio>

#include "platform/gui/application.h"
#include "platform/gui/form.h"
#include "view/gui/manga_view_gui.h"
#include "view_fixture.h"

namespace vorn {
namespace {

constexpr int kClientW = 480, kClientH = 360;

void Pump()
{
    for (int i = 0; i < 40; ++i) {
        QApplication::processEvents(QEventLoop::AllEvents, 25);
        QThread::msleep(10);
    }
}

// Pixels of the shot near a colour (within 24 per channel).
int CountNear(const QImage& shot, QRgb colour)
{
    int n = 0;
    for (int y = 0; y < shot.height(); ++y) {
        for (int x = 0; x < shot.width(); ++x) {
            const QRgb p = shot.pixel(x, y);
            if (std::abs(qRed(p) - qRed(colour)) < 24 && std::abs(qGreen(p) - qGreen(colour)) < 24 &&
                std::abs(qBlue(p) - qBlue(colour)) < 24)
                ++n;
        }
    }
    return n;
}

int Run(const char* pngPath)
{
    TForm form;
    form.Caption = "kelpad view";
    form.ClientWidth = kClientW;
    form.ClientHeight = kClientH;
    form.Show();
    Pump();

    CMangaEngine doc;
    BuildFixedDocument(doc, 320, 240);
    CMangaSystem system;
    system.selectionDisplay = kSelectionAntsAndTint;
    system.grid.visible = true;
    system.grid.SetPixelSize(40, 40);
    TSnapSettings snap;
    CMangaViewGui view;
    view.Attach(&doc, &snap, &system);
    view.window = form.Surface();
    view.ResizeViewport(form.Surface()->Width(), form.Surface()->Height());
    view.info.SetZoom(1.0);
    view.SetMousePos(200, 150);
    view.SetRotationCentered(nullptr, M_PI / 6, true);
    view.CenterCanvas();
    view.UpdateViewport(true, false, -1);
    view.Render(form.Surface(), true, false, false);
    view.DrawAnts(form.Surface(), 0, 0, 0);
    Pump();

    QImage shot = form.screen()->grabWindow(form.winId()).toImage();
    if (shot.isNull() || !shot.save(QString::fromLocal8Bit(pngPath), "PNG")) {
        std::fprintf(stderr, "no screenshot\n");
        return 1;
    }
    const int ground = CountNear(shot, qRgb(0x70, 0x70, 0x70));
    const int white = CountNear(shot, qRgb(0xFF, 0xFF, 0xFF));
    const int red = CountNear(shot, qRgb(0xE0, 0x20, 0x20));
    const int tint = CountNear(shot, qRgb(0xA6, 0xA6, 0xF2));  // light paper under the blue tint
    std::printf("ground %d, white %d, red %d, tint %d\n", ground, white, red, tint);
    return ground > 5000 && white > 3000 && red > 100 && tint > 1000 ? 0 : 1;
}

}  // namespace
}  // namespace vorn

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <png-path>\n", argv[0]);
        return 2;
    }
    vorn::PrepareWindowSystem();
    QApplication app(argc, argv);
    vorn::InstallWindowLayer();
    return vorn::Run(argv[1]);
}
