#include "foundation/tile_blit.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <memory>
#include <new>
#include <type_traits>
#include <vector>

#include "foundation/bit_ops.h"
#include "foundation/coverage_rows.h"
#include "foundation/image_blit.h"
#include "foundation/pixel_blend.h"
#include "foundation/row_gather.h"
#include "foundation/row_ops32.h"
#include "foundation/row_ops8.h"
#include "foundation/row_scratch.h"
#include "foundation/scaled_blit.h"
#include "foundation/simd_lanes.h"
#include "foundation/tile_rows.h"

namespace vorn {

namespace {

// A tile blit into a plain 32-bit image with one of the row operations that
// take (descriptor, source row, source x, destination row, destination x, n).
template <class TSource, class TSourcePixel>
bool BlendIntoImage(void (*op)(const TBltDesc*, const TSourcePixel*, int, TBpp32*, int, int),
                    const TBltDesc& desc, CImage32& dst, int32_t dx, int32_t dy, const TSource& src,
                    int32_t sx, int32_t sy, int32_t w, int32_t h)
{
    if (static_cast<const void*>(&src) == static_cast<const void*>(&dst)) return false;
    return ForEachTileSourceRow(desc.mode, src, dst.Size(), TBlitRect{sx, sy, w, h, dx, dy},
                                [&](const TBlitRect& r, int32_t, int32_t y, const TSourcePixel* row) {
                                    op(&desc, row, r.sx, RowOf(dst, y), r.dx, r.width);
                                    return true;
                                });
}

// The spans of a destination row of a scaled blit over the tile columns of
// the source: destination pixel x0 + i reads the source at
// (posX + i·stepX) >> 16, as in the whole-row blit. They are the same for
// every row, so a blit works them out once. The pixels past the source's
// edge come last, at step 0.
struct TTileSpan {
    int32_t column;  // tile column read
    int64_t i0;      // first destination index
    int count;
    int32_t pos;  // 16.16 position in the tile row
    int32_t step;
};

std::vector<TTileSpan> PlanTileSpans(const TScaledBlitPlan& plan)
{
    constexpr int64_t kTileSpan = int64_t{128} << 16;
    std::vector<TTileSpan> spans;
    // First destination index whose source position reaches p.
    auto firstAt = [&](int64_t p) -> int64_t {
        if (p <= plan.posX) return 0;
        return std::min<int64_t>(plan.inside, (p - plan.posX + plan.stepX - 1) / plan.stepX);
    };
    const int64_t lastPos = plan.posX + (plan.inside - 1) * plan.stepX;
    for (int32_t c = static_cast<int32_t>(plan.posX >> 23); c <= static_cast<int32_t>(lastPos >> 23); ++c) {
        const int64_t i0 = firstAt(c * kTileSpan), i1 = firstAt((c + 1) * kTileSpan);
        if (i1 <= i0) continue;
        spans.push_back({c, i0, static_cast<int>(i1 - i0),
                         static_cast<int32_t>(plan.posX + i0 * plan.stepX - c * kTileSpan),
                         static_cast<int32_t>(plan.stepX)});
    }
    if (plan.count > plan.inside) {
        const int32_t c = plan.edge >> 23;
        spans.push_back({c, plan.inside, static_cast<int>(plan.count - plan.inside),
                         static_cast<int32_t>(plan.edge - c * kTileSpan), 0});
    }
    return spans;
}

// For each span over a present tile of source row s, f(tile row, first
// index, count, 16.16 position in the tile row, step).
template <class TTiled, class TSourcePixel, class F>
void ForEachTileSpan(const std::vector<TTileSpan>& spans, const TTiled& src, int32_t s, F&& f)
{
    const int32_t tileRow = s >> 7, rowInTile = s & 127;
    for (const TTileSpan& span : spans) {
        const auto* tile = src.PeekTile(span.column, tileRow);
        if (!tile) continue;
        f(reinterpret_cast<const TSourcePixel*>(TTiled::TileRow(tile, rowInTile)), span.i0, span.count, span.pos,
          span.step);
    }
}

// One destination row of a scaled blit taken tile by tile from source row s.
// The spans over absent tiles are left out, or, given `zeros` (a row of
// absent pixels as long as the destination row), drawn from it at a unit
// step: every stretched row operation draws each pixel from the one source
// pixel it reads, so that gives the pixels of the whole row read with its
// absent tiles as zeros.
template <class TTiled, class TSourcePixel>
void BlendScaledRowByTiles(const TBltDesc& desc, const TScaledBlitPlan& plan, const std::vector<TTileSpan>& spans,
                           const TTiled& src, int32_t s, TBpp32* out,
                           void (*op)(const TBltDesc*, const TSourcePixel*, TBpp32*, int, int, int32_t, int32_t),
                           const TSourcePixel* zeros = nullptr)
{
    const int32_t tileRow = s >> 7, rowInTile = s & 127;
    for (const TTileSpan& span : spans) {
        const int32_t x = plan.x0 + static_cast<int32_t>(span.i0);
        if (const auto* tile = src.PeekTile(span.column, tileRow))
            op(&desc, reinterpret_cast<const TSourcePixel*>(TTiled::TileRow(tile, rowInTile)), out, x, span.count,
               span.pos, span.step);
        else if (zeros)
            op(&desc, zeros, out, x, span.count, 0, kUnitStep);
    }
}

// Source row s of an enlarging scaled blit spread to the destination's
// resolution over the present tiles, so that the destination rows showing
// the same source row read it at a unit step instead of stepping through
// it again. Every stretched row operation draws each pixel from the source
// pixel it reads alone, so the result is that of BlendScaledRowByTiles.
// 1-bit rows are spread bit by bit.
template <class TTiled, class TSourcePixel>
class CSpreadRow {
public:
    static constexpr bool kBits = std::is_same<TTiled, CImageTile1>::value;

