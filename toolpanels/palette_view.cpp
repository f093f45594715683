/*
 * Lays out, draws and hit-tests a scrolling grid of palette swatches and turns pointer events into
 * actions for the caller. Attach and SetSize compute the columns and rows, Paint computes them
 * again, and HitTest divides a point by the latest values. MouseMove records the swatch under the
 * pointer, which MouseUp then takes as the drop target, since it receives no point of its own. A
 * finished drag and DeleteSelected edit the attached palette in place.
 */
#include "toolpanels/palette_view.h"

#include <algorithm>

namespace vorn {

namespace {

constexpr TBpp32 kWhite = 0xFFFFFFFF, kBlack = 0xFF000000, kRed = 0xFFFF0000, kBlue = 0xFF0000FF;
constexpr int kCellShadeOpacity = 24, kHoverOpacity = 128, kSelectedOpacity = 196, kDragVeilOpacity = 96;

}  // namespace

void CMangaPaletteView::Attach(int top, TPaletteList* palette)
{
    topOffset = top;
    palette_ = palette;
    Layout();
}

void CMangaPaletteView::SetSize(int width, int height)
{
    // A window buffer: without memory it stays 0 x 0 and draws nothing.
    static_cast<void>(image.Create(width, height));
    Layout();
}

// A row holds the cells that start before the width less two cells: after a
// cell at x the next one wraps when x + 28 reaches the width.
void CMangaPaletteView::Layout()
{
    // At a width of 200, 199 / 14 gives 14 cells a row, and 30 entries then take (30 + 13) / 14 =
    // 3 rows. The lower limit of 1 keeps the division for the rows valid in an empty image. An
    // empty palette gets 0 columns, which HitTest refuses.
    const int perRow = std::max(1, (image.width - 1) / kCell);
    const int count = Count();
    columns = std::min(count, perRow);
    rows = std::max(1, (count + perRow - 1) / perRow);
}

void CMangaPaletteView::CellOrigin(int index, int& x, int& y) const
{
    const int perRow = std::max(1, columns);
    x = index % perRow * kCell;
    y = index / perRow * kCell - scrollOffset;
}

void CMangaPaletteView::DrawCell(int x, int y, TBpp32 colour)
{
    image.FillRect(x, y, kCell, kCell, kWhite);
    // The inset leaves a one-pixel white rim, on which the faint outline falls.
    image.FillRect(x + 1, y + 1, kCell - 2, kCell - 2, colour);
    DrawRectOutline32(image, x, y, kCell, kCell, kBlack, kCellShadeOpacity);
}

void CMangaPaletteView::Paint(CDeviceContext* window)
{
    Layout();
    image.FillChecker(kCheckerLight, kCheckerDark, kCheckerPeriod);
    const int count = Count();
    int x = 0, y = 0;
    for (int i = 0; i < count; ++i) {
        CellOrigin(i, x, y);
        DrawCell(x, y, (*palette_)[i].color);
    }
    if (hoverIndex >= 0 && hoverIndex < count) {
        CellOrigin(hoverIndex, x, y);
        DrawRectOutline32(image, x, y, kCell, kCell, kRed, kHoverOpacity);
    }
    if (selectedIndex >= 0 && selectedIndex < count) {
        CellOrigin(selectedIndex, x, y);
        DrawRectOutline32(image, x, y, kCell, kCell, kRed, kSelectedOpacity);
        DrawRectOutline32(image, x + 1, y + 1, kCell - 2, kCell - 2, kRed, kSelectedOpacity);
    }
    // Where a dragged swatch would land: the rest veiled, the target shown
    // in the dragged colour with blue outlines.
    if (dragging && hoverIndex >= 0 && hoverIndex < count && pressedIndex >= 0 && pressedIndex < count) {
        // The veil also dims the outlines drawn above, so the target cell has to be drawn after
        // it. The list itself changes at release.
        image.BlendFill(kWhite, kDragVeilOpacity);
        CellOrigin(hoverIndex, x, y);
        DrawCell(x, y, (*palette_)[pressedIndex].color);
        DrawRectOutline32(image, x, y, kCell, kCell, kBlue, 255);
        DrawRectOutline32(image, x + 1, y + 1, kCell - 2, kCell - 2, kBlue, 255);
    }
    if (window) image.PaintToDC(window, 0, topOffset);
}

int CMangaPaletteView::HitTest(int x, int y) const
{
    // Only points over the grid area: above it the panel, below it the
    // status bar may cover swatches scrolled out of sight.
    if (x < 0 || x >= image.width || y < topOffset || y >= topOffset + image.height || columns <= 0) return -1;
    const int column = x / kCell;
    if (column >= columns) return -1;
    // With a top offset of 30 and a scroll offset of 14, a point at y = 50 gives (14 + 20) / 14 =
    // row 2.
    const int row = (scrollOffset + y - topOffset) / kCell;
    if (row >= rows) return -1;
    const int index = column + row * columns;
    return index < Count() ? index : -1;
}

TPaletteViewAction CMangaPaletteView::MouseDown(int x, int y, bool rightButton)
{
    TPaletteViewAction action;
    const int index = HitTest(x, y);
    if (index < 0) return action;
    if (rightButton) {
        // A right press reports nothing yet, because the release decides between a background pick
        // and a move. Hover starts on the pressed swatch, so a release without movement counts as
        // a pick.
        dragging = true;
        pressedIndex = index;
        hoverIndex = index;
        return action;
    }
    action.kind = TPaletteViewAction::kForeground;
    action.index = index;
    return action;
}

TPaletteViewAction CMangaPaletteView::MouseMove(int x, int y)
{
    hoverIndex = HitTest(x, y);
    return TPaletteViewAction();
}

TPaletteViewAction CMangaPaletteView::MouseUp()
{
    TPaletteViewAction action;
    const int count = Count();
    if (dragging && pressedIndex >= 0 && pressedIndex < count && hoverIndex >= 0 && hoverIndex < count) {
        if (hoverIndex == pressedIndex) {
            action.kind = TPaletteViewAction::kBackground;
            action.backgroundIndex = hoverIndex;
        } else {
            TPaletteList& list = *palette_;
            // The copy must precede the erase. The target index is the swatch's final place: in A
            // B C D, dragging 0 onto 2 leaves B C D, then gives B C A D. It stays a valid insert
            // position in the shortened list.
            const CMangaPalette moved = list[pressedIndex];
            list.erase(list.begin() + pressedIndex);
            list.insert(list.begin() + hoverIndex, moved);
            action.kind = TPaletteViewAction::kForeground;
            action.index = hoverIndex;
        }
    }
    dragging = false;
    pressedIndex = -1;
    return action;
}

void CMangaPaletteView::SetSelected(int index)
{
    if (index >= 0 && index < Count()) selectedIndex = index;
}

void CMangaPaletteView::SetHover(int index)
{
    if (index == -1 || (index >= 0 && index < Count())) hoverIndex = index;
}

void CMangaPaletteView::SelectColor(TBpp32 colour)
{
    const int count = Count();
    for (int i = 0; i < count; ++i) {
        if ((*palette_)[i].color == colour) {
            selectedIndex = i;
            return;
        }
    }
}

bool CMangaPaletteView::HasSelection() const { return selectedIndex >= 0 && selectedIndex < Count(); }

void CMangaPaletteView::DeleteSelected()
{
    if (!HasSelection()) return;
    palette_->erase(palette_->begin() + selectedIndex);
    // Later entries have moved down by one, so the old indices would name other swatches.
    hoverIndex = selectedIndex = -1;
}

}  // namespace vorn
