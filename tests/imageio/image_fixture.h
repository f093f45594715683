/*
 * Gives the picture format tests their common ground: fill functions whose pixels follow from
 * their position, so that a shifted, mirrored or swapped picture shows up in a comparison, and a
 * fixture that reads and writes raw bytes in a temporary folder.
 */
#pragma once
// Shared pieces of the exchange-format tests: a temporary folder, patterned
// images of each depth and raw file access.
#include <cstdint>
#include <string>
#include <vector>

#include "support/temp_folder.h"
#include "support/tile_pixels.h"
#include "foundation/byte_order.h"
#include "foundation/image_tile.h"
#include "imageio/image_io_status.h"

namespace vorn {

// A colour that differs at every position, with alpha from `alphaOf`.
inline uint32_t PatternColour(int x, int y, int alpha)
{
    // At 2, 1 the red is 2 * 37 + 11 = 85, the green 2 * 5 + 71 = 81 and the blue (2 ^ 1) * 13 =
    // 39, so an opaque pixel is 0xFF555127.
    return (uint32_t(alpha) << 24) | (uint32_t((x * 37 + y * 11) & 255) << 16) |
           (uint32_t((x * 5 + y * 71) & 255) << 8) | uint32_t((x ^ y) * 13 & 255);
}

inline void FillPattern32(CImageTile32& image, int w, int h, bool opaque)
{
    // A failed ASSERT leaves only this function; the calling test goes on.
    ASSERT_TRUE(image.Resize(w, h));
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) image.SetPixel(x, y, PatternColour(x, y, opaque ? 255 : (x * 29 + y) & 255));
}

inline void FillPattern8(CImageTile8& image, int w, int h)
{
    ASSERT_TRUE(image.Resize(w, h));
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) image.SetPixel(x, y, static_cast<uint8_t>((x * 19 + y * 7) & 255));
}

inline void FillPattern1(CImageTile1& image, int w, int h)
{
    ASSERT_TRUE(image.Resize(w, h));
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) image.SetPixel(x, y, static_cast<uint8_t>(((x * 3 + y) % 5) < 2));
}

class ImageFileTest : public TempFolderTest {
protected:
    std::vector<uint8_t> Bytes(const std::string& name) const
    {
        const std::string s = Read(name);
        return std::vector<uint8_t>(s.begin(), s.end());
    }
    void WriteBytes(const std::string& name, const std::vector<uint8_t>& bytes) const
    {
        Write(name, std::string(bytes.begin(), bytes.end()));
    }
    // `dir` must end in a separator, as none is added here.
    std::string Path(const std::string& name) const { return dir + name; }
};

}  // namespace vorn
