// Fuzz target: the tile and row stream readers. The first byte picks the
// depth (its value mod 3: 32, 8, 1 bit) and the stream (bit 2: rows); the
// rest is the stream, read into an image of 200 x 150.
#include "files/tile_streams.h"

#include "fuzz_target.h"

namespace {

template <class TTiled>
void Read(bool rows, const uint8_t* data, size_t size)
{
    TTiled image;
    if (!image.Resize(200, 150)) return;
    if (rows)
        vorn::ReadRowStream(image, data, size);
    else
        vorn::ReadTileStream(image, data, size);
}

}  // namespace

VORN_FUZZ_TARGET(tile_streams)
{
    using namespace vorn;
    if (size < 1) return 0;
    const bool rows = data[0] & 4;
    switch (data[0] % 3) {
    case 0: Read<CImageTile32>(rows, data + 1, size - 1); break;
    case 1: Read<CImageTile8>(rows, data + 1, size - 1); break;
    default: Read<CImageTile1>(rows, data + 1, size - 1); break;
    }
    return 0;
}
