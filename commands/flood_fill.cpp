#include "commands/flood_fill.h"

#include <algorithm>
#include <deque>

#include "document/manga_engine.h"
#include "foundation/debug_assert.h"
#include "foundation/pixel.h"

namespace vorn {

namespace {

// Every this many seeds taken the fill reports to its progress callback.
constexpr size_t kSeedsPerReport = 256;
// Every tiled image has tiles of this many pixels a side.
constexpr int32_t kTileMask = CImageTile8::kMask;

struct TSeed {
    int32_t x, y;
};

// Reads one row of a tiled image pixel by pixel, keeping the tile of the
// last pixel read. Absent tiles read as 0.
template <class TTiled>
class CTileRowReader {
public:
    CTileRowReader(const TTiled& image, int32_t y) : image(image), y(y) {}

    uint32_t Get(int32_t x)
    {
        Seek(x);
        if (!bytes) return 0;
        const int32_t i = x & TTiled::kMask;
        if constexpr (TTiled::kBits == 32) return reinterpret_cast<const TBpp32*>(bytes)[i];
        if constexpr (TTiled::kBits == 8) return bytes[i];
        return (bytes[i >> 3] >> (i & 7)) & 1;
    }

    // True when pixel x lies in an absent tile: the whole tile row reads 0.
    bool IsBlankAt(int32_t x)
    {
        Seek(x);
        return !bytes;
    }

private:
    void Seek(int32_t x)
    {
        const int32_t column = x >> TTiled::kShift;
        if (column == cachedColumn) return;
        cachedColumn = column;
        const auto* tile = image.PeekTile(column, y >> TTiled::kShift);
        bytes = tile ? TTiled::TileRow(tile, y) : nullptr;
    }

    const TTiled& image;
    int32_t y;
    int32_t cachedColumn = -1;
    const uint8_t* bytes = nullptr;
};

// The last comparison of a row, kept because runs of equal pixels are the
// rule: a pixel equal to the one compared before gets the same answer.
class CMatchMemo {
public:
    template <class TCompare>
    bool Match(uint32_t v, TCompare compare)
    {
        if (v != last || !valid) {
            last = v;
            result = compare(v);
            valid = true;
        }
        return result;
    }

private:
    uint32_t last = 0;
    bool result = false;
    bool valid = false;
};

int Difference(const CImageTile32&, uint32_t a, uint32_t b) { return PixelDifference32(a, b); }
int Difference(const CImageTile8&, uint32_t a, uint32_t b)
{
    return PixelDifference8(static_cast<uint8_t>(a), static_cast<uint8_t>(b));
}
int Difference(const CImageTile1&, uint32_t a, uint32_t b)
{
    return PixelDifference1(static_cast<uint8_t>(a), static_cast<uint8_t>(b));
}

// A tiled image as the fill's source: a pixel is fillable when its
// difference from the reference is below the tolerance.
template <class TTiled>
struct TTileSource {
    const TTiled& image;
    int32_t tolerance;
    uint32_t reference = 0;

    int32_t Width() const { return image.width; }
    int32_t Height() const { return image.height; }
    bool TakeReference(int32_t x, int32_t y)
    {
        reference = CTileRowReader<TTiled>(image, y).Get(x);
        return true;
    }

    class CRow {
    public:
        CRow(const TTileSource& source, int32_t y) : source(source), reader(source.image, y) {}
        bool Fillable(int32_t x)
        {
            return memo.Match(reader.Get(x), [this](uint32_t v) {
                return Difference(source.image, v, source.reference) < source.tolerance;
            });
        }
        bool IsBlankAt(int32_t x) { return reader.IsBlankAt(x); }

    private:
        const TTileSource& source;
        CTileRowReader<TTiled> reader;
        CMatchMemo memo;
    };
};

// The document composite by whole cached rows.
struct TCompositeSource {
    CMangaEngine& engine;
    int32_t tolerance;
    TBpp32 reference = 0;
    // Set when a row of the canvas found no memory: the area found then
    // stops short of its true edge.
    mutable bool rowMissing = false;

    int32_t Width() const { return engine.width; }
    int32_t Height() const { return engine.height; }
    bool TakeReference(int32_t x, int32_t y)
    {
        const TBpp32* row = engine.GetCompositeRow(y);
        if (row) reference = row[x];
        return row != nullptr;
    }

