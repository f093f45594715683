#include <gtest/gtest.h>

#include <cmath>
#include <utility>
#include <vector>

#include "foundation/image32.h"
#include "foundation/image_transform.h"
#include "foundation/numeric.h"
#include "vector/canvas_info.h"
#include "vector/manga_vector.h"
#include "vector/object_coordinates.h"

namespace vorn {
namespace {

// A canvas of 1000 x 800 pixels at 600 dpi.
TCanvasInfo Canvas1000x800()
{
    TCanvasInfo doc;
    doc.width = 1000;
    doc.height = 800;
    doc.dpi = 600;
    return doc;
}

// Makes `image` a grey picture of w x h pixels at `dpi` on the canvas;
// false without memory.
bool MakeGreyPicture(CMangaVector& image, const TCanvasInfo& doc, int w, int h, int dpi)
{
    image.SetDocument(&doc);
    CImage32 pixels(w, h);
    pixels.Fill(0xFF808080);
    if (!image.SetImage32(pixels, kVectorImage)) return false;
    image.prop.dpi = dpi;
    return true;
}

TEST(ObjectTransform, CanvasTurnsPlaceBoxesAndPoints)
{
    // On a 1000 x 800 canvas a quarter turn right sends the rectangle at
    // (100, 50) of 200 x 100 to (650, 100) of 100 x 200, and the polygon
    // vertex (0, 0) to (800, 0).
    CMangaVector rect;
    rect.SetRect(100, 50, 200, 100);
    rect.RotateCanvasRight(1000, 800);
    EXPECT_EQ(rect.box.x, 650);
    EXPECT_EQ(rect.box.y, 100);
    EXPECT_EQ(rect.box.width, 100);
    EXPECT_EQ(rect.box.height, 200);
    CMangaVector polygon;
    polygon.SetPolygon({{0, 0}, {10, 0}, {10, 20}}, false, 1.0);
    polygon.RotateCanvasRight(1000, 800);
    EXPECT_DOUBLE_EQ(polygon.vertices[0].x, 800);
    EXPECT_DOUBLE_EQ(polygon.vertices[0].y, 0);

    // A half turn twice restores vertices and boxes.
    polygon.RotateCanvas180(1000, 800);
    polygon.RotateCanvas180(1000, 800);
    EXPECT_NEAR(polygon.vertices[2].x, 780, 1e-9);
    rect.RotateCanvas180(800, 1000);
    rect.RotateCanvas180(800, 1000);
    EXPECT_EQ(rect.box.x, 650);
    EXPECT_EQ(rect.box.y, 100);

    // An image of 300 x 200 at 300 dpi in a 600 dpi document shows 600 x
    // 400; mirrored on a 1000-pixel-wide canvas it lands at x = 400.
    TCanvasInfo doc = Canvas1000x800();
    CMangaVector image;
    ASSERT_TRUE(MakeGreyPicture(image, doc, 300, 200, 300));
    image.FlipHorizontal(1000, 800);
    EXPECT_EQ(image.box.x, 400);
}

// A picture of 31 x 21 pixels at 400 dpi shows 46.5 x 31.5 in a 600 dpi
// document; hanging past the canvas's right and bottom edges it comes back
// to its place after every turn and its inverse.
TEST(ObjectTransform, APictureOfFractionalSizeOverTheEdgeComesBackFromTurns)
{
    TCanvasInfo doc = Canvas1000x800();
    using TTurn = void (CMangaVector::*)(int, int);
    const struct {
        const char* name;
        TTurn first, second;
        bool quarter;
    } cases[] = {{"mirror", &CMangaVector::FlipHorizontal, &CMangaVector::FlipHorizontal, false},
                 {"upside down", &CMangaVector::FlipVertical, &CMangaVector::FlipVertical, false},
                 {"half turn", &CMangaVector::RotateCanvas180, &CMangaVector::RotateCanvas180, false},
                 {"right, left", &CMangaVector::RotateCanvasRight, &CMangaVector::RotateCanvasLeft, true},
                 {"left, right", &CMangaVector::RotateCanvasLeft, &CMangaVector::RotateCanvasRight, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CMangaVector image;
        ASSERT_TRUE(MakeGreyPicture(image, doc, 31, 21, 400));
        image.box.x = 980;
        image.box.y = 790;
        (image.*c.first)(1000, 800);
        if (c.quarter) std::swap(doc.width, doc.height);
        (image.*c.second)(doc.width, doc.height);
        if (c.quarter) std::swap(doc.width, doc.height);
        EXPECT_EQ(image.box.x, 980);
        EXPECT_EQ(image.box.y, 790);
    }
}

// A picture stretched wider than tall (30 x 20 pixels shown 60 x 20) keeps
// its shape through quarter turns of the canvas: shown 20 x 60 after one,
// where the turn sends its displayed rectangle.
TEST(ObjectTransform, AStretchedImageKeepsItsShapeThroughQuarterTurns)
{
    TCanvasInfo doc = Canvas1000x800();
    const struct {
        bool right;
        int32_t x, y;
    } cases[] = {{true, 800 - 50 - 20, 100}, {false, 50, 1000 - 100 - 60}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.right ? "right" : "left");
        CMangaVector image;
        ASSERT_TRUE(MakeGreyPicture(image, doc, 30, 20, 600));
        image.box.x = 100;
        image.box.y = 50;
        image.prop.zoomx = 2;
        image.prop.zoomy = 1;
        if (c.right) image.RotateCanvasRight(1000, 800);
        else image.RotateCanvasLeft(1000, 800);
        // Shown at the image's own resolution: the box times the zooms.
        EXPECT_DOUBLE_EQ(image.box.width * image.prop.zoomx, 20);
        EXPECT_DOUBLE_EQ(image.box.height * image.prop.zoomy, 60);
        EXPECT_EQ(image.box.x, c.x);
        EXPECT_EQ(image.box.y, c.y);
    }
}

TEST(ObjectTransform, MovesTurnsAndScales)
{
    // A stroke moves without touching its pressures; a half turn about the
    // origin negates every point.
    CMangaVector stroke;
    stroke.SetStroke({{1, 2, 0.25}, {5, 7, 0.75}}, 3, 0.5, true);
    stroke.Move(3, -2);
    EXPECT_DOUBLE_EQ(stroke.strokePoints[1].x, 8);
    EXPECT_DOUBLE_EQ(stroke.strokePoints[1].y, 5);
    EXPECT_DOUBLE_EQ(stroke.strokePoints[1].pressure, 0.75);
    stroke.RotatePoints(kPi, 0, 0);
    EXPECT_NEAR(stroke.strokePoints[0].x, -4, 1e-9);
    EXPECT_NEAR(stroke.strokePoints[0].y, 0, 1e-9);

    // Points of a rectangle do not turn.
    CMangaVector rect;
    rect.SetRect(10, 10, 20, 20);
    rect.RotatePoints(1.0, 0, 0);
    EXPECT_EQ(rect.box.x, 10);

    // A frame's width scales by the mean factor, truncated.
    CMangaVector frame;
    frame.SetFrame({{0, 0}, {10, 0}, {10, 10}, {0, 10}}, 3);
    frame.Scale(1.5, 1.5, true);
    EXPECT_EQ(frame.prop.lineWidth, 4);
    frame.Scale(0.2, 0.2, true);
    EXPECT_EQ(frame.prop.lineWidth, 0);

    // Scaling a polygon by (2, 1) keeping its place keeps its left and top.
    CMangaVector polygon;
    polygon.SetPolygon({{5, 5}, {15, 5}, {15, 25}}, false, 1.0);
    polygon.Scale(2, 1, true);
    EXPECT_DOUBLE_EQ(polygon.vertices[0].x, 5);
    EXPECT_DOUBLE_EQ(polygon.vertices[1].x, 25);
    polygon.Scale(2, 1, false);
    EXPECT_DOUBLE_EQ(polygon.vertices[0].x, 10);

    // A stroke made from a line, and a line made from a stroke, keep the
    // other kind's points where they were; scaled in place, each keeps the
    // top-left of its own points.
    CMangaVector fromLine;
    fromLine.SetLine({{0, 0}, {10, 10}}, false, 1.0, 3);
    fromLine.SetStroke({{100, 100, 1}, {110, 120, 1}}, 3, 0, true);
    fromLine.Scale(2, 2, true);
    EXPECT_DOUBLE_EQ(fromLine.strokePoints[0].x, 100);
    EXPECT_DOUBLE_EQ(fromLine.strokePoints[1].y, 140);
    CMangaVector fromStroke;
    fromStroke.SetStroke({{0, 0, 1}, {10, 10, 1}}, 3, 0, true);
    fromStroke.SetLine({{100, 100}, {110, 120}}, false, 1.0, 3);
    fromStroke.Scale(2, 2, true);
    EXPECT_DOUBLE_EQ(fromStroke.vertices[0].y, 100);
    EXPECT_DOUBLE_EQ(fromStroke.vertices[1].x, 120);
}


// Pixels that differ between two pictures of one size.
int DifferingPixels(const CImage32& a, const CImage32& b)
{
    int n = 0;
    for (int y = 0; y < a.height; ++y)
        for (int x = 0; x < a.width; ++x) n += a.GetPixel(x, y) != b.GetPixel(x, y);
    return n;
}

// A tilted rectangle or ellipse (a file may turn one) mirrored or turned
// with the canvas is drawn as its picture mirrored or turned: a mirror
// tilts it the other way.
TEST(ObjectTransform, ATiltedShapeTurnsAndMirrorsWithItsPicture)
{
    TCanvasInfo doc = Canvas1000x800();
    using TTurn = void (CMangaVector::*)(int, int);
    const struct {
        TTurn turn;
        int op;
    } turns[] = {{&CMangaVector::FlipHorizontal, kTurnMirror},
                 {&CMangaVector::FlipVertical, kTurnUpsideDown},
                 {&CMangaVector::RotateCanvasRight, kTurnRight},
                 {&CMangaVector::RotateCanvas180, kTurnHalf}};
    for (const auto& t : turns) {
        for (bool ellipse : {false, true}) {
            CMangaVector shape;
            shape.SetDocument(&doc);
            if (ellipse)
                shape.SetEllipse(150, 200, 400, 120);
            else
                shape.SetRect(150, 200, 400, 120);
            shape.rotation = 0.4;
            CImage32 before(1000, 800), after(1000, 800);
            before.Fill(0);
            shape.Draw(before, TVectorDrawParam());
            ASSERT_TRUE(TransformImage(before, t.op));
            (shape.*t.turn)(1000, 800);
            ASSERT_TRUE(after.Create(before.width, before.height));
            after.Fill(0);
            shape.Draw(after, TVectorDrawParam());
            // The edges may round to the other pixel; a shape tilted the
            // wrong way differs over thousands.
            EXPECT_LT(DifferingPixels(before, after), 400) << "op " << t.op << (ellipse ? " ellipse" : " rectangle");
        }
    }
}

TEST(ObjectTransform, ScalingATextScalesItsTypeAndRendersAgain)
{
    TCanvasInfo doc;
    CMangaVector text;
    text.SetDocument(&doc);
    text.MakeText("t");
    text.prop.antialias = true;
    text.balloon.faceName = "ＭＳ ゴシック";
    text.balloon.pixelUnit = 1;
    text.balloon.size = 20;
    text.balloon.charSpacing = 4;
    text.balloon.lineSpacing = 6;
    text.balloon.lines = {"あい", "う"};
    ASSERT_TRUE(text.RenderText(text.balloon));
    text.box.Set(100, 100, 50, 50);

    text.Scale(0.5, 0.5, false);
    EXPECT_EQ(text.box.x, 50);
    EXPECT_EQ(text.box.y, 50);
    EXPECT_DOUBLE_EQ(text.balloon.size, 10);
    EXPECT_DOUBLE_EQ(text.balloon.charSpacing, 2);
    EXPECT_DOUBLE_EQ(text.balloon.lineSpacing, 3);
    // The picture is the text at its new size, and the box follows it.
    CImage32 expected;
    ASSERT_TRUE(text.balloon.Render32(expected, doc.dpi));
    EXPECT_EQ(text.image32.width, expected.width);
    EXPECT_EQ(text.image32.height, expected.height);
    EXPECT_LT(text.image32.height, 30);
    EXPECT_EQ(text.box, NRECT(50, 50, expected.width, expected.height));
}

}  // namespace
}  // namespace vorn

namespace vorn {
namespace {

// An image placed at one dot per inch and scaled up as far as an object
// goes shows far wider than any coordinate; turned with the canvas, its box
// lands at the edge of the coordinate range instead of past an int.
TEST(ObjectTransform, AnImageWiderThanAnyCoordinateTurnsWithTheCanvas)
{
    TCanvasInfo doc = Canvas1000x800();
    using TTurn = void (CMangaVector::*)(int, int);
    const TTurn turns[] = {&CMangaVector::FlipHorizontal, &CMangaVector::FlipVertical,
                           &CMangaVector::RotateCanvasRight, &CMangaVector::RotateCanvasLeft,
                           &CMangaVector::RotateCanvas180};
    for (TTurn turn : turns) {
        CMangaVector image;
        ASSERT_TRUE(MakeGreyPicture(image, doc, 30, 20, 1));
        image.prop.zoomx = image.prop.zoomy = kMaxObjectCoordinate;
        (image.*turn)(1000, 800);
        EXPECT_GE(image.box.x, -kMaxObjectCoordinate);
        EXPECT_GE(image.box.y, -kMaxObjectCoordinate);
    }
}

}  // namespace
}  // namespace vorn
