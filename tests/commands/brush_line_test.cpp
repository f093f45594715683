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

// A whole-layer change leaves the pre-edit copy to be taken later: a stroke
// after it paints and undoes as after a copy taken at once, whether the copy
// was caught up meanwhile or the stroke takes it.
TEST_F(BrushLine, AStrokeAfterAWholeLayerChangeIsTheSameWhetherItsCopyWasTakenAtOnceOrLater)
{
    auto values = [](const CImageTile8& image) {
        std::vector<uint8_t> v;
        for (int y = 0; y < image.height; ++y)
            for (int x = 0; x < image.width; ++x) v.push_back(image.GetPixel(x, y));
        return v;
    };
    struct TRun {
        std::vector<uint8_t> filled, stroked, undone;
    };
    auto run = [&](bool takeAtOnce, bool catchUp) {
        CTestContext d(400, 300, kLayer8);
        CImageTile8& image = d.Layer().image8;
        for (int y = 0; y < 300; ++y)
            for (int x = 0; x < 400; ++x) image.SetPixel(x, y, static_cast<uint8_t>((x * 7 + y * 3) % 251));
        NotifyLayerRectChanged(&d.document, &d.Layer(), 0, 0, 400, 300);
        EXPECT_TRUE(d.document.IsPreEditDue());
        if (takeAtOnce) EXPECT_TRUE(d.document.SnapshotActiveLayer());
        if (catchUp) EXPECT_TRUE(d.document.CatchUpPreEdit());
        EXPECT_EQ(d.document.IsPreEditDue(), !takeAtOnce && !catchUp);
        TRun r;
        r.filled = values(image);
        mode = kRenderEraser;
        EditBrushStraight(d, renderer, stroke, param, setMode, 20, 40, 380, 260);
        mode = kRenderPen;
        EditBrushStraight(d, renderer, stroke, param, setMode, 20, 260, 380, 40);
        r.stroked = values(image);
        d.Undo();
        d.Undo();
        r.undone = values(image);
        return r;
    };
    const TRun eager = run(true, false);
    EXPECT_NE(eager.stroked, eager.filled);
    EXPECT_EQ(eager.undone, eager.filled);
    for (const bool catchUp : {true, false}) {
        const TRun lazy = run(false, catchUp);
        EXPECT_EQ(lazy.stroked, eager.stroked) << catchUp;
        EXPECT_EQ(lazy.undone, eager.undone) << catchUp;
    }
}

// A small airbrush or watercolour dab writes every pixel of its box, even
// where it covers nothing (the blend rounds such a pixel towards the dab's
// value). Along the layer's top or left edge that box reaches a row or
// column past the rounded square the renderer reports: the pre-edit copy
// missed those pixels, and the next line's undo put the old ones back.
TEST_F(BrushLine, ASoftLineAlongTheLayersEdgeLeavesTheNextUndoExact)
{
    brush.SetSizeAndPressure(6, 0, 0, 0);
    param.size = brush.GetWidth(1.0);
    for (const int8_t kind : {kRenderAirbrush, kRenderWatercolor})
        for (const bool vertical : {false, true}) {
            SCOPED_TRACE(std::to_string(kind) + (vertical ? " vertical" : " horizontal"));
            CTestContext d(400, 300, kLayer8);
            TSpanOp ink;
            ink.value = 200;
            ASSERT_TRUE(d.Layer().image8.SpanFillRect(ink, 0, 0, 400, 300));
            ASSERT_TRUE(d.document.SnapshotActiveLayer());
            // Centres 2.4 pixels outside, in white (ink 0): the dabs' boxes
            // reach row (or column) 2, their rounded squares end at 1.
            auto line = [&](int8_t how, TBpp32 colour, double across) {
                mode = how;
                param.color = colour;
                if (vertical)
                    EditBrushStraight(d, renderer, stroke, param, setMode, across, 100, across, 200);
                else
                    EditBrushStraight(d, renderer, stroke, param, setMode, 100, across, 200, across);
            };
            line(kind, 0xFFFFFFFFu, -2.4);
            const std::vector<uint8_t> soft = MaskValues(d.Layer().image8);
            EXPECT_NE(soft[vertical ? 150 * 400 + 2 : 2 * 400 + 150], 200);
            line(kRenderPen, 0xFF000000u, 4);
            d.Undo();
            EXPECT_EQ(MaskValues(d.Layer().image8), soft);
        }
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
