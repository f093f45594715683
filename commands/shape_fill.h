#pragma once
#include <cstdint>

#include "commands/edit_context.h"
#include "foundation/shape.h"

namespace vorn {

// The shape tools' fills: on a raster layer the shape is filled in the
// colour (through a coverage mask holding the opacity, limited to the
// selection); on a vector layer it is added as a named object. Each call is
// one undo step. Nothing happens, and nothing is recorded, while the busy
// flag is set, without an active layer, on a hidden or locked layer, with
// too few points or with a full object list. The fill options of the tool
// settings (antialias, rounding, line width, even-odd) are read from the
// context.

// Rectangle and ellipse: the box in document pixels (a negative extent is
// turned around) and the shape's size measured along the view. On a turned
// view the raster fill turns the shape of that size about the box's centre
// by the view's angle; objects are stored as the box, unturned. An
// unturned, unrounded rectangle is filled with hard edges.
void EditFillRect(CEditContext& context, double x, double y, double width, double height, double shapeWidth,
                  double shapeHeight, uint32_t colour, uint8_t opacity);
void EditFillEllipse(CEditContext& context, double x, double y, double width, double height,
                     double shapeWidth, double shapeHeight, uint32_t colour, uint8_t opacity);
// Polygon through at least 3 points; a last point equal to the first is
// dropped first. With rounding the raster fill follows the smooth closed
// curve through the points.
void EditFillPolygon(CEditContext& context, TPointList points, uint32_t colour, uint8_t opacity);
// Polyline of at least 2 points drawn the line width wide; nothing for a
// width below zero.
void EditFillLine(CEditContext& context, TPointList points, uint32_t colour, uint8_t opacity);
// Comic frame: the ring of the line width inside the polygon of at least 3
// points (a closing point is dropped); nothing for a width below zero.
void EditFillFrame(CEditContext& context, TPointList points, uint32_t colour, uint8_t opacity);

}  // namespace vorn
