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

int QualityFor(double R) { return R < kSmallDabRadius ? kSmallDabQuality : kDabQuality; }

// The coverage dab of the pen: value 255 as a maximum.
TDabMaskInfo PenMask(int opacity, int quality, const TBrushDrawParam& param)
{
    TDabMaskInfo m;
    m.value = 255;
    m.opacity = static_cast<uint8_t>(opacity);
    m.maximumMode = 1;
    m.quality = quality;
    m.antialias = param.antialias;
    m.dither = param.dither;
    return m;
}

// The four corners of the dab's square, truncated; outside reads 0.
template <class TTiled>
void SampleCorners(const TTiled& layer, double x, double y, double R, typename TTiled::TStored (&out)[4])
{
    const double xs[4] = {x - R, x + R, x + R, x - R};
    const double ys[4] = {y - R, y - R, y + R, y + R};
    for (int k = 0; k < 4; ++k) {
        const double cx = std::trunc(xs[k]), cy = std::trunc(ys[k]);
        const bool inside = cx >= 0 && cy >= 0 && cx < layer.width && cy < layer.height;
        out[k] = inside ? layer.GetPixel(static_cast<int32_t>(cx), static_cast<int32_t>(cy)) : 0;
    }
}

}  // namespace

void CMangaBrush::PlaceDab(CBrushInfo& brush, const TBrushDrawParam& param, double x, double y, double R,
                           int opacity)
{
    if (depth == 32 && bind32.layer) PlaceDab32(brush, param, x, y, R, opacity);
    if (depth == 8 && bind8.layer) PlaceDab8(brush, param, x, y, R, opacity);
    if (depth == 1 && bind1.layer) PlaceDab1(brush, param, x, y, R, opacity);
}

void CMangaBrush::PlaceEdgeDabs(CImageTile8* maskA, CImageTile8* maskB, double x, double y, double R,
                                const TDabMaskInfo& pen)
{
    const TDabSelection sel = Selection();
    if (maskA) DrawCoverageDisc(*maskA, sel, x, y, R, pen);
    if (maskB) DrawCoverageDisc(*maskB, sel, x, y, kEdgeInnerRatio * R, pen);
}

void CMangaBrush::PlaceDab32(CBrushInfo& brush, const TBrushDrawParam& param, double x, double y, double R,
                             int opacity)
{
    const TDabSelection sel = Selection();
    const TDabMaskInfo pen = PenMask(opacity, QualityFor(R), param);
    TDabColorInfo paint;
    paint.opacity = static_cast<uint8_t>(opacity);
    paint.quality = kDabQuality;
    paint.antialias = param.antialias;
    paint.over = !protectAlpha;
    paint.fallOff = 1;
    paint.dither = param.dither;
    CImageTile32& layer = *bind32.layer;
    switch (kind) {
    case kRenderPen:
        if (bind32.maskA) DrawCoverageDisc(*bind32.maskA, sel, x, y, R, pen);
        break;
    case kRenderEraser: {
        TDabMaskInfo erase = pen;
        erase.fallOff = brush.softEdge;
        erase.maximumMode = !brush.softEdge;
        if (bind32.maskA) DrawCoverageDisc(*bind32.maskA, sel, x, y, R, erase);
        break;
    }
    case kRenderWatercolor: {
        TBpp32 corners[4];
        SampleCorners(layer, x, y, R, corners);
        brush.carried.Step(corners[0], corners[1], corners[2], corners[3], kMixSampleWeight, kMixBrushWeight);
        paint.color = brush.carried.GetColor();
        DrawColorDisc(layer, sel, x, y, R, paint);
        break;
    }
    case kRenderAirbrush:
        paint.color = param.color;
        DrawColorDisc(layer, sel, x, y, R, paint);
        break;
    case kRenderEdgePen:
        PlaceEdgeDabs(bind32.maskA, bind32.maskB, x, y, R, pen);
        break;
    case kRenderStamp:
        paint.quality = kStampQuality;
        paint.fallOff = brush.softEdge;
        DrawStampDisc32(layer, sel, x, y, R, brush.stampOffsetX, brush.stampOffsetY, paint);
        break;
    default:
        break;
    }
}

