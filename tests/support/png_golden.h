#pragma once
#include <gtest/gtest.h>
#include <png.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "foundation/image32.h"
#include "test_data_dir.h"

namespace vorn {

// Writes an image as an RGBA PNG; 0xAARRGGBB words are B, G, R, A in memory,
// the PNG library's BGRA format.
inline bool WritePngImage(const std::string& path, const CImage32& image)
{
    png_image out = {};
    out.version = PNG_IMAGE_VERSION;
    out.width = static_cast<png_uint_32>(image.width);
    out.height = static_cast<png_uint_32>(image.height);
    out.format = PNG_FORMAT_BGRA;
    return png_image_write_to_file(&out, path.c_str(), 0, image.pixels, image.width * 4, nullptr) != 0;
}

// Compares a 32-bit image with the PNG golden `name` in the test's data
// folder. With VORN_UPDATE_GOLDENS set in the environment the golden is
// written instead (look at it before committing it). Returns "" when the
// pictures are equal, else what differs.
inline std::string CheckPngGolden(const CImage32& image, const std::string& name)
{
    const std::string path = std::string(VORN_TEST_DATA) + "/" + name;
    if (std::getenv("VORN_UPDATE_GOLDENS")) return WritePngImage(path, image) ? "" : "cannot write " + path;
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

// The same for the golden data/<name>.png as a gtest assertion; the image is
// also written beside the test binary as <name>.png for looking at.
inline ::testing::AssertionResult MatchesGolden(const std::string& name, const CImage32& image)
{
    WritePngImage(name + ".png", image);
    const std::string difference = CheckPngGolden(image, name + ".png");
    if (difference.empty()) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << name << ": " << difference;
}

}  // namespace vorn
