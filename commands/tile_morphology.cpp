/*
 * Replaces each pixel by the largest or smallest value in a square around it, which grows or
 * shrinks a mask. The square splits into two line filters: rows from the source into a temporary
 * image, then columns from there into the result. 1-bit images are expanded to bytes, filtered the
 * same way and packed again. False means that an image or tile could not be made or that the
 * progress procedure asked to stop; the in-place forms swap the result in only on success.
 */
#include "commands/tile_morphology.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace vorn {

namespace {

constexpr int kSide = CImageTile8::kSide;
constexpr double kPassShare = 50.0;

struct TMax {
    uint8_t operator()(uint8_t a, uint8_t b) const { return a > b ? a : b; }
};
// Under this pick the zeros outside the image count, so a shrink also eats inward from the border:
// with radius 1 a row of five 255s becomes 0, 255, 255, 255, 0.
struct TMin {
    uint8_t operator()(uint8_t a, uint8_t b) const { return a < b ? a : b; }
};

// out[i] = pick over in[i - r .. i + r], positions outside 0..n-1 reading 0,
// in constant time per pixel whatever the radius: the padded line is cut
// into blocks of the window's length; every window spans the tail of one
// block and the head of the next, whose running picks are kept forwards
// (head) and backwards (tail).
template <class TPick>
class CWindowFilter {
public:
    explicit CWindowFilter(int32_t radius) : r(radius) {}

