#include "shell/gui/main.h"

#include <QApplication>
#include <QMdiArea>
#include <QMenuBar>
#include <QRect>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <new>
#include <thread>

#include "commands/clipboard_exchange.h"
#include "document/manga_engine.h"
#include "document/refresh_flags.h"
#include "document/undo_direction.h"
#include "files/new_document.h"
#include "files/open_dispatch.h"
#include "files/save_dispatch.h"
#include "foundation/engine_env.h"
#include "foundation/histogram.h"
#include "imageio/cursor_arrow.h"
#include "imageio/gui/screen_desktop.h"
#include "layerpanels/gui/object_win.h"
#include "layerpanels/gui/layer_win.h"
#include "layerpanels/gui/object_text_win.h"
#include "platform/app_folder.h"
#include "platform/file_status.h"
#include "platform/gui/application.h"
#include "platform/gui/menus.h"
#include "platform/gui/paint_box.h"
#include "platform/gui/screens.h"
#include "platform/gui/status_bar.h"
#include "platform/gui/tablet_observer.h"
#include "platform/gui/timer.h"
#include "platform/gui/tool_cursors.h"
#include "platform/key_state.h"
#include "platform/random15.h"
#include "platform/system_hooks.h"
#include "platform/tablet_input.h"
#include "platform/tick_clock.h"
#include "script/gui/script_manage_win.h"
#include "shell/gui/about_win.h"
#include "shell/gui/align_win.h"
#include "shell/gui/analyze_win.h"
#include "shell/gui/capture_win.h"
#include "shell/gui/childwin.h"
#include "shell/gui/menu_helpers.h"
#include "shell/gui/movie_win.h"
#include "shell/gui/new_win.h"
#include "shell/gui/print_out_win.h"
#include "shell/gui/progress_win.h"
#include "shell/gui/rasterize_option_win.h"
#include "shell/gui/scanner_choice_win.h"
#include "shell/gui/select_range_win.h"
#include "shell/gui/shell_document_host.h"
#include "toolpanels/gui/brush_control_win.h"
#include "toolpanels/gui/brush_win.h"
#include "view/key_sequence.h"
#include "shell/gui/shell_script_host.h"
#include "shell/gui/stroke_analyze_win.h"
#include "shell/gui/tool_window_layout.h"
#include "shell/gui/toolbar_win.h"
#include "shell/timer_rules.h"
#include "shell/tool_buttons.h"
#include "shell/tool_shortcuts.h"
#include "shell/twain_acquire.h"
#include "layerpanels/gui/object_filler_win.h"
#include "shell/ui_text.h"
#include "toolpanels/gui/color_win.h"
#include "toolpanels/gui/control_win.h"
#include "toolpanels/gui/navi_win.h"
#include "toolpanels/gui/palette_win.h"
#include "view/gui/manga_view_gui.h"

namespace vorn {

TMainForm* MainForm = nullptr;

namespace {

constexpr int kMainStatusPanels[] = {250, 200};
constexpr int kWatchMs = 50, kTabletMs = 100, kCaptureMs = 5000;
// Tablet mappings: the whole desktop, or the primary display only.
constexpr int32_t kTabletMappingStandard = 0, kTabletMappingPrimary = 1;
constexpr const char* kUntitled = "Untitled";
// The value of LastActiveChild before the first watch tick: no window has it.
TForm* const kNoChildSeen = reinterpret_cast<TForm*>(~uintptr_t(0));

std::string LowerExtension(const std::string& path)
{
    const size_t slash = path.find_last_of('/');
    const size_t dot = path.find_last_of('.');
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return "";
    std::string ext = path.substr(dot);
    for (char& c : ext) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return ext;
}

}  // namespace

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
                  {TimerCapture, kCaptureMs, &TMainForm::TimerCaptureTimer}};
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
    OnKeyDown = [this](TObject*, uint16_t& key, TShiftState) { ForwardKeyDown(key); };
    OnKeyUp = [this](TObject*, uint16_t& key, TShiftState) { ForwardKeyUp(key); };
}

TMainForm::~TMainForm()
{
    if (Application) {
        Application->OnMessage = nullptr;
        if (Recording()) Application->OnIdle = nullptr;  // RecordIdle
    }
    if (MainForm == this) MainForm = nullptr;
}

void TMainForm::BuildMenus()
{
    MainMenu = new TMainMenu(this);
    BuildFileMenu();

    EditItem = AddItem(MainMenu, "編集(&E)", Handler(this, &TMainForm::EditItemClick));
    EditUndoItem = AddItem(EditItem, "取り消し(&Z)", Handler(this, &TMainForm::EditUndoItemClick), scCtrl | 'Z');
    EditRedoItem = AddItem(EditItem, "やり直し(&Y)", Handler(this, &TMainForm::EditRedoItemClick), scCtrl | 'Y');
    BuildEditClipboardItems();
    BuildEditCommandItems();
    BuildSelectMenu();
    BuildFilterMenu();
    BuildScriptMenu();
    BuildViewMenu();
    BuildWindowMenu();

    HelpItem = AddItem(MainMenu, "ヘルプ(&H)");
    HelpVersionItem = AddItem(HelpItem, "バージョン情報(&V)...", Handler(this, &TMainForm::HelpVersionItemClick));
    BuildLanguageItems();
}

