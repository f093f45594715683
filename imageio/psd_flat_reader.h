#pragma once
#include <string>

#include "foundation/image32.h"

namespace vorn {

// Reads only the merged image of a PSD file into one 32-bit picture of the
// file's size (layers skipped): RGB and indexed files opaque, greyscale as
// black with alpha 255 minus the grey, bitmap files opaque black where a bit
// is set and transparent elsewhere. The picture is cleared first; false,
// with the reason in GetImageIoError(), when the file cannot be opened, its
// header or sections are damaged, or a plane does not decode.
bool ReadPsdFlat(const std::string& path, CImage32& picture);

}  // namespace vorn
