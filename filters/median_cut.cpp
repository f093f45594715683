/*
 * Reduces an image to a small palette by median cut and maps each pixel to a palette index.
 * CMediunCut::Setup must succeed first, as it allocates the colour histogram. Reduce then has
 * BuildPalette fill the histogram, split boxes of colour bins and take one colour from each box
 * left active. Finally it looks up each pixel among the candidates prepared for its region of
 * colour space.
 */
#include "filters/median_cut.h"

#include <algorithm>
#include <new>
#include <vector>

#include "platform/tick_clock.h"

namespace vorn {

namespace {

// The candidate grid: 8 cells of 32 levels per channel, each with the
// palette colours nearest its centre.
constexpr int32_t kGridCells = 8;
// A level shifted by 5 gives its cell: 200 falls in cell 6, which covers 192 to 223.
constexpr int32_t kGridShift = 5;
constexpr int32_t kMaxCandidates = 32;

// The channels weigh the same, and the largest result, 3 * 255 * 255 = 195075, fits easily.
int32_t DistanceSq(int32_t r, int32_t g, int32_t b, TBpp32 c)
{
    const int32_t dr = r - RedOf(c), dg = g - GreenOf(c), db = b - BlueOf(c);
    return dr * dr + dg * dg + db * db;
}

}  // namespace

void TColorList::Add(TBpp32 colour)
{
    // A full list ignores the colour.
    if (count < kCapacity) colours[count++] = colour;
}

int32_t TColorList::Find(TBpp32 colour) const
{
    for (int32_t i = 0; i < count; ++i)
        if (colours[i] == colour) return i;
    return -1;
}

bool TColorList::AddUnique(TBpp32 colour)
{
    if (Find(colour) >= 0) return false;
    Add(colour);
    return true;
}

bool CColorSpace::Resize(int32_t a, int32_t b, int32_t c)
{
    // The old table is released before the new one is requested, so the two never take up memory
    // together. The sizes go to 0 with it, so after a failed allocation the space has no bins.
    counts.reset();
    bins[0] = bins[1] = bins[2] = 0;
    const size_t n = static_cast<size_t>(a) * b * c;
    counts.reset(new (std::nothrow) uint32_t[n]());
    if (!counts) return false;
    const int32_t sizes[3] = {a, b, c};
    for (int i = 0; i < 3; ++i) {
        bins[i] = sizes[i];
        // A power-of-two size divides the 256 levels evenly: 32 bins are 8 levels wide, and level
        // 255 falls in bin 31, the last.
        widths[i] = 256 / sizes[i];
    }
    return true;
}

void CColorSpace::Clear()
{
    if (counts) std::fill_n(counts.get(), static_cast<size_t>(bins[0]) * bins[1] * bins[2], 0u);
}

void CColorSpace::AddImage(const CImage32& image)
{
    if (!counts) return;
    const size_t n = static_cast<size_t>(image.width) * image.height;
    for (size_t i = 0; i < n; ++i) {
        const TBpp32 p = image.pixels[i];
        // Red runs fastest in the table and blue slowest.
        ++counts[(static_cast<size_t>(BlueOf(p) / widths[2]) * bins[1] + GreenOf(p) / widths[1]) * bins[0] +
                 RedOf(p) / widths[0]];
    }
}

// Visits the box's bins with red innermost, clipped to the table, so a box reaching past the edge
// reads nothing outside it. The order matters to FindMaxBin, where the first of equal bins wins.
template <class TVisit>
void CColorSpace::ForEachBin(const TColorBox& box, TVisit visit) const
{
    int32_t lo[3], hi[3];
    for (int i = 0; i < 3; ++i) {
        lo[i] = std::max(0, box.origin[i]);
        hi[i] = std::min(bins[i], box.origin[i] + box.size[i]);
    }
    for (int32_t b = lo[2]; b < hi[2]; ++b)
        for (int32_t g = lo[1]; g < hi[1]; ++g)
            for (int32_t r = lo[0]; r < hi[0]; ++r) visit(r, g, b, Count(r, g, b));
}

void CColorSpace::ShrinkBox(TColorBox& box) const
{
    int32_t lo[3] = {INT32_MAX, INT32_MAX, INT32_MAX}, hi[3] = {-1, -1, -1};
    ForEachBin(box, [&](int32_t r, int32_t g, int32_t b, uint32_t count) {
        if (count == 0) return;
        const int32_t at[3] = {r, g, b};
        for (int i = 0; i < 3; ++i) {
            lo[i] = std::min(lo[i], at[i]);
            hi[i] = std::max(hi[i], at[i]);
        }
    });
    for (int i = 0; i < 3; ++i) {
        // No bin was occupied, so `lo` and `hi` hold only their start values. The box keeps its
        // origin and becomes one bin in size.
        if (hi[0] < 0) {
            box.size[i] = 1;
            continue;
        }
        box.origin[i] = lo[i];
        box.size[i] = hi[i] - lo[i] + 1;
    }
}

uint64_t CColorSpace::SumBox(const TColorBox& box) const
{
    uint64_t sum = 0;
    ForEachBin(box, [&](int32_t, int32_t, int32_t, uint32_t count) { sum += count; });
    return sum;
}

// Picks the axis along which the pixels lie farthest from the box's middle, weighed by their
// number: 100 pixels 3 bins away count 300, more than 20 pixels 10 bins away with 200.
int32_t CColorSpace::ChooseAxis(const TColorBox& box) const
{
    int32_t centre[3];
    for (int i = 0; i < 3; ++i) centre[i] = box.origin[i] + box.size[i] / 2;
    uint64_t spread[3] = {0, 0, 0};
    ForEachBin(box, [&](int32_t r, int32_t g, int32_t b, uint32_t count) {
        const int32_t at[3] = {r, g, b};
        for (int i = 0; i < 3; ++i) spread[i] += static_cast<uint64_t>(count) * std::abs(centre[i] - at[i]);
    });
    int32_t axis = 0;
    // On equal spreads the later axis wins, so blue goes before green and green before red.
    for (int i = 1; i < 3; ++i)
        if (spread[i] >= spread[axis]) axis = i;
    return axis;
}

void CColorSpace::MedianSplit(const TColorBox& box, int32_t& axis, int32_t& position) const
{
    axis = ChooseAxis(box);
    const uint64_t half = box.count / 2;
    // One sum per slice of the box across the chosen axis.
    std::vector<uint64_t> slabs(static_cast<size_t>(std::max(0, box.size[axis])), 0);
    ForEachBin(box, [&](int32_t r, int32_t g, int32_t b, uint32_t count) {
        const int32_t at[3] = {r, g, b};
        slabs[at[axis] - box.origin[axis]] += count;
    });
    uint64_t running = 0;
    position = box.origin[axis] + box.size[axis];
    for (size_t i = 0; i < slabs.size(); ++i) {
        running += slabs[i];
        // The slice that reaches half goes to the upper part. Slices of 10, 30 and 60 have half =
        // 50, reached at the third, so the lower box gets 40 pixels and the upper 60.
        if (running >= half) {
            position = box.origin[axis] + static_cast<int32_t>(i);
            return;
        }
    }
}

void CColorSpace::FindMaxBin(const TColorBox& box, int32_t (&bin)[3]) const
{
    uint32_t best = 0;
    for (int i = 0; i < 3; ++i) bin[i] = box.origin[i];
    ForEachBin(box, [&](int32_t r, int32_t g, int32_t b, uint32_t count) {
        // The first of equally full bins is kept, and a box without pixels returns its origin.
        if (count <= best) return;
        best = count;
        bin[0] = r;
        bin[1] = g;
        bin[2] = b;
    });
}

bool CMediunCut::Setup(int32_t wantedColours, int32_t wantedBits)
{
    colours = std::min(TColorList::kCapacity, std::max(2, wantedColours));
    bits = wantedBits;
    const int32_t n = BinsForBits(bits);
    return space.Resize(n, n, n);
}

int32_t CMediunCut::BinsForBits(int32_t bits)
{
    // The bits are held to 1 to 8: 5 gives 32 bins per channel, 0 gives 2 and 9 gives 256.
    return 1 << std::min(8, std::max(1, bits));
}

int32_t CMediunCut::ChooseBoxToSplit() const
{
    int32_t chosen = -1;
    for (int32_t i = 0; i < used; ++i) {
        const TColorBox& box = boxes[i];
        // A box of a single bin cannot be divided, however many pixels it holds.
        const bool long_ = box.size[0] > 1 || box.size[1] > 1 || box.size[2] > 1;
        if (!box.active || !long_ || box.count == 0) continue;
        // Equal counts keep the earlier box.
        if (chosen < 0 || box.count > boxes[chosen].count) chosen = i;
    }
    // Nothing left to split: box 0 is split again, and its two new boxes
    // repeat an earlier split.
    return chosen < 0 ? 0 : chosen;
}

void CMediunCut::Split(int32_t index)
{
    if (used + 2 > kMaxBoxes) return;
    if (!boxes[index].active) {
        // Split before: the two new boxes repeat its children as they came
        // out of that split (a split leaves a box's bounds and count alone).
        for (int c = 0; c < 2; ++c) {
            boxes[used + c] = boxes[boxes[index].children[c]];
            boxes[used + c].active = true;
        }
        used += 2;
        return;
    }
    int32_t axis = 0, p = 0;
    space.MedianSplit(boxes[index], axis, p);
    const int32_t a = used, b = used + 1;
    used += 2;
    TColorBox& box = boxes[index];
    // Both children start as copies of the parent, so only the bounds on the split axis need
    // changing. The parent stays in the array, inactive, with the indexes of its children.
    boxes[a] = box;
    boxes[b] = box;
    boxes[a].active = boxes[b].active = true;
    box.active = false;
    box.axis = axis;
    box.children[0] = a;
    box.children[1] = b;
    const int32_t start = box.origin[axis], end = box.origin[axis] + box.size[axis];
    boxes[a].size[axis] = p - start;
    boxes[b].origin[axis] = p;
    boxes[b].size[axis] = end - p;
    // This happens when the first slice alone holds half the pixels, as with slices of 60 and 40.
    // Without the correction the lower box would have no bins.
    if (p == start) {  // the lower part is empty: it takes the first bin
        boxes[a].size[axis] = 1;
        boxes[b].origin[axis] = start + 1;
        boxes[b].size[axis] = end - start - 1;
    } else if (p == end) {  // the upper part is empty: it takes the last bin
        boxes[a].size[axis] = end - start - 1;
        boxes[b].origin[axis] = end - 1;
        boxes[b].size[axis] = 1;
    }
    for (const int32_t child : {a, b}) {
        // Shrinking removes only empty bins, so the count is unaffected, but the next choice of
        // box and axis then sees the real extent of the colours.
        space.ShrinkBox(boxes[child]);
        boxes[child].count = space.SumBox(boxes[child]);
    }
}

void CMediunCut::BuildPalette(const CImage32& image, TColorList& palette)
{
    // The table may still hold the counts of an earlier image.
    space.Clear();
    space.AddImage(image);
    boxes[0] = TColorBox();
    boxes[0].active = true;
    for (int i = 0; i < 3; ++i) boxes[0].size[i] = space.Bins(i);
    space.ShrinkBox(boxes[0]);
    boxes[0].count = space.SumBox(boxes[0]);
    used = 1;
    // Each split replaces one active box by two, so 16 colours take 15 splits and use 31 boxes,
    // the 15 parents among them.
    for (int32_t i = 1; i < colours; ++i) Split(ChooseBoxToSplit());
    palette.Clear();
    for (int32_t i = 0; i < used; ++i) {
        TColorBox& box = boxes[i];
        if (!box.active) continue;
        box.paletteIndex = palette.count;
        int32_t bin[3];
        space.FindMaxBin(box, bin);
        // The colour is the lower edge of the fullest bin, not a mean: with 32 bins, bin 25 gives
        // 200 for the levels 200 to 207.
        const uint32_t r = (bin[0] * space.Width(0)) & 255, g = (bin[1] * space.Width(1)) & 255,
                       b = (bin[2] * space.Width(2)) & 255;
        // Boxes that repeat an earlier split bring colours already present, which are dropped
        // here, so the palette can end up shorter than asked for.
        palette.AddUnique(MakeArgb(255, r, g, b));
    }
}

bool CMediunCut::Reduce(const CImage32& image, CImage8& indexes, TColorList& palette, const TProgressProc& progress)
{
    if (indexes.width != image.width || indexes.height != image.height) return false;
    BuildPalette(image, palette);
    if (palette.count == 0) return true;
    // Each cell's candidates: the palette sorted by distance from the cell's
    // centre (stably, so the palette order breaks ties), the first K kept.
    const int32_t k = std::min(palette.count, kMaxCandidates);
    std::vector<uint8_t> grid(static_cast<size_t>(kGridCells) * kGridCells * kGridCells * k);
    std::vector<int32_t> order(palette.count), distance(palette.count);
    for (int32_t cell = 0; cell < kGridCells * kGridCells * kGridCells; ++cell) {
        const int32_t cb = cell / (kGridCells * kGridCells), cg = cell / kGridCells % kGridCells,
                      cr = cell % kGridCells;
        for (int32_t i = 0; i < palette.count; ++i) {
            // The distance is taken from the middle of the cell: cell 6 is measured from level
            // 208.
            order[i] = i;
            distance[i] = DistanceSq(cr * 32 + 16, cg * 32 + 16, cb * 32 + 16, palette.colours[i]);
        }
        std::stable_sort(order.begin(), order.end(), [&](int32_t x, int32_t y) { return distance[x] < distance[y]; });
        std::copy_n(order.begin(), k, grid.begin() + static_cast<size_t>(cell) * k);
    }
    const int64_t total = static_cast<int64_t>(image.width) * image.height;
    uint32_t stamp = GetTickMs();
    for (int64_t i = 0; i < total; ++i) {
        const TBpp32 p = image.pixels[i];
        const int32_t r = RedOf(p), g = GreenOf(p), b = BlueOf(p);
        // Only the cell's candidates are compared. With up to 32 palette colours that is the whole
        // palette and the match is exact; with more, a colour left out of the list could lie
        // nearer to a pixel at the cell's edge.
        const uint8_t* candidates =
            &grid[static_cast<size_t>(((b >> kGridShift) * kGridCells + (g >> kGridShift)) * kGridCells +
                                      (r >> kGridShift)) *
                  k];
        int32_t best = candidates[0], bestDistance = DistanceSq(r, g, b, palette.colours[best]);
        for (int32_t c = 1; c < k; ++c) {
            const int32_t d = DistanceSq(r, g, b, palette.colours[candidates[c]]);
            // On a tie the candidate nearer to the cell's centre stays, as it comes first in the
            // list.
            if (d < bestDistance) {
                best = candidates[c];
                bestDistance = d;
            }
        }
        indexes.pixels[i] = static_cast<uint8_t>(best);
        // Position and total are kept within 2^30 to fit an int. A cancel returns false with the
        // indexes up to this pixel already written.
        if (!ReportProgressRows(progress, stamp, static_cast<int>(i % (1 << 30)),
                                static_cast<int>(std::min<int64_t>(total, 1 << 30))))
            return false;
    }
    return true;
}

}  // namespace vorn