void TMainForm::BuildFileMenu()
{
    FileItem = AddItem(MainMenu, "ファイル(&F)", Handler(this, &TMainForm::FileItemClick));
    FileNewItem = AddItem(FileItem, "新規作成(&N)...", Handler(this, &TMainForm::FileNewItemClick), scCtrl | 'N');
    FileNewClipItem = AddItem(FileItem, "クリップボードから新規作成(&B)", [this](TObject*) {
        NewDocumentFromClipboard(*host_);
        RefreshAfterCommand();
    });
    FileOpenItem = AddItem(FileItem, "開く(&O)...", Handler(this, &TMainForm::FileOpenItemClick), scCtrl | 'O');
    FileSaveItem = AddItem(FileItem, "上書き保存(&S)", Handler(this, &TMainForm::FileSaveItemClick), scCtrl | 'S');
    FileSaveAsItem = AddItem(FileItem, "名前を付けて保存(&A)...", Handler(this, &TMainForm::FileSaveAsItemClick));
    BuildMovieItems();
    AddItem(FileItem, "-");
    FileRecentFileItem = AddItem(FileItem, "最近開いたファイル(&F)");
    for (int i = 0; i < kRecentFileItems; ++i) {
        ReOpenItems[i] = AddItem(FileRecentFileItem, "", [this, i](TObject*) { ReOpenRecentFile(i); });
        ReOpenItems[i]->Visible = false;
    }
    FileRecentFolderItem = AddItem(FileItem, "最近開いたフォルダ(&D)");
    for (int i = 0; i < kRecentFolderItems; ++i) {
        ReOpenFolderItems[i] = AddItem(FileRecentFolderItem, "", [this, i](TObject*) {
            if (i >= MruFolders.GetCount()) return;
            const std::string folder = MruFolders.GetItem(i);
            RefreshAfterCommand();
            ShowOpenDialog(folder);
        });
        ReOpenFolderItems[i]->Visible = false;
    }
    AddItem(FileItem, "-");
    FileRasterItem = AddItem(FileItem, "ラスタライズ(&R)");
    FileRenderNewItem = AddItem(FileRasterItem, "新規画像として書き出す(&N)...", [this](TObject*) {
        RasterizeAsNewImage();
        RefreshAfterCommand();
    });
    FilePrintSetItem = AddItem(FileItem, "印刷設定(&R)...", [this](TObject*) {
        ShowPrintSetup();
        RefreshAfterCommand();
    });
    FilePrintItem = AddItem(FileItem, "印刷(&P)...", [this](TObject*) {
        PrintDocument();
        RefreshAfterCommand();
    });
    AddItem(FileItem, "-");
    FileTwainItem = AddItem(FileItem, "TWAIN32機器からの入力(&T)...", Handler(this, &TMainForm::FileTwainItemClick));
    BuildCaptureItems();
    FileTabletItem = AddItem(FileItem, "タブレットの設定(&W)");
    FileTabletInitItem = AddItem(FileTabletItem, "タブレットの初期化(&I)", Handler(this, &TMainForm::FileTabletInitItemClick),
                                 kVkF1 + 7);
    FileTabletMode0Item = AddItem(FileTabletItem, "マッピング・標準(&S)", [this](TObject*) {
        Settings.tabletMode = kTabletMappingStandard;
        FileTabletInitItemClick(this);
        RefreshAfterCommand();
    });
    FileTabletMode1Item = AddItem(FileTabletItem, "マッピング・プライマリディスプレイ(&P)", [this](TObject*) {
        Settings.tabletMode = kTabletMappingPrimary;
        FileTabletInitItemClick(this);
        RefreshAfterCommand();
    });
    FileTabletMouseItem = AddItem(FileTabletItem, "マウス座標を使う (描画位置のずれ対策) (&M)", [this](TObject*) {
        Settings.mouseCoordinates = !Settings.mouseCoordinates;
        FileTabletMouseItem->Checked = Settings.mouseCoordinates;
        if (MangaControl) MangaControl->tabletAsMouse = Settings.mouseCoordinates;
        RefreshAfterCommand();
    });
    AddItem(FileItem, "-");
    FileQuitItem = AddItem(FileItem, "終了(&X)", Handler(this, &TMainForm::FileQuitItemClick));
}

void TMainForm::BuildViewMenu()
{
    ViewItem = AddItem(MainMenu, "表示(&V)", Handler(this, &TMainForm::ViewItemClick));
    ViewZoomInItem = AddItem(ViewItem, "ズームイン(&I)", [this](TObject*) {
        if (TMDIChild* c = ActiveChild()) c->ZoomIn();
        RefreshAfterCommand();
    });
    ViewZoomOutItem = AddItem(ViewItem, "ズームアウト(&O)", [this](TObject*) {
        if (TMDIChild* c = ActiveChild()) c->ZoomOut();
        RefreshAfterCommand();
    });
    ViewRulerItem = AddItem(ViewItem, "ルーラーの表示(&R)", [this](TObject*) {
        MangaSystem.showRulers = !MangaSystem.showRulers;
        ResizeDocumentWindows();
        RefreshAfterCommand();
    });
    ViewCheckerItem = AddItem(ViewItem, "背景を市松模様にする(&B)", [this](TObject*) {
        MangaSystem.checkerBackground = !MangaSystem.checkerBackground;
        RefreshAfterCommand();
    });
    BuildViewCommandItems();
}

void TMainForm::BuildWindowMenu()
{
    WindowItem = AddItem(MainMenu, "ウィンドウ(&W)", Handler(this, &TMainForm::WindowItemClick));
    BuildToolWindowItems();
    WindowTabItem = AddItem(WindowItem, GetUIText(kTextHideToolWindows), [this](TObject*) {
        ToggleToolWindows();
        RefreshAfterCommand();
    });
    WindowInitItem = AddItem(WindowItem, "位置の初期化(&I)", Handler(this, &TMainForm::WindowInitItemClick));
    BuildWindowCommandItems();
    MDIChildSepalate = AddItem(WindowItem, "-");
    for (int i = 0; i < kWindowListItems; ++i) {
        WindowListItems[i] = AddItem(WindowItem, "", [this, i](TObject*) {
            std::vector<TMDIChild*> children = DocumentWindows();
            if (i < static_cast<int>(children.size())) children[i]->SetFocus();
            RefreshAfterCommand();
        });
        WindowListItems[i]->Visible = false;
    }
}

