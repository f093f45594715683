/*
 * Draws the surroundings of an image point into 50 x 50 previews and checks single pixels. The
 * chosen point lands at the centre, so preview (x, y) shows image point (px + x - 25, py + y -
 * 25). Drawing goes over what the preview already holds, so each test fills it first.
 */
#include <gtest/gtest.h>

#include "toolpanels/stamp_preview.h"
#include "view/controller_fixture.h"

namespace vorn {
namespace {

// Stands for the backdrop the caller has filled in. It differs from the colours drawn here, so
// finding it means the pixel was left alone.
constexpr TBpp32 kChecker = 0xFF123456;

TEST(StampPreview, SourcePointAtTheCentreAndWhiteBeyondTheCanvas)
{
    TControllerRig rig(100, 80);
    rig.Layer().image32.SetPixel(10, 10, 0xFFFF0000);
    CImage32 preview(50, 50);
    preview.Fill(kChecker);
    DrawLayerAround(preview, rig.Layer(), 10, 10);
    EXPECT_EQ(preview.GetPixel(25, 25), 0xFFFF0000u);
    EXPECT_EQ(preview.GetPixel(5, 5), 0xFFFFFFFFu);  // image (-10, -10)
    EXPECT_EQ(preview.GetPixel(30, 30), kChecker);   // a clear pixel of the layer
}

TEST(StampPreview, InkLayersDrawInTheirColour)
{
    TControllerRig rig(100, 80);
    int32_t at = 0;
    CMangaLayer* ink = rig.doc.AddLayer8(&at);
    ink->prop.color = 0xFF0000FF;
    // Full ink, which shows as the layer's own colour. The rest of the layer is empty, for example
    // image (15, 15) under preview (0, 0).
    ink->image8.SetPixel(40, 40, 255);
    CImage32 preview(50, 50);
    preview.Fill(kChecker);
    DrawLayerAround(preview, *ink, 40, 40);
    EXPECT_EQ(preview.GetPixel(25, 25), 0xFF0000FFu);
    EXPECT_EQ(preview.GetPixel(0, 0), kChecker);  // beyond the canvas: nothing
}

TEST(StampPreview, TheSamplePreviewWaitsForTheFirstStroke)
{
    TControllerRig rig(100, 80);
    rig.Layer().image32.SetPixel(20, 20, 0xFF00FF00);
    rig.Layer().image32.SetPixel(30, 25, 0xFFFF0000);
    CImage32 source(50, 50), sample(50, 50);
    rig.event.stampSourceSet = true;
    rig.event.stampSourceX = 20;
    rig.event.stampSourceY = 20;
    // Until a stroke begins there is no offset between source and pointer, so the sample preview
    // has no point to show and keeps its fill.
    rig.event.stampOffsetPending = true;
    source.Fill(kChecker);
    sample.Fill(kChecker);
    DrawStampPreviews(source, sample, rig.event);
    EXPECT_EQ(source.GetPixel(25, 25), 0xFF00FF00u);
    EXPECT_EQ(sample.GetPixel(25, 25), kChecker);

    rig.event.stampOffsetPending = false;  // stroke began at (50, 50); pointer now at (60, 55)
    rig.event.stampDestX = 50;
    rig.event.stampDestY = 50;
    rig.event.pointerImageX = 60;
    rig.event.pointerImageY = 55;
    // The pointer is (10, 5) away from the stroke's start, so the sample is centred on (20 + 10,
    // 20 + 5) = (30, 25), the red pixel.
    DrawStampPreviews(source, sample, rig.event);
    EXPECT_EQ(sample.GetPixel(25, 25), 0xFFFF0000u);
}

}  // namespace
}  // namespace vorn
