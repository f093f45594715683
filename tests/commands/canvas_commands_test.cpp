#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "commands/canvas_commands.h"
#include "document/manga_engine.h"
#include "document/undo_direction.h"
#include "document/undo_history.h"
#include "document/undo_records.h"
#include "support/failing_allocation.h"

namespace vorn {
namespace {

// A 32-bit document whose every pixel has its own colour, so that any move
// of the content shows.
struct TDocument {
    CMangaEngine engine;
    CMangaUndo undo;
    TDocument(int w, int h)
    {
        EXPECT_TRUE(engine.InitDocument(w, h, kLayer32));
        CMangaLayer& layer = *engine.GetActiveLayer();
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) layer.image32.SetPixel(x, y, Marker(x, y));
    }
    static TBpp32 Marker(int x, int y) { return 0xFF000000u | uint32_t(x) << 12 | uint32_t(y); }
    TBpp32 At(int x, int y) const { return engine.GetActiveLayer()->image32.GetPixel(x, y); }
    std::string LastLabel() const { return undo.GetUndoRecord() ? undo.GetUndoRecord()->label : ""; }
};

TEST(CanvasCommandsTest, TurnsSwapTheSizeAndUndoTurnsBack)
{
    TDocument d(300, 200);
    ASSERT_EQ(TurnDocument(d.engine, d.undo, kTurnCommandRight, nullptr), TCanvasChange::kChanged);
    EXPECT_EQ(d.engine.width, 200);
    EXPECT_EQ(d.engine.height, 300);
    EXPECT_EQ(d.LastLabel(), "Rotate (Right)");
    EXPECT_TRUE(d.engine.modified);
    // A right turn puts the old bottom-left corner at the top-left.
    EXPECT_EQ(d.At(0, 0), TDocument::Marker(0, 199));
    d.undo.Execute(kDirectionUndo, d.engine);
    EXPECT_EQ(d.engine.width, 300);
    EXPECT_EQ(d.engine.height, 200);
    EXPECT_EQ(d.At(17, 5), TDocument::Marker(17, 5));
}

TEST(CanvasCommandsTest, EveryTurnIsUndoneExactly)
{
    const struct {
        int code;
        const char* label;
        int w, h;
    } cases[] = {{kTurnCommandRight, "Rotate (Right)", 20, 30},     {kTurnCommandLeft, "Rotate (Left)", 20, 30},
                 {kTurnCommandMirror, "Rotate (Mirror)", 30, 20},   {kTurnCommandUpsideDown, "Rotate (Upside Down)", 30, 20},
                 {kTurnCommand180, "Rotate (180deg)", 30, 20}};
    for (const auto& c : cases) {
        TDocument d(30, 20);
        ASSERT_EQ(TurnDocument(d.engine, d.undo, c.code, nullptr), TCanvasChange::kChanged) << c.label;
        EXPECT_EQ(d.LastLabel(), c.label);
        EXPECT_EQ(d.engine.width, c.w) << c.label;
        EXPECT_EQ(d.engine.height, c.h) << c.label;
        d.undo.Execute(kDirectionUndo, d.engine);
        for (int y = 0; y < 20; ++y)
            for (int x = 0; x < 30; ++x) ASSERT_EQ(d.At(x, y), TDocument::Marker(x, y)) << c.label;
    }
    TDocument d(4, 4);
    EXPECT_EQ(TurnDocument(d.engine, d.undo, kTurnCommandCount, nullptr), TCanvasChange::kUnchanged);
    EXPECT_FALSE(d.undo.CanUndo());
}

// A layer read from a file that keeps its offset may lie off the tile grid;
// a turn undone must give it that corner again, not one on the grid.
TEST(CanvasCommandsTest, ATurnUndoneGivesALayerOffTheGridItsCornerBack)
{
    for (int code = 0; code < kTurnCommandCount; ++code) {
        SCOPED_TRACE(code);
        TDocument d(30, 20);
        CMangaLayer& layer = *d.engine.GetActiveLayer();
        layer.prop.ofsx = -5;
        layer.prop.ofsy = -3;
        ASSERT_EQ(TurnDocument(d.engine, d.undo, code, nullptr), TCanvasChange::kChanged);
        d.undo.Execute(kDirectionUndo, d.engine);
        EXPECT_EQ(layer.prop.ofsx, -5);
        EXPECT_EQ(layer.prop.ofsy, -3);
        EXPECT_EQ(d.At(7, 4), TDocument::Marker(7, 4));
    }
}

TEST(CanvasCommandsTest, ResizeAtBottomRightAnchorKeepsThatCorner)
{
    TDocument d(100, 100);
    constexpr int kBottomRight = 8;
    ASSERT_EQ(ResizeDocument(d.engine, d.undo, 60, 60, kBottomRight, nullptr), TCanvasChange::kChanged);
    EXPECT_EQ(d.LastLabel(), "Image (Resize)");
    ASSERT_EQ(d.engine.width, 60);
    ASSERT_EQ(d.engine.height, 60);
    EXPECT_EQ(d.At(0, 0), TDocument::Marker(40, 40));
    EXPECT_EQ(d.At(59, 59), TDocument::Marker(99, 99));
    d.undo.Execute(kDirectionUndo, d.engine);
    ASSERT_EQ(d.engine.width, 100);
    EXPECT_EQ(d.At(0, 0), TDocument::Marker(0, 0));
    EXPECT_EQ(d.At(99, 99), TDocument::Marker(99, 99));
}

TEST(CanvasCommandsTest, CentreAnchorWithAnOddDifferenceDropsTheLastColumn)
{
    TDocument d(101, 101);
    ASSERT_EQ(ResizeDocument(d.engine, d.undo, 100, 100, 4, nullptr), TCanvasChange::kChanged);
    EXPECT_EQ(d.At(0, 0), TDocument::Marker(0, 0));
    EXPECT_EQ(d.At(99, 99), TDocument::Marker(99, 99));
}

TEST(CanvasCommandsTest, UnchangedSizeOrBadAnchorRecordsNothing)
{
    TDocument d(50, 40);
    EXPECT_EQ(ResizeDocument(d.engine, d.undo, 50, 40, 4, nullptr), TCanvasChange::kUnchanged);
    EXPECT_EQ(ResizeDocument(d.engine, d.undo, 60, 40, 9, nullptr), TCanvasChange::kUnchanged);
    EXPECT_EQ(ResampleDocument(d.engine, d.undo, 50, 40, 300, nullptr), TCanvasChange::kUnchanged);
    EXPECT_EQ(ResizeDocument(d.engine, d.undo, 40000, 40, 4, nullptr), TCanvasChange::kTooLarge);
    EXPECT_EQ(ResampleDocument(d.engine, d.undo, 50, 40000, 300, nullptr), TCanvasChange::kTooLarge);
    EXPECT_FALSE(d.undo.CanUndo());
    EXPECT_FALSE(d.engine.modified);
}

TEST(CanvasCommandsTest, ResampleScalesAndSetsTheResolution)
{
    TDocument d(40, 20);
    ASSERT_EQ(ResampleDocument(d.engine, d.undo, 80, 40, 1200, nullptr), TCanvasChange::kChanged);
    EXPECT_EQ(d.LastLabel(), "Image (Resolution)");
    EXPECT_EQ(d.engine.width, 80);
    EXPECT_EQ(d.engine.height, 40);
    EXPECT_EQ(d.engine.dpi, 1200);
    d.undo.Execute(kDirectionUndo, d.engine);
    EXPECT_EQ(d.engine.width, 40);
    EXPECT_EQ(d.engine.dpi, 600);
}

// A file may give a document a resolution past the ones a person may type
// (a scan at 12800 dpi); resampling it keeps that resolution rather than
// refusing without a word. A new one must still be valid.
TEST(CanvasCommandsTest, ResampleKeepsAResolutionPastTheTypedLimits)
{
    TDocument d(40, 20);
    d.engine.dpi = 12800;
    EXPECT_EQ(ResampleDocument(d.engine, d.undo, 80, 40, 20000, nullptr), TCanvasChange::kUnchanged);
    ASSERT_EQ(ResampleDocument(d.engine, d.undo, 80, 40, 12800, nullptr), TCanvasChange::kChanged);
    EXPECT_EQ(d.engine.width, 80);
    EXPECT_EQ(d.engine.dpi, 12800);
    d.undo.Execute(kDirectionUndo, d.engine);
    EXPECT_EQ(d.engine.width, 40);
    EXPECT_EQ(d.engine.dpi, 12800);
}

// Halftone screens are built for the document's resolution: a resampling
// to another one builds them for the new resolution, and undo and redo give
// each resolution its own screens back.
TEST(CanvasCommandsTest, ResampleBuildsHalftoneScreensForTheNewResolution)
{
    TDocument d(64, 64);
    int32_t at = 0;
    CMangaLayer* ink = d.engine.AddLayer8(&at);
    ASSERT_NE(ink, nullptr);
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x) ink->image8.SetPixel(x, y, static_cast<uint8_t>(x * 4));
    ink->SetHalftone(kHalftoneCircle, 40);
    ink->Update();
    auto side = [&] {
        const CMangaLayer* layer = d.engine.GetLayer(at);
        return layer && layer->halftone.HasPatterns() ? layer->halftone.tilePatterns[0].width : 0;
    };
    ASSERT_EQ(side(), 2 * CHalftoneData::CellSize(40, 600));
    ASSERT_EQ(ResampleDocument(d.engine, d.undo, 32, 32, 300, nullptr), TCanvasChange::kChanged);
    EXPECT_EQ(side(), 2 * CHalftoneData::CellSize(40, 300));
    d.undo.Execute(kDirectionUndo, d.engine);
    EXPECT_EQ(side(), 2 * CHalftoneData::CellSize(40, 600));
    d.undo.Execute(kDirectionRedo, d.engine);
    EXPECT_EQ(side(), 2 * CHalftoneData::CellSize(40, 300));
}

