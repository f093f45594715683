#pragma once
#include <string>
#include <vector>

#include <QObject>

#include "platform/gui/control.h"

class QAction;
class QMenu;
class QMenuBar;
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
    std::vector<TMenuItem*> items_;
};

// One menu entry. A caption of "-" makes a separator; "&" marks the access
// key and the text after a tab shows right-aligned as the shortcut. An item
// with entries of its own is a submenu, and its OnClick runs each time that
// submenu opens, before it shows (where the program sets the entries'
// states).
class TMenuItem : public QObject, public TObject, public TMenuContainer {
public:
    explicit TMenuItem(TMenuContainer* parent);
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

protected:
    QWidget* MenuWidget() override;

private:
    QAction* action_;
    QMenu* submenu_ = nullptr;
    TShortCut shortcut_ = 0;
};

// The menu bar of a form.
class TMainMenu : public QObject, public TObject, public TMenuContainer {
public:
    explicit TMainMenu(TForm* form);
    QMenuBar* Bar() const { return bar_; }

protected:
    QWidget* MenuWidget() override;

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

private:
    QMenu* menu_;
};

}  // namespace vorn
