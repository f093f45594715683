#include "commands/selection_move_commit.h"

#include <gtest/gtest.h>

#include "command_fixture.h"
#include "commands/edit_change.h"
#include "commands/select_commands.h"

namespace vorn {
namespace {

// A view whose floating pixel is one marked pixel of the layer.
class CFakeMove : public CFloatingMove {
public:
    double dx = 0, dy = 0;
    bool move = true;
    int committed = 0;
    CImageTile32* layer = nullptr;
    int32_t fromX = 0, fromY = 0;

    // Lifts the pixel at (x, y) of the context's layer, painted `colour`.
    CFakeMove(CTestContext& c, int32_t x, int32_t y, uint32_t colour)
        : layer(&c.Layer().image32), fromX(x), fromY(y)
    {
        layer->SetPixel(x, y, colour);
    }

    void GetMoveOffset(double& x, double& y) const override
    {
        x = dx;
        y = dy;
    }
    bool IsMove() const override { return move; }
    NRECT GetMoveUndoRect() const override { return NRECT(0, 0, 64, 64); }
    void RestoreFloatingSource() override {}
    void CommitFloating() override
    {
        ++committed;
        const int32_t x = static_cast<int32_t>(dx + 0.5), y = static_cast<int32_t>(dy + 0.5);
        const uint32_t pixel = layer->GetPixel(fromX, fromY);
        if (move) layer->SetPixel(fromX, fromY, 0);
        layer->SetPixel(fromX + x, fromY + y, pixel);
    }
    void DropFloating() override {}
};

void Select(CTestContext& c, const NRECT& r)
{
    c.Selection().Clear();
    for (int y = r.y; y < r.y + r.height; ++y)
        for (int x = r.x; x < r.x + r.width; ++x) c.Mask().SetPixel(x, y, 255);
    c.Selection().ants.Build(c.Mask());
}

TEST(SelectionMoveCommit, MoveCarriesTheSelectionAndCopyLeavesIt)
{
    CTestContext c(64, 64, kLayer32);
    Select(c, NRECT(58, 0, 4, 4));
    CFakeMove view(c, 58, 2, 0xFF224466);
    view.dx = 5.2;

    ASSERT_EQ(EditMoveSelected(c, view), kChangeLayerContent | kChangeSelection);
    EXPECT_EQ(view.committed, 1);
    EXPECT_EQ(c.TopLabel(), "Move Selected");
    EXPECT_EQ(c.Layer().image32.GetPixel(63, 2), 0xFF224466u);
    // The part of the mask pushed past the canvas's right edge is gone.
    EXPECT_EQ(c.Mask().GetPixel(63, 0), 255);
    EXPECT_EQ(c.Mask().GetPixel(58, 0), 0);
    EXPECT_TRUE(c.Selection().IsPresent());
    c.Undo();
    EXPECT_EQ(c.Layer().image32.GetPixel(58, 2), 0xFF224466u);
    EXPECT_EQ(c.Mask().GetPixel(58, 0), 255);

    // A copy leaves the source and the selection.
    Select(c, NRECT(10, 10, 4, 4));
    c.Layer().image32.SetPixel(11, 11, 0xFF010203);
    view.fromX = view.fromY = 11;
    view.move = false;
    view.dx = 0;
    view.dy = 3;
    ASSERT_EQ(EditMoveSelected(c, view), kChangeLayerContent | kChangeSelection);
    EXPECT_EQ(c.TopLabel(), "Copy Selected");
    EXPECT_EQ(c.Layer().image32.GetPixel(11, 11), 0xFF010203u);
    EXPECT_EQ(c.Layer().image32.GetPixel(11, 14), 0xFF010203u);
    EXPECT_EQ(c.Mask().GetPixel(10, 10), 255);
    EXPECT_EQ(c.Mask().GetPixel(10, 14), 0);

    // A zero offset only ends the floating state; a locked layer refuses.
    const TUndoData* top = c.undo.GetUndoRecord();
    view.dy = 0.4;
    EXPECT_EQ(EditMoveSelected(c, view), kChangeLayerContent | kChangeSelection);
    EXPECT_EQ(c.undo.GetUndoRecord(), top);
    EXPECT_EQ(view.committed, 3);
    c.Layer().prop.locked = true;
    EXPECT_EQ(EditMoveSelected(c, view), 0u);
    EXPECT_EQ(view.committed, 3);
}

// A whole-canvas selection carried along by its pixels covers the canvas no
// more: the steps recorded after it must not take it for "every pixel
// selected", whose undo would outline and tint the whole canvas over a mask
// that is not.
TEST(SelectionMoveCommit, AMovedWholeCanvasSelectionIsNoLongerTheWholeCanvas)
{
    CTestContext c(64, 64, kLayer32);
    EditSelectAll(c);
    CFakeMove view(c, 2, 2, 0xFF224466);
    view.dx = 5;
    view.dy = 3;
    ASSERT_EQ(EditMoveSelected(c, view), kChangeLayerContent | kChangeSelection);
    EXPECT_EQ(c.Selection().state, kSelectShape);

    EditSelectInverse(c);
    c.Undo();
    EXPECT_EQ(c.Selection().state, kSelectShape);
    CAnts rebuilt;
    rebuilt.Build(c.Mask());
    EXPECT_EQ(c.Selection().ants.segments, rebuilt.segments);
}

// Pixels dragged wholly off the canvas leave it, and so does their
// selection: the move is one step, not refused as short of memory.
TEST(SelectionMoveCommit, PixelsMovedWhollyOffTheCanvasLeaveItWithTheirSelection)
{
    CTestContext c(64, 64, kLayer32);
    Select(c, NRECT(56, 0, 8, 8));
    CFakeMove view(c, 58, 2, 0xFF224466);
    view.dx = 64;
    ASSERT_EQ(EditMoveSelected(c, view), kChangeLayerContent | kChangeSelection);
    EXPECT_TRUE(c.messages.empty());
    EXPECT_EQ(view.committed, 1);
    EXPECT_EQ(c.TopLabel(), "Move Selected");
    EXPECT_EQ(c.Layer().image32.GetPixel(58, 2), 0u);
    EXPECT_FALSE(c.Selection().IsPresent());
    EXPECT_EQ(c.Selection().state, kSelectNone);
    c.Undo();
    EXPECT_EQ(c.Layer().image32.GetPixel(58, 2), 0xFF224466u);
    EXPECT_EQ(c.Mask().GetPixel(56, 0), 255);
}

}  // namespace
}  // namespace vorn