// A text of two characters, 12 points (100 pixels at 600 dpi) or 60 pixels
// high, appended to the vector layer and rendered.
CMangaVector* AddText(CMangaEngine& document, CMangaLayer& layer, bool pixelUnit)
{
    CMangaVector* text = document.AddVectorObject(&layer, layer.objects.count);
    if (!text) return nullptr;
    text->MakeText("t");
    text->balloon.faceName = "ＭＳ ゴシック";
    text->balloon.pixelUnit = pixelUnit ? 1 : 0;
    text->balloon.size = pixelUnit ? 60 : 12;
    text->balloon.lines = {"あい"};
    text->prop.antialias = true;
    return text->RenderText(text->balloon) ? text : nullptr;
}

// A text in points and an image placed at a resolution are sized through the
// document's resolution; a resampling that changes it as well still scales
// their pictures by the canvas's factor, like every other layer's, and a
// text in pixels alike.
TEST(CanvasCommandsTest, ResampleScalesTextAndImageObjectsWithTheCanvas)
{
    const struct {
        int side, dpi;
    } cases[] = {{200, 300}, {200, 600}, {800, 1200}, {800, 600}};
    for (const auto& c : cases) {
        const double s = c.side / 400.0;
        TDocument d(400, 400);  // at 600 dpi
        CMangaLayer* layer = d.engine.AddLayerVector(nullptr);
        ASSERT_NE(layer, nullptr);
        ASSERT_TRUE(AddText(d.engine, *layer, false));
        ASSERT_TRUE(AddText(d.engine, *layer, true));
        CMangaVector* image = d.engine.AddVectorObject(layer, 2);
        ASSERT_NE(image, nullptr);
        CImage32 pixels(40, 20);
        pixels.Fill(0xFF808080u);
        ASSERT_TRUE(image->SetImage32(pixels, kVectorImage));
        image->prop.dpi = 600;
        // The displayed size: from the top-left handle to the bottom-right one.
        auto size = [&](int i) {
            const CMangaVector& o = *layer->objects.Get(i);
            const CVector2<double> a = o.GetBoxHandle(0), b = o.GetBoxHandle(4);
            return CVector2<double>(b.x - a.x, b.y - a.y);
        };
        std::vector<CVector2<double>> before;
        for (int i = 0; i < 3; ++i) before.push_back(size(i));

        ASSERT_EQ(ResampleDocument(d.engine, d.undo, c.side, c.side, c.dpi, nullptr), TCanvasChange::kChanged);
        for (int i = 0; i < 3; ++i) {
            // Glyph outlines do not scale to the pixel: a few pixels either way.
            EXPECT_NEAR(size(i).x, before[i].x * s, 3) << c.side << " at " << c.dpi << " dpi, object " << i;
            EXPECT_NEAR(size(i).y, before[i].y * s, 3) << c.side << " at " << c.dpi << " dpi, object " << i;
        }
    }
}

