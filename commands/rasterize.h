#pragma once
#include <memory>

#include "foundation/progress.h"

namespace vorn {

class CMangaEngine;

// The choices of File > rasterize as a new image.
struct TRasterizeOptions {
    int depth = 32;                 // 32 colour, 8 grey
    bool ignoreLayerColor = false;  // 1- and 8-bit layers drawn in black or white
    bool ignoreHalftone = false;    // halftoned 8-bit layers drawn from their coverage
};

// The depth list of the options dialog: index 0 colour, 1 grey.
int RasterDepthIndex(int depth);
int RasterDepthOfIndex(int index);

enum class TRasterizeResult {
    kDone,
    kBusy,      // another long operation holds the composite
    kNoMemory,  // the composite, any tile of it or the new document could not be allocated
};

// Flattens the visible layers of the document, or only the part inside its
// active selection, into `result`: a new untitled document of one layer of
// the chosen depth at the source's resolution. With a selection it has the
// size of the selection's bounds and is clear outside the selection (32-bit
// transparent, 8-bit empty), partly so where the selection is partial. The
// source is not changed. `result` is left null unless kDone.
TRasterizeResult RasterizeDocument(CMangaEngine& source, const TRasterizeOptions& options,
                                   const TProgressProc& progress, std::unique_ptr<CMangaEngine>& result);

}  // namespace vorn
