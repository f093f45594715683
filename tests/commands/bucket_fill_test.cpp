/*
 * Tests the bucket from the outline tracer up to the undoable command. The tracer takes a one-bit
 * mask and a clicked pixel, fills diagonal touches in the mask itself and returns the region's
 * border as corner points. The command finds the region around a canvas point, in the merged
 * picture or in the layer alone, then paints it on a picture layer or adds it as a polygon on a
 * vector layer. The Bucket fixture gives each test a new, transparent layer, and undo labels,
 * messages and host calls show what the command did.
 */
#include <gtest/gtest.h>

#include "command_fixture.h"
#include "commands/bucket_fill.h"
#include "commands/outline_trace.h"
#include "document/notify.h"
#include "support/failing_allocation.h"

namespace vorn {
namespace {

using TPoints = std::vector<CVector2<double>>;

// The points as x, y pairs, for exact comparisons.
std::vector<std::pair<double, double>> Pairs(const TPoints& points)
{
    std::vector<std::pair<double, double>> pairs;
    for (const CVector2<double>& p : points) pairs.emplace_back(p.x, p.y);
    return pairs;
}
using TPairs = std::vector<std::pair<double, double>>;

TEST(OutlineTrace, SinglePixelWalksClockwiseFromItsTopLeft)
{
    CImageTile1 mask;
    ASSERT_TRUE(mask.Resize(20, 20));
    mask.SetPixel(5, 7, 1);
    TPoints outline;
    EXPECT_FALSE(TraceRegionOutline(mask, 4, 7, outline, false));
    EXPECT_TRUE(outline.empty());
    ASSERT_TRUE(TraceRegionOutline(mask, 5, 7, outline, false));
    // Points are pixel corners, not centres. Pixel (5, 7) spans (5, 7) to (6, 8); the walk starts
    // at its top left, which is not listed, and goes right, down and left.
    EXPECT_EQ(Pairs(outline), (TPairs{{6, 7}, {6, 8}, {5, 8}}));
}

TEST(OutlineTrace, CornerTestsAndSaddleFill)
{
    CImageTile1 mask;
    ASSERT_TRUE(mask.Resize(10, 10));
    mask.SetPixel(2, 2, 1);
    mask.SetPixel(3, 3, 1);
    // Corner (x, y) is the top left of pixel (x, y), so (3, 3) lies between the two set pixels.
    // They touch only there, all four edges meet, and a walk would have two ways on. Asked about
    // value 0, the same corner is the opposite diagonal, hence 2. Corner (2, 2) touches one set
    // pixel and has just two edges.
    EXPECT_EQ(GetCornerSaddle(mask, 3, 3, 1), 1);
    EXPECT_EQ(GetCornerEdges(mask, 3, 3, 1), kEdgeUp | kEdgeRight | kEdgeDown | kEdgeLeft);
    EXPECT_EQ(GetCornerEdges(mask, 2, 2, 1), kEdgeRight | kEdgeDown);
    EXPECT_EQ(GetCornerSaddle(mask, 3, 3, 0), 2);
    TPoints outline;
    ASSERT_TRUE(TraceRegionOutline(mask, 2, 2, outline, false));
    EXPECT_EQ(mask.GetPixel(3, 2), 1);  // the diagonal touch filled in
    EXPECT_FALSE(outline.empty());
}

// Filling the diagonal touch at corner (3, 3) makes one at corner (4, 2),
// which the row before already passed: it is filled as well, and the walk
// goes once around the outside instead of circling one pixel until its step
// bound runs out.
TEST(OutlineTrace, DiagonalTouchesMadeByTheFillAreFilledToo)
{
    const char* rows[] = {"#####", "###.#", "###..", "#..#.", "#####"};
    CImageTile1 mask;
    ASSERT_TRUE(mask.Resize(5, 5));
    for (int y = 0; y < 5; ++y)
        for (int x = 0; x < 5; ++x) mask.SetPixel(x, y, rows[y][x] == '#');
    TPoints outline;
    ASSERT_TRUE(TraceRegionOutline(mask, 0, 0, outline, false));
    // Five pixels have six corners a side, so the loops run to 5 inclusive and cover the mask's
    // rim.
    for (int y = 0; y <= 5; ++y)
        for (int x = 0; x <= 5; ++x) EXPECT_EQ(GetCornerSaddle(mask, x, y, 1), 0) << x << ", " << y;
    // The outer edge, the one-pixel notch at (4, 3) eased by the unit-step pass.
    EXPECT_EQ(Pairs(outline), (TPairs{{1, 0}, {5, 0}, {4.5, 3}, {4.5, 4}, {5, 5}, {0, 5}, {0, 1}}));
}

TEST(OutlineTrace, RingClickedAboveItsHoleGivesTheOuterOutline)
{
    CImageTile1 mask;
    ASSERT_TRUE(mask.Resize(60, 60));
    for (int y = 10; y < 40; ++y)
        for (int x = 10; x < 40; ++x)
            if (x < 20 || x >= 30 || y < 20 || y >= 30) mask.SetPixel(x, y, 1);
    TPoints outline;
    // The ring covers 10 to 39 and its hole 20 to 29. The click lies in the top band, right above
    // the hole; a walk begun on the hole's edge would return the 20 to 30 square instead.
    ASSERT_TRUE(TraceRegionOutline(mask, 25, 12, outline, false));
    // The outer square; the start corner (10, 10) itself is never appended.
    EXPECT_EQ(Pairs(outline), (TPairs{{11, 10}, {40, 10}, {40, 40}, {10, 40}, {10, 11}}));
}

struct Bucket : ::testing::Test {
    CTestContext c{300, 200, kLayer32};
    TBucketOptions options;

