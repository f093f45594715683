#include "platform/gui/text_controls.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QSignalBlocker>
#include <QTextDocument>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWheelEvent>

#include <algorithm>

namespace vorn {

namespace {

QString Q(const std::string& s) { return QString::fromStdString(s); }

}  // namespace

TEdit::TEdit(TWinControl* parent)
    : QLineEdit(ParentWidgetOf(parent)),
      TControl(this, parent),
      Text([this] { return text().toStdString(); }, [this](const std::string& v) { setText(Q(v)); }),
      ReadOnly([this] { return isReadOnly(); }, [this](const bool& v) { setReadOnly(v); }),
      MaxLength([this] { return maxLength() == 32767 ? 0 : maxLength(); },
                [this](const int& v) { setMaxLength(v > 0 ? v : 32767); })
{
    QObject::connect(this, &QLineEdit::textChanged, this, [this] {
        if (OnChange) OnChange(this);
    });
    QObject::connect(this, &QLineEdit::textEdited, this, [this] {
        if (OnEdited) OnEdited(this);
    });
    show();
}

void TakeTypedText(TEdit* edit, const std::function<void()>& take)
{
    edit->OnKeyUp = [take](TObject*, uint16_t&, TShiftState) { take(); };
    edit->OnEdited = [take](TObject*) { take(); };
}

void TEdit::keyPressEvent(QKeyEvent* event)
{
    QLineEdit::keyPressEvent(event);
    // The up and down arrows are the field's own keys, as in any one-line
    // edit, though they move nothing here: passed on to a tool window they
    // would reach the document, which turns its view back or mirrors it.
    if (event->key() == Qt::Key_Up || event->key() == Qt::Key_Down) event->accept();
    passedOn_.NotePress(*event);
}

void TEdit::keyReleaseEvent(QKeyEvent* event)
{
    QLineEdit::keyReleaseEvent(event);
    passedOn_.Route(*event);
}

TMemo::TMemo(TWinControl* parent)
    : QPlainTextEdit(ParentWidgetOf(parent)),
      TControl(this, parent),
      // The text as held: a no-break space or a line separator stays itself
      // (the plain-text view makes them a space and a line break); only the
      // breaks between lines become "\n".
      Text([this] { return document()->toRawText().replace(QChar::ParagraphSeparator, u'\n').toStdString(); },
           [this](const std::string& v) { Write(Q(v)); }),
      ReadOnly([this] { return isReadOnly(); }, [this](const bool& v) { setReadOnly(v); }),
      WordWrap([this] { return lineWrapMode() != QPlainTextEdit::NoWrap; },
               [this](const bool& v) { setLineWrapMode(v ? QPlainTextEdit::WidgetWidth : QPlainTextEdit::NoWrap); }),
      ScrollBars(
          [this] {
              bool h = horizontalScrollBarPolicy() != Qt::ScrollBarAlwaysOff;
              bool v = verticalScrollBarPolicy() != Qt::ScrollBarAlwaysOff;
              return h ? (v ? ssBoth : ssHorizontal) : (v ? ssVertical : ssNone);
          },
          [this](const TScrollStyle& s) {
              bool h = s == ssHorizontal || s == ssBoth, v = s == ssVertical || s == ssBoth;
              setHorizontalScrollBarPolicy(h ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
              setVerticalScrollBarPolicy(v ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
          })
{
    // Lines of the plain text: the text split at line ends.
    auto lines = [this] {
        QString all = toPlainText();
        return all.isEmpty() ? QStringList() : all.split('\n');
    };
    auto store = [this](const QStringList& l) { Write(l.join('\n')); };
    Lines = std::make_unique<TFunctionStrings>(TFunctionStrings::TOps{
        [lines] { return static_cast<int>(lines().size()); },
        [lines](int i) { return lines()[i].toStdString(); },
        [lines, store](int i, const std::string& t) { QStringList l = lines(); l[i] = Q(t); store(l); },
        [lines, store](int i, const std::string& t) { QStringList l = lines(); l.insert(i, Q(t)); store(l); },
        [lines, store](int i) { QStringList l = lines(); l.removeAt(i); store(l); },
        [this] { Write(QString()); },
    });
    setLineWrapMode(QPlainTextEdit::NoWrap);
    QObject::connect(this, &QPlainTextEdit::textChanged, this, [this] {
        if (OnChange) OnChange(this);
        if (OnEdited && !writing_) OnEdited(this);
    });
    show();
}

void TMemo::Write(const QString& text)
{
    writing_ = true;
    setPlainText(text);
    writing_ = false;
}

void TMemo::keyPressEvent(QKeyEvent* event)
{
    QPlainTextEdit::keyPressEvent(event);
    passedOn_.NotePress(*event);
}

void TMemo::keyReleaseEvent(QKeyEvent* event)
{
    QPlainTextEdit::keyReleaseEvent(event);
    passedOn_.Route(*event);
}

TComboBox::TComboBox(TWinControl* parent, TComboBoxStyle style)
    : QComboBox(ParentWidgetOf(parent)),
      TControl(this, parent),
      ItemIndex([this] { return currentIndex(); },
                [this](const int& v) {
                    QSignalBlocker block(this);
                    setCurrentIndex(v >= 0 && v < count() ? v : -1);
                }),
      Text([this] { return currentText().toStdString(); },
           [this](const std::string& v) {
               QSignalBlocker block(this);
               if (isEditable()) {
                   setEditText(Q(v));
               } else {
                   setCurrentIndex(findText(Q(v)));
               }
           }),
      Style([this] { return isEditable() ? csDropDown : csDropDownList; },
            [this](const TComboBoxStyle& v) {
                bool wasEditable = isEditable();
                setEditable(v == csDropDown);
                // Typing keeps what is typed: no completion from the list and
                // no new list entries on Return.
                setInsertPolicy(QComboBox::NoInsert);
                if (lineEdit()) lineEdit()->setCompleter(nullptr);
                // A combo made editable gets a new line edit; one that stays
                // editable keeps its line edit and the handler on it.
                if (v == csDropDown && !wasEditable) {
                    QObject::connect(lineEdit(), &QLineEdit::textEdited, this, [this] {
                        if (OnChange) OnChange(this);
                    });
                }
            }),
      DropDownCount([this] { return maxVisibleItems(); }, [this](const int& v) { setMaxVisibleItems(v); })
{
    Items = std::make_unique<TFunctionStrings>(TFunctionStrings::TOps{
        [this] { return count(); },
        [this](int i) { return itemText(i).toStdString(); },
        [this](int i, const std::string& t) { setItemText(i, Q(t)); },
        [this](int i, const std::string& t) {
            QSignalBlocker block(this);
            insertItem(i, Q(t));
            // A list without a choice stays without one, as the program expects.
            if (count() == 1 && !isEditable()) setCurrentIndex(-1);
        },
        [this](int i) { QSignalBlocker block(this); removeItem(i); },
        [this] {
            QSignalBlocker block(this);
            QString text = isEditable() ? currentText() : QString();
            clear();
            if (isEditable()) setEditText(text);
        },
    });
    SetClickFromMouse(false);
    QObject::connect(this, QOverload<int>::of(&QComboBox::activated), this, [this] {
        if (finishingEdit_) return;
        if (OnClick) OnClick(this);
        if (OnSelect) {
            OnSelect(this);
        } else if (OnChange) {
            OnChange(this);
        }
    });
    Style = style;
    // A wheel turn passing over the list neither takes the focus from the
    // canvas nor picks an entry.
    setFocusPolicy(Qt::StrongFocus);
    show();
}

// Only the line edit of an editable list keeps releases; a plain list
// leaves them to its window already.
void TComboBox::keyPressEvent(QKeyEvent* event)
{
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    finishingEdit_ = enter && isEditable();
    QComboBox::keyPressEvent(event);
    finishingEdit_ = false;
    if (isEditable()) passedOn_.NotePress(*event);
}

void TComboBox::focusOutEvent(QFocusEvent* event)
{
    finishingEdit_ = isEditable();
    QComboBox::focusOutEvent(event);
    finishingEdit_ = false;
}

void TComboBox::wheelEvent(QWheelEvent* event)
{
    if (hasFocus()) {
        QComboBox::wheelEvent(event);
        return;
    }
    event->ignore();
}

void TComboBox::keyReleaseEvent(QKeyEvent* event)
{
    QComboBox::keyReleaseEvent(event);
    if (isEditable()) passedOn_.Route(*event);
}

TListBox::TListBox(TWinControl* parent)
    : QListWidget(ParentWidgetOf(parent)),
      TControl(this, parent),
      ItemIndex([this] { return currentRow(); },
                [this](const int& v) {
                    QSignalBlocker block(this);
                    setCurrentRow(v >= 0 && v < count() ? v : -1);
                    if (v < 0) clearSelection();
                }),
      MultiSelect([this] { return selectionMode() == QAbstractItemView::ExtendedSelection; },
                  [this](const bool& v) {
                      setSelectionMode(v ? QAbstractItemView::ExtendedSelection : QAbstractItemView::SingleSelection);
                  }),
      TopIndex([this] { return row(itemAt(0, 0)); },
               [this](const int& v) {
                   if (QListWidgetItem* i = item(v)) scrollToItem(i, QAbstractItemView::PositionAtTop);
               })
{
    Items = std::make_unique<TFunctionStrings>(TFunctionStrings::TOps{
        [this] { return count(); },
        [this](int i) { return item(i)->text().toStdString(); },
        [this](int i, const std::string& t) { item(i)->setText(Q(t)); },
        [this](int i, const std::string& t) { QSignalBlocker block(this); insertItem(i, Q(t)); },
        [this](int i) { QSignalBlocker block(this); delete takeItem(i); },
        [this] { QSignalBlocker block(this); clear(); },
    });
    SetClickFromMouse(false);
    QObject::connect(this, &QListWidget::itemClicked, this, [this] {
        if (OnClick) OnClick(this);
    });
    show();
}

bool TListBox::Selected(int index) const
{
    QListWidgetItem* i = item(index);
    return i && i->isSelected();
}

void TListBox::SetSelected(int index, bool selected)
{
    if (QListWidgetItem* i = item(index)) i->setSelected(selected);
}

void TListBox::keyPressEvent(QKeyEvent* event)
{
    const int before = currentRow();
    QListWidget::keyPressEvent(event);
    if (currentRow() != before && currentRow() >= 0 && OnClick) OnClick(this);
}

TUpDown::TUpDown(TWinControl* parent)
    : QWidget(ParentWidgetOf(parent)),
      TControl(this, parent),
      Min([this] { return min_; }, [this](const int& v) { min_ = v; WritePosition(position_); }),
      Max([this] { return max_; }, [this](const int& v) { max_ = v; WritePosition(position_); }),
      Position([this] { return ReadPosition(); }, [this](const int& v) { WritePosition(v); }),
      Increment([this] { return increment_; }, [this](const int& v) { increment_ = v; }),
      Associate([this] { return associate_; },
                [this](TEdit* const& edit) {
                    associate_ = edit;
                    if (!edit) return;
                    // The arrows sit at the right end of the edit.
                    SetBounds(edit->x() + edit->width(), edit->y(), 17, edit->height());
                    WritePosition(position_);
                })
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    for (int direction : {1, -1}) {
        auto* arrow = new QToolButton(this);
        arrow->setArrowType(direction > 0 ? Qt::UpArrow : Qt::DownArrow);
        arrow->setAutoRepeat(true);
        arrow->setFocusPolicy(Qt::NoFocus);
        arrow->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
        layout->addWidget(arrow);
        QObject::connect(arrow, &QToolButton::clicked, this, [this, direction] { Step(direction); });
    }
    SetClickFromMouse(false);
    resize(17, 21);
    show();
}

int TUpDown::ReadPosition() const
{
    if (associate_) {
        bool ok = false;
        int typed = QString::fromStdString(associate_->Text()).trimmed().toInt(&ok);
        // Taken in as the position, so that a later text which is no
        // number keeps this one rather than an older one.
        if (ok) position_ = std::clamp(typed, std::min(min_, max_), std::max(min_, max_));
    }
    return position_;
}

void TUpDown::WritePosition(int position)
{
    position_ = std::clamp(position, std::min(min_, max_), std::max(min_, max_));
    // A field that shows the number already is left alone: the caret of
    // the person typing in it stays where it is.
    const std::string text = std::to_string(position_);
    if (associate_ && associate_->Text() != text) associate_->Text = text;
}

void TUpDown::Step(int direction)
{
    if (OnChanging) OnChanging(this);
    WritePosition(ReadPosition() + direction * increment_);
    if (OnClick) OnClick(this);
}

}  // namespace vorn
