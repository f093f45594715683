#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "document/layer_image.h"
#include "document/manga_engine.h"
#include "support/failing_allocation.h"

namespace vorn {
namespace {

// A 32-bit layer on a 1000 x 800 canvas with content at (100, 0, 50, 10).
struct MoveFixture : testing::Test {
    CMangaEngine e;
    CMangaLayer* layer = nullptr;
    void SetUp() override
    {
        EXPECT_TRUE(e.Reset(1000, 800));
        layer = e.AddLayer32(nullptr);
        for (int x = 100; x < 150; ++x) layer->image32.SetPixel(x, x < 140 ? 0 : 9, 0xFF00FF00u);
    }
};

TEST_F(MoveFixture, RefitsTheImageOnTheTileGrid)
{
    const struct {
        int dx, dy;
        int ofsx, ofsy, width, height, contentX;
    } cases[] = {
        {-300, 0, -256, 0, 1256, 800, 56},  // content at canvas x -200
        {930, 0, 0, 0, 1080, 800, 1030},    // content past the right edge
        {0, -5, 0, -128, 1000, 928, 100},
    };
    for (const auto& c : cases) {
        SetUp();
        ASSERT_TRUE(layer->MoveAndTrim(c.dx, c.dy));
        EXPECT_EQ(layer->prop.ofsx, c.ofsx);
        EXPECT_EQ(layer->prop.ofsy, c.ofsy);
        EXPECT_EQ(layer->image32.width, c.width);
        EXPECT_EQ(layer->image32.height, c.height);
        const NRECT b = layer->image32.GetOpaqueBounds32();
        EXPECT_EQ(b.x, c.contentX);
        EXPECT_EQ(b.width, 50);
    }
}

TEST_F(MoveFixture, ZeroMovesEmptyLayersAndLimits)
{
    // A zero move only re-fits: an off-grid offset goes back onto the canvas.
    layer->prop.ofsx = -100;
    ASSERT_TRUE(layer->MoveAndTrim(0, 0));
    EXPECT_EQ(layer->prop.ofsx, 0);
    EXPECT_EQ(layer->image32.width, 1000);
    EXPECT_EQ(layer->image32.GetOpaqueBounds32().x, 0);

    // Without tiles nothing moves; present but empty tiles count as (0, 0).
    CMangaLayer* empty = e.AddLayer8(nullptr);
    empty->prop.ofsx = -40;
    EXPECT_TRUE(empty->MoveAndTrim(10, 10));
    EXPECT_EQ(empty->prop.ofsx, -40);
    empty->image8.GetTile(2, 2);
    EXPECT_TRUE(empty->MoveAndTrim(-1, 0));
    EXPECT_EQ(empty->prop.ofsx, -128);
    EXPECT_EQ(empty->image1.width, empty->image8.width);  // the halftone image follows

    // A move whose image would pass the size limit is refused untouched.
    EXPECT_FALSE(layer->MoveAndTrim(40000, 0));
    EXPECT_FALSE(layer->MoveAndTrim(0, -2147483000));
    EXPECT_EQ(layer->prop.ofsx, 0);
    EXPECT_EQ(layer->image32.width, 1000);
}

TEST_F(MoveFixture, CropAndScale)
{
    ASSERT_TRUE(layer->MoveAndTrim(-300, 0));  // offset -256
    ASSERT_TRUE(layer->CropToRect(NRECT(0, 0, 1000, 800)));
    EXPECT_EQ(layer->prop.ofsx, 0);
    EXPECT_EQ(layer->image32.width, 1000);
    EXPECT_EQ(layer->image32.CountTiles(), 0);  // the content lay left of the canvas

    CMangaLayer* small = e.AddLayer8(nullptr);
    EXPECT_TRUE(small->image8.Resize(100, 100));
    for (int i = 0; i < 100; ++i) small->image8.SetPixel(i, i, 200);
    small->prop.ofsx = small->prop.ofsy = -128;
    ASSERT_TRUE(small->Scale(0.5, 0.5, false, nullptr));
    EXPECT_EQ(small->image8.width, 100);
    EXPECT_EQ(small->image8.GetOpaqueBounds8(), NRECT(0, 0, 50, 50));
    EXPECT_EQ(small->prop.ofsx, -64);
    ASSERT_TRUE(small->Scale(0.5, 0.5, true, nullptr));
    EXPECT_EQ(small->image8.width, 50);
    EXPECT_EQ(small->image1.width, 50);

    // Three times larger: nearest pixels, no averaging.
    CMangaLayer* grow = e.AddLayer8(nullptr);
    EXPECT_TRUE(grow->image8.Resize(2, 1));
    grow->image8.SetPixel(0, 0, 90);
    ASSERT_TRUE(grow->Scale(3, 3, true, nullptr));
    EXPECT_EQ(grow->image8.GetPixel(2, 2), 90);
    EXPECT_EQ(grow->image8.GetPixel(4, 0), 0);
    EXPECT_FALSE(grow->Scale(20000, 1, true, nullptr));
}

// A layer smaller than the canvas, as a document file may hold one, lies
// wholly outside the part a canvas crop keeps: the crop succeeds and leaves
// that layer empty.
TEST(LayerCrop, ALayerOutsideTheKeptPartIsLeftEmpty)
{
    constexpr int kBottomRight = 8;
    for (const uint8_t kind : {kLayer1, kLayer8, kLayer32}) {
        SCOPED_TRACE(static_cast<int>(kind));
        CMangaEngine e;
        ASSERT_TRUE(e.Reset(300, 300));
        CMangaLayer* layer = kind == kLayer1 ? e.AddLayer1(nullptr)
                             : kind == kLayer8 ? e.AddLayer8(nullptr)
                                               : e.AddLayer32(nullptr);
        WithLayerImage(*layer, [](auto& image) {
            ASSERT_TRUE(image.Resize(100, 100));
            image.SetPixel(50, 50, 1);
        });
        ASSERT_TRUE(e.ResizeCanvasAnchored(100, 100, kBottomRight, nullptr));
        EXPECT_EQ(layer->GetWidth(), 100);
        EXPECT_EQ(layer->GetHeight(), 100);
        EXPECT_EQ(layer->prop.ofsx, 0);
        WithLayerImage(*layer, [](auto& image) { EXPECT_EQ(image.CountTiles(), 0); });
    }
}

// Content in the last column and row of a tile, scaled down by a fraction:
// the scaled pixel whose footprint begins inside that column (383 x 0.3 =
// 114.9, 384 x 0.3 = 115.2) still shows it, red and not darkened.
TEST(LayerScale, KeepsThePartlyCoveredLastColumnAndRow)
{
    const struct {
        int content;
        double factor;
        bool resizeImage;
        int last;
    } cases[] = {
        {383, 0.3, true, 115},
        {383, 0.3, false, 115},
        {255, 1.7, true, 435},  // 256 x 1.7 = 435.2
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.content);
        CMangaEngine e;
        ASSERT_TRUE(e.Reset(1000, 800));
        CMangaLayer* colour = e.AddLayer32(nullptr);
        CMangaLayer* mono = e.AddLayer1(nullptr);
        colour->image32.SetPixel(c.content, c.content, 0xFFFF0000u);
        mono->image1.SetPixel(c.content, c.content, 1);
        ASSERT_TRUE(colour->Scale(c.factor, c.factor, c.resizeImage, nullptr));
        ASSERT_TRUE(mono->Scale(c.factor, c.factor, c.resizeImage, nullptr));
        const uint32_t corner = colour->image32.GetPixel(c.last, c.last);
        EXPECT_NE(corner >> 24, 0u);
        EXPECT_EQ(corner & 0xFFFFFFu, 0xFF0000u);
        EXPECT_EQ(colour->image32.GetPixel(c.last + 1, c.last), 0u);
        EXPECT_EQ(mono->image1.GetPixel(c.last, c.last), 1);
    }
}

TEST(LayerRotate, TurnsAboutTheImageCentreAndTrims)
{
    CMangaEngine e;
    EXPECT_TRUE(e.Reset(200, 200));
    CMangaLayer* layer = e.AddLayer8(nullptr);
    EXPECT_TRUE(layer->image8.Resize(100, 100));
    layer->image8.SetPixel(0, 0, 10);
    layer->image8.SetPixel(99, 99, 20);
    layer->SetHalftone(kHalftoneCircle, 60);
    ASSERT_TRUE(layer->Rotate(0, false, nullptr));
    EXPECT_EQ(layer->prop.ofsx, 0);
    EXPECT_EQ(layer->prop.ofsy, 0);
    EXPECT_EQ(layer->image8.width, 200);
    EXPECT_EQ(layer->image8.height, 200);
    EXPECT_EQ(layer->image8.GetPixel(0, 0), 10);
    EXPECT_EQ(layer->image8.GetPixel(99, 99), 20);
    EXPECT_EQ(layer->image1.width, 200);  // the halftone rendering has the rotated size

    // A quarter turn about the centre of the 200 x 200 image, within the
    // 282 x 282 square: source (x, y) lands on canvas (y, 200 - x).
    ASSERT_TRUE(layer->Rotate(std::acos(0.0), false, nullptr));
    EXPECT_EQ(layer->image8.GetPixel(0 - layer->prop.ofsx, 200 - layer->prop.ofsy), 10);
    EXPECT_EQ(layer->image8.GetPixel(99 - layer->prop.ofsx, 101 - layer->prop.ofsy), 20);
    EXPECT_EQ(layer->prop.ofsx, 0);
    EXPECT_EQ(layer->image8.height, 201);  // the content reaches one row past the canvas

    CMangaLayer* empty = e.AddLayer32(nullptr);
    EXPECT_TRUE(empty->image32.Resize(50, 50));
    empty->prop.ofsx = 30;
    ASSERT_TRUE(empty->Rotate(1.0, true, nullptr));
    EXPECT_EQ(empty->image32.width, 200);
    EXPECT_EQ(empty->prop.ofsx, 0);
    EXPECT_EQ(empty->image32.CountTiles(), 0);
}

// A turn by a right angle or a half turn moves every pixel, also of a layer
// whose square, sized from the halves of its sides, is no larger than its
// longer side: a strip page, or a layer of a few pixels.
TEST(LayerRotate, RightAngleTurnsKeepEveryPixel)
{
    const double quarter = std::acos(0.0);
    const struct {
        int w, h;
        double angle;
    } cases[] = {{286, 9, quarter},   {286, 9, -quarter},  {4, 72, -quarter},  {1, 7, quarter},
                 {2, 2, 2 * quarter}, {4, 2, 2 * quarter}, {200, 200, quarter}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.w << 'x' << c.h << " by " << c.angle);
        CMangaEngine e;
        ASSERT_TRUE(e.Reset(c.w, c.h));
        CMangaLayer* layer = e.AddLayer32(nullptr);
        for (int y = 0; y < c.h; ++y)
            for (int x = 0; x < c.w; ++x)
                layer->image32.SetPixel(x, y, 0xFF000000u | static_cast<uint32_t>(y * c.w + x + 1));
        ASSERT_TRUE(layer->Rotate(c.angle, false, nullptr));
        std::vector<bool> seen(static_cast<size_t>(c.w) * c.h, false);
        for (int y = 0; y < layer->image32.height; ++y)
            for (int x = 0; x < layer->image32.width; ++x) {
                const uint32_t v = layer->image32.GetPixel(x, y) & 0xFFFFFFu;
                if (v) seen[v - 1] = true;
            }
        EXPECT_EQ(std::count(seen.begin(), seen.end(), true), c.w * c.h);
    }
}

