#pragma once
#include <cstddef>
#include <cstdint>

#include "foundation/image32.h"

namespace vorn {

// The run-length coded pixels of a bitmap file (compression 1 at 8 bits a
// pixel, 2 at 4 bits) into `picture`, already sized to the bitmap and
// filled with what pixels no code reaches keep. Rows are coded bottom row
// first; each index becomes its colour in `colours` (256 entries). A run or
// literal passing the right edge loses the pixels beyond it, and the codes
// end at the end-of-bitmap code or the end of the data, whichever comes
// first. False, with the pixels decoded so far kept, when a code's own
// bytes pass the end of the data.
bool DecodeBmpRle(const uint8_t* data, size_t size, int bitsPerPixel, const TBpp32* colours, CImage32& picture);

}  // namespace vorn
