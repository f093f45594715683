#include "foundation/gauss_blur.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <new>
#include <type_traits>
#include <vector>

#include "foundation/gauss_tap_sums.h"
#include "platform/parallel_jobs.h"

namespace vorn {

namespace {

// Weights are 64 at the centre.
constexpr double kWeightScale = 64.0;
// Lines between two progress reports.
constexpr int32_t kLinesPerReport = 32;
// Positions the lane sums take at once.
constexpr int32_t kLaneBlock = 8;

// One thread's buffers for blurring lines of up to a known length, sized
// before the workers start so that no worker allocates.
struct TLineScratch {
    std::vector<int32_t> runStart, runEnd;
    std::vector<int32_t> lanes;  // zero-padded lane form of a 32-bit line
};

// The one-dimensional Gaussian over a line whose ends are the rectangle's:
// taps beyond either end are dropped, and the divisor counts only the taps
// used.
//
// Most of a mask is flat (0 outside, 255 inside); wherever every tap of a
// position reads one value v the weighted mean is exactly v, so those
// positions are copied without summing. Only the band of 2 reach pixels
// around each edge costs the full sum, which keeps large sigmas cheap.
//
// 32-bit lines whose reach the 32-bit lane sums can hold are summed eight
// positions at a time by GaussTapSums8 over the line padded with zero pixels
// (which add nothing, as dropped taps do); the rest keep 64-bit sums. Both
// give the same pixels.
class CGaussLine {
public:
    // reachLimit bounds the reach: taps farther than the longest line can
    // never fall inside it.
    CGaussLine(double sigma, int32_t reachLimit)
    {
        const int32_t wanted = GaussTapReach(sigma, reachLimit);
        for (int32_t i = 0; i <= wanted; ++i) {
            // The centre's exponent is 0 however small sigma is: its square
            // may underflow to 0, and 0 / 0 is no weight.
            const double exponent = i == 0 ? 0.0 : -static_cast<double>(i) * i / (2.0 * sigma * sigma);
            const int32_t w = static_cast<int32_t>(std::exp(exponent) * kWeightScale);
            if (w == 0) break;  // the weights only fall; zero taps change neither sum
            weight.push_back(w);
            weightPair.push_back(w | (w << 8) << 16);
        }
        reach = static_cast<int32_t>(weight.size()) - 1;
        cumulative.resize(2 * static_cast<size_t>(reach) + 1);
        int64_t sum = 0;
        for (int32_t k = -reach; k <= reach; ++k) {
            sum += weight[std::abs(k)];
            cumulative[k + reach] = sum;
        }
        byLanes = reach <= kMaxLaneReach && UseGaussLaneSums();
    }

    // Sizes the scratch for lines of up to `longest` pixels of TPixel;
    // throws std::bad_alloc.
    template <class TPixel>
    void Prepare(TLineScratch& scratch, int32_t longest) const
    {
        scratch.runStart.resize(longest);
        scratch.runEnd.resize(longest);
        if (std::is_same_v<TPixel, TBpp32> && byLanes)
            scratch.lanes.resize((static_cast<size_t>(longest) + 2 * reach + kLaneBlock) * kGaussLanes);
    }

    // Blurs line[0..n) into out[0..n) (separate buffers) with a scratch
    // prepared for n.
    template <class TPixel>
    void Blur(const TPixel* line, int32_t n, TPixel* out, TLineScratch& scratch) const
    {
        int32_t* runStart = scratch.runStart.data();
        int32_t* runEnd = scratch.runEnd.data();
        for (int32_t i = 0; i < n; ++i) runStart[i] = i > 0 && line[i - 1] == line[i] ? runStart[i - 1] : i;
        for (int32_t i = n - 1; i >= 0; --i) runEnd[i] = i + 1 < n && line[i + 1] == line[i] ? runEnd[i + 1] : i;
        if constexpr (std::is_same_v<TPixel, TBpp32>) {
            if (byLanes) {
                BlurByLanes(line, n, out, scratch);
                return;
            }
        }
        for (int32_t i = 0; i < n; ++i) {
            const int32_t lo = std::max(0, i - reach);
            const int32_t hi = std::min(n - 1, i + reach);
            if (runStart[i] <= lo && runEnd[i] >= hi) {
                out[i] = Flat(line[i]);
                continue;
            }
            out[i] = Sum(line, i, lo, hi, Weights(i, n));
        }
    }

private:
    // The sum of the weights of the taps of position i inside a line of n.
    int64_t Weights(int32_t i, int32_t n) const
    {
        const int32_t lo = std::max(0, i - reach);
        const int32_t hi = std::min(n - 1, i + reach);
        const int64_t below = lo - i + reach - 1 >= 0 ? cumulative[lo - i + reach - 1] : 0;
        return cumulative[hi - i + reach] - below;
    }

