/*
 * Declares a text grid over Qt's table widget, with its size and heading ranges as properties.
 */
#pragma once
#include <string>

#include <QTableWidget>

#include "platform/gui/control.h"

namespace vorn {

// A grid of texts; fixed rows and columns are headings.
class TStringGrid : public QTableWidget, public TControl {
public:
    explicit TStringGrid(TWinControl* parent);
    TProperty<int> ColCount;
    TProperty<int> RowCount;
    TProperty<int> DefaultRowHeight;
    TProperty<int> FixedRows;
    TProperty<int> FixedCols;

    // The column comes first: Cells(2, 0) is the third column of the top row.
    std::string Cells(int col, int row) const;
    void SetCell(int col, int row, const std::string& text);
    void SetColWidth(int col, int width) { setColumnWidth(col, width); }

private:
    void StyleFixedCells();
    // Headings are counted from the top and left edges; 0 means none.
    int fixedRows_ = 1, fixedCols_ = 1;
};

}  // namespace vorn
