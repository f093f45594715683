// The image-size dialog on a real (virtual) X display, photographed from the
// screen: a 480 x 320 document of coloured bands, asked to become 300 x 200
// at the bottom-right anchor. Exits 0 when the shot shows the half-red
// outline of the anchor cell, the red frame of the new canvas over the
// document's picture and the preview's grey ground.
//   screenshot_demos resize_dialog <png-path>

#include <QImage>
#include <QPixmap>
#include <QScreen>

#include <cstdio>
#include <cstdlib>
#include <memory>

#include "document/manga_engine.h"
#include "platform/app_folder.h"
#include "platform/gui/text_controls.h"
#include "shell/gui/program_forms.h"
#include "shell/gui/resize_win.h"
#include "support/screenshot_demo.h"

namespace vorn {
namespace {

constexpr int kBottomRight = 8;

// Vertical bands of blue, green and yellow, so the picture shows in the
// preview and the frame stands out from it.
void PaintBands(CMangaEngine& document)
{
    const TBpp32 bands[] = {0xFF3050C0u, 0xFF30A050u, 0xFFE0C030u};
    CMangaLayer& layer = *document.GetActiveLayer();
    for (int y = 0; y < document.height; ++y)
        for (int x = 0; x < document.width; ++x) layer.image32.SetPixel(x, y, bands[x * 3 / document.width]);
    layer.Update();
}

int Run(const char* pngPath)
{
    const std::string folder = MakeDemoFolder();
    if (folder.empty()) return 1;
    SetAppFolder(folder);
    CreateProgramForms();
    CMangaEngine document;
    if (!document.InitDocument(480, 320, kLayer32)) return 1;
    PaintBands(document);
    TFormResize2& form = *FormResize2;
    form.Anchor = kBottomRight;
    form.Prepare(document);
    form.EditWidth->Text = "300";
    form.EditWidthKeyUp();
    form.EditHeight->Text = "200";
    form.EditHeightKeyUp();
    form.Show();
    PumpDemoEvents(60);
    form.DrawPreview();
    PumpDemoEvents(20);

    QImage shot = form.screen()->grabWindow(form.winId()).toImage();
    if (!SaveDemoShot(shot, pngPath)) return 1;
    const int frame = CountNearColour(shot, qRgb(0xFF, 0x00, 0x00), 8);
    const int anchor = CountNearColour(shot, qRgb(0xFF, 0x7F, 0x7F), 6);
    const int ground = CountNearColour(shot, qRgb(0x80, 0x80, 0x80), 4);
    const int picture = CountNearColour(shot, qRgb(0x30, 0xA0, 0x50), 8);
    std::printf("frame %d, anchor cell %d, ground %d, picture %d\n", frame, anchor, ground, picture);
    form.Document = nullptr;
    DestroyProgramForms();
    // The frame is 78 x 52 preview pixels, the anchor cell 20 x 20.
    return frame > 240 && anchor > 70 && ground > 4000 && picture > 2000 ? 0 : 1;
}

}  // namespace
}  // namespace vorn

VORN_SCREENSHOT_DEMO(resize_dialog, vorn::Run);
