#pragma once
#include <png.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "foundation/image32.h"

namespace vorn {

// Writes an image as an RGBA PNG; 0xAARRGGBB words are B, G, R, A in memory.
inline bool WritePng(const std::string& path, const CImage32& image)
{
    png_image png{};
    png.version = PNG_IMAGE_VERSION;
    png.width = static_cast<png_uint_32>(image.width);
    png.height = static_cast<png_uint_32>(image.height);
    png.format = PNG_FORMAT_BGRA;
    return png_image_write_to_file(&png, path.c_str(), 0, image.pixels, image.width * 4, nullptr) != 0;
}

inline bool ReadPng(const std::string& path, CImage32& image)
{
    png_image png{};
    png.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&png, path.c_str())) return false;
    png.format = PNG_FORMAT_BGRA;
    if (!image.Create(static_cast<int32_t>(png.width), static_cast<int32_t>(png.height))) return false;
    return png_image_finish_read(&png, nullptr, image.pixels, image.width * 4, nullptr) != 0;
}

// Compares an image with the golden picture data/<name>.png. With
// VORN_UPDATE_GOLDENS set the golden is (re)written instead. The image is
// always written beside the test binary as <name>.png for looking at.
inline ::testing::AssertionResult MatchesGolden(const std::string& name, const CImage32& image)
{
    WritePng(name + ".png", image);
    const std::string golden = std::string(VORN_TEST_DATA) + "/" + name + ".png";
    if (std::getenv("VORN_UPDATE_GOLDENS")) {
        if (!WritePng(golden, image)) return ::testing::AssertionFailure() << "cannot write " << golden;
        return ::testing::AssertionSuccess();
    }
    CImage32 expected;
    if (!ReadPng(golden, expected)) return ::testing::AssertionFailure() << "no golden " << golden;
    if (expected.width != image.width || expected.height != image.height)
        return ::testing::AssertionFailure() << name << ": size differs";
    for (int y = 0; y < image.height; ++y)
        for (int x = 0; x < image.width; ++x)
            if (expected.GetPixel(x, y) != image.GetPixel(x, y))
                return ::testing::AssertionFailure() << name << ": first difference at " << x << "," << y;
    return ::testing::AssertionSuccess();
}

}  // namespace vorn