    // False when the row's buffer cannot be had.
    bool Create(int64_t count)
    {
        size = kBits ? (count + 7) / 8 : count;
        pixels.reset(new (std::nothrow) TSourcePixel[static_cast<size_t>(size)]);
        return pixels != nullptr;
    }

    // Spreads source row s unless it is the row spread last.
    void Spread(const std::vector<TTileSpan>& tileSpans, const TTiled& src, int32_t s)
    {
        if (s == spreadRow) return;
        spreadRow = s;
        spans.clear();
        if constexpr (kBits) std::fill(pixels.get(), pixels.get() + size, TSourcePixel{0});
        ForEachTileSpan<TTiled, TSourcePixel>(
            tileSpans, src, s, [&](const TSourcePixel* row, int64_t i0, int n, int32_t pos, int32_t step) {
                int64_t p = pos;
                for (int64_t i = i0; i < i0 + n; ++i, p += step) Put(i, row, static_cast<int>(p >> 16));
                spans.push_back({i0, n});
            });
    }

    // Draws the spread row onto destination row `out`.
    void Draw(const TBltDesc& desc, const TScaledBlitPlan& plan, TBpp32* out,
              void (*op)(const TBltDesc*, const TSourcePixel*, TBpp32*, int, int, int32_t, int32_t)) const
    {
        for (const TSpan& span : spans) {
            const int64_t at = kBits ? span.first >> 3 : span.first;
            const int32_t pos = kBits ? static_cast<int32_t>(span.first & 7) << 16 : 0;
            op(&desc, pixels.get() + at, out, plan.x0 + static_cast<int32_t>(span.first), span.count, pos, kUnitStep);
        }
    }

private:
    struct TSpan {
        int64_t first;
        int count;
    };

    void Put(int64_t i, const TSourcePixel* row, int x)
    {
        if constexpr (!kBits)
            pixels[i] = row[x];
        else if (TestBit(row, x))
            pixels[i >> 3] |= static_cast<TSourcePixel>(1 << (i & 7));
    }

