// The main window's settings: its place and options read at start-up, and
// every window's section written when it closes.
#include <QRect>

#include "layerpanels/gui/layer_win.h"
#include "layerpanels/gui/object_filler_win.h"
#include "layerpanels/gui/object_text_win.h"
#include "layerpanels/gui/object_win.h"
#include "platform/gui/application.h"
#include "platform/gui/menus.h"
#include "platform/gui/screens.h"
#include "platform/gui/timer.h"
#include "platform/system_hooks.h"
#include "script/gui/script_manage_win.h"
#include "shell/gui/align_win.h"
#include "shell/gui/analyze_win.h"
#include "shell/gui/capture_win.h"
#include "shell/gui/childwin.h"
#include "shell/gui/main.h"
#include "shell/gui/movie_win.h"
#include "shell/gui/new_win.h"
#include "shell/gui/scanner_choice_win.h"
#include "shell/gui/stroke_analyze_win.h"
#include "shell/gui/toolbar_win.h"
#include "shell/display_list.h"
#include "shell/window_fit.h"
#include "shell/ui_text.h"
#include "toolpanels/gui/brush_control_win.h"
#include "toolpanels/gui/brush_win.h"
#include "toolpanels/gui/color_win.h"
#include "toolpanels/gui/control_win.h"
#include "toolpanels/gui/navi_win.h"
#include "toolpanels/gui/palette_win.h"
#include "view/gui/tool_window_place.h"

namespace vorn {

namespace {

// A stored place as the window takes it: one kept from a larger screen
// comes wholly onto the monitor under its centre, so that the status bar
// and the right-hand edge are in reach. A place whose centre lies on no
// monitor stays: the start-up finisher asks about it.
QRect PlaceOnScreen(NRECT place)
{
    CDisplayList displays;
    displays.rects = MonitorRects();
    if (displays.ContainsPoint(place.x + place.width / 2, place.y + place.height / 2))
        place = FitOnScreen(place, MonitorAreaRects());
    return QRect(place.x, place.y, place.width, place.height);
}

}  // namespace

void TMainForm::LoadSettings()
{
    // A stored place is the window's own area, without the frame, so that it
    // comes back to the pixel (TForm::Place); the first start's place is the
    // frame's, so that the caption shows on the screen.
    int32_t state = 0;
    const bool stored = Config.GetNum(kMainWindowSection, "WindowState", state);
    const QRect place = Place();
    Settings.left = place.x();
    Settings.top = place.y();
    Settings.width = place.width();
    Settings.height = place.height();
    LoadMainWindowSettings(Config, GetSystemMetric(kMetricFullScreenWidth), GetSystemMetric(kMetricFullScreenHeight),
                           Settings, MangaSystem);
    if (stored) {
        const QRect kept(Settings.left, Settings.top, Settings.width, Settings.height);
        const QRect onScreen = PlaceOnScreen(NRECT(kept.x(), kept.y(), kept.width(), kept.height()));
        SetPlace(onScreen);
        // Fitted to the screen's edges, the window has its frame past them.
        if (onScreen != kept && !Settings.maximized) FitToAreaWhenFramed = true;
    } else {
        // The whole available area, given before the window manager has
        // framed the window, puts the frame (its title bar above all) past
        // the screen's edges: fitted again once framed, as at the first start.
        SetBounds(Settings.left, Settings.top, Settings.width, Settings.height);
        FitToAreaWhenFramed = true;
    }
    if (Settings.maximized) WindowState = wsMaximized;
}

void TMainForm::SaveSettings()
{
    const bool minimized = WindowState() == wsMinimized;
    Settings.maximized = WindowState() == wsMaximized;
    const QRect place = Place();
    Settings.left = place.x();
    Settings.top = place.y();
    // The size the restore button gives back is the one to keep.
    const QRect normal = Settings.maximized ? normalGeometry() : place;
    if (!minimized && normal.isValid()) {
        Settings.width = normal.width();
        Settings.height = normal.height();
    }
    SaveMainWindowSettings(Config, Settings, minimized, MangaSystem);
}

void TMainForm::FormClose(TObject*, TCloseAction&)
{
    StopRecording();
    TimerWatch->Enabled = false;
    TimerAnt->Enabled = false;
    TimerTablet->Enabled = false;
    if (FormObject) FormObject->SavePlacement();
    if (FormLayer) FormLayer->SavePlacement();
    if (FormNavi) FormNavi->SavePlacement();
    if (FormObjectText) FormObjectText->SavePlacement(Config);
    if (FormObjectFiller) FormObjectFiller->SavePlacement();
    if (FormBrush) {
        FormBrush->SavePlacement();
        FormBrush->SaveBrushSets();
    }
    if (FormBrushControl) FormBrushControl->SavePlacement();
    if (FormAlign) FormAlign->SavePlacement();
    if (FormControl) FormControl->SavePlacement();
    if (FormColor) FormColor->SavePlacement();
    if (FormPalette) FormPalette->SavePlacement();
    if (FormToolbar) FormToolbar->SavePlacement();
    if (FormAnalyze) FormAnalyze->SaveSettings();
    if (FormNew) FormNew->SaveSettings();
    if (FormScriptManage) FormScriptManage->SaveSettings(Config);
    if (FormStrokeAnalyze) FormStrokeAnalyze->SaveSettings();
    if (FormMovie) FormMovie->SaveSettings(Config);
    if (FormCapture) FormCapture->SaveSettings(Config);
    SaveSettings();
    MruFiles.Save();
    MruScripts.Save();
    MruFolders.Save();
    // A settings file that cannot be written, or whose folder could not be
    // made, is reported once, not ignored; one not read to its end was
    // reported at start and stays as it is.
    if (!ConfigUnread && (ProgramFolder.empty() || !Config.Save(ConfigPath)) && !ConfigSaveFailed) {
        ConfigSaveFailed = true;
        ShowMessageBox(this, std::string(GetUIText(kTextSaveFailed)) + "\n\n" + ConfigPath, kMbIconWarning, kMbOk);
    }
    for (TForm* window :
         {static_cast<TForm*>(FormNavi), static_cast<TForm*>(FormLayer), static_cast<TForm*>(FormAlign),
          static_cast<TForm*>(FormToolbar), static_cast<TForm*>(FormBrush), static_cast<TForm*>(FormBrushControl),
          static_cast<TForm*>(FormControl), static_cast<TForm*>(FormPalette), static_cast<TForm*>(FormAnalyze),
          static_cast<TForm*>(FormNew), static_cast<TForm*>(FormStrokeAnalyze), static_cast<TForm*>(FormScriptManage),
          static_cast<TForm*>(FormObject)}) {
        if (window) window->Hide();
    }
    if (TMDIChild* child = ActiveChild()) {
        if (child->WindowState() == wsMaximized) child->WindowState = wsNormal;
    }
}

}  // namespace vorn
