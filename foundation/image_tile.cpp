/*
 * Stores an image as a grid of square tiles in which an absent tile reads as zeros, and samples
 * such images at fractional positions. Tiles are made on the first write that needs one, and a
 * write of zero to an absent tile is dropped, which keeps the image sparse. Row operations share
 * one cycle: GetRow expands whole tile rows into the image's row buffer, a row function changes
 * the span, and StoreRow puts the same tile rows back. A slot may also hold its tile packed; the
 * copy functions share or expand the packed form without inflating the source. Failed allocations
 * surface as false or null and are counted.
 */
#include "foundation/image_tile.h"

#include <algorithm>
#include <atomic>
#include <climits>
#include <cstring>
#include <memory>
#include <new>

#include "foundation/clip.h"
#include "foundation/image_blit.h"
#include "foundation/row_ops1.h"
#include "foundation/row_ops32.h"
#include "foundation/row_ops8.h"
#include "foundation/tile_rows.h"
#include "foundation/tile_shortage.h"
#include "platform/parallel_jobs.h"

namespace vorn {

namespace {

// One count for the tiled images of every depth. Relaxed order is enough because the number stands
// alone: no other data is published through it.
std::atomic<uint64_t> tileShortages{0};

// Whether the pixel at (x, y) of a tile counts as content: a non-zero word,
// byte or bit.
template <class TImage>
bool IsContent(const TImage& t, int32_t x, int32_t y)
{
    return TTileDepth<TImage>::Read(t, x, y) != 0;
}

bool IsEmptyTile(const CImage32& t) { return t.IsTransparent(); }
bool IsEmptyTile(const CImage8& t) { return t.IsClear(); }
bool IsEmptyTile(const CImage1& t) { return t.IsClear(); }

// True when n bytes (a multiple of 4) are all zero, read as 32-bit words.
bool IsZeroSegment(const uint8_t* p, int n)
{
    // memcpy lets the segment start at any address, without an alignment rule for p.
    for (int i = 0; i < n; i += 4) {
        uint32_t w;
        std::memcpy(&w, p + i, 4);
        if (w) return false;
    }
    return true;
}

// The same-depth row blend of each tile class.
template <class TImage>
struct TRowBlend;
// The start positions are passed as pixel numbers beside the row pointers, because a 1-bit pixel
// has no address of its own. Both lower depths take the same descriptor type.
template <>
struct TRowBlend<CImage32> {
    static void Run(const TBltDesc& d, const TBpp32* src, int sx, TBpp32* dst, int dx, int n)
    {
        BlendRow32(&d, src, sx, dst, dx, n);
    }
};
template <>
struct TRowBlend<CImage8> {
    static void Run(const TBltDesc8& d, const uint8_t* src, int sx, uint8_t* dst, int dx, int n)
    {
        BlendRow8(&d, src, sx, dst, dx, n);
    }
};
template <>
struct TRowBlend<CImage1> {
    static void Run(const TBltDesc8& d, const uint8_t* src, int sx, uint8_t* dst, int dx, int n)
    {
        BlendRow1(&d, src, sx, dst, dx, n);
    }
};

// The 32-bit modes that leave the destination as it is wherever the source
// pixel is 0 (transparent): the layer blend modes and the view's mix.
bool LeavesUnderEmptySource(int mode)
{
    // BlendTile skips absent source tiles for these modes. A mode added here that does change the
    // destination under a zero source pixel would lose that change wherever the source has no
    // tile.
    return mode == kBlitMixByAlpha || mode == kBlitMultiplyByAlpha || mode == kBlitAddByAlpha ||
           mode == kBlitInverse || mode == kBlitOver;
}

}  // namespace

uint64_t TileShortageCount()
{
    return tileShortages.load(std::memory_order_relaxed);
}

void CountTileShortage()
{
    tileShortages.fetch_add(1, std::memory_order_relaxed);
}

#define TILE_TEMPLATE template <class TImage, int Side, class TPixel, class TSample>
#define TILE_CLASS CImageTile<TImage, Side, TPixel, TSample>

TILE_TEMPLATE
void TILE_CLASS::FreeStorage()
{
    // The size fields stay as they are, so the caller has to zero or replace them before anything
    // indexes the grid again.
    tiles.reset();
    rowBuffer.reset();
}

TILE_TEMPLATE
bool TILE_CLASS::Resize(int32_t w, int32_t h)
{
    // Emptying comes before the size test, so a successful Resize leaves an image without tiles
    // even when the size is unchanged; the grid and the row buffer are then reused.
    FreeAllTiles();
    if (tiles && w == width && h == height) return true;
    FreeStorage();
    width = height = gridColumns = gridRows = tileCount = 0;
    // Rounded up to whole tiles: width 300 gives (300 + 127) >> 7 = 3 columns. The sum is 64-bit
    // because a width near INT32_MAX plus the mask would overflow 32 bits.
    const int64_t columns = (static_cast<int64_t>(std::max(w, 0)) + kMask) >> kShift;
    const int64_t rows = (static_cast<int64_t>(std::max(h, 0)) + kMask) >> kShift;
    // tileCount is a 32-bit number, so a larger grid is refused before anything is allocated; this
    // refusal is not counted as a shortage.
    if (columns * rows > INT32_MAX) return false;
    const size_t slots = static_cast<size_t>(columns * rows);
    // The buffer spans whole tiles, not just the image width, since GetRow and StoreRow move
    // entire tile rows: an image 300 pixels wide needs 384 pixels here.
    const size_t rowPixels = static_cast<size_t>(columns) * kRowBytes / sizeof(TPixel);
    std::unique_ptr<TSlot[]> grid(new (std::nothrow) TSlot[slots]());
    std::unique_ptr<TPixel[]> row(new (std::nothrow) TPixel[rowPixels]());
    // Both blocks are held locally until both exist. On failure the image therefore has no grid,
    // no row buffer and an all-zero size, and loops over tileCount do nothing.
    if (!grid || !row) {
        CountTileShortage();
        return false;
    }
    tiles = std::move(grid);
    rowBuffer = std::move(row);
    width = std::max(w, 0);
    height = std::max(h, 0);
    gridColumns = static_cast<int32_t>(columns);
    gridRows = static_cast<int32_t>(rows);
    tileCount = gridColumns * gridRows;
    return true;
}

TILE_TEMPLATE
void TILE_CLASS::Swap(CImageTile& other)
{
    // The row buffers change owners below, and they can differ in length, so a row operation in
    // progress on either image would go on with the wrong one.
    VORN_ASSERT(!rowBufferHeld && !other.rowBufferHeld);
    std::swap(width, other.width);
    std::swap(height, other.height);
    std::swap(rowBuffer, other.rowBuffer);
    std::swap(tiles, other.tiles);
    std::swap(gridColumns, other.gridColumns);
    std::swap(gridRows, other.gridRows);
    std::swap(tileCount, other.tileCount);
}

TILE_TEMPLATE
void TILE_CLASS::FreeAllTiles()
{
    if (!tiles) return;
    // The grid itself stays, with its slots empty, and the image keeps its size.
    for (int32_t i = 0; i < tileCount; ++i) tiles[i].reset();
}

TILE_TEMPLATE
void TILE_CLASS::FreeTile(int32_t column, int32_t row)
{
    if (!InGrid(column, row)) return;
    Slot(column, row).reset();
}

// The pixels hold whatever the memory held, so a caller must overwrite the whole tile before it is
// read; NewTile clears it instead.
TILE_TEMPLATE
std::unique_ptr<TImage> TILE_CLASS::NewUnclearedTile() const
{
    std::unique_ptr<TImage> tile(new (std::nothrow) TImage());
    if (!tile || !tile->Create(Side, Side)) {
        CountTileShortage();
        return nullptr;
    }
    return tile;
}

TILE_TEMPLATE
std::unique_ptr<TImage> TILE_CLASS::NewTile() const
{
    std::unique_ptr<TImage> tile = NewUnclearedTile();
    if (tile) std::memset(TileBytes(tile.get()), 0, kTileBytes);
    return tile;
}

// The slot is not checked against the grid: the caller must know that column and row lie in it, or
// use GetTileChecked. If the allocation fails the slot stays empty and null is returned, so a
// later call tries again.
TILE_TEMPLATE
TImage* TILE_CLASS::GetTile(int32_t column, int32_t row)
{
    TSlot& slot = Slot(column, row);
    if (!slot) slot = NewTile();
    return slot.get();
}

TILE_TEMPLATE
TImage* TILE_CLASS::GetTileChecked(int32_t column, int32_t row)
{
    return InGrid(column, row) ? GetTile(column, row) : nullptr;
}

TILE_TEMPLATE
TImage* TILE_CLASS::PeekTile(int32_t column, int32_t row) const
{
    return InGrid(column, row) ? Slot(column, row).get() : nullptr;
}

// Reads a packed tile without inflating it in the image, by expanding it into a tile that belongs
// to the thread. That tile is shared by all images of this class, so the returned pointer holds
// good only until the same thread's next call that meets a packed tile.
TILE_TEMPLATE
const TImage* TILE_CLASS::PeekTileOnce(int32_t column, int32_t row) const
{
    if (!InGrid(column, row)) return nullptr;
    const TSlot& slot = Slot(column, row);
    if (!slot || slot.IsInflated()) return slot.get();
    thread_local TImage scratch;
    // Initialised once per thread: when this Create fails, the thread does not try again and keeps
    // taking the fallback below.
    thread_local const bool sized = scratch.Create(Side, Side);
    // Without memory for the thread's tile the image's own is inflated.
    if (!sized) return slot.get();
    slot.CopyRawBytes(TileBytes(&scratch));
    return &scratch;
}

TILE_TEMPLATE
int32_t TILE_CLASS::CountTiles() const
{
    int32_t n = 0;
    // Only the presence of a tile is tested, so tiles full of zeros count as well.
    for (int32_t i = 0; i < tileCount; ++i) n += tiles[i] ? 1 : 0;
    return n;
}

TILE_TEMPLATE
bool TILE_CLASS::ReleaseEmptyTiles()
{
    bool released = false;
    for (int32_t i = 0; i < tileCount; ++i) {
        const TImage* tile = tiles[i].get();
        if (tile && IsEmptyTile(*tile)) {
            tiles[i].reset();
            released = true;
        }
    }
    return released;
}

// Frees the tiles under the rectangle that hold no content. Whole tiles are judged, so content
// outside the rectangle but in the same tile keeps that tile.
TILE_TEMPLATE
bool TILE_CLASS::ReleaseEmptyTilesInRect(int32_t x, int32_t y, int32_t w, int32_t h)
{
    NRECT r(x, y, w, h);
    r.AlignToGrid(Side);
    const int32_t c0 = r.x / Side, r0 = r.y / Side;
    bool released = false;
    // Both loops include their end, so an aligned width of 128 visits two columns. The additional
    // tiles are freed only if empty, which changes no pixel, and PeekTile gives null outside the
    // grid.
    for (int32_t row = r0; row <= r0 + r.height / Side; ++row) {
        for (int32_t column = c0; column <= c0 + r.width / Side; ++column) {
            TImage* tile = PeekTile(column, row);
            if (tile && IsEmptyTile(*tile)) {
                FreeTile(column, row);
                released = true;
            }
        }
    }
    return released;
}

// Looks at a square of 2 x radius + 1 slots a side, the centre included: radius 1 covers 9 slots.
TILE_TEMPLATE
int32_t TILE_CLASS::CountTilesNear(int32_t column, int32_t row, int32_t radius) const
{
    int32_t n = 0;
    for (int32_t r = row - radius; r <= row + radius; ++r) {
        for (int32_t c = column - radius; c <= column + radius; ++c) n += HasTile(c, r) ? 1 : 0;
    }
    return n;
}

// Turns a pixel span into the range of grid columns that the row functions walk. The unsigned
// comparison rejects a negative y too, while rows of the last tiles below the image height are
// accepted. Columns are clamped to the grid, so the range is never empty when the result is true.
TILE_TEMPLATE
bool TILE_CLASS::SpanColumns(int32_t x, int32_t y, int32_t count, int32_t& first, int32_t& last) const
{
    if (gridColumns == 0 || static_cast<uint32_t>(y) >= static_cast<uint32_t>(gridRows) * Side) return false;
    // The sum is 64-bit so that it cannot overflow. It is the position after the span, and its
    // column is included: x = 0 with count 128 gives end >> 7 = 1, so columns 0 and 1 are both
    // handled.
    const int64_t end = static_cast<int64_t>(x) + count;
    first = x < 0 ? 0 : std::min<int32_t>(x >> kShift, gridColumns - 1);
    last = end < 0 ? 0 : static_cast<int32_t>(std::min<int64_t>(end >> kShift, gridColumns - 1));
    return true;
}

TILE_TEMPLATE
uint8_t* TILE_CLASS::TileRow(TImage* tile, int32_t y)
{
    // Takes a row of the image and keeps only its position in the tile: y = 130 is row 2 of a tile
    // in grid row 1.
    return TileBytes(tile) + static_cast<size_t>(y & kMask) * kRowBytes;
}

TILE_TEMPLATE
const uint8_t* TILE_CLASS::TileRow(const TImage* tile, int32_t y)
{
    return TileBytes(tile) + static_cast<size_t>(y & kMask) * kRowBytes;
}

// The buffer is indexed from the image's left edge, not from x, and is filled in whole tile rows,
// so it needs room for every grid column. False means either a row outside the grid, with the
// buffer untouched, or a span without tiles, with zeros written.
TILE_TEMPLATE
bool TILE_CLASS::GetRow(TPixel* buffer, int32_t x, int32_t y, int32_t count) const
{
    int32_t first, last;
    if (!SpanColumns(x, y, count, first, last)) return false;
    uint8_t* out = reinterpret_cast<uint8_t*>(buffer);
    bool copied = false;
    for (int32_t c = first; c <= last; ++c) {
        const TImage* tile = Slot(c, y >> kShift).get();
        uint8_t* seg = out + static_cast<size_t>(c) * kRowBytes;
        if (tile) {
            std::memcpy(seg, TileRow(tile, y), kRowBytes);
            copied = true;
        } else {
            // The buffer still holds the row handled before, so an absent tile has to be written
            // out as zeros.
            std::memset(seg, 0, kRowBytes);
        }
    }
    return copied;
}

// True only when at least one segment was stored and no allocation failed; a row of zeros over
// absent tiles gives false.
TILE_TEMPLATE
bool TILE_CLASS::PutRow(const TPixel* buffer, int32_t x, int32_t y, int32_t count)
{
    bool wrote = false;
    return StoreRow(buffer, x, y, count, &wrote) && wrote;
}

// Writes whole tile rows, including pixels outside the span, so the buffer must first have been
// loaded by GetRow for the same span. False means only that a tile could not be made, with the
// columns before it already stored; a row outside the grid is true. The wrote flag is only ever
// set, so the caller clears it.
TILE_TEMPLATE
bool TILE_CLASS::StoreRow(const TPixel* buffer, int32_t x, int32_t y, int32_t count, bool* wrote)
{
    int32_t first, last;
    if (!SpanColumns(x, y, count, first, last)) return true;
    const uint8_t* in = reinterpret_cast<const uint8_t*>(buffer);
    for (int32_t c = first; c <= last; ++c) {
        const uint8_t* seg = in + static_cast<size_t>(c) * kRowBytes;
        // Zeros over an absent tile change nothing, so no tile is made. Zeros over a present tile
        // are stored, and the tile stays until one of the release functions finds it empty.
        if (!Slot(c, y >> kShift) && IsZeroSegment(seg, kRowBytes)) continue;
        TImage* tile = GetTile(c, y >> kShift);
        if (!tile) return false;
        std::memcpy(TileRow(tile, y), seg, kRowBytes);
        if (wrote) *wrote = true;
    }
    return true;
}

// Answers from the slots alone, without reading pixels. Because of the included end column it can
// be true for a tile just right of the span, which costs a caller some work but skips nothing.
TILE_TEMPLATE
bool TILE_CLASS::HasTilesInRowSpan(int32_t x, int32_t y, int32_t count) const
{
    int32_t first, last;
    if (!SpanColumns(x, y, count, first, last)) return false;
    for (int32_t c = first; c <= last; ++c) {
        if (Slot(c, y >> kShift)) return true;
    }
    return false;
}

TILE_TEMPLATE
void TILE_CLASS::SetPixel(int32_t x, int32_t y, TPixel value)
{
    if (!InImage(x, y)) return;
    // Done before the zero test below, so a value such as 2, whose low bit is 0, does not make a
    // tile.
    if constexpr (kBits == 1) value &= 1;
    TImage* tile = TileAtPixel(x, y);
    if (!tile) {
        if (value == 0) return;
        tile = GetTile(x >> kShift, y >> kShift);
        if (!tile) return;
    }
    tile->SetPixel(x & kMask, y & kMask, value);
}

// Sets eight pixels at once in a 1-bit image, and does nothing at other depths. Only the first
// pixel is tested against the image: at width 300, x = 296 also writes positions 300 to 303, which
// exist in the tile and are left out by GetContentBounds.
TILE_TEMPLATE
void TILE_CLASS::SetByte(int32_t x, int32_t y, uint8_t byte)
{
    if constexpr (kBits == 1) {
        VORN_ASSERT((x & 7) == 0);
        if (!InImage(x, y)) return;
        TImage* tile = TileAtPixel(x, y);
        if (!tile) {
            if (byte == 0) return;
            tile = GetTile(x >> kShift, y >> kShift);
            if (!tile) return;
        }
        tile->SetByte(x & kMask, y & kMask, byte);
    }
}

TILE_TEMPLATE
void TILE_CLASS::SetPixel1(int32_t x, int32_t y, uint8_t bit, uint8_t opacity)
{
    if constexpr (kBits == 1) {
        // One bit cannot hold a mixture, so opacity becomes a threshold: 127 leaves the pixel
        // alone and 128 sets it.
        if (opacity >= 128) SetPixel(x, y, bit);
    }
}

TILE_TEMPLATE
void TILE_CLASS::BlendPixel(int32_t x, int32_t y, TPixel value, uint8_t opacity)
{
    if constexpr (kBits != 1) {
        if (!InImage(x, y)) return;
        TImage* tile = TileAtPixel(x, y);
        if (!tile) {
            // Painting 0 on an empty pixel gives 0 again at both depths, so the absent tile can
            // stay absent.
            if (value == 0) return;
            tile = GetTile(x >> kShift, y >> kShift);
            if (!tile) return;
        }
        if constexpr (kBits == 32) {
            tile->PaintPixel(x & kMask, y & kMask, value, opacity);
        } else {
            tile->BlendPixel(x & kMask, y & kMask, value, opacity);
        }
    }
}

TILE_TEMPLATE
void TILE_CLASS::PutPixel(int32_t x, int32_t y, TPixel value, uint8_t opacity)
{
    BlendPixel(x, y, value, opacity);
}

TILE_TEMPLATE
void TILE_CLASS::SetPixelOp(int32_t x, int32_t y, TPixel colour, uint8_t opacity)
{
    BlendPixel(x, y, colour, opacity);
}

// Changes only pixels whose tile already exists, so the image never grows from it. At 32 bits it
// mixes by alpha, where BlendPixel uses the paint rule.
TILE_TEMPLATE
void TILE_CLASS::BlendPixelExisting(int32_t x, int32_t y, TPixel value, uint8_t opacity)
{
    if constexpr (kBits != 1) {
        if (!InImage(x, y)) return;
        TImage* tile = TileAtPixel(x, y);
        if (!tile) return;
        if constexpr (kBits == 32) {
            tile->MixPixelByAlpha(x & kMask, y & kMask, value, opacity);
        } else {
            tile->BlendPixel(x & kMask, y & kMask, value, opacity);
        }
    }
}

// Makes every tile of the grid, even for value 0, and also fills the parts of edge tiles beyond
// the image. On false the tiles before the failing one are already filled.
TILE_TEMPLATE
bool TILE_CLASS::Fill(TPixel value)
{
    for (int32_t row = 0; row < gridRows; ++row) {
        for (int32_t column = 0; column < gridColumns; ++column) {
            TImage* tile = GetTile(column, row);
            if (!tile) return false;
            tile->Fill(value);
        }
    }
    return true;
}

namespace {

// Clips a rectangle to the image, then runs `op` on the row buffer of each
// of its rows between GetRow and StoreRow; false when the clip leaves
// nothing or a tile cannot be allocated (the rows before it are filled).
template <class TTiled, class Op>
bool FillRows(TTiled& image, int32_t x, int32_t y, int32_t w, int32_t h, Op op)
{
    NRECT r(x, y, w, h);
    if (!ClipRectToSize(TClipSize{image.width, image.height}, r)) return false;
    typename TTiled::CRowBufferHold hold(image);
    for (int32_t yy = r.y; yy < r.y + r.height; ++yy) {
        // Loading first is essential: for x = 10 and width 10, StoreRow writes back pixels 0 to
        // 127 of the tile row, and those outside the rectangle must hold their present values.
        image.GetRow(image.rowBuffer.get(), r.x, yy, r.width);
        op(image.rowBuffer.get(), r.x, r.width);
        if (!image.StoreRow(image.rowBuffer.get(), r.x, yy, r.width)) return false;
    }
    return true;
}

}  // namespace

// All three depths get the three rectangle fills, but each works at one depth only; at the others
// it returns false and changes nothing.
TILE_TEMPLATE
bool TILE_CLASS::FillRect(const TSpanOp32& fill, int32_t x, int32_t y, int32_t w, int32_t h)
{
    if constexpr (kBits == 32) {
        return FillRows(*this, x, y, w, h,
                        [&](TPixel* row, int32_t rx, int32_t n) { FillRow32(&fill, row, rx, n); });
    }
    return false;
}

TILE_TEMPLATE
bool TILE_CLASS::SpanFillRect(const TSpanOp& fill, int32_t x, int32_t y, int32_t w, int32_t h)
{
    if constexpr (kBits == 8) {
        return FillRows(*this, x, y, w, h,
                        [&](TPixel* row, int32_t rx, int32_t n) { FillRow8(&fill, row, rx, n); });
    }
    return false;
}

TILE_TEMPLATE
bool TILE_CLASS::FillRect1(const TSpanOp& fill, int32_t x, int32_t y, int32_t w, int32_t h)
{
    if constexpr (kBits == 1) {
        return FillRows(*this, x, y, w, h,
                        [&](TPixel* row, int32_t rx, int32_t n) { FillRow1(&fill, row, rx, n); });
    }
    return false;
}

TILE_TEMPLATE
bool TILE_CLASS::CopyFrom(const CImageTile& source)
{
    if (&source == this) return true;
    // An image of the source's size keeps its tiles and has them overwritten:
    // no tile is freed and made again, so no page is cleared or faulted in.
    const bool sized = tiles && width == source.width && height == source.height;
    if (!sized && !Resize(source.width, source.height)) return false;
    // A tile the source keeps packed is shared packed, not inflated; one kept
    // packed here is replaced rather than inflated to be overwritten.
    for (int32_t i = 0; i < tileCount; ++i) {
        // This pass runs on the caller and settles each slot: absent, shared in packed form, or a
        // plain tile ready to be overwritten. Bytes are copied only after every slot is settled,
        // so the jobs below need not allocate.
        if (!source.tiles[i]) {
            tiles[i].reset();
        } else if (!source.tiles[i].IsInflated() && tiles[i].SharePacked(source.tiles[i])) {
            continue;
        } else if (!tiles[i].IsInflated() && !(tiles[i] = NewUnclearedTile())) {
            // A partial copy: the tiles from here on are left absent.
            for (int32_t rest = i + 1; rest < tileCount; ++rest) tiles[rest].reset();
            return false;
        }
    }
    // Grid slots to a job of the copy: a small image is copied on the caller.
    constexpr int32_t kSlotsPerJob = 16;
    // Rounded up, so 40 slots make 3 jobs: 0 to 15, 16 to 31 and 32 to 39. Each job writes only
    // the tiles of its own slots, so the jobs need no lock.
    ParallelFor((tileCount + kSlotsPerJob - 1) / kSlotsPerJob, [&](int32_t job) {
        const int32_t end = std::min(tileCount, (job + 1) * kSlotsPerJob);
        for (int32_t i = job * kSlotsPerJob; i < end; ++i)
            // A slot still packed here shares the source's stream.
            if (source.tiles[i] && tiles[i].IsInflated()) source.tiles[i].CopyRawBytes(TileBytes(tiles[i].get()));
    });
    return true;
}

// Places the source's tiles without moving pixels inside them, so the position counts in whole
// tiles: x = 300 gives column 2, which starts at pixel 256. This image keeps its size, loses all
// earlier tiles, and drops source tiles that fall outside its grid.
TILE_TEMPLATE
bool TILE_CLASS::CopyTilesAt(const CImageTile& source, int32_t x, int32_t y)
{
    if (&source == this) return true;
    FreeAllTiles();
    const int32_t oc = x / Side, orow = y / Side;
    for (int32_t r = 0; r < source.gridRows; ++r) {
        for (int32_t c = 0; c < source.gridColumns; ++c) {
            const TSlot& from = source.Slot(c, r);
            if (!from || !InGrid(oc + c, orow + r)) continue;
            if (!from.IsInflated() && Slot(oc + c, orow + r).SharePacked(from)) continue;
            TImage* to = GetTile(oc + c, orow + r);
            if (!to) return false;
            from.CopyRawBytes(TileBytes(to));
        }
    }
    return true;
}

TILE_TEMPLATE
bool TILE_CLASS::CopyFromImage(const CImage32& source)
{
    if constexpr (kBits == 32) {
        if (!Resize(source.width, source.height)) return false;
        TBltDesc orDesc;
        orDesc.mode = kBlitOr;
        CRowBufferHold hold(*this);
        for (int32_t y = 0; y < height; ++y) {
            // Resize left no tiles, so this clears the buffer of the previous row, and the source
            // is ORed onto zeros. StoreRow then makes tiles only where the source has non-zero
            // words.
            GetRow(rowBuffer.get(), 0, y, width);
            BlendRow32(&orDesc, RowOf(source, y), 0, rowBuffer.get(), 0, width);
            if (!StoreRow(rowBuffer.get(), 0, y, width)) return false;
        }
        return true;
    }
    return false;
}

TILE_TEMPLATE
NRECT TILE_CLASS::GetTileBounds() const
{
    NRECT bounds;
    for (int32_t r = 0; r < gridRows; ++r) {
        for (int32_t c = 0; c < gridColumns; ++c) {
            if (!Slot(c, r)) continue;
            bounds.AddPoint(c * Side, r * Side);
            // The far corner is the tile's exclusive end and may pass the image edge: the third
            // column of an image 300 pixels wide ends at 384.
            bounds.AddPoint(c * Side + Side, r * Side + Side);
        }
    }
    return bounds;
}

// Returns the first x from x0 to limit, both included, with a non-zero pixel, or -1. An absent
// tile is passed over in one step.
TILE_TEMPLATE
int32_t TILE_CLASS::FirstContentInRow(int32_t y, int32_t x0, int32_t limit) const
{
    for (int32_t column = x0 >> kShift; column <= (limit >> kShift); ++column) {
        const TImage* tile = PeekTile(column, y >> kShift);
        if (!tile) continue;
        const int32_t end = std::min(limit, column * Side + kMask);
        for (int32_t x = std::max(x0, column * Side); x <= end; ++x) {
            if (IsContent(*tile, x & kMask, y & kMask)) return x;
        }
    }
    return -1;
}

// Works as FirstContentInRow but leftwards: x1 is the right end of the scan and limit the left
// one, both included.
TILE_TEMPLATE
int32_t TILE_CLASS::LastContentInRow(int32_t y, int32_t x1, int32_t limit) const
{
    for (int32_t column = x1 >> kShift; column >= (limit >> kShift); --column) {
        const TImage* tile = PeekTile(column, y >> kShift);
        if (!tile) continue;
        const int32_t end = std::max(limit, column * Side);
        for (int32_t x = std::min(x1, column * Side + kMask); x >= end; --x) {
            if (IsContent(*tile, x & kMask, y & kMask)) return x;
        }
    }
    return -1;
}

TILE_TEMPLATE
NRECT TILE_CLASS::GetContentBounds() const
{
    const NRECT b = GetTileBounds();
    if (b.IsEmpty()) return b;
    // Pixels of edge tiles beyond the image do not count.
    const int32_t x0 = b.x, x1 = std::min(b.x + b.width, width) - 1;
    const int32_t y0 = b.y, y1 = std::min(b.y + b.height, height) - 1;
    int32_t top = -1, bottom = -1;
    for (int32_t y = y0; y <= y1 && top < 0; ++y) {
        if (FirstContentInRow(y, x0, x1) >= 0) top = y;
    }
    // Tiles exist but hold only zeros. The answer is then one pixel at the origin, not the empty
    // rectangle returned when there are no tiles.
    if (top < 0) return NRECT(0, 0, 1, 1);
    // Row top is known to have content and is included in the scan, so bottom is always found.
    for (int32_t y = y1; y >= top && bottom < 0; --y) {
        if (FirstContentInRow(y, x0, x1) >= 0) bottom = y;
    }
    // The leftmost and rightmost content over the rows between; each row is
    // scanned only as far as the edges found so far.
    int32_t left = x1, right = x0;
    for (int32_t y = top; y <= bottom; ++y) {
        const int32_t first = FirstContentInRow(y, x0, left);
        if (first >= 0) left = first;
        const int32_t last = LastContentInRow(y, x1, right);
        if (last >= 0) right = last;
    }
    return NRECT(left, top, right - left + 1, bottom - top + 1);
}

TILE_TEMPLATE
bool TILE_CLASS::BlendTile(const TDesc& desc, int32_t dx, int32_t dy, const CImageTile& source,
                           int32_t sx, int32_t sy, int32_t w, int32_t h)
{
    if (&source == this) return false;  // both sides would share one row buffer
    TBlitRect r{sx, sy, w, h, dx, dy};
    if (!ClipBlitRects(TClipSize{source.width, source.height}, TClipSize{width, height}, r)) return false;
    // Modes that need no source still change the destination over absent tiles, so their rows
    // cannot be skipped.
    const bool needsSource = BlendModeNeedsSource(desc.mode);
    const bool sparse = kBits == 32 && LeavesUnderEmptySource(desc.mode);
    CRowBufferHold sourceHold(source), hold(*this);
    for (int32_t k = 0; k < r.height; ++k) {
        const int32_t s = r.sy + k, y = r.dy + k;
        if (needsSource && !source.HasTilesInRowSpan(r.sx, s, r.width)) continue;
        // Only the runs of present source tiles change anything in these
        // modes; the layer composite over sparse layers skips the rest.
        const int32_t sr = s >> kShift;
        // With source tiles in columns 0 and 2 and a span from 50 to 350, a sparse mode makes two
        // runs, 50 to 128 and 256 to 350. Other modes take the whole span as one run.
        for (int32_t from = r.sx; from < r.sx + r.width;) {
            int32_t to = r.sx + r.width;
            if (sparse) {
                while (from < to && !source.Slot(from >> kShift, sr)) from = ((from >> kShift) + 1) << kShift;
                int32_t end = from;
                while (end < to && source.Slot(end >> kShift, sr)) end = ((end >> kShift) + 1) << kShift;
                // The end moves in tile steps and can pass the span, as 384 does for a span that
                // ends at 350.
                to = std::min(end, to);
                if (from >= to) break;
            }
            // Every run keeps its distance from the start of the span, so skipped gaps stay
            // skipped in the destination too.
            const int32_t n = to - from, d = r.dx + (from - r.sx);
            source.GetRow(source.rowBuffer.get(), from, s, n);
            GetRow(rowBuffer.get(), d, y, n);
            TRowBlend<TImage>::Run(desc, source.rowBuffer.get(), from, rowBuffer.get(), d, n);
            if (!StoreRow(rowBuffer.get(), d, y, n)) return false;
            from = to;
        }
    }
    return true;
}

// The source is a plain image, so its rows are read in place and only the destination needs a row
// buffer. No run is skipped, but StoreRow still leaves absent tiles absent where the result is
// zero.
TILE_TEMPLATE
bool TILE_CLASS::BlendImage(const TDesc& desc, int32_t dx, int32_t dy, const TImage& source, int32_t sx,
                            int32_t sy, int32_t w, int32_t h)
{
    TBlitRect r{sx, sy, w, h, dx, dy};
    if (!ClipBlitRects(TClipSize{source.width, source.height}, TClipSize{width, height}, r)) return false;
    CRowBufferHold hold(*this);
    for (int32_t k = 0; k < r.height; ++k) {
        const int32_t y = r.dy + k;
        GetRow(rowBuffer.get(), r.dx, y, r.width);
        TRowBlend<TImage>::Run(desc, RowOf(source, r.sy + k), r.sx, rowBuffer.get(), r.dx, r.width);
        if (!StoreRow(rowBuffer.get(), r.dx, y, r.width)) return false;
    }
    return true;
}

TILE_TEMPLATE
bool TILE_CLASS::CompositeMask(const TBltDesc8& desc, int32_t dx, int32_t dy, const CImageTile8& mask,
                               int32_t sx, int32_t sy, int32_t w, int32_t h)
{
    // The 8-bit mask is turned into single bits row by row by ConvertRow8To1; images of other
    // depths return false.
    if constexpr (kBits == 1) return BlendTileRows(&ConvertRow8To1, desc, *this, dx, dy, mask, sx, sy, w, h);
    return false;
}

TILE_TEMPLATE
bool TILE_CLASS::CompositeMask(const TBltDesc8& desc, int32_t dx, int32_t dy, const CImageTile8& mask)
{
    return CompositeMask(desc, dx, dy, mask, 0, 0, mask.width, mask.height);
}

#undef TILE_CLASS
#undef TILE_TEMPLATE

// The member templates are defined in this source file, so other files can link only to the
// classes instantiated here. Another tile class would also need its own TRowBlend and IsEmptyTile.
template class CImageTile<CImage32, 128, TBpp32, TBpp32>;
template class CImageTile<CImage8, 128, TBpp8, TBpp8>;
template class CImageTile<CImage1, 128, TBpp1, TBpp8>;

void SampleNearest1(const CImageTile1& image, int32_t x, int32_t y, uint8_t& value)
{
    // Positions are 16.16 fixed point, and the shift rounds down: 0x18000, which is 1.5, reads
    // column 1, and -0.5 reads column -1.
    value = image.GetPixel(x >> 16, y >> 16);
}

namespace {

// The four bilinear weights of a 16.16 position, summing to 255.
struct TBilinear {
    // The top-left pixel of the 2 x 2 block; it is -1 for positions just left of or above the
    // image.
    int32_t x, y;
    uint32_t w[4];  // (X, Y), (X + 1, Y), (X, Y + 1), (X + 1, Y + 1)
};

TBilinear BilinearAt(int32_t x, int32_t y)
{
    TBilinear b;
    b.x = x >> 16;
    b.y = y >> 16;
    // The top 8 bits of the fraction. Going through unsigned keeps this right for negative
    // positions: -0.5 gives pixel -1 and fraction 128, halfway to pixel 0.
    const uint32_t fx = (static_cast<uint32_t>(x) >> 8) & 0xFF;
    const uint32_t fy = (static_cast<uint32_t>(y) >> 8) & 0xFF;
    b.w[0] = (255 - fy) * (255 - fx) / 255;
    b.w[1] = fx * (255 - fy) / 255;
    b.w[2] = fy * (255 - fx) / 255;
    // The last weight takes up what the divisions cut off, so the sum is exactly 255. Fractions of
    // 128 on both axes give 63, 63, 63 and 66. It cannot go negative, as the other three are
    // rounded down.
    b.w[3] = 255 - b.w[0] - b.w[1] - b.w[2];
    return b;
}

constexpr int kNeighbourDx[4] = {0, 1, 0, 1};
constexpr int kNeighbourDy[4] = {0, 0, 1, 1};

// The 2 x 2 pixels from (x, y) of an 8- or 32-bit image, in the order of
// TBilinear's weights. When they share one tile they are read from its rows
// at once (an absent tile gives four zeros); otherwise pixel by pixel, 0
// outside the image.
template <class TTiled>
void Neighbours(const TTiled& image, int32_t x, int32_t y, typename TTiled::TStored (&pixels)[4])
{
    using TPixel = typename TTiled::TStored;
    // The right and lower neighbours must lie in the image and in the same tile. At x = 127 the
    // block spans columns 0 and 1, so it is read pixel by pixel.
    const bool oneTile = x >= 0 && y >= 0 && x < image.width - 1 && y < image.height - 1 &&
                         (x & TTiled::kMask) != TTiled::kMask && (y & TTiled::kMask) != TTiled::kMask;
    if (!oneTile) {
        for (int i = 0; i < 4; ++i) pixels[i] = image.GetPixel(x + kNeighbourDx[i], y + kNeighbourDy[i]);
        return;
    }
    const auto* tile = image.PeekTile(x >> TTiled::kShift, y >> TTiled::kShift);
    if (!tile) {
        pixels[0] = pixels[1] = pixels[2] = pixels[3] = 0;
        return;
    }
    const int32_t column = x & TTiled::kMask;
    const auto* top = reinterpret_cast<const TPixel*>(TTiled::TileRow(tile, y)) + column;
    // TileRow masks y + 1 to a row of the same tile, which is correct only because the test above
    // excluded the tile's last row.
    const auto* bottom = reinterpret_cast<const TPixel*>(TTiled::TileRow(tile, y + 1)) + column;
    pixels[0] = top[0];
    pixels[1] = top[1];
    pixels[2] = bottom[0];
    pixels[3] = bottom[1];
}

}  // namespace

void SampleBilinear8(const CImageTile8& image, int32_t x, int32_t y, uint8_t& value)
{
    const TBilinear b = BilinearAt(x, y);
    uint8_t pixels[4];
    Neighbours(image, b.x, b.y, pixels);
    uint32_t sum = 0;
    for (int i = 0; i < 4; ++i) sum += b.w[i] * pixels[i];
    // The sum is at most 255 x 255, so the quotient fits a byte. Values 0 and 200 with weights 127
    // and 128 give 25600 / 255 = 100.
    value = static_cast<uint8_t>(sum / 255);
}

namespace {

constexpr int kReciprocalShift = 40;

// The alpha-weighted mix of the 2 x 2 pixels by their weights; 0 when
// every weight is 0.
TBpp32 MixBilinear32(const TBilinear& b, const TBpp32 (&pixels)[4])
{
    // Two shortcuts give what the rule below gives, with less work. The
    // weights always sum to 255, so four equal pixels that show (alpha above
    // 0) mix to themselves; and four opaque pixels weigh 255 x 255 in all,
    // so each channel is its weighted sum over 255 (255 n / (255 x 255)).
    const TBpp32 first = pixels[0];
    // The alpha test matters: four equal pixels with alpha 0 but some colour must give 0, as the
    // general rule does.
    if (first == pixels[1] && first == pixels[2] && first == pixels[3] && AlphaOf(first)) return first;
    // The AND of the words keeps alpha 255 only if all four alphas are 255.
    if (AlphaOf(pixels[0] & pixels[1] & pixels[2] & pixels[3]) == 255) {
        uint32_t red = 0, green = 0, blue = 0;
        for (int i = 0; i < 4; ++i) {
            red += RedOf(pixels[i]) * b.w[i];
            green += GreenOf(pixels[i]) * b.w[i];
            blue += BlueOf(pixels[i]) * b.w[i];
        }
        return MakeArgb(255, red / 255, green / 255, blue / 255);
    }
    uint32_t weight = 0, red = 0, green = 0, blue = 0;
    for (int i = 0; i < 4; ++i) {
        const TBpp32 c = pixels[i];
        // Colour counts in proportion to alpha, so transparent neighbours do not darken an edge.
        // Opaque red with weight 127 beside transparent pixels gives u = 255 x 127 = 32385, hence
        // alpha 127 and red still 255.
        const uint32_t u = AlphaOf(c) * b.w[i];
        weight += u;
        red += RedOf(c) * u;
        green += GreenOf(c) * u;
        blue += BlueOf(c) * u;
    }
    if (!weight) return 0;
    // One division instead of three: the channel sums stay below 2^24 (255
    // x a weight of at most 255 x 255) and the weight below 2^16, and for
    // such n and w, n x ceil(2^40 / w) >> 40 is n / w exactly (the rounding
    // error times n stays below 2^40).
    const uint64_t inverse = ((uint64_t{1} << kReciprocalShift) + weight - 1) / weight;
    return MakeArgb(weight / 255, static_cast<uint32_t>((red * inverse) >> kReciprocalShift),
                    static_cast<uint32_t>((green * inverse) >> kReciprocalShift),
                    static_cast<uint32_t>((blue * inverse) >> kReciprocalShift));
}

}  // namespace

void SampleBilinear32(const CImageTile32& image, int32_t x, int32_t y, TBpp32& colour)
{
    const TBilinear b = BilinearAt(x, y);
    TBpp32 pixels[4];
    Neighbours(image, b.x, b.y, pixels);
    colour = MixBilinear32(b, pixels);
}

// Samples n positions along a line, starting at (x, y) and moving by (dx, dy). Positions are
// 64-bit so that a long line can leave the 32-bit range and come back without wrapping round to a
// wrong pixel.
void SampleBilinearRow32(const CImageTile32& image, int64_t x, int64_t y, int64_t dx, int64_t dy, int32_t n,
                         TBpp32* out)
{
    for (int32_t i = 0; i < n; ++i, x += dx, y += dy) {
        out[i] = 0;
        // Outside the 32-bit range the pixel stays 0; the step in the loop header still runs, so
        // later pixels keep their positions.
        if (x < INT32_MIN || x > INT32_MAX || y < INT32_MIN || y > INT32_MAX) continue;
        const TBilinear b = BilinearAt(static_cast<int32_t>(x), static_cast<int32_t>(y));
        TBpp32 pixels[4];
        Neighbours(image, b.x, b.y, pixels);
        out[i] = MixBilinear32(b, pixels);
    }
}

void SampleBilinear32Alpha(const CImage32& image, int32_t x, int32_t y, TBpp32& colour)
{
    const TBilinear b = BilinearAt(x, y);
    TBpp32 pixels[4];
    // A plain image has no tile rows to read at once, so each neighbour goes through GetPixel.
    for (int i = 0; i < 4; ++i) pixels[i] = image.GetPixel(b.x + kNeighbourDx[i], b.y + kNeighbourDy[i]);
    colour = MixBilinear32(b, pixels);
}

}  // namespace vorn