// A change of resolution alone draws a text in points at the new one, as
// the document reader draws it when the file is opened again, and undo and
// redo draw it at theirs; a text in pixels keeps its picture.
TEST(CanvasCommandsTest, ChangingTheResolutionDrawsTextInPointsAtTheNewOne)
{
    TDocument d(400, 400);  // at 600 dpi
    CMangaLayer* layer = d.engine.AddLayerVector(nullptr);
    ASSERT_NE(layer, nullptr);
    CMangaVector* points = AddText(d.engine, *layer, false);
    CMangaVector* pixels = AddText(d.engine, *layer, true);
    ASSERT_TRUE(points && pixels);
    // The box a text of the same balloon takes when rendered at dpi.
    auto readBack = [&](int dpi) {
        CMangaEngine other;
        other.dpi = dpi;
        CMangaVector copy;
        copy.MakeText("t");
        copy.SetDocument(&other);
        copy.prop.antialias = true;
        EXPECT_TRUE(copy.RenderText(points->balloon));
        return copy.box;
    };
    const NRECT at600 = points->box, pixelBox = pixels->box;

    ASSERT_TRUE(ChangeResolution(d.engine, d.undo, 300));
    const NRECT at300 = readBack(300);
    EXPECT_LT(at300.height, at600.height);
    EXPECT_EQ(points->box.width, at300.width);
    EXPECT_EQ(points->box.height, at300.height);
    EXPECT_EQ(pixels->box.width, pixelBox.width);
    EXPECT_EQ(pixels->box.height, pixelBox.height);

    d.undo.Execute(kDirectionUndo, d.engine);
    EXPECT_EQ(points->box.height, at600.height);
    d.undo.Execute(kDirectionRedo, d.engine);
    EXPECT_EQ(points->box.height, at300.height);
}