    void Run(const uint8_t* in, int32_t n, uint8_t* out)
    {
        const TPick pick;
        const int32_t w = 2 * r + 1;
        const size_t m = static_cast<size_t>(n) + 2 * static_cast<size_t>(r);
        // The buffers are kept between rows, so the padding has to be set to 0 anew each time.
        padded.assign(m, 0);
        std::memcpy(padded.data() + r, in, n);
        head.resize(m);
        tail.resize(m);
        for (size_t j = 0; j < m; ++j) head[j] = j % w == 0 ? padded[j] : pick(head[j - 1], padded[j]);
        // The last block may be cut short, so the line's end starts a running pick as well;
        // without that test tail[m] would be read.
        for (size_t j = m; j-- > 0;)
            tail[j] = j + 1 == m || (j + 1) % w == 0 ? padded[j] : pick(tail[j + 1], padded[j]);
        for (int32_t i = 0; i < n; ++i) out[i] = pick(tail[i], head[i + w - 1]);
    }

private:
    int32_t r;
    std::vector<uint8_t> padded, head, tail;
};

bool AllZero(const uint8_t* line, int32_t n)
{
    for (int32_t i = 0; i < n; ++i)
        if (line[i]) return false;
    return true;
}

// One pass of the window filter along every row of the source into the
// empty destination. An all-zero row stays zero under either pick.
template <class TPick>
bool FilterRows(const CImageTile8& source, CImageTile8& destination, int32_t r, const TProgressProc& progress,
                double base)
{
    CWindowFilter<TPick> filter(r);
    const size_t gridWidth = static_cast<size_t>(source.gridColumns) * kSide;
    std::vector<uint8_t> row(gridWidth), out(gridWidth);
    for (int32_t y = 0; y < source.height; ++y) {
        if (y % kSide == 0 &&
            !ReportProgressPercent(progress, base + static_cast<double>(y / kSide) / source.gridRows * kPassShare))
            return false;
        if (!source.GetRow(row.data(), 0, y, source.width) || AllZero(row.data(), source.width)) continue;
        filter.Run(row.data(), source.width, out.data());
        if (!destination.StoreRow(out.data(), 0, y, source.width)) return false;
    }
    return true;
}

// The same along the columns, a band of 128 columns at a time, kept as
// whole tile rows: the window filter then runs over 128 columns at once,
// one row of the band after another, in loops the compiler vectorises.
template <class TPick>
bool FilterColumns(const CImageTile8& source, CImageTile8& destination, int32_t r, const TProgressProc& progress,
                   double base)
{
    const TPick pick;
    const int32_t n = source.height;
    const size_t w = 2 * static_cast<size_t>(r) + 1;
    const size_t m = static_cast<size_t>(n) + 2 * static_cast<size_t>(r);
    std::vector<uint8_t> padded(m * kSide), head(m * kSide), tail(m * kSide);
    uint8_t out[kSide];
    auto row = [](std::vector<uint8_t>& v, size_t j) { return &v[j * kSide]; };
    for (int32_t column = 0; column < source.gridColumns; ++column) {
        if (!ReportProgressPercent(progress, base + static_cast<double>(column) / source.gridColumns * kPassShare))
            return false;
        // A band with no tiles is all 0 and stays so; it is left without tiles in the destination.
        bool any = false;
        for (int32_t tileRow = 0; tileRow < source.gridRows && !any; ++tileRow)
            any = source.PeekTile(column, tileRow) != nullptr;
        if (!any) continue;
        const int32_t bandW = std::min(kSide, source.width - column * kSide);
        // Rows of absent tiles are not copied below, so the previous band's pixels would otherwise
        // show through there.
        std::fill(padded.begin(), padded.end(), 0);
        for (int32_t y = 0; y < n; ++y) {
            const CImage8* tile = source.PeekTile(column, y / kSide);
            if (tile) std::memcpy(row(padded, r + y), CImageTile8::TileRow(tile, y), bandW);
        }
        // The same head and tail as in CWindowFilter, with a whole band row in place of a pixel.
        for (size_t j = 0; j < m; ++j) {
            uint8_t* h = row(head, j);
            const uint8_t* p = row(padded, j);
            if (j % w == 0) {
                std::memcpy(h, p, kSide);
            } else {
                const uint8_t* before = row(head, j - 1);
                for (int i = 0; i < kSide; ++i) h[i] = pick(before[i], p[i]);
            }
        }
        for (size_t j = m; j-- > 0;) {
            uint8_t* t = row(tail, j);
            const uint8_t* p = row(padded, j);
            if (j + 1 == m || (j + 1) % w == 0) {
                std::memcpy(t, p, kSide);
            } else {
                const uint8_t* after = row(tail, j + 1);
                for (int i = 0; i < kSide; ++i) t[i] = pick(after[i], p[i]);
            }
        }
        for (int32_t y = 0; y < n; ++y) {
            const uint8_t* t = row(tail, y);
            const uint8_t* h = row(head, y + w - 1);
            for (int i = 0; i < kSide; ++i) out[i] = pick(t[i], h[i]);
            CImage8* tile = destination.PeekTile(column, y / kSide);
            if (!tile) {
                // A tile is made at its first row that is not all 0. The zero rows above it were
                // skipped, so this relies on a new tile starting as 0.
                if (AllZero(out, kSide)) continue;
                tile = destination.GetTile(column, y / kSide);
                if (!tile) return false;
            }
            std::memcpy(CImageTile8::TileRow(tile, y), out, kSide);
        }
    }
    return true;
}

// The two passes from the source into result through a temporary image.
template <class TPick>
bool FilterInto(const CImageTile8& source, CImageTile8& result, int32_t radius, const TProgressProc& progress)
{
    // A radius beyond the longer side changes nothing more, since the window then covers the whole
    // line from any position; the limit keeps the buffers small. Negative radii act as 0, which
    // copies the image.
    const int32_t r = std::min(std::max(radius, 0), std::max(source.width, source.height));
    CImageTile8 temp;
    // The result is resized before the source is read, so the two must be different images. After
    // a false return the result may be partly filled.
    if (!temp.Resize(source.width, source.height) || !result.Resize(source.width, source.height)) return false;
    if (!FilterRows<TPick>(source, temp, r, progress, 0.0)) return false;
    return FilterColumns<TPick>(temp, result, r, progress, kPassShare);
}

// 1-bit images go through 8-bit copies of 0 and 255: either pick keeps
// such an image two-valued.
bool ExpandBits(const CImageTile1& bits, CImageTile8& bytes)
{
    if (!bytes.Resize(bits.width, bits.height)) return false;
    for (int32_t row = 0; row < bits.gridRows; ++row) {
        for (int32_t column = 0; column < bits.gridColumns; ++column) {
            const CImage1* from = bits.PeekTile(column, row);
            if (!from) continue;
            CImage8* to = bytes.GetTile(column, row);
            if (!to) return false;
            for (int32_t y = 0; y < kSide; ++y) {
                const uint8_t* src = CImageTile1::TileRow(from, y);
                uint8_t* dst = CImageTile8::TileRow(to, y);
                // The lowest bit is the leftmost pixel: x = 10 reads bit 2 of byte 1.
                for (int32_t x = 0; x < kSide; ++x) dst[x] = (src[x >> 3] >> (x & 7)) & 1 ? 255 : 0;
            }
        }
    }
    return true;
}

bool PackBits(const CImageTile8& bytes, CImageTile1& bits)
{
    if (!bits.Resize(bytes.width, bytes.height)) return false;
    for (int32_t row = 0; row < bytes.gridRows; ++row) {
        for (int32_t column = 0; column < bytes.gridColumns; ++column) {
            const CImage8* from = bytes.PeekTile(column, row);
            if (!from) continue;
            CImage1* to = bits.GetTile(column, row);
            if (!to) return false;
            for (int32_t y = 0; y < kSide; ++y) {
                const uint8_t* src = CImageTile8::TileRow(from, y);
                uint8_t* dst = CImageTile1::TileRow(to, y);
                for (int32_t x = 0; x < kSide; x += 8) {
                    uint8_t byte = 0;
                    for (int32_t b = 0; b < 8; ++b) byte |= static_cast<uint8_t>((src[x + b] >= 128) << b);
                    dst[x >> 3] = byte;
                }
            }
        }
    }
    bits.ReleaseEmptyTiles();
    return true;
}

// The steps stop at the first failure. During the filter three 8-bit images exist at once: the
// expanded one, the temporary one and the filtered one.
template <class TPick>
bool FilterBitsInto(const CImageTile1& source, CImageTile1& result, int32_t radius, const TProgressProc& progress)
{
    CImageTile8 bytes, filtered;
    return ExpandBits(source, bytes) && FilterInto<TPick>(bytes, filtered, radius, progress) &&
           PackBits(filtered, result);
}

}  // namespace

