/*
 * Checks the swatch grid of a palette: how many columns and rows it gets, which swatch a window
 * point falls on, what is painted, and what mouse presses and selection do. TPaletteRig fills a
 * palette, attaches the view to it by pointer, then sizes and paints the view, so a test starts
 * from a laid-out grid. Hit tests and mouse calls take window points, with the grid starting at
 * kTop, while pixels of view.image count from the grid's own top-left. A move or deletion made
 * through the view shows up in rig.palette.
 */
#include <gtest/gtest.h>

#include "toolpanels/palette_view.h"

namespace vorn {
namespace {

constexpr int kTop = 25;

// Ten swatches of colours 0xFF0000i0 in a grid 188 pixels wide.
struct TPaletteRig {
    // Declared before view, which holds a pointer to it, so the palette is destroyed after the
    // view.
    TPaletteList palette;
    CMangaPaletteView view;
    explicit TPaletteRig(int count = 10, int width = 188)
    {
        // The name records the swatch's first position, so Order() can tell where it went after a
        // move. From i = 16 the colour carries into the green byte (0xFF000100), and the colours
        // stay distinct.
        for (int i = 0; i < count; ++i) palette.push_back({0xFF000000u | static_cast<TBpp32>(i * 16), std::to_string(i)});
        view.Attach(kTop, &palette);
        view.SetSize(width, 60);
        view.Paint(nullptr);
    }
    // The window point inside swatch i.
    int X(int i) const { return i % view.columns * 14 + 7; }
    // X and Y divide by the column count, so they need at least one swatch: an empty palette has 0
    // columns. Swatch 4 of ten gives (63, 32), the middle of its 14-pixel cell.
    int Y(int i) const { return kTop + i / view.columns * 14 + 7; }
    std::vector<int> Order() const
    {
        std::vector<int> out;
        for (const CMangaPalette& e : palette) out.push_back(std::stoi(e.name));
        return out;
    }
};

TEST(PaletteView, RowsHoldAsManySwatchesAsTheWidthTakes)
{
    // A width of 28 gives one column although two 14-pixel swatches would fill it exactly, so part
    // of the width stays free; 188 leaves 6 pixels after 13 columns. Fewer swatches than would fit
    // shrink the column count, and an empty palette still has one row.
    struct TCase {
        int width, count, columns, rows;
    } cases[] = {{188, 30, 13, 3}, {188, 5, 5, 1}, {28, 3, 1, 3}, {188, 0, 0, 1}};
    for (const TCase& c : cases) {
        TPaletteRig rig(c.count, c.width);
        EXPECT_EQ(rig.view.columns, c.columns) << c.width << " " << c.count;
        EXPECT_EQ(rig.view.rows, c.rows) << c.width << " " << c.count;
    }
    TPaletteRig rig(30);
    EXPECT_EQ(rig.view.HitTest(13 * 14 + 1, kTop + 1), -1);  // beyond the last column
    // Row 2, column 3 is 2 * 13 + 3 = 29, the last of the 30 swatches.
    EXPECT_EQ(rig.view.HitTest(3 * 14, kTop + 2 * 14), 29);
    EXPECT_EQ(rig.view.HitTest(4 * 14, kTop + 2 * 14), -1);  // past the last swatch
    EXPECT_EQ(rig.view.HitTest(1, kTop - 1), -1);
}

// Scrolled swatches pass under the panel above the grid and the status bar
// below it: a press there is on neither.
TEST(PaletteView, OnlyTheGridAreaHitsSwatches)
{
    TPaletteRig rig(100);  // 13 columns, 8 rows, 60 pixels shown
    // Two rows are scrolled away, so one pixel below the top is row (1 + 28) / 14 = 2 and the last
    // shown pixel is row (59 + 28) / 14 = 6. The point just above the grid would come out as row
    // (-1 + 28) / 14 = 1 without the area check.
    rig.view.scrollOffset = 28;
    EXPECT_EQ(rig.view.HitTest(20, kTop + 1), 2 * 13 + 1);
    EXPECT_EQ(rig.view.HitTest(20, kTop - 1), -1);
    EXPECT_EQ(rig.view.HitTest(20, kTop + 59), 6 * 13 + 1);
    EXPECT_EQ(rig.view.HitTest(20, kTop + 60), -1);
    EXPECT_EQ(rig.view.MouseDown(20, kTop - 10, false).kind, TPaletteViewAction::kNothing);
}

TEST(PaletteView, SwatchesOnACheckerboardWithTheSelectionInRed)
{
    TPaletteRig rig(3);
    rig.view.SetSelected(1);
    rig.view.Paint(nullptr);
    const CImageView& image = rig.view.image;
    EXPECT_EQ(image.GetPixel(20, 5), 0xFF000010u);            // inside swatch 1
    EXPECT_NEAR(static_cast<int>(image.GetPixel(14 + 1, 1) >> 16 & 0xFF), 196, 2);  // red ring round the colour
    EXPECT_EQ(image.GetPixel(2 * 14 + 1, 1), 0xFF000020u);                            // no ring on swatch 2
    // 4-pixel cells, light at the grid's top-left.
    EXPECT_EQ(image.GetPixel(96, 40), CMangaPaletteView::kCheckerLight);
    // Cell 100 / 4 + 40 / 4 = 35 is odd, so dark; x = 96 and x = 104 give 34 and 36. The three
    // swatches end at x = 42, so these pixels are bare background.
    EXPECT_EQ(image.GetPixel(100, 40), CMangaPaletteView::kCheckerDark);
    EXPECT_EQ(image.GetPixel(103, 43), CMangaPaletteView::kCheckerDark);
    EXPECT_EQ(image.GetPixel(104, 40), CMangaPaletteView::kCheckerLight);
}

TEST(PaletteView, LeftPicksRightPicksTheBackgroundOrMoves)
{
    TPaletteRig rig;
    // A left press picks at once, without waiting for the release.
    TPaletteViewAction a = rig.view.MouseDown(rig.X(4), rig.Y(4), false);
    EXPECT_EQ(a.kind, TPaletteViewAction::kForeground);
    EXPECT_EQ(a.index, 4);

    rig.view.MouseDown(rig.X(3), rig.Y(3), true);
    rig.view.MouseMove(rig.X(3), rig.Y(3));
    a = rig.view.MouseUp();
    EXPECT_EQ(a.kind, TPaletteViewAction::kBackground);
    EXPECT_EQ(a.backgroundIndex, 3);

    // A right press decides nothing until MouseUp: released on the same swatch it picks the
    // background, on another it moves. Here 5 lands in front of 2, takes index 2 and is reported
    // as the foreground.
    EXPECT_EQ(rig.view.MouseDown(rig.X(5), rig.Y(5), true).kind, TPaletteViewAction::kNothing);
    rig.view.MouseMove(rig.X(2), rig.Y(2));
    a = rig.view.MouseUp();
    EXPECT_EQ(a.kind, TPaletteViewAction::kForeground);
    EXPECT_EQ(a.index, 2);
    EXPECT_EQ(rig.Order(), (std::vector<int>{0, 1, 5, 2, 3, 4, 6, 7, 8, 9}));

    rig.view.MouseDown(rig.X(1), rig.Y(1), true);  // released off every swatch
    rig.view.MouseMove(1000, 1000);
    EXPECT_EQ(rig.view.MouseUp().kind, TPaletteViewAction::kNothing);
    EXPECT_FALSE(rig.view.dragging);
    EXPECT_EQ(rig.Order(), (std::vector<int>{0, 1, 5, 2, 3, 4, 6, 7, 8, 9}));
}

TEST(PaletteView, SelectionFollowsColoursAndDeletion)
{
    TPaletteRig rig;
    rig.palette[7].color = rig.palette[2].color;
    rig.view.SelectColor(rig.palette[2].color);
    EXPECT_EQ(rig.view.selectedIndex, 2);  // the first of two
    rig.view.SelectColor(0xFFABCDEF);
    EXPECT_EQ(rig.view.selectedIndex, 2);  // none: kept
    // The valid indices are 0 to 9, so 10 is ignored and the selection stays.
    rig.view.SetSelected(10);
    EXPECT_EQ(rig.view.selectedIndex, 2);
    rig.view.DeleteSelected();
    EXPECT_EQ(rig.palette.size(), 9u);
    EXPECT_FALSE(rig.view.HasSelection());
    rig.view.DeleteSelected();  // nothing selected: nothing goes
    EXPECT_EQ(rig.palette.size(), 9u);
}

}  // namespace
}  // namespace vorn
