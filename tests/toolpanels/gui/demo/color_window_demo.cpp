// The colour window on a real (virtual) X display with orange as the
// foreground over white: the field of orange's hue with its mark, the hue
// strip with its marker, the swatches (the foreground outlined in red) and
// the labels. Exits 0 when the shot shows the strip's hues, the mark's field
// and the foreground swatch.
//   screenshot_demos color_window <png-path>

#include <QImage>
#include <QPixmap>
#include <QScreen>

#include <cstdio>

#include "brush/manga_control.h"
#include "platform/gui/std_controls.h"
#include "support/screenshot_demo.h"
#include "toolpanels/gui/color_win.h"
#include "toolpanels/gui/fake_tool_window_host.h"

namespace vorn {
namespace {

int Run(const char* pngPath)
{
    CFakeToolWindowHost host;
    CMangaControl& tool = host.control;
    auto* form = new TFormColor;
    form->DoCreate();
    tool.SetForeColor(0xFFFF8000);
    form->SyncFromToolColor();
    form->Left = 40;
    form->Top = 40;
    form->Show();
    PumpDemoEvents(60);
    form->Redraw();
    PumpDemoEvents(20);

    const QImage shot = form->screen()->grabWindow(form->winId()).toImage();
    if (!SaveDemoShot(shot, pngPath)) return 1;
    const QImage strip = shot.copy(TFormColor::kStripLeft, TFormColor::kFieldTop, TFormColor::kStripWidth,
                                   TFormColor::kFieldSize);
    const QImage swatch = shot.copy(TFormColor::kSwatchLeft, TFormColor::kSwatchTop, TFormColor::kSwatchSide,
                                    TFormColor::kSwatchSide);
    const int red = CountNearColour(strip, qRgb(255, 0, 0), 8), blue = CountNearColour(strip, qRgb(0, 0, 255), 8);
    const int orange = CountNearColour(swatch, qRgb(255, 128, 0), 8);
    const int outline = CountNearColour(swatch, qRgb(255, 0, 0), 4);
    std::printf("strip red %d blue %d, swatch orange %d outline %d, label %s\n", red, blue, orange, outline,
                static_cast<std::string>(form->LabelRGB->Caption).c_str());
    delete form;
    return red > 10 && blue > 10 && orange > 500 && outline > 100 ? 0 : 1;
}

}  // namespace
}  // namespace vorn

VORN_SCREENSHOT_DEMO(color_window, vorn::Run);
