#pragma once
#include <cstdint>

#include "brush/manga_control.h"
#include "commands/edit_context.h"

namespace vorn {

// The bucket tool's options of the tool settings.
struct TBucketOptions {
    int32_t reference = kReferMerged;  // or the active layer
    int32_t threshold = 1;  // 1..255, the seed fill's tolerance
};

// The bucket tool's click at canvas pixel (x, y) with a colour (its alpha is
// taken as 255), under the busy flag with a cancellable progress.
//   Raster layer: the region around the pixel whose colours lie within the
//   threshold of the clicked one, on the composite or on the active layer
//   as it shows on the canvas, is filled through the selection as "Fill
//   (Bucket)".
//   Vector layer: the region of exactly the clicked composite colour is
//   traced, simplified and added as the polygon object "N Bucket" ("Add
//   (Bucket)"), antialiased by the fill option.
// Nothing happens, and nothing is recorded, while the busy flag is set, on a
// hidden or locked layer, when the progress cancels the seed fill, for an
// empty outline and with a full object list.
void EditFillBucket(CEditContext& context, int32_t x, int32_t y, uint32_t colour, const TBucketOptions& options,
                    const TProgressProc& progress);

}  // namespace vorn
