#pragma once
#include <cstdint>

#include "foundation/image_tile.h"
#include "foundation/quad_edges.h"

namespace vorn {

// What the transformed-image fill hands every pixel it sets.
struct TTransformPixelParam {
    uint32_t colour = 0xFF000000;
    uint8_t opacity = 255;
    uint8_t filter = 0;  // 1: bilinear samples (nearest for 1 bit) from half a pixel back
};

// Draws a whole source image into a tiled image of its depth, scaled by
// (kx, ky) and then turned by `angle` (x' = x cos a - y sin a, y' = x sin a +
// y cos a: clockwise on the y-down canvas) about the destination centre
// (cx, cy). 32 bits paint the sampled colour over the pixel, 8 bits lay the
// sample over the ink as coverage, 1 bit sets ink where the sample is ink
// and never clears. Samples outside the source read 0.
void TransformTileImage(CImageTile32& destination, int32_t cx, int32_t cy, double angle, double kx, double ky,
                        const CImageTile32& source, const TTransformPixelParam& param);
void TransformTileImage(CImageTile8& destination, int32_t cx, int32_t cy, double angle, double kx, double ky,
                        const CImageTile8& source, const TTransformPixelParam& param);
void TransformTileImage(CImageTile1& destination, int32_t cx, int32_t cy, double angle, double kx, double ky,
                        const CImageTile1& source, const TTransformPixelParam& param);

// Scan-converts a quadrilateral of corners with source positions into the
// destination, crossing each row at y + 0.5 and stepping the source in
// 16.16 fixed point from the centre of each row's first pixel. False when
// the quadrilateral has fewer than 3 corners.
bool FillTransformedQuad(CImageTile32& destination, const CImageTile32& source, const TQuadVertices& quad,
                         const TTransformPixelParam& param);
bool FillTransformedQuad(CImageTile8& destination, const CImageTile8& source, const TQuadVertices& quad,
                         const TTransformPixelParam& param);
bool FillTransformedQuad(CImageTile1& destination, const CImageTile1& source, const TQuadVertices& quad,
                         const TTransformPixelParam& param);

}  // namespace vorn
