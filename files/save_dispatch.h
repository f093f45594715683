#pragma once
#include <string>

#include "document/manga_engine.h"
#include "files/document_host.h"
#include "foundation/image_tile.h"

namespace vorn {

// The Save As dialog's filter: the single file, the pair, PSD, PNG, BMP,
// TARGA, JPEG and TIFF, indexes 1 to 8.
extern const char kSaveAsFilter[];

// What Save As checks a typed name's extension against: the filter's types
// and one more that takes every extension a save writes, so that a name
// such as "pic.jpeg" or "scan.tiff", which no type of the list shows, keeps
// its extension rather than taking the chosen type's.
std::string SaveAsTypeFilter();

// The filter index Save As preselects for a document's extension (".kel" 2
// ... ".tif" and ".tiff" 8; 1 for ".kep" and anything else).
int SaveAsFilterIndex(const std::string& lowerExtension);

// Save: writes the active document to the path when its extension is one
// the program saves, else says so (UI text kTextCannotOverwrite) and writes nothing. A target
// that exists as anything but a regular file (a pipe, a device, a folder,
// or a link to one) is refused with UI text kTextNotAFile and left as it is; any
// other failure that was not a cancel is told with UI text kTextSaveFailed and the path.
// False in each of these cases, so that closing after a failed save stops.
bool SaveDocument(IDocumentHost& host, const std::string& path);

// Save As: asks for a name in the folder of the document (or of the last
// saved path for an untitled one) and writes by the chosen name's
// extension, refusing and telling as Save does.
bool SaveDocumentAs(IDocumentHost& host);

// Writes the active document by the lower-cased extension: one raster layer
// at its own depth for ".bmp", ".tif", ".tiff" and ".png", the native forms,
// or the composite after the export options. Every file goes through a
// private file that replaces the target only once complete, so a failure
// leaves the old file. After a write the document takes the path and counts
// as saved, unless the format cannot hold it (an exchange format other than
// PSD, for a document of several layers or with vector layers, or of one
// layer with a setting the file has no place for: an ink colour, opacity,
// blend mode, hidden state or halftone screen, pixels past the canvas, or
// the transparency of a colour layer in a file without alpha): then its own
// path and unsaved state stay, so closing still asks. `cancelled` is
// set when the user cancelled a dialog.
bool SaveToFile(IDocumentHost& host, const std::string& path, const std::string& lowerExtension, bool& cancelled);

}  // namespace vorn