    std::unique_ptr<TSourcePixel[]> pixels;
    int64_t size = 0;
    std::vector<TSpan> spans;
    int32_t spreadRow = -1;
};

// A scaled blit from a tiled image into a plain 32-bit image with one of the
// stretched row operations (descriptor, source row from x 0, destination row,
// destination x, count, 16.16 position, step). Source rows are read whole
// into a scratch row laid out as the image's row buffer, so positions
// address it from x 0.
// The destination may be a part of a larger image (window), the blit being
// planned against the whole.
template <class TTiled, class TSourcePixel>
bool BlendScaledRows(const TBltDesc& desc, CImage32& dst, const TDestWindow& window, double dx, double dy,
                     double dw, double dh, const TTiled& src, double sx, double sy, double sw, double sh,
                     void (*op)(const TBltDesc*, const TSourcePixel*, TBpp32*, int, int, int32_t, int32_t))
{
    TScaledBlitPlan plan;
    if (!dst.pixels) return false;
    if (!PlanScaledBlit(desc, TClipSize{src.width, src.height}, window.whole, sx, sy, sw, sh, dx, dy, dw, dh, plan) ||
        plan.count <= 0 || !NarrowPlanColumns(plan, window.x, dst.width))
        return true;
    // The rows before the part are stepped over as the whole would step.
    const int32_t firstRow = std::max(plan.firstRow, window.y);
    const int32_t endRow = std::min(plan.endRow, window.y + dst.height);
    const bool needsSource = BlendModeNeedsSource(desc.mode);
    const bool skipEmpty = BlendModeKeepsEmpty(desc.mode) && plan.stepX > 0;
    // A mode that acts where the source is empty draws its absent tiles'
    // spans from a row of zeros instead of reading the row whole.
    std::vector<TSourcePixel> zeros;
    if (!skipEmpty && plan.stepX > 0) zeros.assign(static_cast<size_t>(plan.count) + 1, TSourcePixel{0});
    // Rows are read into the thread's scratch row, so that bands of one
    // destination may be drawn from the same source on several threads.
    auto* rowPixels = static_cast<typename TTiled::TStored*>(
        ThreadScratchRow(static_cast<size_t>(src.gridColumns) * TTiled::kRowBytes));
    if (!rowPixels) return false;
    const auto* row = reinterpret_cast<const TSourcePixel*>(rowPixels);
    // An enlargement draws each source row onto several destination rows.
    CSpreadRow<TTiled, TSourcePixel> spread;
    const bool spreading = skipEmpty && plan.stepY < kUnitStep && spread.Create(plan.count);
    const std::vector<TTileSpan> tileSpans =
        skipEmpty || !zeros.empty() ? PlanTileSpans(plan) : std::vector<TTileSpan>();
    int64_t posY = plan.posY + int64_t{firstRow - plan.firstRow} * plan.stepY;
    for (int32_t y = firstRow; y < endRow; ++y, posY += plan.stepY) {
        const int64_t s64 = (posY + plan.bias) / 65536;
        if (s64 < 0 || s64 >= src.height || y < 0 || y >= window.whole.height) continue;
        const int32_t s = static_cast<int32_t>(s64);
        if (needsSource && !src.HasTilesInRowSpan(plan.srcX, s, plan.srcWidth)) continue;
        TBpp32* out = RowOf(dst, y - window.y);
        if (spreading) {
            spread.Spread(tileSpans, src, s);
            spread.Draw(desc, plan, out, op);
            continue;
        }
        if (skipEmpty || !zeros.empty()) {
            BlendScaledRowByTiles(desc, plan, tileSpans, src, s, out, op, zeros.empty() ? nullptr : zeros.data());
            continue;
        }
        // One pixel more than the span: the row may step onto the source's
        // last pixel.
        src.GetRow(rowPixels, plan.srcX, s, plan.srcWidth + 1);
        op(&desc, row, out, plan.x0, static_cast<int>(plan.inside), static_cast<int32_t>(plan.posX),
           static_cast<int32_t>(plan.stepX));
        op(&desc, row, out, plan.x0 + static_cast<int32_t>(plan.inside), static_cast<int>(plan.count - plan.inside),
           plan.edge, 0);
    }
    return true;
}

// The window of a destination that is its own whole.
TDestWindow WholeOf(const CImage32& dst)
{
    TDestWindow window;
    window.whole = dst.Size();
    return window;
}


// Row operations from a tile row into a 32-bit row, by the depth drawn.
void BlendTileRow(const TBltDesc& desc, const CImage32& tile, int y, int x, TBpp32* dst, int dstX, int n)
{
    BlendRow32(&desc, tile.pixels + y * kTileSide, x, dst, dstX, n);
}

void BlendTileRow(const TBltDesc& desc, const CImage8& tile, int y, int x, TBpp32* dst, int dstX, int n)
{
    BlendRow8To32(&desc, tile.pixels + y * kTileSide, x, dst, dstX, n);
}

void BlendTileRow(const TBltDesc& desc, const CImage1& tile, int y, int x, TBpp32* dst, int dstX, int n)
{
    BlendRow1To32(&desc, tile.GetRowAddress(y), x, dst, dstX, n);
}

// Source rows are read a tile's row at a time, tile after tile and layer
// after layer: streams too short for the processor to foresee. So the blends
// fetch one row ahead what they read next: the row of the next tile (tile by
// tile), the next space row's source (a reducing level space).
template <class TTiled>
inline void PrefetchTileRow(const TTiled& src, int32_t column, int32_t sourceRow)
{
    const auto* tile = src.PeekTile(column, sourceRow / kTileSide);
    if (!tile) return;
    const auto* bytes = reinterpret_cast<const char*>(TTiled::TileRow(tile, sourceRow % kTileSide));
    for (int32_t k = 0; k < TTiled::kRowBytes; k += 64) __builtin_prefetch(bytes + k);
}

// The columns [a0, a1) of level tile `column` narrowed to the quarters that
// may hold something along a row; false where none is left.
inline bool NarrowToQuarters(uint8_t quarters, int32_t column, int32_t& a0, int32_t& a1)
{
    const int32_t middle = column * kTileSide + kHalfTile;
    if (!(quarters & CFinerTiles::kLeft)) a0 = std::max(a0, middle);
    if (!(quarters & CFinerTiles::kRight)) a1 = std::min(a1, middle);
    return a1 > a0;
}

// A whole tiled image into a plain image, tile by tile (BlendTilesIntoImage).
template <class TTiled>
void BlendByTiles(const TBltDesc& desc, CImage32& target, int dx, int dy, const TTiled& image,
                  const CFinerTiles& finer)
{
    TBlitRect r;
    r.width = image.width;
    r.height = image.height;
    r.dx = dx;
    r.dy = dy;
    if (!ClipBlitRects(TClipSize{image.width, image.height}, target.Size(), r)) return;
    const int cFirst = r.sx / kTileSide, cLast = (r.sx + r.width - 1) / kTileSide;
    const int rFirst = r.sy / kTileSide, rLast = (r.sy + r.height - 1) / kTileSide;
    for (int row = rFirst; row <= rLast; ++row) {
        const int y0 = std::max(r.sy, row * kTileSide), y1 = std::min(r.sy + r.height, row * kTileSide + kTileSide);
        for (int col = cFirst; col <= cLast; ++col) {
            const auto* tile = image.PeekTile(col, row);
            if (!tile) continue;
            for (int h = 0; h < 2; ++h) {
                const int top = row * kTileSide + h * kHalfTile;
                const int h0 = std::max(y0, top), h1 = std::min(y1, top + kHalfTile);
                int x0 = std::max(r.sx, col * kTileSide), x1 = std::min(r.sx + r.width, col * kTileSide + kTileSide);
                if (h1 <= h0 || !NarrowToQuarters(finer.RowQuarters(col, top), col, x0, x1)) continue;
                for (int sy = h0; sy < h1; ++sy) {
                    if (col < cLast) PrefetchTileRow(image, col + 1, sy);
                    TBpp32* dst = target.pixels + static_cast<size_t>(r.dy + sy - r.sy) * target.width;
                    BlendTileRow(desc, *tile, sy - row * kTileSide, x0 - col * kTileSide, dst, r.dx + x0 - r.sx,
                                 x1 - x0);
                }
            }
        }
    }
}

}  // namespace

bool BlendTileTile8(const TBltDesc8& desc, CImageTile8& dst, int32_t dx, int32_t dy, const CImageTile8& src,
                    int32_t sx, int32_t sy, int32_t w, int32_t h)
{
    return dst.BlendTile(desc, dx, dy, src, sx, sy, w, h);
}

bool BlendTileTile8(const TBltDesc8& desc, CImageTile8& dst, int32_t dx, int32_t dy, const CImageTile8& src)
{
    return dst.BlendTile(desc, dx, dy, src);
}

bool BlendTile8IntoTile32(const TBltDesc& desc, CImageTile32& dst, int32_t dx, int32_t dy,
                          const CImageTile8& src, int32_t sx, int32_t sy, int32_t w, int32_t h)
{
    return BlendTileRows(&BlendRow8To32, desc, dst, dx, dy, src, sx, sy, w, h);
}

bool BlendTile8IntoTile32(const TBltDesc& desc, CImageTile32& dst, int32_t dx, int32_t dy,
                          const CImageTile8& src)
{
    return BlendTile8IntoTile32(desc, dst, dx, dy, src, 0, 0, src.width, src.height);
}

bool BlendTile1IntoTile32(const TBltDesc& desc, CImageTile32& dst, int32_t dx, int32_t dy,
                          const CImageTile1& src, int32_t sx, int32_t sy, int32_t w, int32_t h)
{
    return BlendTileRows(&BlendRow1To32, desc, dst, dx, dy, src, sx, sy, w, h);
}

bool BlendTile1IntoTile32(const TBltDesc& desc, CImageTile32& dst, int32_t dx, int32_t dy,
                          const CImageTile1& src)
{
    return BlendTile1IntoTile32(desc, dst, dx, dy, src, 0, 0, src.width, src.height);
}

bool ConvertTile32IntoTile8(const TBltDesc8& desc, CImageTile8& dst, int32_t dx, int32_t dy,
                            const CImageTile32& src, int32_t sx, int32_t sy, int32_t w, int32_t h)
{
    return BlendTileRows(&ConvertRow32To8, desc, dst, dx, dy, src, sx, sy, w, h);
}

bool ConvertTile32IntoTile8(const TBltDesc8& desc, CImageTile8& dst, int32_t dx, int32_t dy,
                            const CImageTile32& src)
{
    return ConvertTile32IntoTile8(desc, dst, dx, dy, src, 0, 0, src.width, src.height);
}

bool BlendTileImage32(const TBltDesc& desc, CImage32& dst, int32_t dx, int32_t dy, const CImageTile32& src,
                      int32_t sx, int32_t sy, int32_t w, int32_t h)
{
    return BlendIntoImage(&BlendRow32, desc, dst, dx, dy, src, sx, sy, w, h);
}

bool BlendTileImage32(const TBltDesc& desc, CImage32& dst, int32_t dx, int32_t dy, const CImageTile32& src)
{
    return BlendTileImage32(desc, dst, dx, dy, src, 0, 0, src.width, src.height);
}

bool BlendTileImage8(const TBltDesc& desc, CImage32& dst, int32_t dx, int32_t dy, const CImageTile8& src,
                     int32_t sx, int32_t sy, int32_t w, int32_t h)
{
    return BlendIntoImage(&BlendRow8To32, desc, dst, dx, dy, src, sx, sy, w, h);
}

bool BlendTileImage8(const TBltDesc& desc, CImage32& dst, int32_t dx, int32_t dy, const CImageTile8& src)
{
    return BlendTileImage8(desc, dst, dx, dy, src, 0, 0, src.width, src.height);
}

bool BlendTileImage1(const TBltDesc& desc, CImage32& dst, int32_t dx, int32_t dy, const CImageTile1& src,
                     int32_t sx, int32_t sy, int32_t w, int32_t h)
{
    return BlendIntoImage(&BlendRow1To32, desc, dst, dx, dy, src, sx, sy, w, h);
}

bool BlendTileImage1(const TBltDesc& desc, CImage32& dst, int32_t dx, int32_t dy, const CImageTile1& src)
{
    return BlendTileImage1(desc, dst, dx, dy, src, 0, 0, src.width, src.height);
}

namespace {

#if VORN_HAVE_AVX2
// GatherColumns' eight-pixel form: the pixels it took from the start.
VORN_AVX2 size_t GatherColumnsAvx2(const TBpp32* row, int32_t width, const int32_t* columns, size_t n, TBpp32* to)
{
    constexpr int32_t kReach = 16;
    const __m256i last = _mm256_set1_epi32(kReach - 1), seven = _mm256_set1_epi32(7);
    size_t i = 0;
    for (; i + 8 <= n; i += 8) {
        const int32_t base = columns[i];
        const __m256i offsets = _mm256_sub_epi32(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(columns + i)),
                                                 _mm256_set1_epi32(base));
        // Offsets outside 0 .. 15, or a load past the row: one by one.
        const __m256i outside =
            _mm256_or_si256(_mm256_cmpgt_epi32(offsets, last), _mm256_cmpgt_epi32(_mm256_setzero_si256(), offsets));
        if (base + kReach > width || !_mm256_testz_si256(outside, outside)) {
            for (size_t k = i; k < i + 8; ++k) to[k] = row[columns[k]];
            continue;
        }
        const __m256i low = _mm256_permutevar8x32_epi32(Load8(row + base), offsets);
        const __m256i high = _mm256_permutevar8x32_epi32(Load8(row + base + 8), offsets);
        Store8(to + i, _mm256_blendv_epi8(low, high, _mm256_cmpgt_epi32(offsets, seven)));
    }
    return i;
}
#endif

// to[i] = row[columns[i]] for i < n, of a space row `width` pixels wide.
// Where eight consecutive columns lie within sixteen pixels of the first
// (every reduction's, which step by one or two), they are picked from two
// loads by lane permutes at level 4.
void GatherColumns(const TBpp32* row, int32_t width, const int32_t* columns, size_t n, TBpp32* to)
{
    size_t i = 0;
#if VORN_HAVE_AVX2
    if (UseAvx2Blends()) i = GatherColumnsAvx2(row, width, columns, n, to);
#else
    (void)width;
#endif
    for (; i < n; ++i) to[i] = row[columns[i]];
}

// What a level space's columns that no destination pixel reads hold.
constexpr TBpp32 kOpaqueBlack = 0xFF000000;

// The cell of a checker that pixel v lies in, cells of `side` from `origin`.
int32_t CellOf(int32_t v, int32_t origin, int32_t side)
{
    const int32_t d = v - origin;
    return d >= 0 ? d / side : -((side - 1 - d) / side);
}

}  // namespace

