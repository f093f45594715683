/*
 * Draws brush strokes span by span on raster layers and checks that the reduced levels, refreshed
 * only where each span reported a change, match levels computed from the whole image. The layer's
 * own chain and a fresh one read the same base image, so a difference means a rectangle missed
 * some changed pixels. Each case builds the levels once before drawing, since only then do later
 * builds depend on the marked rectangles.
 */
#include <gtest/gtest.h>

#include <random>

#include "command_fixture.h"
#include "commands/brush_stroke.h"
#include "foundation/manga_mipmap.h"
#include "support/tile_pixels.h"

namespace vorn {
namespace {

// Every level of a chain equals the level a rebuild from its base makes.
template <class TChain>
void ExpectLevelsAsRebuilt(const TChain& chain, TChain& fresh, const char* what, int span)
{
    ASSERT_TRUE(fresh.Rebuild());
    // Level 0 is the base image both chains share, so the comparison starts at 1.
    for (int k = 1; k <= kChainLevels; ++k)
        ASSERT_TRUE(SamePixels(*chain.levels[k], *fresh.levels[k])) << what << ", span " << span << ", level " << k;
}

struct TStrokeCase {
    uint8_t layerKind;
    bool halftone;
    int8_t render;
    double size;
};

// A stroke's spans, each marking only the rectangle the brush returned for
// it (as a redraw below zoom 1 does), leave levels equal to a rebuild: the
// rectangle holds every pixel each kind of brush changed, on every kind of
// layer, across tile and layer edges.
TEST(StrokeLevels, LevelsMarkedUnderEachSpanEqualARebuild)
{
    const TStrokeCase cases[] = {
        {kLayer32, false, kRenderPen, 9},       {kLayer32, false, kRenderAirbrush, 31},
        {kLayer32, false, kRenderWatercolor, 14}, {kLayer32, false, kRenderEdgePen, 12},
        {kLayer32, false, kRenderEraser, 21},   {kLayer8, false, kRenderPen, 9},
        {kLayer8, false, kRenderAirbrush, 17},  {kLayer8, false, kRenderDotPen, 3},
        {kLayer8, true, kRenderPen, 23},        {kLayer8, true, kRenderEraser, 11},
        {kLayer1, false, kRenderPen, 7},        {kLayer1, false, kRenderPen, 25},
        {kLayer1, false, kRenderAirbrush, 15},  {kLayer1, false, kRenderEdgePen, 13},
    };
    // Odd layer sizes; the path leaves the layer at both corners.
    const double path[][2] = {{-9, 17}, {61, 140}, {133, 126}, {250, 251}, {300, 180}, {395, 305}, {200, 40}, {127, 3}};
    for (const TStrokeCase& k : cases) {
        SCOPED_TRACE(testing::Message() << "layer " << int{k.layerKind} << (k.halftone ? " halftone" : "")
                                        << ", render " << int{k.render} << ", size " << k.size);
        CTestContext c{389, 301, k.layerKind};
        CMangaLayer& layer = c.Layer();
        if (k.halftone) layer.SetHalftone(kHalftoneCircle, 40);
        // Seeded anew for each case, so a case gives the same pixels whichever cases ran before
        // it.
        std::mt19937 rng(3);
        for (int y = 0; y < layer.GetHeight(); y += 2) {
            // Rows 0, 2 and 4 start at columns 0, 2 and 1, which scatters the old content instead
            // of lining it up in columns.
            for (int x = y % 3; x < layer.GetWidth(); x += 3) {
                if (k.layerKind == kLayer32) layer.image32.SetPixel(x, y, static_cast<TBpp32>(rng()));
                if (k.layerKind == kLayer8) layer.image8.SetPixel(x, y, static_cast<TBpp8>(rng()));
                if (k.layerKind == kLayer1) layer.image1.SetPixel(x, y, static_cast<TBpp1>(rng() & 1));
            }
        }
        layer.Update();
        layer.EnsureLevels();
        ASSERT_TRUE(c.document.SnapshotActiveLayer());
        ASSERT_TRUE(c.document.ReadyForStroke());

        CMangaBrush renderer;
        renderer.kind = k.render;
        BindStrokeTarget(renderer, c.document, layer);
        CBrushInfo info;
        info.SetSizeAndPressure(k.size, 0, 0, 1);
        CBrushStroke stroke;
        stroke.curveInterpolation = 0;
        stroke.smoothing = 0;
        stroke.SetBrushInfo(&info);
        TBrushDrawParam param;
        param.size = info.GetWidth(1.0);
        param.color = 0xFF2060A0u;
        param.subColor = 0x80C04020u;
        param.antialias = 1;

        CMangaMipmap32 fresh32;
        CMangaMipmap8 fresh8;
        CMangaMipmap1 fresh1;
        // The fresh chains are bound to the layer's live images, not copies, so each rebuild sees
        // the strokes drawn so far. The 1-bit chain takes its base through source.
        fresh32.levels[0] = &layer.image32;
        fresh8.levels[0] = &layer.image8;
        fresh1.source = &layer.image1;
        ASSERT_TRUE(fresh32.ResizeLevels() && fresh8.Resize() && fresh1.Resize());
        int drawn = 0;
        for (int i = 0; i < static_cast<int>(std::size(path)); ++i) {
            TStrokePoint p;
            p.x = path[i][0];
            p.y = path[i][1];
            p.pressure = 1;
            stroke.AddPoint(p, 1.0, true, false);
            NRECT rect;
            const int n = stroke.GetCount();
            // A segment joins the last two points, so the first point alone draws nothing.
            if (n < 2 || !renderer.DrawSegment(stroke, rect, param, n - 2, n - 1)) continue;
            ++drawn;
            layer.UpdateMipmapRect(rect.x, rect.y, rect.width, rect.height);
            // The 1-bit screen is derived from the 8-bit pixels, so it is redrawn over the same
            // rectangle before its levels are built and compared.
            if (k.halftone) layer.RenderHalftoneRect(rect.x, rect.y, rect.width, rect.height);
            // Point 1 is checked after one span, points 3, 5 and 7 after two. With eight points
            // the last index is odd, so the final span is checked too.
            if (i % 2 == 0) continue;  // two spans marked before one build
            layer.EnsureLevels();
            if (k.layerKind == kLayer32) ExpectLevelsAsRebuilt(layer.mipmap32, fresh32, "32-bit", i);
            if (k.layerKind == kLayer8) ExpectLevelsAsRebuilt(layer.mipmap8, fresh8, "8-bit", i);
            if (k.layerKind == kLayer1 || k.halftone) ExpectLevelsAsRebuilt(layer.mipmap1, fresh1, "1-bit", i);
        }
        // Eight points give at most seven spans; one may draw nothing, but more would leave the
        // case testing too little.
        EXPECT_GE(drawn, 6);
    }
}

}  // namespace
}  // namespace vorn
