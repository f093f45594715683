#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "brush/manga_control.h"
#include "document/manga_layer.h"
#include "foundation/config_file.h"
#include "foundation/image_view.h"
#include "imageio/avi_encoder.h"
#include "imageio/desktop_recorder.h"
#include "platform/gui/form.h"
#include "shell/main_window_settings.h"
#include "shell/menu_states.h"
#include "shell/recent_list.h"
#include "shell/refresh_dispatch.h"
#include "vector/font_list.h"

struct lua_State;
#include "view/manga_system.h"
#include "view/tablet.h"
#include "view/tool_state.h"

namespace vorn {

class CMangaEngine;
class CMangaLayer;
class CMangaUndo;
class CMangaVector;
class CMangaViewGui;
class CShellDocumentHost;
class TMDIChild;
class TMainMenu;
class TMenuItem;
class TStatusBar;
class TTimer;
struct TMsg;
class CShellScriptHost;
struct TTabletPacket;

// The main window: the frame of the document windows with the menu bar, the
// status bar and the timers, and the program-wide state every document
// shares (system settings, current tool, tool settings, recent lists,
// settings store). It alone knows which window each refresh bit repaints.
// Its parts live in files by concept: the frame and start-up (main.cpp), the
// settings (main_settings.cpp), the refresh dispatcher (main_refresh.cpp),
// the document windows and their files (main_documents.cpp), menu wiring
// (main_menus.cpp, with the commands in main_commands.cpp, main_edit_items.cpp,
// main_script.cpp, main_capture.cpp and main_language.cpp), the tool window
// layout (main_window_layout.cpp), keys and shortcuts (main_keys.cpp), the
// timers (main_timers.cpp) and the pen (main_tablet.cpp).
class TMainForm : public TForm, public IRefreshTargets {
public:
    static constexpr int kRecentFileItems = 16;
    static constexpr int kRecentScriptItems = 5;
    static constexpr int kRecentFolderItems = 8;
    static constexpr int kWindowListItems = 5;
    static constexpr int kFilterMenuItems = 14;

    TMainForm();
    ~TMainForm() override;

    // Form resource.
    TMainMenu* MainMenu;
    TMenuItem *FileItem, *FileNewItem, *FileNewClipItem, *FileOpenItem, *FileSaveItem, *FileSaveAsItem, *FileRecentFileItem,
        *FileRecentFolderItem, *FileRasterItem, *FileRenderNewItem, *FilePrintSetItem, *FilePrintItem, *FileTwainItem, *FileTabletItem, *FileTabletInitItem, *FileTabletMode0Item, *FileTabletMode1Item,
        *FileTabletMouseItem, *FileQuitItem;
    TMenuItem *FileMovieItem, *FileMovieBeginItem, *FileMovieEndItem;
    TMenuItem *FileCaptureItem, *FileCaptureDesktopItem, *FileCaptureDeviceItem;
    TMenuItem *EditItem, *EditUndoItem, *EditRedoItem;
    TMenuItem *EditCutItem, *EditCopyItem, *EditCopyCombinedItem, *EditPasteItem, *EditFillItem,
        *EditFillTextureItem, *EditClearItem;
    TMenuItem *EditSelectCutItem, *EditResampleItem, *EditResizeItem, *EditRotateItem, *EditRotateRightItem,
        *EditRotateLeftItem, *EditRotate180Item, *EditRotateMirrorItem, *EditRotateUpsideItem, *EditRotateNItem;
    TMenuItem *SelectItem, *SelectAllItem, *SelectClearItem, *SelectInverseItem, *SelectExtendItem,
        *SelectShrinkItem, *SelectGaussItem, *SelectRectItem, *SelectTransformItem, *SelectBorderItem,
        *SelectAntsItem, *SelectColorItem, *SelectSettingItem;
    TMenuItem *FilterItem, *FilterColorItem, *FilterBlurItem, *FilterPixelItem, *FilterDrawItem;
    TMenuItem* FilterItems[kFilterMenuItems] = {};  // in the order of TFilterItem
    TMenuItem *ScriptItem, *ScriptExecuteItem, *ScriptSelectItem, *ScriptRecentItem, *ScriptManageItem, *ScriptIOItem,
        *ScriptProgressItem, *ScriptAboutItem;
    TMenuItem* ScriptRecentItems[kRecentScriptItems] = {};
    TMenuItem *ViewItem, *ViewZoomInItem, *ViewZoomOutItem, *ViewRulerItem, *ViewCheckerItem;
    TMenuItem *ViewZoomItem, *ViewMirrorItem, *ViewRotEndItem, *ViewGridItem, *ViewPixelGridItem, *ViewGridSetItem,
        *ViewAAItem, *ViewBrushsizeItem, *ViewEmphasisItem;
    TMenuItem *WindowItem, *WindowTabItem, *WindowInitItem, *MDIChildSepalate;
    TMenuItem *WindowPerformItem, *WindowStrokeItem;
    TMenuItem *WindowNaviItem, *WindowLayerItem, *WindowObjectItem, *WindowBrushItem;
    TMenuItem *WindowBrushControlItem, *WindowColorItem, *WindowPaletteItem;
    TMenuItem *HelpItem, *HelpVersionItem, *HelpJapaneseItem, *HelpEnglishItem, *HelpSaveLangItem;
    TStatusBar* StatusBar;
    TTimer *TimerWatch, *TimerTablet, *TimerAnt, *TimerCapture;

