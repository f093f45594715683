#pragma once
#include <string>
#include <vector>

#include "document/manga_engine.h"
#include "files/native_document.h"
#include "foundation/image32.h"

namespace vorn {

// The compact form (".kelmob"), read only: a 64-byte file header (canvas
// width at 8, height at 12, resolution at 16), then blocks to the end of the
// file, each starting on a multiple of 4 with its type and size (these 8
// bytes included). Type 0 is a 32-bit layer: a 64-byte header (width at 4,
// height at 8, offset x and y at 12 and 16, packed length at 24) and one zlib
// stream of its pixels, rows from the top; type 1 the thumbnail: a 64-byte
// header (width at 4, height at 8, packed length at 12) and its pixels in the
// same form. Integers are 32-bit little-endian.
//
// Every size and length is checked against the file before use.

// Fills a new document. A block that ends past the file or a size field
// below 8 ends the reading, with the layers read before kept; a layer whose
// size lies outside 1..32760 or whose pixels do not inflate whole stays
// empty. False only when the file cannot be read or has no whole header.
// `report`, when given, receives the layers whose pixels could not be read
// (a layer left empty by its name, a layer block cut short by the end of
// the file by its place among the layer blocks counted from 1, "#3") and
// the count of layer blocks past the 64th, which are left out. A layer of a
// side below 1 holds no pixels to read and is not named.
bool LoadCompactDocument(CMangaEngine& document, const std::string& path, TNativeReadReport* report = nullptr);

// The thumbnail and the canvas size; layer blocks are passed over by their
// size field without being read. False when there is no whole thumbnail block, and for a
// thumbnail stating more than `maxPixels`, refused before any memory is
// taken for it.
bool LoadCompactThumbnail(CImage32& image, const std::string& path, int& canvasWidth, int& canvasHeight,
                          double maxPixels);

}  // namespace vorn
