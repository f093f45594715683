/*
 * Blends an 8-bit coverage image into a layer image through a selection mask, one row at a time.
 * The public functions only choose the row operation for the target's depth. BlendMaskedRows
 * leaves clipping and the walk over coverage rows to ForEachTileSourceRow, and for each row with
 * selection tiles loads the target pixels into a buffer, changes them there and stores them back.
 */
#include "commands/masked_blit.h"

#include "foundation/coverage_rows.h"
#include "foundation/row_ops1.h"
#include "foundation/row_ops8.h"
#include "foundation/tile_rows.h"

namespace vorn {

namespace {

// The masked blit frame over a row operation taking (descriptor, coverage
// row, coverage x, target row, target x, n, selection row read at the
// coverage x).
template <class TTarget, class TDesc, class TPixel>
bool BlendMaskedRows(void (*op)(const TDesc*, const uint8_t*, int, TPixel*, int, int, const uint8_t*),
                     const TDesc& desc, TTarget& dst, int32_t dx, int32_t dy, const CImageTile8& coverage,
                     int32_t sx, int32_t sy, int32_t w, int32_t h, const CImageTile8& selection)
{
    // The walk is given only the coverage's and the target's sizes, so equal sizes are what keep
    // the selection reads within its image.
    if (coverage.width != selection.width || coverage.height != selection.height) return false;
    // The rows go through each image's own rowBuffer, so one image serving as both target and
    // selection would have its first row overwritten by the second load.
    typename TTarget::CRowBufferHold targetHold(dst);
    CImageTile8::CRowBufferHold selectionHold(selection);
    return ForEachTileSourceRow(desc.mode, coverage, TClipSize{dst.width, dst.height}, TBlitRect{sx, sy, w, h, dx, dy},
                                [&](const TBlitRect& r, int32_t s, int32_t y, const uint8_t* coverageRow) {
                                    // Returning true moves on to the next row, and leaving before
                                    // StoreRow keeps unselected areas from gaining target tiles.
                                    if (!selection.HasTilesInRowSpan(r.sx, s, r.width)) return true;
                                    // Loaded at the coverage's x, where the operation reads it:
                                    // with sx 40 and dx 15, coverage and selection pixel 40 act on
                                    // target pixel 15.
                                    selection.GetRow(selection.rowBuffer.get(), r.sx, s, r.width);
                                    dst.GetRow(dst.rowBuffer.get(), r.dx, y, r.width);
                                    op(&desc, coverageRow, r.sx, dst.rowBuffer.get(), r.dx, r.width,
                                       selection.rowBuffer.get());
                                    // A failed store ends the walk and becomes the result; rows
                                    // already stored stay changed.
                                    return dst.StoreRow(dst.rowBuffer.get(), r.dx, y, r.width);
                                });
}

}  // namespace

bool BlendTile8IntoTile32Masked(const TBltDesc& desc, CImageTile32& dst, int32_t dx, int32_t dy,
                                const CImageTile8& coverage, int32_t sx, int32_t sy, int32_t w,
                                int32_t h, const CImageTile8& selection)
{
    // The two weights multiply: full coverage 255 under selection 51 paints with 51.
    return BlendMaskedRows(&PaintRow32Masked, desc, dst, dx, dy, coverage, sx, sy, w, h, selection);
}

bool BlendTileTile8Masked(const TBltDesc8& desc, CImageTile8& dst, int32_t dx, int32_t dy,
                          const CImageTile8& coverage, int32_t sx, int32_t sy, int32_t w, int32_t h,
                          const CImageTile8& selection)
{
    return BlendMaskedRows(&BlendRow8Masked, desc, dst, dx, dy, coverage, sx, sy, w, h, selection);
}

bool BlendTile8IntoTile1Masked(const TBltDesc8& desc, CImageTile1& dst, int32_t dx, int32_t dy,
                               const CImageTile8& coverage, int32_t sx, int32_t sy, int32_t w,
                               int32_t h, const CImageTile8& selection)
{
    // A bit takes no partial weight: coverage 200 under selection 127 leaves it alone.
    return BlendMaskedRows(&MaskRow8To1, desc, dst, dx, dy, coverage, sx, sy, w, h, selection);
}

}  // namespace vorn
