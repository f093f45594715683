#pragma once
// The common frame of the blits from a tiled source: clip, skip the rows whose
// source span has no tile when the mode needs a source, read the source row
// into the thread's scratch row and hand it to a row operation. The source
// is only read, so several threads may blit from one image at once.
#include <cstdint>

#include "foundation/blit_desc.h"
#include "foundation/clip.h"
#include "foundation/row_scratch.h"

namespace vorn {

// Runs row(clipped record, source row s, destination row y, source pixels)
// for each row of the clipped blit whose source span is not skipped, after
// reading source row s into a scratch row laid out as the image's row buffer
// (indexed by x from 0). False when the clip leaves nothing, the scratch row
// cannot be had, or a row returns false (a destination tile could not be
// allocated), which stops the walk.
template <class TSource, class RowFn>
bool ForEachTileSourceRow(int mode, const TSource& src, TClipSize dstSize, TBlitRect r, RowFn row)
{
    if (!ClipBlitRects(TClipSize{src.width, src.height}, dstSize, r)) return false;
    using TPixel = typename TSource::TStored;
    auto* pixels = static_cast<TPixel*>(ThreadScratchRow(static_cast<size_t>(src.gridColumns) * TSource::kRowBytes));
    if (!pixels) return false;
    const bool needsSource = BlendModeNeedsSource(mode);
    for (int32_t k = 0; k < r.height; ++k) {
        const int32_t s = r.sy + k;
        if (needsSource && !src.HasTilesInRowSpan(r.sx, s, r.width)) continue;
        src.GetRow(pixels, r.sx, s, r.width);
        if (!row(r, s, r.dy + k, static_cast<const TPixel*>(pixels))) return false;
    }
    return true;
}

// A blit from a tiled image into a tiled image (of the same depth or
// another) with a row operation taking (descriptor, source row, source x,
// destination row, destination x, n), through a scratch row and the
// destination's row buffer. Source and destination must be different images. False also when a
// destination tile cannot be allocated.
template <class TSource, class TTarget, class TDesc, class TSourcePixel, class TTargetPixel>
bool BlendTileRows(void (*op)(const TDesc*, const TSourcePixel*, int, TTargetPixel*, int, int), const TDesc& desc,
                   TTarget& dst, int32_t dx, int32_t dy, const TSource& src, int32_t sx, int32_t sy, int32_t w,
                   int32_t h)
{
    typename TTarget::CRowBufferHold hold(dst);
    return ForEachTileSourceRow(desc.mode, src, TClipSize{dst.width, dst.height}, TBlitRect{sx, sy, w, h, dx, dy},
                                [&](const TBlitRect& r, int32_t, int32_t y, const TSourcePixel* row) {
                                    dst.GetRow(dst.rowBuffer.get(), r.dx, y, r.width);
                                    op(&desc, row, r.sx, dst.rowBuffer.get(), r.dx, r.width);
                                    return dst.StoreRow(dst.rowBuffer.get(), r.dx, y, r.width);
                                });
}

}  // namespace vorn
