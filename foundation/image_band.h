#pragma once
#include <cstdint>

#include "foundation/image32.h"

namespace vorn {

// Whole rows of another 32-bit image, drawn into in place: the band's row k
// is row y + k of the image, its width the image's. Lets a picture be
// composed band by band, each band staying in cache through every layer,
// without copying the band in and out. The image must keep its pixels and
// size while the band lives; the band never frees or replaces them.
class CImageBand32 : public CImage32 {
public:
    // Rows y .. y + rows - 1, clamped to the image.
    CImageBand32(CImage32& image, int32_t y, int32_t rows);
    CImageBand32(const CImageBand32&) = delete;
    CImageBand32& operator=(const CImageBand32&) = delete;
    ~CImageBand32() override { pixels = nullptr; }

    void Free() override { pixels = nullptr; }
    // A band keeps its size: true only for the size it has.
    [[nodiscard]] bool Create(int32_t w, int32_t h) override { return pixels && w == width && h == height; }
};

}  // namespace vorn
