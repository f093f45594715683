#pragma once
#include "document/ants.h"
#include "foundation/pixel.h"

namespace vorn {

class CDeviceContext;

// Draws a selection outline onto a window as marching ants: every unit edge
// scaled by the outline's zoom, turned by its angle, mirrored when asked and
// moved to (originX + baseX, originY + baseY), skipped outside its clip.
// Pixels take the second colour where (phase + D) has bit 2 set and the
// first elsewhere, D being the pixel's screen y for a vertical edge and x
// for a horizontal one (exchanged when the view is turned by about a
// quarter), so dashes of 4 pixels move one pixel per phase step.
void DrawAntsOutline(CDeviceContext* dc, const CAnts& ants, int phase, TBpp32 first, TBpp32 second, int baseX,
                     int baseY);

}  // namespace vorn
