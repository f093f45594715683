#pragma once
#include <cstdint>
#include <memory>
#include <type_traits>

#include "foundation/blit_desc.h"
#include "foundation/debug_assert.h"
#include "foundation/image1.h"
#include "foundation/image32.h"
#include "foundation/image8.h"
#include "foundation/pixel.h"
#include "foundation/rect.h"
#include "foundation/tile_bytes.h"
#include "foundation/tile_slot.h"

namespace vorn {

// Bits per pixel of the plain tile classes.
template <class TImage>
struct TTileDepth;
// Read: the pixel at (x, y), both 0 .. 127, of a whole tile, unchecked.
template <>
struct TTileDepth<CImage32> {
    static constexpr int kBits = 32;
    static TBpp32 Read(const CImage32& tile, int32_t x, int32_t y) { return tile.pixels[y * 128 + x]; }
};
template <>
struct TTileDepth<CImage8> {
    static constexpr int kBits = 8;
    static TBpp8 Read(const CImage8& tile, int32_t x, int32_t y) { return tile.pixels[y * 128 + x]; }
};
template <>
struct TTileDepth<CImage1> {
    static constexpr int kBits = 1;
    static TBpp1 Read(const CImage1& tile, int32_t x, int32_t y)
    {
        return static_cast<TBpp1>((tile.bits[y * 16 + (x >> 3)] >> (x & 7)) & 1);
    }
};

template <class TImage, int Side, class TPixel, class TSample>
class CImageTile;
using CImageTile8 = CImageTile<CImage8, kTileSide, TBpp8, TBpp8>;

// A canvas-sized image kept as a grid of 128 x 128 plain tiles. A tile exists
// only where something non-zero has been written; an absent tile reads as
// zero everywhere (rows, pixels, bounds, blits). Pixel (x, y) is pixel
// (x & 127, y & 127) of tile (x / 128, y / 128). Edge tiles are full tiles
// whose pixels beyond the image travel along with row transfers and fills.
//
// Row work goes through the image's own row buffer (`rowBuffer`, indexed by
// absolute x over the whole grid width): GetRow a span, change pixels inside
// it, PutRow the same span. PutRow creates a tile only for a 128-pixel segment
// that is not all zero and never deletes one. The row buffer makes an image
// single-user: no two row operations on one image may interleave. Blits that
// only read an image read its rows into a scratch row of the calling thread
// instead (row_scratch.h), so that several threads may draw from it at once.
//
// TImage: the plain tile class; TPixel: the stored pixel type; TSample: the
// type read when sampled or reduced (8-bit coverage for the 1-bit instance).
template <class TImage, int Side, class TPixel, class TSample>
class CImageTile {
public:
    static_assert(Side == kTileSide, "tiles are 128 pixels square");
    using TTile = TImage;
    using TStored = TPixel;
    static constexpr int kSide = Side;
    static constexpr int kShift = 7;
    static constexpr int kMask = Side - 1;
    static constexpr int kBits = TTileDepth<TImage>::kBits;
    // Bytes of one tile row: 128 pixels of 4, 1 or 1/8 bytes.
    static constexpr int kRowBytes = kBits * Side / 8;
    // Bytes of one whole tile.
    static constexpr int kTileBytes = kRowBytes * Side;
    static_assert(kTileBytes == kTileRawBytes<TImage>, "a tile's bytes are its plain tile's");

    int32_t width = 0;
    int32_t height = 0;
    std::unique_ptr<TPixel[]> rowBuffer;               // gridColumns x 128 pixels
    using TSlot = CTileSlot<TImage>;
    std::unique_ptr<TSlot[]> tiles;  // gridColumns x gridRows slots, row-major
    int32_t gridColumns = 0;
    int32_t gridRows = 0;
    int32_t tileCount = 0;
    // Set while a CRowBufferHold holds the row buffer.
    mutable bool rowBufferHeld = false;

    // Holds the image's row buffer for one row operation, from construction
    // to destruction. A second hold on the same image while one lives is a
    // programmer error, asserted in debug builds.
    class CRowBufferHold {
    public:
        explicit CRowBufferHold(const CImageTile& image) : owner(image)
        {
            VORN_ASSERT(!owner.rowBufferHeld);
            owner.rowBufferHeld = true;
        }
        ~CRowBufferHold() { owner.rowBufferHeld = false; }
        CRowBufferHold(const CRowBufferHold&) = delete;
        CRowBufferHold& operator=(const CRowBufferHold&) = delete;

