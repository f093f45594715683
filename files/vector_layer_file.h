#pragma once
#include <string>

#include "document/manga_layer.h"
#include "foundation/progress.h"
#include "vector/font_list.h"

class TiXmlDocument;

namespace vorn {

// A vector layer file (".rvl"): one vector layer's objects alone in an XML
// file, root "VL" with the canvas size in "w" and "h", one "S" per object in
// the inline form (images carried as base64 text).

// Fills an empty TinyXML document with the declaration and the root.
void BuildVectorLayerDocument(int canvasWidth, int canvasHeight, const CMangaLayer& layer, TiXmlDocument& doc);

// Writes the file through a replacing save; false, with the old file kept,
// when it cannot be written.
bool SaveVectorLayerFile(int canvasWidth, int canvasHeight, const CMangaLayer& layer, const std::string& path);

// Reads a parsed file into the layer. False, with the layer untouched, when
// the document has no root "VL"; otherwise the layer's objects are replaced
// by the file's and its layer size becomes the file's canvas size, each side
// kept within 1..32760. The file keeps no object counter: as a native file
// without one, the layer's counter becomes the number of objects read, so
// that the next object is not numbered "1" again. The document's canvas is
// not touched: a caller that wants it at that size resizes it as a whole.
// `whole`, when given, tells whether every object was read: image objects
// without their picture are left out (ReadVectorLayerXml), and the caller
// tells the person. So are the objects past the layer's 1024, whose number
// goes to `leftOver` when given.
bool LoadVectorLayerDocument(CMangaLayer& layer, const TiXmlDocument& doc, const CFontList* fonts,
                             const TProgressProc& progress, bool* whole = nullptr, int32_t* leftOver = nullptr);

// Parses the file and reads it; false, with the layer untouched, when it
// cannot be read, is not well-formed XML or has no root "VL".
bool LoadVectorLayerFile(CMangaLayer& layer, const std::string& path, const CFontList* fonts,
                         const TProgressProc& progress, bool* whole = nullptr, int32_t* leftOver = nullptr);

// What a person is told of the objects a read left out, "" when none: the
// damaged ones (`leftOutText`) and those past the layer's limit
// (`overLimitText` and their number), each with a blank line after it.
std::string ObjectsLostText(bool whole, int32_t leftOver, const std::string& leftOutText,
                            const std::string& overLimitText);

}  // namespace vorn
