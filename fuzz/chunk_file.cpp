// Fuzz target: the chunk file walk, and the tile and row stream readers on
// every entry the native document names.
#include "files/chunk_file.h"

#include "files/tile_streams.h"
#include "fuzz_target.h"

VORN_FUZZ_TARGET(chunk_file)
{
    using namespace vorn;
    CPackerDecode chunks;
    chunks.Attach(data, size);
    TPackerHeader header;
    TByteBlock entry;
    chunks.Find("thumb", header, entry);
    for (int i = 0; i < 4; ++i) {
        if (!chunks.Find("layer" + std::to_string(i) + "img", header, entry)) continue;
        CImageTile32 image;
        CImageTile8 rows;
        if (!image.Resize(150, 140) || !rows.Resize(150, 140)) return 0;
        ReadTileStream(image, entry.data(), entry.size);
        ReadRowStream(rows, entry.data(), entry.size);
    }
    return 0;
}
