#pragma once
#include <png.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "foundation/image32.h"

namespace vorn {

// Compares a 32-bit image with the PNG golden `name` in the test's data
// folder. With VORN_UPDATE_GOLDENS set in the environment the golden is
// written instead (look at it before committing it). Returns "" when the
// pictures are equal, else what differs.
inline std::string CheckPngGolden(const CImage32& image, const std::string& name)
{
    const std::string path = std::string(VORN_TEST_DATA) + "/" + name;
    // Pixels are B, G, R, A bytes in memory, the PNG library's BGRA format.
    if (std::getenv("VORN_UPDATE_GOLDENS")) {
        png_image out = {};
        out.version = PNG_IMAGE_VERSION;
        out.width = static_cast<png_uint_32>(image.width);
        out.height = static_cast<png_uint_32>(image.height);
        out.format = PNG_FORMAT_BGRA;
        if (!png_image_write_to_file(&out, path.c_str(), 0, image.pixels, image.width * 4, nullptr))
            return "cannot write " + path;
        return "";
    }
    png_image in = {};
    in.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&in, path.c_str())) return "cannot read " + path;
    in.format = PNG_FORMAT_BGRA;
    std::vector<uint32_t> golden(PNG_IMAGE_SIZE(in) / 4);
    if (!png_image_finish_read(&in, nullptr, golden.data(), 0, nullptr)) return "bad golden " + path;
    if (static_cast<int32_t>(in.width) != image.width || static_cast<int32_t>(in.height) != image.height)
        return "size differs from " + path;
    int differing = 0;
    for (int32_t y = 0; y < image.height; ++y) {
        for (int32_t x = 0; x < image.width; ++x) differing += golden[y * image.width + x] != image.GetPixel(x, y);
    }
    return differing ? std::to_string(differing) + " pixels differ from " + path : "";
}

}  // namespace vorn
