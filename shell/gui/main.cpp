/*
 * Builds the main window and brings it from construction to its first activation. The constructor
 * makes the menus, the status bar and stopped timers and connects the handlers; the create handler
 * then loads the settings store and fills the program-wide state from it, each step relying on the
 * ones before. The first activation raises the tool windows and opens the file named on the
 * command line. The remaining functions are the tail run after commands and the write to a status
 * bar panel, which other parts of the window share.
 */
#include "shell/gui/main.h"

#include <chrono>
#include <thread>

#include "files/open_dispatch.h"
#include "foundation/engine_env.h"
#include "foundation/text_convert.h"
#include "imageio/cursor_arrow.h"
#include "imageio/gui/screen_desktop.h"
#include "layerpanels/gui/layer_win.h"
#include "layerpanels/gui/object_filler_win.h"
#include "layerpanels/gui/object_text_win.h"
#include "layerpanels/gui/object_win.h"
#include "platform/app_folder.h"
#include "platform/file_status.h"
#include "platform/gui/application.h"
#include "platform/gui/menus.h"
#include "platform/gui/paint_box.h"
#include "platform/gui/status_bar.h"
#include "platform/gui/tablet_observer.h"
#include "platform/gui/timer.h"
#include "platform/gui/tool_cursors.h"
#include "platform/random15.h"
#include "platform/system_hooks.h"
#include "platform/tick_clock.h"
#include "script/gui/script_manage_win.h"
#include "shell/gui/about_win.h"
#include "shell/gui/align_win.h"
#include "shell/gui/analyze_win.h"
#include "shell/gui/capture_win.h"
#include "shell/gui/childwin.h"
#include "shell/gui/movie_win.h"
#include "shell/gui/new_win.h"
#include "shell/gui/print_out_win.h"
#include "shell/gui/progress_win.h"
#include "shell/gui/rasterize_option_win.h"
#include "shell/gui/scanner_choice_win.h"
#include "shell/gui/select_range_win.h"
#include "shell/gui/shell_document_host.h"
#include "shell/gui/shell_script_host.h"
#include "shell/gui/stroke_analyze_win.h"
#include "shell/gui/tool_window_layout.h"
#include "shell/gui/toolbar_win.h"
#include "shell/timer_rules.h"
#include "shell/tool_buttons.h"
#include "shell/tool_shortcuts.h"
#include "shell/twain_acquire.h"
#include "shell/ui_text.h"
#include "toolpanels/gui/brush_control_win.h"
#include "toolpanels/gui/brush_win.h"
#include "toolpanels/gui/color_win.h"
#include "toolpanels/gui/control_win.h"
#include "toolpanels/gui/navi_win.h"
#include "toolpanels/gui/palette_win.h"

