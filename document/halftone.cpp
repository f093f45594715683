#include "document/halftone.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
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

// The largest s with s * s <= v, for v >= 0.
int64_t IntegerSqrt(int64_t v)
{
    int64_t s = static_cast<int64_t>(std::sqrt(static_cast<double>(v)));
    while (s > 0 && s * s > v) --s;
    while ((s + 1) * (s + 1) <= v) ++s;
    return s;
}

// Visits every pixel of a width x height image that a disc covers: whole
// pixels are decided by their corners in 1/32 pixel, rim pixels (and every
// pixel of a disc of radius 3 or less) by q x q sub-samples, of which more
// than half must lie inside.
template <class TVisit>
void ForEachDotPixel(int width, int height, double cx, double cy, double r, int q, TVisit visit)
{
    if (r > kMaxDotRadius || r <= 0) return;
    const int side = static_cast<int>(2 * r + 2);
    NRECT box(static_cast<int>(cx - r), static_cast<int>(cy - r), side, side);
    if (!ClipRectToSize(TClipSize{width, height}, box)) return;

    const int64_t R2 = Square(static_cast<int>(32 * r));
    const int X = static_cast<int>(32 * cx), Y = static_cast<int>(32 * cy);
    const int64_t inner = r > 2 ? Square(static_cast<int>(32 * (r - 2))) : 0;
    const int64_t Rq2 = Square(static_cast<int>(q * r));
    const int Xq = static_cast<int>(q * cx), Yq = static_cast<int>(q * cy);

    auto cornersInside = [&](int64_t b, int64_t c) {
        return (b * b + c * c < R2) + ((b + 32) * (b + 32) + c * c < R2) + (b * b + (c + 32) * (c + 32) < R2) +
               ((b + 32) * (b + 32) + (c + 32) * (c + 32) < R2);
    };
    // Per sub-row, the run of sub-columns px with px^2 < Rq^2 - py^2 is
    // counted at once.
    auto subSampled = [&](int x, int y) {
        if (q <= 0) return false;
        const int64_t first = static_cast<int64_t>(q) * x - Xq, last = first + q - 1;
        int64_t count = 0;
        for (int n = 0; n < q; ++n) {
            const int64_t py = static_cast<int64_t>(q) * y + n - Yq;
            const int64_t room = Rq2 - py * py;
            if (room <= 0) continue;
            const int64_t s = IntegerSqrt(room - 1);  // |px| <= s exactly when px^2 < room
            const int64_t lo = std::max(first, -s), hi = std::min(last, s);
            if (hi >= lo) count += hi - lo + 1;
        }
        return count * 255 / (static_cast<int64_t>(q) * q) > 127;
    };

    for (int y = box.y; y < box.y + box.height; ++y) {
        for (int x = box.x; x < box.x + box.width; ++x) {
            const int64_t b = 32 * x - X, c = 32 * y - Y;
            bool set;
            if (r <= 3) {
                set = subSampled(x, y);
            } else if (b * b + c * c < inner) {
                set = true;
            } else {
                const int corners = cornersInside(b, c);
                set = corners == 4 || (corners > 0 && subSampled(x, y));
            }
            if (set) visit(x, y);
        }
    }
}

// Radius of candidate i for cell size a: from 0 up to 10 % beyond the half
// diagonal of the cell, so that the last candidates fill the whole cell.
double CandidateRadius(int a, int i)
{
    long double r = a * (std::sqrt(2.0L) * (i * (1.0L / 1023)) * 0.5L) * 1.1L;
    return static_cast<double>(r);
}

constexpr int kDotQuality = 20;

// Renders one 128 x 128 tile of halftone bits from 8-bit coverage: the bit at
// (x, y) is the bit of the value's pattern at (x mod side, y mod side).
// False when no bit is set. Every pattern of a screen is side x side with one
// row stride, so a row of the tile reads the same byte row of each pattern.
bool RenderHalftoneTile(const CImage8& coverage, const CHalftoneData& screen, int originX, int originY,
                        uint8_t (&bits)[kTileSide][kTileSide / 8])
{
    const CImage1* patterns = screen.tilePatterns.get();
    const int side = patterns[0].width;
    const size_t stride = static_cast<size_t>(patterns[0].stride);
    bool any = false;
    for (int k = 0; k < kTileSide; ++k) {
        const uint8_t* values = coverage.pixels + k * coverage.width;
        const size_t row = static_cast<size_t>((originY + k) % side) * stride;
        int px = originX % side;
        for (int b = 0; b < kTileSide / 8; ++b) {
            unsigned byte = 0;
            for (int j = 0; j < 8; ++j) {
                byte |= ((patterns[values[8 * b + j]].bits[row + (px >> 3)] >> (px & 7)) & 1u) << j;
                if (++px == side) px = 0;
            }
            bits[k][b] = static_cast<uint8_t>(byte);
            any |= byte != 0;
        }
    }
    return any;
}

}  // namespace

