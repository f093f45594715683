#pragma once
#include <cstdint>

#include "foundation/blit_desc.h"
#include "foundation/image_tile.h"
#include "foundation/scaled_blit.h"

namespace vorn {

// Blits between tiled images of different depths and from tiled images into
// plain 32-bit images. Each clips first (false when nothing is left), reads
// absent source tiles as zero and skips rows whose source span has no tile
// unless the mode needs no source (copy, intersect, the outside modes), so a
// copy writes zeros where the source has no tile. Source and destination must
// be different images. Same-depth blits between tiled images are
// CImageTile::BlendTile.

bool BlendTileTile8(const TBltDesc8& desc, CImageTile8& dst, int32_t dx, int32_t dy, const CImageTile8& src,
                    int32_t sx, int32_t sy, int32_t w, int32_t h);
bool BlendTileTile8(const TBltDesc8& desc, CImageTile8& dst, int32_t dx, int32_t dy, const CImageTile8& src);

// 8-bit coverage painted in the descriptor's paint colour.
bool BlendTile8IntoTile32(const TBltDesc& desc, CImageTile32& dst, int32_t dx, int32_t dy,
                          const CImageTile8& src, int32_t sx, int32_t sy, int32_t w, int32_t h);
bool BlendTile8IntoTile32(const TBltDesc& desc, CImageTile32& dst, int32_t dx, int32_t dy,
                          const CImageTile8& src);
// 1-bit ink painted in the descriptor's paint colour (BlendRow1To32).
bool BlendTile1IntoTile32(const TBltDesc& desc, CImageTile32& dst, int32_t dx, int32_t dy,
                          const CImageTile1& src, int32_t sx, int32_t sy, int32_t w, int32_t h);
bool BlendTile1IntoTile32(const TBltDesc& desc, CImageTile32& dst, int32_t dx, int32_t dy,
                          const CImageTile1& src);
// Colour converted to 8-bit ink (ConvertRow32To8).
bool ConvertTile32IntoTile8(const TBltDesc8& desc, CImageTile8& dst, int32_t dx, int32_t dy,
                            const CImageTile32& src, int32_t sx, int32_t sy, int32_t w, int32_t h);
bool ConvertTile32IntoTile8(const TBltDesc8& desc, CImageTile8& dst, int32_t dx, int32_t dy,
                            const CImageTile32& src);

bool BlendTileImage32(const TBltDesc& desc, CImage32& dst, int32_t dx, int32_t dy, const CImageTile32& src,
                      int32_t sx, int32_t sy, int32_t w, int32_t h);
bool BlendTileImage32(const TBltDesc& desc, CImage32& dst, int32_t dx, int32_t dy, const CImageTile32& src);
bool BlendTileImage8(const TBltDesc& desc, CImage32& dst, int32_t dx, int32_t dy, const CImageTile8& src,
                     int32_t sx, int32_t sy, int32_t w, int32_t h);
bool BlendTileImage8(const TBltDesc& desc, CImage32& dst, int32_t dx, int32_t dy, const CImageTile8& src);
bool BlendTileImage1(const TBltDesc& desc, CImage32& dst, int32_t dx, int32_t dy, const CImageTile1& src,
                     int32_t sx, int32_t sy, int32_t w, int32_t h);
bool BlendTileImage1(const TBltDesc& desc, CImage32& dst, int32_t dx, int32_t dy, const CImageTile1& src);

// The whole source drawn with its top-left corner at (dx, dy), tile by tile,
// absent tiles skipped whole. Only for modes that leave the destination
// where the source is empty (BlendModeNeedsSource); for them the result
// equals BlendTileImage32, BlendTileImage8 or BlendTileImage1.
void BlendTilesIntoImage(const TBltDesc& desc, CImage32& dst, int32_t dx, int32_t dy, const CImageTile32& src);
void BlendTilesIntoImage(const TBltDesc& desc, CImage32& dst, int32_t dx, int32_t dy, const CImageTile8& src);
void BlendTilesIntoImage(const TBltDesc& desc, CImage32& dst, int32_t dx, int32_t dy, const CImageTile1& src);

// The whole source drawn unscaled with its top-left corner at (dx, dy):
// through BlendTilesIntoImage where the mode keeps empty pixels (absent
// tiles skipped), else through BlendTileImage32, 8 or 1; the pixels are the
// same either way.
void DrawWholeTileImage(const TBltDesc& desc, CImage32& dst, int32_t dx, int32_t dy, const CImageTile32& src);
void DrawWholeTileImage(const TBltDesc& desc, CImage32& dst, int32_t dx, int32_t dy, const CImageTile8& src);
void DrawWholeTileImage(const TBltDesc& desc, CImage32& dst, int32_t dx, int32_t dy, const CImageTile1& src);

// The whole source stretched to (dx, dy, dw, dh) of the destination.
void DrawWholeTileImageScaled(const TBltDesc& desc, CImage32& dst, double dx, double dy, double dw, double dh,
                              const CImageTile32& src);
void DrawWholeTileImageScaled(const TBltDesc& desc, CImage32& dst, double dx, double dy, double dw, double dh,
                              const CImageTile8& src);
void DrawWholeTileImageScaled(const TBltDesc& desc, CImage32& dst, double dx, double dy, double dw, double dh,
                              const CImageTile1& src);
// The same into a part of a larger destination (TDestWindow), (dx, dy) in
// the whole's pixels: the part gets exactly the pixels the whole would.
void DrawWholeTileImageScaled(const TBltDesc& desc, CImage32& part, const TDestWindow& window, double dx, double dy,
                              double dw, double dh, const CImageTile32& src);
void DrawWholeTileImageScaled(const TBltDesc& desc, CImage32& part, const TDestWindow& window, double dx, double dy,
                              double dw, double dh, const CImageTile8& src);
void DrawWholeTileImageScaled(const TBltDesc& desc, CImage32& part, const TDestWindow& window, double dx, double dy,
                              double dw, double dh, const CImageTile1& src);
// The whole source copied (mode 0) to dx, dy.
bool CopyTileImage32At(CImage32& dst, int32_t dx, int32_t dy, const CImageTile32& src);

// The source rectangle stretched onto the destination rectangle.
bool BlendTileImage32Scaled(const TBltDesc& desc, CImage32& dst, double dx, double dy, double dw, double dh,
                            const CImageTile32& src, double sx, double sy, double sw, double sh);
bool BlendTileImage32Scaled(const TBltDesc& desc, CImage32& dst, double dx, double dy, double dw, double dh,
                            const CImageTile32& src);

// The same with 8-bit coverage or 1-bit ink painted in the paint colour.
bool BlendTileImage8Scaled(const TBltDesc& desc, CImage32& dst, double dx, double dy, double dw, double dh,
                           const CImageTile8& src, double sx, double sy, double sw, double sh);
bool BlendTileImage1Scaled(const TBltDesc& desc, CImage32& dst, double dx, double dy, double dw, double dh,
                           const CImageTile1& src, double sx, double sy, double sw, double sh);

}  // namespace vorn