bool CLevelSpace::Plan(const TBltDesc& desc, const TDestWindow& window, TClipSize part, double dx, double dy,
                       double dw, double dh, TClipSize src)
{
    planned = holding = refused = false;
    if (!PlanScaledBlit(desc, src, window.whole, 0, 0, src.width, src.height, dx, dy, dw, dh, plan) ||
        plan.count <= 0 || !NarrowPlanColumns(plan, window.x, part.width))
        return false;
    enlarging = plan.stepX < kUnitStep;
    PlanRows(window, part, src.height);
    if (groups.empty()) return false;
    PlanColumns();
    if (!pixels.Create(kinds * kindWidth, static_cast<int32_t>(groups.size()))) return false;
    key = TKey{desc.scaleBias, dx, dy, dw, dh, src};
    return planned = true;
}

void CLevelSpace::PlanRows(const TDestWindow& window, TClipSize part, int32_t sourceHeight)
{
    // The rows the blit draws, stepped as BlendScaledRows steps them.
    groups.clear();
    const int32_t firstRow = std::max(plan.firstRow, window.y), endRow = std::min(plan.endRow, window.y + part.height);
    int64_t posY = plan.posY + int64_t{firstRow - plan.firstRow} * plan.stepY;
    for (int32_t y = firstRow; y < endRow; ++y, posY += plan.stepY) {
        const int64_t s = (posY + plan.bias) / 65536;
        if (s < 0 || s >= sourceHeight || y < 0 || y >= window.whole.height) continue;
        const int32_t row = y - window.y;
        const int32_t cellRow = under.side > 0 ? CellOf(row, under.y, under.side) : 0;
        if (!groups.empty()) {
            TRowGroup& last = groups.back();
            if (last.sourceRow == s && last.cellRow == cellRow && last.first + last.count == row) {
                ++last.count;
                continue;
            }
        }
        groups.push_back(TRowGroup{row, 1, static_cast<int32_t>(s), cellRow});
    }
}