void CHalftoneData::Free()
{
    levelPatterns.reset();
    tilePatterns.reset();
}

bool CHalftoneData::Allocate()
{
    levelPatterns.reset(new CImage1[kLevelCount]);
    tilePatterns.reset(new CImage1[kTileCount]);
    bool made = true;
    for (int i = 0; i < kLevelCount; ++i) made = levelPatterns[i].Create(0, 0) && made;
    for (int i = 0; i < kTileCount; ++i) made = tilePatterns[i].Create(0, 0) && made;
    return made;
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
    if (Allocate() && Generate(a)) return true;
    Free();
    return false;
}

bool CHalftoneData::Generate(int a)
{
    if (a < kMinCell) a = kMinCell;
    if (a > kMaxCell) a = kMaxCell;
    if (!HasPatterns() && !Allocate()) return false;

    // Candidate discs of growing radius; only their coverage is kept (the
    // chosen ones are drawn below), so memory stays that of the patterns.
    const double cx = a * 0.5 + 0.25;
    const double cy = a * 0.5 + 0.16666666666666666;
    std::vector<double> coverage(kCandidateCount);
    for (int i = 0; i < kCandidateCount; ++i) {
        int64_t covered = 0;
        ForEachDotPixel(a, a, cx, cy, CandidateRadius(a, i), kDotQuality, [&](int, int) { ++covered; });
        coverage[i] = static_cast<double>(covered) / (a * a);
    }

    // Each level takes the candidate nearest its coverage; among equal
    // distances the smallest disc.
    TDabMaskInfo dot;
    dot.value = 1;
    dot.quality = kDotQuality;
    for (int p = 0; p < kLevelCount; ++p) {
        const double target = p * 0.007874015748031496;
        double best = 9999999.0;
        int chosen = 0;
        for (int i = 0; i < kCandidateCount; ++i) {
            const double distance = std::fabs(coverage[i] - target);
            if (distance < best) {
                best = distance;
                chosen = i;
            }
        }
        CImage1& level = levelPatterns[p];
        if (!level.Create(a, a)) return false;
        level.Fill(0);
        DrawDot1(level, cx, cy, CandidateRadius(a, chosen), dot);
    }

    // Tiles: the two diagonal cells grow their dots until full, then the two
    // other cells fill from their corners inwards (ink XOR the level dot).
    TBltDesc8 copy, invert;
    invert.mode = kBlitXor;
    for (int v = 0; v < kTileCount; ++v) {
        CImage1& tile = tilePatterns[v];
        if (!tile.Create(2 * a, 2 * a)) return false;
        tile.Fill(0);
        if (v <= 127) {
            BlendImage1(tile, copy, 0, 0, levelPatterns[v]);
            BlendImage1(tile, copy, a, a, levelPatterns[v]);
        } else {
            tile.FillRect(0, 0, 2 * a, 2 * a, 1);
            BlendImage1(tile, invert, a, 0, levelPatterns[255 - v]);
            BlendImage1(tile, invert, 0, a, levelPatterns[255 - v]);
        }
    }
    return true;
}

void DrawDot1(CImage1& image, double cx, double cy, double r, const TDabMaskInfo& info)
{
    const uint8_t value = info.value & 1;
    ForEachDotPixel(image.width, image.height, cx, cy, r, info.quality,
                    [&](int x, int y) { image.SetPixel(x, y, value); });
}

bool ScreenCoverageTiles(const CImageTile8& coverage, const CHalftoneData& screen, const NRECT& rect, CImageTile1& bits)
{
    if (!screen.HasPatterns() || bits.width != coverage.width || bits.height != coverage.height) return true;
    bool whole = true;
    NRECT r = rect;
    r.AlignToGrid(kTileSide);
    const int c0 = std::max(r.x / kTileSide, 0), r0 = std::max(r.y / kTileSide, 0);
    const int c1 = std::min((r.x + r.width) / kTileSide, coverage.gridColumns);
    const int r1 = std::min((r.y + r.height) / kTileSide, coverage.gridRows);
    uint8_t rows[kTileSide][kTileSide / 8];
    for (int row = r0; row < r1; ++row) {
        for (int col = c0; col < c1; ++col) {
            // Coverage an open kept packed is screened without being kept.
            const CImage8* values = coverage.PeekTileOnce(col, row);
            if (!values) {
                if (coverage.HasTile(col, row))
                    whole = false;
                else
                    bits.FreeTile(col, row);
                continue;
            }
            bool any = RenderHalftoneTile(*values, screen, col * kTileSide, row * kTileSide, rows);
            CImage1* target = any ? bits.GetTile(col, row) : bits.PeekTile(col, row);
            if (!target) {
                whole = whole && !any;
                continue;
            }
            for (int k = 0; k < kTileSide; ++k) std::memcpy(target->GetRowAddress(k), rows[k], kTileSide / 8);
        }
    }
    return whole;
}

}  // namespace vorn
