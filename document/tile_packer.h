#pragma once
#include <cstdint>
#include <memory>

#include "foundation/bit_stream.h"
#include "foundation/image_tile.h"
#include "foundation/rect.h"

namespace vorn {

// Tile compression methods of a packer.
enum : int32_t { kPackStored = 0, kPackZlib = 1, kPackFastLz = 2 };

// A compressed copy of the tiles of one tiled image under a rectangle, kept
// tile by tile in a byte stream and written back on demand (the undo
// history's pixel records). Stream: the entry count, then per tile position
// of the rectangle (rows top to bottom, columns left to right) the column,
// the row and a tag: 128 no tile; 255 uniform, followed by the value (4 bytes
// for 32-bit tiles, 1 byte otherwise); 0, 1 or 2 data stored raw, as a zlib
// stream or as a FastLZ block, followed by the length and the bytes. Every
// entry starts at a multiple of 4 bytes; numbers are 32-bit little-endian.
template <class TTiled>
class CTilePacker {
public:
    bool packed = false;
    int32_t method;
    std::unique_ptr<CBitStream> stream;
    // The columns and rows a grid needs to hold the present tiles packed.
    int32_t columnsNeeded = 0, rowsNeeded = 0;

    explicit CTilePacker(int32_t method);
    CTilePacker(const CTilePacker&) = delete;
    CTilePacker& operator=(const CTilePacker&) = delete;

    // Replaces the stream by the tiles of `image` under `rect` (pixels).
    // False, and not packed, when memory for the stream, or for a tile of
    // the image still kept packed (CTileSlot), ran out.
    bool Pack(const TTiled& image, const NRECT& rect);
    // Whether every tile packed present has its place in the image's grid,
    // so that Unpack can write it back (an image whose grid shrank since,
    // as a script's resize leaves it, cannot take the tiles beyond it).
    bool FitsGrid(const TTiled& image) const
    {
        return !packed || (columnsNeeded <= image.gridColumns && rowsNeeded <= image.gridRows);
    }
    // Writes every packed tile back at its column and row; other tiles stay.
    // Stops at the first entry that does not fit the image or the stream
    // (false); true when everything was restored. Nothing when not packed.
    bool Unpack(TTiled& image) const;

    // The bytes the history charges for this record: the stream's capacity.
    int32_t MemorySize() const { return stream->capacity; }
};

using CTilePacker32 = CTilePacker<CImageTile32>;
using CTilePacker8 = CTilePacker<CImageTile8>;
using CTilePacker1 = CTilePacker<CImageTile1>;

extern template class CTilePacker<CImageTile32>;
extern template class CTilePacker<CImageTile8>;
extern template class CTilePacker<CImageTile1>;

}  // namespace vorn
