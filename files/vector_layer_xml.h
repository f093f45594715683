#pragma once
#include <string>

#include "document/manga_layer.h"
#include "files/chunk_file.h"
#include "foundation/progress.h"
#include "vector/font_list.h"

class TiXmlElement;

namespace vorn {

// The objects of a vector layer as XML: one element "S" per object in list
// order under a parent the caller gives (a native document's "Layer"
// element, or the root "VL" of a vector layer file). Numbers are written in
// the compact form, colours as six hexadecimal digits RRGGBB (read back
// opaque), texts in UTF-8. Malformed numbers read as 0 or keep the field's
// default; nothing a file holds ends the reading.

// A value whose fractional part is 0 as a decimal integer, any other with
// exactly three decimals: 3 -> "3", 2.5 -> "2.500", -0.25 -> "-0.250".
std::string DoubleToStringCompact(double v);

// Appends one "S" per object of the layer to the parent. With a chunk writer
// the images of image objects go into it as row streams named `prefix` +
// object index (zlib entries); without one they are carried inline. False
// only when the chunk writer fails.
bool WriteVectorLayerXml(const CMangaLayer& layer, TiXmlElement& parent, CPackerEncode* chunks,
                         const std::string& prefix);

// Appends one object per "S" child of the parent to the layer (a vector
// layer whose document is set), up to the layer's 1024 objects; what an
// element holds that cannot be used is skipped object by object, and an
// element whose "type" names no kind this program has is skipped whole. The
// chunk reader and prefix must be those the writer used, or null and "" for
// the inline form. Text objects take the character set of their face from
// the font list (0 without one). Progress is reported per object. False when
// an image object's picture was missing, did not decode or was damaged: an
// object without its picture is left out, one whose chunk entry was cut
// short is kept with its image read as far as it went. The objects that
// find no room in the layer are left out too, and counted in `leftOver`
// when it is given (0 when every one found room).
bool ReadVectorLayerXml(CMangaLayer& layer, const TiXmlElement& parent, const CPackerDecode* chunks,
                        const std::string& prefix, const CFontList* fonts, const TProgressProc& progress,
                        int32_t* leftOver = nullptr);

}  // namespace vorn
