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

}  // namespace
}  // namespace vorn
