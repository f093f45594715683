#include "commands/shape_fill.h"

#include <gtest/gtest.h>

#include <cmath>

#include "command_fixture.h"
#include "commands/selection_frame.h"
#include "commands/shape_select.h"
#include "foundation/numeric.h"
#include "vector/manga_vector.h"
#include "whole_or_nothing.h"

namespace vorn {
namespace {

constexpr int kW = 300, kH = 300;
constexpr uint32_t kBlack = 0xFF000000;

int CountInk(const CImageTile8& image, uint8_t value = 0)
{
    int n = 0;
    for (int32_t y = 0; y < image.height; ++y)
        for (int32_t x = 0; x < image.width; ++x) n += value ? image.GetPixel(x, y) == value : image.GetPixel(x, y) != 0;
    return n;
}

TEST(ShapeFill, RectanglesEitherWayWithHardEdges)
{
    CTestContext a(kW, kH, kLayer8), b(kW, kH, kLayer8);
    a.fillOptions.fillAntialias = b.fillOptions.fillAntialias = true;
    EditFillRect(a, 10.5, 20, 50, 30, 50, 30, kBlack, 255);
    EditFillRect(b, 60.5, 50, -50, -30, 50, 30, kBlack, 255);  // dragged right to left
    EXPECT_EQ(MaskValues(a.Layer().image8), MaskValues(b.Layer().image8));
    EXPECT_EQ(CountInk(a.Layer().image8, 255), 50 * 30);  // hard edges despite antialiasing
    EXPECT_EQ(CountInk(a.Layer().image8), 50 * 30);
    EXPECT_EQ(a.Layer().image8.GetPixel(10, 20), 255);
    EXPECT_EQ(a.TopLabel(), "Fill (Rect)");

    // Rounded corners go through the antialiased scan converter.
    CTestContext r(kW, kH, kLayer8);
    r.fillOptions.fillAntialias = true;
    r.fillOptions.roundCorners = true;
    r.fillOptions.roundRate = 1;
    EditFillRect(r, 10, 20, 50, 30, 50, 30, kBlack, 255);
    EXPECT_GT(CountInk(r.Layer().image8), CountInk(r.Layer().image8, 255));
    EXPECT_EQ(r.Layer().image8.GetPixel(10, 20), 0);

    // Opacity is the mask value: half ink.
    CTestContext h(kW, kH, kLayer8);
    EditFillRect(h, 0, 0, 10, 10, 10, 10, kBlack, 128);
    EXPECT_EQ(h.Layer().image8.GetPixel(5, 5), 128);
}

TEST(ShapeFill, TurnedViewTurnsTheRasterButNotTheObject)
{
    CTestContext c(kW, kH, kLayer8);
    c.viewAngle = kPi / 4;
    // A 100 x 20 bar centred on (150, 150), turned a quarter of a half turn.
    EditFillRect(c, 100, 140, 100, 20, 100, 20, kBlack, 255);
    const CImageTile8& image = c.Layer().image8;
    EXPECT_EQ(image.GetPixel(180, 180), 255);  // along the turned bar
    EXPECT_EQ(image.GetPixel(190, 150), 0);    // where the unturned bar would be
    EditFillEllipse(c, 0, 0, 60, 20, 60, 20, kBlack, 255);
    EXPECT_EQ(image.GetPixel(40, 20), 255);  // on the turned major axis
    EXPECT_EQ(image.GetPixel(50, 10), 0);

    CTestContext v(kW, kH, kLayerVector);
    v.viewAngle = kPi / 4;
    v.fillOptions.fillAntialias = true;
    v.fillOptions.roundCorners = true;
    v.fillOptions.roundRate = 0.5;
    EditFillRect(v, 100.7, 140, 100, 20, 100, 20, 0xFF123456, 77);
    ASSERT_EQ(v.Layer().objects.count, 1);
    const CMangaVector& o = *v.Layer().objects.Get(0);
    EXPECT_EQ(o.prop.kind, kVectorRect);
    EXPECT_EQ(o.box, NRECT(100, 140, 100, 20));
    EXPECT_EQ(o.rotation, 0);
    EXPECT_EQ(o.prop.color, 0xFF123456u);
    EXPECT_EQ(o.prop.alpha, 77);
    EXPECT_TRUE(o.prop.antialias);
    EXPECT_TRUE(o.prop.round);
    EXPECT_EQ(o.prop.roundRate, 0.5);
    EXPECT_EQ(o.prop.name, "1 Rect");
    EXPECT_EQ(v.TopLabel(), "Add (Rect)");
    EditFillEllipse(v, 5, 5, 10, 10, 10, 10, kBlack, 255);
    EXPECT_EQ(v.Layer().objects.Get(1)->prop.name, "2 Ellipse");
    EXPECT_EQ(v.TopLabel(), "Add (Ellipse)");
}

TEST(ShapeFill, PolygonsDropTheClosingPointAndFollowTheRule)
{
    const TPointList star = {{150, 20}, {230, 270}, {20, 110}, {280, 110}, {70, 270}, {150, 20}};
    CTestContext solid(kW, kH, kLayer8), holed(kW, kH, kLayer8);
    holed.fillOptions.oddEven = true;
    EditFillPolygon(solid, star, kBlack, 255);
    EditFillPolygon(holed, star, kBlack, 255);
    EXPECT_EQ(solid.Layer().image8.GetPixel(150, 150), 255);
    EXPECT_EQ(holed.Layer().image8.GetPixel(150, 150), 0);
    EXPECT_EQ(holed.Layer().image8.GetPixel(150, 60), 255);
    EXPECT_EQ(solid.TopLabel(), "Fill (Polygon)");

    // Three points of which the last repeats the first: nothing on a raster
    // layer, a two-point object on a vector layer.
    const TPointList two = {{10, 10}, {50, 50}, {10, 10}};
    CTestContext raster(kW, kH, kLayer8);
    const int steps = raster.undo.count;
    EditFillPolygon(raster, two, kBlack, 255);
    EXPECT_EQ(raster.undo.count, steps);
    EXPECT_EQ(raster.Layer().image8.CountTiles(), 0);
    CTestContext vec(kW, kH, kLayerVector);
    vec.fillOptions.oddEven = true;
    EditFillPolygon(vec, two, kBlack, 255);
    ASSERT_EQ(vec.Layer().objects.count, 1);
    EXPECT_EQ(vec.Layer().objects.Get(0)->vertices.size(), 2u);
    EXPECT_TRUE(vec.Layer().objects.Get(0)->prop.oddEven);
    EditFillPolygon(vec, star, kBlack, 255);
    EXPECT_EQ(vec.Layer().objects.Get(1)->vertices.size(), 5u);
    EditFillPolygon(vec, {{1, 1}, {2, 2}}, kBlack, 255);  // too few points
    EXPECT_EQ(vec.Layer().objects.count, 2);

    // Rounding fills the smooth curve through the points, which bulges out
    // between the corners of a square.
    CTestContext round(kW, kH, kLayer8);
    round.fillOptions.roundCorners = true;
    EditFillPolygon(round, {{40, 40}, {260, 40}, {260, 260}, {40, 260}}, kBlack, 255);
    EXPECT_EQ(round.Layer().image8.GetPixel(150, 150), 255);
    EXPECT_EQ(round.Layer().image8.GetPixel(150, 30), 255);
    EXPECT_EQ(round.Layer().image8.GetPixel(40, 40), 255);  // through the corners
    EXPECT_EQ(round.Layer().image8.GetPixel(30, 30), 0);
}

TEST(ShapeFill, LinesAndFrameRings)
{
    CTestContext line(kW, kH, kLayer8);
    line.fillOptions.lineWidth = 10;
    line.fillOptions.roundCorners = true;  // no part on a raster layer
    EditFillLine(line, {{50, 100}, {250, 100}}, kBlack, 255);
    EXPECT_EQ(line.Layer().image8.GetPixel(150, 96), 255);
    EXPECT_EQ(line.Layer().image8.GetPixel(150, 103), 255);
    EXPECT_EQ(line.Layer().image8.GetPixel(150, 107), 0);
    EXPECT_EQ(line.Layer().image8.GetPixel(150, 92), 0);
    EXPECT_EQ(line.TopLabel(), "Fill (Line)");

    CTestContext frame(kW, kH, kLayer8);
    frame.fillOptions.lineWidth = 8;
    EditFillFrame(frame, {{20, 20}, {280, 20}, {280, 280}, {20, 280}, {20, 20}}, kBlack, 255);
    const CImageTile8& image = frame.Layer().image8;
    EXPECT_EQ(image.GetPixel(24, 150), 255);   // the ring inside the polygon
    EXPECT_EQ(image.GetPixel(150, 150), 0);    // the interior stays
    EXPECT_EQ(image.GetPixel(17, 150), 0);     // nothing outside
    EXPECT_EQ(frame.TopLabel(), "Fill (Frame)");

    CTestContext vec(kW, kH, kLayerVector);
    vec.fillOptions.lineWidth = 6.9;
    vec.fillOptions.roundCorners = true;
    EditFillLine(vec, {{1, 1}, {9, 9}}, kBlack, 255);
    EditFillFrame(vec, {{0, 0}, {50, 0}, {50, 50}, {0, 0}}, kBlack, 255);
    const CMangaVector& l = *vec.Layer().objects.Get(0);
    EXPECT_EQ(l.prop.kind, kVectorLine);
    EXPECT_EQ(l.prop.lineWidth, 6);
    EXPECT_TRUE(l.prop.round);
    EXPECT_EQ(l.prop.name, "1 Line");
    const CMangaVector& f = *vec.Layer().objects.Get(1);
    EXPECT_EQ(f.prop.kind, kVectorFrame);
    EXPECT_EQ(f.vertices.size(), 3u);
    EXPECT_EQ(vec.TopLabel(), "Add (Frame)");
}

TEST(ShapeFill, LineWidthBelowZeroDrawsNothing)
{
    // Zero on a raster layer is the reference: an empty mask, no step. A
    // frame's ring and a line's outline alike have nothing to draw below it.
    const struct {
        uint8_t kind;
        double width;
    } cases[] = {{kLayer8, 0}, {kLayer8, -50}, {kLayer32, -50}, {kLayerVector, -50}, {kLayerVector, -0.5}};
    const TPointList points = {{50, 100}, {250, 100}, {250, 200}};
    for (auto* edit : {EditFillLine, EditFillFrame}) {
        for (const auto& t : cases) {
            CTestContext c(kW, kH, t.kind);
            c.fillOptions.lineWidth = t.width;
            const int steps = c.undo.count;
            edit(c, points, kBlack, 255);
            const CMangaLayer& layer = c.Layer();
            const std::string what = (edit == EditFillLine ? "line " : "frame ") + std::to_string(int(t.kind)) + " " +
                                     std::to_string(t.width);
            EXPECT_EQ(c.undo.count, steps) << what;
            EXPECT_EQ(layer.image8.CountTiles() + layer.image32.CountTiles(), 0) << what;
            EXPECT_EQ(layer.objects.count, 0) << what;
        }
    }
}

TEST(ShapeFill, LinesAndFramesIgnoreARepeatedCorner)
{
    // A point that repeats its neighbour (a vertex dragged onto the next
    // one, a closing point given twice) must not pinch the line's join or
    // cut the frame's next side away.
    const TPointList line = {{20, 150}, {150, 150}, {150, 40}};
    const TPointList frame = {{20, 20}, {280, 20}, {280, 280}, {20, 280}};
    const struct {
        const char* name;
        void (*edit)(CEditContext&, TPointList, uint32_t, uint8_t);
        TPointList plain, repeated;
    } cases[] = {
        {"line", EditFillLine, line, {line[0], line[1], line[1], line[2]}},
        {"frame", EditFillFrame, frame, {frame[0], frame[1], frame[2], frame[2], frame[3]}},
        {"frame start", EditFillFrame, frame, {frame[0], frame[0], frame[1], frame[2], frame[3], frame[0]}},
    };
    for (const auto& t : cases) {
        CTestContext plain(kW, kH, kLayer8), repeated(kW, kH, kLayer8);
        plain.fillOptions.lineWidth = repeated.fillOptions.lineWidth = 20;
        t.edit(plain, t.plain, kBlack, 255);
        t.edit(repeated, t.repeated, kBlack, 255);
        int differing = 0;
        for (int32_t y = 0; y < kH; ++y)
            for (int32_t x = 0; x < kW; ++x)
                differing += plain.Layer().image8.GetPixel(x, y) != repeated.Layer().image8.GetPixel(x, y);
        EXPECT_EQ(differing, 0) << t.name;
    }
}

TEST(ShapeFill, RefusalsAndTheObjectLimit)
{
    CTestContext c(kW, kH, kLayer8);
    const int steps = c.undo.count;
    c.Layer().prop.locked = true;
    EditFillRect(c, 0, 0, 10, 10, 10, 10, kBlack, 255);
    c.Layer().prop.locked = false;
    c.Layer().prop.visible = false;
    EditFillEllipse(c, 0, 0, 10, 10, 10, 10, kBlack, 255);
    c.Layer().prop.visible = true;
    SetEngineBusy(true);
    EditFillLine(c, {{0, 0}, {10, 10}}, kBlack, 255);
    SetEngineBusy(false);
    EditFillRect(c, 400, 400, 10, 10, 10, 10, kBlack, 255);  // wholly outside
    EXPECT_EQ(c.undo.count, steps);
    EXPECT_EQ(c.Layer().image8.CountTiles(), 0);

    CTestContext v(kW, kH, kLayerVector);
    for (int i = 0; i < kMaxVectorObjects; ++i) {
        CMangaVector* o = v.document.AddVectorObject(&v.Layer(), i);
        ASSERT_NE(o, nullptr);
    }
    const int vectorSteps = v.undo.count;
    EditFillRect(v, 0, 0, 10, 10, 10, 10, kBlack, 255);
    EXPECT_EQ(v.Layer().objects.count, kMaxVectorObjects);
    EXPECT_EQ(v.undo.count, vectorSteps);
}

TEST(ShapeFill, FillsStopAtTheSelection)
{
    CTestContext c(kW, kH, kLayer8);
    EditSelectRect(c, 0, 0, 100, 300, 100, 300, kCombineReplace);
    EditFillRect(c, 50, 50, 100, 20, 100, 20, kBlack, 255);
    const CImageTile8& image = c.Layer().image8;
    EXPECT_EQ(image.GetPixel(80, 60), 255);
    EXPECT_EQ(image.GetPixel(120, 60), 0);
    // The step covers the part inside the selection's tiles.
    const TUndoData* r = c.undo.GetUndoRecord();
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->label, "Fill (Rect)");
    EXPECT_LE(r->rect.x + r->rect.width, 129);
    c.Undo();
    EXPECT_EQ(image.GetPixel(80, 60), 0);
}

// A raster shape fill short of memory for its coverage mask used to fill
// the part of the shape whose mask tiles it had, under a step that claimed
// the whole shape, or nothing at all without a word. Each shape, over
// several tiles and short of memory at any point, is now filled whole or
// not at all, and the person is told.
TEST(ShapeFill, AShapeShortOfMemoryIsFilledWholeOrTold)
{
    struct TCase {
        const char* label;
        std::function<void(CTestContext&)> fill;
    };
    const TPointList points = {{10, 10}, {290, 30}, {50, 290}};
    const TCase cases[] = {
        {"Fill (Rect)", [](CTestContext& c) { EditFillRect(c, 10, 10, 270, 260, 270, 260, kBlack, 255); }},
        {"Fill (Ellipse)", [](CTestContext& c) { EditFillEllipse(c, 10, 10, 270, 260, 270, 260, kBlack, 255); }},
        {"Fill (Polygon)", [&](CTestContext& c) { EditFillPolygon(c, points, kBlack, 255); }},
        {"Fill (Line)", [&](CTestContext& c) { EditFillLine(c, points, kBlack, 255); }},
        {"Fill (Frame)", [&](CTestContext& c) { EditFillFrame(c, points, kBlack, 255); }},
    };
    auto make = [] {
        auto c = std::make_unique<CTestContext>(kW, kH, kLayer32);
        c->fillOptions.fillAntialias = true;
        c->fillOptions.lineWidth = 12;
        return c;
    };
    for (const TCase& t : cases) ExpectWholeOrNothing(make, t.fill, t.label);
}

}  // namespace
}  // namespace vorn
