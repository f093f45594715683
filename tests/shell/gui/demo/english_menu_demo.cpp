// The main window after Help > English on a real (virtual) X display,
// photographed from the screen with the Edit menu open over a document
// window, beside the tool palette and the snap window. Exits 0 when every
// menu-bar title and every Edit item shows in English in full (no title
// pushed into the bar's overflow button, no item wider than its menu), the
// snap window's status reads English and the open menu is in the shot.
//   screenshot_demos english_menu <png-path>

#include <QAction>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QImage>
#include <QMenu>
#include <QMenuBar>
#include <QPixmap>
#include <QScreen>

#include <cstdio>
#include <memory>
#include <string>

#include "document/manga_engine.h"
#include "platform/gui/menus.h"
#include "platform/gui/status_bar.h"
#include "program_demo.h"
#include "shell/gui/align_win.h"
#include "shell/gui/toolbar_win.h"

namespace vorn {
namespace {

bool IsAscii(const QString& text)
{
    for (QChar c : text) {
        if (c.unicode() >= 0x80) return false;
    }
    return true;
}

// True when each title of the bar lies inside it, in English.
bool TitlesShowInFull(QMenuBar& bar)
{
    bool ok = true;
    for (QAction* action : bar.actions()) {
        const QRect r = bar.actionGeometry(action);
        const bool shown = !r.isEmpty() && bar.rect().contains(r);
        std::printf("title '%s' %s\n", action->text().toUtf8().constData(), shown ? "shown" : "HIDDEN");
        ok = ok && shown && IsAscii(action->text());
    }
    return ok;
}

// True when each visible item of the menu reads English and its text with
// the shortcut part fits the menu's width.
bool ItemsShowInFull(QMenu& menu)
{
    bool ok = true;
    const QFontMetrics metrics(menu.font());
    for (QAction* action : menu.actions()) {
        if (action->isSeparator() || !action->isVisible()) continue;
        const int width = metrics.horizontalAdvance(action->text().replace(QChar('\t'), "    "));
        const bool fits = width < menu.width();
        std::printf("item '%s' %d px of %d%s\n", action->text().toUtf8().constData(), width, menu.width(),
                    fits ? "" : " CUT");
        ok = ok && fits && IsAscii(action->text());
    }
    return ok;
}

int Run(const char* pngPath)
{
    if (!StartProgramDemo(1000, 700, 560, 400)) return 1;
    FormToolbar->SetBounds(1010, 40, FormToolbar->Width(), FormToolbar->Height());
    FormToolbar->Show();
    FormAlign->SetBounds(1010, 420, FormAlign->Width(), FormAlign->Height());
    FormAlign->Show();
    auto document = std::make_unique<CMangaEngine>();
    if (!document->InitDocument(480, 320, kLayer32)) return 1;
    if (!MainForm->AddDocumentWindow(std::move(document))) return 1;
    MainForm->SelectAllItem->Click();  // so the fill, clear and cut items are enabled
    MainForm->HelpEnglishItem->Click();
    PumpDemoEvents(20);

    QMenuBar& bar = *MainForm->MainMenu->Bar();
    bar.setActiveAction(MainForm->EditItem->Action());  // opens the Edit menu as a click does
    PumpDemoEvents(40);
    QMenu& edit = *MainForm->EditItem->SubMenu();
    const bool open = edit.isVisible();
    const QRect menuRect = edit.geometry();

    QImage shot = QGuiApplication::primaryScreen()->grabWindow(0).toImage();
    if (!SaveDemoShot(shot, pngPath)) return 1;
    const bool titles = TitlesShowInFull(bar);
    const bool items = ItemsShowInFull(edit);
    // The snap window's status line is composed again in English.
    const bool snap = FormAlign->StatusBar->SimpleText() == "Brush: off / Shape: off";
    // The open menu drawn in the shot: text pixels inside its rectangle.
    const QImage menuShot = shot.copy(menuRect);
    const int ink = CountNearColour(menuShot, qRgb(0, 0, 0), 90);
    std::printf("menu open %d at %d,%d %dx%d, dark pixels %d\n", open, menuRect.x(), menuRect.y(), menuRect.width(),
                menuRect.height(), ink);
    edit.hide();
    DestroyProgramForms();
    return open && titles && items && snap && ink > 500 ? 0 : 1;
}

}  // namespace
}  // namespace vorn

VORN_SCREENSHOT_DEMO(english_menu, vorn::Run);
