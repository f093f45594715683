/*
 * Connects the texture library to a thumbnail grid and a strip preview. The library holds the list
 * and the selection; the grid gets copies of the selected index and turns pointer positions into
 * list indices. A plain press selects at once, while a reorder takes effect at release.
 */
#include "toolpanels/texture_list_view.h"

namespace vorn {

namespace {

constexpr TBpp32 kBlack = 0xFF000000u;

}  // namespace

void CMangaTextureView::Resize(int32_t width, int32_t height)
{
    // A window buffer: without memory it stays 0 x 0 and draws nothing.
    static_cast<void>(list.Create(width > 0 ? width : 1, height > 0 ? height : 1));
}

void CMangaTextureView::ResizePreview(int32_t width, int32_t height)
{
    // A window buffer: without memory it stays 0 x 0 and draws nothing.
    static_cast<void>(preview.Create(width > 0 ? width : 1, height > 0 ? height : 1));
    UpdateStripPreview();
}

void CMangaTextureView::Draw()
{
    // The library's selection can change without the grid, as after a scan or an added file, so it
    // is copied before drawing.
    grid.selected = library_.selected;
    grid.Draw(list, Count(), [this](int32_t index, int32_t x, int32_t y) {
        const CTextureInfo& texture = *library_.textures[index];
        if (texture.hasPictures) CopyImage32At(list, x, y, texture.thumbnail);
    });
}

void CMangaTextureView::UpdateStripPreview()
{
    if (library_.selected >= Count()) library_.selected = -1;
    FillTextureChecker(preview);
    if (const CTextureInfo* texture = library_.Selected()) {
        if (texture->hasPictures) TileImage32(preview, texture->strip);
    }
    DrawRectOutline32(preview, 0, 0, preview.width, preview.height, kBlack, 128);
}

TListViewResult CMangaTextureView::MouseDown(int32_t x, int32_t y, int32_t mode)
{
    TListViewResult result;
    const int32_t index = grid.Press(x, y, mode, list.width, list.height, Count());
    if (index == -1 || mode == kListModeReorder) return result;
    // The comparison must come before Select, or a press on another texture would also look like
    // one on the selected texture.
    result = {index == library_.selected ? kListPressedSelected : kListChanged, index};
    library_.Select(index);
    grid.Select(index, Count());
    return result;
}

TListViewResult CMangaTextureView::MouseMove(int32_t x, int32_t y)
{
    grid.Move(x, y, list.width, list.height, Count());
    return {};
}

TListViewResult CMangaTextureView::MouseUp()
{
    int32_t from = -1, to = -1;
    if (!grid.Release(Count(), from, to)) return {};
    // Release gives the old place first, but Move takes the new one first.
    library_.Move(to, from);
    grid.Select(to, Count());
    return {kListChanged, to};
}

}  // namespace vorn
