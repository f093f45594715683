#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>

#include "support/column_page.h"
#include "support/vertical_column.h"
#include "view_fixture.h"

namespace vorn {
namespace {

TEST(FilterPreview, RectanglesAtZoomOne)
{
    CMangaEngine doc;
    EXPECT_TRUE(doc.Reset(4000, 3000));
    int32_t at = 0;
    CMangaLayer* layer = doc.AddLayer32(&at);
    layer->image32.SetPixel(500, 500, 0xFFFFFFFF);
    layer->Update();
    CMangaView view;
    view.Attach(&doc, nullptr, nullptr);
    view.ResizeViewport(1000, 800);
    view.info.SetScroll(-100, -200);
    EXPECT_EQ(view.GetPreviewSourceRect(), NRECT(100, 200, 1128, 928));
    view.BeginFilterPreview();
    EXPECT_TRUE(view.previewActive);
    EXPECT_EQ(view.preview32.width, 4000);
    EXPECT_EQ(view.preview32.GetPixel(500, 500), 0xFFFFFFFFu);
    EXPECT_EQ(view.preview32.CountTiles(), 1);
    // A selection outside the visible part empties the filter rectangle.
    CMangaSelect* sel = doc.GetActiveSelection();
    sel->mask.SetPixel(3900, 2900, 255);
    sel->ants.Build(sel->mask);
    EXPECT_EQ(view.GetFilterPreviewRect(), NRECT());
    view.EndFilterPreview();
    EXPECT_EQ(view.preview32.CountTiles(), 0);
    EXPECT_FALSE(view.previewActive);
}

// A reduced preview masks with the selection's level of its zoom, built
// first where memory had run out for it.
TEST(FilterPreview, ReducedPreviewsMaskWithTheBuiltSelectionLevel)
{
    TViewRig rig;
    CMangaSelect* sel = rig.doc.GetActiveSelection();
    CMangaMipmap8 fresh;
    fresh.levels[0] = &sel->mask;
    ASSERT_TRUE(fresh.Resize() && fresh.Rebuild());
    sel->mipmap.MarkStale();
    rig.view.info.SetZoom(0.25);
    rig.view.GetPreviewSourceRect();
    ASSERT_EQ(rig.view.previewMask, sel->mipmap.levels[2]);
    const CImageTile8& expected = *fresh.levels[2];
    for (int y = 0; y < expected.height; ++y)
        for (int x = 0; x < expected.width; ++x)
            ASSERT_EQ(rig.view.previewMask->GetPixel(x, y), expected.GetPixel(x, y)) << x << "," << y;
}

// An ended preview keeps no hold on the selection's mask: the view's memory
// count, read by the layer window's status line whenever it refreshes, is
// back to what it was, and reads nothing of a selection made anew since.
TEST(FilterPreview, AnEndedPreviewLeavesTheSelectionAlone)
{
    for (const double zoom : {1.0, 0.25}) {
        TViewRig rig;
        rig.view.info.SetZoom(zoom);
        const int64_t before = rig.view.GetCacheBytes();
        rig.view.BeginFilterPreview();
        ASSERT_NE(rig.view.previewMask, nullptr) << zoom;
        rig.view.EndFilterPreview();
        EXPECT_EQ(rig.view.GetCacheBytes(), before) << zoom;
        ASSERT_TRUE(rig.doc.Reset(160, 120));
        EXPECT_EQ(rig.view.GetCacheBytes(), before) << zoom;
    }
}

TEST(FilterPreview, AHalftonedLayerPreviewsInItsDots)
{
    // An unfiltered preview of the screened ink layer shows what the view
    // shows: its dots, not its coverage in flat grey.
    TViewRig rig(200, 160);
    CMangaLayer* ink = rig.doc.GetLayer(1);
    ASSERT_TRUE(ink->HasHalftoneImage());
    rig.doc.SetActiveLayer(1);
    for (const double zoom : {1.0, 2.0}) {
        rig.Show(zoom, 0, 0);
        const CImage32 dots(rig.view.backBuffer);
        rig.view.BeginFilterPreview();
        rig.view.Render(nullptr, true, false, false);
        int differ = 0;
        for (int i = 0; i < dots.width * dots.height; ++i) differ += dots.pixels[i] != rig.view.backBuffer.pixels[i];
        EXPECT_EQ(differ, 0) << zoom;
        rig.view.EndFilterPreview();
    }
}

TEST(OffscreenRender, AVerticalColumnOnTheCanvasStandsAsPrinted)
{
    constexpr int kCell = 40, kLeft = 50, kTop = 30;
    for (const bool antialias : {true, false}) {
        CMangaEngine doc;
        ASSERT_TRUE(BuildColumnPage(doc, "ＭＳ ゴシック", antialias, kCell, kLeft, kTop));
        CMangaSystem system;
        system.grid.visible = false;
        TSnapSettings snap;
        CMangaView view;
        view.Attach(&doc, &snap, &system);
        view.ResizeViewport(200, 360);
        view.info.SetZoom(1);
        view.ResizeBuffers(200, 360);
        view.info.SetScroll(0, 0);
        view.UpdateViewport(true, false, -1);
        view.Render(nullptr, true, false, false);
        const CImage32& canvas = view.canvasImage;
        const auto ink = [&](int x, int y) {
            x += view.canvasShiftX, y += view.canvasShiftY;
            return x >= 0 && y >= 0 && x < canvas.width && y < canvas.height && DarkInk(canvas.GetPixel(x, y));
        };
        EXPECT_EQ(ColumnFaults("ＭＳ ゴシック", kCell, antialias, ink, kLeft, kTop), "") << antialias;
    }
}

// The worker threads that compose the view in bands share one screened
// preview: a page of halftoned ink, many tiles wide, previews as the view
// shows it at every render, the preview's tiles made anew each time.
TEST(FilterPreview, AHalftonedPagePreviewsInItsDotsAcrossTheBands)
{
    constexpr int kSide = 1024;
    TViewRig rig(800, 800, kSide, kSide);
    CMangaLayer* ink = rig.doc.GetLayer(1);
    for (int y = 0; y < kSide; ++y)
        for (int x = 0; x < kSide; ++x) ink->image8.SetPixel(x, y, static_cast<uint8_t>(40 + (x + y) % 160));
    ink->Update();
    ink->UpdateHalftone();
    rig.doc.SetActiveLayer(1);
    rig.Show(1.0, 0, 0);
    const CImage32 dots(rig.view.backBuffer);
    for (int round = 0; round < 40; ++round) {
        rig.view.BeginFilterPreview();
        rig.view.Render(nullptr, true, false, false);
        int differ = 0;
        for (int i = 0; i < dots.width * dots.height; ++i) differ += dots.pixels[i] != rig.view.backBuffer.pixels[i];
        EXPECT_EQ(differ, 0) << round;
        rig.view.EndFilterPreview();
    }
}

// A vector layer's objects lie where their own positions put them: an offset
// the layer carries (from a hand-edited file) moves them neither in the
// printed page nor on the canvas, so neither in the navigator.
TEST(OffscreenRender, AVectorLayersOffsetMovesNoObject)
{
    CMangaEngine doc;
    ASSERT_TRUE(doc.Reset(256, 128));
    int32_t index = 0;
    CMangaLayer* layer = doc.AddLayerVector(&index);
    CImage32 blue(30, 20);
    blue.Fill(0xFF0000FF);
    CMangaVector* picture = doc.AddVectorObject(layer, 0);
    ASSERT_TRUE(picture->SetImage32(blue, kVectorImage));
    picture->SetPosition(20, 20);
    layer->prop.ofsx = 100;
    layer->prop.ofsy = 50;
    doc.SetThumbnailSize(256, 128);
    ASSERT_EQ(doc.renderScale, 1.0);
    CImage32 printed(256, 128);
    TCompositeOptions options;
    ASSERT_NE(doc.RenderToImage(printed, options, nullptr), 0);
    CMangaView view;
    view.Attach(&doc, nullptr, nullptr);
    CImage32 navigator(256, 128);
    view.RenderDocumentAtZoom(navigator, 1.0);
    EXPECT_EQ(printed.GetPixel(30, 30), 0xFF0000FFu);
    for (const auto& [x, y] : {std::pair{30, 30}, std::pair{130, 80}})
        EXPECT_EQ(navigator.GetPixel(x, y), printed.GetPixel(x, y)) << x << "," << y;
}

TEST(OffscreenRender, DocumentIntoASmallTarget)
{
    CMangaEngine doc;
    EXPECT_TRUE(doc.Reset(4000, 400));
    int32_t at = 0;
    CMangaLayer* layer = doc.AddLayer32(&at);
    for (int y = 0; y < 400; ++y)
        for (int x = 0; x < 2000; ++x) layer->image32.SetPixel(x, y, 0xFF0000FF);
    layer->Update();
    doc.SetThumbnailSize(50, 5);
    CImage32 target(300, 30);
    RenderDocumentImage(doc, target);
    EXPECT_EQ(doc.thumbnail->width, 50);
    EXPECT_EQ(doc.thumbnail->height, 5);
    EXPECT_EQ(target.GetPixel(10, 15), 0xFF0000FFu);
    EXPECT_EQ(target.GetPixel(290, 15), 0xFFFFFFFFu);

    // At 1/100 offsets are placed at the clamped 1/64, the layer drawn from
    // level 6 at 0.64.
    CMangaEngine wide;
    EXPECT_TRUE(wide.Reset(12800, 640));
    CMangaLayer* part = wide.AddLayer32(&at);
    part->prop.ofsx = 6400;
    for (int y = 0; y < 640; ++y)
        for (int x = 0; x < 640; ++x) part->image32.SetPixel(x, y, 0xFF00FF00);
    part->Update();
    CMangaView view;
    view.Attach(&wide, nullptr, nullptr);
    CImage32 small(200, 20);
    view.RenderDocumentAtZoom(small, 0.01);
    EXPECT_EQ(small.GetPixel(99, 2), 0xFFFFFFFFu);
    EXPECT_EQ(small.GetPixel(100, 2), 0xFF00FF00u);
    EXPECT_EQ(small.GetPixel(105, 2), 0xFF00FF00u);
    EXPECT_EQ(small.GetPixel(107, 2), 0xFFFFFFFFu);
}

// The navigator's picture and the other offscreen renders draw a halftoned
// layer from its coverage, not from its dots (which, reduced, beat into
// patches): at each zoom every pixel is the ink of the coverage's level
// for that zoom, each level pixel the mean of the 2 x 2 below it.
TEST(OffscreenRender, AHalftonedLayerShowsItsCoverage)
{
    constexpr int kW = 256, kH = 192;
    CMangaEngine doc;
    ASSERT_TRUE(doc.Reset(kW, kH));
    int32_t at = 0;
    CMangaLayer* ink = doc.AddLayer8(&at);
    ink->prop.color = 0xFF000000;
    const auto coverage = [](int x, int y) { return static_cast<int>((x * 3 + y * 5) % 256); };
    for (int y = 16; y < 176; ++y)
        for (int x = 24; x < 232; ++x) ink->image8.SetPixel(x, y, static_cast<uint8_t>(coverage(x, y)));
    ink->SetHalftone(kHalftoneCircle, 30);
    ink->Update();
    ASSERT_TRUE(ink->ShowsHalftoneDots());
    std::function<int(int, int, int)> level = [&](int k, int x, int y) {
        if (k == 0) return static_cast<int>(ink->image8.GetPixel(x, y));
        int sum = 0;
        for (int j = 0; j < 2; ++j)
            for (int i = 0; i < 2; ++i) sum += level(k - 1, 2 * x + i, 2 * y + j);
        return sum >> 2;
    };
    CMangaView view;
    view.Attach(&doc, nullptr, nullptr);
    for (const int k : {0, 2}) {
        CImage32 picture(kW >> k, kH >> k);
        view.RenderDocumentAtZoom(picture, 1.0 / (1 << k));
        int differ = 0;
        for (int y = 0; y < picture.height; ++y)
            for (int x = 0; x < picture.width; ++x)
                differ += std::abs(255 - static_cast<int>(picture.GetPixel(x, y) & 0xFF) - level(k, x, y)) > 1;
        EXPECT_EQ(differ, 0) << "level " << k;
    }
}

}  // namespace
}  // namespace vorn
