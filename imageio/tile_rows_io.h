#pragma once
#include <cstddef>
#include <memory>
#include <new>

#include "foundation/image_tile.h"

namespace vorn {

// Whole rows of a tiled image for the file writers and readers, through a
// buffer of its own so that a const image can be read: a row of the stored
// pixels (packed bits, leftmost in the low bit, for 1-bit images) indexed
// from x = 0, absent tiles reading as 0.
template <class TTiled>
class CTileRows {
public:
    using TStored = typename TTiled::TStored;

    explicit CTileRows(int32_t gridColumns)
        : count(static_cast<size_t>(gridColumns) * TTiled::kRowBytes / sizeof(TStored)),
          buffer(new (std::nothrow) TStored[count > 0 ? count : 1]())
    {
    }
    // False when the buffer could not be had.
    bool IsReady() const { return buffer != nullptr; }
    // Row y of the image, read into the buffer.
    const TStored* Read(const TTiled& image, int32_t y)
    {
        image.GetRow(buffer.get(), 0, y, image.width);
        return buffer.get();
    }
    // The buffer, for a caller that fills it and then calls Write.
    TStored* Data() { return buffer.get(); }
    // Stores the buffer as row y (tiles stay absent where the row is 0).
    void Write(TTiled& image, int32_t y) { image.PutRow(buffer.get(), 0, y, image.width); }

private:
    size_t count;
    std::unique_ptr<TStored[]> buffer;
};

}  // namespace vorn
