/*
 * Pixelates a tiled image: one template takes the mean colour of each grid cell in the source and
 * paints it over that cell in the destination, weighed by the selection. Small accumulators,
 * picked by image type through a trait, carry the difference between 32-bit and 8-bit pixels. Work
 * goes one row of cells at a time: first the means and selection amounts of its cells, then its
 * pixel rows, loaded from the destination, changed and stored back. The kernels run it in place
 * against a copy, and the reach function repeats the grid arithmetic, so the two must change
 * together.
 */
#include "filters/mosaic.h"

#include <algorithm>
#include <limits>
#include <vector>

#include "platform/tick_clock.h"

namespace vorn {

namespace {

// The alpha-weighted mean of a cell's pixels inside the source.
struct TCellMean32 {
    // The sums are 64-bit because a pixel adds up to 255 * 255 = 65025 to a channel: an opaque
    // white cell of 182 x 182 pixels would already overflow a signed 32-bit sum.
    int64_t n = 0, a = 0, r = 0, g = 0, b = 0;
    void Add(TBpp32 p)
    {
        ++n;
        const int64_t alpha = AlphaOf(p);
        a += alpha;
        r += alpha * RedOf(p);
        g += alpha * GreenOf(p);
        b += alpha * BlueOf(p);
    }
    TBpp32 Mean() const
    {
        // This also covers a cell without pixels, so neither n nor a is 0 below. Alpha is divided
        // by n but colour by a: an opaque red pixel beside a transparent one gives alpha 255 / 2 =
        // 127 and red 65025 / 255 = 255, so transparent pixels do not darken the colour.
        if (a == 0) return 0;
        return MakeArgb(static_cast<uint32_t>(a / n), static_cast<uint32_t>(r / a), static_cast<uint32_t>(g / a),
                        static_cast<uint32_t>(b / a));
    }
};

struct TCellMean8 {
    int64_t n = 0, sum = 0;
    void Add(uint8_t v)
    {
        ++n;
        sum += v;
    }
    uint8_t Mean() const { return n ? static_cast<uint8_t>(sum / n) : 0; }
};

template <class TTiled>
struct TMeanOf;
template <>
struct TMeanOf<CImageTile32> {
    using T = TCellMean32;
};
template <>
struct TMeanOf<CImageTile8> {
    using T = TCellMean8;
};

int32_t Clamp(int32_t v, int32_t lo, int32_t hi)
{
    return std::min(hi, std::max(lo, v));
}

template <class TTiled>
bool Mosaic(const TFilterArea& area, const TTiled& source, TTiled& destination, const TMosaicParam& param)
{
    using TPixel = typename TTiled::TStored;
    VORN_ASSERT(source.width == destination.width && source.height == destination.height);
    const NRECT& t = area.rect;
    // Past this test both sides of the source are at least 1, which gives Clamp a valid range and
    // keeps the divisors a and b from being 0.
    if (t.width <= 0 || t.height <= 0 || source.width <= 0 || source.height <= 0) return true;
    const int32_t a = Clamp(param.cellWidth, 1, source.width), b = Clamp(param.cellHeight, 1, source.height);
    // The target cut to the image, so that no cell lies wholly outside it.
    const int64_t left = std::max(0, t.x), top = std::max(0, t.y);
    const int64_t right = std::min<int64_t>(source.width, static_cast<int64_t>(t.x) + t.width);
    const int64_t bottom = std::min<int64_t>(source.height, static_cast<int64_t>(t.y) + t.height);
    if (left >= right || top >= bottom) return true;
    // Rounds down to the cell holding the corner: with 8-pixel cells a target from 13 to 30 starts
    // at 8, and cellsEnd becomes 8 + 8 * 3 = 32 unless the image ends sooner.
    const int64_t x0 = a * (left / a), y0 = b * (top / b);
    const bool byCell = area.mask && param.mask == kMosaicByCell;
    // Whole cells from x0 to their end past the target, cut to the image.
    const int64_t cellsEnd = std::min<int64_t>(source.width, x0 + a * ((right - x0 + a - 1) / a));
    const int32_t span = static_cast<int32_t>(cellsEnd - x0);
    // Indexed by the image's x, not by the distance from x0, so it has to span the whole tile
    // grid.
    std::vector<TPixel> row(static_cast<size_t>(destination.gridColumns) * 128);
    std::vector<TPixel> cells;
    std::vector<uint8_t> amounts;
    uint32_t stamp = GetTickMs();
    for (int64_t cy = y0; cy < bottom; cy += b) {
        const int32_t h = static_cast<int32_t>(std::min<int64_t>(b, source.height - cy));
        cells.clear();
        amounts.clear();
        for (int64_t cx = x0; cx < cellsEnd; cx += a) {
            const int32_t w = static_cast<int32_t>(std::min<int64_t>(a, source.width - cx));
            typename TMeanOf<TTiled>::T mean;
            int64_t amountSum = 0;
            for (int32_t y = 0; y < h; ++y)
                for (int32_t x = 0; x < w; ++x) {
                    const int32_t px = static_cast<int32_t>(cx) + x, py = static_cast<int32_t>(cy) + y;
                    mean.Add(source.GetPixel(px, py));
                    if (byCell) amountSum += MaskAmount(area, px, py);
                }
            cells.push_back(mean.Mean());
            // Without a selection each cell counts in full. By cell, the summed amounts must reach
            // a * b, which is 64 for an 8 x 8 cell; by pixel the sum stays 0 and this entry is not
            // read.
            amounts.push_back(!area.mask ? 255 : amountSum / (static_cast<int64_t>(a) * b) >= 1 ? 255 : 0);
        }
        for (int32_t y = 0; y < h; ++y) {
            const int32_t py = static_cast<int32_t>(cy) + y;
            // The whole span is stored again below, so the destination's own pixels are loaded
            // first for the cells that get skipped.
            destination.GetRow(row.data(), static_cast<int32_t>(x0), py, span);
            for (int32_t x = static_cast<int32_t>(x0); x < cellsEnd; ++x) {
                const size_t cell = static_cast<size_t>((x - x0) / a);
                const uint8_t m = byCell || !area.mask ? amounts[cell] : MaskAmount(area, x, py);
                // A cell left out by the whole-cell rule keeps what it held.
                if (m != 0 || !byCell) row[x] = MixByAmount(cells[cell], source.GetPixel(x, py), m);
            }
            if (!destination.StoreRow(row.data(), static_cast<int32_t>(x0), py, span)) return false;
        }
        // Asked after the cell row is stored, so a cancel leaves the rows done so far changed.
        if (!ReportProgressRows(area.progress, stamp, static_cast<int>(cy - y0), static_cast<int>(bottom + b - y0)))
            return false;
    }
    return true;
}

// The in-place mosaic of one depth: the kernel reads a copy of the image.
template <class TTiled>
bool MosaicInPlace(const TFilterArea& area, TTiled& image, const TMosaicParam& param)
{
    TTiled source;
    // A failed copy ends here, before the image is written.
    return source.CopyFrom(image) && Mosaic(area, source, image, param);
}

}  // namespace

bool FilterMosaic32(const TFilterArea& area, const CImageTile32& source, CImageTile32& destination,
                    const TMosaicParam& param)
{
    return Mosaic(area, source, destination, param);
}

bool FilterMosaic8(const TFilterArea& area, const CImageTile8& source, CImageTile8& destination,
                   const TMosaicParam& param)
{
    return Mosaic(area, source, destination, param);
}

NRECT MosaicReach(const NRECT& target, const TMosaicParam& param)
{
    // The kernel's cell size is held to the image's size; for a cell wider
    // or higher than the image both start their cells at 0.
    const int64_t a = std::max(1, param.cellWidth), b = std::max(1, param.cellHeight);
    const int64_t left = std::max(0, target.x), top = std::max(0, target.y);
    // Taken from the uncut corner: a target at x = -5 and 20 wide ends at 15, which two 8-pixel
    // cells cover with a width of 16.
    const int64_t right = int64_t{target.x} + target.width, bottom = int64_t{target.y} + target.height;
    if (left >= right || top >= bottom) return NRECT();
    const int64_t x0 = a * (left / a), y0 = b * (top / b);
    const int64_t width = a * ((right - x0 + a - 1) / a), height = b * ((bottom - y0 + b - 1) / b);
    // Rounding up to whole cells can pass the 32-bit range when a cell is huge, so the sizes are
    // held to it. The origin needs no such limit, being at most left and top.
    constexpr int64_t kMost = std::numeric_limits<int32_t>::max();
    return NRECT(static_cast<int32_t>(x0), static_cast<int32_t>(y0), static_cast<int32_t>(std::min(width, kMost)),
                 static_cast<int32_t>(std::min(height, kMost)));
}

TFilterKernels MosaicKernels(const TMosaicParam& param)
{
    TFilterKernels k;
    // The lambdas hold param by value, so the kernels stay usable after the caller's copy is gone.
    k.reach = [=](const NRECT& target) { return MosaicReach(target, param); };
    k.on32 = [=](const TFilterArea& area, CImageTile32& image) { return MosaicInPlace(area, image, param); };
    k.on8 = [=](const TFilterArea& area, CImageTile8& image) { return MosaicInPlace(area, image, param); };
    return k;
}

}  // namespace vorn