    void Box(CImageTile32& image, int x, int y, int w, int h, TBpp32 colour)
    {
        TSpanOp32 paint;
        paint.color = colour;
        image.FillRect(paint, x, y, w, h);
    }
};

TEST_F(Bucket, FillsTheClickedRegionAndUndoRestores)
{
    Box(c.Layer().image32, 50, 50, 100, 60, 0xFF808080);  // grey on the white paper
    Box(c.Layer().image32, 80, 70, 10, 10, 0xFF000000);
    // The colour comes in with alpha 0 but is stored opaque. The box ends at pixel (149, 109), so
    // the far corner is checked too, and the black square inside differs from the clicked grey and
    // stays.
    EditFillBucket(c, 60, 60, 0x00FF0000, options, nullptr);
    EXPECT_EQ(c.TopLabel(), "Fill (Bucket)");
    EXPECT_EQ(c.Layer().image32.GetPixel(60, 60), 0xFFFF0000u);
    EXPECT_EQ(c.Layer().image32.GetPixel(149, 109), 0xFFFF0000u);
    EXPECT_EQ(c.Layer().image32.GetPixel(85, 75), 0xFF000000u);
    EXPECT_EQ(c.Layer().image32.GetPixel(20, 20), 0u);
    EXPECT_EQ(c.calls, (std::vector<std::string>{"begin+", "lock", "end"}));
    c.Undo();
    EXPECT_EQ(c.Layer().image32.GetPixel(60, 60), 0xFF808080u);
}

TEST_F(Bucket, LayerReferenceReadsTheLayerWhereItShows)
{
    CImageTile32& image = c.Layer().image32;
    Box(image, 0, 0, 40, 40, 0xFF0000FF);
    c.Layer().prop.ofsx = 37;
    c.Layer().prop.ofsy = 5;
    options.reference = 1;
    // The offset is taken off the click, 40 - 37 = 3 and 10 - 5 = 5, and the results are read in
    // layer coordinates. The box ends at column 39, so (41, 0) must stay clear.
    EditFillBucket(c, 40, 10, 0xFF00FF00, options, nullptr);  // layer pixel (3, 5): blue
    EXPECT_EQ(image.GetPixel(3, 5), 0xFF00FF00u);
    EXPECT_EQ(image.GetPixel(39, 39), 0xFF00FF00u);
    EXPECT_EQ(image.GetPixel(41, 0), 0u);
}

TEST_F(Bucket, CancelHiddenLockedAndBusyRecordNothing)
{
    Box(c.Layer().image32, 0, 0, 300, 200, 0xFFFFFFFF);
    // A cancelled fill must also release the busy state, or later edits would be refused. Below,
    // each obstacle is removed before the next is set, so each call has a single reason to do
    // nothing.
    EditFillBucket(c, 5, 5, 0xFF000000, options, [](TProgressInfo) { return false; });
    EXPECT_EQ(c.TopLabel(), "");
    EXPECT_EQ(c.Layer().image32.GetPixel(5, 5), 0xFFFFFFFFu);
    EXPECT_FALSE(IsEngineBusy());
    c.Layer().prop.locked = true;
    EditFillBucket(c, 5, 5, 0xFF000000, options, nullptr);
    c.Layer().prop.locked = false;
    c.Layer().prop.visible = false;
    EditFillBucket(c, 5, 5, 0xFF000000, options, nullptr);
    c.Layer().prop.visible = true;
    SetEngineBusy(true);
    EditFillBucket(c, 5, 5, 0xFF000000, options, nullptr);
    SetEngineBusy(false);
    EXPECT_EQ(c.TopLabel(), "");
    EXPECT_TRUE(c.messages.empty());
}

// A bucket fill without memory for its region used to end as a cancel
// does, leaving the person to wonder why the click did nothing.
TEST_F(Bucket, AFillWithoutMemoryForItsRegionIsTold)
{
    int32_t index = 0;
    CMangaLayer* vector = c.document.AddLayerVector(&index);
    ASSERT_NE(vector, nullptr);
    struct TCase {
        const char* what;
        int32_t layer;
        int reference;
    };
    const TCase cases[] = {{"picture, merged", 0, 0}, {"picture, layer", 0, 1}, {"vector layer", index, 0}};
    for (const TCase& k : cases) {
        SCOPED_TRACE(k.what);
        c.document.SetActiveLayer(k.layer);
        options.reference = k.reference;
        c.messages.clear();
        {
            CFailingAllocation exhausted;
            EditFillBucket(c, 5, 5, 0xFF000000, options, nullptr);
            // Run while memory is still failing: exactly one message is expected, so this call
            // must add none.
            EditFillBucket(c, -1, 5, 0xFF000000, options, nullptr);  // off the canvas: nothing to tell
        }
        EXPECT_EQ(c.messages, std::vector<std::string>{c.GetUIText(kTextNoMemory)});
        EXPECT_EQ(c.TopLabel(), "");
        EXPECT_EQ(c.document.layers.Get(0)->image32.GetPixel(5, 5), 0u);
        EXPECT_EQ(vector->objects.count, 0);
    }
}

TEST(BucketVector, TracesTheClickedAreaIntoANamedPolygon)
{
    CTestContext c(200, 160, kLayer32);
    // A picture layer below the vector layer: a white square on nothing.
    TSpanOp32 paint;
    paint.color = 0xFFFFFFFF;
    c.Layer().image32.FillRect(paint, 40, 30, 50, 40);
    int32_t index = 0;
    CMangaLayer* vector = c.document.AddLayerVector(&index);
    ASSERT_NE(vector, nullptr);
    c.document.layers.SetCurrent(index);
    // The antialias setting comes from the context, not from the bucket options, which are left at
    // their defaults here.
    c.fillOptions.fillAntialias = true;
    EditFillBucket(c, 60, 50, 0xFF123456, TBucketOptions(), nullptr);
    ASSERT_EQ(vector->objects.count, 1);
    const CMangaVector& object = *vector->objects.Get(0);
    EXPECT_EQ(c.TopLabel(), "Add (Bucket)");
    EXPECT_EQ(object.prop.name, "1 Bucket");
    EXPECT_EQ(object.prop.color, 0xFF123456u);
    EXPECT_TRUE(object.prop.antialias);
    // At least the square's four corners; the tracer tests above check exact points.
    EXPECT_GE(object.vertices.size(), 4u);
}

}  // namespace
}  // namespace vorn
