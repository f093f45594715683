#include "commands/layer_transform.h"

#include <gtest/gtest.h>

#include "command_fixture.h"
#include "commands/edit_change.h"
#include "whole_or_nothing.h"

namespace vorn {
namespace {

// A view with pixels lifted from a 32-bit layer at `rect`.
class CFakeFloating : public CFloatingTransform {
public:
    NRECT rect;
    double ox = 0, oy = 0, angle = 0, kx = 1, ky = 1;
    CImageTile32 f32;
    CImageTile8 f8;
    CImageTile1 f1;
    CImageTile32* layer = nullptr;
    bool ended = false;

    NRECT GetFloatingRect() const override { return rect; }
    void GetTransformOffset(double& x, double& y) const override
    {
        x = ox;
        y = oy;
    }
    double GetTransformAngle() const override { return angle; }
    void GetTransformScale(double& x, double& y) const override
    {
        x = kx;
        y = ky;
    }
    bool IsTransformChanged() const override { return ox != 0 || oy != 0 || angle != 0 || kx != 1 || ky != 1; }
    const CImageTile32& GetFloating32() const override { return f32; }
    const CImageTile8& GetFloating8() const override { return f8; }
    const CImageTile1& GetFloating1() const override { return f1; }
    void RestoreFloatingSource() override
    {
        TBltDesc copy;
        layer->BlendTile(copy, rect.x, rect.y, f32);
    }
    void EndTransform() override { ended = true; }
};

TEST(LayerTransform, ShiftsByTheRoundedOffsetAsOneStep)
{
    CTestContext c(64, 64, kLayer32);
    CFakeFloating view;
    view.rect = NRECT(20, 20, 4, 2);
    ASSERT_TRUE(view.f32.Resize(4, 2));
    view.f32.SetPixel(0, 0, 0xFF102030);
    view.f32.SetPixel(3, 1, 0xFF405060);
    view.layer = &c.Layer().image32;

    // Locked: nothing, and the transform stays pending.
    view.ox = 10.4;
    view.oy = -3.6;
    c.Layer().prop.locked = true;
    EXPECT_EQ(EditLayerTransform(c, view, false), 0u);
    EXPECT_FALSE(view.ended);
    c.Layer().prop.locked = false;

    ASSERT_EQ(EditLayerTransform(c, view, false), kChangeLayerContent);
    EXPECT_TRUE(view.ended);
    EXPECT_EQ(c.TopLabel(), "Layer Transform");
    EXPECT_EQ(c.Layer().image32.GetPixel(30, 16), 0xFF102030u);
    EXPECT_EQ(c.Layer().image32.GetPixel(33, 17), 0xFF405060u);
    EXPECT_EQ(c.Layer().image32.GetPixel(20, 20), 0u);  // the source area is erased
    c.Undo();
    EXPECT_EQ(c.Layer().image32.GetPixel(30, 16), 0u);

    // An unchanged transform ends with nothing recorded.
    const TUndoData* top = c.undo.GetUndoRecord();
    view.ended = false;
    view.ox = view.oy = 0;
    EXPECT_EQ(EditLayerTransform(c, view, true), 0u);
    EXPECT_TRUE(view.ended);
    EXPECT_EQ(c.undo.GetUndoRecord(), top);
}

// A document with inked pixels lifted for a transform that carries them
// over tiles that hold nothing yet.
struct TLiftedContext : CTestContext {
    CFakeFloating view;
    TLiftedContext() : CTestContext(300, 260, kLayer32)
    {
        view.rect = NRECT(10, 10, 100, 100);
        EXPECT_TRUE(view.f32.Resize(100, 100));
        for (int y = 0; y < 100; y += 2)
            for (int x = 0; x < 100; ++x) {
                view.f32.SetPixel(x, y, 0xFF204060);
                Layer().image32.SetPixel(10 + x, 10 + y, 0xFF204060);
            }
        view.layer = &Layer().image32;
        view.ox = 150;
        view.oy = 120;
        view.angle = 0.3;
    }
};

// A transform that finds no memory for some tile it draws leaves the layer
// as before the lift, with no step, and the person is told.
TEST(LayerTransform, ATransformShortOfMemoryIsTakenBackWhole)
{
    ExpectWholeOrNothing([] { return std::make_unique<TLiftedContext>(); },
                         [](CTestContext& c) { EditLayerTransform(c, static_cast<TLiftedContext&>(c).view, true); },
                         "Layer Transform");
}

}  // namespace
}  // namespace vorn
