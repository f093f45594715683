#include "platform/gui/form.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QEventLoop>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QMimeData>
#include <QScreen>
#include <QShortcut>
#include <QTimer>
#include <QUrl>
#include <QWindow>

#include "platform/gui/application.h"
#include "platform/gui/menus.h"
#include "platform/gui/std_controls.h"
#include "platform/gui/surface_widget.h"
#include "platform/modal_script.h"

namespace vorn {

namespace {

TForm* g_mainForm = nullptr;
// The ShowModal calls under way.
int g_modalForms = 0;

}  // namespace

TForm* GetMainForm() { return g_mainForm; }
void SetMainForm(TForm* form) { g_mainForm = form; }

TForm::TForm(TFormStyle style, TForm* frame)
    : QWidget(nullptr),
      TWinControl(this, nullptr),
      BorderStyle([this] { return border_; },
                  [this](const TBorderStyle& v) {
                      border_ = v;
                      ApplyWindowFlags();
                  }),
      BorderIcons([this] { return borderIcons_; },
                  [this](const bool& v) {
                      borderIcons_ = v;
                      ApplyWindowFlags();
                  }),
      Position([this] { return position_; }, [this](const TPosition& v) { position_ = v; }),
      WindowState(
          [this] {
              QWidget* f = Frame();
              if (f->isMinimized()) return wsMinimized;
              if (f->isMaximized()) return wsMaximized;
              return wsNormal;
          },
          [this](const TWindowState& v) {
              QWidget* f = Frame();
              Qt::WindowStates s = f->windowState() & ~(Qt::WindowMinimized | Qt::WindowMaximized);
              if (v == wsMinimized) s |= Qt::WindowMinimized;
              if (v == wsMaximized) s |= Qt::WindowMaximized;
              f->setWindowState(s);
          }),
      ModalResult([this] { return modalResult_; }, [this](const int& v) { SetModalResult(v); }),
      FormStyle([this] { return style_; }),
      KeyPreview([this] { return keyPreview_; }, [this](const bool& v) { keyPreview_ = v; }),
      style_(style)
{
    client_ = new TSurfaceWidget(this);
    client_->setFocusPolicy(Qt::StrongFocus);
    client_->SetPaintHandler([this] {
        if (OnPaint) OnPaint(this);
    });
    SetInputWidget(client_);
    if (style_ == fsMDIForm) {
        mdiArea_ = new QMdiArea(client_);
        // A closed document window hands the front to the window that was
        // in front before it, not to the next one made after it.
        mdiArea_->setActivationOrder(QMdiArea::ActivationHistoryOrder);
        mdiArea_->viewport()->installEventFilter(this);
        QObject::connect(mdiArea_, &QMdiArea::subWindowActivated, mdiArea_, [](QMdiSubWindow* w) {
            if (auto* child = w ? dynamic_cast<TForm*>(w->widget()) : nullptr) {
                if (child->OnActivate) child->OnActivate(child);
            }
        });
        // Ctrl+F4 closes the active document window, asking as its close
        // button does.
        auto* closeChild = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_F4), this);
        closeChild->setContext(Qt::WindowShortcut);
        QObject::connect(closeChild, &QShortcut::activated, this, [this] {
            if (TForm* child = ActiveMDIChild()) child->Close();
        });
    }
    if (style_ == fsMDIChild && frame && frame->mdiArea_) {
        subWindow_ = frame->mdiArea_->addSubWindow(this);
        subWindow_->setAttribute(Qt::WA_DeleteOnClose, false);
        // The frame's Ctrl+F4 closes the active document window: the keys
        // of every sub-window's own menu would make it ambiguous.
        if (QMenu* menu = subWindow_->systemMenu()) {
            for (QAction* action : menu->actions()) action->setShortcuts({});
        }
        // The frame adds a document window visible; like every form it
        // shows when asked.
        subWindow_->hide();
        // The sub-window gives the focus to the form it holds when it becomes
        // active; the form's keys are its client's. Held by the form itself,
        // they went past the client to the frame's scroll area, which takes
        // Page Up, Page Down and the arrows for scrolling.
        setFocusProxy(client_);
    }
    ApplyWindowFlags();
    resize(320, 240);
    LayoutFrame();
}