    private:
        const CImageTile& owner;
    };

    CImageTile() = default;
    CImageTile(const CImageTile&) = delete;
    CImageTile& operator=(const CImageTile&) = delete;

    // Always empties the image; reallocates the grid when the size changes.
    // False when the grid or row buffer cannot be allocated (or the grid
    // would pass 2^31 slots): the image is then 0 x 0 without a grid.
    [[nodiscard]] bool Resize(int32_t w, int32_t h);
    // Exchanges size, grid, tiles and row buffer with another image; nothing
    // is allocated. Neither row buffer may be held.
    void Swap(CImageTile& other);
    void FreeAllTiles();
    void FreeTile(int32_t column, int32_t row);
    // The tile at a grid position inside the grid, created cleared if absent;
    // null when it cannot be allocated.
    TImage* GetTile(int32_t column, int32_t row);
    // As GetTile; null for a position outside the grid.
    TImage* GetTileChecked(int32_t column, int32_t row);
    // As GetTileChecked, after `fill(bytes)` has written all kTileBytes of
    // the tile's pixels (TileRow order). A tile made for it is not cleared
    // first: every byte is overwritten. `fill` is not called on null.
    template <class TFill>
    TImage* FillTile(int32_t column, int32_t row, TFill fill)
    {
        if (!InGrid(column, row)) return nullptr;
        TSlot& slot = Slot(column, row);
        if (!slot.IsInflated()) {
            // A kept stream stays when no tile can be had for the new pixels.
            std::unique_ptr<TImage> fresh = NewUnclearedTile();
            if (fresh || !slot) slot = std::move(fresh);
        }
        TImage* tile = slot.get();
        if (tile) fill(TileRow(tile, 0));
        return tile;
    }
    // The slot at a grid position keeps a zlib stream of the tile's raw
    // bytes, inflated on the tile's first read (see CTileSlot): referred to
    // in the shared block it lies in, or copied without one. False for a
    // position outside the grid or without memory.
    [[nodiscard]] bool KeepPackedTile(int32_t column, int32_t row, const uint8_t* stream, size_t length,
                                      const std::shared_ptr<const uint8_t>& block)
    {
        return InGrid(column, row) && Slot(column, row).KeepPacked(stream, length, block);
    }
    // The slot at a grid position, or null outside the grid; reading a slot
    // does not inflate a kept stream, reading its tile does.
    const TSlot* PeekSlot(int32_t column, int32_t row) const
    {
        return InGrid(column, row) ? &Slot(column, row) : nullptr;
    }
    // The present tile at a position, or null (absent or outside); never creates.
    TImage* PeekTile(int32_t column, int32_t row) const;
    // Whether a tile is present at a position, without inflating one kept
    // packed.
    bool HasTile(int32_t column, int32_t row) const { return InGrid(column, row) && Slot(column, row); }
    // PeekTile for a reader that keeps nothing of the tile (a reduction, a
    // screen): a tile still kept packed is inflated into a tile of the
    // calling thread, valid until its next PeekTileOnce at this depth,
    // rather than into the image, which stays as small as the open left it.
    // Null when absent or outside.
    const TImage* PeekTileOnce(int32_t column, int32_t row) const;
    int32_t CountTiles() const;
    // Deletes every present tile that holds nothing (32-bit: every alpha 0).
    bool ReleaseEmptyTiles();
    // The same for the grid positions under a rectangle.
    bool ReleaseEmptyTilesInRect(int32_t x, int32_t y, int32_t w, int32_t h);
    // Present tiles at grid positions within `radius` of (column, row).
    int32_t CountTilesNear(int32_t column, int32_t row, int32_t radius) const;

    // Row transfers over the grid columns from x / 128 to (x + count) / 128.
    bool GetRow(TPixel* buffer, int32_t x, int32_t y, int32_t count) const;
    // True when at least one column was written; false also when a tile
    // cannot be allocated, which stops the row there.
    bool PutRow(const TPixel* buffer, int32_t x, int32_t y, int32_t count);
    // PutRow for the row loops: false only when a tile cannot be allocated;
    // `wrote` (when given) is set once a column is written.
    bool StoreRow(const TPixel* buffer, int32_t x, int32_t y, int32_t count, bool* wrote = nullptr);
    bool HasTilesInRowSpan(int32_t x, int32_t y, int32_t count) const;