void TMainForm::FormCreate(TObject*)
{
    if (Application) Application->OnMessage = Handler(this, &TMainForm::TabletMessageHook);
    DetectCpuLevel(&GetEngineEnv().cpuLevel);
    SeedRandom15(GetTickMs());
    SetDragAcceptFiles(true);
    FontList.Enumerate(true);  // the Japanese fonts first
    ProgramFolder = GetAppFolder();
    ConfigPath = ProgramFolder + "config.xml";
    FirstStart = !ProgramFolder.empty() && !PathExists(ConfigPath);
    if (!ProgramFolder.empty()) Config.Load(ConfigPath);
    // The keys these items show are polled or handled by the views.
    const struct {
        TMenuItem* item;
        const char* keys;
    } shownKeys[] = {{ViewZoomInItem, "\tPageUp/F5"}, {ViewZoomOutItem, "\tPageDown/F6"},
                     {ViewMirrorItem, "\tDown"},       {ViewRotEndItem, "\t無変換"},
                     {EditClearItem, "\tDelete"},      {EditFillItem, "\tInsert"},
                     {EditFillTextureItem, "\tShift+Insert"}};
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
    if (!TabletPresent) {
        StatusBar->Panels(0)->Text = GetUIText(kTextNoTablet);
        FileTabletItem->Enabled = false;
    }
    LoadSettings();
    LastToolButton = CurrentToolButton(ToolState);
    MangaControl->tabletAsMouse = Settings.mouseCoordinates;
    if (TabletPresent) Tablet.Initialize(Settings.tabletMode);
}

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
    if (stored) SetPlace(QRect(Settings.left, Settings.top, Settings.width, Settings.height));
    else SetBounds(Settings.left, Settings.top, Settings.width, Settings.height);
    if (Settings.maximized) WindowState = wsMaximized;
}

