#pragma once

namespace vorn {

struct TGridSettings;
struct TSnapSettings;

// The smallest grid step, in pixels, that snapping accepts.
constexpr double kMinGridStep = 0.001;

// A coordinate rounded to the nearest multiple of the step, worked in
// thousandths of a pixel: a remainder of exactly half a step rounds toward
// zero, and negative coordinates round like positive ones (-17 to -20 for a
// step of 10). A step below kMinGridStep snaps nothing: the coordinate is
// only rounded to the nearest whole pixel.
double RoundToGridStep(double v, double step);

// An image point snapped by the shape snap mode: (x + 0.5, y + 0.5)
// truncated, then with mode 1 the grid's step of each axis while the grid is
// shown (pixels, or centimetres at the resolution), with mode 2 whole
// centimetres and with mode 3 whole millimetres. Nothing, outputs untouched,
// when the snap settings or the grid are missing.
void SnapToGrid(const TSnapSettings* snap, const TGridSettings* grid, int dpi, double x, double y, double& outX,
                double& outY);

}  // namespace vorn