    // A position whose taps all read one value: the weighted mean is the
    // value, except that a transparent 32-bit pixel lends no colour.
    static uint8_t Flat(uint8_t v) { return v; }
    static TBpp32 Flat(TBpp32 p) { return AlphaOf(p) ? p : 0; }

    // The weighted mean at i over the taps lo..hi, whose weights add up to
    // `weights`.
    uint8_t Sum(const uint8_t* line, int32_t i, int32_t lo, int32_t hi, int64_t weights) const
    {
        int64_t s = 0;
        for (int32_t k = lo; k <= hi; ++k) s += static_cast<int64_t>(line[k]) * weight[std::abs(k - i)];
        return s == 0 ? 0 : static_cast<uint8_t>(s / weights);
    }
    // 32-bit: colour weighted by alpha, so transparent pixels lend none; the
    // alpha is the plain weighted mean. Sums in 64 bits, so no sigma
    // overflows them.
    TBpp32 Sum(const TBpp32* line, int32_t i, int32_t lo, int32_t hi, int64_t weights) const
    {
        int64_t sa = 0, sr = 0, sg = 0, sb = 0;
        for (int32_t k = lo; k <= hi; ++k) {
            const TBpp32 p = line[k];
            const int64_t wa = static_cast<int64_t>(weight[std::abs(k - i)]) * AlphaOf(p);
            if (wa == 0) continue;
            sa += wa;
            sr += wa * RedOf(p);
            sg += wa * GreenOf(p);
            sb += wa * BlueOf(p);
        }
        if (sa == 0) return 0;
        return MakeArgb(static_cast<uint32_t>(sa / weights), static_cast<uint32_t>(sr / sa),
                        static_cast<uint32_t>(sg / sa), static_cast<uint32_t>(sb / sa));
    }

    // The lane form of Blur for 32-bit lines: a block of eight positions
    // that one run covers with all their taps is copied, any other summed.
    void BlurByLanes(const TBpp32* line, int32_t n, TBpp32* out, TLineScratch& scratch) const
    {
        int32_t* lanes = scratch.lanes.data();
        const size_t pad = static_cast<size_t>(reach) * kGaussLanes;
        std::fill_n(lanes, pad, 0);
        GaussLanes32(line, n, lanes + pad);
        std::fill_n(lanes + pad + static_cast<size_t>(n) * kGaussLanes, pad + kLaneBlock * kGaussLanes, 0);
        int32_t sums[kLaneBlock * kGaussLanes], weights[kLaneBlock];
        for (int32_t i = 0; i < n; i += kLaneBlock) {
            const int32_t end = std::min(n, i + kLaneBlock);
            if (scratch.runStart[i] <= std::max(0, i - reach) && scratch.runEnd[i] >= std::min(n - 1, end - 1 + reach)) {
                std::fill(out + i, out + end, Flat(line[i]));
                continue;
            }
            GaussTapSums8(lanes + pad + static_cast<size_t>(i) * kGaussLanes, weightPair.data(), reach, sums);
            for (int32_t j = i; j < end; ++j) weights[j - i] = static_cast<int32_t>(Weights(j, n));
            GaussMeans(sums, weights, end - i, out + i);
        }
    }

