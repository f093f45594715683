#include "vector/manga_vector.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "foundation/numeric.h"
#include "platform/memory_status.h"

namespace vorn {
namespace {

constexpr TBpp32 kWhite = 0xFFFFFFFF;

int CountColour(const CImage32& image, TBpp32 colour)
{
    int n = 0;
    for (int y = 0; y < image.height; ++y) {
        for (int x = 0; x < image.width; ++x) n += image.GetPixel(x, y) == colour;
    }
    return n;
}

TEST(VectorProp, DefaultsPresetsAndKinds)
{
    TMangaVectorProp p;
    p.name = "x";
    p.lineWidth = 9;
    p.SetDefault();
    EXPECT_EQ(p.kind, kVectorNone);
    EXPECT_TRUE(p.visible);
    EXPECT_EQ(p.name, "");
    EXPECT_EQ(p.color, 0xFF000000u);
    EXPECT_EQ(p.alpha, 255);
    EXPECT_EQ(p.lineWidth, 1);
    EXPECT_EQ(p.roundRate, 1.0);
    EXPECT_EQ(p.dpi, 600);
    EXPECT_EQ(p.zoomx, 1.0);
    EXPECT_FALSE(p.cutMark);
    EXPECT_TRUE(p.pressureWidth);

    p.comic.SetDoujinshi();
    EXPECT_EQ(p.comic.outerHeight, 26.3);
    p.comic.SetSubmission();
    EXPECT_EQ(p.comic.innerWidth, 18.0);
    EXPECT_EQ(p.comic.innerHeight, 27.0);
    EXPECT_EQ(p.comic.outerWidth, 22.6);
    EXPECT_EQ(p.comic.outerHeight, 31.6);
    EXPECT_EQ(p.comic.cutSize, 0.3);

    // Predicates by kind: vertices, box, box shape, polyline, stroke, line
    // width, fill, round, movable, rotatable.
    struct Case { int8_t kind; const char* answers; } cases[] = {
        {kVectorRect, "0110001110"},    {kVectorPolygon, "1001001111"}, {kVectorEllipse, "0110001010"},
        {kVectorBucket, "0000001010"},  {kVectorFrame, "1001011011"},   {kVectorImage, "0100000010"},
        {kVectorText, "0100000010"},    {kVectorStroke, "1000111011"},  {kVectorLine, "1001011011"},
        {kVectorComicGuide, "0000000000"},
    };
    for (const auto& k : cases) {
        p.kind = k.kind;
        const bool got[10] = {p.HasVertices(), p.IsBoxObject(), p.IsBoxShape(), p.IsPolyline(), p.IsStroke(),
                              p.HasLineWidth(), p.CanHaveFill(), p.CanRound(), p.IsMovable(), p.IsRotatable()};
        for (int i = 0; i < 10; ++i) EXPECT_EQ(got[i], k.answers[i] == '1') << int(k.kind) << " answer " << i;
    }
}

TEST(VectorObject, SetUpsAndPositions)
{
    CMangaVector o;
    EXPECT_EQ(o.prop.kind, kVectorNone);
    EXPECT_EQ(o.depth, 0);
    EXPECT_TRUE(o.box.IsEmpty());
    EXPECT_EQ(o.GetThumbnailDepth(), 32);

    o.SetRect(10.9, -0.5, 3.7, 2.2);
    EXPECT_EQ(o.box, NRECT(10, 0, 3, 2));
    o.SetEllipse(10.9, -0.5, 3.7, 2.2);
    EXPECT_EQ(o.prop.kind, kVectorEllipse);
    EXPECT_EQ(o.box, NRECT(10, 0, 3, 2));
    o.SetPosition(5, 6);
    EXPECT_EQ(o.GetBoxX(), 5);

    o.SetStroke({{1, 2, 0.5}, {3, 4, 1}}, 6.7, 0.25, false);
    EXPECT_EQ(o.prop.lineWidth, 6);
    o.SetLine({{0, 0}, {10, 0}}, true, 0.5, 2.99);
    EXPECT_EQ(o.prop.lineWidth, 2);
    EXPECT_TRUE(o.prop.round);
    // A width typed into the tool options may be any number.
    o.SetFrame(o.vertices, 1e20);
    EXPECT_EQ(o.prop.lineWidth, INT32_MAX);
    o.SetStroke(o.strokePoints, -1e20, 0.25, false);
    EXPECT_EQ(o.prop.lineWidth, INT32_MIN);
    o.SetLine(o.vertices, true, 0.5, std::nan(""));
    EXPECT_EQ(o.prop.lineWidth, 0);
    o.SetPolygon(o.vertices, false, 1.0);  // its own list
    EXPECT_EQ(o.vertices.size(), 2u);
    EXPECT_EQ(o.strokePoints.size(), 2u);  // left from the stroke, ignored
    o.SetPosition(50, 60);
    EXPECT_EQ(o.box.x, 5);  // polygons have no box position

    CImage32 dot(1, 1);
    dot.Fill(0xFF00FF00);
    ASSERT_TRUE(o.SetImage32(dot, kVectorImage));
    EXPECT_EQ(o.box, NRECT(0, 0, 1, 1));
    EXPECT_EQ(o.thumb32.width, 40);
    EXPECT_EQ(o.thumb32.height, 40);
    EXPECT_EQ(o.thumb32.GetPixel(20, 20), 0xFF00FF00u);
    o.SetPosition(7, 8);
    EXPECT_EQ(o.box, NRECT(7, 8, 1, 1));

    CMangaVector text;
    text.MakeText("t");
    EXPECT_EQ(text.depth, 32);
    CImage32 canvas(20, 20);
    canvas.Fill(kWhite);
    text.Draw(canvas, TVectorDrawParam());
    EXPECT_EQ(CountColour(canvas, kWhite), 400);  // nothing until rendered
}

TEST(VectorObject, CopiesAreDeep)
{
    TCanvasInfo doc;
    CMangaVector stroke;
    stroke.SetStroke({{1, 2, 0.5}, {3, 4, 1}}, 4, 0, true);
    stroke.filler.AddGradient(0, 0, 0xFF000000, 10, 0, kWhite, 0, 0, 0);
    CMangaVector copy;
    copy.Assign(stroke, &doc);
    EXPECT_EQ(copy.document, &doc);
    ASSERT_EQ(copy.strokePoints.size(), 2u);
    EXPECT_EQ(copy.strokePoints[1].pressure, 1);
    EXPECT_EQ(copy.filler.entries.count, 1);
    stroke.strokePoints[1].x = 99;
    EXPECT_EQ(copy.strokePoints[1].x, 3);

    CMangaVector polygon;
    polygon.SetPolygon({{0, 0}, {5, 0}, {0, 5}}, false, 1);
    copy.Assign(polygon, &doc);
    EXPECT_EQ(copy.strokePoints.size(), 2u);  // ignored leftovers stay

    CImage8 grey(3, 2);
    grey.Fill(200);
    CMangaVector image;
    image.SetImage8(grey, kVectorImage);
    EXPECT_EQ(image.GetThumbnailDepth(), 8);
    CMangaVector target;
    const uint8_t bytes[] = {1, 2, 3};
    target.SetImageFile(bytes, 3, "png");
    target.Assign(image, &doc);  // the source has no file bytes
    EXPECT_EQ(target.fileData.size(), 3u);
    EXPECT_EQ(target.GetFileExt(), "png");
    EXPECT_EQ(target.image8.GetPixel(2, 1), 200);
    image.SetImageFile(bytes, 2, "bmp");
    target.Assign(image, &doc);
    EXPECT_EQ(target.fileData.size(), 2u);
    EXPECT_EQ(target.fileExt, "bmp");
}

TEST(VectorObject, ThumbnailsAndBounds)
{
    CMangaVector rect;
    rect.SetRect(0, 0, 100, 50);
    rect.prop.color = 0xFFFF0000;
    rect.PrepareThumbnail();
    rect.UpdateThumbnail();
    ASSERT_EQ(rect.thumb32.width, 40);
    ASSERT_EQ(rect.thumb32.height, 20);
    // A margin of an eighth each side: the rectangle spans 80% of the width.
    EXPECT_EQ(rect.thumb32.GetPixel(20, 10), 0xFFFF0000u);
    EXPECT_EQ(rect.thumb32.GetPixel(1, 1) >> 24, 0u);
    EXPECT_EQ(rect.thumb32.GetPixel(5, 3), 0xFFFF0000u);

    TCanvasInfo doc;
    CMangaVector guide;
    guide.SetDocument(&doc);
    guide.MakeComicGuide("投稿用");
    EXPECT_EQ(guide.thumb32.width, 28);
    EXPECT_EQ(guide.thumb32.height, 40);
    EXPECT_NE(guide.thumb32.GetPixel(4, 20), kWhite);
    EXPECT_NE(guide.thumb32.GetPixel(8, 20), kWhite);
    EXPECT_EQ(guide.thumb32.GetPixel(6, 20), kWhite);
    EXPECT_EQ(guide.GetBounds(), NRECT(0, 0, 1, 1));

    CMangaVector box;
    box.SetRect(10, 10, 5, 5);
    double cx, cy;
    box.GetCenter(cx, cy);
    EXPECT_EQ(cx, 12);
    EXPECT_EQ(cy, 12);

    CMangaVector poly;
    poly.SetPolygon({{0, 0}, {80.7, 0}, {80, 40.2}}, true, 1);
    EXPECT_EQ(poly.GetBounds(), NRECT(-10, -5, 101, 51));  // 81 x 41 grown by an eighth
    poly.SetLine(poly.vertices, false, 1, 3);
    EXPECT_EQ(poly.GetBounds(), NRECT(-3, -3, 87, 47));
    poly.SetFrame(poly.vertices, 3);
    EXPECT_EQ(poly.GetBounds(), NRECT(0, 0, 81, 41));
}

TEST(VectorObject, OutlinesAndHandles)
{
    TVectorDrawParam param;
    param.offsetX = 5;
    param.scaleX = param.scaleY = 2;
    param.viewFlag = 1;
    param.fillOriginX = 1;
    CImage32 target(300, 300);

    CMangaVector rect;
    rect.SetRect(10, 10, 20, 10);
    rect.BuildOutline(target.Size(), param);
    ASSERT_EQ(rect.outline.points.size(), 4u);
    EXPECT_DOUBLE_EQ(rect.outline.points[0].x, 27);  // (10 + 1) x 2 + 5
    EXPECT_DOUBLE_EQ(rect.outline.points[0].y, 20);
    EXPECT_DOUBLE_EQ(rect.outline.points[2].x, 67);
    EXPECT_DOUBLE_EQ(rect.outline.points[2].y, 40);
    ASSERT_EQ(rect.handles.size(), 9u);
    EXPECT_EQ(rect.handles[8].x, rect.handles[0].x);
    EXPECT_EQ(rect.handles[0].x, 11);  // document point plus the move
    rect.prop.round = true;
    rect.prop.roundRate = 0;
    rect.BuildOutline(target.Size(), param);
    EXPECT_GT(rect.outline.points.size(), 4u);

    CMangaVector line;
    line.SetLine({{0, 0}, {10, 0}, {20, 5}, {30, 0}, {40, 8}}, true, 1, 4);
    line.BuildOutline(target.Size(), param);
    EXPECT_EQ(line.handles.size(), 5u);
    const TPointList rounded = line.outline.points;
    line.prop.round = false;
    line.BuildOutline(target.Size(), param);
    ASSERT_EQ(line.outline.points.size(), rounded.size());  // rounding plays no part
    for (size_t i = 0; i < rounded.size(); ++i) EXPECT_EQ(line.outline.points[i].x, rounded[i].x);

    CMangaVector poly;
    poly.SetPolygon({{0, 0}, {10, 10}}, false, 1);
    poly.BuildOutline(target.Size(), param);
    EXPECT_EQ(poly.outline.points.size(), 2u);
    EXPECT_EQ(poly.handles.size(), 3u);  // every vertex and the first again
    poly.prop.round = true;
    poly.BuildOutline(target.Size(), param);
    EXPECT_TRUE(poly.outline.points.empty());

    CMangaVector stroke;
    stroke.SetStroke({{10, 10, 1}, {60, 10, 1}, {110, 10, 1}}, 20, 0, true);
    TVectorDrawParam half;
    half.scaleX = half.scaleY = 0.5;
    stroke.BuildOutline(target.Size(), half);
    double top = 1e9;
    for (const auto& p : stroke.outline.points) top = std::min(top, p.y);
    EXPECT_NEAR(top, 5 - 5, 1e-6);  // half the width in target pixels
    stroke.strokePoints = {{10, 5000, 1}, {60, 5000, 1}, {110, 5000, 1}};
    stroke.BuildOutline(target.Size(), param);
    EXPECT_TRUE(stroke.outline.points.empty());  // wholly below the target
    EXPECT_EQ(stroke.handles.size(), 3u);
}

TEST(VectorObject, StrokeWidths)
{
    CImage32 target(200, 60);
    TVectorDrawParam param;
    // Uneven pressures: with the pressure switch off, or a minimum ratio of
    // 1, the stroke is as wide everywhere.
    for (int variant = 0; variant < 3; ++variant) {
        CMangaVector stroke;
        stroke.SetStroke({{10, 30, 0.1}, {60, 30, 1}, {110, 30, 0.2}, {160, 30, 0.9}}, 20, variant == 2 ? 1.0 : 0.0,
                         variant != 1);
        stroke.BuildOutline(target.Size(), param);
        double low = 1e9, high = -1e9;
        for (const auto& p : stroke.outline.points) {
            if (p.x < 20 || p.x > 150) continue;
            low = std::min(low, std::fabs(p.y - 30));
            high = std::max(high, std::fabs(p.y - 30));
        }
        if (variant == 0)
            EXPECT_LT(low, high - 3);
        else
            EXPECT_NEAR(low, high, 1e-6) << variant;
    }
}

// A point repeated where the pen rested, at the start, in a run or at the
// end, has no direction of its own: the stroke draws as without the repeat
// instead of being cut across there.
TEST(VectorObject, ARepeatedStrokePointDrawsAsASingleOne)
{
    const std::vector<CStrokePoint> plain = {{40, 60, 1}, {100, 80, 1}, {160, 100, 1}, {220, 90, 1}};
    const std::vector<std::vector<CStrokePoint>> repeated = {
        {{40, 60, 1}, {40, 60, 1}, {100, 80, 1}, {160, 100, 1}, {220, 90, 1}},
        {{40, 60, 1}, {100, 80, 1}, {100, 80, 1}, {100, 80, 1}, {160, 100, 1}, {220, 90, 1}},
        {{40, 60, 1}, {100, 80, 1}, {160, 100, 1}, {220, 90, 1}, {220, 90, 1}},
    };
    CMangaVector reference;
    reference.SetStroke(plain, 16, 0.5, true);
    CImage32 expected(260, 160);
    expected.Fill(0);
    reference.Draw(expected, TVectorDrawParam());
    for (size_t c = 0; c < repeated.size(); ++c) {
        CMangaVector stroke;
        stroke.SetStroke(repeated[c], 16, 0.5, true);
        CImage32 target(260, 160);
        target.Fill(0);
        stroke.Draw(target, TVectorDrawParam());
        int differing = 0;
        for (int y = 0; y < target.height; ++y)
            for (int x = 0; x < target.width; ++x) differing += target.GetPixel(x, y) != expected.GetPixel(x, y);
        EXPECT_EQ(differing, 0) << "case " << c;
    }
}

// A vector layer is drawn in bands of rows (rasterising, the view's edge):
// a stroke must come out the same whichever band draws which part: a thick
// bend lying just above the band edge, and a few far points whose curve
// bows up across the edge while the points themselves stay below it.
TEST(VectorObject, AStrokeDrawsTheSameInBands)
{
    constexpr int kWidth = 600, kBand = 256;
    std::vector<CStrokePoint> arc;
    for (int i = 0; i <= 8; ++i) {
        const double a = -0.9 + i * 0.225;
        arc.push_back({300 + 200 * std::sin(a), 196 + 200 * (1 - std::cos(a)), 1.0});
    }
    const std::vector<CStrokePoint> bow = {{10, 380, 1}, {160, 270, 1}, {310, 270, 1}, {460, 380, 1}};
    const struct {
        const std::vector<CStrokePoint>* points;
        double width;
    } cases[] = {{&arc, 120}, {&bow, 15}};
    for (const auto& c : cases) {
        CMangaVector stroke;
        stroke.SetStroke(*c.points, c.width, 0.3, true);
        stroke.prop.antialias = false;
        CImage32 whole(kWidth, 2 * kBand), band(kWidth, kBand);
        whole.Fill(0);
        stroke.Draw(whole, TVectorDrawParam());
        int differing = 0;
        for (int b = 0; b < 2; ++b) {
            band.Fill(0);
            TVectorDrawParam param;
            param.offsetY = -static_cast<double>(kBand) * b;
            stroke.Draw(band, param);
            for (int y = 0; y < kBand; ++y) {
                for (int x = 0; x < kWidth; ++x) differing += band.GetPixel(x, y) != whole.GetPixel(x, y + kBand * b);
            }
        }
        EXPECT_GT(CountColour(whole, 0xFF000000u), 0) << "width " << c.width;
        EXPECT_EQ(differing, 0) << "width " << c.width;
    }
}

TEST(VectorObject, RectangleFastPathAndScanConversion)
{
    CMangaVector rect;
    rect.SetRect(1, 1, 3, 3);
    rect.prop.color = 0xFF0000FF;
    TVectorDrawParam param;
    param.scaleX = param.scaleY = 1.5;
    CImage32 target(10, 10);
    target.Fill(0x80FFFFFF);
    rect.Draw(target, param);
    EXPECT_EQ(CountColour(target, 0xFF0000FF), 25);  // x 1, y 1, 5 x 5, set
    EXPECT_EQ(target.GetPixel(1, 1), 0xFF0000FFu);
    EXPECT_EQ(target.GetPixel(5, 5), 0xFF0000FFu);
    EXPECT_EQ(target.GetPixel(6, 5), 0x80FFFFFFu);

    rect.prop.alpha = 128;  // painted over instead
    target.Fill(kWhite);
    rect.Draw(target, param);
    const TBpp32 painted = target.GetPixel(3, 3);
    EXPECT_NE(painted, kWhite);
    EXPECT_NE(painted >> 16 & 0xFF, 0xFFu);
    EXPECT_EQ(target.GetPixel(6, 6), kWhite);

    // A fill entry sends it through the scan converter: the outline's edge
    // at 1.5 .. 6 covers pixels 2 .. 5.
    rect.prop.alpha = 255;
    rect.filler.AddGradient(0, 0, 0xFF00FF00, 1, 0, 0xFF00FF00, 0, 0, 0);
    target.Fill(kWhite);
    rect.Draw(target, param);
    EXPECT_EQ(target.GetPixel(1, 3), kWhite);
    EXPECT_EQ(target.GetPixel(3, 3), 0xFF00FF00u);
}

TEST(VectorObject, FillRules)
{
    // A figure eight: non-zero fills both loops. A self-overlapping star: even-odd leaves the centre empty.
    CMangaVector star;
    TPointList points;
    for (int i = 0; i < 5; ++i) {
        const double a = -kPi / 2 + i * 4 * kPi / 5;
        points.push_back({50 + 40 * std::cos(a), 50 + 40 * std::sin(a)});
    }
    star.SetPolygon(points, false, 1);
    CImage32 target(100, 100);
    target.Fill(kWhite);
    star.Draw(target, TVectorDrawParam());
    EXPECT_EQ(target.GetPixel(50, 50), 0xFF000000u);
    star.prop.oddEven = true;
    target.Fill(kWhite);
    star.Draw(target, TVectorDrawParam());
    EXPECT_EQ(target.GetPixel(50, 50), kWhite);
    EXPECT_EQ(target.GetPixel(50, 20), 0xFF000000u);

    CMangaVector eight;
    eight.SetPolygon({{10, 10}, {40, 40}, {40, 10}, {10, 40}}, false, 1);
    target.Fill(kWhite);
    eight.Draw(target, TVectorDrawParam());
    EXPECT_EQ(target.GetPixel(15, 25), 0xFF000000u);
    EXPECT_EQ(target.GetPixel(35, 25), 0xFF000000u);
    EXPECT_EQ(target.GetPixel(25, 15), kWhite);
}

TEST(VectorObject, ImageMipLevels)
{
    struct Case { double s; int level; double remainder; } cases[] = {
        {0.5, 1, 1.0}, {0.006, -1, 0}, {0.008, 6, 0.512}, {0.7, 0, 0.7}, {0.3, 1, 0.6},
    };
    for (const auto& k : cases) {
        double levelScale = 0, remainder = 0;
        EXPECT_EQ(SelectMipmapLevel8(k.s, levelScale, remainder), k.level) << k.s;
        EXPECT_EQ(SelectMipmapLevel1(k.s, levelScale, remainder), k.level) << k.s;
        if (k.level >= 0) {
            EXPECT_NEAR(remainder, k.remainder, 1e-12) << k.s;
        }
    }

    // 600 x 600 pixels at 300 dpi in a 600 dpi document at view scale 0.25:
    // level 1 drawn unscaled over 300 x 300 target pixels.
    TCanvasInfo doc;
    CImage32 picture(600, 600);
    picture.Fill(0xFF336699);
    CMangaVector image;
    image.SetDocument(&doc);
    image.prop.dpi = 300;
    ASSERT_TRUE(image.SetImage32(picture, kVectorImage));
    CImage32 target(400, 400);
    target.Fill(0);
    TVectorDrawParam param;
    param.scaleX = param.scaleY = 0.25;
    image.Draw(target, param);
    EXPECT_EQ(CountColour(target, 0xFF336699), 300 * 300);
    EXPECT_EQ(image.outline.points.size(), 8u);
    EXPECT_DOUBLE_EQ(image.outline.points[4].x, 300);

    // A 1-bit image paints the object's colour at any scale.
    CImage1 bits;
    EXPECT_TRUE(bits.Create(64, 64));
    bits.Fill(1);
    CMangaVector ink;
    ink.prop.color = 0xFFFF0000;
    ASSERT_TRUE(ink.SetImage1(bits, kVectorImage));
    for (double s : {0.7, 0.3}) {
        target.Fill(0);
        param.scaleX = param.scaleY = s;
        ink.Draw(target, param);
        const int side = static_cast<int>(64 * s);
        EXPECT_NEAR(CountColour(target, 0xFFFF0000), side * side, 2 * side + 1) << s;
    }
}

// An image scaled other amounts across than down is drawn from the level
// its horizontal scale picks, stretched down: it still covers the rectangle
// its outline (and the hit tests) give, however few rows the level holds.
TEST(VectorObject, AStretchedImageCoversItsDrawnRectangle)
{
    TCanvasInfo doc;
    const int w = 300, h = 260;
    CImage32 picture(w, h);
    picture.Fill(0xFF000000);
    CImage8 grey(w, h);
    grey.Fill(255);
    CImage1 bits;
    ASSERT_TRUE(bits.Create(w, h));
    bits.Fill(1);
    CMangaVector images[3];
    ASSERT_TRUE(images[0].SetImage32(picture, kVectorImage));
    ASSERT_TRUE(images[1].SetImage8(grey, kVectorImage));
    ASSERT_TRUE(images[2].SetImage1(bits, kVectorImage));
    // zoom across, zoom down, view scale: reduced levels 4, 3 and 5 below.
    const double cases[][3] = {{0.05, 1.0, 1.0}, {0.3, 2.0, 0.5}, {1.0, 2.0, 0.025}, {0.05, 0.4, 1.0}};
    for (CMangaVector& image : images) {
        image.SetDocument(&doc);
        image.prop.dpi = doc.dpi;
        for (const auto& c : cases) {
            image.prop.zoomx = c[0];
            image.prop.zoomy = c[1];
            TVectorDrawParam param;
            param.scaleX = param.scaleY = c[2];
            CImage32 target(320, 600);
            target.Fill(kWhite);
            image.Draw(target, param);
            NRECT painted;
            for (int y = 0; y < target.height; ++y) {
                for (int x = 0; x < target.width; ++x) {
                    if (target.GetPixel(x, y) != kWhite) painted.AddPoint(x, y);
                }
            }
            EXPECT_NEAR(painted.width, w * c[0] * c[2], 1) << image.depth << " " << c[0] << " " << c[1];
            EXPECT_NEAR(painted.height, h * c[1] * c[2], 1) << image.depth << " " << c[0] << " " << c[1];
        }
    }
}

TEST(VectorObject, ComicGuideFramesAndCropMarks)
{
    TCanvasInfo doc;
    doc.width = 800;
    doc.height = 1100;
    doc.dpi = 60;
    CMangaVector guide;
    guide.SetDocument(&doc);
    guide.MakeComicGuide("投稿用");
    CImage32 target(800, 1100);
    auto hasBlue = [&] {
        for (int y = 0; y < target.height; ++y) {
            for (int x = 0; x < target.width; ++x) {
                const TBpp32 p = target.GetPixel(x, y);
                if (p != kWhite && (p & 0xFF) > (p >> 16 & 0xFF)) return true;
            }
        }
        return false;
    };
    TVectorDrawParam param;
    param.output = true;  // the layer-stack composite: crop marks only
    target.Fill(kWhite);
    guide.Draw(target, param);
    EXPECT_FALSE(hasBlue());
    const int black = CountColour(target, 0xFF000000);
    EXPECT_GT(black, 0);
    param.output = false;  // the view: frames and the centre cross too
    target.Fill(kWhite);
    guide.Draw(target, param);
    EXPECT_TRUE(hasBlue());
    EXPECT_EQ(CountColour(target, 0xFF000000), black);
}

// A guide from a file may hold sizes up to the reader's bound of 2^24 cm,
// billions of pixels; the view still draws its centre cross, and nothing
// overflows on the way.
TEST(VectorObject, AGuideOfFileSizedFramesDrawsItsCross)
{
    TCanvasInfo doc;
    doc.width = 200;
    doc.height = 200;
    doc.dpi = 600;
    const double far = 1 << 24;
    const double cases[][5] = {{10, 10, far, far, far}, {far, far, 12, 12, far}, {-far, 10, -far, 12, -far}};
    for (const auto& c : cases) {
        CMangaVector guide;
        guide.SetDocument(&doc);
        guide.MakeComicGuide("");
        TComicGuide& g = guide.prop.comic;
        g.innerWidth = c[0];
        g.innerHeight = c[1];
        g.outerWidth = c[2];
        g.outerHeight = c[3];
        g.cutSize = c[4];
        CImage32 target(200, 200);
        target.Fill(kWhite);
        TVectorDrawParam param;
        param.output = false;
        guide.Draw(target, param);
        EXPECT_NE(target.GetPixel(100, 95), kWhite);
        EXPECT_NE(target.GetPixel(95, 100), kWhite);
    }
}

TEST(VectorObject, TextIsRenderedIntoItsImage)
{
    TCanvasInfo doc;
    CMangaVector text;
    text.SetDocument(&doc);
    text.MakeText("t");
    text.balloon.faceName = "ＭＳ ゴシック";
    text.balloon.pixelUnit = 1;
    text.balloon.size = 20;
    text.balloon.lines = {"あ"};
    text.box.x = 30;
    text.box.y = 40;
    text.prop.color = 0xFF0000FF;
    ASSERT_TRUE(text.RenderText(text.balloon));
    EXPECT_EQ(text.depth, 1);
    EXPECT_EQ(text.box, NRECT(30, 40, 32, 20));
    EXPECT_EQ(text.GetThumbnailDepth(), 8);
    CImage32 target(100, 100);
    target.Fill(kWhite);
    text.Draw(target, TVectorDrawParam());
    EXPECT_GT(CountColour(target, 0xFF0000FF), 20);
    text.prop.color = 0xFF00FF00;  // a new colour without antialiasing: the same 1-bit image
    target.Fill(kWhite);
    text.Draw(target, TVectorDrawParam());
    EXPECT_GT(CountColour(target, 0xFF00FF00), 20);

    text.prop.antialias = true;
    ASSERT_TRUE(text.RenderText(text.balloon));
    EXPECT_EQ(text.depth, 32);
    EXPECT_EQ(text.balloon.textColor, 0xFF00FF00u);
    EXPECT_EQ(text.image32.width, 20);
    bool green = false;
    for (int y = 0; y < 20; ++y) green |= text.image32.GetPixel(10, y) == 0xFF00FF00u;
    EXPECT_TRUE(green);

    CMangaVector copy;  // a copy at the same resolution takes its picture
    copy.Assign(text, &doc);
    EXPECT_EQ(copy.box, text.box);
    EXPECT_EQ(copy.image32.GetPixel(10, 10), text.image32.GetPixel(10, 10));
}

// A text pasted into a document of another resolution takes the size its
// points have there, as it will after a save and reopen: its picture and
// its box agree. Within one resolution a copy keeps the source's picture.
TEST(VectorObject, ATextCopiedToAnotherResolutionIsDrawnAtIt)
{
    TCanvasInfo fine, coarse;
    coarse.dpi = 300;
    for (const bool antialias : {true, false}) {
        CMangaVector text;
        text.SetDocument(&fine);
        text.MakeText("t");
        text.prop.antialias = antialias;
        text.balloon.faceName = "ＭＳ ゴシック";
        text.balloon.size = 12;  // points: 100 pixels at 600 dpi, 50 at 300
        text.balloon.lines = {"あい"};
        ASSERT_TRUE(text.RenderText(text.balloon));
        const auto size = [](const CMangaVector& v) {
            return v.depth == 32 ? std::make_pair(v.image32.width, v.image32.height)
                                 : std::make_pair(v.image1.width, v.image1.height);
        };
        ASSERT_EQ(size(text).second, 100);

        CMangaVector pasted;
        ASSERT_TRUE(pasted.Assign(text, &coarse));
        CMangaVector fresh;
        fresh.SetDocument(&coarse);
        fresh.MakeText("t");
        fresh.prop.antialias = antialias;
        fresh.balloon.Assign(text.balloon);
        ASSERT_TRUE(fresh.RenderText(fresh.balloon));
        EXPECT_EQ(size(pasted).second, 50) << antialias;
        EXPECT_EQ(size(pasted), size(fresh)) << antialias;
        EXPECT_EQ(std::make_pair(pasted.box.width, pasted.box.height), size(pasted)) << antialias;

        CMangaVector back;
        ASSERT_TRUE(back.Assign(pasted, &fine));
        EXPECT_EQ(size(back), size(text)) << antialias;
        EXPECT_EQ(back.box, text.box) << antialias;
    }
}

// Mended: a copy within one resolution drew its text again only to drop
// that picture for the source's, so every copy of a large text (the undo
// step of its layer, a duplicate, a paste) took as long as typing it, and
// one was refused where memory for drawing the text was short though a
// copy needs none. The copy now takes the source's picture as it is.
TEST(VectorObject, ATextCopiedAtItsResolutionTakesItsPictureWithoutDrawingIt)
{
    struct TNoRoomToDraw {
        TNoRoomToDraw() { SetMemoryCeiling(1); }
        ~TNoRoomToDraw() { SetMemoryCeiling(0); }
    };
    TCanvasInfo doc;
    for (const bool antialias : {true, false}) {
        CMangaVector text;
        text.SetDocument(&doc);
        text.MakeText("t");
        text.prop.antialias = antialias;
        text.balloon.faceName = "ＭＳ ゴシック";
        text.balloon.lines = {"あい", "う"};
        text.SetPosition(7, 9);
        ASSERT_TRUE(text.RenderText(text.balloon));

        CMangaVector copy;
        {
            const TNoRoomToDraw noRoom;
            ASSERT_TRUE(copy.Assign(text, &doc)) << antialias;
        }
        EXPECT_EQ(copy.box, text.box) << antialias;
        ASSERT_EQ(copy.depth, text.depth) << antialias;
        if (antialias) EXPECT_EQ(copy.image32.GetPixel(30, 30), text.image32.GetPixel(30, 30));
        if (!antialias) EXPECT_EQ(copy.image1.GetPixel(30, 30), text.image1.GetPixel(30, 30));
        EXPECT_EQ(copy.balloon.lines, text.balloon.lines);
    }
}

// Mended: a quarter turn of the canvas swapped the sides of a text box while
// the text stayed upright, so the box no longer fitted its text and every
// copy (which renders the text anew) came out another size than the object
// it copied. The box now keeps the text's sides, its centre goes where the
// turn sends it, and the opposite turn gives it back to the pixel.
TEST(VectorObject, TextTurnsWithTheCanvasUprightAndBack)
{
    TCanvasInfo doc;
    doc.width = 200;
    doc.height = 150;
    CMangaVector text;
    text.SetDocument(&doc);
    text.MakeText("t");
    text.balloon.faceName = "ＭＳ ゴシック";
    text.balloon.pixelUnit = 1;
    text.balloon.size = 20;
    struct TCase {
        const char* line;
        int x, y;
    };
    for (const TCase& c : {TCase{"あい", 31, 40}, TCase{"あいう", 0, 0}, TCase{"a", 170, 129}}) {
        SCOPED_TRACE(c.line);
        text.balloon.lines = {c.line};
        text.box.x = c.x;
        text.box.y = c.y;
        ASSERT_TRUE(text.RenderText(text.balloon));
        const NRECT start = text.box;
        for (bool rightFirst : {true, false}) {
            if (rightFirst)
                text.RotateCanvasRight(doc.width, doc.height);
            else
                text.RotateCanvasLeft(doc.width, doc.height);
            EXPECT_EQ(text.box.width, start.width);
            EXPECT_EQ(text.box.height, start.height);
            // The centre lands where the turn sends it, to half a pixel.
            const double cx = start.x + start.width / 2.0, cy = start.y + start.height / 2.0;
            const double tx = rightFirst ? doc.height - cy : cy, ty = rightFirst ? cx : doc.width - cx;
            EXPECT_NEAR(text.box.x + text.box.width / 2.0, tx, 0.5);
            EXPECT_NEAR(text.box.y + text.box.height / 2.0, ty, 0.5);
            CMangaVector copy;
            ASSERT_TRUE(copy.Assign(text, &doc));
            EXPECT_EQ(copy.box, text.box);
            if (rightFirst)
                text.RotateCanvasLeft(doc.height, doc.width);
            else
                text.RotateCanvasRight(doc.height, doc.width);
            EXPECT_EQ(text.box, start);
        }
    }
}

// Mended: mirroring the canvas, turning it upside down or half round
// flipped a text object's thumbnails while its text stayed upright, so the
// object list showed the text mirrored or upside down until it was next
// edited; a quarter turn laid a comic guide's upright icon on its side. The
// thumbnails of a text and of a guide now stay as they are through every
// canvas transform.
TEST(VectorObject, TextAndGuideThumbnailsStayUprightThroughCanvasTransforms)
{
    TCanvasInfo doc;
    doc.width = 200;
    doc.height = 150;
    using TTransform = void (CMangaVector::*)(int, int);
    const std::pair<const char*, TTransform> transforms[] = {
        {"mirror", &CMangaVector::FlipHorizontal},  {"upside down", &CMangaVector::FlipVertical},
        {"half turn", &CMangaVector::RotateCanvas180}, {"right", &CMangaVector::RotateCanvasRight},
        {"left", &CMangaVector::RotateCanvasLeft},
    };
    const auto makeText = [&doc](CMangaVector& text, bool antialias) {
        text.MakeText("t");
        text.prop.antialias = antialias;
        text.balloon.faceName = "ＭＳ ゴシック";
        text.balloon.pixelUnit = 1;
        text.balloon.size = 20;
        text.balloon.lines = {"あい", "う"};  // ink at the top left only
        text.SetPosition(10, 20);
        return text.RenderText(text.balloon);
    };
    const auto makeGuide = [](CMangaVector& guide, bool) {
        guide.MakeComicGuide("投稿用");
        return true;
    };
    const std::pair<const char*, std::function<bool(CMangaVector&, bool)>> kinds[] = {{"text", makeText},
                                                                                       {"guide", makeGuide}};
    for (const auto& [kind, make] : kinds) {
        for (const bool antialias : {true, false}) {
            for (const auto& [name, transform] : transforms) {
                SCOPED_TRACE(std::string(kind) + " " + name + (antialias ? " antialiased" : ""));
                CMangaVector object;
                object.SetDocument(&doc);
                ASSERT_TRUE(make(object, antialias));
                object.RedrawThumbnail();
                CMangaVector fresh;
                ASSERT_TRUE(fresh.Assign(object, &doc));
                fresh.RedrawThumbnail();

                (object.*transform)(doc.width, doc.height);
                ASSERT_EQ(object.thumb32.width, fresh.thumb32.width);
                ASSERT_EQ(object.thumb32.height, fresh.thumb32.height);
                ASSERT_EQ(object.thumb8.width, fresh.thumb8.width);
                ASSERT_EQ(object.thumb8.height, fresh.thumb8.height);
                int differing = 0;
                for (int y = 0; y < fresh.thumb32.height; ++y) {
                    for (int x = 0; x < fresh.thumb32.width; ++x) {
                        differing += object.thumb32.GetPixel(x, y) != fresh.thumb32.GetPixel(x, y);
                        differing += object.thumb8.GetPixel(x, y) != fresh.thumb8.GetPixel(x, y);
                    }
                }
                EXPECT_EQ(differing, 0);
            }
        }
    }
}

// Mended: a row of a complex object crossing its outline 256 times or more
// is filled like any other.
TEST(VectorObject, RowsOfManyCrossingsAreFilled)
{
    TPointList comb = {{0, 0}};
    for (int i = 0; i < 300; ++i) {
        comb.push_back({i * 4.0 + 1, 50});
        comb.push_back({i * 4.0 + 3, 50});
        comb.push_back({i * 4.0 + 4, 0});
    }
    comb.push_back({1200, 60});
    comb.push_back({0, 60});
    CMangaVector teeth;
    teeth.SetPolygon(comb, false, 1);
    CImage32 target(1200, 70);
    target.Fill(kWhite);
    teeth.Draw(target, TVectorDrawParam());
    EXPECT_EQ(target.GetPixel(4, 25), 0xFF000000u);  // inside a tooth, on a row of 600 crossings
    EXPECT_EQ(target.GetPixel(1104, 25), 0xFF000000u);
    EXPECT_EQ(target.GetPixel(2, 25), kWhite);       // between two teeth
    EXPECT_EQ(target.GetPixel(600, 55), 0xFF000000u);
}

}  // namespace
}  // namespace vorn
