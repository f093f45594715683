/*
 * Gives document code its way to the running program: the document windows, message boxes and file
 * dialogs, progress, the clipboard and the remembered files. Calls pass on to the main window,
 * held by reference and so required to outlive this object, or to program-wide functions. The file
 * dialog methods copy a setup into the dialog and, once it is accepted, copy the outcome back into
 * the same structure.
 */
#include "shell/gui/shell_document_host.h"

#include "commands/clipboard_exchange.h"
#include "files/document_thumbnail.h"
#include "foundation/progress_window.h"
#include "imageio/gui/psd_option_win.h"
#include "platform/gui/dialogs.h"
#include "shell/gui/open_preview_win.h"
#include "platform/system_hooks.h"
#include "shell/gui/childwin.h"
#include "shell/gui/export_win.h"
#include "shell/gui/main.h"
#include "shell/gui/progress_win.h"
#include "shell/ui_text.h"
#include "view/manga_view.h"

namespace vorn {

CShellDocumentHost::CShellDocumentHost(TMainForm& main) : main_(main)
{
    SetDocumentImageRenderer(RenderDocumentImage);
}

std::vector<const CMangaEngine*> CShellDocumentHost::GetOpenDocuments() const
{
    std::vector<const CMangaEngine*> out;
    for (TMDIChild* child : main_.DocumentWindows()) {
        // A window without a document is left out, so the list has no null entries. The pointers
        // are borrowed from the windows and last as long as those keep their documents.
        if (child->Engine) out.push_back(child->Engine.get());
    }
    return out;
}

bool CShellDocumentHost::AddDocumentWindow(std::unique_ptr<CMangaEngine> document)
{
    // The document is taken by value, so the caller has given it up even when false comes back.
    return main_.AddDocumentWindow(std::move(document)) != nullptr;
}

CMangaEngine* CShellDocumentHost::GetActiveDocument()
{
    TMDIChild* child = main_.ActiveChild();
    return child ? child->Engine.get() : nullptr;
}

CMangaUndo* CShellDocumentHost::GetActiveUndo()
{
    TMDIChild* child = main_.ActiveChild();
    // The undo belongs to the window, not to the document: it is returned even where
    // GetActiveDocument gives null for a window without one.
    return child ? &child->Undo : nullptr;
}

void CShellDocumentHost::ResizeDocumentWindows() { main_.ResizeDocumentWindows(); }

void CShellDocumentHost::FocusMainWindow() { main_.SetFocus(); }

int CShellDocumentHost::ShowMessage(TMessageOwner owner, const std::string& text, int icon, int buttons)
{
    // This stays null for kNone when no progress window is visible, and for kDocumentWindow when
    // no document window is active.
    TForm* window = nullptr;
    if (owner == TMessageOwner::kMainWindow) window = &main_;
    if (owner == TMessageOwner::kDocumentWindow) window = main_.ActiveChild();
    // A box of no window that comes under the progress window (a running
    // script's) leaves that window's Cancel button within reach: a script
    // that asks again and again can still be stopped.
    if (owner == TMessageOwner::kNone && IsProgressWindowVisible()) window = FormProgress;
    return ShowMessageBox(window, text, icon, buttons);
}

TForm* CShellDocumentHost::DialogWindow()
{
    // A file dialog that comes under the progress window (a running
    // script's) leaves that window's Cancel button within reach, as a
    // message box does.
    return IsProgressWindowVisible() ? static_cast<TForm*>(FormProgress) : &main_;
}

void CShellDocumentHost::BeginProgress() { vorn::BeginProgress(false); }

void CShellDocumentHost::EndProgress() { vorn::EndProgress(); }

TProgressProc CShellDocumentHost::GetProgressCallback() { return vorn::GetProgressCallback(); }

void CShellDocumentHost::BeginWaitCursor() { cursors_.push_back(vorn::BeginWaitCursor()); }

void CShellDocumentHost::EndWaitCursor()
{
    // Waits nest: after two begins, the first end hands back the second's value and the next end
    // the first's. An end without a begin does nothing.
    if (cursors_.empty()) return;
    vorn::EndWaitCursor(cursors_.back());
    cursors_.pop_back();
}

TClipRead CShellDocumentHost::GetClipboardImage(CImage32& i32, CImage8& i8, CImage1& i1, int& depth)
{
    return vorn::GetClipboardImage(&i32, &i8, &i1, depth);
}

bool CShellDocumentHost::ClipboardHasOwnImage() { return vorn::ClipboardHasOwnImage(); }

int CShellDocumentHost::GetClipboardDpi() { return main_.MangaSystem.copyDpi; }

const CFontList* CShellDocumentHost::GetFontList() { return &main_.FontList; }

std::string CShellDocumentHost::GetText(int id)
{
    // GetUIText takes a byte, so an id outside 0..255 gives an empty text; without the check 256
    // would wrap to 0 and fetch the wrong one.
    return id >= 0 && id <= 0xFF ? GetUIText(static_cast<uint8_t>(id)) : "";
}

void CShellDocumentHost::AddRecentFile(const std::string& path) { main_.MruFiles.Add(path); }

void CShellDocumentHost::AddRecentFolder(const std::string& folder) { main_.MruFolders.Add(folder); }

void CShellDocumentHost::SetLastOpenFile(const std::string& path) { main_.Settings.lastOpenFile = path; }

std::string CShellDocumentHost::GetLastOpenFile() { return main_.Settings.lastOpenFile; }

int CShellDocumentHost::GetLastOpenIndex() { return main_.Settings.lastOpenFilterIndex; }

void CShellDocumentHost::SetLastOpenIndex(int index) { main_.Settings.lastOpenFilterIndex = index; }

std::string CShellDocumentHost::GetLastSaveFile() { return main_.Settings.lastSaveFile; }

void CShellDocumentHost::SetLastSaveFile(const std::string& path) { main_.Settings.lastSaveFile = path; }

bool CShellDocumentHost::RunOpenDialog(TOpenDialogSetup& dialog)
{
    TFormOpenPreviewGFX ask;
    ask.Owner = DialogWindow();
    ask.Filter = dialog.filter;
    ask.FilterIndex = dialog.filterIndex;
    ask.InitialDir = dialog.folder;
    ask.MultiSelect = dialog.multiple;
    if (!ask.Execute()) return false;
    dialog.filterIndex = ask.FilterIndex;
    dialog.chosenPaths = ask.Files;
    // The choice may arrive in FileName alone; it then becomes the one entry of the list, so
    // callers can read chosenPaths in either case.
    if (dialog.chosenPaths.empty() && !ask.FileName.empty()) dialog.chosenPaths.push_back(ask.FileName);
    return !dialog.chosenPaths.empty();
}

bool CShellDocumentHost::RunSaveDialog(TSaveDialogSetup& dialog)
{
    TSaveDialog ask;
    ask.Owner = DialogWindow();
    ask.Filter = dialog.filter;
    ask.FilterIndex = dialog.filterIndex;
    ask.InitialDir = dialog.folder;
    ask.FileName = dialog.fileName;
    ask.DefaultExt = dialog.defaultExtension;
    ask.TypeFilter = dialog.typeFilter;
    if (!ask.Execute()) return false;
    // The filter index is stored before the path is tested, so it is updated even if an empty path
    // makes the result false.
    dialog.filterIndex = ask.FilterIndex;
    dialog.chosenPath = ask.FileName;
    return !dialog.chosenPath.empty();
}

bool CShellDocumentHost::ShowExportOptions(TExportOptions& options)
{
    return FormExport && AskExportOptions(*FormExport, options);
}

bool CShellDocumentHost::ShowPsdOptions(TPsdOptions& options)
{
    CMangaEngine* document = GetActiveDocument();
    // Without the form or an active document nothing is asked: false comes back and the options
    // stay untouched.
    if (!FormPSDOption || !document) return false;
    return AskPsdSaveOptions(FormPSDOption, *document, &options.packBits, &options.ignoreColour);
}

}  // namespace vorn
