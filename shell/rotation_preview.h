#pragma once
#include <string>

#include "foundation/image32.h"
#include "foundation/progress.h"

namespace vorn {

class CMangaLayer;

// The dialog of Edit > rotate by angle, apart from its window (the turn
// itself is RotateActiveLayer of the commands). Angles are radians,
// positive turning the picture counter-clockwise on the screen; the dialog's
// degree field counts clockwise when its clockwise box is checked.

// The angle typed as degrees. Text that is no number gives false and leaves
// `angle` as it was.
bool AngleFromDegreeText(const std::string& text, bool clockwise, double& angle);
// The degree field for an angle: one decimal, fixed notation, by the same
// rule AngleFromDegreeText reads it.
std::string DegreeTextFromAngle(double angle, bool clockwise);
// The angle after a drag in a w × h preview from (lastX, lastY) to (x, y):
// the picture follows the pointer's turn about the preview's centre.
double DraggedAngle(double angle, int w, int h, int lastX, int lastY, int x, int y);

// The layer reduced to fit a box of boxW × boxH, keeping its ratio: a 1-bit
// or 8-bit layer as black ink on white, a 32-bit one as it is. False when
// the picture cannot be had.
bool MakeRotationThumbnail(CMangaLayer& layer, int boxW, int boxH, CImage32& thumbnail);

// The dialog's preview: a checkerboard of 8-pixel squares with the
// thumbnail turned about its centre over it.
void DrawRotationPreview(CImage32& preview, const CImage32& thumbnail, double angle, bool highQuality);

}  // namespace vorn
