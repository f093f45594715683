// Flattening a document into a new one-layer document.
#include <gtest/gtest.h>

#include <memory>

#include "document/manga_engine.h"
#include "shell/rasterize.h"

namespace vorn {
namespace {

constexpr TBpp32 kRed = 0xFFFF0000u;

// A 200 x 100 document at 350 dpi, its 32-bit layer all red, with a disc of
// radius 20 about (60, 50) selected when asked.
void MakeDocument(CMangaEngine& doc, bool withDisc)
{
    doc.InitDocument(200, 100, kLayer32);
    doc.dpi = 350;
    CMangaLayer& layer = *doc.GetActiveLayer();
    for (int y = 0; y < 100; ++y)
        for (int x = 0; x < 200; ++x) layer.image32.SetPixel(x, y, kRed);
    if (!withDisc) return;
    CMangaSelect& selection = *doc.GetActiveSelection();
    // Both ends of the ranges count, and so does the rim: (40, 50) gives 400 and is selected, (40,
    // 51) gives 401 and is not. The mask's bounds are therefore 41 pixels each way, not 40.
    for (int y = 30; y <= 70; ++y)
        for (int x = 40; x <= 80; ++x)
            if ((x - 60) * (x - 60) + (y - 50) * (y - 50) <= 400) selection.mask.SetPixel(x, y, 255);
    // The ants are built from the mask, so this has to follow the last pixel written to it.
    selection.ants.Build(selection.mask);
}

TEST(Rasterize, WholeDocumentKeepsSizeAndResolutionAtEitherDepth)
{
    for (int depth : {32, 8}) {
        SCOPED_TRACE(depth);
        CMangaEngine doc;
        MakeDocument(doc, false);
        TRasterizeOptions options;
        options.depth = depth;
        std::unique_ptr<CMangaEngine> result;
        ASSERT_EQ(RasterizeDocument(doc, options, nullptr, result), TRasterizeResult::kDone);
        ASSERT_TRUE(result);
        EXPECT_EQ(result->width, 200);
        EXPECT_EQ(result->height, 100);
        EXPECT_EQ(result->dpi, 350);
        ASSERT_EQ(result->layers.count, 1);
        const CMangaLayer& layer = *result->GetLayer(0);
        EXPECT_EQ(layer.kind, depth == 8 ? kLayer8 : kLayer32);
        // The last pixel shows that the render reached the far corner. Red must survive exactly at
        // 32 bits; at 8 bits it becomes a tone, and only its being non-zero is required.
        if (depth == 32) EXPECT_EQ(layer.image32.GetPixel(199, 99), kRed);
        else EXPECT_GT(layer.image8.GetPixel(199, 99), 0);
        EXPECT_EQ(doc.layers.count, 1);  // the source is as it was
        EXPECT_EQ(doc.GetActiveLayer()->image32.GetPixel(0, 0), kRed);
    }
}

TEST(Rasterize, ASelectionKeepsItsBoundsAndIsClearOutsideIt)
{
    for (int depth : {32, 8}) {
        SCOPED_TRACE(depth);
        CMangaEngine doc;
        MakeDocument(doc, true);
        TRasterizeOptions options;
        options.depth = depth;
        std::unique_ptr<CMangaEngine> result;
        ASSERT_EQ(RasterizeDocument(doc, options, nullptr, result), TRasterizeResult::kDone);
        ASSERT_TRUE(result);
        // Columns 40 to 80 give 80 - 40 + 1 = 41, and rows 30 to 70 likewise.
        EXPECT_EQ(result->width, 41);
        EXPECT_EQ(result->height, 41);
        EXPECT_EQ(result->dpi, 350);
        const CMangaLayer& layer = *result->GetLayer(0);
        // The disc's centre is (20, 20) in the crop; its corners lie outside.
        if (depth == 32) {
            EXPECT_EQ(layer.image32.GetPixel(20, 20), kRed);
            // Crop pixel (0, 0) is (40, 30) in the source, where 20 * 20 + 20 * 20 = 800 exceeds
            // 400. The layer is red there too, so a plain crop to the bounds that ignored the mask
            // would fail here.
            EXPECT_EQ(AlphaOf(layer.image32.GetPixel(0, 0)), 0);
            EXPECT_EQ(AlphaOf(layer.image32.GetPixel(40, 40)), 0);
        } else {
            EXPECT_GT(layer.image8.GetPixel(20, 20), 0);
            EXPECT_EQ(layer.image8.GetPixel(0, 0), 0);
            EXPECT_EQ(layer.image8.GetPixel(40, 40), 0);
        }
    }
}

TEST(Rasterize, ABusyDocumentMakesNoBlankDocument)
{
    CMangaEngine doc;
    MakeDocument(doc, false);
    std::unique_ptr<CMangaEngine> result;
    // The busy state is not tied to one document, so it is set only after the document is built
    // and cleared before the checks. Left on, it would reach whatever runs next in the same
    // process.
    SetEngineBusy(true);
    const TRasterizeResult done = RasterizeDocument(doc, TRasterizeOptions(), nullptr, result);
    SetEngineBusy(false);
    EXPECT_EQ(done, TRasterizeResult::kBusy);
    EXPECT_FALSE(result);
}

}  // namespace
}  // namespace vorn
