#pragma once
#include <cstdint>
#include <utility>

#include "foundation/image_tile.h"
#include "foundation/mipmap.h"

namespace vorn {

// The 7-level chains of layers and selections. Level 0 is the layer's or
// mask's own image (not owned); levels 1 .. 7 are owned tiled images sized
// from it. Every operation on a chain without a base does nothing.
//
// A chain may be left stale: its levels emptied and rebuilt whole by
// EnsureBuilt when a level above the base is next read, rectangle updates
// doing nothing meanwhile (the rebuild covers them). Sizing, clearing and
// copying keep the state; Rebuild ends it. Readers on worker threads need
// EnsureBuilt called on the calling thread first.
class CStaleLevels {
public:
    bool IsStale() const { return stale; }
    void SwapStale(CStaleLevels& other) { std::swap(stale, other.stale); }

protected:
    bool stale = false;
};

// Chain over a 32-bit image.
class CMangaMipmap32 : public CMipmapTile<CImageTile32, 7>, public CStaleLevels {
public:
    const CImageTile32* Base() const { return levels[0]; }
    // Every level rebuilt from the one above; false without a base.
    bool Rebuild();
    // Frees every tile of levels 1 .. 7 (sizes stay).
    void Clear();
    // Each level becomes a copy of the source chain's level, and the chain
    // stale as the source is; false when a level could not be allocated
    // (that level is then empty).
    bool CopyLevels(const CMangaMipmap32& source);
    // Recomputes every level over a rectangle of base pixels.
    bool UpdateRect(int32_t x, int32_t y, int32_t w, int32_t h);
    // Empties the levels and leaves them to EnsureBuilt.
    void MarkStale();
    // Rebuilds stale levels; nothing otherwise.
    void EnsureBuilt();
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
    void MarkStale();
    void EnsureBuilt();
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
    void MarkStale();
    void EnsureBuilt();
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
