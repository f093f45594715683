/*
 * Draws a sample stroke of a brush over a checkerboard. The stroke has rising pressure and
 * jittered heights, and a temporary renderer paints it into work layers made for this call. The
 * target image is written last, from the finished layer; a null brush leaves just the
 * checkerboard.
 */
#include <algorithm>

#include "brush/manga_brush.h"
#include "foundation/blit_desc.h"
#include "foundation/tile_blit.h"
#include "platform/random15.h"

namespace vorn {

namespace {

constexpr int kPreviewPoints = 11;
// The preview draws the parameter range [0, 9).
constexpr int32_t kPreviewEnd = 9;
constexpr TBpp32 kEraserGround = 0xFFB0B0B0u;
constexpr TBpp32 kCheckerLight = 0xFFFFFFFFu;
constexpr TBpp32 kCheckerDark = 0xFFE8E8E8u;
constexpr int kPreviewMargin = 4;

}  // namespace

void CMangaBrush::DrawPreview(CBrushInfo* brush, CImage32& image, uint32_t seed)
{
    const int32_t w = image.width, h = image.height;
    CImageTile8 maskA, maskB;
    CImageTile32 layer, copy, work;
    // Without memory for its work images the preview stays as it was.
    if (!maskA.Resize(w, h) || !maskB.Resize(w, h) || !layer.Resize(w, h) || !copy.Resize(w, h) ||
        !work.Resize(w, h))
        return;
    if (brush) {
        SeedRandom15(seed);
        if (brush->IsEraser()) {
            layer.Fill(kEraserGround);
            // The copy needs the same ground, because Composite restores the touched area from it
            // before erasing.
            copy.Fill(kEraserGround);
        }
        CBrushStroke stroke;
        stroke.SetBrushInfo(brush);
        const int band = h / 3;
        for (int i = 0; i < kPreviewPoints; ++i) {
            TStrokePoint p;
            // For w = 104 the points lie 10 apart, from 0 to 100.
            p.x = i * (w - kPreviewMargin) * 0.1;
            // An image under 3 pixels high has band 0, which must not reach the modulo. For h = 60
            // the heights fall in 20..39.
            const int jitter = band > 0 ? NextRandom15() % band : 0;
            p.y = jitter + h / 2 - band / 2;
            p.pressure = i * 0.1;
            stroke.AddPoint(p, 1.0, true, false);
        }
        // A renderer of its own: the document's keeps its kind and binding.
        CMangaBrush renderer;
        // A type beyond the range is drawn as its nearest end.
        renderer.kind = std::clamp<int8_t>(brush->type, kRenderPen, kRenderEdgePen);
        renderer.SetTarget32(&layer, &copy, &maskA, &maskB, &work, nullptr);
        TBrushDrawParam param;
        param.size = brush->GetWidth(1.0);
        param.color = 0xFF000000u;
        param.widenOnRestart = 0;
        param.antialias = 1;
        NRECT rect;
        renderer.DrawSegment(stroke, rect, param, 0, kPreviewEnd);
    }
    image.FillChecker(kCheckerLight, kCheckerDark, kCheckerPeriod);
    TBltDesc over;
    over.mode = kBlitOver;
    BlendTileImage32(over, image, 0, 0, layer);
}

}  // namespace vorn