TForm::~TForm()
{
    if (g_mainForm == this) g_mainForm = nullptr;
}

QWidget* TForm::Frame() const { return subWindow_ ? static_cast<QWidget*>(subWindow_) : const_cast<TForm*>(this); }

QWidget* TForm::ClientWidget() const { return client_; }

CWindowSurface* TForm::Surface() const { return &client_->Surface(); }

void TForm::ApplyWindowFlags()
{
    if (subWindow_) return;
    Qt::WindowFlags flags = Qt::Window;
    switch (border_) {
    case bsDialog: flags = Qt::Dialog; break;
    case bsToolWindow:
    case bsSizeToolWin: flags = Qt::Tool; break;
    case bsNone: flags |= Qt::FramelessWindowHint; break;
    default: break;
    }
    if (!borderIcons_) flags |= Qt::CustomizeWindowHint | Qt::WindowTitleHint;
    if (style_ == fsStayOnTop) flags |= Qt::WindowStaysOnTopHint;
    // Qt shows hints only in the active window, and a tool window seldom is
    // one: the focus stays with the document while the pointer visits it.
    setAttribute(Qt::WA_AlwaysShowToolTips, flags.testFlag(Qt::Tool));
    bool shown = isVisible();
    setWindowFlags(flags);
    Reshape([] {});
    if (shown) show();
}

bool TForm::FixedSize() const { return !subWindow_ && (border_ == bsDialog || border_ == bsToolWindow); }

void TForm::Reshape(const std::function<void()>& change)
{
    // A fixed-size window tells the window manager so by equal least and
    // greatest sizes; only then does it offer no resizing and no maximising.
    // Its own code still sizes it: the bounds follow each new size.
    setMinimumSize(0, 0);
    setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    change();
    if (FixedSize()) setFixedSize(size());
}

void TForm::LayoutFrame()
{
    int top = 0;
    if (menuBar_) {
        int h = menuBar_->sizeHint().height();
        menuBar_->setGeometry(0, 0, width(), h);
        top = h;
    }
    client_->setGeometry(0, top, width(), std::max(height() - top, 0));
    AlignControls();
}

void TForm::SetMenuBar(QMenuBar* bar)
{
    menuBar_ = bar;
    if (bar) bar->setParent(this);
    LayoutFrame();
}

void TForm::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    LayoutFrame();
}

int TForm::TitleFitWidth() const { return vorn::TitleFitWidth(*this); }

void TForm::SetCaptionWhole(const std::string& caption)
{
    Caption = caption;
    const int client = TitleFitWidth() - std::max(Width() - ClientWidth(), 0);
    if (ClientWidth() < client) ClientWidth = client;
}

int TitleFitWidth(const QWidget& window)
{
    // Window managers centre the caption on the whole bar and keep it clear
    // of the minimise, maximise and close buttons with their gaps: their
    // width counts on both sides.
    constexpr int kTitleBarButtons = 58;
    QFont bold = window.font();
    bold.setBold(true);
    return QFontMetrics(bold).horizontalAdvance(window.windowTitle()) + 2 * kTitleBarButtons;
}

bool TForm::HasFrame() const
{
    const QWindow* window = windowHandle();
    return !subWindow_ && isVisible() && window && !window->frameMargins().isNull();
}

QRect TForm::OuterGeometry() const
{
    const QWindow* window = windowHandle();
    return isVisible() && window ? window->frameGeometry() : frameGeometry();
}

void TForm::GetBounds(int& left, int& top, int& width, int& height) const
{
    QRect r = subWindow_ ? subWindow_->geometry() : OuterGeometry();
    left = r.x();
    top = r.y();
    width = r.width();
    height = r.height();
}

