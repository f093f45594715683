/*
 * Moves pixels between a raster layer, the document's pre-edit copy and the undo history around a
 * brush stroke. Binding points the renderer at the layer and the document's work images;
 * afterwards the stroke is either committed and finished, or taken back. The pre-edit copy is the
 * state they share: it holds the old pixels until the commit has recorded them, and only then
 * takes the new ones. Both endings empty the work images for the next stroke.
 */
#include "commands/brush_stroke.h"

#include "brush/brush_info.h"
#include "brush/brush_tool.h"
#include "brush/manga_control.h"
#include "document/layer_image.h"
#include "document/manga_engine.h"
#include "document/manga_layer.h"
#include "document/manga_select.h"
#include "document/notify.h"
#include "document/undo_history.h"
#include "foundation/blit_desc.h"
#include "foundation/noise_image.h"

namespace vorn {

void BindStrokeTarget(CMangaBrush& renderer, CMangaEngine& document, CMangaLayer& layer)
{
    CMangaSelect* selection = document.GetActiveSelection();
    // A selection can exist without being present; the mask is then null, just as with no
    // selection at all.
    CImageTile8* mask = selection && selection->IsPresent() ? &selection->mask : nullptr;
    renderer.SetOffset(layer.prop.ofsx, layer.prop.ofsy);
    renderer.protectAlpha = layer.prop.protectAlpha ? 1 : 0;
    switch (layer.kind) {
    case kLayer32:
        // The renderer gets the addresses of the layer's and the document's own images, so both
        // must outlive the drawing. Only the 32-bit target also takes the colour work image.
        renderer.SetTarget32(&layer.image32, &document.preEdit32, &document.coverageMask, &document.coverageMask2,
                             &document.workImage32, mask);
        break;
    case kLayer8:
        renderer.SetTarget8(&layer.image8, &document.preEdit8, &document.coverageMask, &document.coverageMask2, mask);
        break;
    case kLayer1:
        renderer.SetTarget1(&layer.image1, &document.preEdit1, &document.coverageMask, &document.coverageMask2, mask);
        break;
    default: break;
    }
}

TBrushDrawParam StrokeDrawParam(const CMangaControl& control, uint8_t tool, bool widenOnRestart)
{
    TBrushDrawParam param;
    const CBrushInfo* info = control.stroke.GetBrushInfo();
    // Without a brush record the width falls back to 1.
    param.size = info ? info->GetWidth(1.0) : 1.0;
    param.color = control.GetForeColor();
    param.subColor = control.GetBackColor();
    param.widenOnRestart = widenOnRestart ? 1 : 0;
    param.antialias = control.brushAntialias;
    // Each tool other than the eraser and the stamp follows the brush's dither option.
    if (tool == kSubEraser) param.dither = control.eraserDither;
    else if (tool == kSubStamp) param.dither = control.stampType == kStampDither ? 1 : 0;
    else param.dither = control.brushDither;
    return param;
}

void RestoreFromPreEdit(CMangaEngine& document, CMangaLayer& layer, const NRECT& rect)
{
    if (rect.IsEmpty()) return;
    const int32_t x = rect.x, y = rect.y, w = rect.width, h = rect.height;
    switch (layer.kind) {
    // Source and destination share x and y because the pre-edit copy is in layer pixels, not
    // canvas pixels.
    case kLayer32: layer.image32.BlendTile(TBltDesc(), x, y, document.preEdit32, x, y, w, h); break;
    case kLayer8: layer.image8.BlendTile(TBltDesc8(), x, y, document.preEdit8, x, y, w, h); break;
    case kLayer1: layer.image1.BlendTile(TBltDesc8(), x, y, document.preEdit1, x, y, w, h); break;
    default: break;
    }
}

void TakeBackStroke(CMangaEngine& document, CMangaLayer& layer, const NRECT& rect)
{
    // The old pixels must be back before the release: only then do tiles that the stroke alone had
    // filled turn out empty.
    RestoreFromPreEdit(document, layer, rect);
    WithLayerImage(layer, [&](auto& image) { image.ReleaseEmptyTilesInRect(rect.x, rect.y, rect.width, rect.height); });
    ClearStrokeWorkImages(document);
}

void CommitStrokeRect(CMangaUndo* undo, CMangaEngine& document, CMangaLayer& layer, int layerIndex,
                      const NRECT& painted, const std::string& label)
{
    // Only the layer has pixels: a line from far out in the grey spans a box
    // of millions of tiles beside it, which the step would walk and count.
    NRECT rect;
    // On a 1000 x 800 layer, a painted box (-50, 10, 200, 20) is cut to (0, 10, 150, 20).
    rect.Intersect(painted, NRECT(0, 0, layer.GetWidth(), layer.GetHeight()));
    if (undo) {
        switch (layer.kind) {
        // The undo step must be pushed before RefreshPreEditRect: here the copy still holds the
        // pixels from before the stroke, afterwards it would record the new ones.
        case kLayer32: undo->PushLayerPixels32(document.preEdit32, rect, layerIndex, label); break;
        case kLayer8: undo->PushLayerPixels8(document.preEdit8, rect, layerIndex, label); break;
        default: undo->PushLayerPixels1(document.preEdit1, rect, layerIndex, label); break;
        }
    }
    document.RefreshPreEditRect(rect.x, rect.y, rect.width, rect.height);
    // Erasing can leave tiles with nothing in them, in the layer and, after the refresh, in the
    // copy too. All three depths are swept without asking the layer's kind.
    layer.image32.ReleaseEmptyTilesInRect(rect.x, rect.y, rect.width, rect.height);
    layer.image8.ReleaseEmptyTilesInRect(rect.x, rect.y, rect.width, rect.height);
    layer.image1.ReleaseEmptyTilesInRect(rect.x, rect.y, rect.width, rect.height);
    document.preEdit32.ReleaseEmptyTilesInRect(rect.x, rect.y, rect.width, rect.height);
    document.preEdit8.ReleaseEmptyTilesInRect(rect.x, rect.y, rect.width, rect.height);
    document.preEdit1.ReleaseEmptyTilesInRect(rect.x, rect.y, rect.width, rect.height);
}

void FinishRasterStroke(CMangaEngine& document, CMangaLayer& layer, const NRECT& changed, bool dithered)
{
    NotifyLayerRectChanged(&document, &layer, changed.x, changed.y, changed.width, changed.height);
    ClearStrokeWorkImages(document);
    if (dithered) FillNoiseImage();
}

void ClearStrokeWorkImages(CMangaEngine& document)
{
    // The document keeps these images from stroke to stroke, so tiles left here would carry old
    // coverage into the next one.
    document.coverageMask.FreeAllTiles();
    document.coverageMask2.FreeAllTiles();
    document.workImage32.FreeAllTiles();
}

bool IsDitheredStroke(const CMangaControl& control, uint8_t tool, const CMangaLayer& layer, const CBrushInfo* info)
{
    switch (tool) {
    case kSubBrush:
        // On a 1-bit layer the airbrush and watercolour types count even with the dither option
        // off. `info` may be null, and then the option alone decides.
        return control.brushDither ||
               (layer.kind == kLayer1 && info && (info->type == kBrushAirbrush || info->type == kBrushWatercolor));
    case kSubStamp: return control.stampType == kStampDither;
    case kSubEraser: return control.eraserDither != 0;
    default: return false;
    }
}

}  // namespace vorn