namespace vorn {

TMainForm* MainForm = nullptr;

namespace {

// One width per panel, so the entries also fix how many panels there are: SetStatusText takes 0 or
// 1.
constexpr int kMainStatusPanels[] = {250, 200};
// About 20 watch ticks and 10 tablet ticks a second.
constexpr int kWatchMs = 50, kTabletMs = 100;
// The value of LastActiveChild before the first watch tick: no window has it.
TForm* const kNoChildSeen = reinterpret_cast<TForm*>(~uintptr_t(0));

}  // namespace

// The document host is handed this form while it is still being built: at that point the menus,
// the status bar and the timers do not exist yet. The desktop is chosen here too, before
// MakeRecorder needs it.
TMainForm::TMainForm()
    : TForm(fsMDIForm), MangaControl(nullptr), LastActiveChild(kNoChildSeen),
      host_(std::make_unique<CShellDocumentHost>(*this)), desktop_(&ScreenDesktop())
{
    Name = "MainForm";
    Caption = "kelpad";
    BuildMenus();
    StatusBar = new TStatusBar(this);
    for (int width : kMainStatusPanels) StatusBar->AddPanel(width);
    StatusBar->Align = alBottom;
    TimerWatch = new TTimer(this);
    TimerTablet = new TTimer(this);
    TimerAnt = new TTimer(this);
    TimerCapture = new TTimer(this);
    const struct {
        TTimer* timer;
        int ms;
        void (TMainForm::*handler)(TObject*);
    } timers[] = {{TimerWatch, kWatchMs, &TMainForm::TimerWatchTimer},
                  {TimerTablet, kTabletMs, &TMainForm::TimerTabletTimer},
                  {TimerAnt, static_cast<int>(kAntsBaseIntervalMs), &TMainForm::TimerAntTimer},
                  {TimerCapture, kCaptureDelayMs, &TMainForm::TimerCaptureTimer}};
    // Each timer is switched off before it gets its interval and handler, so none can fire during
    // start-up. TFormLast starts the watch, tablet and ants timers once every window exists.
    for (const auto& t : timers) {
        t.timer->Enabled = false;
        t.timer->Interval = t.ms;
        t.timer->OnTimer = Handler(this, t.handler);
    }
    MakeCursorArrow(DefaultCursorImage);
    RecordingWait = [](uint32_t ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); };
    MakeRecorder();
    OnCreate = Handler(this, &TMainForm::FormCreate);
    OnClose = Handler(this, &TMainForm::FormClose);
    // A scan dispatches messages while it runs; the window it returns to
    // stays until it has. So may a script run (its progress window, its
    // dialogs).
    OnCloseQuery = [this](TObject* sender, bool& CanClose) {
        if (IsScanRunning())
            CanClose = false;
        else
            FormCloseQuery(sender, CanClose);
    };
    OnActivate = Handler(this, &TMainForm::FormActivate);
    OnDropFiles = Handler(this, &TMainForm::DropFiles);
    OnAreaDblClick = Handler(this, &TMainForm::FormDblClick);
    // The forwarding functions take the key by value and the result is dropped, so the key is
    // never marked as used here.
    OnKeyDown = [this](TObject*, uint16_t& key, TShiftState) { ForwardKeyDown(key); };
    OnKeyUp = [this](TObject*, uint16_t& key, TShiftState) { ForwardKeyUp(key); };
}

TMainForm::~TMainForm()
{
    // The application's handlers point into this object and must not outlive it. OnIdle is cleared
    // only during a recording, when it is this window's; at other times it may belong to someone
    // else. Recording() still works here because members are destroyed after this body.
    if (Application) {
        Application->OnMessage = nullptr;
        if (Recording()) Application->OnIdle = nullptr;  // RecordIdle
    }
    if (MainForm == this) MainForm = nullptr;
}

