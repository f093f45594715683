// A free transform on a real (virtual) X display: a red block lifted by
// Select > transform, its top-right corner dragged by window-system mouse
// events to one and a half times its size, then turned a quarter right by
// the panel's button. The shot shows the turned, scaled block with its
// frame and handles, and the transform panel at the document window's
// bottom with OK enabled. Exits 0 when the shot holds about the ink of the
// scaled block, OK is enabled and the angle is a quarter turn.
//   screenshot_demos transform_panel <png-path>

#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QScreen>
#include <QThread>

#include <cmath>
#include <cstdio>
#include <memory>
#include <vector>

#include "document/manga_engine.h"
#include "foundation/numeric.h"
#include "platform/gui/menus.h"
#include "platform/gui/paint_box.h"
#include "platform/gui/std_controls.h"
#include "shell/gui/childwin.h"
#include "shell/gui/main.h"
#include "support/mouse_drag.h"
#include "program_demo.h"
#include "support/screenshot_demo.h"
#include "view/tool_state.h"

namespace vorn {
namespace {

constexpr TBpp32 kBlock = 0xFFC03020u;
constexpr int kBlockX = 60, kBlockY = 60, kBlockW = 120, kBlockH = 60;
constexpr double kScale = 1.5;

// The block's top-right corner dragged away from the block's centre to
// kScale times its distance, through window points.
void DragCorner(TMDIChild& child)
{
    const double cx = kBlockX + kBlockW * 0.5, cy = kBlockY + kBlockH * 0.5;
    const double dx = kBlockW * 0.5, dy = -kBlockH * 0.5;
    std::vector<QPointF> points;
    for (int i = 0; i <= 10; ++i) {
        const double k = 1 + (kScale - 1) * i / 10.0;
        double x, y;
        child.View.ImageToScreen(cx + dx * k, cy + dy * k, x, y);
        points.emplace_back(x, y);
    }
    DragMouseOver(child.PaintBoxView->Widget(), points, [] { QThread::msleep(15); });
}

int Run(const char* pngPath)
{
    if (!StartProgramDemo(780, 580, 560, 400)) return 1;
    MainForm->ToolState.category = kToolSelect;
    auto document = std::make_unique<CMangaEngine>();
    if (!document->InitDocument(320, 240, kLayer32)) return 1;
    CMangaLayer& layer = *document->GetActiveLayer();
    for (int y = kBlockY; y < kBlockY + kBlockH; ++y)
        for (int x = kBlockX; x < kBlockX + kBlockW; ++x) layer.image32.SetPixel(x, y, kBlock);
    layer.Update();
    TMDIChild* child = MainForm->AddDocumentWindow(std::move(document));
    if (!child) return 1;
    PumpDemoEvents(30);
    MainForm->SelectItem->Click();
    MainForm->SelectTransformItem->Click();
    PumpDemoEvents(20);
    DragCorner(*child);
    child->SpeedButtonRight->click();
    PumpDemoEvents(60);

    QImage shot = QGuiApplication::primaryScreen()->grabWindow(0).toImage();
    if (!SaveDemoShot(shot, pngPath)) return 1;
    const double zoom = child->View.info.zoom;
    const int ink = CountNearColour(shot, qRgb(0xC0, 0x30, 0x20), 8);
    const double expected = kBlockW * kBlockH * kScale * kScale * zoom * zoom;
    const bool ok = child->BitBtnOk->Enabled() && child->PanelTransform->Visible();
    const double angle = child->View.GetTransformAngle();
    std::printf("ink %d of %.0f expected, zoom %.3f, scale %.3f, angle %.4f, OK %d\n", ink, expected, zoom,
                child->View.transformScaleX, angle, ok);
    DestroyProgramForms();
    return ok && std::fabs(angle - kPi / 2) < 1e-9 && ink > expected * 0.85 && ink < expected * 1.1 ? 0 : 1;
}

}  // namespace
}  // namespace vorn

VORN_SCREENSHOT_DEMO(transform_panel, vorn::Run);
