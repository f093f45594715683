#pragma once
#include "filters/filter_apply.h"
#include "foundation/image_view.h"
#include "platform/gui/control.h"

namespace vorn {

class CMangaLayer;
class CWindowSurface;

// A dialog's own preview box: the active layer at full size over a
// checkerboard, moved by dragging, optionally filtered by the dialog's
// kernel within the box alone (no selection, no progress).
class CPanelPreview {
public:
    CImageView View;
    int32_t OffsetX = 10, OffsetY = 10;  // box position of the layer's origin
    int32_t LastX = 0, LastY = 0;        // the last pointer position over the box

    void Create(int32_t w, int32_t h);
    // Puts the layer point (x, y) in the middle of the box.
    void CentreOn(int32_t x, int32_t y);
    // Redraws the box: the layer of the active document at the offset, through
    // the kernel of its depth when `kernels` is given, mixed by alpha over the
    // checkerboard (ink in black), inside a half-dark frame.
    void Draw(const CMangaLayer& layer, const TFilterKernels* kernels);
    void Paint(CWindowSurface* window, int32_t x, int32_t y) const;
    // With the left button held, moves the offset with the pointer; true when
    // it moved. The pointer position is kept either way.
    bool Drag(TShiftState shift, int32_t x, int32_t y);
};

// The point a preview box starts at: the centre of the selection's pixel
// bounds in the layer's pixels when a selection exists, else the centre of
// the layer's first tile ((0, 0) for an empty layer).
void PanelInterestPoint(int32_t& x, int32_t& y);

}  // namespace vorn
