#pragma once
#include "brush/fill_style.h"
#include "foundation/image32.h"

namespace vorn {

// A swatch of a gradient fill entry over the whole image: white under a
// two-colour gradient, a white and light-grey checkerboard (4-pixel cells)
// under a foreground-only one; the ramp runs from (5, 5) to (w - m, h - m),
// m being 5, or 15 for repeat and mirror so that a repetition shows; framed
// in half-transparent black. Shapes other than linear, circle and circle 2
// draw nothing.
void DrawGradientPreview(CImage32& image, const TFillerGradient& gradient);

// The far end's margin of the swatch for a wrap: 5, or 15 when it repeats.
int GradientPreviewMargin(uint8_t wrap);

}  // namespace vorn