// A full turn, or one by a hair, leaves every pixel where it was on the
// canvas, whether the layer's sides are odd or even (an A4 page at 600 dpi
// is 4961 pixels wide).
TEST(LayerRotate, AFullTurnLeavesEveryPixelInPlace)
{
    const double full = 4 * std::acos(0.0);
    const struct {
        int w, h;
    } sizes[] = {{111, 214}, {75, 75}, {64, 33}, {200, 120}};
    for (const auto& size : sizes) {
        for (const double angle : {full, 1e-9, -1e-9}) {
            SCOPED_TRACE(testing::Message() << size.w << 'x' << size.h << " by " << angle);
            CMangaEngine e;
            ASSERT_TRUE(e.Reset(size.w, size.h));
            CMangaLayer* layer = e.AddLayer32(nullptr);
            const int xs[] = {0, size.w / 2, size.w - 1}, ys[] = {0, size.h / 2, size.h - 1};
            for (const int y : ys)
                for (const int x : xs) layer->image32.SetPixel(x, y, 0xFF000000u | static_cast<uint32_t>(y << 12 | x));
            ASSERT_TRUE(layer->Rotate(angle, false, nullptr));
            for (const int y : ys)
                for (const int x : xs)
                    EXPECT_EQ(layer->image32.GetPixel(x - layer->prop.ofsx, y - layer->prop.ofsy),
                              0xFF000000u | static_cast<uint32_t>(y << 12 | x))
                        << x << "," << y;
        }
    }
}

