/*
 * Reduces a tiled 32-bit image to a palette. The tiles are flattened into one plain image, a
 * median cut turns that into a palette and one index per pixel, and the indexes are looked up to
 * recolour the tiles that exist. For a layer this runs on a copy, which is swapped in only on
 * success, so a failure leaves the layer's pixels as they were.
 */
#include "filters/colour_reduction.h"

#include <algorithm>
#include <memory>
#include <new>
#include <vector>

#include "commands/command_frame.h"
#include "commands/filter_frame.h"
#include "document/manga_engine.h"
#include "foundation/progress_window.h"
#include "platform/system_hooks.h"

namespace vorn {

namespace {

constexpr int32_t kHistogramBits = 7;

// The tiled image as one plain image (absent tiles read 0).
bool Flatten(const CImageTile32& image, CImage32& plain)
{
    if (!plain.Create(image.width, image.height)) return false;
    std::vector<TBpp32> row(static_cast<size_t>(image.gridColumns) * 128);
    for (int32_t y = 0; y < image.height; ++y) {
        image.GetRow(row.data(), 0, y, image.width);
        std::copy_n(row.data(), image.width, plain.GetPixelAddress(0, y));
    }
    return true;
}

}  // namespace

bool ReduceColours32(CImageTile32& image, int32_t colours, const TProgressProc& progress)
{
    if (image.width <= 0 || image.height <= 0) return true;
    CImage32 plain;
    CImage8 indexes;
    std::unique_ptr<CMediunCut> cut(new (std::nothrow) CMediunCut);
    // The buffers are obtained while the image is still only read; its first write comes after the
    // palette is known.
    if (!cut || !cut->Setup(colours, kHistogramBits) || !Flatten(image, plain) ||
        !indexes.Create(image.width, image.height))
        return false;
    TColorList palette;
    if (!cut->Reduce(plain, indexes, palette, progress)) return false;
    for (int32_t row = 0; row < image.gridRows; ++row)
        for (int32_t column = 0; column < image.gridColumns; ++column) {
            CImage32* tile = image.PeekTile(column, row);
            if (!tile) continue;
            const int32_t x0 = column * 128, y0 = row * 128;
            // A tile can overhang the image: at a width of 300, column 2 starts at x = 256 and
            // must stop at 300, where `indexes` ends.
            for (int32_t y = y0; y < std::min(image.height, y0 + 128); ++y)
                for (int32_t x = x0; x < std::min(image.width, x0 + 128); ++x) {
                    TBpp32& p = tile->pixels[(y - y0) * 128 + (x - x0)];
                    // 0x80123456 with the palette entry 0xFF102030 becomes 0x80102030.
                    p = (p & 0xFF000000u) | (palette.colours[*indexes.GetPixelAddress(x, y)] & 0x00FFFFFFu);
                }
        }
    return true;
}

TFilterOutcome ReduceLayerColours(CEditContext& context, int32_t colours)
{
    TEditTarget target;
    CMangaUndo* undo = nullptr;
    if (!LookUpLayerEdit(context, target, undo) || target.layer->kind != kLayer32) return TFilterOutcome::kNotApplied;
    CMangaLayer& layer = *target.layer;
    context.BeginProgress(false);
    CImageTile32 work;
    // The progress was opened without a cancel, so a false is told as a lack of memory.
    const bool done = work.CopyFrom(layer.image32) && ReduceColours32(work, colours, GetProgressCallback());
    if (done) FilterSwapLayer32(context, work, FilterLabel("Color Reduction"));
    context.EndProgress();
    if (!done) {
        TellNotEnoughMemory(context);
        return TFilterOutcome::kNoMemory;
    }
    return TFilterOutcome::kApplied;
}

}  // namespace vorn
