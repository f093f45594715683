#pragma once
#include <cstdint>

#include "foundation/image_view.h"
#include "toolpanels/list_grid.h"
#include "toolpanels/texture_library.h"

namespace vorn {

// The texture page's grid: the thumbnails of the current set in cells of
// 50 x 50, and a strip preview of the selected texture tiled over the
// checkerboard. The selection is the library's.
class CMangaTextureView {
public:
    static constexpr int32_t kCellWidth = 50;

    CListGrid grid{kCellWidth};
    CImageView list;     // the grid, as large as the list area
    CImageView preview;  // the strip preview

    explicit CMangaTextureView(CTextureLibrary& library) : library_(library) {}

    int32_t Count() const { return static_cast<int32_t>(library_.textures.size()); }
    void Resize(int32_t width, int32_t height);
    void ResizePreview(int32_t width, int32_t height);
    // The grid from the library's selection into the list image.
    void Draw();
    // A selection beyond the list is dropped; the checkerboard, the selected
    // texture's strip repeated over it, a half-transparent black frame.
    void UpdateStripPreview();
    // Pointer events in the window's client coordinates. A left press on
    // another texture selects it (code 1), on the selected one answers code
    // 2; a right press starts a reorder; a release over another texture
    // moves the dragged one there and selects it (code 1).
    TListViewResult MouseDown(int32_t x, int32_t y, int32_t mode);
    TListViewResult MouseMove(int32_t x, int32_t y);
    TListViewResult MouseUp();

private:
    CTextureLibrary& library_;
};

}  // namespace vorn
