/*
 * Places a reduced canvas inside a preview and maps pointer positions back to it.
 * FitRangeThumbnail produces the layout, and RangeClientToCanvas reverses it with the same corner
 * and scales, so a layout must be refitted when the preview or canvas size changes.
 */
#include "shell/select_range_layout.h"

#include <algorithm>

#include "foundation/rect.h"
#include "foundation/text_convert.h"

namespace vorn {

namespace {

// The point a pointer maps to while nothing is laid out.
constexpr int32_t kOffCanvas = -1;

// The test keeps an unfitted layout from dividing by zero. Negative offsets truncate toward zero:
// -1 at scale 2 gives 0, not -1.
int32_t ToCanvas(int32_t offset, double scale)
{
    return scale > 0 ? static_cast<int32_t>(offset / scale) : kOffCanvas;
}

}  // namespace

TRangeThumbnailLayout FitRangeThumbnail(int32_t previewWidth, int32_t previewHeight, int32_t canvasWidth,
                                        int32_t canvasHeight)
{
    NRECT fit;
    FitAspect(previewWidth, previewHeight, canvasWidth, canvasHeight, fit);
    TRangeThumbnailLayout layout;
    layout.width = std::max<int32_t>(fit.width, 1);
    layout.height = std::max<int32_t>(fit.height, 1);
    layout.x = previewWidth / 2 - layout.width / 2;
    layout.y = previewHeight / 2 - layout.height / 2;
    // Uses the held size, so the scale is above 0 even where the fit rounds down to nothing.
    layout.scaleX = static_cast<double>(layout.width) / canvasWidth;
    layout.scaleY = static_cast<double>(layout.height) / canvasHeight;
    return layout;
}

void RangeClientToCanvas(const TRangeThumbnailLayout& layout, int32_t previewLeft, int32_t previewTop,
                         int32_t clientX, int32_t clientY, int32_t& canvasX, int32_t& canvasY)
{
    // Removes the preview's position, then the thumbnail's, before scaling: client 85 with the
    // preview at 10 and the corner at 50 leaves 25, which at scale 0.25 is canvas 100.
    canvasX = ToCanvas(clientX - previewLeft - layout.x, layout.scaleX);
    canvasY = ToCanvas(clientY - previewTop - layout.y, layout.scaleY);
}

std::string RangeColourText(TBpp32 colour)
{
    return "RGB ( " + IntToString(RedOf(colour)) + ", " + IntToString(GreenOf(colour)) + ", " +
           IntToString(BlueOf(colour)) + " )";
}

}  // namespace vorn
