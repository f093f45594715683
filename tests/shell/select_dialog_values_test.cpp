/*
 * Checks the text and limits of values shown in the selection dialog: a pixel width given in
 * millimetres, and a mask opacity slider whose stored value and label are worked out separately.
 */
#include <gtest/gtest.h>

#include "shell/select_dialog_values.h"

namespace vorn {
namespace {

TEST(SelectDialogValues, WidthInMillimetres)
{
    const struct {
        int32_t pixels;
        int dpi;
        const char* text;
    } cases[] = {{1, 600, "( 0.04 mm )"}, {10, 350, "( 0.73 mm )"}, {100, 72, "( 35.28 mm )"}};
    // 10 pixels at 350 dpi are 10 / 350 * 25.4 = 0.7257 mm, rounded to 0.73.
    for (const auto& c : cases) EXPECT_EQ(WidthMmText(c.pixels, c.dpi), c.text) << c.pixels << " px " << c.dpi;
}

TEST(SelectDialogValues, MaskOpacityIsHeldWithinItsLimitsButTheLabelShowsTheSlider)
{
    // The fraction is cut off, then only the stored value is held to 16..240.
    const struct {
        double slider;
        uint8_t stored;
        const char* label;
    } cases[] = {{0.0, 16, "0"}, {15.9, 16, "15"}, {96.7, 96, "96"}, {240.9, 240, "240"}, {255.0, 240, "255"}};
    for (const auto& c : cases) {
        EXPECT_EQ(MaskOpacityFromSlider(c.slider), c.stored) << c.slider;
        EXPECT_EQ(MaskOpacityLabel(c.slider), c.label) << c.slider;
    }
}

}  // namespace
}  // namespace vorn
