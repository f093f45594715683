/*
 * Puts a straight brush line on a raster layer, or a finished stroke on a vector layer as an
 * object. The raster path lays two points into the caller's stroke, binds the renderer, paints,
 * and then either commits the painted rectangle or takes it back. Once the line is laid out, each
 * way out empties the stroke again. The vector path fills in a new object and announces it last.
 */
#include "commands/brush_line.h"

#include <algorithm>
#include <cmath>

#include "commands/brush_stroke.h"
#include "commands/command_frame.h"
#include "commands/whole_edit.h"
#include "document/manga_engine.h"
#include "document/notify.h"
#include "foundation/ui_text_id.h"

namespace vorn {

namespace {

// Pixels added around the line's ends beyond the brush width.
constexpr double kRestoreMargin = 4.0;

// Stroke objects keep whole-pixel widths; a brush finer than a pixel would
// be cut to 0, a stroke that draws nothing, so it is kept this wide.
constexpr double kThinnestStrokeObject = 1.0;

double StrokeObjectWidth(const CBrushInfo& brush)
{
    // Only widths between 0 and 1 are lifted, so 0.4 becomes 1; a width of 0 or less passes
    // unchanged.
    const double width = brush.GetWidth(1.0);
    return width > 0 ? std::max(width, kThinnestStrokeObject) : width;
}

NRECT RestoreRect(const CBrushStroke& stroke, double width)
{
    const TStrokePoint a = stroke.GetPoint(0), b = stroke.GetPoint(1);
    // From (10, 20) to (30, 25) with width 6 the margin is 10 and the result is (0, 10, 41, 26);
    // the added 1 counts the end pixel.
    const int32_t m = static_cast<int32_t>(width + kRestoreMargin);
    const int32_t x0 = static_cast<int32_t>(std::min(a.x, b.x)), x1 = static_cast<int32_t>(std::max(a.x, b.x));
    const int32_t y0 = static_cast<int32_t>(std::min(a.y, b.y)), y1 = static_cast<int32_t>(std::max(a.y, b.y));
    return NRECT(x0 - m, y0 - m, x1 - x0 + 1 + 2 * m, y1 - y0 + 1 + 2 * m);
}

void LayOutLine(CBrushStroke& stroke, const CMangaLayer& layer, double x1, double y1, double x2, double y2)
{
    // Old points must go first, since the caller reads the line's ends as points 0 and 1.
    stroke.Clear();
    TStrokePoint p;
    p.pressure = 1.0;
    // Canvas positions become layer positions: x = 100 on a layer offset by 30 is 70.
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
    LayOutLine(stroke, layer, x1, y1, x2, y2);
    if (stroke.GetBrushInfo() && IsLayerEditable(layer) && layer.kind != kLayerVector) {
        if (!document.ReadyForStroke()) {
            ReportNoMemory(context);
            stroke.Clear();
            return;
        }
        BindStrokeTarget(renderer, document, layer);
        // Anything painted under the line since the pre-edit copy was last brought up to date is
        // removed before the line is drawn.
        RestoreFromPreEdit(document, layer, RestoreRect(stroke, param.size));
        NRECT painted;
        const bool whole = RunWhole([&] {
            // When the tool does not paint, `painted` stays as constructed and the overlap test
            // below leaves out the undo step.
            if (setBrushMode(stroke.GetPoint(1))) renderer.DrawSegment(stroke, painted, param, 0, 1);
        });
        if (!whole) {
            // Part of the line found no memory for its tiles: it is taken
            // back whole from the pre-edit copy rather than left in pieces.
            TakeBackStroke(document, layer, painted);
            ReportNoMemory(context);
            stroke.Clear();
            return;
        }
        // A line wholly beside the layer changed none of its pixels.
        if (painted.OverlapsSize(layer.GetWidth(), layer.GetHeight())) {
            // The commit comes first because it records the old pixels; `painted` may reach beyond
            // the layer, and the commit clips it.
            CommitStrokeRect(undo, document, layer, target.layerIndex, painted,
                             GetShapeCommandInfo(kShapeStraightBrush).fillLabel);
            FinishRasterStroke(document, layer, painted, false);
        }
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
    // The reverse of the straight line's rule: only vector layers hold stroke objects.
    if (!IsLayerEditable(layer) || layer.kind != kLayerVector) return;
    CMangaVector* object =
        AddNamedVectorObject(context, target, kTextStroke, GetShapeCommandInfo(kShapeBrushObject).addLabel);
    // Without an object, nothing was added and there is nothing to announce.
    if (!object) return;
    object->SetStroke(points, StrokeObjectWidth(brush), brush.minR, brush.pressWidth != 0);
    object->prop.color = colour;
    object->prop.alpha = opacity;
    object->prop.antialias = antialias;
    // The notice waits until points, colour and opacity are set, so nobody is told of a
    // half-filled object.
    NotifyVectorObjectAdded(target.document, &layer, object);
}

}  // namespace vorn
