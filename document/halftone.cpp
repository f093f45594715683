#include "document/halftone.h"

#include <cmath>
#include <cstdint>
#include <vector>

#include "brush/dab_mask_info.h"
#include "foundation/clip.h"
#include "foundation/numeric.h"
#include "foundation/rect.h"

namespace vorn {

namespace {

constexpr int kCandidateCount = 1024;
constexpr double kMaxDotRadius = 250.0;

int64_t Square(int64_t v) { return v * v; }

// Radius of candidate i for cell size a: from 0 up to 10 % beyond the half
// diagonal of the cell, so that the last candidates fill the whole cell.
double CandidateRadius(int a, int i)
{
    long double r = a * (std::sqrt(2.0L) * (i * (1.0L / 1023)) * 0.5L) * 1.1L;
    return static_cast<double>(r);
}

int CountSetPixels(const CImage1& image)
{
    int n = 0;
    for (int y = 0; y < image.height; ++y)
        for (int x = 0; x < image.width; ++x) n += image.GetPixel(x, y);
    return n;
}

// Copies a cell into a tile at (ox, oy), inverting it when asked.
void PutCell(CImage1& tile, const CImage1& cell, int ox, int oy, bool invert)
{
    for (int y = 0; y < cell.height; ++y)
        for (int x = 0; x < cell.width; ++x)
            tile.SetPixel(ox + x, oy + y, cell.GetPixel(x, y) ^ (invert ? 1 : 0));
}

void FillCell(CImage1& tile, int ox, int oy, int a)
{
    for (int y = 0; y < a; ++y)
        for (int x = 0; x < a; ++x) tile.SetPixel(ox + x, oy + y, 1);
}

}  // namespace

void CHalftoneData::Free()
{
    levelPatterns.reset();
    tilePatterns.reset();
}

void CHalftoneData::Allocate()
{
    levelPatterns.reset(new CImage1[kLevelCount]);
    tilePatterns.reset(new CImage1[kTileCount]);
    for (int i = 0; i < kLevelCount; ++i) levelPatterns[i].Create(0, 0);
    for (int i = 0; i < kTileCount; ++i) tilePatterns[i].Create(0, 0);
}

int CHalftoneData::CellSize(double lines, int dpi)
{
    if (dpi < kMinDpi || dpi > kMaxDpi) return 0;
    if (!(lines > 0) || !std::isfinite(lines)) return 0;
    double raw = dpi / lines / std::sqrt(2.0);
    if (!(raw < kMaxCell)) return kMaxCell;
    double a = RoundHalfAway(raw);
    return a < kMinCell ? kMinCell : static_cast<int>(a);
}

bool CHalftoneData::Build(int /*type: round dots are the only kind*/, double lines, int dpi)
{
    Free();
    int a = CellSize(lines, dpi);
    if (a == 0) return false;
    Allocate();
    Generate(a);
    return true;
}

void CHalftoneData::Generate(int a)
{
    if (a < kMinCell) a = kMinCell;
    if (a > kMaxCell) a = kMaxCell;
    if (!HasPatterns()) Allocate();

    // Candidate discs of growing radius; only their coverage is kept, and the
    // chosen ones are drawn again below, so memory stays one cell.
    TDabMaskInfo dot;
    dot.value = 1;
    dot.quality = 20;
    const double cx = a * 0.5 + 0.25;
    const double cy = a * 0.5 + 0.16666666666666666;
    CImage1 cell;
    cell.Create(a, a);
    std::vector<double> coverage(kCandidateCount);
    for (int i = 0; i < kCandidateCount; ++i) {
        cell.Fill(0);
        DrawDot1(cell, cx, cy, CandidateRadius(a, i), dot);
        coverage[i] = CountSetPixels(cell) / static_cast<double>(a * a);
    }

    // Each level takes the candidate nearest its coverage; among equal
    // distances the smallest disc.
    for (int p = 0; p < kLevelCount; ++p) {
        double target = p * 0.007874015748031496;
        double best = 9999999.0;
        int chosen = 0;
        for (int i = 0; i < kCandidateCount; ++i) {
            double distance = std::fabs(coverage[i] - target);
            if (distance < best) {
                best = distance;
                chosen = i;
            }
        }
        CImage1& level = levelPatterns[p];
        level.Create(a, a);
        level.Fill(0);
        DrawDot1(level, cx, cy, CandidateRadius(a, chosen), dot);
    }

    // Tiles: the two diagonal cells grow their dots until full, then the two
    // other cells fill from their corners inwards.
    for (int v = 0; v < kTileCount; ++v) {
        CImage1& tile = tilePatterns[v];
        tile.Create(2 * a, 2 * a);
        tile.Fill(0);
        if (v <= 127) {
            PutCell(tile, levelPatterns[v], 0, 0, false);
            PutCell(tile, levelPatterns[v], a, a, false);
        } else {
            FillCell(tile, 0, 0, a);
            FillCell(tile, a, a, a);
            PutCell(tile, levelPatterns[255 - v], a, 0, true);
            PutCell(tile, levelPatterns[255 - v], 0, a, true);
        }
    }
}

void DrawDot1(CImage1& image, double cx, double cy, double r, const TDabMaskInfo& info)
{
    if (r > kMaxDotRadius || r <= 0) return;
    int side = static_cast<int>(2 * r + 2);
    NRECT box(static_cast<int>(cx - r), static_cast<int>(cy - r), side, side);
    if (!ClipRectToSize(image.Size(), box)) return;

    const int64_t R2 = Square(static_cast<int>(32 * r));
    const int X = static_cast<int>(32 * cx), Y = static_cast<int>(32 * cy);
    const int64_t inner = r > 2 ? Square(static_cast<int>(32 * (r - 2))) : 0;
    const int q = info.quality;
    const int64_t Rq2 = Square(static_cast<int>(q * r));
    const int Xq = static_cast<int>(q * cx), Yq = static_cast<int>(q * cy);
    const uint8_t value = info.value & 1;

    auto insideCount = [&](int64_t b, int64_t c) {
        return (b * b + c * c < R2) + ((b + 32) * (b + 32) + c * c < R2) +
               (b * b + (c + 32) * (c + 32) < R2) + ((b + 32) * (b + 32) + (c + 32) * (c + 32) < R2);
    };
    auto subSampled = [&](int x, int y) {
        int count = 0;
        for (int n = 0; n < q; ++n) {
            int64_t py = static_cast<int64_t>(q) * y + n - Yq;
            for (int m = 0; m < q; ++m) {
                int64_t px = static_cast<int64_t>(q) * x + m - Xq;
                count += px * px + py * py < Rq2;
            }
        }
        return q > 0 && count * 255 / (q * q) > 127;
    };

    for (int y = box.y; y < box.y + box.height; ++y) {
        for (int x = box.x; x < box.x + box.width; ++x) {
            int64_t b = 32 * x - X, c = 32 * y - Y;
            bool set;
            if (r <= 3) {
                set = subSampled(x, y);
            } else if (b * b + c * c < inner) {
                set = true;
            } else {
                int corners = insideCount(b, c);
                set = corners == 4 || (corners > 0 && subSampled(x, y));
            }
            if (set) image.SetPixel(x, y, value);
        }
    }
}

}  // namespace vorn
