#include <gtest/gtest.h>

#include "foundation/image_transform.h"
#include "document/manga_engine.h"
#include "support/doc_fixture.h"

namespace vorn {
namespace {

TEST(CanvasTransform, AnchorOrigins)
{
    CMangaEngine e;
    EXPECT_TRUE(e.Reset(10, 10));
    const struct {
        int w, h, anchor, x, y;
    } cases[] = {{5, 5, 4, 3, 3}, {20, 20, 8, -10, -10}, {4, 6, 0, 0, 0}, {4, 6, 2, 6, 0}, {4, 6, 7, 3, 4}};
    for (const auto& c : cases) {
        int x = 99, y = 99;
        e.GetAnchorOrigin(c.w, c.h, c.anchor, x, y);
        EXPECT_EQ(x, c.x) << c.anchor;
        EXPECT_EQ(y, c.y) << c.anchor;
    }
    EXPECT_TRUE(e.Reset(11, 11));
    int x = 0, y = 0;
    e.GetAnchorOrigin(4, 4, 4, x, y);
    EXPECT_EQ(x, 3);
    EXPECT_EQ(y, 3);
    EXPECT_FALSE(e.ResizeCanvasAnchored(4, 4, 9, nullptr));
    EXPECT_EQ(e.width, 11);
}

TEST(CanvasTransform, QuarterTurnMovesPixelsOffsetsAndSelection)
{
    CMangaEngine e;
    EXPECT_TRUE(e.Reset(100, 80));
    CMangaLayer* layer = e.AddLayer32(nullptr);
    EXPECT_TRUE(layer->image32.Resize(50, 40));
    layer->prop.ofsx = 5;
    layer->prop.ofsy = 7;
    layer->image32.SetPixel(49, 0, 0xFF112233u);
    CMangaSelect* sel = e.selections.Get(0);
    sel->mask.SetPixel(99, 0, 255);
    sel->state = kSelectShape;
    sel->ants.Build(sel->mask);
    EXPECT_TRUE(e.RotateCanvas(kTurnRight, nullptr));
    EXPECT_EQ(e.width, 80);
    EXPECT_EQ(e.height, 100);
    EXPECT_EQ(layer->prop.ofsx, 33);
    EXPECT_EQ(layer->prop.ofsy, 5);
    EXPECT_EQ(layer->image32.width, 40);
    EXPECT_EQ(layer->image32.GetPixel(39, 49), 0xFF112233u);
    // On the canvas the pixel went from (54, 7) to (80 - 1 - 7, 54).
    EXPECT_EQ(layer->prop.ofsx + 39, 72);
    EXPECT_EQ(layer->prop.ofsy + 49, 54);
    EXPECT_EQ(sel->mask.width, 80);
    EXPECT_EQ(sel->mask.GetPixel(79, 99), 255);
    CAnts rebuilt;
    rebuilt.Build(sel->mask);
    EXPECT_EQ(sel->ants.segments, rebuilt.segments);
    EXPECT_EQ(sel->mipmap.levels[1]->width, 40);
}

// Every canvas operation followed by its inverse gives back the document.
TEST(CanvasTransform, OperationsAndInversesRestoreTheDocument)
{
    const std::vector<std::vector<int>> turns = {{0, 1}, {1, 0}, {2, 2}, {3, 3}, {4, 4}, {0, 0, 0, 0}, {1, 1, 1, 1}};
    for (const auto& seq : turns) {
        CMangaEngine e;
        BuildSampleDocument(e);
        const TDocSnapshot before = Snapshot(e);
        for (int op : seq) EXPECT_TRUE(e.RotateCanvas(op, nullptr));
        SCOPED_TRACE(seq.size());
        ExpectSameDocument(Snapshot(e), before);
    }

    CMangaEngine e;
    BuildSampleDocument(e);
    const TDocSnapshot before = Snapshot(e);
    for (int anchor = 0; anchor < 9; ++anchor) {
        SCOPED_TRACE(anchor);
        ASSERT_TRUE(e.ResizeCanvasAnchored(431, 300, anchor, nullptr));
        EXPECT_EQ(e.width, 431);
        ASSERT_TRUE(e.ResizeCanvasAnchored(300, 200, anchor, nullptr));
        ExpectSameDocument(Snapshot(e), before);
    }
}

TEST(CanvasTransform, ScaleAndCropAndLimits)
{
    CMangaEngine e;
    BuildSampleDocument(e);
    EXPECT_TRUE(e.ScaleImage(600, 400, nullptr));
    EXPECT_EQ(e.layers.Get(0)->image32.width, 600);
    EXPECT_EQ(e.selections.Get(0)->mask.height, 400);
    EXPECT_EQ(e.layers.Get(3)->objects.Get(1)->vertices[1].x, 280);

    EXPECT_TRUE(e.ResizeCanvasToRect(NRECT(100, 50, 200, 100), nullptr));
    EXPECT_EQ(e.width, 200);
    const CMangaLayer* vec = e.layers.Get(3);
    EXPECT_EQ(vec->vectorWidth, 200);
    EXPECT_EQ(vec->objects.Get(0)->box.x, 40 - 100);

    // A size beyond the canvas limit is refused whole.
    const TDocSnapshot before = Snapshot(e);
    EXPECT_FALSE(e.ScaleImage(40000, 100, nullptr));
    EXPECT_FALSE(e.ResizeCanvasToRect(NRECT(0, 0, 32761, 10), nullptr));
    ExpectSameDocument(Snapshot(e), before);
}

// The layer window shows each raster layer's thumbnail in the shape of its
// image, also after the canvas was resampled to another shape; a layer
// reaching left of the canvas is widened to the tile grid after scaling.
TEST(CanvasTransform, ResampledLayersGetThumbnailsOfTheirNewShape)
{
    for (int dx : {0, -200}) {
        SCOPED_TRACE(dx);
        CMangaEngine e;
        ASSERT_TRUE(e.InitDocument(300, 300, kLayer32));
        CMangaLayer* layer = e.GetLayer(0);
        layer->image32.SetPixel(50, 150, 0xFF000000u);
        ASSERT_TRUE(layer->MoveAndTrim(dx, 0));
        layer->ResizeThumbnail();
        layer->Update();
        ASSERT_TRUE(e.ScaleImage(210, 90, nullptr));
        NRECT fit;
        FitAspect(50, 50, layer->GetWidth(), layer->GetHeight(), fit);
        layer->EnsureThumbnail();
        EXPECT_EQ(layer->thumbnail32.width, fit.width);
        EXPECT_EQ(layer->thumbnail32.height, fit.height);
        EXPECT_EQ(layer->thumbnail8.height, fit.height);
    }
}

// A canvas resampled to another shape: the vector layer's thumbnail takes
// the new shape as the raster layers' do, and each object's list thumbnail
// shows the object as scaled, not as it was.
TEST(CanvasTransform, ResampledVectorLayersGetThumbnailsOfTheirNewShape)
{
    CMangaEngine e;
    ASSERT_TRUE(e.Reset(600, 400));
    CMangaLayer* vec = e.AddLayerVector(nullptr);
    CMangaVector* ellipse = e.AddVectorObject(vec, 0);
    ellipse->SetEllipse(100, 100, 160, 40);
    vec->vectorCount = 1;
    ellipse->PrepareThumbnail();
    ellipse->UpdateThumbnail();
    ASSERT_GT(ellipse->thumb32.width, ellipse->thumb32.height);
    ASSERT_TRUE(e.ScaleImage(150, 800, nullptr));
    EXPECT_EQ(vec->GetWidth(), 150);
    EXPECT_EQ(vec->GetHeight(), 800);
    NRECT fit;
    FitAspect(50, 50, 150, 800, fit);
    EXPECT_EQ(vec->thumbnail32.width, fit.width);
    EXPECT_EQ(vec->thumbnail32.height, fit.height);
    // 160 x 40 scaled by (0.25, 2) is 40 x 80: taller than wide.
    EXPECT_LT(ellipse->thumb32.width, ellipse->thumb32.height);
}

}  // namespace
}  // namespace vorn
