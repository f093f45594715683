#pragma once
#include <cstdint>

namespace vorn {

// How many tiles, grids and row buffers of tiled images could not be
// allocated since the program started, on any thread. A writer skips a tile
// it cannot have, so an edit that must be done whole or not at all compares
// the count before and after it.
uint64_t TileShortageCount();
// Counts one tile that could not be allocated.
void CountTileShortage();

}  // namespace vorn
