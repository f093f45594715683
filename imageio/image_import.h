#pragma once
#include <string>

#include "foundation/image32.h"

namespace vorn {

// Reads one exchange image of any supported format into a 32-bit picture,
// choosing the reader by `extension` (with its dot, lower case, compared
// exactly): ".bmp", ".jpg", ".jpeg", ".png", ".psd" (the merged image),
// ".tga", ".tif", ".tiff". `*resolution` is set to 600 first and takes a
// TIFF's own. Grey and bilevel TIFFs arrive as black ink on transparency
// (alpha = ink), as the flat PSD reader gives them. False for another
// extension, for a path that names no regular file (a pipe or device is
// never opened), or when the reader fails (the reason in GetImageIoError()); the
// picture is then not defined.
bool ImportImageFile(CImage32& picture, const std::string& path, const std::string& extension, int* resolution);

// Whether ImportImageFile has a reader for `extension` (compared as above).
bool IsImportExtension(const std::string& extension);

}  // namespace vorn
