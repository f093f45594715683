// A demo window with Japanese captions in the Windows font names the program's
// windows ask for, shown on a real (virtual) X display and photographed from
// the screen. Exits 0 when every caption is drawn with an installed font
// that has all its characters, and the shot shows ink where each caption is.
//   screenshot_demos platform_gui <png-path>

#include <QFontInfo>
#include <QFontMetrics>
#include <QImage>
#include <QScreen>

#include <cstdio>
#include <string>
#include <vector>

#include "platform/gui/form.h"
#include "platform/gui/status_bar.h"
#include "platform/gui/std_controls.h"
#include "platform/gui/text_controls.h"
#include "support/screenshot_demo.h"

namespace vorn {
namespace {

struct TCaption {
    TControl* control;
    std::string expectedFamily;  // what the Windows name must map to
};

// Pixels clearly darker than the window's face inside a rectangle.
int InkPixels(const QImage& shot, const QRect& r)
{
    int ink = 0;
    for (int y = std::max(r.top(), 0); y <= std::min(r.bottom(), shot.height() - 1); ++y) {
        for (int x = std::max(r.left(), 0); x <= std::min(r.right(), shot.width() - 1); ++x) {
            if (qGray(shot.pixel(x, y)) < 110) ++ink;
        }
    }
    return ink;
}

bool HasEveryCharacter(const QFont& font, const QString& text)
{
    QFontMetrics metrics(font);
    for (uint c : text.toUcs4()) {
        if (c != ' ' && !metrics.inFontUcs4(c)) return false;
    }
    return true;
}

int Run(const char* pngPath)
{
    TForm form;
    form.Caption = "レイヤー";
    form.Font->Name = "ＭＳ Ｐゴシック";
    form.Font->Height = 12;
    form.ClientWidth = 260;
    form.ClientHeight = 150;

    auto label = [&](const char* face, int height, const char* text, int top) {
        auto* l = new TLabel(&form);
        l->Font->Name = face;
        l->Font->Height = height;
        l->Caption = text;
        l->Left = 8;
        l->Top = top;
        return l;
    };
    TLabel* gothic = label("ＭＳ Ｐゴシック", 16, "透明度保護 ロック", 8);
    TLabel* uiGothic = label("MS UI Gothic", 16, "画像の新規作成", 36);
    TLabel* tahoma = label("Tahoma", 16, "Opacity 100%", 64);
    auto* check = new TCheckBox(&form);
    check->Font->Name = "ＭＳ Ｐゴシック";
    check->Font->Height = 14;
    check->Caption = "ロック";
    check->SetBounds(8, 92, 120, 20);
    auto* status = new TStatusBar(&form);
    status->SimplePanel = true;
    status->SimpleText = "タブレットは接続されていません";

    std::vector<TCaption> captions = {
        {gothic, "IPAPGothic"}, {uiGothic, "IPAPGothic"}, {tahoma, "DejaVu Sans"}, {check, "IPAPGothic"},
    };
    form.Show();
    PumpDemoEvents(40);

    bool ok = true;
    QImage shot = form.screen()->grabWindow(form.winId()).toImage();
    if (!SaveDemoShot(shot, pngPath)) return 1;
    QPoint origin = form.ClientWidget()->mapTo(&form, QPoint(0, 0));
    for (const TCaption& c : captions) {
        QWidget* w = c.control->Widget();
        QString family = QFontInfo(w->font()).family();
        QString text = QString::fromStdString(c.control->Caption());
        bool mapped = family == QString::fromStdString(c.expectedFamily);
        bool glyphs = HasEveryCharacter(w->font(), text);
        int ink = InkPixels(shot, w->geometry().translated(origin));
        std::printf("%s: font %s, glyphs %s, ink %d\n", text.toUtf8().constData(), family.toUtf8().constData(),
                    glyphs ? "all" : "missing", ink);
        ok = ok && mapped && glyphs && ink > 20;
    }
    return ok ? 0 : 1;
}

}  // namespace
}  // namespace vorn

VORN_SCREENSHOT_DEMO(platform_gui, vorn::Run);