// Every pixel of every layer and selection, with the canvas size.
struct TDocumentState {
    int width = 0, height = 0;
    std::vector<uint32_t> pixels;
    bool operator==(const TDocumentState& o) const
    {
        return width == o.width && height == o.height && pixels == o.pixels;
    }
};

template <class TTiled>
void AppendPixels(const TTiled& image, std::vector<uint32_t>& out)
{
    out.push_back(uint32_t(image.width) << 16 | uint32_t(image.height));
    for (int y = 0; y < image.height; ++y)
        for (int x = 0; x < image.width; ++x) out.push_back(uint32_t(image.GetPixel(x, y)));
}

TDocumentState StateOf(const CMangaEngine& e)
{
    TDocumentState s{e.width, e.height, {}};
    for (int i = 0; i < e.layers.count; ++i) {
        const CMangaLayer& layer = *e.layers.Get(i);
        if (layer.kind == kLayer32) AppendPixels(layer.image32, s.pixels);
        if (layer.kind == kLayer8) AppendPixels(layer.image8, s.pixels);
    }
    for (int i = 0; i < e.selections.count; ++i) AppendPixels(e.selections.Get(i)->mask, s.pixels);
    return s;
}

TEST(CanvasCommandsTest, RunningOutOfMemoryAnywhereLeavesTheDocumentAsItWas)
{
    const struct {
        const char* name;
        TCanvasChange (*run)(TDocument& d);
    } commands[] = {
        {"turn right", [](TDocument& d) { return TurnDocument(d.engine, d.undo, kTurnCommandRight, nullptr); }},
        {"mirror", [](TDocument& d) { return TurnDocument(d.engine, d.undo, kTurnCommandMirror, nullptr); }},
        {"resize", [](TDocument& d) { return ResizeDocument(d.engine, d.undo, 200, 300, 4, nullptr); }},
        {"resample", [](TDocument& d) { return ResampleDocument(d.engine, d.undo, 390, 210, 900, nullptr); }},
    };
    // Memory runs out after `allowed` allocations: from the very first on,
    // through the copy and the change of each layer, until it suffices. The
    // commands step through the points with different offsets.
    constexpr int kStride = 5;
    int offset = 0;
    for (const auto& c : commands) {
        bool succeeded = false;
        for (int allowed = offset++, run = 0; allowed < 2000 && !succeeded; allowed += kStride, ++run) {
            TDocument d(260, 140);
            CMangaLayer& grey = *d.engine.AddLayer8(nullptr);
            for (int x = 0; x < 260; x += 3) grey.image8.SetPixel(x, x % 140, 200);
            d.engine.GetActiveSelection()->mask.SetPixel(130, 70, 255);
            const TDocumentState before = StateOf(d.engine);
            TCanvasChange result;
            {
                CFailingAllocation exhausted(allowed);
                result = c.run(d);
            }
            if (result == TCanvasChange::kChanged) {
                succeeded = true;
                EXPECT_TRUE(d.undo.CanUndo()) << c.name;
                d.undo.Execute(kDirectionUndo, d.engine);
                EXPECT_TRUE(StateOf(d.engine) == before) << c.name << " undone after " << allowed;
                continue;
            }
            ASSERT_EQ(result, TCanvasChange::kNoMemory) << c.name << " after " << allowed;
            ASSERT_TRUE(StateOf(d.engine) == before) << c.name << " after " << allowed;
            EXPECT_FALSE(d.undo.CanUndo()) << c.name;
            EXPECT_FALSE(d.engine.modified) << c.name;
            // The document so restored takes the command once memory is back.
            if (run % 10 == 0) EXPECT_EQ(c.run(d), TCanvasChange::kChanged) << c.name << " after " << allowed;
        }
        EXPECT_TRUE(succeeded) << c.name;
    }
}

