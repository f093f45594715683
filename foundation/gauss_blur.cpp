#include "foundation/gauss_blur.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <new>
#include <vector>

namespace vorn {

namespace {

// Weights are 64 at the centre.
constexpr double kWeightScale = 64.0;
// Lines between two progress reports.
constexpr int32_t kLinesPerReport = 32;

// The one-dimensional Gaussian over a line whose ends are the rectangle's:
// taps beyond either end are dropped, and the divisor counts only the taps
// used.
//
// Most of a mask is flat (0 outside, 255 inside); wherever every tap of a
// position reads one value v the weighted mean is exactly v, so those
// positions are copied without summing. Only the band of 2 reach pixels
// around each edge costs the full sum, which keeps large sigmas cheap.
class CGaussLine {
public:
    // reachLimit bounds the reach: taps farther than the longest line can
    // never fall inside it.
    CGaussLine(double sigma, int32_t reachLimit)
    {
        const double full = std::trunc(3.0 * sigma);
        const int32_t wanted = full < reachLimit ? static_cast<int32_t>(full) : reachLimit;
        for (int32_t i = 0; i <= wanted; ++i) {
            const int32_t w =
                static_cast<int32_t>(std::exp(-static_cast<double>(i) * i / (2.0 * sigma * sigma)) * kWeightScale);
            if (w == 0) break;  // the weights only fall; zero taps change neither sum
            weight.push_back(w);
        }
        reach = static_cast<int32_t>(weight.size()) - 1;
        cumulative.resize(2 * static_cast<size_t>(reach) + 1);
        int64_t sum = 0;
        for (int32_t k = -reach; k <= reach; ++k) {
            sum += weight[std::abs(k)];
            cumulative[k + reach] = sum;
        }
    }

