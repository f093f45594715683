#pragma once
#include <string>
#include <vector>

#include <QWidget>

#include "platform/device_context.h"
#include "platform/gui/control.h"

class QMdiArea;
class QMdiSubWindow;
class QMenuBar;
class QEventLoop;

namespace vorn {

class TButton;
class TSurfaceWidget;

enum TBorderStyle { bsNone, bsSingle, bsSizeable, bsDialog, bsToolWindow, bsSizeToolWin };
enum TFormStyle { fsNormal, fsMDIChild, fsMDIForm, fsStayOnTop };
enum TPosition { poDesigned, poDefault, poScreenCenter, poDesktopCenter, poMainFormCenter };
enum TWindowState { wsNormal, wsMinimized, wsMaximized };
enum TCloseAction { caNone, caHide, caFree, caMinimize };

// Modal results of forms and buttons.
enum : int { mrNone = 0, mrOk = 1, mrCancel = 2, mrAbort = 3, mrRetry = 4, mrIgnore = 5, mrYes = 6, mrNo = 7 };

using TCloseEvent = std::function<void(TObject* Sender, TCloseAction& Action)>;
using TCloseQueryEvent = std::function<void(TObject* Sender, bool& CanClose)>;
using TDropFilesEvent = std::function<void(TObject* Sender, const std::vector<std::string>& Files)>;

// A window of the program: a top-level window (plain, dialog or stay-on-top
// tool window), the frame of the document windows, or one document window
// inside that frame (Ctrl+F4 in the frame closes the active one). Its
// client area is a retained surface that can be drawn
// on at any time (Surface()), below its controls.
//
// A form class builds its controls in its constructor; the application then
// runs OnCreate (CreateForm), so handlers may use the form's global pointer.
class TForm : public QWidget, public TWinControl {
public:
    // A document window (fsMDIChild) needs the frame form it lives in.
    explicit TForm(TFormStyle style = fsNormal, TForm* frame = nullptr);
    ~TForm() override;

    TProperty<TBorderStyle> BorderStyle;
    // Whether the title bar offers the window's buttons (close, minimise,
    // maximise); true by default. A window without them ends by its own
    // controls only.
    TProperty<bool> BorderIcons;
    TProperty<TPosition> Position;
    TProperty<TWindowState> WindowState;
    TProperty<int> ModalResult;
    TReadProperty<TFormStyle> FormStyle;
    TProperty<bool> KeyPreview;

    TNotifyEvent OnCreate;
    TNotifyEvent OnDestroy;
    TNotifyEvent OnShow;
    TNotifyEvent OnHide;
    TNotifyEvent OnActivate;
    TNotifyEvent OnDeactivate;
    TNotifyEvent OnPaint;
    TCloseEvent OnClose;
    TCloseQueryEvent OnCloseQuery;
    TDropFilesEvent OnDropFiles;
    // A frame's: a left double click on its own area, where no document
    // window lies (one a document window lets pass is not).
    TNotifyEvent OnAreaDblClick;

    QWidget* ClientWidget() const override;
    CWindowSurface* Surface() const;

    // Runs OnCreate; the application calls it once after construction.
    void DoCreate();
    // Asks OnCloseQuery (for a frame, every document window's first); true
    // when the form may close.
    bool CloseQuery();
    void Close();
    // Shows the form modally and returns its modal result. A prepared modal
    // answer (platform/modal_script.h) for this form's name is returned at
    // once instead, without showing the form.
    int ShowModal();
    bool Modal() const { return modalLoop_ != nullptr; }
    // Whether any form's ShowModal has not yet returned: also in the
    // moments after its dialog closed, while its loop ends.
    static bool AnyShownModally();
    // Runs OnDestroy and deletes the form once control is back in the event
    // loop.
    void Release();
    void SetDragAcceptFiles(bool accept);

    // The frame's menu bar (set by TMainMenu).
    void SetMenuBar(QMenuBar* bar);

    // The document windows of a frame (fsMDIForm).
    QMdiArea* MdiArea() const { return mdiArea_; }
    // The document window that is current in the frame. It stays current
    // while a tool window has the focus; null when there is none.
    TForm* ActiveMDIChild() const;
    int MDIChildCount() const;
    // Document windows in the order they were made.
    TForm* MDIChildren(int index) const;
    void Tile();
    // The sub-window of a document window (null for other forms).
    QMdiSubWindow* SubWindow() const { return subWindow_; }

