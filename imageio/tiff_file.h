#pragma once
#include <cstdint>
#include <string>

#include "foundation/image_tile.h"
#include "foundation/progress.h"

namespace vorn {

// Uncompressed little-endian TIFF (".tif", ".tiff") at 24 bits RGB, 8 bits
// grey and 1 bit bilevel. The writers put one directory at offset 8 and one
// strip behind it (pixel data at 168 for RGB, 162 for grey and bilevel),
// the resolution in dots per inch, the ink itself under WhiteIsZero; they
// write through a replacing save and fail on any failed write.
//
// The readers take the same subset from any writer: the directory anywhere
// in the file, its entry count honoured, one strip or several, WhiteIsZero
// or BlackIsZero grey and bilevel. Everything taken from the file is checked
// before use (sizes within the canvas limits, every value, strip and row
// inside the file); a refused file gives false with the reason in
// GetImageIoError().

// Writes one 12-byte directory entry: tag, field type, count, value.
bool WriteTiffEntry(class CFileSeek& file, uint16_t tag, uint16_t type, uint32_t count, uint32_t value);

bool SaveTiffTile32(const CImageTile32& image, int resolution, const std::string& path, const TProgressProc& progress);
bool SaveTiffTile8(const CImageTile8& image, int resolution, const std::string& path, const TProgressProc& progress);
bool SaveTiffTile1(const CImageTile1& image, int resolution, const std::string& path, const TProgressProc& progress);

// Fills the image of the file's depth (24, 8 or 1, reported in `depth`);
// the caller passes the images it accepts. `resolution` is written only when
// the file holds one with a non-zero denominator, so callers preset it; it is
// in dots per inch, converted from dots per centimetre where the file says so.
bool LoadTiffTile(CImageTile32* image32, CImageTile8* image8, CImageTile1* image1, int* resolution, int* depth,
                  const std::string& path, const TProgressProc& progress);
// The size the file's directory states, read without the pixel data: only
// the header and the directory are read. False when they cannot be read or
// state no width or height.
bool ReadTiffSize(const std::string& path, int64_t& width, int64_t& height);

bool LoadTiffImage(CImage32* image32, CImage8* image8, CImage1* image1, int* resolution, int* depth,
                   const std::string& path, const TProgressProc& progress);

}  // namespace vorn