    // Program-wide state.
    CMangaSystem MangaSystem;
    TMangaToolState ToolState;
    std::unique_ptr<CMangaControl> MangaControl;
    // The program's pen reader, opened at start-up when a tablet exists.
    CTablet Tablet;
    CMRU MruFiles;
    TMenuItem* ReOpenItems[kRecentFileItems] = {};
    CMRU MruScripts;
    // The current script file (empty until one is chosen) and the state of
    // the run under way (null between runs).
    std::string ScriptFileName;
    lua_State* ScriptState = nullptr;
    CMRU MruFolders;
    TMenuItem* ReOpenFolderItems[kRecentFolderItems] = {};
    TMenuItem* WindowListItems[kWindowListItems] = {};
    // The document window seen at the last watch tick; starts as a value
    // that matches no window and no null, so the first tick counts a change.
    TForm* LastActiveChild;
    TMainWindowSettings Settings;
    std::string ConfigPath;
    CConfigFile Config;
    std::string ProgramFolder;
    CFontList FontList;
    bool TabletPresent = false;
    bool FirstActivation = true;
    // No settings were read: the tool windows start at their default places.
    bool FirstStart = false;
    // The main window was given the whole available area, or a stored place
    // fitted to the screen, before its frame was known (no stored state, as
    // at the first start; the start-up reset of a place off every monitor;
    // a place kept from a larger screen): the frame would reach past the
    // screen, so the window is fitted again, frame inside, when it comes.
    bool FitToAreaWhenFramed = false;
    std::string CommandLineFile;  // absolute, or empty
    uint32_t ToolWindowsToggleTick = 0;
    bool ToolWindowsShown = true;
    uint32_t LastShortcutTick = 0;
    int LastToolButton = -1;  // the tool at the last NoteToolChange
    uint32_t AntsPhase = 0;
    // Reported once: a settings file that could not be written at close.
    bool ConfigSaveFailed = false;
    // The settings file was there but not read to its end: what it holds
    // past the fault is only in it, so close leaves it as it is.
    bool ConfigUnread = false;

    // Desktop recording (main_capture.cpp): the file's writer and the
    // pointer drawn into the frames.
    CAVIEncoder AviEncoder;
    CImageView DefaultCursorImage;
    bool Recording() const { return recorder_ && recorder_->IsRecording(); }
    // The desktop that recording and the snapshot read (the window
    // system's), and the wait before a recording's file is completed.
    // Tests put their own; the desktop only while no recording runs.
    void UseDesktop(IDesktopSource& desktop);
    IDesktopSource& Desktop() const { return *desktop_; }
    std::function<void(uint32_t ms)> RecordingWait;

