#pragma once
// Where a colour picker's strip mark sits.
#include <gtest/gtest.h>

#include "view/color_palette.h"

namespace vorn {

// Down the middle column of the mark (drawn at x = 2), the strip display
// shows the white ring three rows above and below `row`, the black ring
// two rows away and the strip itself on the row: the mark is centred on
// the hue row it stands for.
inline void ExpectStripMarkCentredOn(const CColorPalette& p, int row)
{
    constexpr int kColumn = 4;
    constexpr TBpp32 kWhite = 0xFFFFFFFF, kBlack = 0xFF000000;
    const CImageView& shown = p.StripDisplay;
    EXPECT_EQ(shown.GetPixel(kColumn, row - 3), kWhite);
    EXPECT_EQ(shown.GetPixel(kColumn, row - 2), kBlack);
    EXPECT_EQ(shown.GetPixel(kColumn, row), p.StripSource.GetPixel(kColumn, row));
    EXPECT_EQ(shown.GetPixel(kColumn, row + 2), kBlack);
    EXPECT_EQ(shown.GetPixel(kColumn, row + 3), kWhite);
    EXPECT_EQ(shown.GetPixel(kColumn, row + 4), p.StripSource.GetPixel(kColumn, row + 4));
}

}  // namespace vorn
