#pragma once
// Tiles kept as zlib streams, as a page opened from a file keeps those not
// read since: the first read of one inflates it and needs memory for it.

#include <gtest/gtest.h>

#include <vector>

#include "foundation/image_tile.h"
#include "foundation/zlib_buffer.h"

namespace vorn {

// Keeps every present tile of the image packed instead of as pixels.
template <class TTiled>
void KeepTilesPacked(TTiled& image)
{
    std::vector<uint8_t> raw(TTiled::kTileBytes), packed(DeflateBufferBound(TTiled::kTileBytes));
    for (int32_t row = 0; row < image.gridRows; ++row)
        for (int32_t column = 0; column < image.gridColumns; ++column) {
            if (!image.HasTile(column, row)) continue;
            image.tiles[column + row * image.gridColumns].CopyRawBytes(raw.data());
            size_t length = 0;
            ASSERT_TRUE(DeflateBuffer(raw.data(), raw.size(), packed.data(), packed.size(), length));
            ASSERT_TRUE(image.KeepPackedTile(column, row, packed.data(), length, nullptr));
        }
}

}  // namespace vorn
