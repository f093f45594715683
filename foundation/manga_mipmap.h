#pragma once
#include <cstdint>
#include <utility>

#include "foundation/image_tile.h"
#include "foundation/mipmap.h"
#include "foundation/rect.h"
#include "foundation/stale_tiles.h"

namespace vorn {

// Levels below the base in every chain of layers and selections.
constexpr int kChainLevels = 7;

// The 7-level chains of layers and selections. Level 0 is the layer's or
// mask's own image (not owned); levels 1 .. 7 are owned tiled images sized
// from it. Every operation on a chain without a base does nothing.
//
// A chain may hold stale tiles (see CStaleTiles): changes of the base noted
// by MarkRect or MarkStale wait there until EnsureBuilt reduces them, for the
// levels and the part of the base a reader asks for; rectangle updates made
// while tiles wait join them. The result equals a whole rebuild over what
// was asked. Sizing, clearing and copying keep the state; Rebuild ends it.
// Readers on worker threads need EnsureBuilt called on the calling thread
// first.
class CStaleLevels {
public:
    bool IsStale() const { return staleTiles.Any(); }
    void SwapStale(CStaleLevels& other) { std::swap(staleTiles, other.staleTiles); }

protected:
    CStaleTiles staleTiles;
};

// Chain over a 32-bit image.
class CMangaMipmap32 : public CMipmapTile<CImageTile32, 7>, public CStaleLevels {
public:
    const CImageTile32* Base() const { return levels[0]; }
    // Every level rebuilt from the one above; false without a base. Tiles
    // memory ran out for are left to EnsureBuilt.
    bool Rebuild();
    // Frees every tile of levels 1 .. 7 (sizes stay).
    void Clear();
    // Each level becomes a copy of the source chain's level, and the chain
    // stale as the source is; false when a level could not be allocated
    // (that level is then empty, and the whole chain stale).
    bool CopyLevels(const CMangaMipmap32& source);
    // Recomputes every level over a rectangle of base pixels; what memory
    // ran out for is left to EnsureBuilt.
    bool UpdateRect(int32_t x, int32_t y, int32_t w, int32_t h);
    // Leaves the levels over a rectangle of base pixels to EnsureBuilt.
    void MarkRect(const NRECT& rect);
    // Empties the levels and leaves them all to EnsureBuilt.
    void MarkStale();
    // Leaves every level to EnsureBuilt, keeping what it holds, for owners
    // that may draw the levels as they stand: a rebuild or copy that memory
    // ran out in leaves the chain so.
    void MarkStaleKeepingLevels();
    // Reduces every stale tile; nothing otherwise.
    void EnsureBuilt();
    // Brings levels 1 .. level (at most 7) up to date over a rectangle of
    // base pixels, reducing only the stale tiles under it.
    void EnsureBuilt(int level, const NRECT& rect);
};

// Chain over an 8-bit image (8-bit layers and selection masks).
class CMangaMipmap8 : public CMipmapTile<CImageTile8, 7>, public CStaleLevels {
public:
    const CImageTile8* Base() const { return levels[0]; }
    [[nodiscard]] bool Resize();
    bool Rebuild();
    void Clear();
    bool CopyLevels(const CMangaMipmap8& source);
    bool UpdateRect(int32_t x, int32_t y, int32_t w, int32_t h);
    // As CMangaMipmap32.
    void MarkRect(const NRECT& rect);
    void MarkStale();
    void MarkStaleKeepingLevels();
    void EnsureBuilt();
    void EnsureBuilt(int level, const NRECT& rect);
};

// Chain over a 1-bit image whose levels are 8-bit coverage.
class CMangaMipmap1 : public CMipmapTile2<CImageTile1, CImageTile8, 7>, public CStaleLevels {
public:
    const CImageTile1* Base() const { return source; }
    [[nodiscard]] bool Resize();
    bool Rebuild();
    void Clear();
    bool CopyLevels(const CMangaMipmap1& other);
    bool UpdateRect(int32_t x, int32_t y, int32_t w, int32_t h);
    // As CMangaMipmap32.
    void MarkRect(const NRECT& rect);
    void MarkStale();
    void MarkStaleKeepingLevels();
    void EnsureBuilt();
    void EnsureBuilt(int level, const NRECT& rect);
};

// Exchanges the levels above the base and the stale state of two chains of
// one kind, each keeping its own base; for two owners that exchange their
// base images too. Nothing is allocated.
template <class TChain>
void SwapChainLevels(TChain& a, TChain& b)
{
    a.SwapOwned(b);
    a.SwapStale(b);
}

// Half-size reduction of an 8-bit tiled image into another.
void HalveTile8(CImageTile8* destination, const CImageTile8* source);
// Half-size 8-bit coverage of a 1-bit tiled image.
void HalveTile1To8(CImageTile8* destination, const CImageTile1* source);

}  // namespace vorn
