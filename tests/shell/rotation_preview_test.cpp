/*
 * Follows a rotation from input to pixels. An angle comes from typed degrees or from a drag, as
 * radians in which a clockwise turn is negative, and the same value feeds the preview drawing.
 * Further tests cover the rotated blit with a transparent source, the bilinear sampler, and the
 * thumbnail made from a layer. Two-coloured images make the direction of a turn visible in single
 * pixels.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "document/manga_engine.h"
#include "foundation/image_tile.h"
#include "foundation/numeric.h"
#include "shell/rotated_image_draw.h"
#include "shell/rotation_preview.h"

namespace vorn {
namespace {

constexpr double kQuarter = kPi / 2;
constexpr TBpp32 kRed = 0xFFFF0000, kBlue = 0xFF0000FF;

TEST(RotationPreviewTest, DegreeFieldCountsClockwiseWhenChecked)
{
    double angle = 0;
    ASSERT_TRUE(AngleFromDegreeText("90", true, angle));
    EXPECT_DOUBLE_EQ(angle, -kQuarter);
    ASSERT_TRUE(AngleFromDegreeText("90", false, angle));
    EXPECT_DOUBLE_EQ(angle, kQuarter);
    EXPECT_FALSE(AngleFromDegreeText("abc", true, angle));
    // Text that isn't a number leaves the output as it was, here the quarter turn from the call
    // before.
    EXPECT_DOUBLE_EQ(angle, kQuarter);
    EXPECT_EQ(DegreeTextFromAngle(-kQuarter, true), "90.0");
    EXPECT_EQ(DegreeTextFromAngle(-kQuarter, false), "-90.0");
}

TEST(RotationPreviewTest, QuarterDragClockwiseShowsNinety)
{
    // From right of the centre to below it: clockwise on the screen.
    const double angle = DraggedAngle(0, 300, 300, 250, 150, 150, 250);
    EXPECT_EQ(DegreeTextFromAngle(angle, true), "90.0");
    EXPECT_EQ(DegreeTextFromAngle(angle, false), "-90.0");
}

// A 20 × 10 thumbnail, red on the left half and blue on the right.
CImage32 TwoHalves()
{
    CImage32 image;
    EXPECT_TRUE(image.Create(20, 10));
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 20; ++x) *image.GetPixelAddress(x, y) = x < 10 ? kRed : kBlue;
    return image;
}

TEST(RotationPreviewTest, PreviewTurnsClockwiseForTypedNinety)
{
    const CImage32 thumbnail = TwoHalves();
    CImage32 preview;
    ASSERT_TRUE(preview.Create(40, 40));
    double angle = 0;
    ASSERT_TRUE(AngleFromDegreeText("90", true, angle));
    for (bool highQuality : {false, true}) {
        DrawRotationPreview(preview, thumbnail, angle, highQuality);
        // After a quarter turn the 20 × 10 picture is 10 wide and 20 high around (20, 20),
        // covering about y 10 to 30. The two points lie 6 pixels above and below the centre, well
        // clear of blended edges.
        EXPECT_EQ(preview.GetPixel(20, 14), kRed) << highQuality;  // the left half went up
        EXPECT_EQ(preview.GetPixel(20, 26), kBlue) << highQuality;
        // Outside the picture the checkerboard stays.
        EXPECT_EQ(preview.GetPixel(0, 0), 0xFFF0F0F0u);
        EXPECT_EQ(preview.GetPixel(8, 0), 0xFFE0E0E0u);
    }
}

TEST(RotationPreviewTest, TransparentSourceLeavesTheDestination)
{
    CImage32 source, target;
    ASSERT_TRUE(source.Create(8, 8));
    source.Fill(0);
    ASSERT_TRUE(target.Create(8, 8));
    target.Fill(0xFF123456);
    // Drawing pixels that are wholly transparent still counts as success; the return value doesn't
    // tell whether the target changed.
    EXPECT_TRUE(DrawImageRotated(target, source, 0.3, 1.0, true, TDrawScale{}, 4, 4, nullptr));
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x) ASSERT_EQ(target.GetPixel(x, y), 0xFF123456u);
    EXPECT_FALSE(DrawImageRotatedRect(target, source, 0, 1.0, false, TDrawScale{}, 20, 20, 4, 4, 0, 0, nullptr));
}

TEST(RotationPreviewTest, BilinearSampleOnAPixelReturnsIt)
{
    const CImage32 image = TwoHalves();
    TBpp32 colour = 0;
    // Coordinates are 16.16 fixed point, so 3 << 16 is x = 3 with no fraction and no neighbour is
    // mixed in.
    SampleBilinear32Alpha(image, 3 << 16, 4 << 16, colour);
    EXPECT_EQ(colour, kRed);
    SampleBilinear32Alpha(image, 100 << 16, 4 << 16, colour);
    // x = 100 is outside the 20 pixel wide image. The output is overwritten with transparent 0, so
    // the earlier red doesn't survive.
    EXPECT_EQ(colour, 0u);
}

TEST(RotationPreviewTest, ThumbnailOfInkLayerIsBlackOnWhite)
{
    CMangaEngine document;
    ASSERT_TRUE(document.InitDocument(200, 100, kLayer8));
    CMangaLayer& layer = *document.GetActiveLayer();
    for (int y = 0; y < 100; ++y)
        for (int x = 0; x < 100; ++x) layer.image8.SetPixel(x, y, 255);
    // The ink was written straight into image8, so the layer's thumbnail is brought up to date
    // before the rotation thumbnail is made.
    layer.UpdateThumbnail();
    CImage32 thumbnail;
    ASSERT_TRUE(MakeRotationThumbnail(layer, 300, 300, thumbnail));
    // The width limits the fit: 300 / 200 = 1.5 gives 300 × 150. Column 10 then comes from the
    // inked left half and column 290 from the empty right half.
    EXPECT_EQ(thumbnail.width, 300);
    EXPECT_EQ(thumbnail.height, 150);
    EXPECT_EQ(thumbnail.GetPixel(10, 75), 0xFF000000u);
    EXPECT_EQ(thumbnail.GetPixel(290, 75), 0xFFFFFFFFu);
}

}  // namespace
}  // namespace vorn
