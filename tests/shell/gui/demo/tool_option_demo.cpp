// The tool-option window on a real (virtual) X display for the brush, the
// rectangle fill and the object tool, first in Japanese, then after
// Help > English, and the palette window with one palette of seven swatches,
// one of them selected. The shots are laid side by side into one picture.
// Exits 0 when each tool shows its own panel at its own size, the English
// captions replaced the Japanese ones, and the palette shot shows its
// swatches' colours.
//   screenshot_demos tool_option <png-path>

#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPixmap>
#include <QScreen>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "brush/manga_control.h"
#include "platform/gui/menus.h"
#include "platform/gui/std_controls.h"
#include "platform/gui/text_controls.h"
#include "program_demo.h"
#include "shell/gui/toolbar_win.h"
#include "toolpanels/gui/control_win.h"
#include "toolpanels/gui/palette_win.h"

namespace vorn {
namespace {

// Tool palette buttons: brush, rectangle fill, object editing.
constexpr int kButtons[] = {0, 4, 9};
constexpr TToolPanel kPanels[] = {kPanelBrush, kPanelFill, kPanelPath};

QImage Grab(TForm& form)
{
    form.raise();
    PumpDemoEvents(30);
    return QGuiApplication::primaryScreen()->grabWindow(0).toImage().copy(form.frameGeometry());
}

// The window for each tool; false when a panel or its size is wrong.
bool ShootTools(std::vector<QImage>& shots)
{
    bool ok = true;
    for (int i = 0; i < 3; ++i) {
        FormToolbar->SelectButton(kButtons[i]);
        FormControl->SetBounds(40, 40, FormControl->Width(), FormControl->Height());
        shots.push_back(Grab(*FormControl));
        const bool right = FormControl->ShownPanel() == kPanels[i] &&
                           FormControl->ClientHeight() == FormControl->Panels[kPanels[i]]->Height() + 32;
        std::printf("tool %d: panel %d, client %dx%d, label '%s'\n", kButtons[i], int(FormControl->ShownPanel()),
                    FormControl->ClientWidth(), FormControl->ClientHeight(),
                    std::string(FormControl->LabelTool->Caption()).c_str());
        ok = ok && right;
    }
    return ok;
}

int Run(const char* pngPath)
{
    if (!StartProgramDemo(1000, 700, 400, 300)) return 1;
    MainForm->Hide();
    FormControl->Show();
    std::vector<QImage> shots;
    bool ok = ShootTools(shots);
    MainForm->HelpEnglishItem->Click();
    PumpDemoEvents(20);
    ok = ShootTools(shots) && ok;
    const bool english = FormControl->CheckBoxFillRound->Caption() == "Round" &&
                         FormControl->ComboBoxBrushCorrect->Items->Text() == "None\nWeak\nNormal\nStrong";

    const TBpp32 colours[] = {0xFFE03030, 0xFF30A040, 0xFF3050E0, 0xFFF0C020, 0xFF202020, 0xFFF4D0B0, 0xFF80C0F0};
    for (TBpp32 c : colours) FormPalette->palettes[0].push_back({c, "swatch"});
    FormPalette->ComboBoxSelect(FormPalette);
    FormPalette->SelectEntry(2);
    FormPalette->SetBounds(40, 300, 230, 100);
    FormPalette->Show();
    FormPalette->FormResize(FormPalette);
    const QImage palette = Grab(*FormPalette);
    shots.push_back(palette);
    const int blue = CountNearColour(palette, qRgb(0x30, 0x50, 0xE0), 4);
    const int skin = CountNearColour(palette, qRgb(0xF4, 0xD0, 0xB0), 4);

    int width = 0, height = 0;
    for (int i = 0; i < 3; ++i) width += shots[i].width() + 8;
    for (int row = 0; row < 3; ++row) {
        int h = 0;
        for (int i = 0; i < 3 && row * 3 + i < static_cast<int>(shots.size()); ++i)
            h = std::max(h, shots[row * 3 + i].height());
        height += h + 8;
    }
    QImage sheet(width, height, QImage::Format_RGB32);
    sheet.fill(qRgb(96, 96, 96));
    QPainter painter(&sheet);
    int y = 0;
    for (int row = 0; row < 3; ++row) {
        int x = 0, h = 0;
        for (int i = 0; i < 3 && row * 3 + i < static_cast<int>(shots.size()); ++i) {
            const QImage& shot = shots[row * 3 + i];
            painter.drawImage(x, y, shot);
            x += shot.width() + 8;
            h = std::max(h, shot.height());
        }
        y += h + 8;
    }
    painter.end();
    if (!SaveDemoShot(sheet, pngPath)) return 1;
    std::printf("english %d, palette blue %d skin %d\n", english, blue, skin);
    DestroyProgramForms();
    return ok && english && blue > 60 && skin > 60 ? 0 : 1;
}

}  // namespace
}  // namespace vorn

VORN_SCREENSHOT_DEMO(tool_option, vorn::Run);
