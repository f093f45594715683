#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

#include "foundation/image32.h"
#include "vector/manga_vector.h"

namespace vorn {

// The image files a vector layer file carries inline.

// Reads image file bytes of one of the exchange formats, chosen by the
// extension alone (without its dot, any case: png, bmp, jpg, jpeg, tga, tif,
// tiff, psd), into a 32-bit picture. The bytes go through a private,
// exclusively created temporary file that is removed at once; nothing of
// the file names it. False for another extension or bytes the reader
// refuses.
bool DecodeImageBytes(const uint8_t* bytes, size_t length, const std::string& extension, CImage32& picture);

// The object's embedded image as a plain 32-bit picture: 32-bit images as
// they are, 8-bit ink as grey on white, 1-bit ink as black on white. False
// without an image or memory.
bool ObjectImageToPicture(const CMangaVector& object, CImage32& picture);

}  // namespace vorn
