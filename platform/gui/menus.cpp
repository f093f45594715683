#include "platform/gui/menus.h"

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QKeySequence>
#include <QMenu>
#include <QMenuBar>
#include <QShortcut>

#include "platform/gui/form.h"
#include "platform/gui/key_codes.h"

namespace vorn {

namespace {

QKeySequence SequenceOf(TShortCut shortcut)
{
    int key = QtKeyFromKeyCode(shortcut & 0xFF);
    if (key == 0) return QKeySequence();
    int mods = 0;
    if (shortcut & scShift) mods |= Qt::SHIFT;
    if (shortcut & scCtrl) mods |= Qt::CTRL;
    if (shortcut & scAlt) mods |= Qt::ALT;
    return QKeySequence(key | mods);
}

}  // namespace

TMenuItem::TMenuItem(TMenuContainer* parent)
    : QObject(parent->MenuWidget()),
      Caption([this] { return caption_; },
              [this](const std::string& v) {
                  caption_ = v;
                  ShowCaption();
              }),
      Enabled([this] { return action_->isEnabled(); }, [this](const bool& v) { action_->setEnabled(v); }),
      Checked([this] { return action_->isChecked(); },
              [this](const bool& v) {
                  // Only a checked item is checkable: styles draw an empty
                  // box beside a checkable item that is not checked, which
                  // would set an item checked once apart from the others.
                  if (v) action_->setCheckable(true);
                  action_->setChecked(v);
                  if (!v) action_->setCheckable(false);
              }),
      Visible([this] { return action_->isVisible(); }, [this](const bool& v) { action_->setVisible(v); }),
      ShortCut([this] { return shortcut_; },
               [this](const TShortCut& v) {
                   shortcut_ = v;
                   const QKeySequence keys = SequenceOf(v);
                   QWidget* window = ShortCutWindow();
                   // Qt would run a window's item by its last set state: the
                   // window's own binding runs it as RunShortCut says.
                   if (!window) action_->setShortcut(keys);
                   else if (keys.isEmpty()) delete binding_;
                   else if (binding_) binding_->setKey(keys);
                   else {
                       binding_ = new QShortcut(keys, window);
                       QObject::connect(binding_, &QShortcut::activated, this, [this] { RunShortCut(); });
                   }
                   ShowCaption();
               }),
      parent_(parent)
{
    action_ = new QAction(this);
    parent->MenuWidget()->addAction(action_);
    parent->items_.push_back(this);
    QObject::connect(action_, &QAction::triggered, this, [this] {
        // Qt has already flipped the mark of a checkable item; the mark is
        // the program's to set, so choosing an item leaves it as it was and
        // the handler sets it from the state it changes (as Click does).
        if (action_->isCheckable()) action_->setChecked(!action_->isChecked());
        if (OnClick) OnClick(this);
    });
}

TMenuItem::~TMenuItem() { delete binding_; }

void TMenuItem::ShowCaption()
{
    // A separator carries no text: some styles draw a separator's text as a
    // heading.
    const bool separator = caption_ == "-";
    action_->setSeparator(separator);
    QString text = separator ? QString() : QString::fromStdString(caption_);
    if (binding_ && !text.contains('\t')) text += '\t' + binding_->key().toString(QKeySequence::NativeText);
    action_->setText(text);
    if (submenu_) submenu_->setTitle(text);
}

QWidget* TMenuItem::MenuWidget()
{
    if (!submenu_) {
        submenu_ = new QMenu(action_->text());
        submenu_->setParent(qobject_cast<QWidget*>(parent()), submenu_->windowFlags());
        action_->setMenu(submenu_);
        // An item with a submenu runs its click as the submenu opens.
        QObject::connect(submenu_, &QMenu::aboutToShow, this, [this] {
            if (OnClick) OnClick(this);
        });
        if (qobject_cast<QMenuBar*>(parent())) submenu_->installEventFilter(this);
    }
    return submenu_;
}

bool TMenuItem::eventFilter(QObject* watched, QEvent* event)
{
    // Esc closes a menu of the menu bar altogether, so that the keys go back
    // to the window they came from, not to the menu bar's key navigation
    // (which a menu opened by its Alt key has started): the bar takes an Esc
    // of its own to leave it.
    if (watched == submenu_ && event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
        submenu_->hide();
        QKeyEvent leave(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
        QApplication::sendEvent(parent(), &leave);
        return true;
    }
    return QObject::eventFilter(watched, event);
}

void TMenuItem::Click()
{
    if (action_->isEnabled() && OnClick) OnClick(this);
}

void TMenuItem::RunShortCut()
{
    // A menu's handler may rebuild the menus below it: guarded pointers.
    std::vector<QPointer<TMenuItem>> menus;
    for (TMenuItem* menu = parent_->OwnerItem(); menu; menu = menu->parent_->OwnerItem()) menus.emplace_back(menu);
    QPointer<TMenuItem> self(this);
    // A disabled or hidden menu does not open: nothing below it can be
    // chosen (the tablet submenu, disabled without a tablet, keeps F8 from
    // reporting a tablet initialised).
    const auto reachable = [](const TMenuItem* item) {
        return item && item->action_->isEnabled() && item->action_->isVisible();
    };
    for (auto it = menus.rbegin(); it != menus.rend(); ++it) {
        if (!reachable(*it)) return;
        if ((*it)->OnClick) (*it)->OnClick(*it);
    }
    if (reachable(self) && OnClick) OnClick(this);
}

TMainMenu::TMainMenu(TForm* form) : QObject(form), bar_(new QMenuBar(nullptr))
{
    bar_->setNativeMenuBar(false);
    form->SetMenuBar(bar_);
}

QWidget* TMainMenu::MenuWidget() { return bar_; }

QWidget* TMainMenu::ShortCutWindow() { return qobject_cast<QWidget*>(parent()); }

bool TMainMenu::RunShortCutOf(const QKeyEvent& event)
{
    const QKeySequence keys(QKeyCombination(event.modifiers() & ~Qt::KeypadModifier, Qt::Key(event.key())));
    std::vector<TMenuContainer*> containers{this};
    while (!containers.empty()) {
        TMenuContainer* container = containers.back();
        containers.pop_back();
        for (int i = 0; i < container->Count(); ++i) {
            TMenuItem* item = container->Items(i);
            if (item->ShortCut() != 0 && SequenceOf(item->ShortCut()) == keys) {
                item->RunShortCut();
                return true;
            }
            containers.push_back(item);
        }
    }
    return false;
}

TPopupMenu::TPopupMenu(QObject* owner) : QObject(owner), menu_(new QMenu)
{
    QObject::connect(menu_, &QMenu::aboutToShow, this, [this] {
        if (OnPopup) OnPopup(this);
    });
}

TPopupMenu::~TPopupMenu() { delete menu_; }

QWidget* TPopupMenu::MenuWidget() { return menu_; }

void TPopupMenu::Popup(int screenX, int screenY) { menu_->popup(QPoint(screenX, screenY)); }

}  // namespace vorn
