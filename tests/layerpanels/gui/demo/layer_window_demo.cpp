// The layer window on a real (virtual) X display, photographed from the
// screen: a document of four layers, one of each kind (a colour ramp, a red
// 8-bit tone screened at 60 lines and at 99%, black 1-bit ink, an empty
// vector layer), the tone active. Exits 0 when the shot shows the rows'
// white, the active row's blue tint, the red swatch of the tone layer and
// the grey ground below the rows.
//   screenshot_demos layer_window <png-path>

#include <QImage>
#include <QPixmap>
#include <QRect>
#include <QScreen>

#include <cstdio>

#include "brush/manga_control.h"
#include "brush/stroke_analyzer.h"
#include "document/manga_engine.h"
#include "document/undo_history.h"
#include "layerpanels/gui/layer_win.h"
#include "platform/tablet_input.h"
#include "support/screenshot_demo.h"
#include "view/manga_event.h"
#include "view/manga_system.h"
#include "view/manga_view.h"
#include "view/program_host.h"
#include "view/snap_settings.h"
#include "view/tablet.h"
#include "view/tool_state.h"

namespace vorn {
namespace {

void PaintLayers(CMangaEngine& doc)
{
    CMangaLayer& colour = *doc.GetLayer(0);
    colour.SetName("Colour");
    for (int y = 0; y < doc.height; ++y)
        for (int x = 0; x < doc.width; ++x)
            colour.image32.SetPixel(x, y, 0xFF000000u | (x * 255 / doc.width) << 16 | (y * 255 / doc.height) << 8 | 0xA0);
    int32_t index = 0;
    CMangaLayer& tone = *doc.AddLayer8(&index);
    tone.SetName("Tone");
    tone.prop.color = 0xFFE02020;
    tone.prop.alpha = 254;
    tone.prop.mode = kLayerMultiply;
    for (int y = 40; y < 260; ++y)
        for (int x = 60; x < 340; ++x) tone.image8.SetPixel(x, y, static_cast<uint8_t>((x - 60) * 255 / 280));
    tone.SetHalftone(kHalftoneCircle, 60);
    CMangaLayer& ink = *doc.AddLayer1(&index);
    ink.SetName("Ink");
    for (int i = 0; i < 300; ++i) {
        ink.image1.SetPixel(50 + i, 50 + i / 2, 1);
        ink.image1.SetPixel(50 + i, 250 - i / 2, 1);
    }
    doc.AddLayerVector(&index)->SetName("Frames");
    for (int i = 0; i < doc.layers.count; ++i) {
        doc.GetLayer(i)->Update();
        doc.GetLayer(i)->UpdateThumbnail();
    }
    doc.SetActiveLayer(1);
}

int Run(const char* pngPath)
{
    CMangaEngine doc;
    if (!doc.InitDocument(400, 300, kLayer32)) return 1;
    PaintLayers(doc);
    CMangaSystem system;
    TSnapSettings snap;
    CMangaView view;
    view.Attach(&doc, &snap, &system);
    view.ResizeViewport(400, 300);
    CMangaUndo undo;
    TMangaToolState tools;
    CMangaControl control;
    CStrokeAnalyzer analyzer;
    CTabletInput pen;
    CTablet tablet{&pen};
    CMangaEvent event;
    event.Attach(&view, &tools, &undo, &control, &tablet, &analyzer, nullptr);
    // The demo's document as the active one, its texts and a main window.
    class CDemoProgram : public IProgramHost {
    public:
        CMangaEvent* event = nullptr;
        CMangaEvent* ActiveController() override { return event; }
        std::string UiText(uint8_t id) override
        {
            switch (id) {
            case 66: return "[通常]";
            case 68: return "[乗算]";
            case 102: return "通常";
            case 103: return "加算";
            case 104: return "乗算";
            case 105: return "反転";
            default: return std::string();
            }
        }
        NRECT MainWindowPlace() override { return NRECT(0, 0, 600, 420); }
    } host;
    host.event = &event;
    SetProgramHost(&host);
    {
        TFormLayer window;
        window.DoCreate();
        window.SetPlace(QRect(20, 20, 230, 340));  // taller than the default, so the ground shows
        PumpDemoEvents(20);
        window.FormResize(&window);
        window.SyncLayerControls();
        window.UpdateMemoryStatus();
        PumpDemoEvents(60);
        window.RedrawList();
        PumpDemoEvents(20);
        QImage shot = window.screen()->grabWindow(window.winId()).toImage();
        if (!SaveDemoShot(shot, pngPath)) return 1;
        const int white = CountNearColour(shot, qRgb(0xFF, 0xFF, 0xFF), 3);
        const int tint = CountNearColour(shot, qRgb(0xCF, 0xCF, 0xFF), 6);
        const int swatch = CountNearColour(shot, qRgb(0xE0, 0x20, 0x20), 4);
        const int ground = CountNearColour(shot, qRgb(0x80, 0x80, 0x80), 3);
        std::printf("white %d, active tint %d, swatch %d, ground %d\n", white, tint, swatch, ground);
        SetProgramHost(nullptr);
        // Three white rows, the tinted one, a 10 x 10 swatch, the ground below.
        return white > 6000 && tint > 3000 && swatch >= 100 && ground > 2000 ? 0 : 1;
    }
}

}  // namespace
}  // namespace vorn

VORN_SCREENSHOT_DEMO(layer_window, vorn::Run);
