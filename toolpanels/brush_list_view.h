#pragma once
#include <cstdint>
#include <string>

#include "foundation/image_view.h"
#include "toolpanels/brush_set_file.h"
#include "toolpanels/list_grid.h"

namespace vorn {

// The colour of a brush kind's square in its cell.
TBpp32 BrushKindTint(int32_t kind);
// The size as a cell shows it: truncated to tenths, or the whole number
// above 99.
std::string BrushCellLabel(const CBrushInfo& brush);
// One cell, 40 x 50, with its top-left corner at (x, y): the background
// (grey for an eraser), the full-pressure and zero-pressure discs scaled to
// at most 18 pixels of radius, the size (red when it differs from R) and
// the kind square.
void DrawBrushCell(CImage32& image, const CBrushInfo& brush, int32_t x, int32_t y);

// The brush page's grid: the brushes of one set in cells of 40 x 50, and
// the selected brush's sample stroke in a preview picture. The set belongs
// to the window; the view changes it only by a reorder.
class CMangaBrushListView {
public:
    static constexpr int32_t kCellWidth = 40;

    CListGrid grid{kCellWidth};
    CImageView list;     // the grid, as large as the list area
    CImageView preview;  // the sample stroke, as large as the preview box
    uint32_t seed = 0;

    CMangaBrushListView();

    // Binds the set (not owned) and the grid's top in the window.
    void Attach(int32_t topOffset, TBrushList* brushes);
    TBrushList* Brushes() const { return brushes_; }
    int32_t Count() const { return brushes_ ? static_cast<int32_t>(brushes_->size()) : 0; }
    // The selected record, or null.
    CBrushInfo* Selected() const;

    // New list and preview sizes; the preview is drawn again.
    void Resize(int32_t width, int32_t height, int32_t previewWidth, int32_t previewHeight);
    // The grid into the list image, faded when `disabled` (the eraser and
    // stamp paint with brushes of their own).
    void Draw(bool disabled);
    // A new sample stroke seed from the millisecond clock.
    void NewSeed();
    // White, the selected brush's sample stroke, a frame.
    void UpdatePreview();

    // Hover cleared; the index selected when it is a brush (else nothing);
    // the preview drawn again.
    void Select(int32_t index);
    void SetHover(int32_t index) { grid.SetHover(index, Count()); }
    int32_t HitTest(int32_t x, int32_t y) const { return grid.HitTest(x, y, list.width, list.height, Count()); }
    // Pointer events in the window's client coordinates. A left press on
    // another brush selects it (code 1); a right press on a brush starts a
    // reorder; a release over another brush moves the dragged one there and
    // selects it (code 1).
    TListViewResult MouseDown(int32_t x, int32_t y, int32_t mode);
    TListViewResult MouseMove(int32_t x, int32_t y);
    TListViewResult MouseUp();

private:
    TBrushList* brushes_ = nullptr;
};

}  // namespace vorn
