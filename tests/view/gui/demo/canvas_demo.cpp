// A document window's view of a small fixed document, turned 30° with
// rulers, the grid and the tinted unselected area, shown on a real
// (virtual) X display and photographed from the screen. Exits 0 when the
// shot shows the grey ground, the white rulers, the tint and the red layer.
//   screenshot_demos view_gui <png-path>

#include <QImage>
#include <QScreen>

#include <cmath>
#include <cstdio>

#include "foundation/numeric.h"
#include "platform/gui/form.h"
#include "support/screenshot_demo.h"
#include "view/gui/manga_view_gui.h"
#include "view_fixture.h"

namespace vorn {
namespace {

constexpr int kClientW = 480, kClientH = 360;

// How near a pixel must be to a colour, per channel, to count as it.
constexpr int kColourTolerance = 24;

int Run(const char* pngPath)
{
    TForm form;
    form.Caption = "kelpad view";
    form.ClientWidth = kClientW;
    form.ClientHeight = kClientH;
    form.Show();
    PumpDemoEvents(40);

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
    view.SetRotationCentered(nullptr, kPi / 6, true);
    view.CenterCanvas();
    view.UpdateViewport(true, false, -1);
    view.Render(form.Surface(), true, false, false);
    view.DrawAnts(form.Surface(), 0, 0, 0);
    PumpDemoEvents(40);

    QImage shot = form.screen()->grabWindow(form.winId()).toImage();
    if (!SaveDemoShot(shot, pngPath)) return 1;
    const int ground = CountNearColour(shot, qRgb(0x70, 0x70, 0x70), kColourTolerance);
    const int white = CountNearColour(shot, qRgb(0xFF, 0xFF, 0xFF), kColourTolerance);
    const int red = CountNearColour(shot, qRgb(0xE0, 0x20, 0x20), kColourTolerance);
    const int tint = CountNearColour(shot, qRgb(0xA6, 0xA6, 0xF2), kColourTolerance);  // light paper under the blue tint
    std::printf("ground %d, white %d, red %d, tint %d\n", ground, white, red, tint);
    return ground > 5000 && white > 3000 && red > 100 && tint > 1000 ? 0 : 1;
}

}  // namespace
}  // namespace vorn

VORN_SCREENSHOT_DEMO(view_gui, vorn::Run);
