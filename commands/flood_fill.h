#pragma once
#include <cstddef>
#include <cstdint>

#include "foundation/image_tile.h"
#include "foundation/progress.h"

namespace vorn {

class CMangaEngine;

// What one seed fill did, for measurements: seeds taken in all and the most
// seeds waiting at once (the fill's memory follows the latter).
struct TFloodFillStats {
    size_t seeds = 0;
    size_t peakWaiting = 0;
};

// The seed fill: from the seed pixel, marks in the mask (value `value`,
// which must not be 0) the 4-connected region of pixels whose colour lies
// strictly within the tolerance of the seed pixel's colour. Seeds wait in
// a first-in first-out list that forgets the seeds it has handed out, so
// memory follows the region's frontier. Every 256th seed taken reports a
// busy counter (kind 2, 0..99) to the progress callback, which may be empty.
// True when the fill ran to its end; false, marking nothing, when the seed
// lies outside the source, and false as soon as the callback answers false
// (the mask keeps what was marked) or when a mask tile or a row of the
// composite cannot be allocated.
// A tolerance of 0 or less marks nothing
// and returns true. The mask covers the source and is addressed with the
// source's x and y; a non-zero mask pixel counts as filled already.
//
// The document composite, read row by row (the composite cache is left
// filled for the caller to clear), compared by PixelDifference32.
bool FloodFillComposite(CMangaEngine& engine, CImageTile8& mask, int32_t x, int32_t y, uint8_t value,
                        int32_t tolerance, const TProgressProc& progress,
                        TFloodFillStats* stats = nullptr);
// A tiled image of each depth, compared by PixelDifference32, 8 or 1.
bool FloodFillTile32(const CImageTile32& image, CImageTile8& mask, int32_t x, int32_t y, uint8_t value,
                     int32_t tolerance, const TProgressProc& progress,
                     TFloodFillStats* stats = nullptr);
bool FloodFillTile8(const CImageTile8& image, CImageTile8& mask, int32_t x, int32_t y, uint8_t value,
                    int32_t tolerance, const TProgressProc& progress, TFloodFillStats* stats = nullptr);
bool FloodFillTile1(const CImageTile1& image, CImageTile8& mask, int32_t x, int32_t y, uint8_t value,
                    int32_t tolerance, const TProgressProc& progress, TFloodFillStats* stats = nullptr);
// The document composite read pixel by pixel, taking only pixels equal to
// the seed's colour, marked into a 1-bit mask.
bool FloodFillCompositeExact(CMangaEngine& engine, CImageTile1& mask, int32_t x, int32_t y,
                             uint8_t value, const TProgressProc& progress);

// The seed fill taking pixels equal to the seed's value: FloodFillTile8 and
// FloodFillTile1 with tolerance 1.
bool SeedFillExact8(const CImageTile8& image, CImageTile8& mask, int32_t x, int32_t y, uint8_t value,
                    const TProgressProc& progress);
bool SeedFillExact1(const CImageTile1& image, CImageTile8& mask, int32_t x, int32_t y, uint8_t value,
                    const TProgressProc& progress);

}  // namespace vorn
