#pragma once
#include <string>

#include "files/document_host.h"
#include "foundation/image1.h"
#include "foundation/image32.h"
#include "foundation/image8.h"
#include "foundation/image_tile.h"

namespace vorn {

// The open dialog's filter after its first caption (UI text kTextImageFiles): every file
// the program opens, then each form and format alone.
extern const char kOpenFilterTail[];

// Opens one file into a new, active document window. A path that names
// anything but a regular file (a pipe, a device, a folder, or a link to
// one) is refused with UI text kTextOpenFailed before any reader opens it, so the call
// never waits on it; every open of a person's file comes here (the menu,
// the recent files, a dropped file, a path handed over by a second start).
// Otherwise the reader is chosen by the lower-cased extension: ".kep", ".kel" or ".kelbin" (the pair, named
// by its ".kel" path), ".kelmob", ".rvl", then the exchange formats. Asks
// first when a window holds the path already (Cancel ends the call). On
// success the path goes to the front of the recent files and its folder to
// the front of the recent folders, and becomes the last opened path; a file
// nothing could open is reported with UI text kTextOpenFailed and leaves no window, as
// does a document that does not fit in memory (told as UI text kTextNoMemory). A
// native document whose layers were damaged or whose pair parts come from
// different saves opens with a message that says so, marked modified; so
// does a vector layer file whose damaged image objects were left out. A
// pair that a save killed between its renames left mixed or halved is first
// offered back whole from the part that save left (pair_recovery.h).
bool OpenFile(IDocumentHost& host, const std::string& path);

// The open dialog, started in `folder` (its own when ""), with the filter
// index remembered from the last successful use; every chosen file is
// opened in order. The result is that of the last file; the filter index is
// remembered only when it opened. False when the dialog is cancelled.
bool ShowOpenDialog(IDocumentHost& host, const std::string& folder);

// File > Open: the dialog in the folder of the last opened path.
bool OpenWithDialog(IDocumentHost& host);

// Whether an open window's document carries the path (byte for byte; a
// ".kelbin" path is compared as its ".kel" path).
bool IsAlreadyOpen(const IDocumentHost& host, const std::string& path);

// The folder recorded for a path in the recent folders: the folder part
// without its trailing "/", but "/" for the root; "" when there is none.
std::string RecentFolderOf(const std::string& path);

// New documents of one layer from an image, each in a new active window,
// untitled, at the default resolution. False, with no window made and the
// person told (UI text kTextNoMemory), when the document does not fit in memory.
// NewDocumentFromTiles takes the tiles of the image it is given, which is
// left empty.
bool NewDocumentFromTiles(IDocumentHost& host, CImageTile32* t32, CImageTile8* t8, CImageTile1* t1);
bool NewDocumentFromImage(IDocumentHost& host, const CImage32* i32, const CImage8* i8, const CImage1* i1);

// Marks the document of the active window as changed with no step to undo,
// so that closing it asks first: a document opened with what its file held
// not taken whole, or made from a picture no file holds (the clipboard's, a
// capture, a scan, a page flattened, a script's image).
void MarkActiveDocumentUnsaved(IDocumentHost& host);

}  // namespace vorn