TEST(LayerGeometry, RotationWithoutMemoryKeepsTheLayer)
{
    // Memory runs out after `allowed` allocations, at each point of the turn
    // and trim in turn, until it suffices.
    bool turned = false;
    for (int allowed = 0; allowed < 200 && !turned; ++allowed) {
        CMangaEngine e;
        EXPECT_TRUE(e.Reset(200, 200));
        CMangaLayer* layer = e.AddLayer32(nullptr);
        layer->image32.SetPixel(10, 20, 0xFF112233);
        layer->prop.ofsx = 5;
        {
            CFailingAllocation exhausted(allowed);
            turned = layer->Rotate(0.5, true, nullptr);
        }
        if (turned) break;
        EXPECT_EQ(layer->image32.width, 200) << allowed;
        EXPECT_EQ(layer->image32.height, 200) << allowed;
        EXPECT_EQ(layer->prop.ofsx, 5) << allowed;
        EXPECT_EQ(layer->image32.GetPixel(10, 20), 0xFF112233u) << allowed;
        EXPECT_EQ(layer->image32.CountTiles(), 1) << allowed;
    }
    EXPECT_TRUE(turned);
}

TEST(LayerRaster, DepthReduction)
{
    CMangaEngine e;
    EXPECT_TRUE(e.Reset(300, 200));
    const struct {
        uint32_t a, b;
        bool reduced;
        uint8_t kind;
    } cases[] = {
        {0xFF000000u, 0x80000000u, true, kLayer8},   // black with soft edges
        {0xFFFF0000u, 0xFF0000FFu, false, kLayer32},  // two colours
        {0xFF123456u, 0xFF123456u, true, kLayer1},   // one opaque colour
    };
    for (const auto& c : cases) {
        CMangaLayer* layer = e.AddLayer32(nullptr);
        layer->image32.SetPixel(5, 5, c.a);
        layer->image32.SetPixel(200, 150, c.b);
        EXPECT_EQ(layer->ReduceDepth(), c.reduced);
        EXPECT_EQ(layer->kind, c.kind);
        if (c.kind == kLayer8) {
            EXPECT_EQ(layer->prop.color, 0xFF000000u);
            EXPECT_EQ(layer->image8.GetPixel(200, 150), 0x80);
            EXPECT_EQ(layer->image32.CountTiles(), 0);
        }
        if (c.kind == kLayer1) {
            EXPECT_EQ(layer->prop.color, 0xFF123456u);
            EXPECT_EQ(layer->image1.GetPixel(200, 150), 1);
        }
    }
    CMangaLayer* ink = e.AddLayer8(nullptr);
    ink->image8.SetPixel(1, 1, 255);
    ink->image8.SetPixel(2, 1, 254);
    EXPECT_FALSE(ink->ReduceDepth());
    ink->image8.SetPixel(2, 1, 0);
    EXPECT_TRUE(ink->ReduceDepth());
    EXPECT_EQ(ink->image1.GetPixel(1, 1), 1);
}

