#pragma once
#include "foundation/image32.h"

namespace vorn {

class CMangaEngine;

// The two pictures of the image-size dialog, apart from its window: the
// anchor box with the chosen cell, and the document's picture with a frame
// where the new canvas will lie over it.

// The anchor cell (0..8, row by row from the top-left) under (x, y) in a
// square box `boxSide` pixels wide; a point beyond an edge takes the
// nearest cell.
int AnchorCellAt(int x, int y, int boxSide);

// Fills the box white and outlines the anchor cell in half-opaque red.
void DrawAnchorBox(CImage32& box, int anchor);

// The document reduced to fit a `boxWidth` × `boxHeight` preview, keeping
// its ratio (at least one pixel each way), with the preview pixels per
// document pixel across and down. False when the picture cannot be had.
bool RenderResizePicture(CMangaEngine& document, int boxWidth, int boxHeight, CImage32& picture, double& scaleX,
                         double& scaleY);

// Draws the preview: a grey ground, the picture centred on it, and in red
// the frame of a `width` × `height` canvas placed at `anchor` on the
// document the picture shows at `scaleX` × `scaleY`.
void DrawResizePreview(CImage32& preview, const CImage32& picture, const CMangaEngine& document, double scaleX,
                       double scaleY, int width, int height, int anchor);

}  // namespace vorn
