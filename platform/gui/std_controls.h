#pragma once
#include <cstdint>

#include <QCheckBox>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>

#include "platform/gui/control.h"

class QShortcut;

namespace vorn {

enum TBevelCut { bvNone, bvLowered, bvRaised };

// A plain container, often aligned to a side of its window, showing its
// caption in the middle.
class TPanel : public QFrame, public TWinControl {
public:
    explicit TPanel(TWinControl* parent);
    TProperty<TBevelCut> BevelOuter;

protected:
    std::string GetCaption() const override { return caption_; }
    void SetCaption(const std::string& text) override;
    void paintEvent(QPaintEvent* event) override;

private:
    std::string caption_;
    TBevelCut bevel_ = bvRaised;
};

// A line of text; as a link it is blue and underlined with a hand cursor.
class TLabel : public QLabel, public TControl {
public:
    explicit TLabel(TWinControl* parent);
    void SetLink(bool link);

protected:
    std::string GetCaption() const override { return text().toStdString(); }
    void SetCaption(const std::string& text) override;
    // A label fits its caption, also after its font changed.
    void changeEvent(QEvent* event) override;
};

// A push button. A button with a modal result gives it to its form when
// clicked (before OnClick), which ends the form's modal showing unless a
// handler resets the form's result.
class TButton : public QPushButton, public TControl {
public:
    explicit TButton(TWinControl* parent);
    TProperty<int> ModalResult;
    TProperty<bool> Default;  // Enter presses it
    TProperty<bool> Cancel;   // Escape presses it
    // Presses the button as a click of the user does.
    void Click();

protected:
    std::string GetCaption() const override { return text().toStdString(); }
    void SetCaption(const std::string& text) override { setText(QString::fromStdString(text)); }

private:
    int modalResult_ = 0;
    QShortcut* escape_ = nullptr;
};

enum TBitBtnKind { bkCustom, bkOK, bkCancel, bkYes, bkNo, bkClose };

// A button of a standard kind: OK and Cancel carry their caption and modal
// result.
class TBitBtn : public TButton {
public:
    explicit TBitBtn(TWinControl* parent, TBitBtnKind kind = bkCustom);
    TProperty<TBitBtnKind> Kind;

private:
    void ApplyKind(TBitBtnKind kind);
    TBitBtnKind kind_ = bkCustom;
};

// A flat tool button; with a group index it stays down, and one button of
// a group is down at a time.
class TSpeedButton : public QToolButton, public TControl {
public:
    explicit TSpeedButton(TWinControl* parent);
    TProperty<bool> Down;
    TProperty<int> GroupIndex;
    TProperty<bool> AllowAllUp;
    TProperty<bool> Flat;

protected:
    std::string GetCaption() const override { return text().toStdString(); }
    void SetCaption(const std::string& text) override { setText(QString::fromStdString(text)); }

private:
    void Pressed();
    int group_ = 0;
    bool allowAllUp_ = false;
};

// A check box. OnClick runs whenever the tick changes, also when the program
// sets Checked.
class TCheckBox : public QCheckBox, public TControl {
public:
    explicit TCheckBox(TWinControl* parent);
    TProperty<bool> Checked;

protected:
    std::string GetCaption() const override { return text().toStdString(); }
    void SetCaption(const std::string& text) override { setText(QString::fromStdString(text)); }
};

// A radio button; the radio buttons of one parent exclude each other.
// OnClick runs when it becomes checked, also when the program checks it.
class TRadioButton : public QRadioButton, public TControl {
public:
    explicit TRadioButton(TWinControl* parent);
    TProperty<bool> Checked;

protected:
    std::string GetCaption() const override { return text().toStdString(); }
    void SetCaption(const std::string& text) override { setText(QString::fromStdString(text)); }
};

// A framed container with a caption.
class TGroupBox : public QGroupBox, public TWinControl {
public:
    explicit TGroupBox(TWinControl* parent);

protected:
    std::string GetCaption() const override { return title().toStdString(); }
    void SetCaption(const std::string& text) override { setTitle(QString::fromStdString(text)); }
};

}  // namespace vorn