// The order matters: the settings file is read before the recent lists and LoadSettings draw on
// it, and the tablet is looked for before the notice and the pen reader depend on the answer.
void TMainForm::FormCreate(TObject*)
{
    if (Application) Application->OnMessage = Handler(this, &TMainForm::TabletMessageHook);
    DetectCpuLevel(&GetEngineEnv().cpuLevel);
    SeedRandom15(GetTickMs());
    SetDragAcceptFiles(true);
    FontList.Enumerate(true);  // the Japanese fonts first
    ProgramFolder = GetAppFolder();
    // Named even when the folder could not be made: the close says where
    // the settings could not go.
    ConfigPath = AppFolderPath() + "config.xml";
    // Without a folder Config stays empty and ConfigUnread stays false, so the program runs on
    // defaults and FirstStart below becomes true.
    if (!ProgramFolder.empty()) LoadConfig();
    // No tool window placed (no settings folder, no file, an empty one, or
    // one whose window sections are gone): the tool windows take the first
    // start's layout rather than their bare default places, which overlap.
    FirstStart = !StoresAToolWindowPlace(Config);
    // The keys these items show are polled or handled by the views.
    const struct {
        TMenuItem* item;
        const char* keys;
    } shownKeys[] = {{ViewZoomInItem, "\tPageUp/F5"}, {ViewZoomOutItem, "\tPageDown/F6"},
                     {ViewMirrorItem, "\tDown"},       {ViewRotEndItem, "\t無変換"},
                     {EditClearItem, "\tDelete"},      {EditFillItem, "\tInsert"},
                     {EditFillTextureItem, "\tShift+Insert"}};
    // The keys are appended to the caption, after a tab that sets them in the menu's shortcut
    // column. Running this twice would show them twice.
    for (const auto& k : shownKeys) k.item->Caption = k.item->Caption() + k.keys;
    MruFiles.Bind(&Config, kRecentFileItems, "Config", "MRUFiles");
    MruFiles.Load();
    MruScripts.Bind(&Config, kRecentScriptItems, "Config", "ScriptFiles");
    MruScripts.Load();
    MruFolders.Bind(&Config, kRecentFolderItems, "Config", "MRUFolders");
    MruFolders.Load();
    MangaControl = std::make_unique<CMangaControl>();
    LoadToolCursors();
    TabletPresent = TabletDevicePresent();
    ShowNoTabletNotice();
    if (!TabletPresent) FileTabletItem->Enabled = false;
    LoadSettings();
    // Taken after LoadSettings, so the first NoteToolChange compares with the restored tool and
    // not with the initial -1.
    LastToolButton = CurrentToolButton(ToolState);
    MangaControl->tabletAsMouse = Settings.mouseCoordinates;
    // The mapping mode comes from the settings, so the reader cannot be opened before they are
    // loaded.
    if (TabletPresent) Tablet.Initialize(Settings.tabletMode);
}

// Whatever was read before a fault stays in Config and is used for this run. ConfigUnread is set
// before the message appears, so the file is already protected while the box is open.
void TMainForm::LoadConfig()
{
    TConfigFault fault;
    Config.Load(ConfigPath, &fault);
    ConfigUnread = fault.unread;
    if (!ConfigUnread) return;
    const std::string where = fault.line > 0 ? ConfigPath + ":" + IntToString(fault.line) : ConfigPath;
    ShowMessageBox(this, std::string(GetUIText(kTextSettingsUnread)) + "\n\n" + where, kMbIconWarning, kMbOk);
}

// Acts on the first activation only. The flag is cleared before anything else because opening a
// file may show a dialog, and closing that activates the window again.
void TMainForm::FormActivate(TObject*)
{
    if (!FirstActivation) return;
    FirstActivation = false;
    // The tool windows stay above the main window, also where the desktop
    // keeps no stacking order of its own.
    for (TForm* tool : {static_cast<TForm*>(FormNavi), static_cast<TForm*>(FormLayer), static_cast<TForm*>(FormToolbar), static_cast<TForm*>(FormAlign)}) {
        if (tool && tool->Visible()) tool->raise();
    }
    // A path that does not exist is dropped without a message.
    if (!CommandLineFile.empty() && PathExists(CommandLineFile)) {
        // Opening may ask through a dialog.
        if (Application) Application->MakeLaterForms();
        OpenFile(CommandLineFile);
    }
}

// The result of ResetTabletContext is ignored on purpose of the flow: when a stroke in progress
// keeps the reader as it is, the document window still has its keys reset and is redrawn. Without
// a document window only the reader is touched.
void TMainForm::RefreshAfterCommand()
{
    ResetTabletContext();
    if (TMDIChild* child = ActiveChild()) {
        child->Event.ResetKeys(child->PaintBoxView->Surface());
        child->Redraw();
    }
}

// Timers and pen packets may send the same text many times over, so the panel is written only when
// its text differs, which spares needless repaints. The index is not checked.
void TMainForm::SetStatusText(int panel, const std::string& text)
{
    if (StatusBar->Panels(panel)->Text() != text) StatusBar->Panels(panel)->Text = text;
}

}  // namespace vorn
