#pragma once
#include <cstdint>
#include <string>

#include "foundation/image32.h"

namespace vorn {

// JPEG pictures (".jpg", ".jpeg") through libjpeg. JPEG carries no alpha.

// Decodes the file into an opaque picture (grey files as equal red, green
// and blue, CMYK files as the colour their inks leave of white). A damaged
// file or one libjpeg cannot decode (arithmetic coding where unsupported)
// gives false with the reason in
// GetImageIoError(); so does a file whose data runs out before the picture
// does, at the first row it lacks. A size beyond the canvas limits is
// refused before any memory is taken, and a picture that needs more memory
// than the system can give now (GetAvailableMemoryBytes) with the
// out-of-memory message.
bool LoadJpegImage32(CImage32& picture, const std::string& path);
// The same within `memoryBytes` for the picture and libjpeg's own buffers.
bool LoadJpegImage32(CImage32& picture, const std::string& path, uint64_t memoryBytes);
// The size the file's frame header states, read without decoding; false
// when the headers cannot be read.
bool ReadJpegSize(const std::string& path, int64_t& width, int64_t& height);

// Encodes the picture laid over opaque white (transparent pixels white) at
// the quality (clamped to 1..100; the export offers 5 to 95, default 80),
// through a replacing save; false when encoding or any write fails.
bool SaveJpegImage32(const CImage32& picture, const std::string& path, uint8_t quality);

}  // namespace vorn
