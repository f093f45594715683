// The new-canvas dialog on a real (virtual) X display, photographed from
// the screen: the A4 preset chosen at 600 dpi, so the page preview shows a
// portrait page on the grey ground with a faint blue line every
// centimetre, and two recent sizes read from style.xml in the list. Exits 0
// when the shot shows the ground, the grid lines and the checkered page,
// and the size fields hold A4 at 600 dpi in pixels.
//   screenshot_demos new_canvas_gui <png-path>

#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QScreen>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

#include "platform/app_folder.h"
#include "platform/gui/text_controls.h"
#include "shell/gui/align_win.h"
#include "shell/gui/main.h"
#include "shell/gui/new_win.h"
#include "shell/gui/program_forms.h"
#include "shell/gui/toolbar_win.h"
#include "support/screenshot_demo.h"

namespace vorn {
namespace {

constexpr int kA4Preset = 7;

int Run(const char* pngPath)
{
    const std::string folder = MakeDemoFolder();
    if (folder.empty()) return 1;
    SetAppFolder(folder);
    std::ofstream(folder + "/style.xml")
        << "<?xml version=\"1.0\" encoding=\"UTF-8\" ?>\n<Styles>\n"
           "<Style width=\"25.8\" height=\"36.4\" widthUnit=\"cm\" heightUnit=\"cm\" dpi=\"600\" />\n"
           "<Style width=\"2000\" height=\"2000\" widthUnit=\"pixel\" heightUnit=\"pixel\" dpi=\"350\" />\n"
           "</Styles>\n";
    CreateProgramForms();
    // The dialog alone on the screen.
    for (TForm* tool : {static_cast<TForm*>(FormToolbar), static_cast<TForm*>(FormAlign)})
        if (tool) tool->Hide();
    TFormNew& form = *FormNew;
    form.UpdateStyleList();
    form.Show();
    PumpDemoEvents(40);
    form.ComboBoxType->ItemIndex = kA4Preset;
    form.ComboBoxTypeSelect(&form);
    PumpDemoEvents(40);

    QImage shot = QGuiApplication::primaryScreen()->grabWindow(0).toImage();
    if (!SaveDemoShot(shot, pngPath)) return 1;
    const int ground = CountNearColour(shot, qRgb(0x70, 0x70, 0x70), 4);
    // Faint blue over the checker's white and grey squares.
    const int grid =
        CountNearColour(shot, qRgb(0xBE, 0xBE, 0xFF), 10) + CountNearColour(shot, qRgb(0xA8, 0xA8, 0xE8), 10);
    const int checker = CountNearColour(shot, qRgb(0xE0, 0xE0, 0xE0), 3);
    const int width = static_cast<int>(form.SizeEdit.ValueX), height = static_cast<int>(form.SizeEdit.ValueY);
    std::printf("ground %d, grid %d, checker %d, size %d x %d, list %d\n", ground, grid, checker, width, height,
                form.ListBoxStyle->Items->Count());
    const bool ok = ground > 1500 && grid > 2500 && checker > 3000 && width == 4960 && height == 7015 &&
                    form.ListBoxStyle->Items->Count() == 2;
    DestroyProgramForms();
    return ok ? 0 : 1;
}

}  // namespace
}  // namespace vorn

VORN_SCREENSHOT_DEMO(new_canvas_gui, vorn::Run);
