#pragma once
#include "document/manga_engine.h"
#include "foundation/image32.h"

namespace vorn {

// The size of a document's stored thumbnail: the canvas fitted into 256 x 256
// keeping its aspect (the longer side 256, the shorter at least 1).
void ThumbnailSize(int canvasWidth, int canvasHeight, int& width, int& height);

// Renders the whole document, every visible layer composited on white, into
// the target at the target's size: the composite is made band by band at
// full size and each target pixel is the mean of the canvas pixels it
// covers. False when the band image cannot be had.
bool RenderDocumentThumbnail(CMangaEngine& document, CImage32& target);

// The renderer the saves use for the stored thumbnail. The canvas view,
// which lies above this folder, installs its reduced-scale render of the
// whole document; until then RenderDocumentThumbnail serves.
using TDocumentImageRenderer = void (*)(CMangaEngine& document, CImage32& target);
void SetDocumentImageRenderer(TDocumentImageRenderer renderer);
bool RenderStoredThumbnail(CMangaEngine& document, CImage32& target);

}  // namespace vorn
