// The main window's document windows: making, finding and laying them out,
// the File commands that open and save them, undo and redo, and a pending
// transform settled.
#include <QApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMouseEvent>
#include <QWindow>

#include <new>

#include "commands/clipboard_exchange.h"
#include "commands/edit_change.h"
#include "document/manga_engine.h"
#include "document/undo_direction.h"
#include "files/new_document.h"
#include "files/open_dispatch.h"
#include "files/save_dispatch.h"
#include "foundation/text_convert.h"
#include "layerpanels/gui/layer_win.h"
#include "layerpanels/gui/object_win.h"
#include "platform/gui/application.h"
#include "platform/system_hooks.h"
#include "script/script_host.h"
#include "script/gui/script_manage_win.h"
#include "shell/document_caption.h"
#include "shell/gui/childwin.h"
#include "shell/gui/main.h"
#include "shell/gui/menu_helpers.h"
#include "shell/gui/new_win.h"
#include "shell/gui/progress_win.h"
#include "shell/gui/scanner_choice_win.h"
#include "shell/gui/shell_document_host.h"
#include "shell/gui/shell_script_host.h"
#include "shell/twain_acquire.h"
#include "shell/ui_text.h"
#include "toolpanels/gui/navi_win.h"

namespace vorn {

TMDIChild* TMainForm::ActiveChild() const
{
    return dynamic_cast<TMDIChild*>(ActiveMDIChild());
}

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
        child = CreateChildWindow(kUntitledPath);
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

void TMainForm::EndLostPresses(const TMsg& msg)
{
    // A key (a menu shortcut is offered it before any window has it) ends a
    // press that a modal window shown under the button cut off from its
    // release: Ctrl+Z after a dialog opened from a key while drawing undoes
    // the stroke.
    if (msg.message == kMsgWindowEvent + QEvent::ShortcutOverride ||
        msg.message == kMsgWindowEvent + QEvent::KeyPress) {
        for (TMDIChild* child : DocumentWindows()) child->EndPressCutOffByModal();
        return;
    }
    // Each press once, as the window system hands it to a window, before a
    // widget has it: a press a canvas let pass on to its parents comes
    // back here after the canvas began its gesture.
    if (msg.message != kMsgWindowEvent + QEvent::MouseButtonPress || !msg.event ||
        !qobject_cast<QWindow*>(msg.hwnd))
        return;
    // While a button is held the window system gives every press to the
    // canvas holding it; a press with no other button held means a canvas
    // missed its release (a menu opened under the button took it). Its
    // gesture ends first, on the layer it was drawn on: the layer window's
    // press would otherwise change or lock the active layer under it, and
    // its step would take the wrong layer's pixels. Not while a save or a
    // filter reads the document under its progress window.
    const auto* press = static_cast<const QMouseEvent*>(msg.event);
    if ((press->buttons() & ~press->button()) != Qt::NoButton || IsProgressWindowVisible()) return;
    for (TMDIChild* child : DocumentWindows()) child->EndLostPress(TShiftState{});
}

bool TMainForm::OpenFile(const std::string& path)
{
    return vorn::OpenFile(*host_, path);
}

bool TMainForm::ShowOpenDialog(const std::string& folder)
{
    return vorn::ShowOpenDialog(*host_, folder);
}

bool TMainForm::BringDocumentForward(TMDIChild* child)
{
    // The close question of a window behind another comes while a box or a
    // tool window has the keyboard, where focus alone activates nothing. A
    // minimised window is active as a title bar only: its page shows again.
    if (child->WindowState() == wsMinimized) child->WindowState = wsNormal;
    if (QMdiSubWindow* frame = child->SubWindow()) MdiArea()->setActiveSubWindow(frame);
    child->SetFocus();
    return ActiveChild() == child;
}

bool TMainForm::SaveDocumentOf(TMDIChild* child)
{
    if (!child || !child->Engine) return false;
    // The save commands act on the active window: never is another document
    // saved in its place.
    if (!BringDocumentForward(child)) return false;
    const std::string path = child->Engine->GetFilePath();
    const bool saved = path != kUntitledPath ? SaveDocument(*host_, path) : SaveDocumentAs(*host_);
    if (saved) child->UpdateCaption();
    return saved;
}

void TMainForm::ReceiveHandOver(const std::string& path)
{
    // Back as it was before it was minimised: a maximised window comes back
    // maximised, as from its button in the task bar.
    if (isMinimized()) setWindowState(windowState() & ~Qt::WindowMinimized);
    raise();
    activateWindow();
    if (!path.empty()) OpenFile(path);
}

void TMainForm::DropFiles(TObject*, const std::vector<std::string>& files)
{
    for (const std::string& file : files) OpenFile(file);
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

void TMainForm::FormDblClick(TObject*)
{
    OpenWithDialog(*host_);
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

void TMainForm::FileQuitItemClick(TObject*)
{
    Close();
}

int TMainForm::ReOpenRecentFile(int n)
{
    if (n < 0 || n >= MruFiles.GetCount()) return 0;
    const std::string path = MruFiles.GetItem(n);
    int result = 0;
    if (CMangaSystem::IsOpenExtension(LowerCase(ExtensionOf(path)))) {
        result = OpenFile(path) ? 1 : 0;
    } else {
        ShowMessageBox(this, GetUIText(kTextUnsupportedExtension), kMbIconInformation, kMbOk);
    }
    RefreshAfterCommand();
    return result;
}

// The navigator's buttons reach these past the Edit menu's enabling: a
// step taken under lifted pixels would be undone into the hole they left
// and lost when the transform records its own; one taken under a save's
// progress window would change the layers as they are written; one taken
// under a gesture whose release went elsewhere (a menu opened under the
// button) would be painted over when the gesture records its step.
void TMainForm::EditUndoItemClick(TObject*)
{
    TMDIChild* child = ActiveChild();
    if (child && child->Engine && !child->View.transforming && !child->Event.buttonDown && !IsScriptManagerActive() &&
        !IsProgressWindowVisible())
        UpdateWindows(RefreshForChange(child->Undo.Execute(kDirectionUndo, *child->Engine)));
    if (FormNavi) FormNavi->UpdateButtons();
    RefreshAfterCommand();
}

void TMainForm::EditRedoItemClick(TObject*)
{
    TMDIChild* child = ActiveChild();
    if (child && child->Engine && !child->View.transforming && !child->Event.buttonDown && !IsScriptManagerActive() &&
        !IsProgressWindowVisible())
        UpdateWindows(RefreshForChange(child->Undo.Execute(kDirectionRedo, *child->Engine)));
    if (FormNavi) FormNavi->UpdateButtons();
    RefreshAfterCommand();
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
    if (answer == kAnswerYes)
        child->ApplyTransform();
    else if (answer == kAnswerNo)
        child->CancelTransform();
    else
        return false;
    // An apply refused (a hidden or locked layer) leaves the pixels lifted
    // out of the active layer: what asked must not change that layer under
    // them, or the pending transform would settle into another one.
    return !child->View.transforming;
}

void TMainForm::BeginSelectTransform()
{
    TMDIChild* child = ActiveChild();
    if (!child || !child->Engine) return;
    CWait wait;
    if (!child->View.BeginTransform()) {
        ShowMessageBox(child, GetUIText(kTextNoMemory), kMbIconWarning, kMbOk);
        return;
    }
    child->ShowTransformPanel();
}

TMDIChild* ActiveDocumentWindow()
{
    return MainForm ? MainForm->ActiveChild() : nullptr;
}

TMDIChild* DocumentWindowWithButtonHeld()
{
    if (!MainForm) return nullptr;
    for (TMDIChild* child : MainForm->DocumentWindows()) {
        if (child->Event.buttonDown) return child;
    }
    return nullptr;
}

bool BusyForNewDocument()
{
    return IsEngineBusy() || IsProgressWindowVisible() || CurrentScriptHost() || QApplication::activeModalWidget() ||
           TForm::AnyShownModally() || DocumentWindowWithButtonHeld();
}

}  // namespace vorn
