// The program's windows on a real (virtual) X display, photographed from
// the screen: the main window with its menu bar, one document window with a
// stroke on the checkered page, drawn with the brush by mouse events of the
// window system, the tool palette with only the brush button bright, and the
// snap window. Exits 0 when the shot shows the stroke's ink, the checker and
// the grey ground, and the stroke is one undo step.
//   screenshot_demos shell_gui <png-path>

#include <QGuiApplication>
#include <QThread>
#include <QImage>
#include <QPixmap>
#include <QScreen>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "document/manga_engine.h"
#include "foundation/numeric.h"
#include "shell/gui/align_win.h"
#include "shell/gui/childwin.h"
#include "shell/gui/main.h"
#include "platform/gui/paint_box.h"
#include "shell/gui/toolbar_win.h"
#include "support/mouse_drag.h"
#include "program_demo.h"
#include "support/screenshot_demo.h"

namespace vorn {
namespace {

// The ink of the stroke.
constexpr TBpp32 kInk = 0xFF2040C0u;
constexpr int kBrushSize = 14;

// A blue stroke with the brush along a wave across a w x h canvas, dragged
// with the left button over the document window's view.
void DrawStroke(TMDIChild& child, int w, int h)
{
    MainForm->MangaControl->SetForeColor(kInk);
    MainForm->MangaControl->brush.size = MainForm->MangaControl->brush.R = kBrushSize;
    std::vector<QPointF> points;
    for (int i = 0; i <= 60; ++i) {
        const double t = i / 60.0;
        double x, y;
        child.View.ImageToScreen(30 + t * (w - 60), h / 2 + std::sin(t * 2 * kPi) * h / 4, x, y);
        points.emplace_back(x, y);
    }
    DragMouseOver(child.PaintBoxView->Widget(), points, [] { QThread::msleep(15); });
}

int Run(const char* pngPath)
{
    if (!StartProgramDemo(1000, 700, 560, 400)) return 1;
    auto document = std::make_unique<CMangaEngine>();
    if (!document->InitDocument(480, 320, kLayer32)) return 1;
    TMDIChild* child = MainForm->AddDocumentWindow(std::move(document));
    if (!child) return 1;
    FormToolbar->SetBounds(1010, 40, FormToolbar->Width(), FormToolbar->Height());
    FormToolbar->Show();
    FormAlign->SetBounds(1010, 420, FormAlign->Width(), FormAlign->Height());
    FormAlign->Show();
    PumpDemoEvents(60);
    DrawStroke(*child, 480, 320);
    PumpDemoEvents(10);
    MainForm->RefreshAfterCommand();
    FormToolbar->PaintButtons();
    FormAlign->UpdateStatus();
    PumpDemoEvents(60);

    QImage shot = QGuiApplication::primaryScreen()->grabWindow(0).toImage();
    if (!SaveDemoShot(shot, pngPath)) return 1;
    const int ink = CountNearColour(shot, qRgb(0x20, 0x40, 0xC0), 24);
    const int ground = CountNearColour(shot, qRgb(0x70, 0x70, 0x70), 6);
    const int checker = CountNearColour(shot, qRgb(0xE8, 0xE8, 0xE8), 4);
    const TUndoData* step = child->Undo.GetUndoRecord();
    const std::string label = step ? step->label : "";
    std::printf("ink %d, ground %d, checker %d, undo '%s'\n", ink, ground, checker, label.c_str());
    const bool oneStep = label.rfind("Brush (", 0) == 0;
    DestroyProgramForms();
    return ink > 3000 && ground > 2000 && checker > 5000 && oneStep ? 0 : 1;
}

}  // namespace
}  // namespace vorn

VORN_SCREENSHOT_DEMO(shell_gui, vorn::Run);
