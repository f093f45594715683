#pragma once
#include <cstddef>
#include <cstdint>

#include "foundation/image1.h"
#include "foundation/image32.h"
#include "foundation/image8.h"

namespace vorn {

// Pixels on a side of every tile of a tiled image.
constexpr int kTileSide = 128;

// First byte of a plain tile's pixels (rows are contiguous at 512, 128 or 16
// bytes).
inline uint8_t* TileBytes(const CImage32* t) { return reinterpret_cast<uint8_t*>(t->pixels); }
inline uint8_t* TileBytes(const CImage8* t) { return t->pixels; }
inline uint8_t* TileBytes(const CImage1* t) { return t->bits; }

// Bytes of a whole plain tile of each class.
template <class TImage>
inline constexpr size_t kTileRawBytes = 0;
template <>
inline constexpr size_t kTileRawBytes<CImage32> = size_t{kTileSide} * kTileSide * 4;
template <>
inline constexpr size_t kTileRawBytes<CImage8> = size_t{kTileSide} * kTileSide;
template <>
inline constexpr size_t kTileRawBytes<CImage1> = size_t{kTileSide} * kTileSide / 8;

}  // namespace vorn
