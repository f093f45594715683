// The text object dialog on a real (virtual) X display, photographed from the
// screen: a speech balloon's lines in the vertical variant of the Japanese
// face, the memo beside the column that shows them as the page will, read
// from right to left. Exits 0 when the column holds ink and the column is
// taller than wide, as vertical text is.
//   screenshot_demos text_dialog <png-path>

#include <QImage>
#include <QPixmap>
#include <QScreen>

#include <cstdio>

#include "layerpanels/gui/object_text_win.h"
#include "platform/gui/paint_box.h"
#include "support/screenshot_demo.h"
#include "vector/font_list.h"
#include "view/program_host.h"

namespace vorn {
namespace {

int Run(const char* pngPath)
{
    // The installed fonts, as the program lists them.
    class CDemoProgram : public IProgramHost {
    public:
        CFontList fonts;
        const CFontList& FontList() override { return fonts; }
    } host;
    CFontList& fonts = host.fonts;
    fonts.Enumerate(true);
    SetProgramHost(&host);
    TFormObjectText form;
    form.DoCreate();
    form.ClientWidth = 560;
    form.ClientHeight = 480;

    CMangaVector balloon;
    balloon.MakeText("縦書きです");
    balloon.prop.antialias = true;
    balloon.balloon.faceName = "@IPAGothic";
    balloon.balloon.vertical = 1;
    balloon.balloon.pixelUnit = 1;
    balloon.balloon.size = 26;
    balloon.balloon.lines = {"縦書きです。", "「ちょっと待って！」", "ゲームはOKだよー"};
    form.Dpi = 600;
    form.FillFontList(fonts);
    form.LoadFromObject(balloon);
    form.Show();
    form.FormShow(&form);
    PumpDemoEvents(60);

    QImage shot = form.screen()->grabWindow(form.winId()).toImage();
    if (!SaveDemoShot(shot, pngPath)) return 1;
    const TPaintBox* column = form.PaintBoxColumn;
    const QImage part = shot.copy(column->Left(), column->Top(), column->Width(), column->Height());
    int ink = 0, top = part.height(), bottom = -1, left = part.width(), right = -1;
    for (int y = 0; y < part.height(); ++y) {
        for (int x = 0; x < part.width(); ++x) {
            if (qGray(part.pixel(x, y)) > 96) continue;
            ++ink;
            top = std::min(top, y), bottom = std::max(bottom, y);
            left = std::min(left, x), right = std::max(right, x);
        }
    }
    std::printf("column ink %d in %d x %d\n", ink, right - left + 1, bottom - top + 1);
    SetProgramHost(nullptr);
    return column->Visible() && ink > 1500 && bottom - top > 2 * (right - left) ? 0 : 1;
}

}  // namespace
}  // namespace vorn

VORN_SCREENSHOT_DEMO(text_dialog, vorn::Run);
