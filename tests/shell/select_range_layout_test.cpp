#include <gtest/gtest.h>

#include "shell/select_range_layout.h"

namespace vorn {
namespace {

constexpr int32_t kPreview = 240;
// Where the window's preview lies in its client area.
constexpr int32_t kLeft = 8, kTop = 8;

TEST(SelectRangeLayout, FitsCentresAndMapsClientPointsToTheCanvas)
{
    const struct {
        int32_t canvasW, canvasH;
        int32_t w, h, x, y;
        int32_t offsetX, offsetY;  // from the thumbnail's corner
        int32_t canvasX, canvasY;
    } cases[] = {
        {1200, 600, 240, 120, 0, 60, 10, 20, 50, 100},     // wide: a band across the middle
        {600, 1200, 120, 240, 60, 0, 10, 239, 50, 1195},   // tall: a column in the middle
        {100, 50, 240, 120, 0, 60, 5, 119, 2, 49},         // small canvas: enlarged
        {7, 3, 240, 102, 0, 69, 239, 101, 6, 2},           // odd sizes: halves truncated
        {32760, 1, 240, 1, 0, 120, 239, 0, 32623, 0},      // one pixel high: still one row
        {1200, 600, 240, 120, 0, 60, -1, -10, -5, -50},    // left of and above the thumbnail
        {100, 50, 240, 120, 0, 60, -1, -2, 0, 0},          // truncated toward zero, not down
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.canvasW << " x " << c.canvasH << " at " << c.offsetX << ", "
                                        << c.offsetY);
        const TRangeThumbnailLayout layout = FitRangeThumbnail(kPreview, kPreview, c.canvasW, c.canvasH);
        EXPECT_EQ(layout.width, c.w);
        EXPECT_EQ(layout.height, c.h);
        EXPECT_EQ(layout.x, c.x);
        EXPECT_EQ(layout.y, c.y);
        EXPECT_DOUBLE_EQ(layout.scaleX, static_cast<double>(c.w) / c.canvasW);
        EXPECT_DOUBLE_EQ(layout.scaleY, static_cast<double>(c.h) / c.canvasH);
        int32_t cx = 0, cy = 0;
        RangeClientToCanvas(layout, kLeft, kTop, kLeft + c.x + c.offsetX, kTop + c.y + c.offsetY, cx, cy);
        EXPECT_EQ(cx, c.canvasX);
        EXPECT_EQ(cy, c.canvasY);
    }
    // Nothing laid out yet: every point lies off the canvas.
    int32_t cx = 0, cy = 0;
    RangeClientToCanvas(TRangeThumbnailLayout{}, kLeft, kTop, 100, 100, cx, cy);
    EXPECT_EQ(cx, -1);
    EXPECT_EQ(cy, -1);
}

TEST(SelectRangeLayout, ColourTextInDecimal)
{
    EXPECT_EQ(RangeColourText(0xFFFF0010), "RGB ( 255, 0, 16 )");
    EXPECT_EQ(RangeColourText(0x00010203), "RGB ( 1, 2, 3 )");
}

}  // namespace
}  // namespace vorn
