#pragma once
#include <cstdint>

#include "commands/edit_context.h"

namespace vorn {

// The selection's edge moved by a width in pixels, each one undo step of the
// whole mask, run under the busy flag (nothing while it is set). The result
// is a free-form selection (kind 2) with its outline rebuilt, also when it
// came out empty.

// "Select (Extend)": every value becomes the largest in its (2r + 1) square.
// A cancel answer of the progress leaves the selection as it was and
// records nothing; so does a lack of memory, which the person is told of.
void EditSelectExtend(CEditContext& context, int32_t radius, const TProgressProc& progress);
// "Select (Shrink)": the smallest, the outside of the canvas counting as 0.
// Cancelled like the extend.
void EditSelectShrink(CEditContext& context, int32_t radius, const TProgressProc& progress);
// "Select (Gauss)": the mask blurred by a Gaussian of the radius as its
// standard deviation, over the whole canvas. Cancelled like the extend; a
// blur stopped part way leaves the selection as it was too.
void EditSelectGauss(CEditContext& context, int32_t radius, const TProgressProc& progress);

}  // namespace vorn
