/*
 * Keeps a table of texts whose cell items are made only when a text is first stored. Callers name
 * the column first, while Qt's table takes the row first, so the accessors swap the two. Heading
 * cells differ only by background, which is set again whenever the counts or the fixed ranges
 * change.
 */
#include "platform/gui/string_grid.h"

#include <QHeaderView>

namespace vorn {

TStringGrid::TStringGrid(TWinControl* parent)
    : QTableWidget(ParentWidgetOf(parent)),
      TControl(this, parent),
      ColCount([this] { return columnCount(); }, [this](const int& v) { setColumnCount(v); StyleFixedCells(); }),
      RowCount([this] { return rowCount(); }, [this](const int& v) { setRowCount(v); StyleFixedCells(); }),
      DefaultRowHeight([this] { return verticalHeader()->defaultSectionSize(); },
                       [this](const int& v) { verticalHeader()->setDefaultSectionSize(v); }),
      FixedRows([this] { return fixedRows_; }, [this](const int& v) { fixedRows_ = v; StyleFixedCells(); }),
      FixedCols([this] { return fixedCols_; }, [this](const int& v) { fixedCols_ = v; StyleFixedCells(); })
{
    horizontalHeader()->hide();
    verticalHeader()->hide();
    // Lets DefaultRowHeight go down to one pixel; Qt's own minimum would stop it earlier.
    verticalHeader()->setMinimumSectionSize(1);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setColumnCount(5);
    setRowCount(5);
    // Only these five columns get the width 64; columns added later start with the header's
    // default.
    for (int c = 0; c < 5; ++c) setColumnWidth(c, 64);
    verticalHeader()->setDefaultSectionSize(24);
    StyleFixedCells();
    show();
}

std::string TStringGrid::Cells(int col, int row) const
{
    // A cell never written, or one outside the table, has no item and reads as empty.
    QTableWidgetItem* i = item(row, col);
    return i ? i->text().toStdString() : std::string();
}

void TStringGrid::SetCell(int col, int row, const std::string& text)
{
    if (col < 0 || row < 0 || col >= columnCount() || row >= rowCount()) return;
    QTableWidgetItem* i = item(row, col);
    if (!i) {
        i = new QTableWidgetItem;
        // The table takes ownership of the item and deletes it.
        setItem(row, col, i);
    }
    i->setText(QString::fromStdString(text));
    if (row < fixedRows_ || col < fixedCols_) i->setBackground(palette().color(QPalette::Button));
}

void TStringGrid::StyleFixedCells()
{
    for (int r = 0; r < rowCount(); ++r) {
        for (int c = 0; c < columnCount(); ++c) {
            if (QTableWidgetItem* i = item(r, c)) {
                // With one fixed row and one fixed column, row 0 column 3 is a heading and row 2
                // column 2 is not. Resetting the others to the base colour clears cells that were
                // headings before the ranges shrank.
                bool fixed = r < fixedRows_ || c < fixedCols_;
                i->setBackground(fixed ? palette().color(QPalette::Button) : palette().color(QPalette::Base));
            }
        }
    }
}

}  // namespace vorn
