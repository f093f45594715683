#include "commands/brush_line.h"

#include <gtest/gtest.h>

#include "command_fixture.h"
#include "document/notify.h"
#include "foundation/ui_text_id.h"
#include "support/failing_allocation.h"

namespace vorn {
namespace {

struct BrushLine : ::testing::Test {
    CTestContext c{400, 300, kLayer8};
    CMangaBrush renderer;
    CBrushStroke stroke;
    CBrushInfo brush;
    TBrushDrawParam param;
    int8_t mode = kRenderPen;
    TSetBrushMode setMode = [this](const TStrokePoint&) {
        renderer.kind = mode;
        return mode != kRenderNone;
    };

    BrushLine()
    {
        brush.SetSizeAndPressure(6, 1, 0, 0.2);
        stroke.SetBrushInfo(&brush);
        param.size = brush.GetWidth(1.0);
        EXPECT_TRUE(c.document.preEdit8.CopyFrom(c.Layer().image8));
    }
    void Line(double x1, double y1, double x2, double y2)
    {
        EditBrushStraight(c, renderer, stroke, param, setMode, x1, y1, x2, y2);
    }
};

TEST_F(BrushLine, PaintsAtTheClickedPlaceOfAMovedLayerAndUndoesExactly)
{
    c.Layer().prop.ofsx = 100;
    c.Layer().prop.ofsy = 50;
    Line(150, 100, 250, 100);
    EXPECT_EQ(c.TopLabel(), "Brush (Straight)");
    CImageTile8& image = c.Layer().image8;
    EXPECT_EQ(image.GetPixel(100, 50), 255);  // canvas (200, 100)
    EXPECT_EQ(image.GetPixel(100, 58), 0);
    // The full-pressure width all along: 6 pixels across at both ends.
    int across = 0;
    for (int y = 40; y < 60; ++y) across += image.GetPixel(60, y) > 128;
    EXPECT_EQ(across, 6);
    EXPECT_EQ(stroke.GetCount(), 0);
    EXPECT_EQ(c.document.coverageMask.CountTiles(), 0);
    Line(150, 150, 250, 150);
    EXPECT_EQ(image.GetPixel(100, 100), 255);
    c.Undo();
    EXPECT_EQ(image.GetPixel(100, 100), 0);
    EXPECT_EQ(image.GetPixel(100, 50), 255);
    c.Undo();
    EXPECT_EQ(image.CountTiles(), 0);
}

TEST_F(BrushLine, EraserStopsAtTheSelectionAndRefusals)
{
    TSpanOp ink;
    ink.value = 255;
    c.Layer().image8.SpanFillRect(ink, 0, 90, 400, 20);
    ASSERT_TRUE(c.document.preEdit8.CopyFrom(c.Layer().image8));
    TSpanOp fill;
    fill.value = 255;
    c.Mask().SpanFillRect(fill, 0, 0, 200, 300);
    c.Selection().ants.Build(c.Mask());
    mode = kRenderEraser;
    Line(50, 100, 350, 100);
    EXPECT_EQ(c.Layer().image8.GetPixel(100, 100), 0);
    EXPECT_EQ(c.Layer().image8.GetPixel(300, 100), 255);
    // A tool that does not paint, a locked layer, busy: no step.
    c.undo.Clear();
    mode = kRenderNone;
    Line(50, 20, 350, 20);
    EXPECT_EQ(c.TopLabel(), "");
    mode = kRenderPen;
    c.Layer().prop.locked = true;
    Line(50, 20, 350, 20);
    c.Layer().prop.locked = false;
    SetEngineBusy(true);
    Line(50, 20, 350, 20);
    SetEngineBusy(false);
    EXPECT_EQ(c.TopLabel(), "");
    EXPECT_EQ(c.Layer().image8.GetPixel(100, 20), 0);
}

TEST_F(BrushLine, AStrokeWithoutAWholePreEditCopyTakesOneOrIsRefused)
{
    // The copy is what the stroke's undo step records as the pixels before
    // it: one left empty by a failed copy would undo the stroke to nothing.
    TSpanOp ink;
    ink.value = 200;
    ASSERT_TRUE(c.Layer().image8.SpanFillRect(ink, 0, 0, 400, 300));
    {
        CFailingAllocation fail;
        c.document.SetActiveLayer(0);
    }
    mode = kRenderEraser;
    auto untouched = [&] {
        for (int x = 0; x < 400; x += 3)
            if (c.Layer().image8.GetPixel(x, 150) != 200) return false;
        return true;
    };
    {
        CFailingAllocation fail;
        Line(10, 150, 390, 150);
    }
    EXPECT_EQ(c.TopLabel(), "");
    EXPECT_EQ(c.messages, std::vector<std::string>{c.GetUIText(kTextNoMemory)});
    EXPECT_TRUE(untouched());
    Line(10, 150, 390, 150);
    EXPECT_EQ(c.Layer().image8.GetPixel(200, 150), 0);
    c.Undo();
    EXPECT_TRUE(untouched());
}

TEST(BrushStrokeObject, StoredOnVectorLayersOnly)
{
    CTestContext c(200, 200, kLayerVector);
    CBrushInfo brush;
    brush.SetSizeAndPressure(8, 1, 0, 0.3);
    std::vector<CStrokePoint> points = {{10, 10, 0.5}, {50, 60, 1.0}, {90, 20, 0.8}};
    EditAddBrushStroke(c, {points[0]}, brush, 0xFF0000FF, 200, true);
    EXPECT_EQ(c.Layer().objects.count, 0);
    EditAddBrushStroke(c, points, brush, 0xFF0000FF, 200, true);
    ASSERT_EQ(c.Layer().objects.count, 1);
    const CMangaVector& object = *c.Layer().objects.Get(0);
    EXPECT_EQ(c.TopLabel(), "Add (Brush)");
    EXPECT_EQ(object.prop.name, "1 Stroke");
    EXPECT_EQ(object.prop.kind, 20);
    EXPECT_EQ(object.prop.color, 0xFF0000FFu);
    EXPECT_EQ(object.prop.alpha, 200);
    EXPECT_TRUE(object.prop.antialias);
    CTestContext raster(100, 100, kLayer32);
    EditAddBrushStroke(raster, points, brush, 0xFF0000FF, 200, true);
    EXPECT_EQ(raster.TopLabel(), "");
}

}  // namespace
}  // namespace vorn
