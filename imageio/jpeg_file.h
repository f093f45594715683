#pragma once
#include <cstdint>
#include <string>

#include "foundation/image32.h"

namespace vorn {

// JPEG pictures (".jpg", ".jpeg") through libjpeg. JPEG carries no alpha.

// Decodes the file into an opaque picture (grey files as equal red, green
// and blue). A damaged file or one libjpeg cannot decode (CMYK, arithmetic
// coding where unsupported) gives false with the reason in
// GetImageIoError(); a size beyond the canvas limits, or more pixels than
// the file's data can code, is refused before any pixel memory is taken.
bool LoadJpegImage32(CImage32& picture, const std::string& path);

// Encodes the picture laid over opaque white (transparent pixels white) at
// the quality (clamped to 1..100; the export offers 5 to 95, default 80),
// through a replacing save; false when encoding or any write fails.
bool SaveJpegImage32(const CImage32& picture, const std::string& path, uint8_t quality);

}  // namespace vorn
