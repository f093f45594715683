#pragma once
#include <string>
#include <vector>

#include <QObject>
#include <QPointer>

#include "platform/gui/control.h"

class QAction;
class QKeyEvent;
class QMenu;
class QMenuBar;
class QShortcut;
class QWidget;

namespace vorn {

class TForm;

// A shortcut: a key code (platform/key_state.h) with modifier bits.
using TShortCut = int;
enum : int { scShift = 0x2000, scCtrl = 0x4000, scAlt = 0x8000 };

class TMenuItem;

// What menu items hang in: a menu bar, a popup menu, or an item's submenu.
class TMenuContainer {
public:
    virtual ~TMenuContainer() = default;
    int Count() const { return static_cast<int>(items_.size()); }
    TMenuItem* Items(int index) const { return index >= 0 && index < Count() ? items_[index] : nullptr; }

protected:
    friend class TMenuItem;
    // The Qt widget the item's action goes into, made on first use.
    virtual QWidget* MenuWidget() = 0;
    // The window whose key presses run the shortcuts of the items in here;
    // null where there is none (a popup menu).
    virtual QWidget* ShortCutWindow() = 0;
    // The item whose submenu this is; null for a menu bar or popup menu.
    virtual TMenuItem* OwnerItem() { return nullptr; }
    std::vector<TMenuItem*> items_;
};

// One menu entry. A caption of "-" makes a separator; "&" marks the access
// key and the text after a tab shows right-aligned as the shortcut. An item
// with entries of its own is a submenu, and its OnClick runs each time that
// submenu opens, before it shows (where the program sets the entries'
// states). The shortcut of an item in a window's menus is pressed as the
// menus would be opened down to the item: see RunShortCut.
class TMenuItem : public QObject, public TObject, public TMenuContainer {
public:
    explicit TMenuItem(TMenuContainer* parent);
    ~TMenuItem() override;
    TProperty<std::string> Caption;
    TProperty<bool> Enabled;
    TProperty<bool> Checked;
    TProperty<bool> Visible;
    TProperty<TShortCut> ShortCut;
    TNotifyEvent OnClick;

    QAction* Action() const { return action_; }
    // The submenu, once the item has entries.
    QMenu* SubMenu() const { return submenu_; }
    // Runs the item as the user choosing it does (nothing when disabled).
    void Click();
    // What pressing the item's shortcut in its window does (an open menu
    // takes the keys, so no menu is open then): the OnClick of each menu
    // above the item, from the menu bar down, sets the states as opening
    // them would, and a disabled or hidden menu stops it there; then the
    // item runs if it is enabled and visible.
    void RunShortCut();

protected:
    QWidget* MenuWidget() override;
    QWidget* ShortCutWindow() override { return parent_->ShortCutWindow(); }
    TMenuItem* OwnerItem() override { return this; }
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Shows the caption, with the shortcut's keys after a tab unless the
    // caption brings its own.
    void ShowCaption();

    TMenuContainer* parent_;
    QAction* action_;
    QMenu* submenu_ = nullptr;
    std::string caption_;
    TShortCut shortcut_ = 0;
    // The window's key binding of the shortcut (a child of the window).
    QPointer<QShortcut> binding_;
};

// The menu bar of a form.
class TMainMenu : public QObject, public TObject, public TMenuContainer {
public:
    explicit TMainMenu(TForm* form);
    QMenuBar* Bar() const { return bar_; }
    // Runs the item whose shortcut the key is, as its window's binding
    // does; false when no item has that shortcut.
    bool RunShortCutOf(const QKeyEvent& event);

protected:
    QWidget* MenuWidget() override;
    QWidget* ShortCutWindow() override;

private:
    QMenuBar* bar_;
};

// A menu that opens at a point of the screen. OnPopup runs before it shows.
class TPopupMenu : public QObject, public TObject, public TMenuContainer {
public:
    explicit TPopupMenu(QObject* owner);
    ~TPopupMenu() override;
    TNotifyEvent OnPopup;
    void Popup(int screenX, int screenY);
    QMenu* Menu() const { return menu_; }

protected:
    QWidget* MenuWidget() override;
    QWidget* ShortCutWindow() override { return nullptr; }

private:
    QMenu* menu_;
};

}  // namespace vorn
