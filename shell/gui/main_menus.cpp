// The main window's menu bar: the File, View and Window menus and the
// handlers that enable each menu's items as it opens.
#include "commands/clipboard_exchange.h"
#include "document/manga_engine.h"
#include "files/new_document.h"
#include "files/open_dispatch.h"
#include "foundation/text_convert.h"
#include "layerpanels/gui/layer_win.h"
#include "layerpanels/gui/object_filler_win.h"
#include "layerpanels/gui/object_win.h"
#include "platform/gui/menus.h"
#include "platform/key_state.h"
#include "script/gui/script_manage_win.h"
#include "shell/document_caption.h"
#include "shell/gui/about_win.h"
#include "shell/gui/childwin.h"
#include "shell/gui/main.h"
#include "shell/gui/menu_helpers.h"
#include "shell/gui/print_out_win.h"
#include "shell/gui/progress_win.h"
#include "shell/gui/rasterize_option_win.h"
#include "shell/gui/shell_document_host.h"
#include "shell/gui/shell_script_host.h"
#include "shell/gui/stroke_analyze_win.h"
#include "shell/gui/toolbar_win.h"
#include "shell/ui_text.h"
#include "toolpanels/gui/brush_control_win.h"
#include "toolpanels/gui/brush_win.h"
#include "toolpanels/gui/color_win.h"
#include "toolpanels/gui/navi_win.h"
#include "toolpanels/gui/palette_win.h"