    // Blurs line[0..n) into out[0..n) (separate buffers).
    template <class TPixel>
    void Blur(const TPixel* line, int32_t n, TPixel* out)
    {
        runStart.resize(n);
        runEnd.resize(n);
        for (int32_t i = 0; i < n; ++i) runStart[i] = i > 0 && line[i - 1] == line[i] ? runStart[i - 1] : i;
        for (int32_t i = n - 1; i >= 0; --i) runEnd[i] = i + 1 < n && line[i + 1] == line[i] ? runEnd[i + 1] : i;
        for (int32_t i = 0; i < n; ++i) {
            const int32_t lo = std::max(0, i - reach);
            const int32_t hi = std::min(n - 1, i + reach);
            if (runStart[i] <= lo && runEnd[i] >= hi) {
                out[i] = Flat(line[i]);
                continue;
            }
            const int64_t below = lo - i + reach - 1 >= 0 ? cumulative[lo - i + reach - 1] : 0;
            out[i] = Sum(line, i, lo, hi, cumulative[hi - i + reach] - below);
        }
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

private:
    std::vector<int32_t> weight;       // weight[|k|], trimmed of trailing zeros
    std::vector<int64_t> cumulative;   // sum of the weights of taps -reach..k, at k + reach
    int32_t reach = 0;
    std::vector<int32_t> runStart, runEnd;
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

// Rows y0..y1 of the source, blurred along x into temp.
template <class TTiled>
bool BlurRows(const TFilterArea& area, const TTiled& source, TTiled& temp, CGaussLine& line, int32_t x0, int32_t x1,
              int32_t y0, int32_t y1, TGaussProgress& progress)
{
    using TPixel = typename TTiled::TStored;
    const size_t gridWidth = static_cast<size_t>(source.gridColumns) * kTileSide;
    std::vector<TPixel> row(gridWidth), blurred(gridWidth), out(gridWidth);
    const int32_t n = x1 - x0;
    for (int32_t y = y0; y < y1; ++y) {
        if (!source.GetRow(row.data(), x0, y, n) || AllZero(row.data() + x0, n)) continue;
        if (!progress.Line((y - area.rect.y) * 100.0 / area.rect.height * 0.5)) return false;
        line.Blur(row.data() + x0, n, blurred.data() + x0);
        if (area.mask) {
            for (int32_t x = x0; x < x1; ++x) blurred[x] = MixByAmount(blurred[x], row[x], MaskAmount(area, x, y));
        }
        temp.GetRow(out.data(), x0, y, n);
        std::memcpy(out.data() + x0, blurred.data() + x0, n * sizeof(TPixel));
        if (!temp.StoreRow(out.data(), x0, y, n)) return false;
    }
    return true;
}

// Columns x0..x1 of temp, blurred along y into the destination, one band of
// tile columns at a time so that the columns are gathered from whole tile
// rows.
template <class TTiled>
bool BlurColumns(const TFilterArea& area, const TTiled& temp, TTiled& destination, CGaussLine& line, int32_t x0,
                 int32_t x1, int32_t y0, int32_t y1, TGaussProgress& progress)
{
    using TPixel = typename TTiled::TStored;
    const int32_t n = y1 - y0;
    std::vector<TPixel> columns(static_cast<size_t>(kTileSide) * n);
    std::vector<TPixel> blurred(static_cast<size_t>(kTileSide) * n);
    std::vector<uint8_t> done(kTileSide);
    for (int32_t bandX = x0 & ~(kTileSide - 1); bandX < x1; bandX += kTileSide) {
        const int32_t from = std::max(x0, bandX), to = std::min(x1, bandX + kTileSide);
        const int32_t tileColumn = bandX / kTileSide;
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
            done[x - bandX] = !AllZero(in, n);
            if (!done[x - bandX]) continue;
            anyDone = true;
            if (!progress.Line((x - area.rect.x) * 100.0 / area.rect.width * 0.5 + 50.0)) return false;
            line.Blur(in, n, out);
            if (area.mask) {
                for (int32_t i = 0; i < n; ++i) out[i] = MixByAmount(out[i], in[i], MaskAmount(area, x, y0 + i));
            }
        }
        if (!anyDone) continue;
        for (int32_t tileTop = y0 & ~(kTileSide - 1); tileTop < y1; tileTop += kTileSide) {
            const int32_t top = std::max(y0, tileTop), bottom = std::min(y1, tileTop + kTileSide);
            auto* tile = destination.PeekTile(tileColumn, tileTop / kTileSide);
            if (!tile) {
                bool needed = false;
                for (int32_t x = from; x < to && !needed; ++x) {
                    if (!done[x - bandX]) continue;
                    needed = !AllZero(&blurred[static_cast<size_t>(x - bandX) * n + (top - y0)], bottom - top);
                }
                if (!needed) continue;
                tile = destination.GetTile(tileColumn, tileTop / kTileSide);
                if (!tile) return false;
            }
            for (int32_t y = top; y < bottom; ++y) {
                TPixel* dst = TileLine(tile, y);
                for (int32_t x = from; x < to; ++x)
                    if (done[x - bandX]) dst[x & (kTileSide - 1)] = blurred[static_cast<size_t>(x - bandX) * n + (y - y0)];
            }
        }
    }
    return true;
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
    CGaussLine line(sigma, std::max(source.width, source.height));
    TTiled temp;
    if (area.mask ? !temp.CopyFrom(source) : !temp.Resize(source.width, source.height)) return false;
    TGaussProgress progress{area};
    if (!BlurRows(area, source, temp, line, x0, x1, y0, y1, progress)) return false;
    if (area.mask && !destination.CopyFrom(temp)) return false;
    return BlurColumns(area, temp, destination, line, x0, x1, y0, y1, progress);
}

}  // namespace

bool GaussBlur8(const TFilterArea& area, const CImageTile8& source, CImageTile8& destination, double sigma)
{
    return GaussBlurTiled(area, source, destination, sigma);
}

bool GaussBlur32(const TFilterArea& area, const CImageTile32& source, CImageTile32& destination, double sigma)
{
    return GaussBlurTiled(area, source, destination, sigma);
}

}  // namespace vorn
