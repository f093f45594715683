#include "commands/shape_mask.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstring>
#include <vector>

#include "foundation/antialiased_span.h"
#include "foundation/image8.h"
#include "foundation/pixel_blend.h"
#include "foundation/row_ops8.h"
#include "foundation/scan_spans.h"
#include "foundation/shape.h"
#include "foundation/tile_shortage.h"

namespace vorn {

namespace {



// A run of whole pixels lo..hi.
struct TPixelRun {
    int lo, hi;
};

// One conversion's target, options and scratch lists.
struct TMaskScan {
    CImageTile8& mask;
    uint8_t value;
    uint8_t opacity;
    TShapeFillParam& param;
    TSpanRule rule;
    CImage8 work;  // kScanSubRows rows as wide as the mask, all 0 between rows
    const CPolySides* band = nullptr;  // the sides meeting the row's band
    std::vector<TScanCrossing> crossings;
    std::vector<TScanSpan> spans;
    std::vector<TPixelRun> full[kScanSubRows];  // wholly covered runs of each sub-row
    std::vector<TPixelRun> both[2];         // their intersection, built in two steps

    TMaskScan(CImageTile8& m, uint8_t v, uint8_t o, TShapeFillParam& p, TSpanRule r)
        : mask(m), value(v), opacity(o), param(p), rule(r), work(m.width, kScanSubRows)
    {
        work.Fill(0);
    }
};

bool RowInMask(const CImageTile8& mask, int r) { return r >= 0 && r < mask.height; }

void AddSpanToBounds(TShapeFillParam& param, double start, double end, int r)
{
    param.dirty.AddPoint(static_cast<int32_t>(std::floor(start)), r);
    param.dirty.AddPoint(static_cast<int32_t>(std::ceil(end)), r);
}

// Adds a run to an ascending list of separate runs, merging it with the
// runs at the list's end that it meets or touches. (A non-zero span whose
// start was moved back to the whole pixel can begin before the last run.)
void AddRun(std::vector<TPixelRun>& runs, int lo, int hi)
{
    if (lo > hi) return;
    while (!runs.empty() && lo <= runs.back().hi + 1 && hi >= runs.back().lo - 1) {
        lo = std::min(lo, runs.back().lo);
        hi = std::max(hi, runs.back().hi);
        runs.pop_back();
    }
    runs.push_back({lo, hi});
}

// The runs both ascending lists cover.
void IntersectRuns(const std::vector<TPixelRun>& a, const std::vector<TPixelRun>& b,
                   std::vector<TPixelRun>& out)
{
    out.clear();
    size_t i = 0, j = 0;
    while (i < a.size() && j < b.size()) {
        const int lo = std::max(a[i].lo, b[j].lo), hi = std::min(a[i].hi, b[j].hi);
        if (lo <= hi) out.push_back({lo, hi});
        if (a[i].hi < b[j].hi)
            ++i;
        else
            ++j;
    }
}

// Writes a span into work row k at the opacity as value, as a row fill of
// the work row would: the pixels it covers wholly are recorded as a full
// run (their cell is the value exactly) and set; the end pixels of an
// antialiased span are mixed in by their coverage. Widens the written range
// lo..hi.
void WriteWorkSpan(TMaskScan& s, int k, const TScanSpan& span, std::vector<TPixelRun>& full, int& lo,
                   int& hi)
{
    uint8_t* cells = s.work.GetPixelAddress(0, k);
    const int width = s.work.width;
    int first, last;
    if (s.param.antialiasedEnds) {
        TAntialiasedSpan a;
        if (!MakeAntialiasedSpan(span.start, span.end, width, a)) return;
        first = a.first;
        last = a.last;
        BlendMix8(cells[first], s.opacity, static_cast<uint8_t>(a.Weight(first, 255)));
        if (!a.single && last > first) {
            BlendMix8(cells[last], s.opacity, static_cast<uint8_t>(a.Weight(last, 255)));
            AddRun(full, first + 1, last - 1);
        }
    } else {
        RoundedSpan(span, first, last);
        first = std::max(first, 0);
        last = std::min(last, width - 1);
        AddRun(full, first, last);
    }
    if (first > last) return;
    lo = std::min(lo, first);
    hi = std::max(hi, last);
}

// Sums the four work cells of pixels a..b into coverage, clears them and
// mixes the value into the mask row by it.
void ResolveCells(TMaskScan& s, uint8_t* const cells[], uint8_t* row, int a, int b)
{
    for (int x = a; x <= b; ++x) {
        int sum = 0;
        for (int k = 0; k < kScanSubRows; ++k) {
            sum += cells[k][x];
            cells[k][x] = 0;
        }
        const uint8_t coverage = static_cast<uint8_t>(sum / kScanSubRows);
        if (coverage) BlendMix8(row[x], s.value, coverage);
    }
}

// Four sub-scanlines into the work rows; each pixel of the written range
// then takes the mean of its four cells as the weight of the value, and the
// cells are cleared again. Pixels that every sub-scanline covers wholly
// (most of a large shape) have the opacity as their mean: they are mixed
// directly, without going through the cells.
void ScanSubSampledRow(TMaskScan& s, int r)
{
    int lo = INT_MAX, hi = -1;
    for (int k = 0; k < kScanSubRows; ++k) {
        GatherCrossings(*s.band, SubScanlineY(r, k), s.crossings);
        s.rule(s.crossings, true, s.spans);
        s.full[k].clear();
        for (const TScanSpan& span : s.spans) {
            WriteWorkSpan(s, k, span, s.full[k], lo, hi);
            AddSpanToBounds(s.param, span.start, span.end, r);
        }
    }
    if (lo > hi) return;
    uint8_t* cells[kScanSubRows];
    for (int k = 0; k < kScanSubRows; ++k) cells[k] = s.work.GetPixelAddress(0, k);
    // Full runs of every sub-row: their cells all hold the opacity.
    IntersectRuns(s.full[0], s.full[1], s.both[0]);
    IntersectRuns(s.both[0], s.full[2], s.both[1]);
    IntersectRuns(s.both[1], s.full[3], s.both[0]);
    for (int k = 0; k < kScanSubRows; ++k) {
        for (const TPixelRun& run : s.full[k])
            std::memset(cells[k] + run.lo, s.opacity, static_cast<size_t>(run.hi - run.lo + 1));
    }
    const bool inMask = RowInMask(s.mask, r);
    CImageTile8::CRowBufferHold hold(s.mask);
    uint8_t* row = s.mask.rowBuffer.get();
    const int count = hi - lo + 1;
    if (inMask) s.mask.GetRow(row, lo, r, count);
    int x = lo;
    for (const TPixelRun& run : s.both[0]) {
        ResolveCells(s, cells, row, x, run.lo - 1);
        for (int k = 0; k < kScanSubRows; ++k)
            std::memset(cells[k] + run.lo, 0, static_cast<size_t>(run.hi - run.lo + 1));
        TSpanOp op;
        op.mode = kFillMix;
        op.value = s.value;
        op.opacity = s.opacity;
        FillRow8(&op, row, run.lo, run.hi - run.lo + 1);
        x = run.hi + 1;
    }
    ResolveCells(s, cells, row, x, hi);
    if (inMask) s.mask.PutRow(row, lo, r, count);
}

// One scanline through the row; rows with an odd number of crossings (an
// outline grazing a vertex) draw nothing.
void ScanPlainRow(TMaskScan& s, int r)
{
    GatherCrossings(*s.band, r, s.crossings);
    if (s.crossings.empty() || s.crossings.size() % 2) return;
    s.rule(s.crossings, false, s.spans);
    if (!RowInMask(s.mask, r)) return;
    const double width = s.mask.width;
    TSpanOp op;
    op.mode = kFillPaint;
    op.value = s.value;
    op.opacity = s.opacity;
    CImageTile8::CRowBufferHold hold(s.mask);
    uint8_t* row = s.mask.rowBuffer.get();
    for (TScanSpan span : s.spans) {
        span.start = std::clamp(span.start, 0.0, width);
        span.end = std::clamp(span.end, 0.0, width);
        // A span wholly beside the mask clamps to nothing, not to its edge.
        if (span.end <= span.start) continue;
        int first, last;
        if (s.param.antialiasedEnds) {
            first = static_cast<int>(span.start);
            last = std::min(static_cast<int>(span.end), s.mask.width - 1);
        } else {
            RoundedSpan(span, first, last);
            last = std::min(last, s.mask.width - 1);
        }
        if (first <= last) {
            s.mask.GetRow(row, first, r, last - first + 1);
            if (s.param.antialiasedEnds)
                FillRow8Antialiased(&op, row, s.mask.width, span.start, span.end);
            else
                FillRow8(&op, row, first, last - first + 1);
            s.mask.PutRow(row, first, r, last - first + 1);
        }
        AddSpanToBounds(s.param, span.start, span.end, r);
    }
}

int ScanRows(CImageTile8& mask, const CPolySides& sides, uint8_t value, uint8_t opacity,
             TShapeFillParam* param, int first, int last, TSpanRule rule)
{
    TShapeFillParam plain;
    TMaskScan s(mask, value, opacity, param ? *param : plain, rule);
    if (s.param.subSampled && s.work.width == 0) {
        // Without its rows of sub-samples the mask would quietly stay empty.
        CountTileShortage();
        return 1;
    }
    CScanBand band(sides);
    for (int r = first; r <= last; ++r) {
        if (s.param.everyOtherRow && (r & 1)) continue;
        s.band = &band.SidesAt(r);
        if (s.param.subSampled)
            ScanSubSampledRow(s, r);
        else
            ScanPlainRow(s, r);
    }
    return 1;
}

// The rows the outlines can touch, one more on each side; false when they
// miss the mask's rows.
bool OutlineRows(const std::vector<const TPointList*>& outlines, int height, int& first, int& last)
{
    double top = 0, bottom = 0;
    bool any = false;
    for (const TPointList* points : outlines) {
        for (const CVector2<double>& p : *points) {
            const double y = ClampScanCoordinate(p.y);
            top = any ? std::min(top, y) : y;
            bottom = any ? std::max(bottom, y) : y;
            any = true;
        }
    }
    if (!any) return false;
    const int yMin = std::max(static_cast<int>(top), 0);
    const int yMax = static_cast<int>(bottom);
    if (yMin >= height || yMax < 0) return false;
    first = yMin - 1;
    last = std::min(yMax, height - 1) + 1;
    return true;
}

int RasterizeOne(CImageTile8& mask, const CShape& outline, uint8_t value, uint8_t opacity,
                 TShapeFillParam* param, TSpanRule rule)
{
    if (outline.points.size() < 3) return 0;
    int first, last;
    if (!OutlineRows({&outline.points}, mask.height, first, last)) return 0;
    CPolySides sides;
    sides.AddOutline(outline.points, mask.height);
    sides.Prepare();
    return ScanRows(mask, sides, value, opacity, param, first, last, rule);
}

}  // namespace

int RasterizeShapeMask(CImageTile8& mask, const CShape& outline, uint8_t value, uint8_t opacity,
                       TShapeFillParam* param)
{
    return RasterizeOne(mask, outline, value, opacity, param, EvenOddSpans);
}

int RasterizeShapeMaskNonZero(CImageTile8& mask, const CShape& outline, uint8_t value,
                              uint8_t opacity, TShapeFillParam* param)
{
    return RasterizeOne(mask, outline, value, opacity, param, NonZeroSpans);
}

int RasterizeFrameRingMask(CImageTile8& mask, const CShape2& ring, uint8_t value, uint8_t opacity,
                           TShapeFillParam* param)
{
    if (ring.outlines.size() != 2) return 0;
    const TPointList& hole = ring.outlines[0];
    const TPointList& outer = ring.outlines[1];
    if (outer.size() < 3) return 0;
    int first, last;
    if (!OutlineRows({&outer}, mask.height, first, last)) return 0;
    CPolySides sides;
    sides.AddRing(outer, hole, mask.height);
    sides.Prepare();
    return ScanRows(mask, sides, value, opacity, param, first, last, RingSpans);
}

}  // namespace vorn
