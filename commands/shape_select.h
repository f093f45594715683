#pragma once
#include <cstdint>

#include "commands/edit_context.h"
#include "foundation/rect.h"

namespace vorn {

class CShape;

// The rectangle, ellipse and polygon selections: the shape drawn into the
// selection's mask with the value 255 (0 when subtracting), replacing the
// selection, adding to it or cutting from it (TCombineMode), as one undo
// step "Select (Rect)", "Select (+Rect)", "Select (-Rect)" and the like.
// Each returns at once while the busy flag is set. With the view turned the
// rectangle and the ellipse are turned with it, so they stay aligned with
// the window; the tool options give antialiasing, rounding and the rule.

// x, y, width, height: the dragged rectangle in document pixels (negative
// sizes when dragged up or left); side width and height: its extent along
// the window's axes over the zoom (with the view turned, x .. height is the
// box of those sides about the gesture's centre). A rectangle of zero area,
// or one wholly outside the canvas (no turn, no rounding), clears an
// existing selection with its own "Select (Clear)" step in every mode. A
// plain replace rectangle has hard edges and kind 1; every other result is
// kind 2.
void EditSelectRect(CEditContext& context, double x, double y, double width, double height,
                    double sideWidth, double sideHeight, uint8_t combineMode);
void EditSelectEllipse(CEditContext& context, double x, double y, double width, double height,
                       double sideWidth, double sideHeight, uint8_t combineMode);
// The click polygon or lasso through the points (document pixels), smoothed
// when rounding is on; the caller's list is emptied, except while busy.
void EditSelectPolygon(CEditContext& context, CShape& points, uint8_t combineMode);

// Makes negative sizes positive by moving the origin, truncates the four
// values toward zero and clips them to the canvas; false when nothing is
// left.
bool ClipSelectRect(int canvasWidth, int canvasHeight, double& x, double& y, double& width,
                    double& height);

// The truncated points as pixels, grown by one pixel on every side; empty
// for an empty list.
NRECT GetPointListBounds(const CShape& points);

}  // namespace vorn