    // The stored pixel (a bit 0 or 1 for the 1-bit image); 0 outside or absent.
    TPixel GetPixel(int32_t x, int32_t y) const
    {
        if (!InImage(x, y)) return 0;
        const TImage* tile = TileAtPixel(x, y);
        return tile ? static_cast<TPixel>(TTileDepth<TImage>::Read(*tile, x & kMask, y & kMask)) : 0;
    }
    // Outside nothing; a non-zero value creates the tile, a zero value is
    // written only into a present tile. The 1-bit image stores the low bit.
    // The pixel setters write nothing where a tile cannot be allocated.
    void SetPixel(int32_t x, int32_t y, TPixel value);
    // 1-bit: stores 8 pixels at once (leftmost in the low bit); x must be a
    // multiple of 8 (asserted in debug builds).
    void SetByte(int32_t x, int32_t y, uint8_t byte);
    // 1-bit: as SetPixel, but only when the opacity is 128 or more.
    void SetPixel1(int32_t x, int32_t y, uint8_t bit, uint8_t opacity);
    // 32-bit: the colour painted by the paint rules; 8-bit: mixed towards the
    // value. A zero value into an absent tile does nothing.
    void BlendPixel(int32_t x, int32_t y, TPixel value, uint8_t opacity);
    // 8-bit: the same as BlendPixel.
    void PutPixel(int32_t x, int32_t y, TPixel value, uint8_t opacity);
    // 32-bit: the paint rules; a zero colour into an absent tile does nothing.
    void SetPixelOp(int32_t x, int32_t y, TPixel colour, uint8_t opacity);
    // 32-bit: mix by alpha; 8-bit: mix. Only where the tile exists.
    void BlendPixelExisting(int32_t x, int32_t y, TPixel value, uint8_t opacity);

    // Creates every tile and fills it, even with 0; false when a tile cannot
    // be allocated.
    bool Fill(TPixel value);
    // The rectangle fills and the blits below return false when a tile
    // cannot be allocated; the rows before that one are done.
    // 32-bit: FillRow32 over a rectangle; a zero fill creates no tile.
    bool FillRect(const TSpanOp32& fill, int32_t x, int32_t y, int32_t w, int32_t h);
    // 8-bit: FillRow8 over a rectangle.
    bool SpanFillRect(const TSpanOp& fill, int32_t x, int32_t y, int32_t w, int32_t h);
    // 1-bit: FillRow1 over a rectangle.
    bool FillRect1(const TSpanOp& fill, int32_t x, int32_t y, int32_t w, int32_t h);

    // The copies return false when the grid or a tile cannot be allocated,
    // leaving a partial copy.
    // A copy of the source's size and tiles; absent tiles stay absent.
    [[nodiscard]] bool CopyFrom(const CImageTile& source);
    // Empties this image, then copies each source tile to the grid position
    // offset by (x / 128, y / 128); tiles falling outside are dropped.
    [[nodiscard]] bool CopyTilesAt(const CImageTile& source, int32_t x, int32_t y);
    // 32-bit: this image becomes a tiled copy of a plain image.
    [[nodiscard]] bool CopyFromImage(const CImage32& source);

    // Union of 1 x 1 rectangles at each present tile's two corners (so one
    // tile gives 129 x 129); empty without tiles.
    NRECT GetTileBounds() const;
    // Bounding rectangle of the content: the non-zero pixels (32-bit: the
    // whole word, so a transparent pixel with colour bits counts; 1-bit: the
    // set bits). Empty without tiles; (0, 0, 1, 1) when the present tiles
    // hold no content. One body serves the three depths.
    NRECT GetOpaqueBounds32() const { return GetContentBounds(); }
    NRECT GetOpaqueBounds8() const { return GetContentBounds(); }
    NRECT GetOpaqueBounds1() const { return GetContentBounds(); }

    // Descriptor of blits into this depth.
    using TDesc = typename std::conditional<kBits == 32, TBltDesc, TBltDesc8>::type;