void TForm::ApplyBounds(int left, int top, int width, int height)
{
    QWidget* f = Frame();
    if (subWindow_) {
        subWindow_->setGeometry(left, top, std::max(width, 0), std::max(height, 0));
    } else {
        QRect outer = OuterGeometry();
        int dw = outer.width() - this->width(), dh = outer.height() - this->height();
        f->move(left, top);
        Reshape([&] { resize(std::max(width - dw, 0), std::max(height - dh, 0)); });
    }
    LayoutFrame();
}

QRect TForm::Place() const { return Frame()->geometry(); }

void TForm::SetPlace(const QRect& place)
{
    const QRect bounded(place.topLeft(), QSize(std::max(place.width(), 0), std::max(place.height(), 0)));
    if (subWindow_) {
        subWindow_->setGeometry(bounded);
    } else {
        Reshape([&] { setGeometry(bounded); });
    }
    LayoutFrame();
}

void TForm::PlaceRemainder(int left, int top, int width, int height)
{
    if (mdiArea_) mdiArea_->setGeometry(left, top, width, height);
}

int TForm::GetClientWidth() const { return client_->width(); }
int TForm::GetClientHeight() const { return client_->height(); }

void TForm::SetClientSize(int width, int height)
{
    int menu = menuBar_ ? menuBar_->sizeHint().height() : 0;
    if (subWindow_) {
        QSize extra = subWindow_->size() - size();
        subWindow_->resize(width + extra.width(), height + menu + extra.height());
    } else {
        Reshape([&] { resize(width, height + menu); });
    }
    LayoutFrame();
}

std::string TForm::GetCaption() const { return Frame()->windowTitle().toStdString(); }

void TForm::SetCaption(const std::string& text)
{
    QString title = QString::fromStdString(text);
    setWindowTitle(title);
    if (subWindow_) subWindow_->setWindowTitle(title);
}

void TForm::SetVisibleState(bool visible)
{
    if (subWindow_) {
        subWindow_->setVisible(visible);
        if (visible) {
            subWindow_->raise();
            subWindow_->mdiArea()->setActiveSubWindow(subWindow_);
        }
        return;
    }
    setVisible(visible);
    if (visible) raise();
}

void TForm::PlaceOnFirstShow()
{
    if (placed_ || subWindow_) return;
    placed_ = true;
    QRect area;
    if (position_ == poScreenCenter || position_ == poDesktopCenter) {
        if (QScreen* screen = QGuiApplication::primaryScreen()) area = screen->availableGeometry();
    } else if (position_ == poMainFormCenter && g_mainForm && g_mainForm != this) {
        area = g_mainForm->frameGeometry();
    }
    if (area.isValid()) {
        QRect outer = frameGeometry();
        move(area.x() + (area.width() - outer.width()) / 2, area.y() + (area.height() - outer.height()) / 2);
    }
}

void TForm::showEvent(QShowEvent* event)
{
    PlaceOnFirstShow();
    // Tool windows and dialogs stay above the frame window; a modal form
    // opened from a tool window stays above that one.
    if (!subWindow_ && g_mainForm && g_mainForm != this && windowHandle()) {
        QWidget* owner = isModal() ? DialogOwner(g_mainForm) : g_mainForm;
        if (owner == this) owner = g_mainForm;
        if (QWindow* ownerWindow = owner->windowHandle()) windowHandle()->setTransientParent(ownerWindow);
    }
    QWidget::showEvent(event);
    LayoutFrame();
    if (!QApplication::focusWidget() || QApplication::focusWidget()->window() != window()) {
        client_->setFocus(Qt::OtherFocusReason);
    }
    if (OnShow) OnShow(this);
}

