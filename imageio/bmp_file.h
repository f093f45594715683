#pragma once
#include <string>

#include "foundation/image_tile.h"
#include "foundation/progress.h"

namespace vorn {

// Windows bitmap files (".bmp"). Every reader checks the headers, the palette
// count, the pixel offset and the rows against the file before use and reads
// bottom-up and top-down files alike; a refused file gives false with the
// reason in GetImageIoError(). Writers write uncompressed bottom-up files
// through a replacing save: false, with any old file untouched, when a write
// fails. Progress is reported per row and cannot cancel.

// Reads the headers: the bits per pixel and whether the file is compressed.
// True only for an uncompressed 1, 8 or 24-bit file.
bool ProbeBmpFile(const std::string& path, int* bitsPerPixel, bool* compressed);

// The depth-keeping readers: each takes only files of its own depth (24, 8,
// 1 bit). 8 bits: ink = 255 minus the mean of the palette entry's red, green
// and blue. 1 bit: the darker of entries 0 and 1 (by luminance) is ink; with
// equal entries a set bit is ink.
bool LoadBmpTile32(CImageTile32& image, const std::string& path, const TProgressProc& progress);
bool LoadBmpTile8(CImageTile8& image, const std::string& path, const TProgressProc& progress);
bool LoadBmpTile1(CImageTile1& image, const std::string& path, const TProgressProc& progress);

// Any uncompressed 1, 4, 8, 16, 24 or 32-bit bitmap (16 and 32 bits also with
// bit-field masks, and the 12-byte core header of the oldest files at 1, 4,
// 8 and 24 bits) as an opaque 32-bit picture.
bool LoadBmpImage32(CImage32& picture, const std::string& path);

// 24 bits, every pixel laid over opaque white (transparent pixels white).
bool SaveBmpTile32(const CImageTile32& image, const std::string& path, const TProgressProc& progress);
bool SaveBmpImage32(const CImage32& picture, const std::string& path, const TProgressProc& progress);
// 8 bits with a grey ramp: index 255 minus the ink.
bool SaveBmpTile8(const CImageTile8& image, const std::string& path, const TProgressProc& progress);
// 1 bit, palette black and white: ink is index 0 (black).
bool SaveBmpTile1(const CImageTile1& image, const std::string& path, const TProgressProc& progress);

}  // namespace vorn
