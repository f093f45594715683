// The brush window on a real (virtual) X display at its first start: the
// six default brushes in their cells with their discs, sizes and kind
// squares, the pen's sample stroke above them, and the brush control window
// over the pen. Exits 0 when the shot shows the kind squares of the
// watercolour and the edge pen, the red selection frame and a dark stroke.
//   screenshot_demos brush_window <png-path>

#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QScreen>

#include <cstdio>
#include <cstdlib>

#include "brush/manga_control.h"
#include "foundation/config_file.h"
#include "support/screenshot_demo.h"
#include "toolpanels/gui/brush_control_win.h"
#include "toolpanels/gui/brush_design_win.h"
#include "toolpanels/gui/brush_win.h"
#include "toolpanels/gui/fake_tool_window_host.h"
#include "view/tool_state.h"

namespace vorn {
namespace {

int Run(const char* pngPath)
{
    const std::string folder = MakeDemoFolder();
    if (folder.empty()) return 1;
    CFakeToolWindowHost host;
    host.folder = folder + "/";
    host.text = [](uint8_t id) { return std::string(id == 91 ? "直径" : ""); };
    host.neighbours[IToolWindowHost::kObjectWindow] = NRECT(40, 420, 1, 1);

    FormBrushDesign = new TFormBrushDesign;
    FormBrushDesign->DoCreate();
    FormBrush = new TFormBrush;
    FormBrush->DoCreate();
    FormBrushControl = new TFormBrushControl;
    FormBrushControl->DoCreate();
    FormBrush->ApplySelectedBrush();
    FormBrush->UpdateNameLabels();
    FormBrush->picker->view.seed = 7;  // the same stroke in every shot
    FormBrush->picker->view.UpdatePreview();
    PumpDemoEvents(40);
    FormBrush->Redraw();
    FormBrushControl->Redraw();
    PumpDemoEvents(30);

    QImage shot = QGuiApplication::primaryScreen()->grabWindow(0).toImage();
    if (!SaveDemoShot(shot, pngPath)) return 1;
    const int watercolour = CountNearColour(shot, qRgb(0x83, 0xE6, 0xFF), 4);
    const int edge = CountNearColour(shot, qRgb(0x1B, 0xBB, 0x00), 4);
    const int red = CountNearColour(shot, qRgb(0xFF, 0x3F, 0x3F), 64);
    const int dark = CountNearColour(shot, qRgb(0, 0, 0), 30);
    std::printf("watercolour %d, edge %d, frame %d, dark %d\n", watercolour, edge, red, dark);
    delete FormBrushControl;
    delete FormBrush;
    delete FormBrushDesign;
    return watercolour >= 30 && edge >= 30 && red >= 100 && dark > 300 ? 0 : 1;
}

}  // namespace
}  // namespace vorn

VORN_SCREENSHOT_DEMO(brush_window, vorn::Run);