    class CRow {
    public:
        CRow(const TCompositeSource& source, int32_t y) : source(source), row(source.engine.GetCompositeRow(y))
        {
            source.rowMissing = source.rowMissing || (!row && y >= 0 && y < source.Height());
        }
        bool Fillable(int32_t x)
        {
            return row && memo.Match(row[x], [this](uint32_t v) {
                       return PixelDifference32(v, source.reference) < source.tolerance;
                   });
        }
        bool IsBlankAt(int32_t) const { return false; }

    private:
        const TCompositeSource& source;
        const TBpp32* row;
        CMatchMemo memo;
    };
};

// The document composite pixel by pixel, equal words only.
struct TCompositeExactSource {
    CMangaEngine& engine;
    TBpp32 reference = 0;

    int32_t Width() const { return engine.width; }
    int32_t Height() const { return engine.height; }
    bool TakeReference(int32_t x, int32_t y)
    {
        reference = engine.GetCompositePixel(x, y);
        return true;
    }

    class CRow {
    public:
        CRow(const TCompositeExactSource& source, int32_t y) : source(source), y(y) {}
        bool Fillable(int32_t x) { return source.engine.GetCompositePixel(x, y) == source.reference; }
        bool IsBlankAt(int32_t) const { return false; }

    private:
        const TCompositeExactSource& source;
        int32_t y;
    };
};

// Whether the source could not give every row the fill read.
template <class TSource>
bool RowMissing(const TSource&)
{
    return false;
}
bool RowMissing(const TCompositeSource& source) { return source.rowMissing; }

// False when a mask tile cannot be allocated.
bool MarkSpan(CImageTile8& mask, int32_t left, int32_t right, int32_t y, uint8_t value)
{
    TSpanOp fill;
    fill.mode = kFillSet;
    fill.value = value;
    return mask.SpanFillRect(fill, left, y, right - left + 1, 1);
}

bool MarkSpan(CImageTile1& mask, int32_t left, int32_t right, int32_t y, uint8_t value)
{
    TSpanOp fill;
    fill.mode = kFillSet;
    fill.value = value;
    return mask.FillRect1(fill, left, y, right - left + 1, 1);
}

// The row above or below a span; `inside` is false outside the source.
template <class TSource>
struct TNeighbourRow {
    typename TSource::CRow row;
    int32_t y;
    bool inside;
    bool next;  // fillable at x + 1, carried from one x to the next
};

// Scans the span through the seed, marks it and appends the seeds of the
// runs it touches in the rows above and below: the right end of every run
// that ends under the span (the run-end test, at every span pixel x with
// x + 1 inside the source, the left part from the seed leftward, then the
// right part from the seed rightward), then the pixels under the span's two
// ends. Each neighbour pixel is read once per direction. False when the
// mask cannot take the span (memory exhausted).
template <class TSource, class TMask>
bool ScanSpan(TSource& source, TMask& mask, const TSeed& seed, uint8_t value, std::deque<TSeed>& seeds)
{
    const int32_t width = source.Width(), height = source.Height();
    typename TSource::CRow row(source, seed.y);
    TNeighbourRow<TSource> neighbours[2] = {
        {typename TSource::CRow(source, seed.y - 1), seed.y - 1, seed.y - 1 >= 0, false},
        {typename TSource::CRow(source, seed.y + 1), seed.y + 1, seed.y + 1 < height, false}};
    int32_t left = seed.x + 1, right = seed.x - 1;
    for (auto& n : neighbours) n.next = n.inside && seed.x + 1 < width && n.row.Fillable(seed.x + 1);
    // Inside a tile that is absent in the span's row and in both neighbour
    // rows every pixel reads alike, so no run can end there: the scans pass
    // over such a tile's inner pixels at once.
    auto blankAcross = [&](int32_t x) {
        if (!row.IsBlankAt(x)) return false;
        for (auto& n : neighbours)
            if (n.inside && !n.row.IsBlankAt(x)) return false;
        return true;
    };
    // Leftward the state at x + 1 is the one read at the step before.
    for (int32_t x = seed.x; x >= 0 && row.Fillable(x); --x) {
        left = x;
        for (auto& n : neighbours) {
            if (!n.inside) continue;
            const bool at = n.row.Fillable(x);
            if (x + 1 < width && at && !n.next) seeds.push_back({x, n.y});
            n.next = at;
        }
        const int32_t tileStart = x & ~kTileMask;
        if (x > tileStart && blankAcross(x)) x = left = tileStart;  // resumes left of the tile
    }
    // Rightward the state at x is the one read at the step before, and x + 1
    // is read afresh.
    for (int32_t x = seed.x; x < width && row.Fillable(x); ++x) {
        right = x;
        for (auto& n : neighbours) {
            if (!n.inside) continue;
            const bool at = x == seed.x ? n.row.Fillable(x) : n.next;
            n.next = x + 1 < width && n.row.Fillable(x + 1);
            if (x + 1 < width && at && !n.next) seeds.push_back({x, n.y});
        }
        // The tile's last pixel meets the next tile and is scanned one by one.
        const int32_t tileEnd = std::min(x | kTileMask, width - 1);
        if (x + 1 < tileEnd && blankAcross(x)) x = right = tileEnd - 1;
    }
    if (left > right) return true;
    if (!MarkSpan(mask, left, right, seed.y, value)) return false;
    for (auto& n : neighbours) {
        if (!n.inside) continue;
        if (n.row.Fillable(left)) seeds.push_back({left, n.y});
        if (n.row.Fillable(right)) seeds.push_back({right, n.y});
    }
    return true;
}

template <class TSource, class TMask>
bool SeedFill(TSource& source, TMask& mask, int32_t x, int32_t y, uint8_t value,
              const TProgressProc& progress, TFloodFillStats* stats)
{
    if (x < 0 || y < 0 || x >= source.Width() || y >= source.Height()) return false;
    VORN_ASSERT(value != 0);
    if (value == 0) return false;  // a zero mark never counts as filled: the fill would not end
    if (!source.TakeReference(x, y)) return false;
    std::deque<TSeed> seeds{{x, y}};
    size_t taken = 0, peak = 1;
    int32_t tick = 0;
    bool finished = true;
    while (!seeds.empty()) {
        const TSeed seed = seeds.front();
        seeds.pop_front();
        ++taken;
        if (!mask.GetPixel(seed.x, seed.y) && !ScanSpan(source, mask, seed, value, seeds)) {
            finished = false;
            break;
        }
        peak = std::max(peak, seeds.size());
        if (progress && taken % kSeedsPerReport == 0) {
            tick = (tick + 1) % kProgressBusyTicks;
            if (!ReportProgressBusy(progress, tick)) {
                finished = false;
                break;
            }
        }
    }
    if (stats) {
        stats->seeds = taken;
        stats->peakWaiting = peak;
    }
    return finished && !RowMissing(source);
}

}  // namespace

bool FloodFillComposite(CMangaEngine& engine, CImageTile8& mask, int32_t x, int32_t y, uint8_t value,
                        int32_t tolerance, const TProgressProc& progress, TFloodFillStats* stats)
{
    TCompositeSource source{engine, tolerance};
    return SeedFill(source, mask, x, y, value, progress, stats);
}

bool FloodFillTile32(const CImageTile32& image, CImageTile8& mask, int32_t x, int32_t y, uint8_t value,
                     int32_t tolerance, const TProgressProc& progress, TFloodFillStats* stats)
{
    TTileSource<CImageTile32> source{image, tolerance};
    return SeedFill(source, mask, x, y, value, progress, stats);
}

bool FloodFillTile8(const CImageTile8& image, CImageTile8& mask, int32_t x, int32_t y, uint8_t value,
                    int32_t tolerance, const TProgressProc& progress, TFloodFillStats* stats)
{
    TTileSource<CImageTile8> source{image, tolerance};
    return SeedFill(source, mask, x, y, value, progress, stats);
}

bool FloodFillTile1(const CImageTile1& image, CImageTile8& mask, int32_t x, int32_t y, uint8_t value,
                    int32_t tolerance, const TProgressProc& progress, TFloodFillStats* stats)
{
    TTileSource<CImageTile1> source{image, tolerance};
    return SeedFill(source, mask, x, y, value, progress, stats);
}

bool FloodFillCompositeExact(CMangaEngine& engine, CImageTile1& mask, int32_t x, int32_t y,
                             uint8_t value, const TProgressProc& progress)
{
    TCompositeExactSource source{engine};
    return SeedFill(source, mask, x, y, value, progress, nullptr);
}

bool SeedFillExact8(const CImageTile8& image, CImageTile8& mask, int32_t x, int32_t y, uint8_t value,
                    const TProgressProc& progress)
{
    return FloodFillTile8(image, mask, x, y, value, 1, progress);
}

bool SeedFillExact1(const CImageTile1& image, CImageTile8& mask, int32_t x, int32_t y, uint8_t value,
                    const TProgressProc& progress)
{
    return FloodFillTile1(image, mask, x, y, value, 1, progress);
}

}  // namespace vorn
