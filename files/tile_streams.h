#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>

#include "foundation/bit_stream.h"
#include "foundation/image_tile.h"

namespace vorn {

// The two byte streams that hold a tiled image's pixels in a chunk file.
// Integers are 32-bit little-endian.
//
// Tile stream (stored in an uncompressed entry): tile count, then when it is
// not 0 the tile size 128 and one record per present tile, grid rows from the
// top, columns from the left:
//   column, row, data flag (0: pixels follow), packed length,
//   one zlib stream of the tile's raw bytes, zero bytes to a multiple of 4.
// A present tile is written even when it is all 0; an image without tiles
// gives the 4 bytes of a zero count.
//
// Row stream (stored in a zlib entry): for every row whose tile row holds a
// tile, the row index and the row's raw bytes for the width rounded up to a
// multiple of 64 pixels. No header, no end marker.
//
// The writers append to the stream and fail only when memory runs out; the
// readers fill an image that already has its final size and never read
// outside the data they are given.

// Bytes of one row-stream row of an image `width` pixels wide at `bits` per
// pixel (the width rounded up to 64 pixels).
size_t RowStreamRowBytes(int32_t width, int bits);

bool WriteTileStream(const CImageTile32& image, CBitStream& out);
bool WriteTileStream(const CImageTile8& image, CBitStream& out);
bool WriteTileStream(const CImageTile1& image, CBitStream& out);

// True after the counted records, or when the data ends before the next whole
// record (what was read stays). False for a tile size other than 128 (the
// image untouched), a record outside the image's grid (the earlier records
// stay), or once every record is read when a tile's pixels did not inflate
// whole: that tile is left blank. A record with a non-zero data flag makes
// a blank tile; of a tile a damaged file holds twice the later record wins.
// A tile's stream is checked on reading but kept packed in the image until
// the tile is first read (see CTileSlot), and a blank tile is kept as the
// stream of a blank tile, so that the image takes memory by the size of its
// data, not of its records; the writers pack such a tile anew
// without inflating it into the image. When the data lies in a shared
// `block` (a file's bytes), the image refers to the streams there and keeps
// the block alive; without one they are copied. Tiles are packed and
// checked on the worker threads; the bytes written do not depend on their
// number.
bool ReadTileStream(CImageTile32& image, const uint8_t* data, size_t length,
                    const std::shared_ptr<const uint8_t>& block = nullptr);
bool ReadTileStream(CImageTile8& image, const uint8_t* data, size_t length,
                    const std::shared_ptr<const uint8_t>& block = nullptr);
bool ReadTileStream(CImageTile1& image, const uint8_t* data, size_t length,
                    const std::shared_ptr<const uint8_t>& block = nullptr);

bool WriteRowStream(const CImageTile32& image, CBitStream& out);
bool WriteRowStream(const CImageTile8& image, CBitStream& out);
bool WriteRowStream(const CImageTile1& image, CBitStream& out);

// True when the data is a whole number of records: the tiles left empty are
// then released. False, with the rows read so far kept, when a partial
// record remains. Rows outside the image are passed over.
bool ReadRowStream(CImageTile32& image, const uint8_t* data, size_t length);
bool ReadRowStream(CImageTile8& image, const uint8_t* data, size_t length);
bool ReadRowStream(CImageTile1& image, const uint8_t* data, size_t length);

}  // namespace vorn