// A single 255 pixel at (10, 10) with radius 2 becomes a square from 8 to 12 both ways.
bool GrowInto(const CImageTile8& source, CImageTile8& result, int32_t radius, const TProgressProc& progress)
{
    return FilterInto<TMax>(source, result, radius, progress);
}

bool ShrinkInto(const CImageTile8& source, CImageTile8& result, int32_t radius, const TProgressProc& progress)
{
    return FilterInto<TMin>(source, result, radius, progress);
}

bool GrowInto(const CImageTile1& source, CImageTile1& result, int32_t radius, const TProgressProc& progress)
{
    return FilterBitsInto<TMax>(source, result, radius, progress);
}

bool ShrinkInto(const CImageTile1& source, CImageTile1& result, int32_t radius, const TProgressProc& progress)
{
    return FilterBitsInto<TMin>(source, result, radius, progress);
}

// The image is only read until the filter has succeeded, so a stop or a lack of memory leaves it
// as it was.
bool Grow(CImageTile8& image, int32_t radius, const TProgressProc& progress)
{
    CImageTile8 result;
    if (!GrowInto(image, result, radius, progress)) return false;
    SwapTiles(image, result);
    return true;
}

bool Shrink(CImageTile8& image, int32_t radius, const TProgressProc& progress)
{
    CImageTile8 result;
    if (!ShrinkInto(image, result, radius, progress)) return false;
    SwapTiles(image, result);
    return true;
}

// The returned procedure holds the flag by reference, so the flag must outlive it, and it has to
// be false beforehand, as it is not reset here. Once true it stays true. After a filter returns
// false, the flag tells a cancel from a lack of memory. An empty procedure never cancels.
TProgressProc WatchCancel(const TProgressProc& progress, bool& cancelled)
{
    return [progress, &cancelled](TProgressInfo info) {
        const bool go = !progress || progress(info);
        cancelled = cancelled || !go;
        return go;
    };
}

}  // namespace vorn