    std::vector<int32_t> weight;       // weight[|k|], trimmed of trailing zeros
    std::vector<int32_t> weightPair;   // (weight, 256 weight) as the lane sums take them
    std::vector<int64_t> cumulative;   // sum of the weights of taps -reach..k, at k + reach
    int32_t reach = 0;
    bool byLanes = false;
};

template <class TPixel>
bool AllZero(const TPixel* line, int32_t n)
{
    for (int32_t i = 0; i < n; ++i)
        if (line[i]) return false;
    return true;
}

// Row y of a whole tile.
uint8_t* TileLine(CImage8* tile, int32_t y)
{
    return CImageTile8::TileRow(tile, y);
}
const uint8_t* TileLine(const CImage8* tile, int32_t y)
{
    return CImageTile8::TileRow(tile, y);
}
TBpp32* TileLine(CImage32* tile, int32_t y)
{
    return tile->pixels + (y & (kTileSide - 1)) * kTileSide;
}
const TBpp32* TileLine(const CImage32* tile, int32_t y)
{
    return tile->pixels + (y & (kTileSide - 1)) * kTileSide;
}

// The shared line counter of both passes and its throttled report; false
// once the report was answered with a cancel.
struct TGaussProgress {
    const TFilterArea& area;
    int32_t lines = 0;
    bool Line(double percent)
    {
        const bool goOn = lines % kLinesPerReport != 0 || ReportProgressPercent(area.progress, percent);
        ++lines;
        return goOn;
    }
};

// One thread's buffers for a band of 128 lines, and what its lines gave.
template <class TPixel>
struct TBandScratch {
    TLineScratch line;
    std::vector<TPixel> in, blurred, out;
    std::vector<uint8_t> busy;  // per line of the band: it held something and was blurred
    bool failed = false;        // a tile could not be allocated
};

// One scratch per thread the passes may use, at most one per band, with
// `pixels` pixels in each of in and blurred and `outPixels` in out; false
// when they cannot be allocated.
template <class TPixel>
bool MakeScratch(std::vector<TBandScratch<TPixel>>& scratch, int32_t bands, const CGaussLine& line, int32_t longest,
                 size_t pixels, size_t outPixels)
{
    try {
        scratch.resize(std::min(bands, ParallelThreadCount()));
        for (TBandScratch<TPixel>& s : scratch) {
            line.Prepare<TPixel>(s.line, longest);
            s.in.resize(pixels);
            s.blurred.resize(pixels);
            s.out.resize(outPixels);
            s.busy.resize(kTileSide);
        }
        return true;
    } catch (const std::bad_alloc&) {
        return false;
    }
}

// Blurs the bands first..last of 128 lines by blurBand(band, scratch), as
// many at once as there are scratches, each band on the workers with a
// scratch of its own. Between two such batches the calling thread reports
// the busy lines of each band in order through report(line), so that the
// progress calls and the cancel stay on it. False once a report cancels or
// a band failed.
template <class TPixel, class TBlurBand, class TReport>
bool BlurBands(std::vector<TBandScratch<TPixel>>& scratch, int32_t first, int32_t last, TBlurBand blurBand,
               TReport report)
{
    const int32_t slots = static_cast<int32_t>(scratch.size());
    for (int32_t band = first; band <= last; band += slots) {
        const int32_t count = std::min(slots, last - band + 1);
        ParallelFor(count, [&](int32_t job) {
            TBandScratch<TPixel>& s = scratch[job];
            std::fill(s.busy.begin(), s.busy.end(), 0);
            s.failed = !blurBand(band + job, s);
        });
        for (int32_t job = 0; job < count; ++job) {
            for (int32_t i = 0; i < kTileSide; ++i)
                if (scratch[job].busy[i] && !report((band + job) * kTileSide + i)) return false;
            if (scratch[job].failed) return false;
        }
    }
    return true;
}

// Rows y0..y1 of the source, blurred along x into temp, a band of tile rows
// per job so that no two jobs write one tile.
template <class TTiled>
bool BlurRows(const TFilterArea& area, const TTiled& source, TTiled& temp, const CGaussLine& line, int32_t x0,
              int32_t x1, int32_t y0, int32_t y1, TGaussProgress& progress)
{
    using TPixel = typename TTiled::TStored;
    const size_t gridWidth = static_cast<size_t>(source.gridColumns) * kTileSide;
    const int32_t n = x1 - x0;
    const int32_t first = y0 / kTileSide, last = (y1 - 1) / kTileSide;
    std::vector<TBandScratch<TPixel>> scratch;
    if (!MakeScratch(scratch, last - first + 1, line, n, gridWidth, gridWidth)) return false;
    const auto blurBand = [&](int32_t band, TBandScratch<TPixel>& s) {
        TPixel* row = s.in.data();
        TPixel* blurred = s.blurred.data();
        const int32_t top = std::max(y0, band * kTileSide), bottom = std::min(y1, (band + 1) * kTileSide);
        for (int32_t y = top; y < bottom; ++y) {
            if (!source.GetRow(row, x0, y, n) || AllZero(row + x0, n)) continue;
            s.busy[y - band * kTileSide] = 1;
            line.Blur(row + x0, n, blurred + x0, s.line);
            if (area.mask) {
                for (int32_t x = x0; x < x1; ++x) blurred[x] = MixByAmount(blurred[x], row[x], MaskAmount(area, x, y));
            }
            temp.GetRow(s.out.data(), x0, y, n);
            std::memcpy(s.out.data() + x0, blurred + x0, n * sizeof(TPixel));
            if (!temp.StoreRow(s.out.data(), x0, y, n)) return false;
        }
        return true;
    };
    return BlurBands(scratch, first, last, blurBand, [&](int32_t y) {
        return progress.Line((y - area.rect.y) * 100.0 / area.rect.height * 0.5);
    });
}

// Columns x0..x1 of temp, blurred along y into the destination, a band of
// one tile column per job: its columns are gathered from whole tile rows,
// and no two jobs write one tile.
template <class TTiled>
bool BlurColumns(const TFilterArea& area, const TTiled& temp, TTiled& destination, const CGaussLine& line,
                 int32_t x0, int32_t x1, int32_t y0, int32_t y1, TGaussProgress& progress)
{
    using TPixel = typename TTiled::TStored;
    const int32_t n = y1 - y0;
    const int32_t first = x0 / kTileSide, last = (x1 - 1) / kTileSide;
    std::vector<TBandScratch<TPixel>> scratch;
    if (!MakeScratch(scratch, last - first + 1, line, n, static_cast<size_t>(kTileSide) * n, 0)) return false;
    const auto blurBand = [&](int32_t tileColumn, TBandScratch<TPixel>& s) {
        const int32_t bandX = tileColumn * kTileSide;
        const int32_t from = std::max(x0, bandX), to = std::min(x1, bandX + kTileSide);
        std::vector<TPixel>& columns = s.in;
        std::vector<TPixel>& blurred = s.blurred;
        for (int32_t y = y0; y < y1; ++y) {
            const auto* tile = temp.PeekTile(tileColumn, y / kTileSide);
            const TPixel* src = tile ? TileLine(tile, y) : nullptr;
            for (int32_t x = from; x < to; ++x)
                columns[static_cast<size_t>(x - bandX) * n + (y - y0)] = src ? src[x & (kTileSide - 1)] : 0;
        }
        bool anyDone = false;
        for (int32_t x = from; x < to; ++x) {
            const TPixel* in = &columns[static_cast<size_t>(x - bandX) * n];
            TPixel* out = &blurred[static_cast<size_t>(x - bandX) * n];
            if (AllZero(in, n)) continue;
            s.busy[x - bandX] = 1;
            anyDone = true;
            line.Blur(in, n, out, s.line);
            if (area.mask) {
                for (int32_t i = 0; i < n; ++i) out[i] = MixByAmount(out[i], in[i], MaskAmount(area, x, y0 + i));
            }
        }
        if (!anyDone) return true;
        for (int32_t tileTop = y0 & ~(kTileSide - 1); tileTop < y1; tileTop += kTileSide) {
            const int32_t top = std::max(y0, tileTop), bottom = std::min(y1, tileTop + kTileSide);
            auto* tile = destination.PeekTile(tileColumn, tileTop / kTileSide);
            if (!tile) {
                bool needed = false;
                for (int32_t x = from; x < to && !needed; ++x) {
                    if (!s.busy[x - bandX]) continue;
                    needed = !AllZero(&blurred[static_cast<size_t>(x - bandX) * n + (top - y0)], bottom - top);
                }
                if (!needed) continue;
                tile = destination.GetTile(tileColumn, tileTop / kTileSide);
                if (!tile) return false;
            }
            for (int32_t y = top; y < bottom; ++y) {
                TPixel* dst = TileLine(tile, y);
                for (int32_t x = from; x < to; ++x)
                    if (s.busy[x - bandX]) dst[x & (kTileSide - 1)] = blurred[static_cast<size_t>(x - bandX) * n + (y - y0)];
            }
        }
        return true;
    };
    return BlurBands(scratch, first, last, blurBand, [&](int32_t x) {
        return progress.Line((x - area.rect.x) * 100.0 / area.rect.width * 0.5 + 50.0);
    });
}

template <class TTiled>
bool GaussBlurTiled(const TFilterArea& area, const TTiled& source, TTiled& destination, double sigma)
{
    const NRECT& r = area.rect;
    const int32_t x0 = std::max(0, r.x);
    const int32_t y0 = std::max(0, r.y);
    const int32_t x1 = static_cast<int32_t>(std::min<int64_t>(source.width, static_cast<int64_t>(r.x) + r.width));
    const int32_t y1 = static_cast<int32_t>(std::min<int64_t>(source.height, static_cast<int64_t>(r.y) + r.height));
    if (x0 >= x1 || y0 >= y1 || !(sigma > 0)) return true;
    const CGaussLine line(sigma, std::max(source.width, source.height));
    TTiled temp;
    if (area.mask ? !temp.CopyFrom(source) : !temp.Resize(source.width, source.height)) return false;
    TGaussProgress progress{area};
    if (!BlurRows(area, source, temp, line, x0, x1, y0, y1, progress)) return false;
    if (area.mask && !destination.CopyFrom(temp)) return false;
    return BlurColumns(area, temp, destination, line, x0, x1, y0, y1, progress);
}

}  // namespace

int32_t GaussTapReach(double sigma, int32_t limit)
{
    if (!(sigma > 0)) return 0;
    const double full = std::trunc(3.0 * sigma);
    return full < limit ? static_cast<int32_t>(full) : limit;
}

bool GaussBlur8(const TFilterArea& area, const CImageTile8& source, CImageTile8& destination, double sigma)
{
    return GaussBlurTiled(area, source, destination, sigma);
}

bool GaussBlur32(const TFilterArea& area, const CImageTile32& source, CImageTile32& destination, double sigma)
{
    return GaussBlurTiled(area, source, destination, sigma);
}

}  // namespace vorn
