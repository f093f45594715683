#include <gtest/gtest.h>

#include <cstring>

#include "foundation/area_resample.h"
#include "foundation/image_transform.h"
#include "document/manga_engine.h"
#include "document/notify.h"
#include "support/failing_allocation.h"

namespace vorn {
namespace {

TEST(LayerRecord, DefaultsAndBlendOperations)
{
    CMangaLayer layer;
    EXPECT_EQ(layer.kind, kLayer32);
    EXPECT_EQ(layer.prop.mode, 0);
    EXPECT_TRUE(layer.prop.visible);
    EXPECT_EQ(layer.prop.alpha, 255);
    EXPECT_EQ(layer.prop.color, 0xFF000000u);
    EXPECT_EQ(layer.prop.halftoneLine, 60);
    EXPECT_EQ(layer.prop.aa, 0);
    EXPECT_EQ(layer.vectorWidth, 1);
    EXPECT_EQ(layer.histogram[0], 0u);
    EXPECT_FALSE(layer.IsChanged());
    EXPECT_EQ(layer.GetMemorySize(), 0);

    struct Case { uint8_t mode; int op, viewOp; } cases[] = {
        {kLayerNormal, kBlitOver, kBlitMixByAlpha},
        {kLayerMultiply, kBlitMultiplyByAlpha, kBlitMultiplyByAlpha},
        {kLayerAdd, kBlitAddByAlpha, kBlitAddByAlpha},
        {kLayerInverse, kBlitInverse, kBlitInverse},
        {7, kBlitOver, kBlitMixByAlpha},  // an unknown layer mode draws as normal
    };
    for (const Case& c : cases) {
        layer.prop.mode = c.mode;
        EXPECT_EQ(layer.GetBlendOp(), c.op);
        EXPECT_EQ(layer.GetViewBlendOp(), c.viewOp);
    }
}

TEST(LayerRecord, AccessorsOfPositionAndTiles)
{
    CMangaLayer layer;
    EXPECT_TRUE(layer.image32.Resize(600, 400));
    int x = -1, y = -1;
    layer.GetFirstTileCentre(x, y);
    EXPECT_EQ(x, 0);
    EXPECT_EQ(y, 0);
    layer.image32.SetPixel(2 * 128 + 5, 128 + 9, 0xFF000000);
    layer.image32.SetPixel(4 * 128, 2 * 128, 0xFF000000);
    layer.image32.SetPixel(0, 300, 0xFF000000);
    layer.GetFirstTileCentre(x, y);
    EXPECT_EQ(x, 320);
    EXPECT_EQ(y, 192);
    EXPECT_EQ(layer.GetMemorySize(), 196608);

    struct Case { int ox, oy; bool aligned; } cases[] = {
        {-256, 0, true}, {-100, 0, false}, {128, -384, true}, {0, 1, false}};
    for (const Case& c : cases) {
        layer.prop.ofsx = c.ox;
        layer.prop.ofsy = c.oy;
        EXPECT_EQ(layer.IsTileAligned(), c.aligned);
    }
    layer.AddMoveOffset(1.5, 2);
    layer.AddMoveOffset(1, -1);
    EXPECT_EQ(layer.prop.moveX, 2.5);
    EXPECT_EQ(layer.prop.moveY, 1.0);
}

TEST(LayerRecord, MovableAndRotatableFollowTheSelectedObjects)
{
    CMangaEngine doc;
    EXPECT_TRUE(doc.InitDocument(16, 16, kLayerVector));
    CMangaLayer* layer = doc.GetActiveLayer();
    CMangaVector* guide = doc.AddVectorObject(layer, 0);
    guide->prop.kind = kVectorComicGuide;
    EXPECT_FALSE(layer->IsMovable());
    EXPECT_FALSE(layer->IsRotatable());
    CMangaVector* stroke = doc.AddVectorObject(layer, 1);
    stroke->prop.kind = kVectorStroke;
    EXPECT_TRUE(layer->IsMovable());
    EXPECT_TRUE(layer->IsRotatable());
    layer->prop.locked = true;
    EXPECT_FALSE(layer->IsMovable());
    layer->prop.locked = false;
    layer->objects.ClearSelection();  // nothing selected: nothing to move
    EXPECT_FALSE(layer->IsMovable());
    CMangaLayer raster;
    EXPECT_TRUE(raster.IsMovable());
    EXPECT_FALSE(raster.IsRotatable());
}

TEST(LayerRecord, AssignCopiesObjectsAndSelection)
{
    CMangaEngine doc;
    EXPECT_TRUE(doc.InitDocument(16, 16, kLayerVector));
    CMangaLayer* source = doc.GetActiveLayer();
    for (int i = 0; i < 3; ++i) doc.AddVectorObject(source, i)->prop.alpha = static_cast<uint8_t>(10 + i);
    source->objects.SelectOnly(1);
    source->vectorCount = 3;
    CMangaLayer copy;
    copy.serial = 42;
    copy.vectorCount = 5;
    copy.MarkChanged();
    EXPECT_TRUE(copy.Assign(*source, &doc));
    EXPECT_EQ(copy.vectorCount, 3);  // the counter that named the objects
    ASSERT_EQ(copy.objects.count, 3);
    EXPECT_EQ(copy.objects.flags.count, 3);
    EXPECT_EQ(copy.objects.Get(2)->prop.alpha, 12);
    EXPECT_NE(copy.objects.Get(2), source->objects.Get(2));
    EXPECT_EQ(copy.objects.Get(0)->document, &doc);
    EXPECT_FALSE(copy.objects.IsSelected(0));
    EXPECT_TRUE(copy.objects.IsSelected(1));
    EXPECT_FALSE(copy.objects.IsSelected(2));
    // The current object is the source's, so that it stays a selected one.
    EXPECT_EQ(copy.objects.GetCurrentIndex(), 1);

    CMangaLayer paint;
    EXPECT_TRUE(paint.image32.Resize(300, 300));
    paint.image32.SetPixel(299, 299, 0xFF123456);
    paint.prop.moveX = 3.5;
    EXPECT_TRUE(copy.Assign(paint, &doc));
    EXPECT_EQ(copy.kind, kLayer32);
    EXPECT_EQ(copy.serial, 42);
    EXPECT_EQ(copy.vectorCount, 3);
    EXPECT_EQ(copy.prop.moveX, 3.5);
    EXPECT_FALSE(copy.IsChanged());
    EXPECT_EQ(copy.image32.GetPixel(299, 299), 0xFF123456u);
    EXPECT_EQ(copy.image32.CountTiles(), 1);
    EXPECT_EQ(copy.vectorWidth, 300);
}

// A rectangle update leaves the levels of the tiles under it to their
// first reader, who reduces those tiles alone: the level-1 square of a tile
// outside keeps what it held, the changed tile's squares on every level
// below are made afresh, and only they (a planted pixel beside them on
// level 2 stays).
TEST(LayerCaches, UpdateRectRefreshesTheTilesUnderIt)
{
    CMangaEngine doc;
    EXPECT_TRUE(doc.InitDocument(512, 512, kLayer8));
    CMangaLayer* layer = doc.GetActiveLayer();
    for (int y = 0; y < 128; ++y)
        for (int x = 0; x < 128; ++x) layer->image8.SetPixel(x, y, 200);
    layer->image8.SetPixel(130, 0, 100);          // a second tile, outside the rectangle
    layer->mipmap8.levels[1]->SetPixel(65, 0, 7);   // inside the level-1 square of tile (1, 0)
    layer->mipmap8.levels[2]->SetPixel(31, 31, 9);  // inside level 2's square of tile (0, 0)
    layer->mipmap8.levels[2]->SetPixel(40, 40, 9);  // beside it, in level-1 tile (0, 0)
    layer->UpdateRect(0, 0, 128, 126);
    layer->EnsureLevels();
    CImageTile8& level1 = *layer->mipmap8.levels[1];
    EXPECT_EQ(level1.GetPixel(0, 0), 200);
    EXPECT_EQ(level1.GetPixel(63, 63), 200);  // the whole 64 x 64 square (uniform tile)
    EXPECT_EQ(level1.GetPixel(65, 0), 7);     // tile (1, 0) was not in the rectangle
    EXPECT_EQ(layer->mipmap8.levels[2]->GetPixel(31, 31), 200);
    EXPECT_EQ(layer->mipmap8.levels[2]->GetPixel(40, 40), 9);
}

TEST(LayerCaches, HalftoneFollowsTheCoverage)
{
    CMangaEngine doc;
    EXPECT_TRUE(doc.InitDocument(300, 300, kLayer8));
    CMangaLayer* layer = doc.GetActiveLayer();
    doc.dpi = 100;  // keeps the coarsest screen small
    layer->SetHalftone(kHalftoneCircle, 3);
    EXPECT_EQ(layer->prop.halftoneLine, 5);
    doc.dpi = 600;
    layer->SetHalftone(kHalftoneCircle, 60);
    for (int y = 0; y < 300; ++y)
        for (int x = 0; x < 300; x += 3) layer->image8.SetPixel(x, y, static_cast<uint8_t>(x + y));
    layer->UpdateRect(0, 0, 300, 300);
    const CHalftoneData& screen = layer->halftone;
    for (int y = 0; y < 300; y += 5)
        for (int x = 0; x < 300; ++x)
            ASSERT_EQ(layer->image1.GetPixel(x, y),
                      screen.tilePatterns[layer->image8.GetPixel(x, y)].GetPixel(x % 14, y % 14)) << x << "," << y;

    // An emptied tile loses its dots at the next rendering of its area.
    layer->image8.FreeTile(1, 1);
    ASSERT_NE(layer->image1.PeekTile(1, 1), nullptr);
    layer->RenderHalftoneRect(128, 128, 1, 1);
    EXPECT_EQ(layer->image1.PeekTile(1, 1), nullptr);

    layer->SetHalftone(kHalftoneNone, 60);
    layer->UpdateHalftone();
    EXPECT_EQ(layer->image1.CountTiles(), 0);
    EXPECT_FALSE(layer->halftone.HasPatterns());
}

TEST(LayerCaches, HalftoneAtAnImpossibleResolutionDrawsTheCoverage)
{
    CMangaEngine doc;
    EXPECT_TRUE(doc.InitDocument(16, 16, kLayer8));
    doc.dpi = 0;
    CMangaLayer* layer = doc.GetActiveLayer();
    layer->image8.SetPixel(1, 1, 255);
    layer->SetHalftone(kHalftoneCircle, 60);
    layer->UpdateHalftone();
    EXPECT_EQ(layer->prop.halftoneType, kHalftoneCircle);
    EXPECT_FALSE(layer->halftone.HasPatterns());
    CImage32 target(16, 16);
    doc.RenderToImage(target, TCompositeOptions(), nullptr);
    EXPECT_EQ(target.GetPixel(1, 1), 0xFF000000u);
}

// The halftone's screen and dots are caches that memory may lack: made
// while it ran out (a new screen, as the halftone dialog commits it; a new
// resolution, as undoing a resolution change gives; a rendering or the
// rectangle of a stroke whose tiles find no room), they are made again at
// the next draw, which equals that of a layer that never lacked memory.
TEST(LayerCaches, AHalftoneMadeWithoutMemoryIsMadeAgainAtTheNextDraw)
{
    constexpr size_t kAboveThePatterns = 1024;  // a tile of dots takes 2048 bytes
    const struct {
        const char* name;
        size_t floor;
        void (*change)(CMangaEngine& doc, CMangaLayer& layer);
    } cases[] = {
        {"new screen", 0,
         [](CMangaEngine&, CMangaLayer& l) {
             l.SetHalftone(kHalftoneCircle, 85);
             l.UpdateHalftone();
         }},
        {"new screen, no room for dots", kAboveThePatterns,
         [](CMangaEngine&, CMangaLayer& l) {
             l.SetHalftone(kHalftoneCircle, 85);
             l.UpdateHalftone();
         }},
        {"new resolution", 0,
         [](CMangaEngine& doc, CMangaLayer&) {
             doc.dpi = 300;
             doc.RefreshForResolution();
         }},
        {"stroke into an empty tile", kAboveThePatterns,
         [](CMangaEngine&, CMangaLayer& l) { l.UpdateRect(200, 200, 60, 60); }},
    };
    auto build = [](CMangaEngine& doc) {
        EXPECT_TRUE(doc.InitDocument(300, 300, kLayer8));
        doc.dpi = 600;
        CMangaLayer* layer = doc.GetActiveLayer();
        for (int y = 0; y < 120; ++y)
            for (int x = 0; x < 300; ++x) layer->image8.SetPixel(x, y, static_cast<uint8_t>(x + y));
        layer->SetHalftone(kHalftoneCircle, 60);
        layer->Update();
        for (int y = 200; y < 260; ++y)
            for (int x = 200; x < 260; ++x) layer->image8.SetPixel(x, y, 140);  // shown after the stroke's update
        return layer;
    };
    auto drawn = [](CMangaEngine& doc) {
        CImage32 page(doc.width, doc.height);
        doc.RenderToImage(page, TCompositeOptions(), nullptr);
        return std::vector<TBpp32>(page.pixels, page.pixels + static_cast<size_t>(page.width) * page.height);
    };
    for (const auto& c : cases) {
        CMangaEngine plenty, short_;
        c.change(plenty, *build(plenty));
        CMangaLayer& layer = *build(short_);
        {
            CFailingAllocation fail(0, c.floor);
            c.change(short_, layer);
        }
        EXPECT_TRUE(drawn(short_) == drawn(plenty)) << c.name;
        EXPECT_EQ(layer.image1.CountTiles(), plenty.GetActiveLayer()->image1.CountTiles()) << c.name;
    }
}

// Paints a rectangle of the layer's image with a pattern that varies in
// value and alpha, seeded so that two paintings differ.
void PaintPattern(CMangaLayer& layer, int x0, int y0, int w, int h, int seed)
{
    for (int y = y0; y < y0 + h; ++y)
        for (int x = x0; x < x0 + w; ++x) {
            const uint32_t v = static_cast<uint32_t>((x * 7 + y * 3 + seed) % 256);
            if (layer.kind == kLayer32) layer.image32.SetPixel(x, y, (v << 24) | (v * 0x00010203u & 0x00FFFFFFu));
            if (layer.kind == kLayer8) layer.image8.SetPixel(x, y, static_cast<uint8_t>(v));
            if (layer.kind == kLayer1) layer.image1.SetPixel(x, y, v > 100 ? 1 : 0);
        }
}

template <class TTiled>
void AppendPixels(std::vector<uint32_t>& out, const TTiled& image)
{
    out.push_back(static_cast<uint32_t>(image.width));
    out.push_back(static_cast<uint32_t>(image.height));
    for (int y = 0; y < image.height; ++y)
        for (int x = 0; x < image.width; ++x) out.push_back(image.GetPixel(x, y));
}

// Every mip level of every chain of a layer and its thumbnails.
std::vector<uint32_t> DerivedPixels(const CMangaLayer& l)
{
    std::vector<uint32_t> out;
    for (int k = 1; k <= 7; ++k) {
        AppendPixels(out, *l.mipmap32.levels[k]);
        AppendPixels(out, *l.mipmap8.levels[k]);
        AppendPixels(out, *l.mipmap1.levels[k]);
    }
    AppendPixels(out, l.thumbnail32);
    AppendPixels(out, l.thumbnail8);
    return out;
}

// The raster layer kinds whose levels and thumbnail may be left stale.
struct TCacheCase {
    const char* name;
    uint8_t kind;
    bool screened;
};
constexpr TCacheCase kCacheCases[] = {
    {"32-bit", kLayer32, false}, {"8-bit", kLayer8, false}, {"screened", kLayer8, true}, {"1-bit", kLayer1, false}};

// A new layer of the case's kind on a document at 600 dpi.
CMangaLayer* AddCaseLayer(CMangaEngine& doc, const TCacheCase& c)
{
    CMangaLayer* l = c.kind == kLayer32 ? doc.AddLayer32(nullptr)
                     : c.kind == kLayer8 ? doc.AddLayer8(nullptr)
                                         : doc.AddLayer1(nullptr);
    if (c.screened) l->SetHalftone(kHalftoneCircle, 60);
    return l;
}

// Levels and thumbnail left stale by a refresh and built on first use equal
// those built before every change: after the refresh, after edits made
// while stale (a large and a small rectangle), and after edits once built.
TEST(LayerCaches, LevelsBuiltOnFirstUseEqualLevelsKeptUpToDate)
{
    for (const TCacheCase& c : kCacheCases) {
        CMangaEngine doc;
        ASSERT_TRUE(doc.InitDocument(700, 500, c.kind));
        doc.dpi = 600;
        auto make = [&] {
            CMangaLayer* l = AddCaseLayer(doc, c);
            PaintPattern(*l, 30, 20, 600, 440, 0);
            l->Update();
            return l;
        };
        auto edit = [](CMangaLayer& l, int seed) {
            PaintPattern(l, 150, 61, 271, 240, seed);
            l.UpdateRect(150, 61, 271, 240);
            PaintPattern(l, 301, 77, 9, 13, seed + 1);
            l.UpdateRect(301, 77, 9, 13);
        };
        CMangaLayer& eager = *make();
        eager.EnsureLevels();
        eager.EnsureThumbnail();
        CMangaLayer& lazy = *make();
        EXPECT_TRUE(lazy.mipmap32.IsStale() || lazy.mipmap8.IsStale() || lazy.mipmap1.IsStale()) << c.name;
        EXPECT_EQ(lazy.mipmap32.levels[1]->CountTiles() + lazy.mipmap8.levels[1]->CountTiles() +
                      lazy.mipmap1.levels[1]->CountTiles(),
                  0)
            << c.name << ": stale levels hold no pixels";

        edit(eager, 90);
        edit(lazy, 90);
        eager.EnsureLevels();
        lazy.EnsureLevels();
        lazy.EnsureThumbnail();
        EXPECT_TRUE(DerivedPixels(eager) == DerivedPixels(lazy)) << c.name << ", edited while stale";

        edit(eager, 170);
        edit(lazy, 170);
        eager.EnsureLevels();
        lazy.EnsureLevels();
        EXPECT_TRUE(DerivedPixels(eager) == DerivedPixels(lazy)) << c.name << ", edited once built";

        // A copy keeps the state: a stale copy builds the same levels.
        lazy.Update();
        std::unique_ptr<CMangaLayer> copy = CopyLayer(lazy);
        ASSERT_NE(copy, nullptr);
        copy->EnsureLevels();
        copy->EnsureThumbnail();
        eager.Update();
        eager.EnsureLevels();
        eager.EnsureThumbnail();
        EXPECT_TRUE(DerivedPixels(eager) == DerivedPixels(*copy)) << c.name << ", copied while stale";
    }
}

// What is read of a layer of the case's kind besides its image: the levels
// of its chain (and the halftone with its levels) and its thumbnail.
std::vector<uint32_t> ReadPixels(const CMangaLayer& l, const TCacheCase& c)
{
    std::vector<uint32_t> out;
    if (c.screened) AppendPixels(out, l.image1);
    for (int k = 1; k <= 7; ++k) {
        if (c.kind == kLayer32) AppendPixels(out, *l.mipmap32.levels[k]);
        if (c.kind == kLayer8) AppendPixels(out, *l.mipmap8.levels[k]);
        if (c.kind == kLayer1 || c.screened) AppendPixels(out, *l.mipmap1.levels[k]);
    }
    if (c.kind == kLayer32) {
        AppendPixels(out, l.thumbnail32);
    } else {
        AppendPixels(out, l.thumbnail8);
    }
    return out;
}

// A canvas turn leaves a raster layer's levels and thumbnail stale, however
// built they were; built on first use they equal those of a layer made
// afresh from the turned pixels.
TEST(LayerCaches, LevelsLeftStaleByACanvasTurnEqualFreshOnes)
{
    for (const TCacheCase& c : kCacheCases) {
        for (int op : {kTurnRight, kTurnLeft, kTurnMirror, kTurnUpsideDown, kTurnHalf}) {
            SCOPED_TRACE(testing::Message() << c.name << ", turn " << op);
            CMangaEngine doc;
            ASSERT_TRUE(doc.InitDocument(420, 300, c.kind));
            doc.dpi = 600;
            CMangaLayer& turned = *AddCaseLayer(doc, c);
            PaintPattern(turned, 30, 20, 370, 260, 0);
            turned.Update();
            turned.EnsureLevels();
            turned.EnsureThumbnail();
            ASSERT_TRUE(doc.RotateCanvas(op, nullptr));
            EXPECT_EQ(turned.mipmap32.levels[1]->CountTiles() + turned.mipmap8.levels[1]->CountTiles() +
                          turned.mipmap1.levels[1]->CountTiles(),
                      0)
                << "no level is built before it is read";

            CMangaEngine freshDoc;
            ASSERT_TRUE(freshDoc.InitDocument(doc.width, doc.height, c.kind));
            freshDoc.dpi = 600;
            CMangaLayer& fresh = *AddCaseLayer(freshDoc, c);
            const bool copied = c.kind == kLayer32  ? fresh.image32.CopyFrom(turned.image32)
                                : c.kind == kLayer8 ? fresh.image8.CopyFrom(turned.image8)
                                                    : fresh.image1.CopyFrom(turned.image1);
            ASSERT_TRUE(copied);
            fresh.Update();
            for (CMangaLayer* l : {&turned, &fresh}) {
                l->EnsureLevels();
                l->EnsureThumbnail();
            }
            EXPECT_TRUE(ReadPixels(turned, c) == ReadPixels(fresh, c));
        }
    }
}

TEST(LayerThumbnails, SizesFitTheLayerAspect)
{
    struct Case { int w, h, tw, th; } cases[] = {{1000, 500, 50, 25}, {500, 1000, 25, 50}, {50, 50, 50, 50}};
    for (const Case& c : cases) {
        CMangaLayer layer;
        EXPECT_TRUE(layer.image32.Resize(c.w, c.h));
        layer.ResizeThumbnail();
        EXPECT_EQ(layer.thumbnail32.width, c.tw);
        EXPECT_EQ(layer.thumbnail32.height, c.th);
        EXPECT_EQ(layer.thumbnail8.width, c.tw);
    }
}

TEST(LayerThumbnails, AreaResamplingWeightsColourByAlpha)
{
    CImageTile32 source;
    EXPECT_TRUE(source.Resize(2, 1));
    source.SetPixel(0, 0, 0xFFFF0000);
    CImage32 target(1, 1);
    ResampleFromTile32Rect(target, source, 0, 0, 1, 1, kResampleArea, nullptr);
    EXPECT_EQ(target.GetPixel(0, 0), 0x7FFF0000u);

    // Enlarging by more than two takes nearest pixels whatever the mode.
    CImageTile8 small;
    EXPECT_TRUE(small.Resize(10, 10));
    small.SetPixel(3, 4, 90);
    CImageTile8 large;
    EXPECT_TRUE(large.Resize(25, 25));
    ResampleFromTileRect8(large, small, 0, 0, 25, 25, kResampleArea, nullptr);
    EXPECT_EQ(large.GetPixel(8, 11), 90);  // source (8 x 0.4, 11 x 0.4) in 16.16 steps
    EXPECT_EQ(large.GetPixel(7, 11), 0);

    // A set bit is full coverage; halving four bits of which two are set gives half.
    CImageTile1 bits;
    EXPECT_TRUE(bits.Resize(2, 2));
    bits.SetPixel(0, 0, 1);
    bits.SetPixel(1, 1, 1);
    CImage8 grey(1, 1);
    ResampleFromTile1Rect(grey, bits, 0, 0, 1, 1, kResampleArea, nullptr);
    EXPECT_EQ(grey.GetPixel(0, 0), 127);
}

TEST(LayerThumbnails, ThumbnailsOfEveryDepth)
{
    CMangaEngine doc;
    EXPECT_TRUE(doc.InitDocument(1000, 500, kLayer8));
    CMangaLayer* ink = doc.GetActiveLayer();
    for (int y = 0; y < 500; ++y)
        for (int x = 0; x < 500; ++x) ink->image8.SetPixel(x, y, 255);
    ink->Update();
    ink->EnsureThumbnail();
    EXPECT_EQ(ink->thumbnail8.GetPixel(10, 10), 255);
    EXPECT_EQ(ink->thumbnail8.GetPixel(40, 10), 0);

    CMangaLayer* bits = doc.AddLayer1(nullptr);
    for (int x = 0; x < 1000; ++x) bits->image1.SetPixel(x, 0, 1);
    bits->UpdateRect(0, 0, 1000, 1);
    EXPECT_GT(bits->thumbnail8.GetPixel(25, 0), 0);
    EXPECT_EQ(bits->thumbnail8.GetPixel(25, 5), 0);
}

// Memory runs out at each allocation of a canvas turn in turn, the new
// thumbnails' included: read afterwards, the thumbnail is that of the layer
// as it stands, at its size, not an empty one kept until the next change
// of the whole layer.
TEST(LayerThumbnails, ThumbnailsMemoryLackedForAreDrawnAtTheirNextReading)
{
    bool turned = false;
    for (int allowed = 0; allowed < 400 && !turned; ++allowed) {
        CMangaEngine doc;
        ASSERT_TRUE(doc.InitDocument(1000, 500, kLayer8));
        CMangaLayer* ink = doc.GetActiveLayer();
        for (int y = 0; y < 500; ++y)
            for (int x = 0; x < 300; ++x) ink->image8.SetPixel(x, y, 255);
        ink->Update();
        {
            CFailingAllocation fail(allowed);
            turned = doc.RotateCanvas(kTurnRight, nullptr);
        }
        ink->EnsureThumbnail();
        NRECT fit;
        FitAspect(kThumbnailBox, kThumbnailBox, ink->GetWidth(), ink->GetHeight(), fit);
        CImage32 expected32(fit.width, fit.height);
        CImage8 expected8(fit.width, fit.height);
        ink->DrawThumbnail(expected32, expected8);
        ASSERT_EQ(ink->thumbnail8.width, fit.width) << allowed;
        ASSERT_NE(ink->thumbnail8.pixels, nullptr) << allowed;
        EXPECT_EQ(std::memcmp(ink->thumbnail8.pixels, expected8.pixels, expected8.BufferBytes()), 0) << allowed;
    }
    EXPECT_TRUE(turned);
}

// Ink written across two tiles, up to the last columns of the second, of
// a layer whose thumbnail is drawn from level 2 (ten level pixels a
// thumbnail pixel): the thumbnail pixel whose footprint begins in those
// columns changes too. After the change the thumbnail is what a whole
// drawing gives.
TEST(LayerThumbnails, ARectangleRedrawsEveryThumbnailPixelReadingIt)
{
    const NRECT kInk[] = {NRECT(600, 100, 168, 50), NRECT(100, 600, 50, 168)};
    for (uint8_t kind : {kLayer32, kLayer8, kLayer1}) {
        for (const NRECT& ink : kInk) {
            CMangaEngine doc;
            ASSERT_TRUE(doc.InitDocument(2000, 2000, kind));
            CMangaLayer* layer = doc.GetActiveLayer();
            layer->EnsureThumbnail();
            for (int y = ink.y; y < ink.y + ink.height; ++y)
                for (int x = ink.x; x < ink.x + ink.width; ++x) {
                    layer->image32.SetPixel(x, y, 0xFF000000u);
                    layer->image8.SetPixel(x, y, 255);
                    layer->image1.SetPixel(x, y, 1);
                }
            NotifyLayerRectChanged(&doc, layer, ink.x, ink.y, ink.width, ink.height);
            layer->EnsureThumbnail();
            CImage32 whole32(layer->thumbnail32.width, layer->thumbnail32.height);
            CImage8 whole8(layer->thumbnail8.width, layer->thumbnail8.height);
            whole32.Fill(0);
            whole8.Fill(0);
            layer->DrawThumbnail(whole32, whole8);
            const bool same = kind == kLayer32
                                  ? std::memcmp(whole32.pixels, layer->thumbnail32.pixels, whole32.BufferBytes()) == 0
                                  : std::memcmp(whole8.pixels, layer->thumbnail8.pixels, whole8.BufferBytes()) == 0;
            EXPECT_TRUE(same) << "kind " << int(kind) << ", ink at " << ink.x << "," << ink.y;
        }
    }
}

TEST(LayerHistograms, CountPresentTiles)
{
    CMangaLayer ink;
    ink.kind = kLayer8;
    EXPECT_TRUE(ink.image8.Resize(300, 300));
    for (int y = 0; y < 128; ++y)
        for (int x = 0; x < 128; ++x) ink.image8.SetPixel(x, y, 200);
    ink.MarkChanged();
    ink.UpdateHistogram();
    EXPECT_FALSE(ink.IsChanged());
    EXPECT_EQ(ink.histogram[200], 16384u);
    EXPECT_EQ(ink.histogram[0], 0u);

    CMangaLayer colour;
    EXPECT_TRUE(colour.image32.Resize(10, 10));
    colour.image32.SetPixel(1, 1, 0xFF102030);
    colour.UpdateHistogram();
    EXPECT_EQ(colour.histogram[16] + colour.histogram[32] + colour.histogram[48], 3u);
    EXPECT_EQ(colour.histogramR[16], 1u);
    EXPECT_EQ(colour.histogramG[32], 1u);
    EXPECT_EQ(colour.histogramB[48], 1u);
    EXPECT_EQ(colour.histogram[0], 0u);
}

TEST(LayerThumbnails, VectorImageWithoutVisibleObjectsIsEmpty)
{
    CMangaEngine doc;
    EXPECT_TRUE(doc.InitDocument(400, 200, kLayerVector));
    doc.SetThumbnailSize(100, 50);
    CMangaLayer* layer = doc.GetActiveLayer();
    CMangaVector* rect = doc.AddVectorObject(layer, 0);
    rect->prop.kind = kVectorRect;
    rect->box.Set(0, 0, 200, 200);
    rect->prop.visible = false;
    layer->ResizeThumbnail();
    layer->UpdateVectorImage();
    EXPECT_TRUE(layer->vectorImage.IsAll(0));
    EXPECT_TRUE(layer->thumbnail32.IsAll(0));
    rect->prop.visible = true;
    layer->Update();
    EXPECT_EQ(layer->vectorImage.GetPixel(10, 10), 0xFF000000u);
    EXPECT_EQ(AlphaOf(layer->thumbnail32.GetPixel(5, 5)), 255);
    EXPECT_EQ(layer->thumbnail32.GetPixel(45, 5), 0u);
}

}  // namespace
}  // namespace vorn

