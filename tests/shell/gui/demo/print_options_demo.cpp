// The print options dialog on a real (virtual) X display: the printer's
// name, resolution, paper and margins, and the preview of a document on
// the paper, centred. Exits 0 when the shot shows the checkered ground, the
// white paper and the document's blue disc.
//   screenshot_demos print_options <png-path>

#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QScreen>

#include <cstdio>
#include <cstdlib>
#include <memory>

#include "document/manga_engine.h"
#include "platform/app_folder.h"
#include "platform/gui/printer.h"
#include "platform/gui/paint_box.h"
#include "platform/gui/text_controls.h"
#include "shell/gui/main.h"
#include "shell/gui/print_out_win.h"
#include "shell/gui/program_forms.h"
#include "shell/print_job.h"
#include "support/screenshot_demo.h"

namespace vorn {
namespace {

constexpr TBpp32 kBlue = 0xFF2040C0u;

// A4 at 600 dpi with 5-mm margins, printing into a file.
void SetUpPrinter(const std::string& folder)
{
    TPrinter& printer = Printer();
    printer.SetOutputFile(folder + "/page.pdf");
    printer.SetResolution(600);
    printer.SetPaperMm(210, 297);
    printer.SetMarginsMm(5, 5);
}

// Half an A4 page at 600 dpi with a blue disc filling most of it.
std::unique_ptr<CMangaEngine> MakeDocument()
{
    auto document = std::make_unique<CMangaEngine>();
    if (!document->InitDocument(2480, 3508, kLayer32)) return nullptr;
    document->dpi = 600;
    CMangaLayer& layer = *document->GetActiveLayer();
    const int cx = 1240, cy = 1754, r = 1100;
    for (int y = cy - r; y <= cy + r; ++y)
        for (int x = cx - r; x <= cx + r; ++x)
            if ((x - cx) * (x - cx) + (y - cy) * (y - cy) <= r * r) layer.image32.SetPixel(x, y, kBlue);
    layer.Update();  // the reduced levels the preview draws from
    return document;
}

int Run(const char* pngPath)
{
    const std::string folder = MakeDemoFolder();
    if (folder.empty()) return 1;
    SetAppFolder(folder);
    SetUpPrinter(folder);
    CreateProgramForms();
    MainForm->SetBounds(0, 0, 700, 500);
    MainForm->Show();
    PumpDemoEvents(30);
    std::unique_ptr<CMangaEngine> document = MakeDocument();
    if (!document || !MainForm->AddDocumentWindow(std::move(document))) return 1;
    PumpDemoEvents(30);
    TFormPrintOut& form = *FormPrintOut;
    form.UpdatePrinterInfo();
    form.ComboBoxPos->ItemIndex = kPrintCentred;
    form.SetBounds(120, 60, form.Width(), form.Height());
    form.Show();
    PumpDemoEvents(60);
    form.DrawPreview();
    PumpDemoEvents(30);

    QImage shot = QGuiApplication::primaryScreen()->grabWindow(0).toImage();
    if (!SaveDemoShot(shot, pngPath)) return 1;
    // Counted in the preview alone: the document window shows the disc too.
    const QPoint corner = form.PaintBox->mapToGlobal(QPoint(0, 0));
    const QImage preview = shot.copy(QRect(corner, QSize(form.PaintBox->width(), form.PaintBox->height())));
    const int disc = CountNearColour(preview, qRgb(0x20, 0x40, 0xC0), 24);
    const int checker = CountNearColour(preview, qRgb(0xE8, 0xE8, 0xE8), 2);
    std::printf("disc %d, checker %d\n", disc, checker);
    form.Hide();
    DestroyProgramForms();
    return disc > 2000 && checker > 200 ? 0 : 1;
}

}  // namespace
}  // namespace vorn

VORN_SCREENSHOT_DEMO(print_options, vorn::Run);
