/*
 * Fills the region around a clicked canvas pixel. On a raster layer the region becomes an 8-bit
 * mask through which the colour is painted; on a vector layer it becomes a 1-bit mask whose
 * outline is traced, thinned and stored as a polygon object. Both ways finish the search before
 * touching the layer, so a cancelled or failed search changes nothing in it. The entry point
 * checks the target, holds the busy scope and brackets the work with progress calls.
 */
#include "commands/bucket_fill.h"

#include <vector>

#include "commands/command_frame.h"
#include "commands/flood_fill.h"
#include "commands/outline_trace.h"
#include "commands/tile_morphology.h"
#include "document/manga_engine.h"
#include "document/notify.h"
#include "foundation/ui_text_id.h"
#include "vector/stroke_simplify.h"

namespace vorn {

namespace {

constexpr uint8_t kRegionValue = 255;
constexpr double kSimplifyCoarse = 15.0;
constexpr double kSimplifyFine = 5.0;
constexpr double kPolygonRoundRate = 0.5;

// The layer's image as it shows on the canvas: the image itself when it
// lies at 0, 0 with the canvas's size, else a canvas-sized copy holding each
// layer pixel at its canvas position and 0 elsewhere.
template <class TTiled>
bool FillOnLayerImage(const TTiled& image, const CMangaLayer& layer, const CMangaEngine& document, CImageTile8& mask,
                      int32_t x, int32_t y, int32_t threshold, const TProgressProc& progress,
                      bool (*fill)(const TTiled&, CImageTile8&, int32_t, int32_t, uint8_t, int32_t,
                                   const TProgressProc&, TFloodFillStats*))
{
    const int32_t ox = layer.prop.ofsx, oy = layer.prop.ofsy;
    // The click is in canvas pixels, so the image can be searched directly only when its pixels
    // coincide with the canvas's.
    if (ox == 0 && oy == 0 && image.width == document.width && image.height == document.height)
        return fill(image, mask, x, y, kRegionValue, threshold, progress, nullptr);
    TTiled placed;
    // Failing here returns false just as a cancel does; the caller tells them apart by its own
    // cancel flag.
    if (!placed.Resize(document.width, document.height)) return false;
    typename TTiled::TDesc copy;
    copy.mode = kBlitCopy;
    // With an offset of (30, 10), a click at (35, 12) then meets layer pixel (5, 2).
    if (!placed.BlendTile(copy, ox, oy, image)) return false;
    return fill(placed, mask, x, y, kRegionValue, threshold, progress, nullptr);
}

bool FindRasterRegion(CMangaEngine& document, const CMangaLayer& layer, CImageTile8& mask, int32_t x, int32_t y,
                      const TBucketOptions& options, const TProgressProc& progress)
{
    if (options.reference == kReferMerged) {
        // The result is held in a variable so that the composite cache is cleared after a failed
        // search as well.
        const bool done = FloodFillComposite(document, mask, x, y, kRegionValue, options.threshold, progress);
        document.ClearCompositeCache();
        return done;
    }
    switch (layer.kind) {
    case kLayer32:
        return FillOnLayerImage(layer.image32, layer, document, mask, x, y, options.threshold, progress,
                                FloodFillTile32);
    case kLayer8:
        return FillOnLayerImage(layer.image8, layer, document, mask, x, y, options.threshold, progress,
                                FloodFillTile8);
    // Vector layers go to BucketOnVector, so what remains here is the 1-bit layer.
    default:
        return FillOnLayerImage(layer.image1, layer, document, mask, x, y, options.threshold, progress,
                                FloodFillTile1);
    }
}

// A fill that found no region of the click: a click off the canvas and a
// cancel end quietly; anything else ran out of memory, which is told.
void ReportUnfound(CEditContext& context, const CMangaEngine& document, int32_t x, int32_t y, bool cancelled)
{
    // The far edges are outside: on a canvas 100 wide, x = 99 is on it and x = 100 is not.
    const bool onCanvas = x >= 0 && y >= 0 && x < document.width && y < document.height;
    if (onCanvas && !cancelled) ReportNoMemory(context);
}

void BucketOnRaster(CEditContext& context, const TEditTarget& target, int32_t x, int32_t y, uint32_t colour,
                    const TBucketOptions& options, const TProgressProc& progress)
{
    CImageTile8 mask;
    bool cancelled = false;
    // If the mask cannot be sized, the search does not run and `cancelled` stays false, so a click
    // on the canvas is reported as lack of memory.
    const bool found = mask.Resize(target.document->width, target.document->height) &&
                       FindRasterRegion(*target.document, *target.layer, mask, x, y, options,
                                        WatchCancel(progress, cancelled));
    // Cancelling is closed off before the layer is changed, so that it can only stop the search.
    context.LockProgressCancel();
    if (!found) {
        ReportUnfound(context, *target.document, x, y, cancelled);
        return;
    }
    FillTargetThroughMask(context, target, mask, colour, "Fill (Bucket)");
}

void BucketOnVector(CEditContext& context, const TEditTarget& target, int32_t x, int32_t y, uint32_t colour,
                    const TProgressProc& progress)
{
    CMangaEngine& document = *target.document;
    CImageTile1 mask;
    bool cancelled = false;
    // The region comes from the composite of the document, not from the vector layer alone, and no
    // threshold or reference option plays a part.
    const bool found = mask.Resize(document.width, document.height) &&
                       FloodFillCompositeExact(document, mask, x, y, 1, WatchCancel(progress, cancelled));
    context.LockProgressCancel();
    // Cleared before the test of `found`, so the early return cannot leave the cache filled.
    document.ClearCompositeCache();
    if (!found) {
        ReportUnfound(context, document, x, y, cancelled);
        return;
    }
    std::vector<CVector2<double>> outline;
    TraceRegionOutline(mask, x, y, outline, true);
    // The second pass sees only the points the first one left, so the order of the two matters to
    // the outline.
    SimplifyOutlinePoints(outline, kSimplifyCoarse);
    SimplifyOutlinePoints(outline, kSimplifyFine);
    // Tested before the object is added, so an outline without points leaves no empty object in
    // the list.
    if (outline.empty()) return;
    CMangaVector* object = AddNamedVectorObject(context, target, kTextBucket, "Add (Bucket)");
    if (!object) return;
    const bool antialias = context.GetFillOptions().fillAntialias;
    object->prop.antialias = antialias;
    object->SetPolygon(outline, false, kPolygonRoundRate);
    object->prop.color = colour;
    // Set again after SetPolygon, so the option holds whatever that call does to the properties.
    object->prop.antialias = antialias;
    NotifyVectorLayerChanged(&document, target.layer, object);
}

}  // namespace

void EditFillBucket(CEditContext& context, int32_t x, int32_t y, uint32_t colour, const TBucketOptions& options,
                    const TProgressProc& progress)
{
    // This test must precede the scope below, which marks the engine busy for the rest of the
    // call.
    if (IsEngineBusy()) return;
    CEngineBusyScope busy;
    TEditTarget target;
    if (!LookUpEditTarget(context, target) || !target.layer || !IsLayerEditable(*target.layer)) return;
    // Progress begins only after the last refusal, and both branches return here, so each begin
    // meets its end.
    context.BeginProgress(true);
    // The fill ignores the alpha of the given colour: 0x00336699 becomes 0xFF336699.
    const uint32_t opaque = colour | 0xFF000000u;
    if (target.layer->kind == kLayerVector)
        BucketOnVector(context, target, x, y, opaque, progress);
    else
        BucketOnRaster(context, target, x, y, opaque, options, progress);
    context.EndProgress();
}

}  // namespace vorn
