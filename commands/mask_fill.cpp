/*
 * Paints a canvas-sized coverage mask onto the active layer in one colour. The depth comes from
 * the public function called, not from the layer's kind: each one instantiates FillThroughMask
 * with a struct that supplies the image, the blit descriptor, the undo call and the blit for that
 * depth. The shared path works out the affected rectangle, records it, blits and then releases
 * emptied tiles. Mask and selection stay in canvas coordinates throughout, while the target and
 * the returned rectangle are in layer coordinates.
 */
#include "commands/mask_fill.h"

#include "commands/command_frame.h"
#include "commands/masked_blit.h"
#include "document/manga_engine.h"
#include "document/undo_history.h"
#include "foundation/tile_blit.h"

namespace vorn {

namespace {

// Below this luminance a colour sets 1-bit ink; at or above it clears it.
constexpr int kInkLuminanceLimit = 128;

// What differs between the three depths of the fill.
struct TFill32 {
    using TImage = CImageTile32;
    static CImageTile32& Image(CMangaLayer& layer) { return layer.image32; }
    static TBltDesc Desc(TBpp32 colour, const CMangaLayer& layer)
    {
        TBltDesc desc;
        // Protect alpha is settled by the mode alone; the 8-bit and 1-bit descriptors do not look
        // at the layer.
        desc.mode = layer.prop.protectAlpha ? kBlitMixByAlpha : kBlitOver;
        desc.paintColor = colour;
        return desc;
    }
    static void Push(CMangaUndo& undo, const CImageTile32& image, const NRECT& r, int layer,
                     const std::string& label)
    {
        undo.PushLayerPixels32(image, r, layer, label);
    }
    static void Blit(const TBltDesc& desc, CImageTile32& dst, const NRECT& r, int32_t dx, int32_t dy,
                     const CImageTile8& mask, const CImageTile8* selection)
    {
        // The rectangle r addresses the mask, and (dx, dy) is the same corner in the layer. The
        // selection is read at the mask's positions, so it needs no offset of its own.
        if (selection)
            BlendTile8IntoTile32Masked(desc, dst, dx, dy, mask, r.x, r.y, r.width, r.height, *selection);
        else
            BlendTile8IntoTile32(desc, dst, dx, dy, mask, r.x, r.y, r.width, r.height);
    }
};

struct TFill8 {
    using TImage = CImageTile8;
    static CImageTile8& Image(CMangaLayer& layer) { return layer.image8; }
    static TBltDesc8 Desc(TBpp32 colour, const CMangaLayer&)
    {
        TBltDesc8 desc;
        desc.mode = kBlitPaintValue;
        // The value is ink, so dark colours come out high: black gives 255, white gives 0, and
        // (30, 60, 90) averages 60 and gives 195.
        desc.paintValue = static_cast<uint8_t>(255 - RgbAverage(colour));
        return desc;
    }
    static void Push(CMangaUndo& undo, const CImageTile8& image, const NRECT& r, int layer,
                     const std::string& label)
    {
        undo.PushLayerPixels8(image, r, layer, label);
    }
    static void Blit(const TBltDesc8& desc, CImageTile8& dst, const NRECT& r, int32_t dx, int32_t dy,
                     const CImageTile8& mask, const CImageTile8* selection)
    {
        if (selection)
            BlendTileTile8Masked(desc, dst, dx, dy, mask, r.x, r.y, r.width, r.height, *selection);
        else
            BlendTileTile8(desc, dst, dx, dy, mask, r.x, r.y, r.width, r.height);
    }
};

struct TFill1 {
    using TImage = CImageTile1;
    static CImageTile1& Image(CMangaLayer& layer) { return layer.image1; }
    static TBltDesc8 Desc(TBpp32 colour, const CMangaLayer&)
    {
        TBltDesc8 desc;
        // The colour only chooses between setting and clearing, and the coverage picks the pixels,
        // so no paint value is stored. Sharing FillSetsBits with the preview keeps the two in
        // agreement.
        desc.mode = FillSetsBits(colour) ? kBlitOr : kBlitSubtract;
        return desc;
    }
    static void Push(CMangaUndo& undo, const CImageTile1& image, const NRECT& r, int layer,
                     const std::string& label)
    {
        undo.PushLayerPixels1(image, r, layer, label);
    }
    static void Blit(const TBltDesc8& desc, CImageTile1& dst, const NRECT& r, int32_t dx, int32_t dy,
                     const CImageTile8& mask, const CImageTile8* selection)
    {
        if (selection)
            BlendTile8IntoTile1Masked(desc, dst, dx, dy, mask, r.x, r.y, r.width, r.height, *selection);
        else
            dst.CompositeMask(desc, dx, dy, mask, r.x, r.y, r.width, r.height);
    }
};

// Shifts a rectangle between canvas and layer coordinates; an empty one is returned as it is,
// without picking up an offset.
NRECT Moved(NRECT r, int32_t dx, int32_t dy)
{
    if (r.IsEmpty()) return r;
    r.x += dx;
    r.y += dy;
    return r;
}

template <class TDepth>
NRECT FillThroughMask(TBpp32 colour, const CImageTile8& mask, CMangaEngine& document, CMangaUndo& undo,
                      const std::string& label)
{
    CMangaLayer* layer = document.GetActiveLayer();
    if (!layer) return NRECT();
    const CMangaSelect* selection = document.GetActiveSelection();
    // Null stands for no active selection, which lets the whole mask through and selects the
    // unmasked blits.
    const CImageTile8* selectionMask = IsSelectionActive(selection) ? &selection->mask : nullptr;
    // A selection of another size cannot be laid over the mask: change and
    // record nothing rather than an undo step of a fill that never happens.
    if (selectionMask && (selectionMask->width != mask.width || selectionMask->height != mask.height))
        return NRECT();
    const int32_t ox = layer->prop.ofsx, oy = layer->prop.ofsy;
    // r stays in canvas coordinates for reading the mask, while u is the layer rectangle for undo
    // and the caller. Bounds starting at x 256 on a layer with ofsx 56 give u.x = 200.
    const NRECT r = mask.GetTileBounds();
    NRECT u = Moved(r, -ox, -oy);
    if (selectionMask) {
        // Both sides are tile bounds, so the result may cover more than the pixels that change,
        // but not less. Mask columns 0 to 255 and selection columns 128 to 383 leave 128 to 255,
        // before the offset.
        const NRECT s = Moved(selectionMask->GetTileBounds(), -ox, -oy);
        NRECT both;
        both.Intersect(u, s);
        u = both;
    }
    const int layerIndex = document.layers.count > 0 ? document.layers.GetCurrentIndex() : -1;
    typename TDepth::TImage& image = TDepth::Image(*layer);
    // Has to precede the blit, which overwrites the pixels the undo step keeps.
    TDepth::Push(undo, image, u, layerIndex, label);
    // Tests the mask's bounds, not u. If only u is empty because the selection lies elsewhere, the
    // blit still runs but skips its rows for want of selection tiles.
    if (r.IsEmpty()) return u;
    TDepth::Blit(TDepth::Desc(colour, *layer), image, r, r.x - ox, r.y - oy, mask, selectionMask);
    // A clearing fill, such as white on a 1-bit layer, can leave tiles with nothing in them. The
    // search covers the whole blit rectangle moved into the layer, not just the narrower u.
    image.ReleaseEmptyTilesInRect(r.x - ox, r.y - oy, r.width, r.height);
    return u;
}

}  // namespace

NRECT FillLayerThroughMask32(TBpp32 colour, const CImageTile8& mask, CMangaEngine& document,
                             CMangaUndo& undo, std::string label)
{
    return FillThroughMask<TFill32>(colour, mask, document, undo, label);
}

NRECT FillLayerThroughMask8(TBpp32 colour, const CImageTile8& mask, CMangaEngine& document,
                            CMangaUndo& undo, std::string label)
{
    return FillThroughMask<TFill8>(colour, mask, document, undo, label);
}

NRECT FillLayerThroughMask1(TBpp32 colour, const CImageTile8& mask, CMangaEngine& document,
                            CMangaUndo& undo, std::string label)
{
    return FillThroughMask<TFill1>(colour, mask, document, undo, label);
}

// The comparison is strict: luminance 127 sets bits, 128 clears them.
bool FillSetsBits(TBpp32 colour) { return RgbLuminance(colour) < kInkLuminanceLimit; }

}  // namespace vorn
