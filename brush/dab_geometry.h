#pragma once
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>

#include "foundation/image_tile.h"
#include "foundation/rect.h"

namespace vorn {

// The selection a dab is limited by: an 8-bit mask read at the layer pixel
// plus the layer's offset (outside the mask reads 0). A null mask limits
// nothing.
struct TDabSelection {
    const CImageTile8* mask = nullptr;
    int32_t offsetX = 0;
    int32_t offsetY = 0;
};

// Largest radius a dab kernel draws.
constexpr double kMaxDabRadius = 250.0;
// Widest dab box: trunc(2 x 250 + 2) pixels.
constexpr int kMaxDabBox = 512;

// The box a disc kernel walks for a dab, before clipping: from
// (trunc(cx - R), trunc(cy - R)), trunc(2R + 2) pixels each way, in doubles
// so that a centre far outside cannot overflow. Truncation toward zero moves
// the box of a dab left of or above the layer one pixel right or down, past
// the dab's own square; discs of R <= 3 may write any pixel of it.
struct TDabBox {
    double left, top, side;
};
inline TDabBox DabBox(double cx, double cy, double R)
{
    return TDabBox{std::trunc(cx - R), std::trunc(cy - R), std::trunc(2 * R + 2)};
}

// How a pixel of a dab's box is covered.
enum TDabPixel : uint8_t { kDabSkip = 0, kDabRim = 1, kDabFull = 2 };

// The geometry every disc kernel shares. Whole pixels are decided by their
// four corners in 1/32 pixel; rim pixels are supersampled on a q x q grid.
// Truncation is toward zero throughout, as the brush engine converts.
//
// A pixel is full when all four corners lie inside the disc, a rim pixel when
// one to three do, and untouched when none does (discs of R <= 3 treat every
// pixel of their box as rim). A pixel whose top-left corner lies within
// R - 2 always has all four corners inside, so testing all four corners
// gives the same answer as the inner-radius shortcut.
//
// Per row nothing is tested pixel by pixel: the pixels with some corner
// inside form one span and those with all four another inside it; both come
// from exact integer square roots of the row's nearest and farthest corner
// heights. The half widths of the q sample rows are exact integer square
// roots too, kept per row so that the coverage of a rim pixel clips its q
// sample columns against all q rows at once.
class CDabGeometry {
public:
    static constexpr int kMaxQuality = 16;

    NRECT box;                 // the dab's box clipped to the image
    bool small = false;        // R <= 3: every pixel of the box is a rim pixel
    int32_t icx = 0, icy = 0;  // truncated centre, origin of the fall-off
    int32_t fallOffEnd = 0;    // (R + 1) in 1/256 pixel: the fall-off reaches 0 there

    // Sets up a disc; false when the radius is not in (0, 250] or the disc's
    // box misses the image. The quality is kept to 1..16.
    bool Setup(double cx, double cy, double radius, int quality, int32_t width, int32_t height);

    // Prepares row py: the spans and the rim sample widths.
    void BeginRow(int32_t py);
    // How pixel px of the current row is covered.
    TDabPixel Classify(int32_t px) const
    {
        if (small) return kDabRim;
        if (px < anyFirst || px > anyLast) return kDabSkip;
        return px >= fullFirst && px <= fullLast ? kDabFull : kDabRim;
    }
    // Rim coverage 0..255 of pixel px of the current row: the share of its
    // q x q samples inside the disc.
    int RimCoverage(int32_t px) const;
    // The full pixels of the current row, first..last inclusive within the
    // box; last < first when none.
    int32_t fullFirst = 0, fullLast = -1;
    // The pixels with a corner inside, first..last inclusive within the box.
    int32_t anyFirst = 0, anyLast = -1;

    // Fall-off of an opacity at pixel (px, py): (255 - d x 255 / F) x a / 255,
    // not below 0, with d the distance from the truncated centre in 1/256
    // pixel from the shared table (16.16 there) and F = (R + 1) in 1/256
    // pixel: linear to 0 at R + 1. The division by F is a multiplication by
    // its reciprocal in 2^-42, exact for every d x 255 the table gives.
    int FallOff(int a, int32_t px, int32_t py) const
    {
        const int ax = std::min(std::abs(px - icx), kDistanceSide - 1);
        const int ay = std::min(std::abs(py - icy), kDistanceSide - 1);
        const uint64_t d = static_cast<uint64_t>(distances_[ay * kDistanceSide + ax] >> kDistanceShift);
        const int ramp = 255 - static_cast<int>((d * 255 * fallOffReciprocal_) >> kReciprocalShift);
        return std::max(0, ramp * a / 255);
    }

private:
    // The half widths of the sample rows from y0 = q x py - (centre) on.
    void SampleRowHalves(int32_t y0);

    static constexpr int kDistanceSide = 256;
    static constexpr int kDistanceShift = 8;     // 16.16 to 1/256 pixel
    static constexpr int kReciprocalShift = 42;

    const int32_t* distances_ = nullptr;  // the shared distance table
    uint64_t fallOffReciprocal_ = 0;      // 2^42 / fallOffEnd, rounded up
    int32_t r32_ = 0, c32x_ = 0, c32y_ = 0;
    int32_t q_ = 1, rq_ = 0, cqx_ = 0, cqy_ = 0;
    uint64_t coverageReciprocal_ = 0;  // 2^32 / q², rounded up: n x 255 / q² as a multiplication
    // Per sample row j: samples |X| <= half are inside; -1 none (also in
    // the rows from q on). Samples are counted from the centre, so at most
    // 16 x 252 away: they fit 16 bits.
    alignas(16) int16_t sampleHalf_[kMaxQuality];
    alignas(16) int16_t sampleHalfNeg_[kMaxQuality];  // -half
};

// Reads the selection under row py of a dab box (layer coordinates x0 ..
// x0 + count - 1) into out[0 .. count - 1]; 0 outside the mask.
void ReadDabSelectionRow(const TDabSelection& sel, int32_t x0, int32_t py, int32_t count, uint8_t* out);

}  // namespace vorn
