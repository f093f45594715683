#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <vector>

#include "document/manga_engine.h"
#include "foundation/engine_env.h"
#include "support/failing_allocation.h"

namespace vorn {
namespace {

// Pins the blends to their exact scalar forms for the life of a test.
class CScalarBlends {
public:
    CScalarBlends() : saved_(GetEngineEnv().cpuLevel) { GetEngineEnv().cpuLevel = 0; }
    ~CScalarBlends() { GetEngineEnv().cpuLevel = saved_; }

private:
    int32_t saved_;
};

// A one-row canvas where each column shows one kind of layer: blend modes,
// opacity, layer colour, depths, offsets, hidden layers and halftones.
class CompositeStack : public ::testing::Test {
protected:
    void SetUp() override
    {
        EXPECT_TRUE(doc.InitDocument(kWidth, 1, kLayer32));
        CMangaLayer* base = doc.GetActiveLayer();
        base->image32.SetPixel(0, 0, 0xFFFF0000);
        base->image32.SetPixel(4, 0, 0xFF804020);
        base->image32.SetPixel(5, 0, 0xFF202020);
        base->image32.SetPixel(6, 0, 0xFF0A141E);

        CMangaLayer* half = doc.AddLayer32(nullptr);
        half->prop.alpha = 128;
        half->image32.SetPixel(1, 0, 0xFFFF0000);

        CMangaLayer* ink8 = doc.AddLayer8(nullptr);
        ink8->prop.color = 0xFFFF0000;
        ink8->image8.SetPixel(2, 0, 128);

        CMangaLayer* ink1 = doc.AddLayer1(nullptr);
        ink1->prop.color = 0xFF0000FF;
        ink1->prop.ofsx = 2;
        ink1->image1.SetPixel(1, 0, 1);  // canvas x = 3

        AddColourLayer(kLayerMultiply, 4, 0xFF808080);
        AddColourLayer(kLayerAdd, 5, 0xFF101010);
        AddColourLayer(kLayerInverse, 6, 0xFF000000);
        AddColourLayer(kLayerNormal, 7, 0xFF00FF00)->prop.visible = false;

        CMangaLayer* screen = doc.AddLayer8(nullptr);
        screen->image8.SetPixel(8, 0, 128);
        screen->SetHalftone(kHalftoneCircle, 60);
        screen->UpdateHalftone();
    }
    CMangaLayer* AddColourLayer(uint8_t mode, int x, TBpp32 colour)
    {
        CMangaLayer* layer = doc.AddLayer32(nullptr);
        layer->prop.mode = mode;
        layer->image32.SetPixel(x, 0, colour);
        return layer;
    }

    std::vector<TBpp32> RenderRow(const TCompositeOptions& options)
    {
        CImage32 target(kWidth, 1);
        EXPECT_EQ(doc.RenderToImage(target, options, nullptr), 1);
        return std::vector<TBpp32>(target.pixels, target.pixels + kWidth);
    }