    // The place a window keeps between runs: a top-level window's own area
    // on the screen without the frame the window manager puts around it, a
    // document window's frame in the main window. A place set again is the
    // same place to the pixel, whatever that frame is, also before the
    // window was first shown (when its frame is not known yet).
    QRect Place() const;
    void SetPlace(const QRect& place);
    // The window's outer bounds, frame included (Left, Top, Width, Height):
    // what tool windows lay their default places out by, so that a window
    // put beside another touches its frame rather than covering it.
    QRect Bounds() const { return QRect(Left(), Top(), Width(), Height()); }
    // The width the window needs for the window manager's title bar to show
    // the caption whole (the free function below).
    int TitleFitWidth() const;
    // Sets a caption chosen as the window opens (a dialog that serves
    // several commands), widening the window where its title bar could not
    // show that caption whole.
    void SetCaptionWhole(const std::string& caption);
    // Whether the window manager has put its frame round the shown window
    // yet: it does so some moments after the window is first shown, and tells
    // no event of it.
    bool HasFrame() const;
    // A window shown application modal that goes on working while a message
    // box or file dialog it owns waits (a progress window, whose Cancel
    // button must stay within reach): such a dialog is its child and blocks
    // no window itself.
    bool KeepsWorkingUnderBoxes = false;

protected:
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    // Return that no control took presses the default button (OK).
    void keyPressEvent(QKeyEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    // The frame's area: OnAreaDblClick.
    bool eventFilter(QObject* watched, QEvent* event) override;

    std::string GetCaption() const override;
    void SetCaption(const std::string& text) override;
    int GetClientWidth() const override;
    int GetClientHeight() const override;
    void SetClientSize(int width, int height) override;
    void SetVisibleState(bool visible) override;
    void GetBounds(int& left, int& top, int& width, int& height) const override;
    void ApplyBounds(int left, int top, int width, int height) override;
    void PlaceRemainder(int left, int top, int width, int height) override;

private:
    QWidget* Frame() const;
    // The visible, enabled button that Return presses; null without one.
    TButton* DefaultButton() const;
    void ApplyWindowFlags();
    // Whether the window keeps the size its code gives it: a top-level
    // window with a fixed dialog or tool-window border, which the person can
    // neither resize nor maximise.
    bool FixedSize() const;
    // Runs a change of a top-level window's size, keeping a fixed-size one
    // fixed at the size it leaves.
    void Reshape(const std::function<void()>& change);
    void LayoutFrame();
    void PlaceOnFirstShow();
    // The outer bounds of a top-level window, with the frame as the window
    // manager last reported it.
    QRect OuterGeometry() const;
    void SetModalResult(int result);
    void BecameActive(bool active);
    // Whether the program waits for this window: shown by ShowModal, or
    // shown to block every other window (the progress window).
    bool WaitedFor() const { return modalLoop_ || (!subWindow_ && isModal()); }

    TSurfaceWidget* client_;
    QMenuBar* menuBar_ = nullptr;
    QMdiArea* mdiArea_ = nullptr;
    QMdiSubWindow* subWindow_ = nullptr;
    TFormStyle style_;
    TBorderStyle border_ = bsSizeable;
    bool borderIcons_ = true;
    TPosition position_ = poDesigned;
    int modalResult_ = mrNone;
    QEventLoop* modalLoop_ = nullptr;
    bool placed_ = false;
    bool keyPreview_ = false;
    bool released_ = false;
};

// The width a window needs for the window manager's title bar to show its
// caption whole: the caption in bold, centred on the bar, clear of the
// bar's three buttons on either side.
int TitleFitWidth(const QWidget& window);

// The window a dialog of `owner` belongs to: the owner, unless another
// window of the program is the active one (a stay-on-top tool window the
// person works in, a dialog). A dialog stacked with an owner behind that
// window could open unseen under it, or part hidden, leaving the program
// blocked by it; it then goes with the active window. A window that has
// just closed may still count as active until the window system says
// otherwise: a dialog never goes with it. Null for no owner.
QWidget* DialogOwner(QWidget* owner);

// Lifts a modal window, before it is shown, above the tool windows that stay
// on top of the main window, so that they do not cover it.
void KeepAboveToolWindows(QWidget& dialog);

// The frame form of the running program, null before it exists.
TForm* GetMainForm();
void SetMainForm(TForm* form);

}  // namespace vorn
