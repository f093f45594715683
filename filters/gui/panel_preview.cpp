/*
 * Draws a layer into a dialog's own preview box and keeps track of where the layer lies in it.
 * Create must come first, then CentreOn or Drag set the offset that the next Draw uses, and Paint
 * copies the finished box to the window.
 */
#include "filters/gui/panel_preview.h"

#include "commands/command_frame.h"
#include "document/manga_engine.h"
#include "filters/gui/filter_dialog.h"
#include "foundation/tile_blit.h"
#include "view/manga_event.h"
#include "view/manga_view.h"

namespace vorn {

namespace {

constexpr TBpp32 kCheckerLight = 0xFFFFFFFF, kCheckerDark = 0xFFE8E8E8;
constexpr int kFrameOpacity = 128;

// The layer's image of one depth, copied into a box-sized image at the
// offset, filtered when a kernel is given, then mixed into the box.
template <class TTiled, class TKernel>
void DrawDepth(CImageView& view, const TTiled& image, int32_t ox, int32_t oy, const TKernel* kernel)
{
    TTiled box;
    // Without memory for the copy the box shows only the checkerboard and its frame.
    if (!box.Resize(view.width, view.height)) return;
    typename TTiled::TDesc copy;
    box.BlendTile(copy, ox, oy, image);
    // No kernel and an empty kernel both leave the copy as it is.
    if (kernel && *kernel) {
        TFilterArea area;
        area.rect = NRECT(0, 0, view.width, view.height);
        (*kernel)(area, box);
    }
    TBltDesc mix;
    mix.mode = kBlitMixByAlpha;
    mix.paintColor = 0xFF000000;
    BlendTilesIntoImage(mix, view, 0, 0, box);
}

}  // namespace

void CPanelPreview::Create(int32_t w, int32_t h)
{
    // A window buffer: without memory it stays 0 x 0 and draws nothing.
    static_cast<void>(View.Create(w, h));
    View.FillChecker(kCheckerLight, kCheckerDark, kCheckerPeriod);
}

void CPanelPreview::CentreOn(int32_t x, int32_t y)
{
    // In a box 200 wide, x = 30 gives the offset 70, so layer pixel 30 lands on 100, the middle.
    OffsetX = View.width / 2 - x;
    OffsetY = View.height / 2 - y;
}

void CPanelPreview::Draw(const CMangaLayer& layer, const TFilterKernels* kernels)
{
    View.FillChecker(kCheckerLight, kCheckerDark, kCheckerPeriod);
    // The adapted kernels live in this local until the end of the drawing, because `kernels` is
    // pointed at them on the next line.
    const TFilterKernels asApplied = kernels ? KernelsForLayer(*kernels, layer) : TFilterKernels();
    if (kernels) kernels = &asApplied;
    switch (layer.kind) {
    case kLayer32: DrawDepth(View, layer.image32, OffsetX, OffsetY, kernels ? &kernels->on32 : nullptr); break;
    case kLayer8: DrawDepth(View, layer.image8, OffsetX, OffsetY, kernels ? &kernels->on8 : nullptr); break;
    case kLayer1: DrawDepth(View, layer.image1, OffsetX, OffsetY, kernels ? &kernels->on1 : nullptr); break;
    default: break;
    }
    DrawRectOutline32(View, 0, 0, View.width, View.height, 0xFF000000, kFrameOpacity);
}

void CPanelPreview::Paint(CWindowSurface* window, int32_t x, int32_t y) const
{
    View.PaintToWindow(window, x, y);
}

bool CPanelPreview::Drag(TShiftState shift, int32_t x, int32_t y)
{
    const bool moved = shift.Contains(ssLeft);
    if (moved) {
        OffsetX += x - LastX;
        OffsetY += y - LastY;
    }
    // Kept with no button held too, so the first move of a drag is measured from the pointer's
    // latest place and the picture does not jump.
    LastX = x;
    LastY = y;
    return moved;
}

void PanelInterestPoint(int32_t& x, int32_t& y)
{
    x = y = 0;
    CMangaEvent* document = ActiveFilterDocument();
    if (!document) return;
    const CMangaEngine& engine = *document->view->engine;
    const CMangaLayer& layer = *engine.GetActiveLayer();
    const CMangaSelect* selection = engine.GetActiveSelection();
    if (IsSelectionActive(selection)) {
        const NRECT b = selection->mask.GetOpaqueBounds8();
        // Subtracting the layer's offset turns the mask's coordinates into the layer's own pixels.
        x = b.x + b.width / 2 - layer.prop.ofsx;
        y = b.y + b.height / 2 - layer.prop.ofsy;
        return;
    }
    layer.GetFirstTileCentre(x, y);
}

}  // namespace vorn
