/*
 * Builds a flattened copy of a document in two stages. RasterizeDocument chooses the tile type by
 * depth and hands RenderKept one lambda that renders and one that cuts, so both depths share the
 * same path of render, crop and cut. The finished tiles are then moved into a fresh document,
 * which reaches the caller only after every stage has succeeded.
 */
#include "commands/rasterize.h"

#include <utility>

#include "commands/whole_edit.h"
#include "document/manga_engine.h"
#include "foundation/tile_blit.h"

namespace vorn {

namespace {

constexpr int kColourIndex = 0;
constexpr int kGreyIndex = 1;

// The part of the canvas to keep: the bounds of a present selection's mask,
// else the whole canvas.
NRECT KeptRect(const CMangaEngine& document, const CMangaSelect*& selection)
{
    // On return `selection` doubles as the crop flag: it is non-null only when the returned
    // rectangle comes from a mask with opaque pixels. A selection that is present but has empty
    // bounds is treated like none.
    selection = document.GetActiveSelection();
    if (selection && selection->IsPresent()) {
        const NRECT bounds = selection->mask.GetOpaqueBounds8();
        if (bounds.width > 0 && bounds.height > 0) return bounds;
    }
    selection = nullptr;
    return NRECT{0, 0, document.width, document.height};
}

// Renders rows of the kept rectangle into a canvas-size tiled image and,
// with a selection, crops it to the rectangle and clears it outside the
// selection with `cut`.
template <class TTiled, class TRender, class TCut>
TRasterizeResult RenderKept(CMangaEngine& source, const TProgressProc& progress, TTiled& kept, TRender render,
                            TCut cut)
{
    const CMangaSelect* selection = nullptr;
    const NRECT r = KeptRect(source, selection);
    TTiled whole;
    // The image has canvas size although only the rows of `r` are rendered, so picture and mask
    // share canvas coordinates until the crop.
    if (!whole.Resize(source.width, source.height)) return TRasterizeResult::kNoMemory;
    // The render and the crop pass over the tiles they cannot have: the new
    // document is made only from a picture that came out whole.
    bool rendered = false;
    // A shortage is tested before the render's own answer, so a render that failed in both ways is
    // reported as kNoMemory and not as kBusy.
    if (!RunWhole([&] { rendered = render(whole, r.y, r.height, progress); })) return TRasterizeResult::kNoMemory;
    if (!rendered) return TRasterizeResult::kBusy;
    if (!selection) return kept.CopyFrom(whole) ? TRasterizeResult::kDone : TRasterizeResult::kNoMemory;
    if (!kept.Resize(r.width, r.height)) return TRasterizeResult::kNoMemory;
    const bool cropped = RunWhole([&] {
        typename TTiled::TDesc copy;
        copy.mode = kBlitCopy;
        // The negative offset moves the corner of `r` to the origin: with r at (100, 40), canvas
        // pixel (100, 40) lands on (0, 0). The cut uses the same offset because the mask is in
        // canvas pixels too.
        kept.BlendTile(copy, -r.x, -r.y, whole);
        cut(kept, -r.x, -r.y, selection->mask);
    });
    return cropped ? TRasterizeResult::kDone : TRasterizeResult::kNoMemory;
}

}  // namespace

int RasterDepthIndex(int depth) { return depth == 8 ? kGreyIndex : kColourIndex; }

// Values outside the list fall back to colour in both directions: index -1 gives 32, and depth 1
// gives index 0.
int RasterDepthOfIndex(int index) { return index == kGreyIndex ? 8 : 32; }

TRasterizeResult RasterizeDocument(CMangaEngine& source, const TRasterizeOptions& options,
                                   const TProgressProc& progress, std::unique_ptr<CMangaEngine>& result)
{
    // This frees whatever document the caller's pointer held, so `source` must not be the one
    // owned by `result`.
    result.reset();
    TCompositeOptions composite;
    composite.background = 0;
    composite.ignoreLayerColor = options.ignoreLayerColor;
    composite.ignoreHalftone = options.ignoreHalftone;
    auto document = std::make_unique<CMangaEngine>();
    TRasterizeResult done;
    bool made;
    if (options.depth == 8) {
        CImageTile8 kept;
        done = RenderKept(
            source, progress, kept,
            [&](CImageTile8& whole, int y, int h, const TProgressProc& p) {
                return source.RenderToTileImage8(whole, composite, y, h, p) != 0;
            },
            [](CImageTile8& image, int x, int y, const CImageTile8& mask) {
                TBltDesc8 keepInside;
                keepInside.mode = kBlitIntersect;
                BlendTileTile8(keepInside, image, x, y, mask);
            });
        // The tiles are moved out of `kept` only after a complete render; otherwise `made` is
        // false without the document being touched.
        made = done == TRasterizeResult::kDone && document->InitFromTiles8(std::move(kept));
    } else {
        CImageTile32 kept;
        done = RenderKept(
            source, progress, kept,
            [&](CImageTile32& whole, int y, int h, const TProgressProc& p) {
                return source.RenderToTileImage(whole, composite, y, h, p) != 0;
            },
            [](CImageTile32& image, int x, int y, const CImageTile8& mask) {
                TBltDesc eraseOutside;
                eraseOutside.mode = kBlitEraseOutside;
                BlendTile8IntoTile32(eraseOutside, image, x, y, mask);
            });
        made = done == TRasterizeResult::kDone && document->InitFromTiles32(std::move(kept));
    }
    // The render's own reason goes first, since `made` is false in that case as well; past this
    // line a false `made` means that the new document could not take the tiles.
    if (done != TRasterizeResult::kDone) return done;
    if (!made) return TRasterizeResult::kNoMemory;
    document->dpi = source.dpi;
    result = std::move(document);
    return TRasterizeResult::kDone;
}

}  // namespace vorn