void CMangaBrush::PlaceDab8(CBrushInfo& brush, const TBrushDrawParam& param, double x, double y, double R,
                            int opacity)
{
    const TDabSelection sel = Selection();
    const TDabMaskInfo pen = PenMask(opacity, QualityFor(R), param);
    // Airbrush and watercolour blend their ink into the layer with fall-off.
    TDabMaskInfo paint = pen;
    paint.quality = kDabQuality;
    paint.maximumMode = 0;
    paint.fallOff = 1;
    CImageTile8& layer = *bind8.layer;
    switch (kind) {
    case kRenderPen:
        if (bind8.maskA) DrawCoverageDisc(*bind8.maskA, sel, x, y, R, pen);
        break;
    case kRenderEraser: {
        TDabMaskInfo erase = pen;
        erase.dither = 0;
        erase.fallOff = brush.softEdge;
        erase.maximumMode = !brush.softEdge;
        if (bind8.maskA) DrawCoverageDisc(*bind8.maskA, sel, x, y, R, erase);
        break;
    }
    case kRenderWatercolor: {
        uint8_t corners[4];
        SampleCorners(layer, x, y, R, corners);
        brush.carried.Step8(corners[0], corners[1], corners[2], corners[3], kMixSampleWeight, kMixBrushWeight);
        paint.value = brush.carried.GetValue8();
        DrawCoverageDisc(layer, sel, x, y, R, paint);
        break;
    }
    case kRenderAirbrush:
        paint.value = static_cast<uint8_t>(255 - RgbLuminance(param.color));
        DrawCoverageDisc(layer, sel, x, y, R, paint);
        break;
    case kRenderEdgePen:
        PlaceEdgeDabs(bind8.maskA, bind8.maskB, x, y, R, pen);
        break;
    case kRenderStamp: {
        TDabMaskInfo stamp = pen;
        stamp.quality = kStampQuality;
        stamp.antialias = 1;
        stamp.fallOff = brush.softEdge;
        DrawStampDisc8(layer, sel, x, y, R, brush.stampOffsetX, brush.stampOffsetY, stamp);
        break;
    }
    default:
        break;
    }
}

void CMangaBrush::PlaceDab1(CBrushInfo& brush, const TBrushDrawParam& param, double x, double y, double R,
                            int opacity)
{
    const TDabSelection sel = Selection();
    const TDabMaskInfo pen = PenMask(opacity, QualityFor(R), param);
    TDabMaskInfo bits = pen;
    bits.value = ColorToInk1(param.color);
    CImageTile1& layer = *bind1.layer;
    switch (kind) {
    case kRenderEraser:
        bits.value = 0;
        [[fallthrough]];
    case kRenderPen:
        if (R > kFastDiscRadius && !sel.mask && !param.dither)
            DrawDisc1Fast(layer, x, y, R, bits);
        else
            DrawDisc1(layer, sel, x, y, R, bits);
        break;
    case kRenderWatercolor:
    case kRenderAirbrush:
        bits.fallOff = 1;
        bits.dither = 1;
        DrawDisc1(layer, sel, x, y, R, bits);
        break;
    case kRenderEdgePen:
        PlaceEdgeDabs(bind1.maskA, bind1.maskB, x, y, R, pen);
        break;
    case kRenderStamp: {
        TDabMaskInfo stamp = pen;
        stamp.quality = kStampQuality;
        stamp.antialias = 1;
        stamp.fallOff = brush.softEdge;
        DrawStampDisc1(layer, sel, x, y, R, brush.stampOffsetX, brush.stampOffsetY, stamp);
        break;
    }
    default:
        break;
    }
}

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
        DrawDotLine1(*bind1.layer, from.x, from.y, to.x, to.y, brush.dotSize, ColorToInk1(param.color), kFull,
                     dots, restart, sel);
}

}  // namespace vorn
