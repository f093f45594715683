#pragma once
#include <string>

#include "foundation/image32.h"
#include "foundation/progress.h"

namespace vorn {

// A 32-bit image as an 8-bit RGB PNG (colour type 2, sBIT 8, 8, 8, default
// compression and filters, no other chunks): each pixel's red, green and
// blue, its alpha dropped. Rows report progress every 64 rows at most every
// 50 ms; the answer is not used.

// Into memory; false, with `out` empty, when libpng or memory fails.
bool EncodePngRgb(const CImage32& image, std::string& out, const TProgressProc& progress);

// Into a file, replacing it only once the whole file is written; false when
// it cannot be created or written, and the old file then stays.
bool WritePngRgb(const std::string& path, const CImage32& image, const TProgressProc& progress);

}  // namespace vorn
