#pragma once
#include <cstdint>
#include <string>

#include "foundation/image_tile.h"
#include "foundation/rect.h"

namespace vorn {

class CMangaUndo;

// Whole-image steps the raster commands take on a layer image of any depth;
// one overload per depth.

// The undo step of the pixels under a rectangle (layer coordinates).
void PushLayerPixels(CMangaUndo& undo, const CImageTile32& image, const NRECT& rect, int layer,
                     const std::string& label);
void PushLayerPixels(CMangaUndo& undo, const CImageTile8& image, const NRECT& rect, int layer,
                     const std::string& label);
void PushLayerPixels(CMangaUndo& undo, const CImageTile1& image, const NRECT& rect, int layer,
                     const std::string& label);

// Erases the selected pixels, the canvas-sized mask placed at (dx, dy) of
// the image (minus the layer offset): alpha or ink drops by the mask value;
// bits clear where the mask is 128 or more.
void EraseThroughMask(CImageTile32& image, int32_t dx, int32_t dy, const CImageTile8& mask);
void EraseThroughMask(CImageTile8& image, int32_t dx, int32_t dy, const CImageTile8& mask);
void EraseThroughMask(CImageTile1& image, int32_t dx, int32_t dy, const CImageTile8& mask);

// Keeps only the selected part, the mask placed at (dx, dy): alpha or ink
// drops by 255 minus the mask value; bits clear where the mask is below 128.
// Rows without mask tiles count as unselected.
void KeepThroughMask(CImageTile32& image, int32_t dx, int32_t dy, const CImageTile8& mask);
void KeepThroughMask(CImageTile8& image, int32_t dx, int32_t dy, const CImageTile8& mask);
void KeepThroughMask(CImageTile1& image, int32_t dx, int32_t dy, const CImageTile8& mask);

// Clears a rectangle to 0.
void ClearRect(CImageTile32& image, const NRECT& rect);
void ClearRect(CImageTile8& image, const NRECT& rect);
void ClearRect(CImageTile1& image, const NRECT& rect);

}  // namespace vorn
