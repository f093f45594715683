#pragma once
#include <cstdint>
#include <string>

namespace vorn {

// The picture size an exchange image's header states, read without decoding
// anything: PNG (".png"), JPEG (".jpg", ".jpeg"), BMP (".bmp"), TGA
// (".tga"), PSD (".psd") and TIFF (".tif", ".tiff"), whose compressed data
// or shared strips let a file of a few kilobytes state a picture of
// gigabytes. False for another extension and for a header that cannot be
// read; the file's reader then judges it. The size is not checked against
// the canvas limits.
bool ReadDeclaredPictureSize(const std::string& path, const std::string& extension, int64_t& width, int64_t& height);

}  // namespace vorn
