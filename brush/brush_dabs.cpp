// The dab table of the renderer: which kernel each kind uses at each depth.
#include <cmath>

#include "brush/color_mix.h"
#include "brush/dab_disc.h"
#include "brush/dab_stamp.h"
#include "brush/manga_brush.h"
#include "foundation/pixel.h"

namespace vorn {

namespace {

// Rim quality of the discs: small dabs are sampled finer.
constexpr int kSmallDabQuality = 11;
// Quality of every radius from 3.0 up. The soft-edged paints of PlaceDab32 and PlaceDab8 use it at
// all radii, small ones too.
constexpr int kDabQuality = 5;
constexpr double kSmallDabRadius = 3.0;
constexpr int kStampQuality = 4;
// The edge pen's inner disc, as a fraction of its radius.
constexpr double kEdgeInnerRatio = 0.75;
// The 1-bit pen fills spans above this radius when nothing limits it.
constexpr double kFastDiscRadius = 10.0;
// Watercolour mixing weights of the samples and of the brush's own colour.
constexpr double kMixSampleWeight = 0.11;
constexpr double kMixBrushWeight = 0.07;

// The comparison is strict: R = 2.9 gets quality 11, R = 3.0 already gets 5.
int QualityFor(double R)
{
    return R < kSmallDabRadius ? kSmallDabQuality : kDabQuality;
}

// The coverage dab of the pen: value 255 as a maximum.
TDabMaskInfo PenMask(int opacity, int quality, const TBrushDrawParam& param)
{
    TDabMaskInfo m;
    m.value = 255;
    // The cast keeps the low eight bits, so callers must stay within 0..255; 256 would become 0.
    m.opacity = static_cast<uint8_t>(opacity);
    // Overlapping dabs keep the larger coverage instead of adding up, so a translucent stroke
    // stays even along its length until Composite blends the mask in.
    m.maximumMode = 1;
    m.quality = quality;
    m.antialias = param.antialias;
    m.dither = param.dither;
    return m;
}

// The 8-bit and 1-bit stamps: quality 4, always antialiased, fall-off with
// a soft edge.
TDabMaskInfo StampMask(const TDabMaskInfo& pen, const CBrushInfo& brush)
{
    // Value, opacity and maximum mode stay as PenMask set them; the overrides replace the
    // radius-dependent quality and the user's antialias choice.
    TDabMaskInfo stamp = pen;
    stamp.quality = kStampQuality;
    stamp.antialias = 1;
    stamp.fallOff = brush.softEdge;
    return stamp;
}

// The four corners of the dab's square, truncated; outside reads 0.
template <class TTiled>
void SampleCorners(const TTiled& layer, double x, double y, double R, typename TTiled::TStored (&out)[4])
{
    // Corner order is top left, top right, bottom right, bottom left. With x = 10 and R = 3.5 the
    // columns read are 6 and 13.
    const double xs[4] = {x - R, x + R, x + R, x - R};
    const double ys[4] = {y - R, y - R, y + R, y + R};
    for (int k = 0; k < 4; ++k) {
        const double cx = std::trunc(xs[k]), cy = std::trunc(ys[k]);
        // The test runs on doubles before the cast, so a position far off the layer is never
        // converted to int32_t. Truncation goes toward zero, so -0.4 still counts as column 0,
        // while -1.0 is outside.
        const bool inside = cx >= 0 && cy >= 0 && cx < layer.width && cy < layer.height;
        out[k] = inside ? layer.GetPixel(static_cast<int32_t>(cx), static_cast<int32_t>(cy)) : 0;
    }
}

}  // namespace

// The mask route goes first and ends the call when it claims the dab. Otherwise the dab goes
// straight into the layer of the current depth, and is dropped if no layer is bound.
void CMangaBrush::PlaceDab(CBrushInfo& brush, const TBrushDrawParam& param, double x, double y, double R, int opacity)
{
    if (PlaceMaskDab(brush, param, x, y, R, opacity)) return;
    if (depth == 32 && bind32.layer) PlaceDab32(brush, param, x, y, R, opacity);
    if (depth == 8 && bind8.layer) PlaceDab8(brush, param, x, y, R, opacity);
    if (depth == 1 && bind1.layer) PlaceDab1(brush, param, x, y, R, opacity);
}

// Returns true when the kind belongs to the masks, even if the mask is not bound: the dab is then
// lost rather than painted into the layer. False hands it on to the painter of the depth.
bool CMangaBrush::PlaceMaskDab(CBrushInfo& brush, const TBrushDrawParam& param, double x, double y, double R,
                               int opacity)
{
    // Pen and eraser go into the masks on 32-bit and 8-bit layers; the edge
    // pen on every depth.
    if (kind != kRenderEdgePen && (depth == 1 || (kind != kRenderPen && kind != kRenderEraser))) return false;
    CImageTile8* maskA = depth == 32 ? bind32.maskA : depth == 8 ? bind8.maskA : bind1.maskA;
    CImageTile8* maskB = depth == 32 ? bind32.maskB : depth == 8 ? bind8.maskB : bind1.maskB;
    const TDabSelection sel = Selection();
    const TDabMaskInfo pen = PenMask(opacity, QualityFor(R), param);
    if (kind == kRenderEdgePen) {
        if (maskA) DrawCoverageDisc(*maskA, sel, x, y, R, pen);
        // The inner disc keeps the quality chosen for the outer radius: at R = 3.6 it has radius
        // 2.7 but is still drawn with quality 5. Composite gives this mask the second colour, or
        // at depth 1 clears its area from the outer disc.
        if (maskB) DrawCoverageDisc(*maskB, sel, x, y, kEdgeInnerRatio * R, pen);
    } else if (maskA) {
        TDabMaskInfo dab = pen;
        if (kind == kRenderEraser) {
            // A soft eraser blends with fall-off; the 8-bit eraser never dithers.
            dab.fallOff = brush.softEdge;
            // A hard eraser stays in maximum mode like the pen. Both write 255 here; the erasing
            // itself happens in Composite, through its blend mode.
            dab.maximumMode = !brush.softEdge;
            if (depth == 8) dab.dither = 0;
        }
        DrawCoverageDisc(*maskA, sel, x, y, R, dab);
    }
    return true;
}

// Paints the kinds that work directly on the layer, so each dab sees the result of those before
// it. A dot pen matches no branch and draws nothing here; its marks come from DrawDots.
void CMangaBrush::PlaceDab32(CBrushInfo& brush, const TBrushDrawParam& param, double x, double y, double R, int opacity)
{
    const TDabSelection sel = Selection();
    TDabColorInfo paint;
    paint.opacity = static_cast<uint8_t>(opacity);
    paint.quality = kDabQuality;
    paint.antialias = param.antialias;
    paint.over = !protectAlpha;
    paint.fallOff = 1;
    paint.dither = param.dither;
    CImageTile32& layer = *bind32.layer;
    if (kind == kRenderWatercolor) {
        TBpp32 corners[4];
        SampleCorners(layer, x, y, R, corners);
        // The corners are read before the disc is drawn, and Step must precede GetColor so that
        // the dab wears the colour just mixed. The state lives in the brush and passes from dab to
        // dab; param.color is not read in this branch.
        brush.carried.Step(corners[0], corners[1], corners[2], corners[3], kMixSampleWeight, kMixBrushWeight);
        paint.color = brush.carried.GetColor();
        DrawColorDisc(layer, sel, x, y, R, paint);
    } else if (kind == kRenderAirbrush) {
        paint.color = param.color;
        DrawColorDisc(layer, sel, x, y, R, paint);
    } else if (kind == kRenderStamp) {
        // Replaces the quality and the forced fall-off set above. No paint colour is set, since
        // the stamp works from the source offset.
        paint.quality = kStampQuality;
        paint.fallOff = brush.softEdge;
        DrawStampDisc32(layer, sel, x, y, R, brush.stampOffsetX, brush.stampOffsetY, paint);
    }
}

void CMangaBrush::PlaceDab8(CBrushInfo& brush, const TBrushDrawParam& param, double x, double y, double R, int opacity)
{
    const TDabSelection sel = Selection();
    const TDabMaskInfo pen = PenMask(opacity, QualityFor(R), param);
    // Airbrush and watercolour blend their ink into the layer with fall-off.
    TDabMaskInfo paint = pen;
    paint.quality = kDabQuality;
    paint.maximumMode = 0;
    paint.fallOff = 1;
    CImageTile8& layer = *bind8.layer;
    if (kind == kRenderWatercolor) {
        uint8_t corners[4];
        SampleCorners(layer, x, y, R, corners);
        brush.carried.Step8(corners[0], corners[1], corners[2], corners[3], kMixSampleWeight, kMixBrushWeight);
        paint.value = brush.carried.GetValue8();
        DrawCoverageDisc(layer, sel, x, y, R, paint);
    } else if (kind == kRenderAirbrush) {
        // Ink runs opposite to brightness: black, with luminance 0, gives 255 and white gives 0.
        paint.value = static_cast<uint8_t>(255 - RgbLuminance(param.color));
        DrawCoverageDisc(layer, sel, x, y, R, paint);
    } else if (kind == kRenderStamp) {
        // Built from `pen`, not `paint`, so the stamp keeps maximum mode and the value 255.
        DrawStampDisc8(layer, sel, x, y, R, brush.stampOffsetX, brush.stampOffsetY, StampMask(pen, brush));
    }
}

void CMangaBrush::PlaceDab1(CBrushInfo& brush, const TBrushDrawParam& param, double x, double y, double R, int opacity)
{
    const TDabSelection sel = Selection();
    const TDabMaskInfo pen = PenMask(opacity, QualityFor(R), param);
    TDabMaskInfo bits = pen;
    // The eraser uses the same discs as the pen but writes 0.
    bits.value = kind == kRenderEraser ? 0 : ColorToInk1(param.color);
    CImageTile1& layer = *bind1.layer;
    if (kind == kRenderPen || kind == kRenderEraser) {
        // The fast fill takes no selection, so a masked stroke must use the other routine, as must
        // a dithered one. R = 10 exactly still goes the slower way.
        if (R > kFastDiscRadius && !sel.mask && !param.dither)
            DrawDisc1Fast(layer, x, y, R, bits);
        else
            DrawDisc1(layer, sel, x, y, R, bits);
    } else if (kind == kRenderWatercolor || kind == kRenderAirbrush) {
        // One bit cannot hold partial coverage, so the fall-off is always paired with dither,
        // whatever param.dither says.
        bits.fallOff = 1;
        bits.dither = 1;
        DrawDisc1(layer, sel, x, y, R, bits);
    } else if (kind == kRenderStamp) {
        DrawStampDisc1(layer, sel, x, y, R, brush.stampOffsetX, brush.stampOffsetY, StampMask(pen, brush));
    }
}

// At 32 and 8 bits the dots go into the mask at full value and Composite colours them; at 1 bit
// the ink is written to the layer at once. Their size comes from the brush, not from param.
void CMangaBrush::DrawDots(CBrushInfo& brush, const TBrushDrawParam& param, const TStrokeSample& from,
                           const TStrokeSample& to)
{
    const TDabSelection sel = Selection();
    constexpr uint8_t kFull = 255;
    if (depth == 32 && bind32.maskA)
        DrawDotLine8(*bind32.maskA, from.x, from.y, to.x, to.y, brush.dotSize, kFull, kFull, dots, restart, sel);
    if (depth == 8 && bind8.maskA)
        DrawDotLine8(*bind8.maskA, from.x, from.y, to.x, to.y, brush.dotSize, kFull, kFull, dots, restart, sel);
    if (depth == 1 && bind1.layer)
        DrawDotLine1(*bind1.layer, from.x, from.y, to.x, to.y, brush.dotSize, ColorToInk1(param.color), kFull, dots,
                     restart, sel);
}

}  // namespace vorn
