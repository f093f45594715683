// The navigator on a real (virtual) X display beside a document window
// zoomed in on a comic page of four panels: the page's thumbnail centred on
// grey under the tool bar, the red frame of the part the document window
// shows, and the undo step named in the status bar. Exits 0 when the shot of
// the navigator shows the frame, the grey ground and the panels' black.
//   screenshot_demos navi_window <png-path>

#include <QImage>
#include <QPixmap>
#include <QScreen>

#include <memory>

#include "document/manga_engine.h"
#include "platform/gui/paint_box.h"
#include "shell/gui/childwin.h"
#include "shell/gui/demo/program_demo.h"
#include "toolpanels/gui/navi_win.h"

namespace vorn {
namespace {

// An A5 page at 150 dpi: four panel borders in black on white, a grey
// figure in the second panel.
void PaintPage(CMangaEngine& document)
{
    CMangaLayer& layer = *document.GetActiveLayer();
    const int w = document.width, h = document.height;
    layer.image32.Fill(0xFFFFFFFF);
    const NRECT panels[] = {NRECT(40, 40, w - 80, h / 3 - 50), NRECT(40, h / 3, w / 2 - 50, h / 3 - 10),
                            NRECT(w / 2 + 10, h / 3, w / 2 - 50, h / 3 - 10), NRECT(40, 2 * h / 3, w - 80, h / 3 - 40)};
    for (const NRECT& p : panels) {
        for (int t = 0; t < 6; ++t) {
            for (int x = p.x; x < p.x + p.width; ++x) {
                layer.image32.SetPixel(x, p.y + t, 0xFF000000);
                layer.image32.SetPixel(x, p.y + p.height - 1 - t, 0xFF000000);
            }
            for (int y = p.y; y < p.y + p.height; ++y) {
                layer.image32.SetPixel(p.x + t, y, 0xFF000000);
                layer.image32.SetPixel(p.x + p.width - 1 - t, y, 0xFF000000);
            }
        }
    }
    for (int y = h / 3 + 60; y < 2 * h / 3 - 40; ++y)
        for (int x = 120; x < w / 2 - 60; ++x)
            if ((x - w / 4) * (x - w / 4) + (y - h / 2) * (y - h / 2) < 90 * 90) layer.image32.SetPixel(x, y, 0xFF606060);
    layer.Update();
    document.InvalidateAll();
}

int Run(const char* pngPath)
{
    if (!StartProgramDemo(1280, 800, 700, 600)) return 1;
    auto document = std::make_unique<CMangaEngine>();
    if (!document->InitDocument(874, 1240, kLayer32)) return 1;
    PaintPage(*document);
    TMDIChild* child = MainForm->AddDocumentWindow(std::move(document));
    if (!child) return 1;
    child->Undo.PushResolution(child->Engine->dpi, 150, "Resolution");
    child->Engine->dpi = 150;
    MainForm->TimerWatchTimer(MainForm);
    child->SetZoom(1.0);
    child->View.CenterOn(300, 500);
    child->View.UpdateViewport(true, false, -1);
    child->Redraw();
    FormNavi->FormResize(FormNavi);
    // Without a window manager the main window, shown last, would cover it.
    FormNavi->Show();
    FormNavi->raise();
    PumpDemoEvents(60);
    FormNavi->PaintThumbnail();
    PumpDemoEvents(20);

    QImage shot = FormNavi->screen()->grabWindow(0).toImage();
    if (!SaveDemoShot(shot, pngPath)) return 1;
    const QRect place = FormNavi->Place();
    const QImage navi = shot.copy(place);
    const int red = CountNearColour(navi, qRgb(255, 0, 0), 8);
    const int grey = CountNearColour(navi, qRgb(128, 128, 128), 3);
    const int black = CountNearColour(navi, qRgb(0, 0, 0), 40);
    std::printf("red %d, grey %d, black %d\n", red, grey, black);
    DestroyProgramForms();
    return red > 200 && grey > 2000 && black > 100 ? 0 : 1;
}

}  // namespace
}  // namespace vorn

VORN_SCREENSHOT_DEMO(navi_window, vorn::Run);