    // Start-up (the create handler).
    void FormCreate(TObject* Sender);
    // The main window's own settings (main_settings.cpp).
    // Loads the settings file; one not read to its end is reported and kept.
    void LoadConfig();
    void LoadSettings();
    void SaveSettings();
    // Shutdown: every window's section, the recent lists, then the file.
    void FormClose(TObject* Sender, TCloseAction& Action);
    void FormActivate(TObject* Sender);
    // The main window does not close while a script runs.
    void FormCloseQuery(TObject* Sender, bool& CanClose);

    // Refresh dispatcher (IRefreshTargets, main_refresh.cpp).
    void UpdateWindows(uint32_t mask);
    bool HasActiveDocument() const override;
    void RefreshBit(uint32_t bit) override;

    // Document windows (main_documents.cpp).
    TMDIChild* ActiveChild() const;
    std::vector<TMDIChild*> DocumentWindows() const;
    TMDIChild* CreateChildWindow(const std::string& caption);
    // A new document window owning the document, centred and ready; null,
    // with the document gone and "not enough memory" said, when memory runs
    // out on the way.
    TMDIChild* AddDocumentWindow(std::unique_ptr<CMangaEngine> document);
    void ResizeDocumentWindows();
    // Before a press with no other button held acts anywhere, ends the
    // gesture of every document window whose release went elsewhere.
    void EndLostPresses(const TMsg& msg);
    // A tool window's top kept below the main window's menu bar.
    int ClampToolWindowTop(int top) const;
    // Opens through the open dispatcher; true when a window was made.
    bool OpenFile(const std::string& path);
    // The open dialog in a folder ("" for the last opened file's); every
    // chosen file is opened.
    bool ShowOpenDialog(const std::string& folder);
    // Makes the document window the active one, in front of the others and
    // no longer minimised; true when it is.
    bool BringDocumentForward(TMDIChild* child);
    // Saves the document of a window (made active first) under its path,
    // or through Save As when it has none; true when saved.
    bool SaveDocumentOf(TMDIChild* child);
    // A path handed over by a second start (already absolute).
    void ReceiveHandOver(const std::string& path);
    void DropFiles(TObject* Sender, const std::vector<std::string>& files);

