#pragma once
#include <cstdint>

#include "foundation/image32.h"
#include "foundation/image8.h"
#include "foundation/image_tile.h"
#include "foundation/progress.h"

namespace vorn {

// The area-average resampler: the whole source stretched over the whole
// destination, computed for a destination rectangle (clipped to it). Mode 1
// averages the area each destination pixel covers, weighting colours by alpha;
// mode 0 takes the nearest pixel, and is used whenever the destination is at
// least twice the source on an axis. Every pixel of the rectangle is written;
// tiled destinations get tiles only for non-zero values. Absent source tiles
// read as 0. Progress goes per row through the row throttle.
enum : int { kResampleNearest = 0, kResampleArea = 1 };

void ResampleFromTileRect(CImageTile32& dst, const CImageTile32& src, int32_t x, int32_t y, int32_t w,
                          int32_t h, int mode, const TProgressProc& progress);
void ResampleFromTileRect8(CImageTile8& dst, const CImageTile8& src, int32_t x, int32_t y, int32_t w,
                           int32_t h, int mode, const TProgressProc& progress);
// Nearest pixel only; the mode is ignored.
void ResampleFromTileRect1(CImageTile1& dst, const CImageTile1& src, int32_t x, int32_t y, int32_t w,
                           int32_t h, int mode, const TProgressProc& progress);
void ResampleFromTile32Rect(CImage32& dst, const CImageTile32& src, int32_t x, int32_t y, int32_t w, int32_t h,
                            int mode, const TProgressProc& progress);
// Through the plain image's own resampler (CImage8::ResampleFromTileRect).
void ResampleFromTile8Rect(CImage8& dst, const CImageTile8& src, int32_t x, int32_t y, int32_t w, int32_t h,
                           int mode, const TProgressProc& progress);
// A set bit reads as full coverage 255.
void ResampleFromTile1Rect(CImage8& dst, const CImageTile1& src, int32_t x, int32_t y, int32_t w, int32_t h,
                           int mode, const TProgressProc& progress);

// Whether a tile is present under any pixel from (x0, y0) to (x1, y1), both
// corners included. The resamplers pass over what lies under none: absent
// tiles are transparent.
template <class TTiled>
bool HasTilesUnder(const TTiled& image, int64_t x0, int64_t y0, int64_t x1, int64_t y1)
{
    if (x1 < x0 || x1 < 0 || x0 >= image.width) return false;
    const int64_t left = x0 < 0 ? 0 : x0, right = x1 < image.width ? x1 : image.width - 1;
    const int32_t count = static_cast<int32_t>(right - left + 1);
    for (int64_t y = y0 < 0 ? 0 : y0; y <= y1 && y < image.height; y = (y | TTiled::kMask) + 1)
        if (image.HasTilesInRowSpan(static_cast<int32_t>(left), static_cast<int32_t>(y), count)) return true;
    return false;
}

// The 16.16 step of the resamplers along one axis: source pixels per
// destination pixel.
inline int64_t ResampleStep(int32_t srcSize, int32_t dstSize)
{
    return static_cast<int64_t>(static_cast<double>(srcSize) / dstSize * 65536);
}

// The destination pixels that read a source rectangle, clipped to the
// destination: each destination pixel reads the source from its 16.16 left
// edge to the column its right edge falls in, both included (rows alike).
// Redrawing them brings a destination up to date after the rectangle of
// its source changed.
NRECT DestinationRectReading(int32_t x, int32_t y, int32_t w, int32_t h, int32_t dstWidth, int32_t dstHeight,
                             int32_t srcWidth, int32_t srcHeight);

// Source-rectangle forms: the destination rectangle is the source rectangle
// scaled by destination size / source size, widened by one pixel.
NRECT SourceRectToDestination(int32_t x, int32_t y, int32_t w, int32_t h, int32_t dstWidth, int32_t dstHeight,
                              int32_t srcWidth, int32_t srcHeight);

template <class TDst, class TSrc, class TResample>
void ResampleFromSourceRect(TResample resample, TDst& dst, const TSrc& src, int32_t x, int32_t y, int32_t w,
                            int32_t h, int mode, const TProgressProc& progress)
{
    NRECT r = SourceRectToDestination(x, y, w, h, dst.width, dst.height, src.width, src.height);
    resample(dst, src, r.x, r.y, r.width, r.height, mode, progress);
}

// Resamples every destination pixel that reads the source rectangle, so a
// destination scaled from the source's content leaves none of it out.
template <class TDst, class TSrc, class TResample>
void ResampleReadingSourceRect(TResample resample, TDst& dst, const TSrc& src, const NRECT& rect, int mode,
                               const TProgressProc& progress)
{
    const NRECT r =
        DestinationRectReading(rect.x, rect.y, rect.width, rect.height, dst.width, dst.height, src.width, src.height);
    if (!r.IsEmpty()) resample(dst, src, r.x, r.y, r.width, r.height, mode, progress);
}

}  // namespace vorn
