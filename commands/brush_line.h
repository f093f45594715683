#pragma once
#include <functional>
#include <vector>

#include "brush/manga_brush.h"
#include "commands/edit_context.h"
#include "vector/stroke_point.h"

namespace vorn {

// Asks the input controller to set the dab renderer's mode from the current
// tool for a stroke point; true for the brush family and for erasing.
using TSetBrushMode = std::function<bool(const TStrokePoint&)>;

// "Brush (Straight)": one straight stroke from (x1, y1) to (x2, y2) in canvas
// pixels at full pressure, painted into the active raster layer by the
// controller's renderer with the draw options the controller uses for its
// stroke segments, limited to the selection, as one undo step of exactly
// the painted rectangle. The tool settings' stroke is used and left empty.
// Nothing happens while the busy flag is set, on a hidden or locked layer,
// on a vector layer, without a brush on the stroke, and (no undo step) when
// the current tool does not paint.
void EditBrushStraight(CEditContext& context, CMangaBrush& renderer, CBrushStroke& stroke,
                       const TBrushDrawParam& param, const TSetBrushMode& setBrushMode, double x1, double y1,
                       double x2, double y2);

// "Add (Brush)": a finished stroke of at least 2 points on a vector layer
// stored as the stroke object "N Stroke" with the brush's width at full
// pressure (at least 1 pixel for a brush finer than that, which would
// otherwise store width 0), minimum width ratio and pressure switch, in
// the colour and opacity, antialiased by the option. Nothing happens while
// busy, on a hidden, locked or raster layer, for fewer than 2 points and
// with a full object list.
void EditAddBrushStroke(CEditContext& context, const std::vector<CStrokePoint>& points, const CBrushInfo& brush,
                        uint32_t colour, uint8_t opacity, bool antialias);

}  // namespace vorn