void CLevelSpace::PlanColumns()
{
    first = static_cast<int32_t>((plan.inside > 0 ? plan.posX : plan.edge) >> 16);
    insideWidth = plan.inside > 0
                      ? static_cast<int32_t>(((plan.posX + (plan.inside - 1) * plan.stepX) >> 16) - first + 1)
                      : 0;
    const int64_t past = plan.count - plan.inside;
    kindWidth = insideWidth + static_cast<int32_t>(enlarging ? std::min<int64_t>(past, 1) : past);
    kinds = enlarging && under.side > 0 ? 2 : 1;
    columns.resize(static_cast<size_t>(plan.count));
    int64_t p = plan.posX;
    for (int64_t i = 0; i < plan.count; ++i, p += plan.stepX) {
        const int32_t kind = kinds > 1 ? CellOf(plan.x0 + static_cast<int32_t>(i), under.x, under.side) & 1 : 0;
        const int32_t column = i < plan.inside ? static_cast<int32_t>((p >> 16) - first)
                                               : insideWidth + (enlarging ? 0 : static_cast<int32_t>(i - plan.inside));
        columns[static_cast<size_t>(i)] = kind * kindWidth + column;
    }
}

bool CLevelSpace::Gather(const CImage32& part, const TRowGroup& group, TBpp32* row) const
{
    const size_t n = columns.size();
    const TBpp32* from = PartRow(part, group);
    // The columns no destination pixel reads are blended too: they start
    // opaque, as what a view composes is, so that the row operations' runs
    // over opaque pixels hold there. (A row taken from a like one takes
    // them with it.)
    std::fill(row, row + pixels.width, kOpaqueBlack);
    for (size_t i = 0; i < n; ++i) row[columns[i]] = from[i];
    // Every pixel a space pixel stands for must be the one it holds.
    if (enlarging)
        for (size_t i = 0; i < n; ++i)
            if (from[i] != row[columns[i]]) return false;
    return true;
}

