#pragma once
#include <string>

#include "document/manga_engine.h"
#include "foundation/progress.h"

namespace vorn {

// Turns a PSD file into a document: each layer record a layer with its
// pixels, opacity, visibility, alpha protection, name and position (bottom
// layer at index 0, blend modes normal); a file without layers becomes one
// layer of the merged image at 32, 8 or 1 bit as its header says. The
// engine must be new and empty; it takes the file's size and resolution.
// With `reduceDepth` a layer of one colour becomes a 1 or 8-bit layer of
// that colour. Groups are not kept: their records become no layers, the
// layers of a hidden group are hidden, and a group's opacity goes into the
// opacity of each of its layers. Layer records past the document's 64
// layers are read as data and skipped; `layersLeftOut` (may be null) gets
// their number. False, with the reason in GetImageIoError(), when the file
// is damaged or unsupported (header, sections, rectangles beyond the canvas
// limits or the data, planes that do not decode); the document is then not
// to be opened.
bool ReadPsdLayered(const std::string& path, CMangaEngine& engine, bool reduceDepth, const TProgressProc& progress,
                    int* layersLeftOut = nullptr);

}  // namespace vorn