    // Blit from a tiled image of the same depth (32: BlendRow32, 8: BlendRow8,
    // 1: BlendRow1). Rows whose source span has no tile are skipped unless
    // the mode needs no source.
    bool BlendTile(const TDesc& desc, int32_t dx, int32_t dy, const CImageTile& source, int32_t sx,
                   int32_t sy, int32_t w, int32_t h);
    bool BlendTile(const TDesc& desc, int32_t dx, int32_t dy, const CImageTile& source)
    {
        return BlendTile(desc, dx, dy, source, 0, 0, source.width, source.height);
    }
    // Blit from a plain image of the same depth; no row is skipped.
    bool BlendImage(const TDesc& desc, int32_t dx, int32_t dy, const TImage& source, int32_t sx,
                    int32_t sy, int32_t w, int32_t h);
    bool BlendImage(const TDesc& desc, int32_t dx, int32_t dy, const TImage& source)
    {
        return BlendImage(desc, dx, dy, source, 0, 0, source.width, source.height);
    }

    // 1-bit: an 8-bit tiled coverage image composited into this image with
    // ConvertRow8To1 (mode 0 copy ink, 2 set, 7 clear where inked, 11 clear
    // where not inked).
    bool CompositeMask(const TBltDesc8& desc, int32_t dx, int32_t dy, const CImageTile8& mask,
                       int32_t sx, int32_t sy, int32_t w, int32_t h);
    bool CompositeMask(const TBltDesc8& desc, int32_t dx, int32_t dy, const CImageTile8& mask);

    // Byte address of row y & 127 of a tile.
    static uint8_t* TileRow(TImage* tile, int32_t y);
    static const uint8_t* TileRow(const TImage* tile, int32_t y);

private:
    bool InImage(int32_t x, int32_t y) const
    {
        return static_cast<uint32_t>(x) < static_cast<uint32_t>(width) &&
               static_cast<uint32_t>(y) < static_cast<uint32_t>(height);
    }
    bool InGrid(int32_t column, int32_t row) const
    {
        return static_cast<uint32_t>(column) < static_cast<uint32_t>(gridColumns) &&
               static_cast<uint32_t>(row) < static_cast<uint32_t>(gridRows);
    }
    TSlot& Slot(int32_t column, int32_t row) const { return tiles[column + row * gridColumns]; }
    TImage* TileAtPixel(int32_t x, int32_t y) const { return Slot(x >> kShift, y >> kShift).get(); }
    // A cleared tile, or null when it cannot be allocated.
    std::unique_ptr<TImage> NewTile() const;
    // The same with undefined pixels, for a caller that writes them all.
    std::unique_ptr<TImage> NewUnclearedTile() const;
    NRECT GetContentBounds() const;
    // The first (from the left) or last non-zero pixel of row y between x0
    // and x1 inclusive, scanning no further than `limit`; -1 when none.
    int32_t FirstContentInRow(int32_t y, int32_t x0, int32_t limit) const;
    int32_t LastContentInRow(int32_t y, int32_t x1, int32_t limit) const;
    void FreeStorage();
    // Grid columns of a row span; false when the row lies outside the grid.
    bool SpanColumns(int32_t x, int32_t y, int32_t count, int32_t& first, int32_t& last) const;
};

using CImageTile32 = CImageTile<CImage32, 128, TBpp32, TBpp32>;
using CImageTile1 = CImageTile<CImage1, 128, TBpp1, TBpp8>;

extern template class CImageTile<CImage32, 128, TBpp32, TBpp32>;
extern template class CImageTile<CImage8, 128, TBpp8, TBpp8>;
extern template class CImageTile<CImage1, 128, TBpp1, TBpp8>;

// Samplers at 16.16 fixed-point positions; absent tiles and positions outside
// the image read as 0.
void SampleNearest1(const CImageTile1& image, int32_t x, int32_t y, uint8_t& value);
void SampleBilinear8(const CImageTile8& image, int32_t x, int32_t y, uint8_t& value);
// Neighbours weighted by their alpha; 0 when every weight is 0.
void SampleBilinear32(const CImageTile32& image, int32_t x, int32_t y, TBpp32& colour);
// SampleBilinear32 at the n positions (x + i dx, y + i dy) into `out`. The
// positions are worked in 64 bits; one beyond the 32-bit range reads 0,
// lying far outside any image.
void SampleBilinearRow32(const CImageTile32& image, int64_t x, int64_t y, int64_t dx, int64_t dy, int32_t n,
                         TBpp32* out);
// The same over a plain image.
void SampleBilinear32Alpha(const CImage32& image, int32_t x, int32_t y, TBpp32& colour);

}  // namespace vorn