namespace {

bool RunMainMenuShortCut(const QKeyEvent& event)
{
    TForm* main = GetMainForm();
    // A drag in the tool window (a layer being moved in its list) ends
    // before a command changes what it drags.
    if (!main || !main->isVisible() || !main->isEnabled() || QApplication::activeModalWidget() ||
        QApplication::mouseButtons() != Qt::NoButton)
        return false;
    for (QObject* child : main->children()) {
        if (auto* menu = dynamic_cast<TMainMenu*>(child)) return menu->RunShortCutOf(event);
    }
    return false;
}

}  // namespace

TButton* TForm::DefaultButton() const
{
    for (TButton* button : findChildren<TButton*>()) {
        if (button->isDefault() && button->OwnerForm() == this && button->isVisibleTo(this) && button->isEnabled())
            return button;
    }
    return nullptr;
}

void TForm::keyPressEvent(QKeyEvent* event)
{
    // Return reaches the form when the focused control leaves it: edits,
    // lists and check boxes do, a multi-line text keeps it for its lines.
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    const Qt::KeyboardModifiers chord = Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier;
    if (enter && !(event->modifiers() & chord)) {
        if (TButton* button = DefaultButton()) {
            button->Click();
            event->accept();
            return;
        }
    }
    // A tool window holds the keys only while one of its fields takes
    // typing; a menu shortcut that the field leaves (Ctrl+S after a typed
    // width) is the main window's, as it is while the main window has them.
    if (windowType() == Qt::Tool && RunMainMenuShortCut(*event)) {
        event->accept();
        return;
    }
    QWidget::keyPressEvent(event);
}

void TForm::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    if (OnHide) OnHide(this);
}

void TForm::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::ActivationChange && !subWindow_) BecameActive(isActiveWindow());
    // A window manager may offer a minimise button whatever the dialog asks
    // for. Minimised, a window the program waits for (a modal dialog, or the
    // progress window of an operation) left nothing on screen to answer it
    // or to cancel it: it comes straight back.
    if (event->type() == QEvent::WindowStateChange && WaitedFor() && isMinimized()) {
        QTimer::singleShot(0, this, [this] {
            if (WaitedFor() && isMinimized()) showNormal();
        });
    }
    QWidget::changeEvent(event);
}

void TForm::BecameActive(bool active)
{
    const TNotifyEvent& handler = active ? OnActivate : OnDeactivate;
    if (handler) handler(this);
}

void TForm::DoCreate()
{
    if (OnCreate) OnCreate(this);
}

bool TForm::CloseQuery()
{
    for (int i = 0; i < MDIChildCount(); ++i) {
        if (!MDIChildren(i)->CloseQuery()) return false;
    }
    bool canClose = true;
    if (OnCloseQuery) OnCloseQuery(this, canClose);
    return canClose;
}

void TForm::Close() { close(); }

void TForm::closeEvent(QCloseEvent* event)
{
    event->ignore();
    if (!CloseQuery()) {
        if (modalLoop_) modalResult_ = mrNone;
        return;
    }
    TCloseAction action = subWindow_ ? caMinimize : caHide;
    if (g_mainForm == this) action = caFree;
    if (OnClose) OnClose(this, action);
    if (action == caNone) {
        if (modalLoop_) modalResult_ = mrNone;
        return;
    }
    if (modalLoop_) {
        if (modalResult_ == mrNone) modalResult_ = mrCancel;
        modalLoop_->quit();
    }
    // Closing the main window in any way ends the program's message loop.
    if (g_mainForm == this) {
        Frame()->hide();
        if (Application) Application->Terminate();
        QApplication::quit();
        return;
    }
    switch (action) {
    case caMinimize:
        Frame()->showMinimized();
        return;
    case caFree:
        Frame()->hide();
        Release();
        return;
    default:
        Frame()->hide();
        return;
    }
}

void TForm::Release()
{
    if (released_) return;
    released_ = true;
    if (OnDestroy) OnDestroy(this);
    if (subWindow_) {
        subWindow_->deleteLater();
    } else {
        deleteLater();
    }
}

