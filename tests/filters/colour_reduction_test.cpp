/*
 * Checks the median cut on its own and then as an undoable step on a layer. Plain and PaletteOf
 * turn a handful of pixels into a palette, while ReduceLayerColours works on the layer of a test
 * context, where the undo label, the modified flag and the messages can be read as well. Colours
 * are gathered in bins, so a palette holds a bin's lower bound and not necessarily a colour of the
 * image.
 */
#include "filters/colour_reduction.h"

#include <gtest/gtest.h>

#include <set>

#include "commands/command_fixture.h"
#include "support/failing_allocation.h"

namespace vorn {
namespace {

CImage32 Plain(std::initializer_list<TBpp32> pixels)
{
    CImage32 image(static_cast<int32_t>(pixels.size()), 1);
    int32_t x = 0;
    for (const TBpp32 p : pixels) image.SetPixel(x++, 0, p);
    return image;
}

TColorList PaletteOf(const CImage32& image, int32_t colours)
{
    CMediunCut cut;
    // Seven bits give 128 bins to a channel, each two values wide. That is why 0x21 comes out as
    // 0x20 and 0xFF as 0xFE below.
    EXPECT_TRUE(cut.Setup(colours, 7));
    TColorList palette;
    cut.BuildPalette(image, palette);
    return palette;
}

std::set<TBpp32> Colours(const TColorList& palette)
{
    // A set makes the comparison independent of palette order; it would also hide duplicates, so
    // tests that care about the count check it themselves.
    return std::set<TBpp32>(palette.colours, palette.colours + palette.count);
}

TEST(MedianCut, PalettesOfTheBoxesFullestBins)
{
    // Three colours in different bins keep their (even) lower bounds.
    EXPECT_EQ(Colours(PaletteOf(Plain({0xFF0A1421, 0xFF805050, 0xFFF0F0F0}), 256)),
              (std::set<TBpp32>{0xFF0A1420, 0xFF805050, 0xFFF0F0F0}));
    // One white: its bin and the empty box split off it along blue.
    TColorList white = PaletteOf(Plain({0xFFFFFFFF, 0xFFFFFFFF}), 256);
    ASSERT_EQ(white.count, 2);
    EXPECT_EQ(white.colours[0], 0xFFFEFEFEu);
    EXPECT_EQ(white.colours[1], 0xFFFEFE00u);
    // Two colours: one split along the channel of the widest spread.
    EXPECT_EQ(Colours(PaletteOf(Plain({0xFF100000, 0xFF100000, 0xFF10F000, 0xFF10F000}), 2)),
              (std::set<TBpp32>{0xFF100000, 0xFF10F000}));
}

TEST(MedianCut, ReduceMapsToTheNearestCandidate)
{
    // Every pixel (0, 0, 1): the palette is (0, 0, 0) and (0, 0, 2), and
    // (0, 0, 2), first among the cell's candidates, wins the tie.
    CImage32 image(4, 4);
    image.Fill(0xFF000001);
    CImage8 indexes(4, 4);
    CMediunCut cut;
    ASSERT_TRUE(cut.Setup(256, 7));
    TColorList palette;
    ASSERT_TRUE(cut.Reduce(image, indexes, palette, TProgressProc()));
    ASSERT_EQ(palette.count, 2);
    // Looks the colour up through the index, so the test does not depend on which place it has in
    // the palette.
    EXPECT_EQ(palette.colours[indexes.GetPixel(2, 2)], 0xFF000002u);
    // The index image must have the size of the source; 3 x 4 against 4 x 4 is refused.
    CImage8 wrongSize(3, 4);
    EXPECT_FALSE(cut.Reduce(image, wrongSize, palette, TProgressProc()));
    // Colour counts and bit depths outside their ranges are held.
    EXPECT_EQ(CMediunCut::BinsForBits(0), 2);
    EXPECT_EQ(CMediunCut::BinsForBits(12), 256);
    // A request for one colour is held at two, so five greys may still give a pair.
    EXPECT_LE(PaletteOf(Plain({0xFF000000, 0xFF404040, 0xFF808080, 0xFFC0C0C0, 0xFFFFFFFF}), 1).count, 2);
}

TEST(ColourReduction, LayerStepKeepsAlphaAndAbsentTiles)
{
    CTestContext c(300, 130, kLayer32);
    CImageTile32& image = c.Layer().image32;
    image.SetPixel(1, 1, 0xFFFFFFFF);
    image.SetPixel(2, 1, 0x40FFFFFF);
    // Cleared so that the flag found set below must come from this step.
    c.document.modified = false;
    ASSERT_EQ(ReduceLayerColours(c, 4), TFilterOutcome::kApplied);
    EXPECT_EQ(c.TopLabel(), "Filter (Color Reduction)");
    EXPECT_EQ(c.undo.count, 1);
    EXPECT_TRUE(c.document.modified);
    EXPECT_EQ(image.GetPixel(1, 1), 0xFFFEFEFEu);
    // The colour comes from the palette while the alpha of 0x40 stays.
    EXPECT_EQ(image.GetPixel(2, 1), 0x40FEFEFEu);
    EXPECT_EQ(image.GetPixel(3, 1), 0u);  // transparent black maps to black
    EXPECT_EQ(image.CountTiles(), 1);
    c.Undo();
    EXPECT_EQ(image.GetPixel(1, 1), 0xFFFFFFFFu);

    // An 8-bit layer is turned down without leaving an undo step.
    CTestContext ink(100, 100, kLayer8);
    EXPECT_EQ(ReduceLayerColours(ink, 4), TFilterOutcome::kNotApplied);
    EXPECT_EQ(ink.TopLabel(), "");
}

TEST(ColourReduction, NoMemoryChangesNothing)
{
    CTestContext c(200, 200, kLayer32);
    c.Layer().image32.SetPixel(1, 1, 0xFF123456);
    // Different allowances make the failure strike at different points of the work; each must
    // leave pixel and undo list alone.
    for (const int allowed : {0, 2, 4}) {
        TFilterOutcome outcome;
        {
            CFailingAllocation failing(allowed);
            outcome = ReduceLayerColours(c, 16);
        }
        EXPECT_EQ(outcome, TFilterOutcome::kNoMemory) << allowed;
        EXPECT_EQ(c.Layer().image32.GetPixel(1, 1), 0xFF123456u);
        EXPECT_EQ(c.TopLabel(), "");
    }
    // The context is shared by the three rounds, so this means one message for each failure.
    EXPECT_EQ(c.messages.size(), 3u);
}

}  // namespace
}  // namespace vorn