bool CLevelSpace::RowsAlike(const CImage32& part, const TRowGroup& group) const
{
    const TBpp32* from = PartRow(part, group);
    for (int32_t k = 1; k < group.count; ++k)
        if (std::memcmp(from + static_cast<size_t>(k) * part.width, from, columns.size() * sizeof(TBpp32)) != 0)
            return false;
    return true;
}

bool CLevelSpace::Enter(const CImage32& part)
{
    if (!planned || refused) return false;
    if (holding) return true;
    // A part's rows repeat (the paper's two kinds of row, before anything
    // is drawn): a row like one of the last two rows gathered takes its
    // space row, which the columns make alike, with no gather.
    const size_t n = columns.size();
    size_t recent[2] = {SIZE_MAX, SIZE_MAX};
    for (size_t r = 0; r < groups.size(); ++r) {
        const TBpp32* from = PartRow(part, groups[r]);
        TBpp32* row = pixels.pixels + r * pixels.width;
        const size_t* like = std::find_if(std::begin(recent), std::end(recent), [&](size_t g) {
            return g != SIZE_MAX && std::memcmp(PartRow(part, groups[g]), from, n * sizeof(TBpp32)) == 0;
        });
        const bool taken = like != std::end(recent);
        if (taken)
            std::memcpy(row, pixels.pixels + *like * pixels.width, pixels.width * sizeof(TBpp32));
        if ((!taken && !Gather(part, groups[r], row)) || !RowsAlike(part, groups[r])) {
            refused = true;
            return false;
        }
        if (taken) continue;
        recent[1] = recent[0];
        recent[0] = r;
    }
    return holding = true;
}

void CLevelSpace::Leave(CImage32& part)
{
    if (!holding) return;
    holding = false;
    const size_t n = columns.size();
    for (size_t r = 0; r < groups.size(); ++r) {
        const TBpp32* row = pixels.pixels + r * pixels.width;
        TBpp32* to = part.pixels + static_cast<size_t>(groups[r].first) * part.width + plan.x0;
        GatherColumns(row, pixels.width, columns.data(), n, to);
        for (int32_t k = 1; k < groups[r].count; ++k)
            std::memcpy(to + static_cast<size_t>(k) * part.width, to, n * sizeof(TBpp32));
    }
}

template <class TTiled>
void CLevelSpace::PrefetchSpan(const TTileSpan& span, int32_t inTile)
{
    const uint8_t* row = span.tile + inTile * TTiled::kRowBytes;
    const int32_t from = (span.x0 - span.tileX) * TTiled::kRowBytes / kTileSide;
    const int32_t to = (span.x1 - span.tileX) * TTiled::kRowBytes / kTileSide;
    for (int32_t k = from; k < to; k += 64) __builtin_prefetch(row + k);
}

template <class TTiled>
void CLevelSpace::CollectSpans(const TTiled& src, const CFinerTiles& finer, int32_t sourceRow,
                               std::vector<TTileSpan>& spans) const
{
    spans.clear();
    for (int32_t c = first / kTileSide; insideWidth > 0 && c <= (first + insideWidth - 1) / kTileSide; ++c) {
        const auto* tile = src.PeekTile(c, sourceRow / kTileSide);
        if (!tile) continue;
        int32_t x0 = std::max(first, c * kTileSide), x1 = std::min(first + insideWidth, c * kTileSide + kTileSide);
        if (NarrowToQuarters(finer.RowQuarters(c, sourceRow), c, x0, x1))
            spans.push_back(TTileSpan{TTiled::TileRow(tile, 0), c * kTileSide, x0, x1});
    }
}