void TForm::SetModalResult(int result)
{
    modalResult_ = result;
    // Like a click that sets the result, the close comes after the handler
    // that set it, which may still take the result back.
    if (modalLoop_ && result != mrNone) {
        QTimer::singleShot(0, this, [this] {
            if (modalLoop_ && modalResult_ != mrNone) close();
        });
    }
}

int TForm::ShowModal()
{
    TModalAnswer answer;
    if (TakeModalAnswer(TModalKind::Form, Name, answer)) {
        modalResult_ = answer.result;
        return modalResult_;
    }
    modalResult_ = mrNone;
    struct TModalCount {
        TModalCount() { ++g_modalForms; }
        ~TModalCount() { --g_modalForms; }
    } counted;
    QEventLoop loop;
    modalLoop_ = &loop;
    setWindowModality(Qt::ApplicationModal);
    KeepAboveToolWindows(*this);
    Show();
    if (modalResult_ == mrNone) loop.exec();
    modalLoop_ = nullptr;
    hide();
    if (QWindow* window = windowHandle()) window->setFlags(windowFlags());
    setWindowModality(Qt::NonModal);
    return modalResult_;
}

bool TForm::AnyShownModally() { return g_modalForms > 0; }

QWidget* DialogOwner(QWidget* owner)
{
    if (!owner) return nullptr;
    QWidget* active = QApplication::activeWindow();
    return active && active->isVisible() && active != owner->window() ? active : owner;
}

void KeepAboveToolWindows(QWidget& dialog)
{
    // On the native window, so that the widget's title-bar buttons stay as
    // they are. The window is made without winId(): that would mark the
    // dialog native, and a native widget turns every child of its owner
    // native too. The owner's fields then kept the picture they had when it
    // was next shown (a property dialog after its colour dialog showed none
    // of the typing).
    dialog.createWinId();
    if (QWindow* window = dialog.windowHandle()) window->setFlag(Qt::WindowStaysOnTopHint, true);
}

void TForm::SetDragAcceptFiles(bool accept) { setAcceptDrops(accept); }

void TForm::dragEnterEvent(QDragEnterEvent* event)
{
    if (event->mimeData()->hasUrls()) event->acceptProposedAction();
}

void TForm::dropEvent(QDropEvent* event)
{
    std::vector<std::string> files;
    for (const QUrl& url : event->mimeData()->urls()) {
        if (url.isLocalFile()) files.push_back(url.toLocalFile().toStdString());
    }
    event->acceptProposedAction();
    if (!files.empty() && OnDropFiles) OnDropFiles(this, files);
}

bool TForm::eventFilter(QObject* watched, QEvent* event)
{
    if (mdiArea_ && watched == mdiArea_->viewport() && event->type() == QEvent::MouseButtonDblClick) {
        // A double click a document window let pass on to its frame's area
        // stays the document window's.
        const auto* mouse = static_cast<QMouseEvent*>(event);
        if (mouse->button() == Qt::LeftButton && !mdiArea_->viewport()->childAt(mouse->position().toPoint()) &&
            OnAreaDblClick) {
            OnAreaDblClick(this);
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

TForm* TForm::ActiveMDIChild() const
{
    if (!mdiArea_) return nullptr;
    QMdiSubWindow* current = mdiArea_->currentSubWindow();
    return current ? dynamic_cast<TForm*>(current->widget()) : nullptr;
}

int TForm::MDIChildCount() const
{
    return mdiArea_ ? static_cast<int>(mdiArea_->subWindowList(QMdiArea::CreationOrder).size()) : 0;
}

TForm* TForm::MDIChildren(int index) const
{
    if (!mdiArea_) return nullptr;
    auto list = mdiArea_->subWindowList(QMdiArea::CreationOrder);
    if (index < 0 || index >= list.size()) return nullptr;
    return dynamic_cast<TForm*>(list[index]->widget());
}

void TForm::Tile()
{
    if (mdiArea_) mdiArea_->tileSubWindows();
}

}  // namespace vorn