TEST(LayerRaster, RasterizesVisibleObjectsInBands)
{
    CMangaEngine e;
    EXPECT_TRUE(e.Reset(300, 512));
    CMangaLayer* vec = e.AddLayerVector(nullptr);
    CMangaVector* box = e.AddVectorObject(vec, 0);
    box->prop.kind = kVectorRect;
    box->box.Set(10, 250, 20, 20);  // across the first two bands
    CImageTile32 target;
    EXPECT_TRUE(target.Resize(300, 512));
    box->prop.visible = false;
    vec->Rasterize(target, nullptr);
    EXPECT_EQ(target.CountTiles(), 0);
    box->prop.visible = true;
    vec->Rasterize(target, nullptr);
    EXPECT_EQ(target.GetOpaqueBounds32(), NRECT(10, 250, 20, 20));
}

TEST(LayerObjects, SelectionQueries)
{
    CMangaEngine e;
    EXPECT_TRUE(e.Reset(300, 200));
    CMangaLayer* vec = e.AddLayerVector(nullptr);
    EXPECT_EQ(vec->GetInsertIndex(), 0);
    const int8_t kinds[5] = {kVectorPolygon, kVectorRect, kVectorText, kVectorPolygon, kVectorText};
    for (int i = 0; i < 5; ++i) {
        CMangaVector* o = e.AddVectorObject(vec, i);
        o->prop.kind = kinds[i];
        o->box.Set(i * 10, 0, 10, 20);
        const double x = i * 10;
        o->vertices = {{x, 0}, {x + 10, 0}, {x + 10, 20}, {x, 20}};  // bounds x, 0, 11, 21
    }
    vec->SetSelection({2});
    vec->objects.SetCurrent(2);
    EXPECT_EQ(vec->GetInsertIndex(), 3);
    vec->SetSelection({1, 3});
    EXPECT_EQ(vec->GetInsertIndex(), 4);
    int8_t kind = 0;
    EXPECT_FALSE(vec->GetSelectedKind(kind));
    vec->SetSelection({2, 4});
    EXPECT_TRUE(vec->GetSelectedKind(kind));
    EXPECT_EQ(kind, kVectorText);

    double x, y;
    vec->SetSelection({1});
    EXPECT_EQ(vec->GetSelectionCentre(x, y), 0);  // a rectangle does not rotate
    vec->SetSelection({0, 3});
    EXPECT_EQ(vec->GetSelectionCentre(x, y), 2);
    EXPECT_DOUBLE_EQ(x, (5 + 35) / 2.0);
    EXPECT_DOUBLE_EQ(y, 10);

    vec->objects.SetCurrent(3);
    vec->SetSelection({});
    EXPECT_EQ(vec->objects.CountSelected(), 1);
    EXPECT_TRUE(vec->objects.IsSelected(3));

    CMangaVector* second = vec->objects.Get(1);
    CMangaVector* fourth = vec->objects.Get(3);
    vec->SetSelection({0, 2, 4});
    vec->DeleteSelected();
    ASSERT_EQ(vec->objects.count, 2);
    EXPECT_EQ(vec->objects.Get(0), second);
    EXPECT_EQ(vec->objects.Get(1), fourth);
}

}  // namespace
}  // namespace vorn
