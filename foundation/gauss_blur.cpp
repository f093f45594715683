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
constexpr int kTileSide = CImageTile8::kSide;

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
    void Blur(const uint8_t* line, int32_t n, uint8_t* out)
    {
        runStart.resize(n);
        runEnd.resize(n);
        for (int32_t i = 0; i < n; ++i) runStart[i] = i > 0 && line[i - 1] == line[i] ? runStart[i - 1] : i;
        for (int32_t i = n - 1; i >= 0; --i) runEnd[i] = i + 1 < n && line[i + 1] == line[i] ? runEnd[i + 1] : i;
        for (int32_t i = 0; i < n; ++i) {
            const int32_t lo = std::max(0, i - reach);
            const int32_t hi = std::min(n - 1, i + reach);
            if (runStart[i] <= lo && runEnd[i] >= hi) {
                out[i] = line[i];
                continue;
            }
            int64_t s = static_cast<int64_t>(line[i]) * weight[0];
            for (int32_t k = 1; k <= reach; ++k) {
                int32_t pair = 0;
                if (i - k >= 0) pair += line[i - k];
                if (i + k < n) pair += line[i + k];
                s += static_cast<int64_t>(pair) * weight[k];
            }
            if (s == 0) {
                out[i] = 0;
                continue;
            }
            const int64_t below = lo - i + reach - 1 >= 0 ? cumulative[lo - i + reach - 1] : 0;
            out[i] = static_cast<uint8_t>(s / (cumulative[hi - i + reach] - below));
        }
    }

private:
    std::vector<int32_t> weight;       // weight[|k|], trimmed of trailing zeros
    std::vector<int64_t> cumulative;   // sum of the weights of taps -reach..k, at k + reach
    int32_t reach = 0;
    std::vector<int32_t> runStart, runEnd;
};

// The selection's weighing of a result against the pass's input.
uint8_t MixByMask(uint8_t result, uint8_t input, uint8_t m)
{
    if (m == 255) return result;
    return static_cast<uint8_t>((m * result + (255 - m) * input) / 255);
}

uint8_t MaskAt(const TFilterArea& area, int32_t x, int32_t y)
{
    return area.mask->GetPixel(x + area.maskOffsetX, y + area.maskOffsetY);
}

bool AllZero(const uint8_t* line, int32_t n)
{
    for (int32_t i = 0; i < n; ++i)
        if (line[i]) return false;
    return true;
}

// The shared line counter of both passes and its throttled report.
struct TGaussProgress {
    const TFilterArea& area;
    int32_t lines = 0;
    void Line(double percent)
    {
        if (lines % kLinesPerReport == 0) ReportProgressPercent(area.progress, percent);
        ++lines;
    }
};

// Rows y0..y1 of the source, blurred along x into temp.
bool BlurRows(const TFilterArea& area, const CImageTile8& source, CImageTile8& temp, CGaussLine& line,
              int32_t x0, int32_t x1, int32_t y0, int32_t y1, TGaussProgress& progress)
{
    const size_t gridWidth = static_cast<size_t>(source.gridColumns) * kTileSide;
    std::vector<uint8_t> row(gridWidth), blurred(gridWidth), out(gridWidth);
    const int32_t n = x1 - x0;
    for (int32_t y = y0; y < y1; ++y) {
        if (!source.GetRow(row.data(), x0, y, n) || AllZero(row.data() + x0, n)) continue;
        progress.Line((y - area.rect.y) * 100.0 / area.rect.height * 0.5);
        line.Blur(row.data() + x0, n, blurred.data() + x0);
        if (area.mask) {
            for (int32_t x = x0; x < x1; ++x) blurred[x] = MixByMask(blurred[x], row[x], MaskAt(area, x, y));
        }
        temp.GetRow(out.data(), x0, y, n);
        std::memcpy(out.data() + x0, blurred.data() + x0, n);
        if (!temp.StoreRow(out.data(), x0, y, n)) return false;
    }
    return true;
}