    // Menus (main_menus.cpp); the File, Edit undo and redo commands are the
    // document windows'.
    void FileItemClick(TObject* Sender);
    void FileNewItemClick(TObject* Sender);
    void FileOpenItemClick(TObject* Sender);
    // A double click on the frame's empty area: the open dialog, as File >
    // Open.
    void FormDblClick(TObject* Sender);
    void FileSaveItemClick(TObject* Sender);
    void FileSaveAsItemClick(TObject* Sender);
    // A scanned picture as a new document (no document needed).
    void FileTwainItemClick(TObject* Sender);
    // Recording and capture (main_capture.cpp).
    void FileMovieBeginItemClick(TObject* Sender);
    void FileMovieEndItemClick(TObject* Sender);
    void FileCaptureDesktopItemClick(TObject* Sender);
    void FileCaptureDeviceItemClick(TObject* Sender);
    // The capture dialog over the device; with OK its last frame as a new
    // document (none when the device failed meanwhile).
    void CaptureFromDevice();
    // One frame of a running recording when one is due.
    void RecordFrame();
    // Ends a running recording; nothing when none runs.
    void StopRecording();
    // The idle handler while recording: frames as often as they are due.
    void RecordIdle(TObject* Sender, bool& Done);
    void FileQuitItemClick(TObject* Sender);
    void EditItemClick(TObject* Sender);
    void EditUndoItemClick(TObject* Sender);
    void EditRedoItemClick(TObject* Sender);
    // The clipboard, fill and clear items (main_edit_items.cpp).
    void EditCutItemClick(TObject* Sender);
    void EditCopyItemClick(TObject* Sender);
    void EditCopyCombinedItemClick(TObject* Sender);
    void EditPasteItemClick(TObject* Sender);
    // Insert and Delete, also run by Edit > fill and clear: with a document
    // window and at most once in 150 ms, the selection filled with the
    // foreground colour or cleared on a raster layer. The keys pass by the
    // Edit menu's enabling, so these do nothing while selected pixels are
    // lifted for a transform or a mouse gesture is under way.
    void FillShortcut();
    // Edit > texture fill and Shift+Insert: with a document window and at
    // most once in 150 ms, the brush window's texture paste; nothing while a
    // transform is pending or a gesture under way.
    void FillTextureShortcut();
    void ClearShortcut();
    void SelectItemClick(TObject* Sender);
    void FilterItemClick(TObject* Sender);
    void ViewItemClick(TObject* Sender);
    void WindowItemClick(TObject* Sender);
    void WindowInitItemClick(TObject* Sender);
    void HelpVersionItemClick(TObject* Sender);
    // The interface language (main_language.cpp): Japanese is what the
    // windows are made with; English, once chosen, holds for the rest of
    // the run and disables both language items.
    void HelpJapaneseItemClick(TObject* Sender);
    void HelpEnglishItemClick(TObject* Sender);
    void HelpSaveLangItemClick(TObject* Sender);
    void SwitchToJapanese();
    void SwitchToEnglish();
    int ReOpenRecentFile(int n);
    // The Script menu (main_script.cpp): runs the current script file on
    // the active document, one run at a time, after a pending selection
    // transform is settled (not at all when the person keeps it pending).
    void RunScript();
    // Asks first whether to run the current script.
    void ConfirmAndRunScript();
    // Runs recent script n after asking; false outside the list. A script
    // that is gone is reported and taken off the list.
    bool RunRecentScript(int n);
    void ScriptItemClick(TObject* Sender);
    // Whether a script runs on the document (the run's or the active one).
    bool ScriptRunsOn(const CMangaEngine* document) const;
    // Edit > rotate: turns the active document (a TTurnCommand).
    void TurnImage(int turnCode);
    // Edit > crop to selection: one undo step holding the whole document.
    void TrimToSelection();
    // With a document window: its zoom, then the command tail.
    void SetZoomPreset(double factor);
    void ToggleToolWindows();

    // Command tail (main.cpp), the pen reader (main_tablet.cpp), a pending
    // transform (main_documents.cpp) and key forwarding of tool windows
    // (main_keys.cpp).
    void RefreshAfterCommand();
    // Reopens the pen reader with the mapping mode; false, doing nothing,
    // while the active document draws a stroke.
    bool ResetTabletContext();
    // Without a tablet, says so in the status bar in the interface language.
    void ShowNoTabletNotice();
    // Reopens the pen reader and tells so in the status bar.
    void FileTabletInitItemClick(TObject* Sender);
    // Settles a pending selection transform of the active document before
    // another command: unchanged it is cancelled, else the user is asked to
    // apply it (Yes), drop it (No) or keep it pending (Cancel, false). False
    // too when the apply was refused and the transform is still pending.
    bool ConfirmPendingTransform();
    // Lifts the active layer's selected pixels into a free transform and
    // shows the document window's transform panel.
    void BeginSelectTransform();
    int ForwardKeyDown(uint16_t key);
    void ForwardKeyUp(uint16_t key);
    int PollToolShortcuts();
    // "[" and "]" step the brush window's selection; the refresh mask of the
    // brush changed, 0 for neither key.
    uint32_t ApplyBrushStepKeys();
    // After the current tool may have changed: vertices of a click polygon
    // belong to the tool that collected them, so another tool drops them in
    // every document.
    void NoteToolChange();

