#pragma once
#include <functional>
#include <memory>

#include "foundation/progress.h"

namespace vorn {

class CMangaEngine;

// Runs `change` on the whole document all or nothing: a copy of the document
// is kept while it runs, and when `change` answers false (memory ran out
// half way) the document takes its content back from the copy. Returns the
// copy, the document as it was before, after a change that succeeded (fit
// for an undo record); null, with the document unchanged, when the copy
// could not be made or the change failed.
std::unique_ptr<CMangaEngine> ChangeWholeDocument(CMangaEngine& document, const TProgressProc& progress,
                                                  const std::function<bool()>& change);

// Tells the document's windows when its canvas no longer has the size
// `width` x `height` it had before a change: a view left scrolled to where a
// long page reached would otherwise show none of the page turned or cropped.
void TellWhenCanvasResized(const CMangaEngine& document, int width, int height);

}  // namespace vorn
