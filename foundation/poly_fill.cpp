/*
 * Fills polygon outlines in a 32-bit image row by row. The shape functions turn outlines into
 * prepared sides and a row range, and DriveBands hands each row the sides of its band. A row fill
 * gathers the crossings, lets a span rule pair them, and either paints the spans directly or
 * collects them as weights in a shared work image that is then blended into the row. Each row fill
 * must leave that work image cleared for the next, and painted spans widen the caller's dirty
 * rectangle.
 */
#include "foundation/poly_fill.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "foundation/colour_source.h"
#include "foundation/antialiased_span.h"
#include "foundation/image32.h"
#include "foundation/image8.h"
#include "foundation/pixel_blend.h"
#include "foundation/scan_spans.h"
#include "foundation/shape.h"

namespace vorn {

namespace {

// Start values of the row-extent search, beyond any clamped coordinate.
constexpr double kFarAway = 1e9;


TBpp32 ColourAt(const TShapeFillParam& param, TBpp32 colour, int x, int y)
{
    return param.filler ? param.filler->GetColor(x, y) : colour;
}

// Clips the span's ends to the image and rounds them outwards, so that partly covered end pixels
// are included: 2.3 to 7.6 adds columns 2 and 8.
void AddSpanToDirty(TShapeFillParam& param, const TScanSpan& s, int y, int width)
{
    double a = std::max(s.start, 0.0), b = std::min(s.end, static_cast<double>(width));
    param.dirty.AddPoint(static_cast<int32_t>(std::floor(a)), y);
    param.dirty.AddPoint(static_cast<int32_t>(std::ceil(b)), y);
}

// The pixels a span writes into a work row, tracked over a whole row so that
// every written cell is resolved and cleared.
struct TWorkRange {
    // Empty while lo is greater than hi, which the callers test before they touch the row.
    int lo = 0, hi = -1;
    void Add(int a, int b, int width)
    {
        a = std::max(a, 0);
        b = std::min(b, width - 1);
        // A span wholly outside the row leaves the range as it was.
        if (a > b) return;
        if (lo > hi) {
            lo = a;
            hi = b;
        } else {
            lo = std::min(lo, a);
            hi = std::max(hi, b);
        }
    }
};

// Writes a span into work row k with the opacity as value.
void WriteWorkSpan(CImage8& work, int k, const TScanSpan& s, uint8_t opacity, bool antialiased,
                   TWorkRange& range)
{
    // The range must take in each cell written here: a cell outside it would be neither painted
    // nor cleared and would show up in a later row. Fractional ends are cut to the columns holding
    // them, so 2.3 to 7.6 tracks 2 to 7.
    if (antialiased) {
        work.FillHLineAntialiased(s.start, s.end, k, opacity, 255);
        range.Add(static_cast<int>(s.start), static_cast<int>(s.end), work.width);
    } else {
        int first, last;
        RoundedSpan(s, first, last);
        work.FillHLine(first, last, k, opacity, 255);
        range.Add(first, last, work.width);
    }
}

}  // namespace

bool FillSpanFiller32(CImage32& image, int x1, int x2, int y, const CColourSource& filler,
                      uint8_t opacity)
{
    // The unsigned comparison also rejects negative rows, as -1 becomes a very large number.
    if (static_cast<unsigned>(y) >= static_cast<unsigned>(image.height)) return false;
    if (x1 > x2) std::swap(x1, x2);
    // Tested before the ends are clamped, because afterwards a span left of the image would just
    // be an empty loop and the answer would be true.
    if (x2 < 0 || x1 >= image.width) return false;
    x1 = std::max(x1, 0);
    x2 = std::min(x2, image.width - 1);
    TBpp32* row = image.GetPixelAddress(0, y);
    for (int x = x1; x <= x2; ++x) BlendOver32(row[x], filler.GetColor(x, y), opacity);
    return true;
}

bool FillSpanFillerAntialiased32(CImage32& image, double xa, double xb, int y,
                                 const CColourSource& filler, uint8_t opacity)
{
    if (static_cast<unsigned>(y) >= static_cast<unsigned>(image.height)) return false;
    TAntialiasedSpan span;
    if (!MakeAntialiasedSpan(xa, xb, image.width, span)) return false;
    // A span that falls within one pixel has a single weight and needs no walk along the row.
    if (span.single) {
        image.PaintPixel(span.first, y, filler.GetColor(span.first, y),
                         static_cast<uint8_t>(span.Weight(span.first, opacity)));
        return true;
    }
    TBpp32* row = image.GetPixelAddress(0, y);
    for (int x = span.first; x <= span.last; ++x) {
        // Weight combines the opacity with the pixel's place in the span, so it is asked anew for
        // each x.
        BlendOver32(row[x], filler.GetColor(x, y), static_cast<uint8_t>(span.Weight(x, opacity)));
    }
    return true;
}

namespace {

// One scanline through the middle of the row, its spans by the rule laid
// with the opacity.
void FillPlainRow32(CImage32& image, int y, TBpp32 colour, uint8_t opacity, TShapeFillParam& param,
                    const CPolySides& band, TSpanRule rule)
{
    std::vector<TScanCrossing> c;
    std::vector<TScanSpan> spans;
    // Samples at the pixel centres' height: row 7 is cut at y = 7.5.
    GatherCrossings(band, y + 0.5, c);
    rule(c, false, spans);
    // Spans go straight onto the image one after another, so a pixel reached by two of them is
    // painted twice. FillScanlineNonZero32 goes through the work row for translucent fills
    // instead.
    for (const TScanSpan& s : spans) {
        if (param.antialiasedEnds) {
            if (param.filler) FillSpanFillerAntialiased32(image, s.start, s.end, y, *param.filler, opacity);
            else image.PaintHLineAntialiased(s.start, s.end, y, colour, opacity);
        } else {
            int first, last;
            RoundedSpan(s, first, last);
            if (param.filler) FillSpanFiller32(image, first, last, y, *param.filler, opacity);
            else image.PaintHLine(first, last, y, colour, opacity);
        }
        AddSpanToDirty(param, s, y, image.width);
    }
}

}  // namespace

void FillScanlineEvenOdd32(CImage32& image, CImage8&, int y, TBpp32 colour, uint8_t opacity,
                           TShapeFillParam& param, const CPolySides& band)
{
    FillPlainRow32(image, y, colour, opacity, param, band, EvenOddSpans);
}

void FillScanlineNonZero32(CImage32& image, CImage8& work, int y, TBpp32 colour,
                           uint8_t opacity, TShapeFillParam& param, const CPolySides& band)
{
    std::vector<TScanCrossing> c;
    std::vector<TScanSpan> spans;
    GatherCrossings(band, y + 0.5, c);
    NonZeroSpans(c, false, spans);
    TWorkRange range;
    for (const TScanSpan& s : spans) {
        // Translucent spans are first collected in the work row, so that a pixel reached by
        // several spans is blended into the image once. At full opacity the spans are painted
        // directly and the work row stays untouched.
        if (opacity < 255) {
            WriteWorkSpan(work, 0, s, opacity, param.antialiasedEnds, range);
        } else if (param.filler) {
            // The pixels the plain colour would cover, so that a fill style
            // changes a shape's colours and never its edge.
            int first, last;
            RoundedSpan(s, first, last);
            for (int x = std::max(first, 0); x <= last && x < image.width; ++x)
                image.PaintPixel(x, y, param.filler->GetColor(x, y), 255);
        } else if (param.antialiasedEnds) {
            image.PaintHLineAntialiased(s.start, s.end, y, colour, 255);
        } else {
            int first, last;
            RoundedSpan(s, first, last);
            image.PaintHLine(first, last, y, colour, 255);
        }
        AddSpanToDirty(param, s, y, image.width);
    }
    // Also the way out for full opacity, where nothing was collected.
    if (range.lo > range.hi) return;
    uint8_t* weights = work.GetPixelAddress(0, 0);
    TBpp32* row = image.GetPixelAddress(0, y);
    for (int x = range.lo; x <= range.hi; ++x) {
        // The range runs from the first to the last written cell, so gaps between spans show up as
        // zeros.
        if (!weights[x]) continue;
        BlendOver32(row[x], ColourAt(param, colour, x, y), weights[x]);
        // Clears each cell as it is used, which leaves the work row empty for the next row.
        weights[x] = 0;
    }
}

namespace {

// Four sub-rows into the work rows, then each pixel gets the mean of its
// four cells as weight.
void FillSubSampledRow(CImage32& image, CImage8& work, int y, TBpp32 colour, uint8_t opacity,
                       TShapeFillParam& param, const CPolySides& band, TSpanRule rule,
                       bool dirtyPerSpan)
{
    std::vector<TScanCrossing> c;
    std::vector<TScanSpan> spans;
    TWorkRange range;
    // The four sub-rows share one range. A sub-row that does not reach some part of it has zeros
    // there, which lower the mean as they should.
    for (int k = 0; k < kScanSubRows; ++k) {
        GatherCrossings(band, SubScanlineY(y, k), c);
        rule(c, false, spans);
        for (const TScanSpan& s : spans) {
            WriteWorkSpan(work, k, s, opacity, param.antialiasedEnds, range);
            if (dirtyPerSpan) AddSpanToDirty(param, s, y, image.width);
        }
    }
    if (range.lo > range.hi) return;
    uint8_t* cells[kScanSubRows];
    for (int k = 0; k < kScanSubRows; ++k) cells[k] = work.GetPixelAddress(0, k);
    // The weights, the means of the four cells, go into the first work row
    // and the other rows are cleared: two plain loops the compiler widens.
    uint8_t* weights = cells[0];
    // Writing over the first row is fine, as each cell is read before it is replaced. With opacity
    // 255 and three of four sub-rows covered the weight is 765 >> 2 = 191; four full cells give
    // 1020 >> 2 = 255. A sum below 4 comes to 0 and paints nothing.
    for (int x = range.lo; x <= range.hi; ++x)
        weights[x] = static_cast<uint8_t>((cells[0][x] + cells[1][x] + cells[2][x] + cells[3][x]) >> 2);
    const size_t span = static_cast<size_t>(range.hi - range.lo + 1);
    // The first row is left alone here because it now holds the weights; it is cleared after
    // painting.
    for (int k = 1; k < kScanSubRows; ++k) std::memset(cells[k] + range.lo, 0, span);
    // With a filler each pixel may have another colour, so runs cannot be filled with one value.
    const bool solid = !param.filler && AlphaOf(colour) == 255;
    TBpp32* row = image.GetPixelAddress(0, y);
    for (int x = range.lo; x <= range.hi; ++x) {
        const uint8_t weight = weights[x];
        if (!weight) continue;
        if (solid && weight == 255) {  // a run of full cover of an opaque colour
            int end = x + 1;
            // The read stays within the range because end + 8 may not pass range.hi + 1, and the
            // copy needs no alignment. With full cover from x = 3 to range.hi = 20, end goes 4,
            // 12, 20, and the single steps finish at 21.
            uint64_t eight;  // full cover is checked eight cells at a time
            while (end + 8 <= range.hi + 1 && (std::memcpy(&eight, weights + end, 8), eight == ~uint64_t{0})) end += 8;
            while (end <= range.hi && weights[end] == 255) ++end;
            std::fill(row + x, row + end, colour);
            // The loop's own increment then moves on to end, the first pixel not yet painted.
            x = end - 1;
            continue;
        }
        const TBpp32 c32 = ColourAt(param, colour, x, y);
        TBpp32& p = row[x];
        // Reached with full weight by opaque filler colours, which replace the pixel without a
        // blend.
        if (AlphaOf(c32) == 255 && weight == 255) {
            p = c32;
        } else if (AlphaOf(p) == 0) {
            // A fully transparent pixel has no visible colour to mix in, so it takes the new
            // colour and only the alpha is scaled: alpha 200 at weight 128 becomes 200 * 128 / 255
            // = 100.
            p = c32;
            if (weight < 255) p = (p & 0x00FFFFFF) | ((AlphaOf(c32) * weight / 255) << 24);
        } else if (AlphaOf(p) == 255) {
            BlendMixByAlpha32(p, c32, weight);
        } else {
            BlendOver32(p, c32, weight);
        }
    }
    std::memset(weights + range.lo, 0, span);
    // Covers the row from its first to its last tracked cell, gaps included. The non-zero fill has
    // also added each span's outward-rounded ends.
    param.dirty.AddPoint(range.lo, y);
    param.dirty.AddPoint(range.hi, y);
}

}  // namespace

void FillScanlineEvenOddAntialiased32(CImage32& image, CImage8& work, int y, TBpp32 colour,
                                      uint8_t opacity, TShapeFillParam& param,
                                      const CPolySides& band)
{
    FillSubSampledRow(image, work, y, colour, opacity, param, band, EvenOddSpans, false);
}

void FillScanlineNonZeroAntialiased32(CImage32& image, CImage8& work, int y, TBpp32 colour,
                                      uint8_t opacity, TShapeFillParam& param,
                                      const CPolySides& band)
{
    FillSubSampledRow(image, work, y, colour, opacity, param, band, NonZeroSpans, true);
}

namespace {

void FillScanlineRing32(CImage32& image, CImage8&, int y, TBpp32 colour, uint8_t opacity, TShapeFillParam& param,
                        const CPolySides& band)
{
    FillPlainRow32(image, y, colour, opacity, param, band, RingSpans);
}

void FillScanlineRingAntialiased32(CImage32& image, CImage8& work, int y, TBpp32 colour, uint8_t opacity,
                                   TShapeFillParam& param, const CPolySides& band)
{
    FillSubSampledRow(image, work, y, colour, opacity, param, band, RingSpans, false);
}

using TRowFill = void (*)(CImage32&, CImage8&, int, TBpp32, uint8_t, TShapeFillParam&,
                          const CPolySides&);

// Runs one of two row fills over the rows, picked by param.subSampled. The work image is made and
// cleared once for the whole fill, which is why the row fills must clear what they write. The
// answer is 1 even when clamping leaves no rows.
int DriveBands(CImage32& image, const CPolySides& sides, TBpp32 colour, uint8_t opacity,
               TShapeFillParam& param, int first, int last, TRowFill plain, TRowFill subSampled)
{
    CImage8 work(image.width, kScanSubRows);
    work.Fill(0);
    CScanBand band(sides);
    first = std::max(first, 0);
    last = std::min(last, image.height - 1);
    for (int y = first; y <= last; ++y) {
        // Parity is that of the image row, not counted from first: rows 3 to 8 paint 4, 6 and 8,
        // so separate fills keep to the same rows.
        if (param.everyOtherRow && (y & 1)) continue;
        (param.subSampled ? subSampled : plain)(image, work, y, colour, opacity, param, band.SidesAt(y));
    }
    return 1;
}

// The rows an outline list can touch, widened by one and clamped; false
// when they miss the image.
bool RowRange(const std::vector<const std::vector<CVector2<double>>*>& outlines, int height,
              int& first, int& last)
{
    double lo = kFarAway, hi = -kFarAway;
    for (const auto* points : outlines) {
        for (const CVector2<double>& p : *points) {
            lo = std::min(lo, ClampScanCoordinate(p.y));
            hi = std::max(hi, ClampScanCoordinate(p.y));
        }
    }
    // Heights from 10.4 to 20.7 give rows 9 to 21. The spare row on either side makes up for the
    // cut to whole numbers, and rows without crossings paint nothing.
    first = std::max(static_cast<int>(lo) - 1, 0);
    last = std::min(static_cast<int>(hi) + 1, height - 1);
    // An outline wholly below the image gives first >= height, one wholly above gives a negative
    // last.
    return first < height && last >= 0;
}

int FillOutlines(CImage32& image, const std::vector<const std::vector<CVector2<double>>*>& outlines,
                 TBpp32 colour, uint8_t opacity, TShapeFillParam& param, bool nonZero)
{
    if (outlines.empty()) return 0;
    for (const auto* points : outlines) {
        // One outline with too few points refuses the whole list, before anything is painted.
        if (points->size() < 3) return 0;
    }
    int first, last;
    if (!RowRange(outlines, image.height, first, last)) return 0;
    CPolySides sides;
    for (const auto* points : outlines) sides.AddOutline(*points, image.height);
    // Comes after the last outline is added and before any row is scanned, the order kept wherever
    // sides are built here.
    sides.Prepare();
    return nonZero ? FillPolySidesNonZero32(image, sides, colour, opacity, param, first, last)
                   : FillPolySides32(image, sides, colour, opacity, param, first, last);
}

}  // namespace

int FillPolySides32(CImage32& image, const CPolySides& sides, TBpp32 colour, uint8_t opacity,
                    TShapeFillParam& param, int first, int last)
{
    return DriveBands(image, sides, colour, opacity, param, first, last, FillScanlineEvenOdd32,
                      FillScanlineEvenOddAntialiased32);
}

int FillPolySidesNonZero32(CImage32& image, const CPolySides& sides, TBpp32 colour,
                           uint8_t opacity, TShapeFillParam& param, int first, int last)
{
    return DriveBands(image, sides, colour, opacity, param, first, last, FillScanlineNonZero32,
                      FillScanlineNonZeroAntialiased32);
}

int FillShapeSpans32(CImage32& image, const CShape& shape, TBpp32 colour, uint8_t opacity,
                     TShapeFillParam& param)
{
    return FillOutlines(image, {&shape.points}, colour, opacity, param, false);
}

int FillShapeSpansNonZero32(CImage32& image, const CShape& shape, TBpp32 colour,
                            uint8_t opacity, TShapeFillParam& param)
{
    return FillOutlines(image, {&shape.points}, colour, opacity, param, true);
}

int FillFrameRingSpans32(CImage32& image, const CShape2& ring, TBpp32 colour, uint8_t opacity,
                         TShapeFillParam& param)
{
    if (ring.outlines.size() != 2) return 0;
    const auto& hole = ring.outlines[0];
    const auto& outer = ring.outlines[1];
    if (outer.size() < 3) return 0;
    int first, last;
    // The outer outline alone sets the rows, since the hole can only take away from the fill.
    if (!RowRange({&outer}, image.height, first, last)) return 0;
    CPolySides sides;
    sides.AddRing(outer, hole, image.height);
    sides.Prepare();
    return DriveBands(image, sides, colour, opacity, param, first, last, FillScanlineRing32,
                      FillScanlineRingAntialiased32);
}

bool IsPointInShape(const CShape& shape, int x, int y)
{
    const auto& points = shape.points;
    if (points.size() < 3) return false;
    CPolySides sides;
    // The remainder joins the last point back to the first, closing the outline: with 4 points,
    // side 3 runs from point 3 to point 0.
    for (size_t i = 0; i < points.size(); ++i) sides.AddSide(points[i], points[(i + 1) % points.size()]);
    sides.Prepare();
    std::vector<TScanCrossing> c;
    // Cuts at the whole y itself, not at y + 0.5 as the row fills do, so the answer can differ
    // from the painted pixels along an edge.
    GatherCrossings(sides, y, c);
    // An odd number of crossings cannot be paired into inside stretches and counts as outside.
    if (c.empty() || c.size() % 2) return false;
    for (size_t i = 0; i + 1 < c.size(); i += 2) {
        // Both ends belong to the shape: with crossings at 2.5 and 7, x = 3 and x = 7 are inside
        // and x = 2 is not.
        if (c[i].x <= x && x <= c[i + 1].x) return true;
    }
    return false;
}

}  // namespace vorn