    // Timers (main_timers.cpp); the own windows (main_window_layout.cpp).
    void TimerWatchTimer(TObject* Sender);
    void TimerTabletTimer(TObject* Sender);
    void TimerAntTimer(TObject* Sender);
    // The delayed snapshot: the whole desktop as a new document. The
    // picture is taken when the delay is over; its document waits while
    // the program is busy (a modal dialog, a long operation, a script),
    // so that it does not take the place of the document those work on.
    void TimerCaptureTimer(TObject* Sender);
    static constexpr int kCaptureDelayMs = 5000, kSnapshotRetryMs = 100;
    bool IsOwnWindowActive() const;
    // True when the polled keys are shortcuts: one of the program's own
    // windows is active and its focus is in no field that takes typing,
    // where Tab, Delete and the letters edit the field.
    bool KeysAreShortcuts() const;
    void PollShortcutsWhenIdle();

    // The application's message hook: lost presses ended before a press
    // acts, pen packets to the active document and the pen's state in
    // status panel 1.
    void TabletMessageHook(TMsg& Msg, bool& Handled);

private:
    void BuildMenus();
    // The File menu; the View menu's own items before the view commands; the
    // Window menu with its tool windows and document list.
    void BuildFileMenu();
    void BuildViewMenu();
    void BuildWindowMenu();
    // File > recording and File > capture (main_capture.cpp).
    void BuildMovieItems();
    void BuildCaptureItems();
    void EnableMovieItems();
    // The recording dialog, the file, then the recording; nothing when the
    // user cancels, a field holds no integer (named in a message) or the
    // file cannot be made (said by the recorder).
    void BeginRecording();
    // The recorder over the desktop in use, with the window's hooks.
    void MakeRecorder();
    // The Edit, Select, Filter, View and Window items of the menu commands
    // (main_commands.cpp), each added at the end of its menu.
    void BuildEditCommandItems();
    // The Edit menu's clipboard, fill and clear items, after redo.
    void BuildEditClipboardItems();
    void EnableEditClipboardItems();
    // Runs the action of the fill or clear key on the active document window
    // when none of the reasons to wait holds and the shortcut guard has
    // passed; the guard starts again when the action is done.
    void RunEditShortcut(const std::function<void(TMDIChild&)>& action);
    // Insert held runs the fill, Delete the clear (the watch tick).
    void PollEditShortcutKeys();
    // Forgets the Tab, Insert and Delete taps not yet taken: while a dialog,
    // a window of no tool or a field has the focus they act there, and must
    // not toggle the tool windows, fill or clear the layer once the keys are
    // shortcuts again.
    void DropShortcutPresses();
    // The state the Edit, Select and Filter menus read as they open.
    TMenuDocumentState MenuDocumentState() const;
    void BuildSelectMenu();
    void BuildFilterMenu();
    void BuildScriptMenu();
    void BuildViewCommandItems();
    void BuildToolWindowItems();
    void BuildWindowCommandItems();
    // The Help menu's language items, at its end.
    void BuildLanguageItems();
    // The Edit items of the menu commands, enabled by the active document.
    void EnableEditCommandItems();
    void SetViewCommandChecks();
    void SetStatusText(int panel, const std::string& text);

    std::unique_ptr<CShellDocumentHost> host_;
    IDesktopSource* desktop_;
    std::unique_ptr<CDesktopRecorder> recorder_;
    // A snapshot taken and not yet opened as a document.
    CImage32 snapshot_;
    bool snapshotTaken_ = false;
    std::unique_ptr<CShellScriptHost> scriptHost_;
    std::string tabletStatus_;
};

extern TMainForm* MainForm;

// The main window's status line for the pen: UI text kTextTabletInfo, " : ", then the
// labelled pressure, position and altitude while the pen is in range, else
// UI text kTextPenNotRecognised.
std::string PenStatusText(bool inRange, const TTabletPacket& packet);

// The active document window; null without a main window or a document.
TMDIChild* ActiveDocumentWindow();

// The document window whose gesture holds a button, if any: a window opened
// now would take the pointer from that gesture, and the pen's reports belong
// to it even when another window became the active one.
TMDIChild* DocumentWindowWithButtonHeld();

// Whether the program is in the middle of something a newly opened
// document would get in the way of: an edit, a gesture under a held
// button, a long operation with its progress window, a script, or a modal
// dialog.
bool BusyForNewDocument();

}  // namespace vorn
