#pragma once
#include <string>

#include "foundation/image_tile.h"
#include "foundation/pixel.h"
#include "foundation/rect.h"

namespace vorn {

class CMangaEngine;
class CMangaUndo;

// Puts an 8-bit coverage mask of the canvas (document coordinates, only its
// present tiles count) onto the document's active layer in one colour,
// limited to the active selection, as one undo step under the label. The
// routine of the layer's depth is the caller's choice (kinds 2, 1, 0), made
// after the layer was found visible and unlocked.
//   32 bit: the colour over the pixels (mode 23), or, with protect alpha,
//           red, green and blue moved towards it (mode 12);
//   8 bit:  the ink value 255 - (R + G + B) / 3 painted by coverage (mode 15);
//   1 bit:  bits set where the luminance is below 128, else cleared, where
//           the coverage (and the selection) is 128 or more.
// Tiles the fill left empty are freed. Returns the rectangle recorded for
// undo in layer coordinates (the mask's tile bounds, cut to the selection's),
// which the caller hands to NotifyLayerRectChanged; empty, with nothing
// recorded or changed, when the mask has no tile, there is no active layer
// or the selection mask is not the coverage mask's size.
NRECT FillLayerThroughMask32(TBpp32 colour, const CImageTile8& mask, CMangaEngine& document,
                             CMangaUndo& undo, std::string label);
NRECT FillLayerThroughMask8(TBpp32 colour, const CImageTile8& mask, CMangaEngine& document,
                            CMangaUndo& undo, std::string label);
NRECT FillLayerThroughMask1(TBpp32 colour, const CImageTile8& mask, CMangaEngine& document,
                            CMangaUndo& undo, std::string label);
// Whether the fill sets a 1-bit layer's bits in this colour (its luminance
// below 128) rather than clearing them; what a preview of the fill shows.
bool FillSetsBits(TBpp32 colour);

}  // namespace vorn