template <class TTiled, class TSourcePixel>
void CLevelSpace::BlendRows(const TBltDesc& desc, const TTiled& src, const CFinerTiles& finer,
                            void (*op)(const TBltDesc*, const TSourcePixel*, TBpp32*, int, int, int32_t, int32_t),
                            void (*unit)(const TBltDesc*, const TSourcePixel*, int, TBpp32*, int, int))
{
    if (!holding) return;
    const bool needsSource = BlendModeNeedsSource(desc.mode), skipEmpty = BlendModeKeepsEmpty(desc.mode);
    const int edgeCount = kindWidth - insideWidth;
    auto* scratch = static_cast<typename TTiled::TStored*>(
        ThreadScratchRow(static_cast<size_t>(src.gridColumns) * TTiled::kRowBytes));
    if (!scratch) return;
    // The spans of the half the rows lie in, and of the half the next row
    // lies in once it is fetched from another one.
    std::vector<TTileSpan>& spans = spanScratch[0];
    std::vector<TTileSpan>& aheadSpans = spanScratch[1];
    int32_t spansHalf = -1, aheadHalf = -1;
    // The source row last fetched ahead: a row no earlier one fetched (the
    // first, or one after a row of absent tiles) has all its spans fetched
    // at once, so that their reads overlap instead of waiting one by one.
    int32_t fetchedRow = -1;
    // Where rows are read whole, whether the span holds tiles is asked once
    // per row of tiles: a small part of a many-layer compose is mostly rows
    // of absent tiles. Tile by tile, the half's spans tell it.
    int32_t askedTileRow = -1;
    bool rowHasTiles = false;
    for (size_t r = 0; r < groups.size(); ++r) {
        const int32_t s = groups[r].sourceRow;
        TBpp32* const spaceRow = pixels.pixels + r * pixels.width;
        if (!skipEmpty) {
            if (needsSource && s / kTileSide != askedTileRow) {
                askedTileRow = s / kTileSide;
                rowHasTiles = src.HasTilesInRowSpan(plan.srcX, s, plan.srcWidth);
            }
            if (needsSource && !rowHasTiles) continue;
            src.GetRow(scratch, plan.srcX, s, plan.srcWidth + 1);
            const auto* row = reinterpret_cast<const TSourcePixel*>(scratch);
            for (int32_t kind = 0; kind < kinds; ++kind) {
                TBpp32* out = spaceRow + kind * kindWidth;
                op(&desc, row, out, 0, insideWidth, first << 16, kUnitStep);
                op(&desc, row, out, insideWidth, edgeCount, plan.edge, 0);
            }
            continue;
        }
        // Tile by tile, absent tiles and empty quarters left out: the spans
        // hold for the rows of one half of a tile row.
        const int32_t tileRow = s / kTileSide, inTile = s % kTileSide, half = s / kHalfTile;
        if (half != spansHalf) {
            if (half == aheadHalf)
                spans.swap(aheadSpans);
            else
                CollectSpans(src, finer, s, spans);
            spansHalf = half;
            aheadHalf = -1;
        }
        if (spans.empty() && edgeCount <= 0) continue;
        // (An enlargement reads few source rows, each for many space rows.)
        const int32_t ahead = !enlarging && r + 1 < groups.size() ? groups[r + 1].sourceRow : -1;
        if (!enlarging && s != fetchedRow)
            for (const TTileSpan& span : spans) PrefetchSpan<TTiled>(span, inTile);
        // The next row in this half is fetched span by span as this row is
        // blended; one in the next half, from that half's spans, before.
        const bool fetch = ahead >= 0 && ahead / kHalfTile == half;
        if (ahead >= 0 && !fetch) {
            if (aheadHalf != ahead / kHalfTile) CollectSpans(src, finer, ahead, aheadSpans);
            aheadHalf = ahead / kHalfTile;
            for (const TTileSpan& span : aheadSpans) PrefetchSpan<TTiled>(span, ahead % kTileSide);
        }
        fetchedRow = ahead;
        for (const TTileSpan& span : spans) {
            if (fetch) PrefetchSpan<TTiled>(span, ahead % kTileSide);
            const auto* row = reinterpret_cast<const TSourcePixel*>(span.tile + inTile * TTiled::kRowBytes);
            for (int32_t kind = 0; kind < kinds; ++kind)
                unit(&desc, row, span.x0 - span.tileX, spaceRow + kind * kindWidth, span.x0 - first,
                     span.x1 - span.x0);
        }
        const int32_t c = plan.edge >> 16 >> 7;
        if (edgeCount <= 0) continue;
        if (const auto* tile = src.PeekTile(c, tileRow))
            for (int32_t kind = 0; kind < kinds; ++kind)
                op(&desc, reinterpret_cast<const TSourcePixel*>(TTiled::TileRow(tile, inTile)),
                   spaceRow + kind * kindWidth, insideWidth, edgeCount, plan.edge - (c * kTileSide << 16), 0);
    }
}

void CLevelSpace::Blend(const TBltDesc& desc, const CImageTile32& src, const CFinerTiles& finer)
{
    BlendRows(desc, src, finer, &BlendRow32Scaled, UnitStepRow32(desc));
}

void CLevelSpace::Blend(const TBltDesc& desc, const CImageTile8& src, const CFinerTiles& finer)
{
    BlendRows(desc, src, finer, &BlendRow8To32Scaled, UnitStepRow8To32(desc));
}

void CLevelSpace::Blend(const TBltDesc& desc, const CImageTile1& src, const CFinerTiles& finer)
{
    BlendRows(desc, src, finer, &BlendRow1To32Scaled, UnitStepRow1To32(desc));
}

bool CopyTileImage32At(CImage32& dst, int32_t dx, int32_t dy, const CImageTile32& src)
{
    return BlendTileImage32(TBltDesc(), dst, dx, dy, src);
}

