/*
 * Ties each Qt widget to the control interface through property lambdas that read and write the
 * widget's own state or a private field. User actions come in as Qt signals connected in the
 * constructors, which update modal results or group state and then run OnClick. Each constructor
 * finishes by showing its widget, so a control appears as soon as it is made.
 */
#include "platform/gui/std_controls.h"

#include <QButtonGroup>
#include <QEvent>
#include <QImage>
#include <QPainter>
#include <QPixmap>
#include <QShortcut>

#include "platform/gui/cursors.h"
#include "platform/gui/form.h"

namespace vorn {

TPanel::TPanel(TWinControl* parent)
    : QFrame(ParentWidgetOf(parent)),
      TWinControl(this, parent),
      BevelOuter([this] { return bevel_; },
                 [this](const TBevelCut& v) {
                     // Lowered gives a sunken panel and raised a raised one, while bvNone drops
                     // the frame altogether.
                     bevel_ = v;
                     setFrameStyle(v == bvNone ? QFrame::NoFrame
                                               : QFrame::Panel | (v == bvLowered ? QFrame::Sunken : QFrame::Raised));
                 })
{
    // Matches the initial bvRaised of bevel_, because the property's setter has not run at this
    // point.
    setFrameStyle(QFrame::Panel | QFrame::Raised);
    setAutoFillBackground(true);
    show();
}

void TPanel::SetCaption(const std::string& text)
{
    caption_ = text;
    update();
}

void TPanel::paintEvent(QPaintEvent* event)
{
    // The frame goes first so that the caption is drawn over it.
    QFrame::paintEvent(event);
    if (caption_.empty()) return;
    QPainter painter(this);
    painter.drawText(rect(), Qt::AlignCenter, QString::fromStdString(caption_));
}

TLabel::TLabel(TWinControl* parent) : QLabel(ParentWidgetOf(parent)), TControl(this, parent)
{
    // Plain text keeps Qt from reading markup in a caption: "<b>" shows as those three characters.
    setTextFormat(Qt::PlainText);
    show();
}

void TLabel::SetCaption(const std::string& text)
{
    setText(QString::fromStdString(text));
    adjustSize();
}

void TLabel::changeEvent(QEvent* event)
{
    // The base class handles the change first, so adjustSize measures with the new font.
    QLabel::changeEvent(event);
    if (event->type() == QEvent::FontChange) adjustSize();
}

void TLabel::SetLink(bool link)
{
    QPalette p = palette();
    // A temporary label supplies the default text colour, so turning the link off returns to that
    // default and not to a colour set earlier.
    p.setColor(QPalette::WindowText, link ? QColor(0, 0, 255) : QLabel(nullptr).palette().color(QPalette::WindowText));
    setPalette(p);
    Font->Underline = link;
    Cursor = link ? crHandPoint : crDefault;
}

TButton::TButton(TWinControl* parent)
    : QPushButton(ParentWidgetOf(parent)),
      TControl(this, parent),
      ModalResult([this] { return modalResult_; }, [this](const int& v) { modalResult_ = v; }),
      Default([this] { return isDefault(); }, [this](const bool& v) { setDefault(v); }),
      Cancel([this] { return escape_ != nullptr; },
             [this](const bool& v) {
                 // The old shortcut goes first, so setting Cancel twice never leaves two on
                 // Escape. Without an owner form none is made, and Cancel then reads back false.
                 delete escape_;
                 escape_ = nullptr;
                 TForm* form = OwnerForm();
                 if (!v || !form) return;
                 escape_ = new QShortcut(QKeySequence(Qt::Key_Escape), form);
                 // The shortcut goes through Click, so Escape does nothing while the button is
                 // disabled.
                 QObject::connect(escape_, &QShortcut::activated, this, [this] { Click(); });
             })
{
    SetClickFromMouse(false);
    // Qt would otherwise let a focused button in a dialog take over as the default one; here only
    // Default decides.
    setAutoDefault(false);
    QObject::connect(this, &QPushButton::clicked, this, [this] {
        // A button with mrNone leaves the form's result as it is and only runs OnClick.
        if (modalResult_ != mrNone) {
            if (TForm* form = OwnerForm()) form->ModalResult = modalResult_;
        }
        if (OnClick) OnClick(this);
    });
    show();
}

void TButton::Click()
{
    if (isEnabled()) click();
}

TBitBtn::TBitBtn(TWinControl* parent, TBitBtnKind kind)
    : TButton(parent),
      Kind([this] { return kind_; }, [this](const TBitBtnKind& v) { ApplyKind(v); })
{
    ApplyKind(kind);
}

// Looks the kind up in the table and sets caption, result and key roles together. bkCustom has no
// row, so it changes nothing but kind_, and a button switched to it keeps its earlier settings.
void TBitBtn::ApplyKind(TBitBtnKind kind)
{
    struct TKindInfo {
        TBitBtnKind kind;
        const char* caption;
        int result;
    };
    static const TKindInfo kKinds[] = {
        {bkOK, "OK", mrOk}, {bkCancel, "Cancel", mrCancel}, {bkYes, "&Yes", mrYes},
        {bkNo, "&No", mrNo}, {bkClose, "&Close", mrNone},
    };
    kind_ = kind;
    for (const TKindInfo& k : kKinds) {
        if (k.kind != kind) continue;
        Caption = k.caption;
        ModalResult = k.result;
        // Both roles are written for every listed kind, so going from bkOK to bkCancel clears
        // Default as it sets Cancel.
        Default = kind == bkOK || kind == bkYes;
        Cancel = kind == bkCancel;
    }
}

TSpeedButton::TSpeedButton(TWinControl* parent)
    : QToolButton(ParentWidgetOf(parent)),
      TControl(this, parent),
      Down([this] { return isChecked(); }, [this](const bool& v) { setChecked(v); }),
      GroupIndex([this] { return group_; },
                 [this](const int& v) {
                     group_ = v;
                     // Group 0 makes the button uncheckable, and Qt ignores setChecked on such a
                     // button: set GroupIndex before Down.
                     setCheckable(v != 0);
                 }),
      AllowAllUp([this] { return allowAllUp_; }, [this](const bool& v) { allowAllUp_ = v; }),
      Flat([this] { return autoRaise(); }, [this](const bool& v) { setAutoRaise(v); })
{
    SetClickFromMouse(false);
    // Pressing the button leaves the keyboard focus where it was, for example in an edit field.
    setFocusPolicy(Qt::NoFocus);
    setAutoRaise(true);
    // Qt sends clicked for a press or click(), not for setChecked, so setting Down from the
    // program runs neither Pressed nor OnClick.
    QObject::connect(this, &QToolButton::clicked, this, [this] { Pressed(); });
    show();
}

void TSpeedButton::Pressed()
{
    if (group_ != 0) {
        // Qt has already toggled the button when this runs. Pressing the one that is down has just
        // raised it, so it is put down again unless AllowAllUp permits none.
        if (!isChecked() && !allowAllUp_) setChecked(true);
        if (isChecked()) {
            // The other buttons of the group on the same parent come up.
            for (QObject* o : parentWidget() ? parentWidget()->children() : QObjectList()) {
                // Siblings of other types give null here and are skipped. With A down in group 1,
                // pressing B raises A, while a button of group 2 stays as it is.
                auto* other = dynamic_cast<TSpeedButton*>(o);
                if (other && other != this && other->group_ == group_) other->setChecked(false);
            }
        }
    }
    if (OnClick) OnClick(this);
}

TCheckBox::TCheckBox(TWinControl* parent)
    : QCheckBox(ParentWidgetOf(parent)),
      TControl(this, parent),
      Checked([this] { return isChecked(); }, [this](const bool& v) { setChecked(v); })
{
    SetClickFromMouse(false);
    // Qt sends toggled only on a real change, so writing the value Checked already has does not
    // run OnClick.
    QObject::connect(this, &QCheckBox::toggled, this, [this] {
        if (OnClick) OnClick(this);
    });
    show();
}

TRadioButton::TRadioButton(TWinControl* parent)
    : QRadioButton(ParentWidgetOf(parent)),
      TControl(this, parent),
      Checked([this] { return isChecked(); }, [this](const bool& v) { setChecked(v); })
{
    SetClickFromMouse(false);
    QObject::connect(this, &QRadioButton::toggled, this, [this](bool on) {
        // Checking one button unchecks its neighbour, which sends toggled too; the test on `on`
        // keeps that neighbour's OnClick from running.
        if (on && OnClick) OnClick(this);
    });
    show();
}

TGroupBox::TGroupBox(TWinControl* parent) : QGroupBox(ParentWidgetOf(parent)), TWinControl(this, parent)
{
    show();
}

}  // namespace vorn
