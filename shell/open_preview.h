#pragma once
#include <functional>
#include <string>

#include "foundation/image32.h"
#include "foundation/progress.h"

namespace vorn {

// The picture of the open dialog's preview: the selected file fitted into a
// square over a checkerboard, with the file's size in pixels below it.

constexpr int kOpenPreviewSide = 150;

// Reads a file the image import does not: its picture into `image` and the
// size to report. False when it is not one of the reader's files or cannot
// be read.
using TPreviewReader = std::function<bool(const std::string& path, const std::string& extension, CImage32& image,
                                          int& width, int& height)>;

// The program's own documents by their stored thumbnails, all read in
// memory: ".kel" (and ".kelbin" through its ".kel" partner), ".kep" and
// ".kelmob"; the size reported is the canvas size the document stores.
bool ReadDocumentPreview(const std::string& path, const std::string& extension, CImage32& image, int& width,
                         int& height);

// "画像サイズ : " alone, or followed by "<width> * <height> pixel".
std::string PreviewSizeText(bool loaded, int width, int height);

// One selection change: `preview` (kOpenPreviewSide square) becomes the
// checkerboard, and, when `enabled` and `path` names a regular file (not a
// folder, and no pipe or device that could keep the dialog waiting) that
// the image import or `reader` (may be empty) reads, the picture
// fitted and centred on it, blended by its alpha and outlined. Scaling
// reports to `progress`. Any file is taken as hostile: what cannot be read,
// and a PNG, JPEG, BMP, TGA, PSD or TIFF stating more than 2^27 pixels (never
// decoded), leaves the checkerboard; a picture the memory left cannot hold
// does too, without a box (save the one the BMP and JPEG readers always
// give). `sizeText` becomes PreviewSizeText; true when a picture was drawn.
bool MakeOpenPreview(const std::string& path, bool enabled, const TPreviewReader& reader, CImage32& preview,
                     std::string& sizeText, const TProgressProc& progress);

}  // namespace vorn