bool BlendTileImage32Scaled(const TBltDesc& desc, CImage32& dst, double dx, double dy, double dw, double dh,
                            const CImageTile32& src, double sx, double sy, double sw, double sh)
{
    return BlendScaledRows(desc, dst, WholeOf(dst), dx, dy, dw, dh, src, sx, sy, sw, sh, &BlendRow32Scaled);
}

bool BlendTileImage32Scaled(const TBltDesc& desc, CImage32& dst, double dx, double dy, double dw, double dh,
                            const CImageTile32& src)
{
    return BlendTileImage32Scaled(desc, dst, dx, dy, dw, dh, src, 0, 0, src.width, src.height);
}

bool BlendTileImage8Scaled(const TBltDesc& desc, CImage32& dst, double dx, double dy, double dw, double dh,
                           const CImageTile8& src, double sx, double sy, double sw, double sh)
{
    return BlendScaledRows(desc, dst, WholeOf(dst), dx, dy, dw, dh, src, sx, sy, sw, sh, &BlendRow8To32Scaled);
}

bool BlendTileImage1Scaled(const TBltDesc& desc, CImage32& dst, double dx, double dy, double dw, double dh,
                           const CImageTile1& src, double sx, double sy, double sw, double sh)
{
    return BlendScaledRows(desc, dst, WholeOf(dst), dx, dy, dw, dh, src, sx, sy, sw, sh, &BlendRow1To32Scaled);
}

void BlendTilesIntoImage(const TBltDesc& desc, CImage32& dst, int32_t dx, int32_t dy, const CImageTile32& src,
                         const CFinerTiles& finer)
{
    BlendByTiles(desc, dst, dx, dy, src, finer);
}

void BlendTilesIntoImage(const TBltDesc& desc, CImage32& dst, int32_t dx, int32_t dy, const CImageTile8& src,
                         const CFinerTiles& finer)
{
    BlendByTiles(desc, dst, dx, dy, src, finer);
}

void BlendTilesIntoImage(const TBltDesc& desc, CImage32& dst, int32_t dx, int32_t dy, const CImageTile1& src,
                         const CFinerTiles& finer)
{
    BlendByTiles(desc, dst, dx, dy, src, finer);
}

void DrawWholeTileImage(const TBltDesc& desc, CImage32& dst, int32_t dx, int32_t dy, const CImageTile32& src,
                        const CFinerTiles& finer)
{
    if (BlendModeKeepsEmpty(desc.mode))
        BlendTilesIntoImage(desc, dst, dx, dy, src, finer);
    else
        BlendTileImage32(desc, dst, dx, dy, src);
}

void DrawWholeTileImage(const TBltDesc& desc, CImage32& dst, int32_t dx, int32_t dy, const CImageTile8& src,
                        const CFinerTiles& finer)
{
    if (BlendModeKeepsEmpty(desc.mode))
        BlendTilesIntoImage(desc, dst, dx, dy, src, finer);
    else
        BlendTileImage8(desc, dst, dx, dy, src);
}

void DrawWholeTileImage(const TBltDesc& desc, CImage32& dst, int32_t dx, int32_t dy, const CImageTile1& src,
                        const CFinerTiles& finer)
{
    if (BlendModeKeepsEmpty(desc.mode))
        BlendTilesIntoImage(desc, dst, dx, dy, src, finer);
    else
        BlendTileImage1(desc, dst, dx, dy, src);
}

void DrawWholeTileImageScaled(const TBltDesc& desc, CImage32& dst, double dx, double dy, double dw, double dh,
                              const CImageTile32& src)
{
    BlendTileImage32Scaled(desc, dst, dx, dy, dw, dh, src, 0, 0, src.width, src.height);
}

void DrawWholeTileImageScaled(const TBltDesc& desc, CImage32& dst, double dx, double dy, double dw, double dh,
                              const CImageTile8& src)
{
    BlendTileImage8Scaled(desc, dst, dx, dy, dw, dh, src, 0, 0, src.width, src.height);
}

void DrawWholeTileImageScaled(const TBltDesc& desc, CImage32& dst, double dx, double dy, double dw, double dh,
                              const CImageTile1& src)
{
    BlendTileImage1Scaled(desc, dst, dx, dy, dw, dh, src, 0, 0, src.width, src.height);
}

void DrawWholeTileImageScaled(const TBltDesc& desc, CImage32& part, const TDestWindow& window, double dx, double dy,
                              double dw, double dh, const CImageTile32& src)
{
    BlendScaledRows(desc, part, window, dx, dy, dw, dh, src, 0, 0, src.width, src.height, &BlendRow32Scaled);
}

void DrawWholeTileImageScaled(const TBltDesc& desc, CImage32& part, const TDestWindow& window, double dx, double dy,
                              double dw, double dh, const CImageTile8& src)
{
    BlendScaledRows(desc, part, window, dx, dy, dw, dh, src, 0, 0, src.width, src.height, &BlendRow8To32Scaled);
}

void DrawWholeTileImageScaled(const TBltDesc& desc, CImage32& part, const TDestWindow& window, double dx, double dy,
                              double dw, double dh, const CImageTile1& src)
{
    BlendScaledRows(desc, part, window, dx, dy, dw, dh, src, 0, 0, src.width, src.height, &BlendRow1To32Scaled);
}

}  // namespace vorn
