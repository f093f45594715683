// The program's windows on a real (virtual) X display, photographed from
// the screen: the main window with its menu bar, one document window with a
// stroke on the checkered page, the tool palette with only the brush button
// bright, and the snap window. Exits 0 when the shot shows the stroke's ink,
// the checker and the grey ground.
//   shell_gui_demo <png-path>

#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QScreen>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>

#include "document/manga_engine.h"
#include "foundation/image32.h"
#include "platform/app_folder.h"
#include "shell/gui/align_win.h"
#include "shell/gui/childwin.h"
#include "shell/gui/main.h"
#include "shell/gui/program_forms.h"
#include "shell/gui/toolbar_win.h"
#include "support/screenshot_demo.h"

namespace vorn {
namespace {

// A transparent page with one blue stroke: round dabs along a wave whose
// width swells in the middle, as a pressure stroke does.
std::unique_ptr<CMangaEngine> StrokeDocument(int w, int h)
{
    CImage32 page(w, h);
    page.Fill(0x00FFFFFFu);
    for (int i = 0; i <= 400; ++i) {
        const double t = i / 400.0;
        const double cx = 30 + t * (w - 60), cy = h / 2 + std::sin(t * 2 * M_PI) * h / 4;
        const double r = 3 + 9 * std::sin(t * M_PI);
        for (int y = static_cast<int>(cy - r); y <= cy + r; ++y) {
            for (int x = static_cast<int>(cx - r); x <= cx + r; ++x) {
                if ((x - cx) * (x - cx) + (y - cy) * (y - cy) <= r * r && x >= 0 && y >= 0 && x < w && y < h)
                    page.SetPixel(x, y, 0xFF2040C0u);
            }
        }
    }
    auto document = std::make_unique<CMangaEngine>();
    document->InitFromImage32(page);
    return document;
}

int Run(const char* pngPath)
{
    char folder[] = "/tmp/kelpad_demo_XXXXXX";
    if (!mkdtemp(folder)) return 1;
    SetAppFolder(folder);
    CreateProgramForms();
    MainForm->SetBounds(0, 0, 1000, 700);
    MainForm->Show();
    PumpDemoEvents(60);
    MainForm->Settings.childClientWidth = 560;
    MainForm->Settings.childClientHeight = 400;
    MainForm->AddDocumentWindow(StrokeDocument(480, 320));
    FormToolbar->SetBounds(1010, 40, FormToolbar->Width(), FormToolbar->Height());
    FormToolbar->Show();
    FormAlign->SetBounds(1010, 420, FormAlign->Width(), FormAlign->Height());
    FormAlign->Show();
    PumpDemoEvents(60);
    MainForm->RefreshAfterCommand();
    FormToolbar->PaintButtons();
    FormAlign->UpdateStatus();
    PumpDemoEvents(60);

    QImage shot = QGuiApplication::primaryScreen()->grabWindow(0).toImage();
    if (!SaveDemoShot(shot, pngPath)) return 1;
    const int ink = CountNearColour(shot, qRgb(0x20, 0x40, 0xC0), 24);
    const int ground = CountNearColour(shot, qRgb(0x70, 0x70, 0x70), 6);
    const int checker = CountNearColour(shot, qRgb(0xE8, 0xE8, 0xE8), 4);
    std::printf("ink %d, ground %d, checker %d\n", ink, ground, checker);
    DestroyProgramForms();
    return ink > 3000 && ground > 2000 && checker > 5000 ? 0 : 1;
}

}  // namespace
}  // namespace vorn

int main(int argc, char** argv) { return vorn::RunScreenshotDemo(argc, argv, vorn::Run); }
