/*
 * Gives the raster commands one set of names for three image depths, so that a template such as
 * TurnImage compiles for each of them. Erasing and keeping take the same route and differ in the
 * blit mode: 32-bit and 8-bit images go through the tile blend functions, 1-bit images through
 * their own CompositeMask.
 */
#include "commands/layer_pixels.h"

#include "document/undo_history.h"
#include "foundation/blit_desc.h"
#include "foundation/blit_mode.h"
#include "foundation/tile_blit.h"

namespace vorn {

namespace {

TBltDesc Desc32(uint8_t mode)
{
    TBltDesc desc;
    desc.mode = mode;
    return desc;
}

TBltDesc8 Desc8(uint8_t mode)
{
    TBltDesc8 desc;
    desc.mode = mode;
    return desc;
}

}  // namespace

// The image must still hold the pixels from before the edit: TurnImage passes its earlier copy,
// since the layer's own image has already turned.
void PushLayerPixels(CMangaUndo& undo, const CImageTile32& image, const NRECT& rect, int layer,
                     const std::string& label)
{
    undo.PushLayerPixels32(image, rect, layer, label);
}

void PushLayerPixels(CMangaUndo& undo, const CImageTile8& image, const NRECT& rect, int layer,
                     const std::string& label)
{
    undo.PushLayerPixels8(image, rect, layer, label);
}

void PushLayerPixels(CMangaUndo& undo, const CImageTile1& image, const NRECT& rect, int layer,
                     const std::string& label)
{
    undo.PushLayerPixels1(image, rect, layer, label);
}

void EraseThroughMask(CImageTile32& image, int32_t dx, int32_t dy, const CImageTile8& mask)
{
    BlendTile8IntoTile32(Desc32(kBlitErase), image, dx, dy, mask);
}

void EraseThroughMask(CImageTile8& image, int32_t dx, int32_t dy, const CImageTile8& mask)
{
    BlendTileTile8(Desc8(kBlitSubtract), image, dx, dy, mask);
}

void EraseThroughMask(CImageTile1& image, int32_t dx, int32_t dy, const CImageTile8& mask)
{
    image.CompositeMask(Desc8(kBlitSubtract), dx, dy, mask);
}

void KeepThroughMask(CImageTile32& image, int32_t dx, int32_t dy, const CImageTile8& mask)
{
    BlendTile8IntoTile32(Desc32(kBlitEraseOutside), image, dx, dy, mask);
}

void KeepThroughMask(CImageTile8& image, int32_t dx, int32_t dy, const CImageTile8& mask)
{
    BlendTileTile8(Desc8(kBlitIntersect), image, dx, dy, mask);
}

// The cut is the reverse of EraseThroughMask's: a set bit under mask value 128 stays here and
// clears there, under 127 the other way round.
void KeepThroughMask(CImageTile1& image, int32_t dx, int32_t dy, const CImageTile8& mask)
{
    image.CompositeMask(Desc8(kBlitIntersect), dx, dy, mask);
}

// The rectangle is in image coordinates, so a canvas rectangle needs the layer offset taken off
// first.
void ClearRect(CImageTile32& image, const NRECT& rect)
{
    image.FillRect(TSpanOp32(), rect.x, rect.y, rect.width, rect.height);
}

void ClearRect(CImageTile8& image, const NRECT& rect)
{
    image.SpanFillRect(TSpanOp(), rect.x, rect.y, rect.width, rect.height);
}

void ClearRect(CImageTile1& image, const NRECT& rect)
{
    image.FillRect1(TSpanOp(), rect.x, rect.y, rect.width, rect.height);
}

}  // namespace vorn