TEST(CanvasCommandsTest, ResolutionOnlyChangeRecordsDpiStep)
{
    TDocument d(10, 10);
    ASSERT_TRUE(ChangeResolution(d.engine, d.undo, 350));
    EXPECT_EQ(d.LastLabel(), "Image (dpi)");
    EXPECT_EQ(d.engine.dpi, 350);
    EXPECT_EQ(d.engine.width, 10);
    d.undo.Execute(kDirectionUndo, d.engine);
    EXPECT_EQ(d.engine.dpi, 600);
    // The same resolution, 0 or a negative one records nothing.
    for (int dpi : {600, 0, -72}) EXPECT_FALSE(ChangeResolution(d.engine, d.undo, dpi)) << dpi;
    EXPECT_EQ(d.engine.dpi, 600);
}

// A page of w x h with a comic page guide, measured in centimetres and
// centred on the page whatever happens to the canvas, on a vector layer.
struct TGuidePage {
    CMangaEngine engine;
    CMangaUndo undo;
    CMangaLayer* layer = nullptr;
    TGuidePage(int w, int h, const TComicGuide& frames)
    {
        EXPECT_TRUE(engine.InitDocument(w, h, kLayer32));
        engine.SetThumbnailSize(200, 200);
        layer = engine.AddLayerVector(nullptr);
        EXPECT_NE(layer, nullptr);
        CMangaVector* guide = engine.AddVectorObject(layer, 0);
        EXPECT_NE(guide, nullptr);
        guide->MakeComicGuide("guide");
        guide->prop.comic = frames;
        engine.SetThumbnailSize(200, 200);
        layer->Update();
    }
    std::vector<TBpp32> Thumbnail() const
    {
        const CImage32& t = layer->thumbnail32;
        return std::vector<TBpp32>(t.pixels, t.pixels + t.width * t.height);
    }
    // The thumbnail as a fresh drawing of the layer shows it.
    bool ThumbnailIsDrawnAgain()
    {
        const std::vector<TBpp32> shown = Thumbnail();
        layer->Update();
        return shown == Thumbnail();
    }
};

