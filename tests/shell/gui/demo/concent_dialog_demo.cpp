// The concentration-lines dialog on a real (virtual) X display beside the
// document window that previews its strokes: a white page with a grey disc,
// the lines drawn live into the view, the dialog's thumbnail with the red
// centre marker. Exits 0 when the shot shows dark strokes on the page and
// the marker.
//   screenshot_demos concent_dialog <png-path>

#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QScreen>

#include <cstdio>
#include <cstdlib>
#include <memory>

#include "document/manga_engine.h"
#include "filters/gui/filter_concent_win.h"
#include "platform/app_folder.h"
#include "shell/gui/childwin.h"
#include "shell/gui/main.h"
#include "shell/gui/program_forms.h"
#include "support/screenshot_demo.h"

namespace vorn {
namespace {

void PaintPage(CMangaEngine& document)
{
    CMangaLayer& layer = *document.GetActiveLayer();
    for (int y = 0; y < document.height; ++y)
        for (int x = 0; x < document.width; ++x) {
            const int dx = x - document.width / 2, dy = y - document.height / 2;
            layer.image32.SetPixel(x, y, dx * dx + dy * dy < 60 * 60 ? 0xFFB0B0B0 : 0xFFFFFFFF);
        }
    layer.Update();
}

int Run(const char* pngPath)
{
    const std::string folder = MakeDemoFolder();
    if (folder.empty()) return 1;
    SetAppFolder(folder);
    CreateProgramForms();
    MainForm->SetBounds(0, 0, 1280, 800);
    MainForm->Show();
    auto document = std::make_unique<CMangaEngine>();
    if (!document->InitDocument(500, 400, kLayer32)) return 1;
    PaintPage(*document);
    TMDIChild* child = MainForm->AddDocumentWindow(std::move(document));
    child->SetBounds(0, 0, 640, 560);
    PumpDemoEvents(40);
    TFormFilterConcent& form = *FormFilterConcent;
    child->View.BeginFilterPreview();
    form.PrepareThumbnail();
    form.PrepareUse();
    form.Seed = 7;
    form.Show();
    form.SetBounds(650, 120, form.Width(), form.Height());
    PumpDemoEvents(40);
    form.Preview(false);
    form.DrawThumbnail();
    PumpDemoEvents(30);

    QImage shot = QGuiApplication::primaryScreen()->grabWindow(0).toImage();
    if (!SaveDemoShot(shot, pngPath)) return 1;
    const QImage page = shot.copy(0, 0, 640, 560);
    const int strokes = CountNearColour(page, qRgb(0, 0, 0), 40);
    const int marker = CountNearColour(shot, qRgb(0xFF, 0, 0), 8);
    std::printf("stroke pixels %d, marker %d\n", strokes, marker);
    form.Hide();
    child->View.EndFilterPreview();
    DestroyProgramForms();
    return strokes > 3000 && marker >= 12 ? 0 : 1;
}

}  // namespace
}  // namespace vorn

VORN_SCREENSHOT_DEMO(concent_dialog, vorn::Run);
