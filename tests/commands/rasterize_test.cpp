// Flattening a document into a new one-layer document.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "commands/rasterize.h"
#include "document/manga_engine.h"
#include "support/failing_allocation.h"

namespace vorn {
namespace {

constexpr TBpp32 kRed = 0xFFFF0000u;

// A 200 x 100 document at 350 dpi, its 32-bit layer all red, with a disc of
// radius 20 about (60, 50) selected when asked.
void MakeDocument(CMangaEngine& doc, bool withDisc)
{
    EXPECT_TRUE(doc.InitDocument(200, 100, kLayer32));
    doc.dpi = 350;
    CMangaLayer& layer = *doc.GetActiveLayer();
    for (int y = 0; y < 100; ++y)
        for (int x = 0; x < 200; ++x) layer.image32.SetPixel(x, y, kRed);
    if (!withDisc) return;
    CMangaSelect& selection = *doc.GetActiveSelection();
    for (int y = 30; y <= 70; ++y)
        for (int x = 40; x <= 80; ++x)
            if ((x - 60) * (x - 60) + (y - 50) * (y - 50) <= 400) selection.mask.SetPixel(x, y, 255);
    selection.ants.Build(selection.mask);
}

// The document made of the source at a depth; the source stays as it was.
std::unique_ptr<CMangaEngine> Rasterized(bool withDisc, int depth)
{
    CMangaEngine doc;
    MakeDocument(doc, withDisc);
    TRasterizeOptions options;
    options.depth = depth;
    std::unique_ptr<CMangaEngine> result;
    EXPECT_EQ(RasterizeDocument(doc, options, nullptr, result), TRasterizeResult::kDone);
    EXPECT_EQ(doc.layers.count, 1);
    EXPECT_EQ(doc.GetActiveLayer()->image32.GetPixel(0, 0), kRed);
    if (result) {
        EXPECT_EQ(result->dpi, 350);
        EXPECT_EQ(result->layers.count, 1);
        EXPECT_EQ(result->GetLayer(0)->kind, depth == 8 ? kLayer8 : kLayer32);
    }
    return result;
}

TEST(Rasterize, WholeDocumentKeepsSizeAndResolutionAtEitherDepth)
{
    for (int depth : {32, 8}) {
        SCOPED_TRACE(depth);
        const std::unique_ptr<CMangaEngine> result = Rasterized(false, depth);
        ASSERT_TRUE(result);
        EXPECT_EQ(result->width, 200);
        EXPECT_EQ(result->height, 100);
        const CMangaLayer& layer = *result->GetLayer(0);
        if (depth == 32) EXPECT_EQ(layer.image32.GetPixel(199, 99), kRed);
        else EXPECT_GT(layer.image8.GetPixel(199, 99), 0);
    }
}

TEST(Rasterize, ASelectionKeepsItsBoundsAndIsClearOutsideIt)
{
    for (int depth : {32, 8}) {
        SCOPED_TRACE(depth);
        const std::unique_ptr<CMangaEngine> result = Rasterized(true, depth);
        ASSERT_TRUE(result);
        EXPECT_EQ(result->width, 41);
        EXPECT_EQ(result->height, 41);
        const CMangaLayer& layer = *result->GetLayer(0);
        // The disc's centre is (20, 20) in the crop; its corners lie outside.
        if (depth == 32) {
            EXPECT_EQ(layer.image32.GetPixel(20, 20), kRed);
            EXPECT_EQ(AlphaOf(layer.image32.GetPixel(0, 0)), 0);
            EXPECT_EQ(AlphaOf(layer.image32.GetPixel(40, 40)), 0);
        } else {
            EXPECT_GT(layer.image8.GetPixel(20, 20), 0);
            EXPECT_EQ(layer.image8.GetPixel(0, 0), 0);
            EXPECT_EQ(layer.image8.GetPixel(40, 40), 0);
        }
    }
}

TEST(Rasterize, IgnoredLayerColoursDrawInBlackOrWhite)
{
    CMangaEngine doc;
    EXPECT_TRUE(doc.InitDocument(20, 10, kLayer8));
    CMangaLayer& layer = *doc.GetActiveLayer();
    layer.prop.color = kRed;
    layer.image8.SetPixel(5, 5, 255);
    TRasterizeOptions options;
    options.ignoreLayerColor = true;
    std::unique_ptr<CMangaEngine> result;
    ASSERT_EQ(RasterizeDocument(doc, options, nullptr, result), TRasterizeResult::kDone);
    EXPECT_EQ(result->GetLayer(0)->image32.GetPixel(5, 5), 0xFF000000u);  // red is dark
}

// Every pixel of the one layer of a rasterized document.
std::vector<uint32_t> LayerPixels(const CMangaEngine& doc)
{
    std::vector<uint32_t> out;
    const CMangaLayer& layer = *doc.GetLayer(0);
    for (int y = 0; y < layer.GetHeight(); ++y)
        for (int x = 0; x < layer.GetWidth(); ++x)
            out.push_back(layer.kind == kLayer8 ? layer.image8.GetPixel(x, y) : layer.image32.GetPixel(x, y));
    return out;
}

// Short of memory at one allocation after another, the new document is the
// one made with memory to spare or none at all, told as no memory; never
// one with parts of the picture missing.
TEST(Rasterize, ShortOfMemoryMakesTheWholeDocumentOrNone)
{
    for (const bool withDisc : {false, true})
        for (const int depth : {32, 8}) {
            SCOPED_TRACE(std::to_string(depth) + (withDisc ? " disc" : ""));
            const std::vector<uint32_t> done = LayerPixels(*Rasterized(withDisc, depth));
            TRasterizeOptions options;
            options.depth = depth;
            // First (-1) only blocks of a tile or more fail.
            for (int allowed = -1;; allowed += 1 + std::max(allowed, 0) / 16) {
                SCOPED_TRACE(allowed);
                CMangaEngine doc;
                MakeDocument(doc, withDisc);
                std::unique_ptr<CMangaEngine> result;
                TRasterizeResult outcome;
                {
                    CFailingAllocation noMemory(std::max(allowed, 0), allowed < 0 ? CImageTile8::kTileBytes : 0);
                    outcome = RasterizeDocument(doc, options, nullptr, result);
                }
                if (outcome == TRasterizeResult::kDone) {
                    EXPECT_TRUE(LayerPixels(*result) == done);
                    if (allowed < 0) continue;
                    break;
                }
                EXPECT_EQ(outcome, TRasterizeResult::kNoMemory);
                EXPECT_FALSE(result);
            }
        }
}

TEST(Rasterize, ABusyDocumentMakesNoBlankDocument)
{
    CMangaEngine doc;
    MakeDocument(doc, false);
    std::unique_ptr<CMangaEngine> result;
    SetEngineBusy(true);
    const TRasterizeResult done = RasterizeDocument(doc, TRasterizeOptions(), nullptr, result);
    SetEngineBusy(false);
    EXPECT_EQ(done, TRasterizeResult::kBusy);
    EXPECT_FALSE(result);
}

}  // namespace
}  // namespace vorn