// Columns x0..x1 of temp, blurred along y into the destination, one band of
// tile columns at a time so that the columns are gathered from whole tile
// rows.
bool BlurColumns(const TFilterArea& area, const CImageTile8& temp, CImageTile8& destination, CGaussLine& line,
                 int32_t x0, int32_t x1, int32_t y0, int32_t y1, TGaussProgress& progress)
{
    const int32_t n = y1 - y0;
    std::vector<uint8_t> columns(static_cast<size_t>(kTileSide) * n);
    std::vector<uint8_t> blurred(static_cast<size_t>(kTileSide) * n);
    std::vector<uint8_t> done(kTileSide);
    for (int32_t bandX = x0 & ~(kTileSide - 1); bandX < x1; bandX += kTileSide) {
        const int32_t from = std::max(x0, bandX), to = std::min(x1, bandX + kTileSide);
        const int32_t tileColumn = bandX / kTileSide;
        for (int32_t y = y0; y < y1; ++y) {
            const CImage8* tile = temp.PeekTile(tileColumn, y / kTileSide);
            const uint8_t* src = tile ? CImageTile8::TileRow(tile, y) : nullptr;
            for (int32_t x = from; x < to; ++x)
                columns[static_cast<size_t>(x - bandX) * n + (y - y0)] = src ? src[x & (kTileSide - 1)] : 0;
        }
        bool anyDone = false;
        for (int32_t x = from; x < to; ++x) {
            const uint8_t* in = &columns[static_cast<size_t>(x - bandX) * n];
            uint8_t* out = &blurred[static_cast<size_t>(x - bandX) * n];
            done[x - bandX] = !AllZero(in, n);
            if (!done[x - bandX]) continue;
            anyDone = true;
            progress.Line((x - area.rect.x) * 100.0 / area.rect.width * 0.5 + 50.0);
            line.Blur(in, n, out);
            if (area.mask) {
                for (int32_t i = 0; i < n; ++i) out[i] = MixByMask(out[i], in[i], MaskAt(area, x, y0 + i));
            }
        }
        if (!anyDone) continue;
        for (int32_t tileTop = y0 & ~(kTileSide - 1); tileTop < y1; tileTop += kTileSide) {
            const int32_t top = std::max(y0, tileTop), bottom = std::min(y1, tileTop + kTileSide);
            CImage8* tile = destination.PeekTile(tileColumn, tileTop / kTileSide);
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
                uint8_t* dst = CImageTile8::TileRow(tile, y);
                for (int32_t x = from; x < to; ++x)
                    if (done[x - bandX]) dst[x & (kTileSide - 1)] = blurred[static_cast<size_t>(x - bandX) * n + (y - y0)];
            }
        }
    }
    return true;
}

}  // namespace

bool GaussBlur8(const TFilterArea& area, const CImageTile8& source, CImageTile8& destination, double sigma)
{
    const NRECT& r = area.rect;
    const int32_t x0 = std::max(0, r.x);
    const int32_t y0 = std::max(0, r.y);
    const int32_t x1 = static_cast<int32_t>(std::min<int64_t>(source.width, static_cast<int64_t>(r.x) + r.width));
    const int32_t y1 = static_cast<int32_t>(std::min<int64_t>(source.height, static_cast<int64_t>(r.y) + r.height));
    if (x0 >= x1 || y0 >= y1 || !(sigma > 0)) return true;
    CGaussLine line(sigma, std::max(source.width, source.height));
    CImageTile8 temp;
    if (area.mask ? !temp.CopyFrom(source) : !temp.Resize(source.width, source.height)) return false;
    TGaussProgress progress{area};
    if (!BlurRows(area, source, temp, line, x0, x1, y0, y1, progress)) return false;
    if (area.mask && !destination.CopyFrom(temp)) return false;
    return BlurColumns(area, temp, destination, line, x0, x1, y0, y1, progress);
}

}  // namespace vorn