TEST(CanvasCommandsTest, ResolutionChangeDrawsTheVectorThumbnailsAgain)
{
    // The guide's picture follows the resolution, and so must the layer's
    // thumbnail, each way.
    TGuidePage d(600, 600, TComicGuide{1.0, 1.0, 1.5, 1.5, 0.1});
    const std::vector<TBpp32> at600 = d.Thumbnail();
    ASSERT_TRUE(ChangeResolution(d.engine, d.undo, 300));
    EXPECT_TRUE(d.ThumbnailIsDrawnAgain());
    EXPECT_NE(d.Thumbnail(), at600);
    d.undo.Execute(kDirectionUndo, d.engine);
    EXPECT_TRUE(d.ThumbnailIsDrawnAgain());
    d.undo.Execute(kDirectionRedo, d.engine);
    EXPECT_TRUE(d.ThumbnailIsDrawnAgain());
}

// A wide guide on a wide page stays wide and centred when the page turns a
// quarter: the layer's picture is drawn again, not turned with the pixels,
// whichever layer is active.
TEST(CanvasCommandsTest, QuarterTurnsDrawTheVectorThumbnailsAgain)
{
    TGuidePage d(600, 400, TComicGuide{1.5, 0.8, 1.6, 0.9, 0.05});
    d.engine.SetActiveLayer(0);
    ASSERT_EQ(TurnDocument(d.engine, d.undo, kTurnCommandRight, nullptr), TCanvasChange::kChanged);
    EXPECT_TRUE(d.ThumbnailIsDrawnAgain());
    d.undo.Execute(kDirectionUndo, d.engine);
    EXPECT_TRUE(d.ThumbnailIsDrawnAgain());
    d.undo.Execute(kDirectionRedo, d.engine);
    EXPECT_TRUE(d.ThumbnailIsDrawnAgain());
}

TEST(CanvasCommandsTest, RequestedSizeRoundsOrCutsAndClamps)
{
    int w = 0, h = 0;
    RequestedCanvasSize(4960.63, 0.5, w, h);
    EXPECT_EQ(w, 4961);
    EXPECT_EQ(h, 1);
    RequestedCanvasSize(0, 99999, w, h);
    EXPECT_EQ(w, 1);
    EXPECT_EQ(h, 32760);
    RequestedCanvasSize(-1e300, 1e300, w, h);
    EXPECT_EQ(w, 1);
    EXPECT_EQ(h, 32760);
    // A new canvas cuts the fractions off; a NaN is the smallest side.
    TruncatedCanvasSize(4960.63, 7015.75, w, h);
    EXPECT_EQ(w, 4960);
    EXPECT_EQ(h, 7015);
    TruncatedCanvasSize(std::nan(""), 1e300, w, h);
    EXPECT_EQ(w, 1);
    EXPECT_EQ(h, 32760);
}

}  // namespace
}  // namespace vorn
