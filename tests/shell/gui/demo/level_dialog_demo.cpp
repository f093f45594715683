// The levels dialog on a real (virtual) X display over a document of three
// soft colour ramps: the combined histogram in black over white with its
// shaded ends, the input thumbs moved in to 40 and 215, and the output bar's
// black-to-white ramp. Exits 0 when the shot shows histogram bars, the shade
// outside the input range and the ramp.
//   screenshot_demos level_dialog <png-path>

#include <QImage>
#include <QPixmap>
#include <QScreen>

#include <cstdio>
#include <cstdlib>
#include <memory>

#include "document/manga_engine.h"
#include "filters/gui/filter_level_win.h"
#include "platform/app_folder.h"
#include "shell/gui/main.h"
#include "shell/gui/program_forms.h"
#include "support/screenshot_demo.h"

namespace vorn {
namespace {

// Red, green and blue rising across the page at three speeds, so the
// histogram has a shape rather than a flat top.
void PaintRamps(CMangaEngine& document)
{
    CMangaLayer& layer = *document.GetActiveLayer();
    for (int y = 0; y < document.height; ++y)
        for (int x = 0; x < document.width; ++x) {
            const uint32_t r = x * 255 / document.width, g = (x * y / 97) & 255, b = 128 + (y - 100) / 3;
            layer.image32.SetPixel(x, y, 0xFF000000u | r << 16 | g << 8 | b);
        }
    layer.Update();
}

int Run(const char* pngPath)
{
    const std::string folder = MakeDemoFolder();
    if (folder.empty()) return 1;
    SetAppFolder(folder);
    CreateProgramForms();
    auto document = std::make_unique<CMangaEngine>();
    if (!document->InitDocument(400, 300, kLayer32)) return 1;
    PaintRamps(*document);
    MainForm->AddDocumentWindow(std::move(document));
    TFormFilterLevel& form = *FormFilterLevel;
    form.Reset();
    form.Input.SetValue(0, 40);
    form.Input.SetValue(2, 215);
    form.Input.CenterBetween(1);
    form.ShowValues();
    form.Show();
    PumpDemoEvents(60);
    form.FormPaint(&form);
    PumpDemoEvents(20);

    QImage shot = form.screen()->grabWindow(form.winId()).toImage();
    if (!SaveDemoShot(shot, pngPath)) return 1;
    const QImage histogram = shot.copy(TFormFilterLevel::kHistogramX, TFormFilterLevel::kHistogramY,
                                       TFormFilterLevel::kHistogramWidth, TFormFilterLevel::kHistogramHeight);
    const int bars = CountNearColour(histogram, qRgb(0, 0, 0), 8);
    const int white = CountNearColour(histogram, qRgb(255, 255, 255), 4);
    const int shade = histogram.width() * histogram.height() - bars - white;
    const QImage ramp = shot.copy(44, 136, 256, 21);
    const int mid = CountNearColour(ramp, qRgb(128, 128, 128), 6);
    std::printf("bars %d, white %d, shaded %d, mid-grey in the ramp %d\n", bars, white, shade, mid);
    DestroyProgramForms();
    return bars > 2000 && white > 2000 && shade > 1000 && mid > 20 ? 0 : 1;
}

}  // namespace
}  // namespace vorn

VORN_SCREENSHOT_DEMO(level_dialog, vorn::Run);
