#include "platform/gui/application.h"

#include <QApplication>

#include <cstdlib>
#include <memory>

#include "platform/gui/clipboard_qt.h"
#include "platform/gui/cursors.h"
#include "platform/gui/dialogs.h"
#include "platform/gui/font_aliases.h"
#include "platform/gui/form.h"
#include "platform/gui/key_state_filter.h"
#include "platform/gui/tablet_observer.h"
#include "platform/system_hooks.h"

namespace vorn {

void PrepareWindowSystem()
{
    setenv("QT_ENABLE_HIGHDPI_SCALING", "0", 1);
    setenv("QT_SCALE_FACTOR", "1", 1);
    unsetenv("QT_SCREEN_SCALE_FACTORS");
    unsetenv("QT_AUTO_SCREEN_SCALE_FACTOR");
    InstallFontAliases();
}

void InstallWindowLayer()
{
    qApp->installEventFilter(new TKeyStateFilter(qApp));
    qApp->installEventFilter(new TTabletObserver(qApp));
    SetClipboardBackend(std::make_shared<CQtClipboard>());

    TSystemHooks hooks;
    hooks.pumpMessages = [] { QApplication::processEvents(QEventLoop::AllEvents); };
    hooks.beginWaitCursor = [] {
        TCursorHandle previous = GetScreenCursor();
        SetScreenCursorOverride(crHourGlass);
        return previous;
    };
    hooks.endWaitCursor = [](TCursorHandle previous) { SetScreenCursorOverride(static_cast<int>(previous)); };
    hooks.showMessageBox = [](TWindowHandle owner, const std::string& caption, const std::string& text, int icon,
                              int buttons) {
        return ShowMessageBoxDialog(static_cast<TForm*>(owner), caption, text, icon, buttons);
    };
    InstallSystemHooks(hooks);
}

}  // namespace vorn
