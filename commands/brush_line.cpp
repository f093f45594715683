#include "commands/brush_line.h"

#include <algorithm>
#include <cmath>

#include "commands/command_frame.h"
#include "commands/layer_pixels.h"
#include "document/manga_engine.h"
#include "document/notify.h"
#include "document/undo_history.h"

namespace vorn {

namespace {

// Pixels added around the line's ends beyond the brush width.
constexpr double kRestoreMargin = 4.0;
constexpr uint8_t kTextStroke = 28;

// The tiled images of one depth that the line works with.
template <class TTiled>
struct TLineImages {
    TTiled& layer;
    TTiled& copy;
};

template <class TTiled>
void CopyRect(TTiled& to, const TTiled& from, const NRECT& r)
{
    if (r.IsEmpty()) return;
    typename TTiled::TDesc copy;
    copy.mode = kBlitCopy;
    to.BlendTile(copy, r.x, r.y, from, r.x, r.y, r.width, r.height);
}

// The line at one depth once the renderer is bound: the layer is restored
// from the pre-edit copy under r0, the segment painted, the copy recorded
// under what was painted and then brought up to date.
template <class TTiled>
NRECT PaintLine(TLineImages<TTiled> images, const NRECT& r0, CMangaBrush& renderer, CBrushStroke& stroke,
                const TBrushDrawParam& param, const TSetBrushMode& setBrushMode, CMangaUndo& undo, int32_t layerIndex)
{
    CopyRect(images.layer, images.copy, r0);
    NRECT painted;
    if (setBrushMode(stroke.GetPoint(1))) renderer.DrawSegment(stroke, painted, param, 0, 1);
    PushLayerPixels(undo, images.copy, painted, layerIndex, GetShapeCommandInfo(kShapeStraightBrush).fillLabel);
    CopyRect(images.copy, images.layer, painted);
    images.layer.ReleaseEmptyTilesInRect(painted.x, painted.y, painted.width, painted.height);
    images.copy.ReleaseEmptyTilesInRect(painted.x, painted.y, painted.width, painted.height);
    return painted;
}

NRECT RestoreRect(const CBrushStroke& stroke, double width)
{
    const TStrokePoint a = stroke.GetPoint(0), b = stroke.GetPoint(1);
    const int32_t m = static_cast<int32_t>(width + kRestoreMargin);
    const int32_t x0 = static_cast<int32_t>(std::min(a.x, b.x)), x1 = static_cast<int32_t>(std::max(a.x, b.x));
    const int32_t y0 = static_cast<int32_t>(std::min(a.y, b.y)), y1 = static_cast<int32_t>(std::max(a.y, b.y));
    return NRECT(x0 - m, y0 - m, x1 - x0 + 1 + 2 * m, y1 - y0 + 1 + 2 * m);
}

void LayOutLine(CBrushStroke& stroke, const CMangaLayer& layer, double x1, double y1, double x2, double y2)
{
    stroke.Clear();
    TStrokePoint p;
    p.pressure = 1.0;
    p.x = x1 - layer.prop.ofsx;
    p.y = y1 - layer.prop.ofsy;
    stroke.AddPoint(p, 1.0, true, false);
    p.x = x2 - layer.prop.ofsx;
    p.y = y2 - layer.prop.ofsy;
    stroke.AddPoint(p, 1.0, true, false);
    stroke.curveInterpolation = 0;
}

}  // namespace

void EditBrushStraight(CEditContext& context, CMangaBrush& renderer, CBrushStroke& stroke,
                       const TBrushDrawParam& param, const TSetBrushMode& setBrushMode, double x1, double y1,
                       double x2, double y2)
{
    if (IsEngineBusy()) return;
    TEditTarget target;
    CMangaUndo* undo = nullptr;
    if (!LookUpLayerEdit(context, target, undo)) return;
    CMangaEngine& document = *target.document;
    CMangaLayer& layer = *target.layer;
    CImageTile8* selection = IsSelectionActive(target.selection) ? &target.selection->mask : nullptr;
    LayOutLine(stroke, layer, x1, y1, x2, y2);
    if (stroke.GetBrushInfo() && IsLayerEditable(layer) && layer.kind != kLayerVector) {
        const NRECT r0 = RestoreRect(stroke, param.size);
        renderer.SetOffset(layer.prop.ofsx, layer.prop.ofsy);
        NRECT painted;
        switch (layer.kind) {
        case kLayer32:
            renderer.SetTarget32(&layer.image32, &document.preEdit32, &document.coverageMask,
                                 &document.coverageMask2, &document.workImage32, selection);
            painted = PaintLine<CImageTile32>({layer.image32, document.preEdit32}, r0, renderer, stroke, param,
                                              setBrushMode, *undo, target.layerIndex);
            break;
        case kLayer8:
            renderer.SetTarget8(&layer.image8, &document.preEdit8, &document.coverageMask, &document.coverageMask2,
                                selection);
            painted = PaintLine<CImageTile8>({layer.image8, document.preEdit8}, r0, renderer, stroke, param,
                                             setBrushMode, *undo, target.layerIndex);
            break;
        default:
            renderer.SetTarget1(&layer.image1, &document.preEdit1, &document.coverageMask, &document.coverageMask2,
                                selection);
            painted = PaintLine<CImageTile1>({layer.image1, document.preEdit1}, r0, renderer, stroke, param,
                                             setBrushMode, *undo, target.layerIndex);
            break;
        }
        NotifyLayerRectChanged(&document, &layer, painted.x, painted.y, painted.width, painted.height);
        document.coverageMask.FreeAllTiles();
        document.coverageMask2.FreeAllTiles();
        document.workImage32.FreeAllTiles();
    }
    stroke.Clear();
}

void EditAddBrushStroke(CEditContext& context, const std::vector<CStrokePoint>& points, const CBrushInfo& brush,
                        uint32_t colour, uint8_t opacity, bool antialias)
{
    if (IsEngineBusy() || points.size() < 2) return;
    TEditTarget target;
    if (!LookUpEditTarget(context, target) || !target.layer) return;
    CMangaLayer& layer = *target.layer;
    if (!IsLayerEditable(layer) || layer.kind != kLayerVector) return;
    CMangaVector* object =
        AddNamedVectorObject(context, target, kTextStroke, GetShapeCommandInfo(kShapeBrushObject).addLabel);
    if (!object) return;
    object->SetStroke(points, brush.GetWidth(1.0), brush.minR, brush.pressWidth != 0);
    object->prop.color = colour;
    object->prop.alpha = opacity;
    object->prop.antialias = antialias;
    NotifyVectorObjectAdded(target.document, &layer, object);
}

}  // namespace vorn
