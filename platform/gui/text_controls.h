#pragma once
#include <functional>
#include <memory>
#include <string>

#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QWidget>

#include "platform/gui/control.h"
#include "platform/gui/passed_on_keys.h"
#include "platform/gui/strings.h"

namespace vorn {

// A one-line text field. OnChange runs on every change of the text, also
// when the program sets it; OnEdited only on a change the person makes, by
// whatever way: typing, a paste, Delete or Undo from the field's menu, a
// middle-click paste, a word from the input method, a drop.
class TEdit : public QLineEdit, public TControl {
public:
    explicit TEdit(TWinControl* parent);
    TProperty<std::string> Text;
    TProperty<bool> ReadOnly;
    TProperty<int> MaxLength;
    TNotifyEvent OnChange;
    TNotifyEvent OnEdited;
    void SelectAll() { selectAll(); }

protected:
    // Releases follow their presses (see PassedOnKeys).
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;

private:
    PassedOnKeys passedOn_;
};

// Has `take` read the edit's text on every key let go in it, as the number
// and size fields of the dialogs do, and also on every change the person
// makes without a key (OnEdited), so a pasted or dropped number counts as
// a typed one. A text the program writes is not read back.
void TakeTypedText(TEdit* edit, const std::function<void()>& take);

enum TScrollStyle { ssNone, ssHorizontal, ssVertical, ssBoth };

// A text area, one line of Lines per text line. OnChange runs on every
// change of the text; OnEdited, as the edit's, only on the person's.
class TMemo : public QPlainTextEdit, public TControl {
public:
    explicit TMemo(TWinControl* parent);
    std::unique_ptr<TStrings> Lines;
    TProperty<std::string> Text;
    TProperty<bool> ReadOnly;
    TProperty<bool> WordWrap;
    TProperty<TScrollStyle> ScrollBars;
    TNotifyEvent OnChange;
    TNotifyEvent OnEdited;

protected:
    // Releases follow their presses (see PassedOnKeys).
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;

private:
    // Replaces the whole text as the program's own change.
    void Write(const QString& text);

    PassedOnKeys passedOn_;
    bool writing_ = false;
};

enum TComboBoxStyle { csDropDown, csDropDownList };

// A drop-down list, editable (csDropDown) or not (csDropDownList).
// A selection by the user runs OnSelect (or OnChange when there is no
// OnSelect); typing into an editable one runs OnChange. Setting ItemIndex
// or Text from the program runs neither.
class TComboBox : public QComboBox, public TControl {
public:
    explicit TComboBox(TWinControl* parent, TComboBoxStyle style = csDropDownList);
    std::unique_ptr<TStrings> Items;
    TProperty<int> ItemIndex;  // -1 for none
    TProperty<std::string> Text;
    TProperty<TComboBoxStyle> Style;
    TProperty<int> DropDownCount;
    TNotifyEvent OnChange;
    TNotifyEvent OnSelect;

protected:
    // Releases follow their presses when editable (see PassedOnKeys).
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    // Leaving the field finishes an edit, which is no pick from the list.
    void focusOutEvent(QFocusEvent* event) override;
    // The wheel steps the list only while it has the focus; otherwise it
    // belongs to the window under the pointer, as over any other part of it.
    void wheelEvent(QWheelEvent* event) override;

private:
    PassedOnKeys passedOn_;
    // Set while a typed edit finishes (Return, leaving the field), when the
    // underlying list would take a typed text matching an entry as a pick.
    bool finishingEdit_ = false;
};

// A list of texts. OnClick runs when the user picks an entry.
class TListBox : public QListWidget, public TControl {
public:
    explicit TListBox(TWinControl* parent);
    std::unique_ptr<TStrings> Items;
    TProperty<int> ItemIndex;  // -1 for none
    TProperty<bool> MultiSelect;
    TProperty<int> TopIndex;
    bool Selected(int index) const;
    void SetSelected(int index, bool selected);

protected:
    // An item chosen with the keys is clicked like one chosen with the mouse.
    void keyPressEvent(QKeyEvent* event) override;
};

// Arrow buttons that step a number shown in an associated edit. The
// position is read back from the edit, so a number typed there counts,
// held within Min and Max; text that is no number leaves the last one.
class TUpDown : public QWidget, public TControl {
public:
    explicit TUpDown(TWinControl* parent);
    TProperty<int> Min;
    TProperty<int> Max;
    TProperty<int> Position;
    TProperty<int> Increment;
    TProperty<TEdit*> Associate;
    TNotifyEvent OnChanging;

    // One step up (+1) or down (-1), as a click on an arrow.
    void Step(int direction);

private:
    int ReadPosition() const;
    void WritePosition(int position);

    int min_ = 0, max_ = 100, increment_ = 1;
    mutable int position_ = 0;  // the last number read from the edit or set
    TEdit* associate_ = nullptr;
};

}  // namespace vorn
