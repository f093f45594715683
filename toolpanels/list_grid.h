#pragma once
#include <algorithm>
#include <cstdint>
#include <functional>
#include <vector>

#include "foundation/image32.h"

namespace vorn {

// What a pointer event of a grid answers its window.
enum TListViewCode : int32_t {
    kListNothing = 0,
    kListChanged = 1,          // the selection changed or items moved
    kListPressedSelected = 2,  // a left press on the item already selected (texture grid)
};
struct TListViewResult {
    int32_t code = kListNothing;
    int32_t index = -1;
};

// Pointer modes the windows pass: left (and middle) selects, right reorders.
enum : int32_t { kListModeSelect = 0, kListModeReorder = 1 };

// The grid both brush-window pages share: cells of one pitch laid out left
// to right in rows of 50 pixels over a checkerboard, with the hovered,
// selected and dragged item, hit tests, and the reorder by a right-button
// drag. The items belong to the owner; the grid knows only their count.
class CListGrid {
public:
    static constexpr int32_t kRowPitch = 50;

    // A grid of cells `cellWidth` wide and 50 high.
    explicit CListGrid(int32_t cellWidth);

    int32_t cellWidth;
    int32_t topOffset = 0;   // the grid's top in the window's client area
    int32_t scrollPos = 0;   // the window's scroll bar position, in pixels
    int32_t hover = -1;
    int32_t selected = -1;
    int32_t dragged = -1;
    bool dragging = false;
    int32_t lastX = -1, lastY = -1;

    // Cells per row for an image width: every row holds at least one cell,
    // and a further cell only while its right edge stays one pixel inside
    // (max(1, (width - 1) / pitch)); never more than there are items, 0
    // for none.
    int32_t Columns(int32_t width, int32_t count) const;
    // Rows of the grid: at least 1.
    int32_t Rows(int32_t width, int32_t count) const;
    // The item under a point of the window's client area, or -1: also for
    // a point outside the grid's width x height area, where a dragged
    // pointer may be while cells are scrolled out of sight.
    int32_t HitTest(int32_t x, int32_t y, int32_t width, int32_t height, int32_t count) const;
    // The cell's top-left corner in the grid image.
    void CellOrigin(int32_t index, int32_t width, int32_t count, int32_t& x, int32_t& y) const;

    // Hover and selection cleared; the index selected when it is an item.
    void Select(int32_t index, int32_t count);
    // Takes -1 or an item; other values are ignored.
    void SetHover(int32_t index, int32_t count);
    // Remembers the point and hovers the item under it.
    void Move(int32_t x, int32_t y, int32_t width, int32_t height, int32_t count);
    // Ends any reorder still on; a right press on an item starts one from
    // it. The item pressed (or -1) is returned for every mode.
    int32_t Press(int32_t x, int32_t y, int32_t mode, int32_t width, int32_t height, int32_t count);
    // Ends a reorder: true, with the two places, when the dragged item was
    // released over another item. The drag ends in every case.
    bool Release(int32_t count, int32_t& from, int32_t& to);

    // Paints the grid into the image: the checkerboard, every cell through
    // `drawCell` (index, x, y), the hover and selection frames, and while a
    // reorder hovers an item, the faded grid with the dragged cell drawn
    // where it would land.
    void Draw(CImage32& image, int32_t count, const std::function<void(int32_t, int32_t, int32_t)>& drawCell) const;

private:
    void DrawFrames(CImage32& image, int32_t x, int32_t y, TBpp32 colour, int opacity, bool twice) const;
};

// Moves item `from` to place `to`, the items between shifting by one.
template <class T>
void MoveListItem(std::vector<T>& items, int32_t from, int32_t to)
{
    if (from < to) std::rotate(items.begin() + from, items.begin() + from + 1, items.begin() + to + 1);
    else if (to < from) std::rotate(items.begin() + to, items.begin() + from, items.begin() + from + 1);
}

// The grid background: 4-pixel cells of white and 0xFFE8E8E8.
void FillListChecker(CImage32& image);

}  // namespace vorn
