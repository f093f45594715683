#include <gtest/gtest.h>

#include "foundation/numeric.h"
#include "view_fixture.h"

namespace vorn {
namespace {

// A 32-bit layer whose content fills the rectangle (3, 5, 10, 7).
struct TFloatRig {
    CMangaEngine doc;
    CMangaSystem system;
    TSnapSettings snap;
    CMangaView view;

    TFloatRig()
    {
        EXPECT_TRUE(doc.Reset(64, 64));
        int32_t at = 0;
        CMangaLayer* layer = doc.AddLayer32(&at);
        for (int y = 5; y < 12; ++y)
            for (int x = 3; x < 13; ++x) layer->image32.SetPixel(x, y, 0xFF102030);
        layer->Update();
        system.showRulers = false;
        view.Attach(&doc, &snap, &system);
        view.ResizeViewport(100, 100);
    }
    const CImageTile32& Pixels() { return doc.GetActiveLayer()->image32; }
};

TEST(Floating, LiftRectanglesAndAlignment)
{
    TFloatRig rig;
    rig.view.BeginTransform();
    EXPECT_EQ(rig.view.floatRect, NRECT(2, 4, 12, 8));
    EXPECT_TRUE(rig.view.transforming);
    EXPECT_FALSE(rig.view.IsTransformChanged());
    EXPECT_EQ(rig.Pixels().GetPixel(5, 7), 0u);  // cut
    rig.view.SetTransformAngle(-kPi / 2);
    EXPECT_DOUBLE_EQ(rig.view.GetTransformAngle(), 3 * kPi / 2);
    EXPECT_TRUE(rig.view.IsTransformChanged());
    rig.view.Render(nullptr, true, false, false);  // draws the turned quad and its frame
    rig.view.RestoreFloatingSource();
    rig.view.EndTransform();
    EXPECT_EQ(rig.Pixels().GetPixel(5, 7), 0xFF102030u);

    TFloatRig copy;
    copy.view.BeginMove(false);
    EXPECT_EQ(copy.view.floatRect, NRECT(3, 5, 10, 7));
    EXPECT_EQ(copy.Pixels().GetPixel(5, 7), 0xFF102030u);  // a copy leaves the pixels
    copy.view.MoveBy(0.5, 0);
    copy.view.CommitMove();
    EXPECT_EQ(copy.Pixels().GetPixel(13, 7), 0xFF102030u);
    EXPECT_EQ(copy.Pixels().GetPixel(3, 7), 0xFF102030u);
}

TEST(Floating, SmallMovesPutNothingDownAndBoundsCoverBothPlaces)
{
    TFloatRig rig;
    rig.view.BeginMove(true);
    rig.view.MoveBy(0.4, -0.4);
    rig.view.CommitMove();
    EXPECT_FALSE(rig.view.moving);
    EXPECT_EQ(rig.Pixels().GetPixel(12, 7), 0u);  // the cut stays; nothing was put down

    TFloatRig cut;
    cut.view.BeginMove(true);
    cut.view.MoveBy(10.7, -3.2);
    EXPECT_EQ(cut.view.GetFloatingBounds(), NRECT(3 - 10 - 2, 5 - 3 - 2, 10 + 20 + 4, 7 + 6 + 4));
    cut.view.Render(nullptr, true, false, false);
    const TBpp32 shown = cut.view.backBuffer.GetPixel(static_cast<int>(cut.view.info.scrollX) + 14,
                                                      static_cast<int>(cut.view.info.scrollY) + 2);
    EXPECT_EQ(shown, 0xFF102030u);  // the floating image at its pending place
}

// Put down on an 8-bit layer, moved ink lies over the ink under it by its
// coverage, as the pending move shows it, not as the bits of both ORed:
// 100 over 60 is 136 (60 | 100 would be 124), full ink stays full, and no
// ink leaves the ink under it.
TEST(Floating, MovedInkLiesOverTheInkUnderIt)
{
    CMangaEngine doc;
    ASSERT_TRUE(doc.Reset(64, 64));
    int32_t at = 0;
    CMangaLayer* layer = doc.AddLayer8(&at);
    CImageTile8& ink = layer->image8;
    ink.SetPixel(4, 4, 100);
    ink.SetPixel(5, 4, 255);
    for (int x = 20; x < 23; ++x) ink.SetPixel(x, 4, 60);
    layer->Update();
    CMangaSelect& selection = *doc.GetActiveSelection();
    for (int x = 4; x < 7; ++x) selection.mask.SetPixel(x, 4, 255);  // 100, 255 and no ink
    selection.ants.Build(selection.mask);
    CMangaSystem system;
    TSnapSettings snap;
    CMangaView view;
    view.Attach(&doc, &snap, &system);
    view.ResizeViewport(100, 100);
    ASSERT_TRUE(view.BeginMove(true));
    view.MoveBy(16, 0);
    view.CommitMove();
    EXPECT_EQ(ink.GetPixel(20, 4), 136);
    EXPECT_EQ(ink.GetPixel(21, 4), 255);
    EXPECT_EQ(ink.GetPixel(22, 4), 60);
    EXPECT_EQ(ink.GetPixel(4, 4), 0);  // cut from where it was
}

}  // namespace
}  // namespace vorn