void TMainForm::SaveSettings()
{
    const bool minimized = WindowState() == wsMinimized;
    Settings.maximized = WindowState() == wsMaximized;
    const QRect place = Place();
    Settings.left = place.x();
    Settings.top = place.y();
    if (!minimized && !Settings.maximized) {
        Settings.width = place.width();
        Settings.height = place.height();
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
    // A settings file that cannot be written is reported once, not ignored.
    if (!ProgramFolder.empty() && !Config.Save(ConfigPath) && !ConfigSaveFailed) {
        ConfigSaveFailed = true;
        ShowMessageBox(this, std::string(GetUIText(kTextCannotOverwrite)) + "\n\n" + ConfigPath, kMbIconWarning, kMbOk);
    }
    for (TForm* window : {static_cast<TForm*>(FormNavi), static_cast<TForm*>(FormLayer), static_cast<TForm*>(FormAlign), static_cast<TForm*>(FormToolbar),
                          static_cast<TForm*>(FormBrush), static_cast<TForm*>(FormBrushControl),
                          static_cast<TForm*>(FormControl), static_cast<TForm*>(FormPalette),
                          static_cast<TForm*>(FormAnalyze), static_cast<TForm*>(FormNew),
                          static_cast<TForm*>(FormStrokeAnalyze), static_cast<TForm*>(FormScriptManage),
                          static_cast<TForm*>(FormObject)}) {
        if (window) window->Hide();
    }
    if (TMDIChild* child = ActiveChild()) {
        if (child->WindowState() == wsMaximized) child->WindowState = wsNormal;
    }
}

void TMainForm::FormActivate(TObject*)
{
    if (!FirstActivation) return;
    FirstActivation = false;
    // The tool windows stay above the main window, also where the desktop
    // keeps no stacking order of its own.
    for (TForm* tool : {static_cast<TForm*>(FormNavi), static_cast<TForm*>(FormLayer), static_cast<TForm*>(FormToolbar), static_cast<TForm*>(FormAlign)}) {
        if (tool && tool->Visible()) tool->raise();
    }
    if (!CommandLineFile.empty() && PathExists(CommandLineFile)) OpenFile(CommandLineFile);
}

void TMainForm::UpdateWindows(uint32_t mask) { DispatchRefresh(mask, *this); }

bool TMainForm::HasActiveDocument() const { return ActiveChild() != nullptr; }

namespace {

// The work of each refresh bit: the window it repaints or lays out again,
// skipped while that window does not exist.
struct TRefreshRow {
    uint32_t bit;
    void (*refresh)(TMainForm& main);
};

const TRefreshRow kRefreshRows[] = {
    {UPDATE_VIEW,
     [](TMainForm& main) {
         if (TMDIChild* child = main.ActiveChild()) child->Redraw();
     }},
    {UPDATE_VIEW_RESIZE,
     [](TMainForm& main) {
         if (TMDIChild* child = main.ActiveChild()) child->FormResize(child);
     }},
    {UPDATE_VIEW_SCROLLBARS,
     [](TMainForm& main) {
         if (TMDIChild* child = main.ActiveChild()) {
             child->View.UpdateScrollRanges();
             child->View.UpdateScrollPositions();
         }
     }},
    {UPDATE_LAYER_SCROLL,
     [](TMainForm&) {
         if (FormLayer) FormLayer->ScrollToActiveLayer();
     }},
    {UPDATE_LAYER_LIST,
     [](TMainForm&) {
         if (FormLayer) {
             FormLayer->RedrawList();
             FormLayer->SyncLayerControls();
         }
     }},
    {UPDATE_LAYER_RESIZE,
     [](TMainForm&) {
         if (FormLayer) {
             FormLayer->FormResize(FormLayer);
             FormLayer->SyncLayerControls();
         }
     }},
    {UPDATE_NAVI,
     [](TMainForm&) {
         if (FormNavi) FormNavi->PaintThumbnail();
     }},
    {UPDATE_NAVI_RESIZE,
     [](TMainForm&) {
         if (FormNavi) FormNavi->FormResize(FormNavi);
     }},
    {UPDATE_ALIGN,
     [](TMainForm&) {
         if (FormAlign) FormAlign->UpdateStatus();
     }},
    {UPDATE_OBJECT_LIST,
     [](TMainForm&) {
         if (FormObject) FormObject->RefreshList();
     }},
    {UPDATE_OBJECT_RESIZE,
     [](TMainForm&) {
         if (FormObject) FormObject->FormResize(FormObject);
     }},
    {UPDATE_STROKE_ANALYZE,
     [](TMainForm&) {
         if (FormStrokeAnalyze) FormStrokeAnalyze->FormResize(FormStrokeAnalyze);
     }},
    {UPDATE_TOOLBAR,
     [](TMainForm&) {
         if (FormToolbar) FormToolbar->PaintButtons();
         if (FormControl) FormControl->UpdatePreviews();
     }},
    {UPDATE_CONTROL,
     [](TMainForm&) {
         if (FormControl) FormControl->UpdatePreviews();
     }},
    {UPDATE_TOOL,
     [](TMainForm& main) {
         main.NoteToolChange();
         if (FormToolbar) FormToolbar->SelectCurrentTool();
         if (FormBrush) FormBrush->SyncPageWithTool();
     }},
    {UPDATE_BRUSH,
     [](TMainForm&) {
         if (FormBrush) FormBrush->FormResize(FormBrush);
     }},
    {UPDATE_BRUSH_CONTROL,
     [](TMainForm&) {
         if (FormBrushControl) FormBrushControl->RefreshFromBrush();
     }},
    {UPDATE_COLOR,
     [](TMainForm&) {
         if (FormColor) FormColor->Redraw();
     }},
    {UPDATE_PALETTE,
     [](TMainForm&) {
         if (FormColor) FormColor->SyncFromToolColor();
     }},
    {UPDATE_FILLER_LIST,
     [](TMainForm&) {
         if (FormObjectFiller) FormObjectFiller->RedrawList();
     }},
    {UPDATE_FILLER_RESIZE,
     [](TMainForm&) {
         if (FormObjectFiller) FormObjectFiller->FormResize(FormObjectFiller);
     }},
    {UPDATE_SELECT_RANGE,
     [](TMainForm&) {
         if (!FormSelectRange) return;
         if (!FormSelectRange->Visible()) FormSelectRange->Show();
         FormSelectRange->UpdateThumbnail();
         FormSelectRange->DrawThumbnail();
     }},
    // The windows of the other bits join as they are built.
};

}  // namespace

void TMainForm::RefreshBit(uint32_t bit)
{
    for (const TRefreshRow& row : kRefreshRows) {
        if (row.bit == bit) row.refresh(*this);
    }
}

int TMainForm::ClampToolWindowTop(int y) const
{
    const int menu = MainMenu && MainMenu->Bar() ? MainMenu->Bar()->sizeHint().height() : 0;
    return std::max(y, Place().y() + menu + 8);
}

TMDIChild* TMainForm::ActiveChild() const { return dynamic_cast<TMDIChild*>(ActiveMDIChild()); }

std::vector<TMDIChild*> TMainForm::DocumentWindows() const
{
    std::vector<TMDIChild*> out;
    for (int i = 0; i < MDIChildCount(); ++i) {
        if (auto* child = dynamic_cast<TMDIChild*>(MDIChildren(i))) out.push_back(child);
    }
    return out;
}

TMDIChild* TMainForm::CreateChildWindow(const std::string& caption)
{
    auto* child = new TMDIChild(this);
    child->Caption = caption;
    child->DoCreate();
    // Beside a maximised window a new one opens maximised too: it is shown
    // and placed as a normal window first, so that its restore button gives
    // it that place, not what the frame had before it was laid out.
    const TMDIChild* active = ActiveChild();
    const bool maximised = active && active->WindowState() == wsMaximized;
    QMdiArea* area = MdiArea();
    const bool keepNormal = area->testOption(QMdiArea::DontMaximizeSubWindowOnActivation);
    area->setOption(QMdiArea::DontMaximizeSubWindowOnActivation, true);
    child->Show();
    child->PlaceInCascade();
    area->setOption(QMdiArea::DontMaximizeSubWindowOnActivation, keepNormal);
    if (maximised) child->WindowState = wsMaximized;
    return child;
}

TMDIChild* TMainForm::AddDocumentWindow(std::unique_ptr<CMangaEngine> document)
{
    // A document that leaves too little memory for its window ends here, not
    // the program: the half-made window goes and every other one stays.
    TMDIChild* child = nullptr;
    try {
        child = CreateChildWindow(kUntitled);
        child->SetEngine(std::move(document));
        child->Undo.Clear();
        child->FormResize(child);
        child->View.CenterCanvas();
        child->View.UpdateViewport(true, false, -1);
        child->View.UpdateScrollRanges();
        child->Redraw();
    } catch (const std::bad_alloc&) {
        delete child;
        ShowMessageBox(this, GetUIText(kTextNoMemory), kMbIconWarning, kMbOk);
        return nullptr;
    }
    child->Ready = true;
    child->SetFocus();
    return child;
}

void TMainForm::ResizeDocumentWindows()
{
    if (TMDIChild* child = ActiveChild()) child->FormResize(child);
    if (FormObject) FormObject->FormResize(FormObject);
    if (FormLayer) FormLayer->FormResize(FormLayer);
    if (FormNavi) FormNavi->FormResize(FormNavi);
}

bool TMainForm::OpenFile(const std::string& path) { return vorn::OpenFile(*host_, path); }

bool TMainForm::ShowOpenDialog(const std::string& folder) { return vorn::ShowOpenDialog(*host_, folder); }

bool TMainForm::SaveDocumentOf(TMDIChild* child)
{
    if (!child || !child->Engine) return false;
    child->SetFocus();  // the save commands act on the active window
    const std::string path = child->Engine->GetFilePath();
    const bool saved = path != kUntitled ? SaveDocument(*host_, path) : SaveDocumentAs(*host_);
    if (saved) child->UpdateCaption();
    return saved;
}

void TMainForm::ReceiveHandOver(const std::string& path)
{
    if (WindowState() == wsMinimized) WindowState = wsNormal;
    raise();
    activateWindow();
    if (!path.empty()) OpenFile(path);
}

void TMainForm::DropFiles(TObject*, const std::vector<std::string>& files)
{
    for (const std::string& file : files) OpenFile(file);
}

void TMainForm::FileItemClick(TObject*)
{
    FileSaveItem->Enabled = false;
    FileSaveAsItem->Enabled = false;
    FileRasterItem->Enabled = false;
    FilePrintItem->Enabled = false;
    FileTabletMode0Item->Checked = Settings.tabletMode == kTabletMappingStandard;
    FileTabletMode1Item->Checked = Settings.tabletMode == kTabletMappingPrimary;
    FileTabletMouseItem->Checked = Settings.mouseCoordinates;
    FileNewClipItem->Enabled = ClipboardHasDib();
    if (!IsProgressWindowVisible()) EnableMovieItems();
    TMDIChild* child = ActiveChild();
    if (!IsProgressWindowVisible() && child && child->Engine) {
        const std::string path = child->Engine->GetFilePath();
        const bool transforming = child->View.transforming;
        FileSaveItem->Enabled = !transforming && path != kUntitled && CMangaSystem::IsSaveExtension(LowerExtension(path));
        FileSaveAsItem->Enabled = !transforming;
        FileRasterItem->Enabled = !transforming;
        FilePrintItem->Enabled = !transforming;
    }
    const struct {
        TMenuItem* submenu;
        TMenuItem** items;
        int capacity;
        const CMRU& list;
    } lists[] = {{FileRecentFileItem, ReOpenItems, kRecentFileItems, MruFiles},
                 {FileRecentFolderItem, ReOpenFolderItems, kRecentFolderItems, MruFolders}};
    for (const auto& l : lists) {
        l.submenu->Enabled = false;
        for (int i = 0; i < l.capacity; ++i) l.items[i]->Visible = false;
        for (int i = 0; i < l.list.GetCount() && i < l.capacity; ++i) {
            l.items[i]->Caption = RecentItemPrefix(i) + l.list.GetItem(i);
            l.items[i]->Visible = true;
            l.submenu->Enabled = true;
        }
    }
}

void TMainForm::FileNewItemClick(TObject*)
{
    TNewCanvas canvas;
    if (ShowNewCanvas(canvas)) NewBlankDocument(*host_, canvas);
    RefreshAfterCommand();
}

void TMainForm::FileOpenItemClick(TObject*)
{
    OpenWithDialog(*host_);
    RefreshAfterCommand();
}

void TMainForm::FileSaveItemClick(TObject*)
{
    SaveDocumentOf(ActiveChild());
    RefreshAfterCommand();
}

void TMainForm::FileSaveAsItemClick(TObject*)
{
    TMDIChild* child = ActiveChild();
    if (child && SaveDocumentAs(*host_)) child->UpdateCaption();
    RefreshAfterCommand();
}

void TMainForm::FileTwainItemClick(TObject*)
{
    NewDocumentFromScan(*host_, [this](const std::vector<std::string>& names) { return ChooseScanner(this, names); });
    RefreshAfterCommand();
}

void TMainForm::FileQuitItemClick(TObject*) { Close(); }

void TMainForm::EditItemClick(TObject*)
{
    EditUndoItem->Enabled = false;
    EditRedoItem->Enabled = false;
    EnableEditCommandItems();
    EnableEditClipboardItems();
    TMDIChild* child = ActiveChild();
    if (!child || IsProgressWindowVisible() || child->View.transforming) return;
    // Not in the middle of a gesture: the step it makes is not stored yet.
    const bool down = child->Event.buttonDown;
    EditUndoItem->Enabled = child->Undo.CanUndo() && !down;
    EditRedoItem->Enabled = child->Undo.CanRedo() && !down;
}

void TMainForm::EditUndoItemClick(TObject*)
{
    TMDIChild* child = ActiveChild();
    if (child && child->Engine && !IsScriptManagerActive())
        UpdateWindows(child->Undo.Execute(kDirectionUndo, *child->Engine) | UPDATE_VIEW);
    if (FormNavi) FormNavi->UpdateButtons();
    RefreshAfterCommand();
}

void TMainForm::EditRedoItemClick(TObject*)
{
    TMDIChild* child = ActiveChild();
    if (child && child->Engine && !IsScriptManagerActive())
        UpdateWindows(child->Undo.Execute(kDirectionRedo, *child->Engine) | UPDATE_VIEW);
    if (FormNavi) FormNavi->UpdateButtons();
    RefreshAfterCommand();
}

void TMainForm::ViewItemClick(TObject*)
{
    const bool document = ActiveChild() != nullptr;
    ViewZoomInItem->Enabled = document;
    ViewZoomOutItem->Enabled = document;
    ViewRulerItem->Checked = MangaSystem.showRulers;
    ViewCheckerItem->Checked = MangaSystem.checkerBackground;
    SetViewCommandChecks();
    RefreshAfterCommand();
}

void TMainForm::WindowItemClick(TObject*)
{
    MDIChildSepalate->Visible = false;
    for (TMenuItem* item : WindowListItems) item->Visible = false;
    TMDIChild* active = ActiveChild();
    if (active) {
        std::vector<TMDIChild*> children = DocumentWindows();
        for (int i = 0; i < kWindowListItems && i < static_cast<int>(children.size()); ++i) {
            MDIChildSepalate->Visible = true;
            const std::string path = children[i]->Engine ? children[i]->Engine->GetFilePath() : kUntitled;
            WindowListItems[i]->Caption = "&" + std::to_string(i + 1) + " " + path;
            WindowListItems[i]->Checked = children[i] == active;
            WindowListItems[i]->Visible = true;
        }
    }
    WindowTabItem->Caption = GetUIText(ToolWindowsShown ? kTextHideToolWindows : kTextShowToolWindows);
    WindowStrokeItem->Checked = FormStrokeAnalyze && FormStrokeAnalyze->Visible();
    WindowNaviItem->Checked = FormNavi && FormNavi->Visible();
    WindowColorItem->Checked = FormColor && FormColor->Visible();
    WindowObjectItem->Checked = FormObject && FormObject->Visible();
    WindowLayerItem->Checked = FormLayer && FormLayer->Visible();
    WindowBrushItem->Checked = FormBrush && FormBrush->Visible();
    WindowBrushControlItem->Checked = FormBrushControl && FormBrushControl->Visible();
    WindowPaletteItem->Checked = FormPalette && FormPalette->Visible();
}

void TMainForm::WindowInitItemClick(TObject*)
{
    LayOutToolWindows();
    SettleToolWindowLayout();
    if (FormAnalyze) FormAnalyze->ResetPosition();
    if (FormStrokeAnalyze) FormStrokeAnalyze->ResetPosition();
    RefreshAfterCommand();
}

void TMainForm::HelpVersionItemClick(TObject*)
{
    if (AboutBox) AboutBox->ShowModal();
    RefreshAfterCommand();
}

int TMainForm::ReOpenRecentFile(int n)
{
    if (n < 0 || n >= MruFiles.GetCount()) return 0;
    const std::string path = MruFiles.GetItem(n);
    int result = 0;
    if (CMangaSystem::IsOpenExtension(LowerExtension(path))) {
        result = OpenFile(path) ? 1 : 0;
    } else {
        ShowMessageBox(this, GetUIText(kTextUnsupportedExtension), kMbIconInformation, kMbOk);
    }
    RefreshAfterCommand();
    return result;
}

void TMainForm::ToggleToolWindows()
{
    const uint32_t now = GetTickMs();
    if (!GuardPassed(now, ToolWindowsToggleTick, kToolWindowToggleGuardMs)) return;
    {
        CWait wait;
        struct TToolWindow {
            TForm* form;
            bool wanted;
        };
        const TToolWindow windows[] = {{FormNavi, FormNavi && FormNavi->wantVisible},
                                       {FormLayer, FormLayer && FormLayer->WantVisible},
                                       {FormToolbar, FormToolbar && FormToolbar->wantVisible},
                                       {FormAlign, FormAlign && FormAlign->wantVisible},
                                       {FormColor, FormColor && FormColor->wantVisible},
                                       {FormObject, FormObject && FormObject->wantVisible},
                                       {FormBrush, FormBrush && FormBrush->wantVisible},
                                       {FormBrushControl, FormBrushControl && FormBrushControl->wantVisible},
                                       {FormControl, FormControl && FormControl->wantVisible},
                                       {FormPalette, FormPalette && FormPalette->wantVisible}};
        for (const TToolWindow& w : windows) {
            if (!w.form) continue;
            if (ToolWindowsShown) w.form->Hide();
            else if (w.wanted) w.form->Show();
        }
        if (!ToolWindowsShown) {
            if (TMDIChild* child = ActiveChild()) child->SetFocus();
        }
    }
    ToolWindowsShown = !ToolWindowsShown;
    ToolWindowsToggleTick = now;
}

void TMainForm::RefreshAfterCommand()
{
    ResetTabletContext();
    if (TMDIChild* child = ActiveChild()) {
        child->Event.ResetKeys(child->PaintBoxView->Surface());
        child->Redraw();
    }
}

bool TMainForm::ResetTabletContext()
{
    TMDIChild* child = ActiveChild();
    if (child && child->Event.stroke.stroking) return false;
    CWait wait;
    Tablet.Reopen(Settings.tabletMode);
    return true;
}

void TMainForm::FileTabletInitItemClick(TObject*)
{
    if (!ResetTabletContext()) return;
    StatusBar->Panels(0)->Text =
        std::string(GetUIText(kTextTabletInitialized)) + " (#" + std::to_string(Tablet.context) + ")";
}

bool TMainForm::ConfirmPendingTransform()
{
    TMDIChild* child = ActiveChild();
    if (!child || !child->View.transforming) return true;
    if (!child->View.IsTransformChanged()) {
        child->CancelTransform();
        return true;
    }
    const int answer = ShowMessageBox(child, GetUIText(kTextApplyTransform), kMbIconInformation, kMbYesNoCancel);
    if (answer == kAnswerYes) child->ApplyTransform();
    else if (answer == kAnswerNo) child->CancelTransform();
    else return false;
    return true;
}

void TMainForm::BeginSelectTransform()
{
    TMDIChild* child = ActiveChild();
    if (!child || !child->Engine) return;
    CWait wait;
    child->View.BeginTransform();
    child->ShowTransformPanel();
}

int TMainForm::ForwardKeyDown(uint16_t key)
{
    TMDIChild* child = ActiveChild();
    if (!child) return 0;
    UpdateWindows(child->Event.KeyDown(child->PaintBoxView->Surface(), key));
    child->SetCursorKind(child->Event.GetCursorKind());
    child->UpdateCaption();
    return PollToolShortcuts();
}

void TMainForm::ForwardKeyUp(uint16_t key)
{
    TMDIChild* child = ActiveChild();
    if (!child) return;
    UpdateWindows(child->Event.KeyUp(child->PaintBoxView->Surface(), key));
    child->SetCursorKind(child->Event.GetCursorKind());
    child->UpdateCaption();
    if (FormNavi) FormNavi->UpdateButtons();
}

int TMainForm::PollToolShortcuts()
{
    // No tool changes under a pressed button: the gesture keeps its tool.
    if (TMDIChild* child = ActiveChild(); child && child->Event.buttonDown) return 1;
    if (!MangaControl) return 0;
    uint32_t mask = 0;
    if (FormControl && IsKeyDown('C') && !IsKeyDown(kVkControl)) {
        FormControl->StepBrushCorrection();
        mask |= UPDATE_TOOL;
    }
    mask |= ApplyBrushStepKeys();
    mask |= ApplyToolShortcutKeys(ToolState, *MangaControl);
    if (mask != 0) {
        UpdateWindows(mask);
        LastShortcutTick = GetTickMs();
    }
    return 0;
}

uint32_t TMainForm::ApplyBrushStepKeys()
{
    if (!FormBrush) return 0;
    uint32_t mask = 0;
    if (IsBracketOpenKey()) {
        FormBrush->SelectPreviousBrush();
        mask |= UPDATE_BRUSH_CONTROL;
    }
    if (IsBracketCloseKey()) {
        FormBrush->SelectNextBrush();
        mask |= UPDATE_BRUSH_CONTROL;
    }
    return mask;
}

void TMainForm::NoteToolChange()
{
    const int tool = CurrentToolButton(ToolState);
    if (tool == LastToolButton) return;
    LastToolButton = tool;
    for (TMDIChild* child : DocumentWindows()) {
        if (child->Event.clickPoints.empty()) continue;
        child->Event.clickPoints.clear();
        child->Redraw();
    }
}

bool TMainForm::IsOwnWindowActive() const
{
    const QWidget* active = QApplication::activeWindow();
    if (!active) return false;
    for (const QWidget* own : {static_cast<const QWidget*>(this), static_cast<const QWidget*>(FormNavi), static_cast<const QWidget*>(FormLayer),
                               static_cast<const QWidget*>(FormToolbar), static_cast<const QWidget*>(FormAlign),
                               static_cast<const QWidget*>(FormColor), static_cast<const QWidget*>(FormObjectFiller),
                               static_cast<const QWidget*>(FormObject),
                               static_cast<const QWidget*>(FormBrush), static_cast<const QWidget*>(FormBrushControl),
                               static_cast<const QWidget*>(FormControl),
                               static_cast<const QWidget*>(FormPalette)}) {
        if (own && active == own->window()) return true;
    }
    return false;
}

void TMainForm::PollShortcutsWhenIdle()
{
    if (IsOwnWindowActive() && DocumentWindows().empty() &&
        GuardPassed(GetTickMs(), LastShortcutTick, kShortcutGuardMs)) {
        PollToolShortcuts();
    }
}

void TMainForm::TimerWatchTimer(TObject*)
{
    PollShortcutsWhenIdle();
    RecordFrame();
    TMDIChild* child = ActiveChild();
    if (child && !child->Ready) return;
    if (child) UpdateWindows(child->Event.Tick(child->PaintBoxView->Surface()));
    if (IsOwnWindowActive()) {
        if (IsKeyDown(kVkTab)) ToggleToolWindows();
        PollEditShortcutKeys();
    }
    if (child != LastActiveChild) {
        CWait wait;
        if (child) {
            child->Event.Reset(true);
            child->FormResize(child);
        }
        if (FormObject) {
            FormObject->FormResize(FormObject);
            FormObject->StatusBar->SimpleText = "";
        }
        if (FormNavi) {
            FormNavi->UpdateToolBar();
            FormNavi->FormResize(FormNavi);
        }
        if (FormColor) FormColor->PickColorAtMark();
        if (FormToolbar) FormToolbar->PaintButtons();
        if (FormControl) {
            FormControl->UpdatePreviews();
            FormControl->ApplyLineWidth();
        }
        if (FormAlign) FormAlign->UpdateStatus();
        if (FormLayer) {
            FormLayer->FormResize(FormLayer);
            FormLayer->SyncLayerControls();
            FormLayer->UpdateMemoryStatus();
        }
        if (FormBrush) FormBrush->Redraw();
        if (FormBrushControl) {
            FormBrushControl->Redraw();
            FormBrushControl->ShowValue(kBarSize);
        }
        LastActiveChild = child;
    }
    if (!child || !child->Engine) return;
    CMangaLayer* layer = child->Engine->GetActiveLayer();
    if (!layer) return;
    const uint32_t now = GetTickMs();
    if (HistogramDue(now, layer->changedTime, layer->changed, IsEngineBusy(), child->Event.buttonDown)) {
        CWait wait;
        layer->UpdateHistogram();
        if (FormLayer) {
            FormLayer->UpdateMemoryStatus();
            FormLayer->RedrawList();
        }
        if (FormObject) {
            FormObject->RefreshList();
            if (layer->kind == kLayer32 || layer->kind == kLayer8)
                FormObject->StatusBar->SimpleText =
                    "Histogram updated (" + std::to_string(GetTickMs() - now) + " [ms])";
        }
    }
    // A settled selection is counted into the layer window's memory line.
    CMangaSelect* selection = child->Engine->GetActiveSelection();
    if (selection && HistogramDue(now, selection->changedTime, selection->changed, IsEngineBusy(),
                                  child->Event.buttonDown)) {
        CWait wait;
        selection->SetChanged(false);
        if (FormLayer) FormLayer->UpdateMemoryStatus();
    }
    if (FormNavi && NaviThumbnailDue(now, layer->changedTime, layer->kind == kLayerVector, child->Event.buttonDown))
        FormNavi->RefreshDirtyThumbnail();
}

void TMainForm::TimerTabletTimer(TObject*)
{
    if (FormObject) FormObject->TrackHover();
    if (FormLayer) FormLayer->TrackHover();
    if (FormBrush) FormBrush->TrackHover();
    if (FormBrushControl) FormBrushControl->TrackHover();
    TMDIChild* child = ActiveChild();
    if (FormPalette) FormPalette->TrackHover();
    if (!child) return;
    child->UpdateMouseInside();
    child->AutoScroll();
}

void TMainForm::TimerAntTimer(TObject*)
{
    TMDIChild* child = ActiveChild();
    if (!child || child->Event.stroke.stroking) return;
    const uint32_t t0 = GetTickMs();
    const int dx = static_cast<int>(std::floor(child->Event.DragDeltaX() + 0.5));
    const int dy = static_cast<int>(std::floor(child->Event.DragDeltaY() + 0.5));
    child->View.DrawAnts(child->PaintBoxView->Surface(), static_cast<int>(AntsPhase++), dx, dy);
    const uint32_t interval = AntsIntervalFor(GetTickMs() - t0);
    if (TimerAnt->Interval() != static_cast<int>(interval)) TimerAnt->Interval = static_cast<int>(interval);
}

void TMainForm::TabletMessageHook(TMsg& Msg, bool& Handled)
{
    if (Msg.message != kWtPacket && Msg.message != kWtProximity) return;
    // The active document's controller reads the packet into its stroke at
    // the position of the pen's newest report in the canvas's coordinates
    // (the window layer posts one message per report, so position and
    // pressure belong to one sample); without a document the reader keeps
    // up with the pen by itself.
    if (TMDIChild* child = ActiveChild()) {
        const TTabletPacket& last = GetTabletInput().Last();
        const TPoint p =
            child->PaintBoxView->ScreenToClient(TPoint{static_cast<int>(last.x), static_cast<int>(last.y)});
        child->TabletMessage(Msg.message, Msg.wParam, Msg.lParam, p.X, p.Y, Handled);
    } else {
        Tablet.HandleMessage(Msg.message, Msg.wParam, Msg.lParam);
    }
    const CTabletInput& pen = GetTabletInput();
    if (!pen.DeviceFound()) return;
    SetStatusText(1, PenStatusText(pen.PenInRange(), pen.Last()));
}

std::string PenStatusText(bool inRange, const TTabletPacket& packet)
{
    if (!inRange) return GetUIText(kTextPenNotRecognised);
    char pressure[32], altitude[32];
    std::snprintf(pressure, sizeof pressure, "%.3f", packet.pressure);
    std::snprintf(altitude, sizeof altitude, "%.3f", packet.altitude);
    return std::string(GetUIText(kTextTabletInfo)) + " :  p " + pressure + " x " +
           std::to_string(static_cast<int>(packet.x)) + " y " + std::to_string(static_cast<int>(packet.y)) + " alt " +
           altitude;
}

void TMainForm::SetStatusText(int panel, const std::string& text)
{
    if (StatusBar->Panels(panel)->Text() != text) StatusBar->Panels(panel)->Text = text;
}

TMDIChild* ActiveDocumentWindow() { return MainForm ? MainForm->ActiveChild() : nullptr; }

CMangaViewGui* GetActiveView()
{
    TMDIChild* child = ActiveDocumentWindow();
    return child ? &child->View : nullptr;
}

CMangaUndo* GetActiveUndo()
{
    TMDIChild* child = ActiveDocumentWindow();
    return child ? &child->Undo : nullptr;
}

CMangaLayer* GetActiveLayer()
{
    TMDIChild* child = ActiveDocumentWindow();
    if (!child || !child->Engine) return nullptr;
    const int index = child->Engine->layers.GetCurrentIndex();
    return index >= 0 && index < child->Engine->layers.count ? child->Engine->GetLayer(index) : nullptr;
}

class_array2<CMangaVector, kMaxVectorObjects>* GetActiveVectorList()
{
    CMangaLayer* layer = GetActiveLayer();
    return layer && layer->kind == kLayerVector ? &layer->objects : nullptr;
}

CMangaVector* GetActiveVectorObject()
{
    auto* list = GetActiveVectorList();
    if (!list || list->count == 0) return nullptr;
    const int index = list->GetCurrentIndex();
    return index >= 0 && index < list->count ? list->Get(index) : nullptr;
}

}  // namespace vorn