namespace vorn {

namespace {

// Tablet mappings: the whole desktop, or the primary display only.
constexpr int32_t kTabletMappingStandard = 0, kTabletMappingPrimary = 1;

}  // namespace

// Each top-level item must exist before the builders that hang items on it: EditItem before
// BuildEditClipboardItems, HelpItem before BuildLanguageItems. The handlers that run as a menu
// opens use the item pointers without a null test, so the whole bar has to be built before any
// menu can open.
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

// Builds the items once, and FileItemClick sets their state at each opening. A new item that
// depends on the document needs a line there as well, or it stays as it was built.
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
    FileSaveAsItem = AddItem(FileItem, "名前を付けて保存(&A)...", Handler(this, &TMainForm::FileSaveAsItemClick),
                             scCtrl | scAlt | 'S');
    BuildMovieItems();
    AddItem(FileItem, "-");
    FileRecentFileItem = AddItem(FileItem, "最近開いたファイル(&F)");
    // The recent entries are a fixed set of hidden, empty items. FileItemClick gives them captions
    // and shows as many as the list has, so opening the menu creates and destroys nothing. Each
    // handler captures its index by value and looks the entry up when clicked.
    for (int i = 0; i < kRecentFileItems; ++i) {
        ReOpenItems[i] = AddItem(FileRecentFileItem, "", [this, i](TObject*) { ReOpenRecentFile(i); });
        ReOpenItems[i]->Visible = false;
    }
    FileRecentFolderItem = AddItem(FileItem, "最近開いたフォルダ(&D)");
    for (int i = 0; i < kRecentFolderItems; ++i) {
        ReOpenFolderItems[i] = AddItem(FileRecentFolderItem, "", [this, i](TObject*) {
            if (i >= MruFolders.GetCount()) return;
            // The path is copied out of the list before the refresh and the dialog run, so a
            // change to MruFolders meanwhile cannot alter the folder being opened. The refresh
            // comes first here, not after the command as in most handlers.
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
    // Virtual key codes of the function keys are consecutive, so F1 plus 7 is F8.
    FileTabletInitItem = AddItem(FileTabletItem, "タブレットの初期化(&I)",
                                 Handler(this, &TMainForm::FileTabletInitItemClick), kVkF1 + 7);
    FileTabletMode0Item = AddItem(FileTabletItem, "マッピング・標準(&S)", [this](TObject*) {
        // The setting is stored before the tablet is initialised again, so that the handler runs
        // with the new mapping in place. The check marks of the two mapping items are left to
        // FileItemClick, which derives both from the one setting and so marks at most one.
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
        // MangaControl holds its own copy of the setting, so both have to change together. Without
        // a MangaControl only the setting and the check mark change.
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
    // Unlike the checker background below, showing or hiding the rulers also has the document
    // windows laid out again before the refresh. The check marks of both items are set by
    // ViewItemClick at the next opening.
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
    // This separator and the window items after it are shown by WindowItemClick when there are
    // documents to list.
    MDIChildSepalate = AddItem(WindowItem, "-");
    for (int i = 0; i < kWindowListItems; ++i) {
        WindowListItems[i] = AddItem(WindowItem, "", [this, i](TObject*) {
            // The item stands for a position, not for a window: the list is fetched again at the
            // click and the index tested against it, so no pointer to a closed window is kept.
            std::vector<TMDIChild*> children = DocumentWindows();
            if (i < static_cast<int>(children.size())) BringDocumentForward(children[i]);
            RefreshAfterCommand();
        });
        WindowListItems[i]->Visible = false;
    }
}

// Runs as the File menu opens. Items that need a document are disabled first and enabled again
// only if one is active and no progress window is up, so every path that skips the block leaves
// them grey. The recent lists are filled in either case.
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
    // While a progress window is up the movie items are not touched and keep the state they had.
    if (!IsProgressWindowVisible()) EnableMovieItems();
    TMDIChild* child = ActiveChild();
    if (!IsProgressWindowVisible() && child && child->Engine) {
        const std::string path = child->Engine->GetFilePath();
        // Selected pixels lifted for a transform or dragged under the button
        // are not in their layer: nothing writes the document out meanwhile.
        const bool transforming = child->View.transforming || child->Event.buttonDown;
        // Save needs a file to write back to, so an untitled document, or one opened from a format
        // that cannot be saved, leaves just Save As. The extension is lowered before the test, so
        // its case in the file name does not matter.
        FileSaveItem->Enabled =
            !transforming && path != kUntitledPath && CMangaSystem::IsSaveExtension(LowerCase(ExtensionOf(path)));
        FileSaveAsItem->Enabled = !transforming;
        FileRasterItem->Enabled = !transforming;
        FilePrintItem->Enabled = !transforming;
    }
    // One table lets the same loop serve files and folders. The items pointers lead to the form's
    // own arrays and the lists are held by reference, so nothing is copied.
    const struct {
        TMenuItem* submenu;
        TMenuItem** items;
        int capacity;
        const CMRU& list;
    } lists[] = {{FileRecentFileItem, ReOpenItems, kRecentFileItems, MruFiles},
                 {FileRecentFolderItem, ReOpenFolderItems, kRecentFolderItems, MruFolders}};
    for (const auto& l : lists) {
        // The first entry shown enables the submenu, so an empty list leaves it grey.
        l.submenu->Enabled = false;
        // All items are hidden first because the list may have become shorter since the last
        // opening. With a capacity of 4, a list of 6 shows its first 4 entries, and a list of 2
        // shows items 0 and 1 and leaves 2 and 3 hidden.
        for (int i = 0; i < l.capacity; ++i) l.items[i]->Visible = false;
        for (int i = 0; i < l.list.GetCount() && i < l.capacity; ++i) {
            l.items[i]->Caption = RecentItemPrefix(i) + LiteralMenuText(l.list.GetItem(i));
            l.items[i]->Visible = true;
            l.submenu->Enabled = true;
        }
    }
}

// Undo and Redo are disabled before the early return, so they stay grey with no document, during a
// progress window or while pixels are lifted for a transform. The two calls for the other Edit
// items must stay above that return, since those items need their state set in these cases too.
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

// Zooming needs a document, while rulers and checker background are settings of MangaSystem and
// can be switched without one.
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

// Rebuilds the document list and the check marks from the windows' present state at each opening,
// so code that shows, hides or closes a window need not update the menu.
void TMainForm::WindowItemClick(TObject*)
{
    MDIChildSepalate->Visible = false;
    for (TMenuItem* item : WindowListItems) item->Visible = false;
    TMDIChild* active = ActiveChild();
    if (active) {
        std::vector<TMDIChild*> children = DocumentWindows();
        for (int i = 0; i < kWindowListItems && i < static_cast<int>(children.size()); ++i) {
            MDIChildSepalate->Visible = true;
            // A window without an engine is still listed, under the untitled path, so that item
            // positions keep matching DocumentWindows when one is clicked.
            const std::string path = children[i]->Engine ? children[i]->Engine->GetFilePath() : kUntitledPath;
            // The ampersand makes the number the item's access key: the first window gets "&1 "
            // followed by its path. The path goes through LiteralMenuText separately, so the
            // ampersand added here stays outside that conversion.
            WindowListItems[i]->Caption = "&" + std::to_string(i + 1) + " " + LiteralMenuText(path);
            WindowListItems[i]->Checked = children[i] == active;
            WindowListItems[i]->Visible = true;
        }
    }
    // The caption names what a click will do, so it offers to hide the tool windows while they are
    // shown.
    WindowTabItem->Caption = GetUIText(ToolWindowsShown ? kTextHideToolWindows : kTextShowToolWindows);
    // A tool window that does not exist counts as hidden: the null test comes first and leaves the
    // item unchecked.
    WindowStrokeItem->Checked = FormStrokeAnalyze && FormStrokeAnalyze->Visible();
    WindowNaviItem->Checked = FormNavi && FormNavi->Visible();
    WindowColorItem->Checked = FormColor && FormColor->Visible();
    WindowObjectItem->Checked = FormObject && FormObject->Visible();
    WindowLayerItem->Checked = FormLayer && FormLayer->Visible();
    WindowBrushItem->Checked = FormBrush && FormBrush->Visible();
    WindowBrushControlItem->Checked = FormBrushControl && FormBrushControl->Visible();
    WindowPaletteItem->Checked = FormPalette && FormPalette->Visible();
}

void TMainForm::HelpVersionItemClick(TObject*)
{
    // ShowModal returns once the box is closed, so the refresh follows the dialog. Without an
    // AboutBox just the refresh runs.
    if (AboutBox) AboutBox->ShowModal();
    RefreshAfterCommand();
}

}  // namespace vorn
