/*
 * Lays out, hit-tests and paints a grid of equal cells for an item count that the caller passes
 * each time. HitTest and CellOrigin both build on Columns, so they agree only when given the same
 * width and count. Move and SetHover keep `hover`, and Release takes it as the drop place, so the
 * pointer's last move must be reported before the release. Draw shows the same state and changes
 * none of it.
 */
#include "toolpanels/list_grid.h"

#include "foundation/image_view.h"

namespace vorn {

namespace {

constexpr TBpp32 kWhite = 0xFFFFFFFFu, kCheckerDark = 0xFFE8E8E8u;
constexpr TBpp32 kRed = 0xFFFF0000u, kBlue = 0xFF0000FFu;
constexpr int kHoverOpacity = 128, kSelectOpacity = 196, kReorderFade = 96;

}  // namespace

void FillListChecker(CImage32& image) { image.FillChecker(kWhite, kCheckerDark, kCheckerPeriod); }

CListGrid::CListGrid(int32_t cellWidth) : cellWidth(cellWidth) {}

int32_t CListGrid::Columns(int32_t width, int32_t count) const
{
    if (count <= 0) return 0;
    // With cells 50 wide, a width of 151 gives 150 / 50 = 3 columns, while 150 gives only 2.
    return std::min(count, std::max<int32_t>(1, (width - 1) / cellWidth));
}

int32_t CListGrid::Rows(int32_t width, int32_t count) const
{
    const int32_t columns = Columns(width, count);
    // Rounds up, so that a partly filled last row counts: 7 items in 3 columns give 9 / 3 = 3
    // rows.
    return columns == 0 ? 1 : (count + columns - 1) / columns;
}

int32_t CListGrid::HitTest(int32_t x, int32_t y, int32_t width, int32_t height, int32_t count) const
{
    if (x < 0 || x >= width || y < topOffset || y >= topOffset + height) return -1;
    const int32_t columns = Columns(width, count);
    const int32_t column = x / cellWidth;
    // Without this, the strip right of the last column would hit the next row's first item. With
    // no items there are 0 columns, so every point ends here.
    if (column >= columns) return -1;
    // Adds the scroll that CellOrigin takes off: scrolled by 30, a point 25 below the grid's top
    // lies in row 55 / 50 = 1.
    const int32_t row = (scrollPos + y - topOffset) / kRowPitch;
    if (row >= Rows(width, count)) return -1;
    const int32_t index = row * columns + column;
    // The last row may have fewer items than columns, so a valid row and column can still lie past
    // the end.
    return index < 0 || index >= count ? -1 : index;
}

void CListGrid::CellOrigin(int32_t index, int32_t width, int32_t count, int32_t& x, int32_t& y) const
{
    // An empty list has 0 columns, which must not reach the divisions below.
    const int32_t columns = std::max<int32_t>(1, Columns(width, count));
    x = index % columns * cellWidth;
    y = index / columns * kRowPitch - scrollPos;
}

void CListGrid::Select(int32_t index, int32_t count)
{
    hover = -1;
    selected = index >= 0 && index < count ? index : -1;
}

void CListGrid::SetHover(int32_t index, int32_t count)
{
    if (index == -1 || (index >= 0 && index < count)) hover = index;
}

void CListGrid::Move(int32_t x, int32_t y, int32_t width, int32_t height, int32_t count)
{
    lastX = x;
    lastY = y;
    hover = HitTest(x, y, width, height, count);
}

int32_t CListGrid::Press(int32_t x, int32_t y, int32_t mode, int32_t width, int32_t height, int32_t count)
{
    const int32_t index = HitTest(x, y, width, height, count);
    // A reorder still on at a press lost its release (a question answered
    // between the press and the release takes it): it ends here, so that the
    // release after this press moves nothing pressed long before.
    dragging = false;
    dragged = -1;
    if (index != -1 && mode == kListModeReorder) {
        dragging = true;
        dragged = index;
    }
    return index;
}

bool CListGrid::Release(int32_t count, int32_t& from, int32_t& to)
{
    // Both places are copied out before the drag state is reset, and they are set even when the
    // result is false.
    from = dragged;
    to = hover;
    const bool move = dragging && from >= 0 && from < count && to >= 0 && to < count && from != to;
    dragging = false;
    dragged = -1;
    return move;
}

void CListGrid::DrawFrames(CImage32& image, int32_t x, int32_t y, TBpp32 colour, int opacity, bool twice) const
{
    DrawRectOutline32(image, x, y, cellWidth, kRowPitch, colour, opacity);
    if (twice) DrawRectOutline32(image, x + 1, y + 1, cellWidth - 2, kRowPitch - 2, colour, opacity);
}

void CListGrid::Draw(CImage32& image, int32_t count,
                     const std::function<void(int32_t, int32_t, int32_t)>& drawCell) const
{
    FillListChecker(image);
    int32_t x = 0, y = 0;
    for (int32_t i = 0; i < count; ++i) {
        CellOrigin(i, image.width, count, x, y);
        drawCell(i, x, y);
    }
    // A second pass, so that no cell painted later covers a neighbour's frame.
    for (int32_t i = 0; i < count; ++i) {
        CellOrigin(i, image.width, count, x, y);
        if (i == hover) DrawFrames(image, x, y, kRed, kHoverOpacity, false);
        if (i == selected) DrawFrames(image, x, y, kRed, kSelectOpacity, true);
    }
    // The count is checked again because the stored indices are not adjusted when the owner's list
    // shrinks.
    if (dragging && hover >= 0 && hover < count && dragged >= 0 && dragged < count) {
        // The dragged item where it would land.
        image.BlendFill(kWhite, kReorderFade);
        CellOrigin(hover, image.width, count, x, y);
        drawCell(dragged, x, y);
        DrawFrames(image, x, y, kBlue, 255, true);
    }
}

}  // namespace vorn