    static constexpr int kWidth = 9;
    CScalarBlends scalar;
    CMangaEngine doc;
};

TEST_F(CompositeStack, ExactPixelsOfEveryLayerKind)
{
    const std::vector<TBpp32> expected = {
        0xFFFF0000,  // 32-bit normal, opaque
        0xFFFF7E7E,  // 32-bit normal at layer opacity 128 over white
        0xFFFF7F7F,  // 8-bit coverage 128 in red
        0xFF0000FF,  // 1-bit ink in blue, through the layer offset
        0xFF402010,  // multiply by grey 128
        0xFF303030,  // add 16
        0xFFF5EBE1,  // inverse by opaque black
        0xFFFFFFFF,  // hidden layer
        0xFFFFFFFF,  // halftone cell left empty at coverage 128
    };
    EXPECT_EQ(RenderRow(TCompositeOptions()), expected);

    TCompositeOptions smooth;
    smooth.ignoreHalftone = true;
    EXPECT_EQ(RenderRow(smooth)[8], 0xFF7F7F7Fu);
}

TEST_F(CompositeStack, BandTileRowAndPixelPathsAgree)
{
    TCompositeOptions options;
    options.ignoreHalftone = true;
    const std::vector<TBpp32> plain = RenderRow(options);

    CImageTile32 tiled;
    EXPECT_TRUE(tiled.Resize(kWidth, 1));
    ASSERT_EQ(doc.RenderToTileImage(tiled, options, 0, 1, nullptr), 1);
    const TBpp32* row = doc.GetCompositeRow(0);
    ASSERT_NE(row, nullptr);
    for (int x = 0; x < kWidth; ++x) {
        EXPECT_EQ(tiled.GetPixel(x, 0), plain[x]) << x;
        EXPECT_EQ(row[x], plain[x]) << x;
        EXPECT_EQ(doc.GetCompositePixel(x, 0), plain[x]) << x;
        EXPECT_EQ(doc.GetRenderedPixel(x, 0), plain[x]) << x;
    }
}

TEST_F(CompositeStack, LayerColoursBecomeBlackOrWhite)
{
    EXPECT_EQ(CMangaEngine::ToBlackOrWhite(0xFF808080), 0xFFFFFFFFu);
    EXPECT_EQ(CMangaEngine::ToBlackOrWhite(0xFF7F7F7F), 0xFF000000u);
    TCompositeOptions options;
    options.ignoreLayerColor = true;
    const std::vector<TBpp32> row = RenderRow(options);
    EXPECT_EQ(row[2], 0xFF7F7F7Fu);  // red ink drawn black
    EXPECT_EQ(row[3], 0xFF000000u);
}

TEST_F(CompositeStack, HiddenStackAndTransparentBackground)
{
    for (int32_t i = 0; i < doc.layers.count; ++i) doc.GetLayer(i)->prop.visible = false;
    TCompositeOptions options;
    options.background = 0xFF123456;
    for (TBpp32 p : RenderRow(options)) EXPECT_EQ(p, 0xFF123456u);

    options.background = 0;
    CImageTile32 tiled;
    EXPECT_TRUE(tiled.Resize(kWidth, 1));
    doc.RenderToTileImage(tiled, options, 0, 1, nullptr);
    EXPECT_EQ(tiled.CountTiles(), 0);
    CImageTile8 ink;
    EXPECT_TRUE(ink.Resize(kWidth, 1));
    doc.RenderToTileImage8(ink, options, 0, 1, nullptr);
    EXPECT_EQ(ink.CountTiles(), 0);
}

TEST_F(CompositeStack, ColourQueries)
{
    EXPECT_EQ(doc.GetColorAt(-1, 0), 0xFFFFFFFFu);
    EXPECT_EQ(doc.GetColorAt(kWidth, 0), 0xFFFFFFFFu);
    EXPECT_EQ(doc.GetColorAt(0, 0), 0xFFFF0000u);
    EXPECT_EQ(doc.GetColorAt(3, 0), 0xFF0000FFu);
    EXPECT_EQ(doc.GetColorAt(7, 0), 0xFFFFFFFFu);   // hidden
    EXPECT_EQ(doc.GetColorAt(6, 0), 0xFF0A141Eu);   // the inverse layer is left out

    std::vector<int> picked;
    EXPECT_TRUE(doc.GetLayersAt(3, 0, picked));
    EXPECT_EQ(picked, std::vector<int>{3});
    picked.clear();
    EXPECT_FALSE(doc.GetLayersAt(7, 0, picked));  // only a hidden layer there
    EXPECT_FALSE(doc.GetLayersAt(0, 5, picked));
}

TEST_F(CompositeStack, RendersRefuseWhileBusy)
{
    SetEngineBusy(true);
    CImage32 target(kWidth, 1);
    target.Fill(0x12345678);
    EXPECT_EQ(doc.RenderToImage(target, TCompositeOptions(), nullptr), 0);
    EXPECT_EQ(target.GetPixel(0, 0), 0x12345678u);
    CImageTile32 tiled;
    EXPECT_TRUE(tiled.Resize(kWidth, 1));
    EXPECT_EQ(doc.RenderToTileImage(tiled, TCompositeOptions(), 0, 1, nullptr), 0);
    SetEngineBusy(false);
    EXPECT_EQ(doc.RenderToImage(target, TCompositeOptions(), nullptr), 1);
    EXPECT_FALSE(IsEngineBusy());
}

// A rectangle object `side` pixels square at the page's corner, on the
// given vector layer.
CMangaVector* AddCornerRect(CMangaEngine& doc, CMangaLayer* layer, int side)
{
    CMangaVector* rect = doc.AddVectorObject(layer, 0);
    rect->prop.kind = kVectorRect;
    rect->box.Set(0, 0, side, side);
    return rect;
}

// An export flattens into a plain image it made beforehand: a render that
// cannot have its band, or the picture of a vector layer, fails instead of
// leaving that image unwritten or the layer out.
TEST(Composite, AWholeRenderWithoutMemoryFails)
{
    CMangaEngine doc;
    EXPECT_TRUE(doc.InitDocument(8, 300, kLayerVector));
    AddCornerRect(doc, doc.GetActiveLayer(), 8);
    CImage32 target(8, 300);
    const size_t bandBytes = 8 * kCompositeBandRows * sizeof(TBpp32);
    for (int allowed : {0, 1}) {
        CFailingAllocation exhausted(allowed, bandBytes);
        EXPECT_EQ(doc.RenderToImage(target, TCompositeOptions(), nullptr), 0) << allowed;
    }
    EXPECT_FALSE(IsEngineBusy());
    ASSERT_EQ(doc.RenderToImage(target, TCompositeOptions(), nullptr), 1);
    EXPECT_EQ(target.GetPixel(4, 4), 0xFF000000u);

    // The tiled renders, when a tile of their band or of the target finds
    // no memory.
    CImageTile32 tiled;
    CImageTile8 ink;
    EXPECT_TRUE(tiled.Resize(8, 300));
    EXPECT_TRUE(ink.Resize(8, 300));
    for (int allowed : {0, 1, 2, 3}) {
        CFailingAllocation exhausted(allowed, CImageTile32::kTileBytes / 4);
        EXPECT_EQ(doc.RenderToTileImage(tiled, TCompositeOptions(), 0, 300, nullptr), 0) << allowed;
        EXPECT_EQ(doc.RenderToTileImage8(ink, TCompositeOptions(), 0, 300, nullptr), 0) << allowed;
    }
}

// A layer whose image reaches past the canvas and lies partly off it.
TEST(Composite, LayerOffsetsAndTileEdges)
{
    CMangaEngine doc;
    EXPECT_TRUE(doc.InitDocument(300, 300, kLayer32));
    CMangaLayer* layer = doc.GetActiveLayer();
    layer->prop.ofsx = -100;
    layer->prop.ofsy = 150;
    for (int y = 0; y < 300; y += 7)
        for (int x = 0; x < 300; x += 5) layer->image32.SetPixel(x, y, 0xFF000000 | (x * 300 + y));
    CImage32 target(300, 300);
    doc.RenderToImage(target, TCompositeOptions(), nullptr);
    for (int y = 0; y < 300; ++y) {
        for (int x = 0; x < 300; ++x) {
            int lx = x + 100, ly = y - 150;
            TBpp32 source = layer->image32.GetPixel(lx, ly);
            ASSERT_EQ(target.GetPixel(x, y), source ? source : 0xFFFFFFFFu) << x << "," << y;
        }
    }
}

// Offsets a damaged document may carry, as far as 32 bits go: the pixel
// queries find nothing there instead of computing past the integer range.
TEST(Composite, PixelQueriesOverLayersAtTheIntegerLimits)
{
    CMangaEngine doc;
    EXPECT_TRUE(doc.InitDocument(8, 8, kLayer32));
    CMangaLayer* far = doc.GetActiveLayer();
    far->image32.Fill(0xFF000000);
    CMangaLayer* near = doc.AddLayer1(nullptr);
    near->image1.SetPixel(7, 7, 1);
    for (int32_t offset : {INT32_MIN, INT32_MAX}) {
        far->prop.ofsx = near->prop.ofsx = offset;
        far->prop.ofsy = near->prop.ofsy = offset;
        EXPECT_EQ(doc.GetColorAt(7, 7), 0xFFFFFFFFu) << offset;
        std::vector<int> picked;
        EXPECT_FALSE(doc.GetLayersAt(7, 7, picked)) << offset;
    }
}

// Every flattening (JPEG, TGA, the PSD merged image, the eyedropper) shows a
// vector layer as the view and the tiled renders do.
TEST(Composite, VectorLayerOpacityAppliesInBothBands)
{
    CScalarBlends scalar;
    CMangaEngine doc;
    EXPECT_TRUE(doc.InitDocument(4, 4, kLayerVector));
    CMangaLayer* layer = doc.GetActiveLayer();
    layer->prop.alpha = 128;
    CMangaVector* rect = AddCornerRect(doc, layer, 4);

    CImage32 band(4, 4);
    doc.RenderBand(band, TCompositeOptions(), 0, 0);
    EXPECT_EQ(band.GetPixel(1, 1), 0xFF7E7E7Eu);
    CImageTile32 tiled;
    EXPECT_TRUE(tiled.Resize(4, 4));
    doc.RenderBandTiled(tiled, TCompositeOptions(), 0, 0);
    EXPECT_EQ(tiled.GetPixel(1, 1), 0xFF7E7E7Eu);

    // The layer pick finds an object even when it is hidden.
    rect->prop.visible = false;
    std::vector<int> picked;
    EXPECT_TRUE(doc.GetLayersAt(2, 2, picked));
}

TEST(Composite, PrintBandsAndBandSelection)
{
    using TBand = CMangaEngine::TPrintBand;
    struct Case { int height, band; bool more; } cases[] = {
        {512, 0, true}, {512, 1, true}, {512, 2, true}, {512, 3, false}, {500, 1, true}, {500, 2, false},
    };
    for (const Case& c : cases) {
        CMangaEngine doc;
        EXPECT_TRUE(doc.InitDocument(8, c.height, kLayer32));
        CImageTile32 band;
        EXPECT_EQ(doc.RenderPrintBand(band, c.band, TCompositeOptions()), c.more ? TBand::kRendered : TBand::kPastEnd)
            << c.height << " " << c.band;
        EXPECT_EQ(band.width, 8);
        EXPECT_EQ(band.height, 256);
    }

    // Which 256-row bands a partial render draws: those meeting y .. y + h - 1,
    // with the band test 256 b + 256 >= y.
    CMangaEngine doc;
    EXPECT_TRUE(doc.InitDocument(8, 768, kLayer32));
    TCompositeOptions options;
    options.background = 0;
    for (int b = 0; b < 3; ++b) doc.GetActiveLayer()->image32.SetPixel(0, 256 * b + 10, 0xFF000000);
    struct Span { int y, h; bool bands[3]; } spans[] = {
        {300, 10, {false, true, false}}, {256, 10, {true, true, false}}};
    for (const Span& s : spans) {
        CImageTile32 target;
        EXPECT_TRUE(target.Resize(8, 768));
        doc.RenderToTileImage(target, options, s.y, s.h, nullptr);
        for (int b = 0; b < 3; ++b) EXPECT_EQ(target.GetPixel(0, 256 * b + 10) != 0, s.bands[b]) << s.y << " " << b;
    }
}

// The pixel-reading tools' caches keep nothing rendered without a layer
// whose picture found no memory: the read answers nothing, and the next one
// renders again and finds the layer.
TEST(Composite, CompositeCachesKeepNoBandMissingALayer)
{
    CMangaEngine doc;
    EXPECT_TRUE(doc.InitDocument(300, 200, kLayerVector));
    AddCornerRect(doc, doc.GetActiveLayer(), 8);
    const struct {
        const char* read;
        size_t bytes;  // of the band and of the layer's picture
        std::function<TBpp32()> pixel;
    } cases[] = {
        {"row", 300 * 64 * sizeof(TBpp32),
         [&] {
             const TBpp32* row = doc.GetCompositeRow(4);
             return row ? row[4] : 0u;
         }},
        {"pixel", CImageTile32::kTileBytes, [&] { return doc.GetCompositePixel(4, 4); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.read);
        {
            CFailingAllocation exhausted(1, c.bytes);  // the band is had, the layer's picture not
            EXPECT_EQ(c.pixel(), 0u);
        }
        EXPECT_EQ(c.pixel(), 0xFF000000u);
    }
}

TEST(Composite, CompositeRowsAreCachedPerBandUntilCleared)
{
    CMangaEngine doc;
    EXPECT_TRUE(doc.InitDocument(16, 150, kLayer32));
    ASSERT_NE(doc.GetCompositeRow(130), nullptr);
    for (int y = 0; y < 150; ++y) EXPECT_EQ(doc.rowCache[y] != nullptr, y >= 128) << y;
    EXPECT_EQ(doc.GetCompositeRow(150), nullptr);
    EXPECT_EQ(doc.GetCompositeRow(-1), nullptr);

    // Cached values stay until the cache is cleared.
    doc.GetActiveLayer()->image32.SetPixel(0, 140, 0xFF000000);
    EXPECT_EQ(doc.GetCompositeRow(140)[0], 0xFFFFFFFFu);
    EXPECT_EQ(doc.GetCompositePixel(0, 140), 0xFF000000u);  // first read of that tile
    doc.ClearCompositeCache();
    EXPECT_EQ(doc.GetCompositeRow(140)[0], 0xFF000000u);
    EXPECT_EQ(doc.compositeCache.CountTiles(), 0);
}

}  // namespace
}  // namespace vorn
