// The object fill window on a real (virtual) X display listing the three
// gradient fills of a rectangle: linear clamped, circular repeated and a
// mirrored foreground-only ramp over the checkerboard, the middle one
// current. Exits 0 when the shot shows three framed rows with their
// swatches and the current row's blue tint.
//   screenshot_demos fill_list <png-path>

#include <QImage>
#include <QPixmap>
#include <QScreen>

#include <cstdio>

#include "document/manga_engine.h"
#include "foundation/ui_text_id.h"
#include "layerpanels/gui/object_filler_win.h"
#include "support/screenshot_demo.h"
#include "view/manga_event.h"
#include "view/manga_view.h"
#include "view/program_host.h"

namespace vorn {
namespace {

int Run(const char* pngPath)
{
    CMangaEngine doc;
    if (!doc.InitDocument(200, 200, kLayerVector)) return 1;
    CMangaVector* object = doc.AddVectorObject(doc.GetActiveLayer(), 0);
    object->prop.kind = kVectorRect;
    object->filler.AddGradient(0, 0, 0xFF000000u, 10, 10, 0xFFFFFFFFu, TFillerGradient::kLinear,
                               TFillerGradient::kClamp, TFillerGradient::kTwoColours);
    object->filler.AddGradient(0, 0, 0xFFFF0000u, 10, 10, 0xFFFFFF00u, TFillerGradient::kCircle,
                               TFillerGradient::kRepeat, TFillerGradient::kTwoColours);
    object->filler.AddGradient(0, 0, 0xFF0000FFu, 10, 10, 0xFFFFFFFFu, TFillerGradient::kLinear,
                               TFillerGradient::kMirror, TFillerGradient::kFore);
    object->filler.entries.SetCurrent(1);

    // The document as the active one, its texts, and an object window that
    // shows.
    class CDemoProgram : public IProgramHost, public IObjectFillerHost {
    public:
        CMangaEvent controller;
        CMangaEvent* ActiveController() override { return &controller; }
        std::string UiText(uint8_t id) override
        {
            switch (id) {
            case kTextLinearGradient: return "Linear Gradient";
            case kTextRadialGradient: return "Radial Gradient";
            case kTextClamp: return "Clamp";
            case kTextRepeat: return "Repeat";
            case kTextMirror: return "Mirror";
            default: return "";
            }
        }
        bool ObjectWindowVisible() override { return true; }
        const TForm* ObjectWindow() override { return nullptr; }
    } host;
    CMangaView view;
    view.Attach(&doc, nullptr, nullptr);
    host.controller.view = &view;
    SetProgramHost(&host);
    SetObjectFillerHost(&host);
    auto* form = new TFormObjectFiller;
    form->DoCreate();
    form->ClientWidth = 220;
    form->ClientHeight = 160;
    form->Left = 40;
    form->Top = 40;
    form->Show();
    PumpDemoEvents(60);
    form->FormResize(form);
    PumpDemoEvents(20);

    const QImage shot = form->screen()->grabWindow(form->winId()).toImage();
    if (!SaveDemoShot(shot, pngPath)) return 1;
    // Rows from the top: entry 2, 1, 0; swatches at x 25..54 of the client
    // area, which starts below the menu bar.
    const QPoint client = form->ClientWidget()->mapTo(form, QPoint(0, 0));
    const QImage swatches = shot.copy(client.x() + 25, client.y() + 5, 30, 110);
    const int blackish = CountNearColour(swatches, qRgb(0, 0, 0), 40);
    const int yellowish = CountNearColour(swatches, qRgb(255, 255, 0), 60);
    const int blue = CountNearColour(swatches, qRgb(0, 0, 255), 60);
    const QImage currentRow = shot.copy(client.x() + 150, client.y() + 45, 40, 30);
    const int tint = CountNearColour(currentRow, qRgb(223, 223, 255), 6);
    std::printf("swatch dark %d, yellow %d, blue %d, current tint %d\n", blackish, yellowish, blue, tint);
    delete form;
    SetObjectFillerHost(nullptr);
    SetProgramHost(nullptr);
    return blackish > 30 && yellowish > 30 && blue > 30 && tint > 500 ? 0 : 1;
}

}  // namespace
}  // namespace vorn

VORN_SCREENSHOT_DEMO(fill_list, vorn::Run);
