#pragma once
#include <string>

#include "foundation/image32.h"

namespace vorn {

// Truevision TGA pictures (".tga").

// Reads colour-mapped (types 1 and 9), true-colour (2 and 10) and grey (3
// and 11) files, uncompressed or run-length encoded, at 8, 15, 16, 24 or 32
// bits a pixel (colour maps of 15, 16, 24 or 32-bit entries), in any of the
// four orientations, into a picture counted from the top left. 8-bit grey,
// 15, 16 and 24-bit colour pixels are opaque; 16-bit grey pixels are grey
// and alpha, and 32-bit pixels keep their alpha.
// Every size, count and run is checked against the file; a refused file
// gives false with the reason in GetImageIoError().
bool LoadTgaImage32(CImage32& picture, const std::string& path);

// Writes run-length-encoded 32-bit true colour, top row first (descriptor
// 0x20), packets of at most 128 pixels within a row, with the TGA 2.0
// footer, through a replacing save; false when any write fails.
bool SaveTgaImage32(const CImage32& picture, const std::string& path);

}  // namespace vorn
