#include <algorithm>
#include <cmath>

#include "foundation/blit_mode.h"
#include "foundation/image_view.h"
#include "foundation/numeric.h"
#include "foundation/poly_fill.h"
#include "foundation/tile_blit.h"
#include "platform/tick_clock.h"
#include "vector/manga_vector.h"

namespace vorn {

namespace {

constexpr TBpp32 kGuideBlue = 0xFF0040FF;
constexpr int kGuideOpacity = 96;
constexpr TBpp32 kCropMarkBlack = 0xFF000000;
constexpr double kCrossArmCm = 1.0;   // arm of the centre cross
constexpr double kCropMarkCm = 2.0;   // length of a crop mark
constexpr int kPolygonRoundMarginDivisor = 8;

// Positions far off the canvas (a page guide read from a file may measure
// millions of centimetres) are held where they still convert to int and
// the line and outline routines can add a width to them.
constexpr double kFarthestPixel = 1 << 28;

int32_t Trunc(double v) { return static_cast<int32_t>(std::clamp(v, -kFarthestPixel, kFarthestPixel)); }

// Whether the object is drawn antialiased under the layer's override.
bool EffectiveAntialias(bool own, uint8_t mode)
{
    if (mode == kVectorAntialiasOn) return true;
    if (mode == kVectorAntialiasOff) return false;
    return own;
}

// A crop mark: a line three pixels thick, across the rows (horizontal) or
// columns (vertical) next to it.
void DrawCropMark(CImage32& target, double x0, double y0, double x1, double y1)
{
    const bool horizontal = y0 == y1;
    for (int d = -1; d <= 1; ++d) {
        const double ox = horizontal ? 0 : d, oy = horizontal ? d : 0;
        DrawLine32(target, Trunc(x0 + ox), Trunc(y0 + oy), Trunc(x1 + ox), Trunc(y1 + oy), kCropMarkBlack, 255);
    }
}

// Bounds of the truncated pixels of a point list; empty for none.
template <class TPoints>
NRECT PixelBounds(const TPoints& points)
{
    NRECT r;
    for (const auto& p : points) r.AddPoint(Trunc(p.x), Trunc(p.y));
    return r;
}

// The chosen level of a chain.
struct TLevelDraw {
    int level = -1;
    double levelScale = 1.0, remainder = 1.0;
};

// Where a level lands: its top-left corner; at one scale for both axes the
// scale left to apply to the level and whether it goes unscaled, at unequal
// scales the image's drawn size.
struct TLevelPlace {
    double x, y;
    bool uniform, unscaled;
    double remainder;
    double width, height;
};

template <class TLevel>
void DrawLevel(const TBltDesc& desc, CImage32& target, const TLevelPlace& p, const TLevel& level)
{
    if (p.unscaled)
        DrawWholeTileImage(desc, target, Trunc(p.x), Trunc(p.y), level);
    else if (p.uniform)
        DrawWholeTileImageScaled(desc, target, p.x, p.y, level.width * p.remainder, level.height * p.remainder, level);
    else
        // A reduced level holds the image's rows truncated to whole ones:
        // scaled by the vertical factor alone it would fall short of the
        // image by up to that factor's pixels, so it fills the drawn size.
        DrawWholeTileImageScaled(desc, target, p.x, p.y, p.width, p.height, level);
}

}  // namespace

int SelectMipmapLevel8(double s, double& levelScale, double& remainder)
{
    return CMangaMipmap8::SelectLevel(s, levelScale, remainder);
}

int SelectMipmapLevel1(double s, double& levelScale, double& remainder)
{
    return CMangaMipmap1::SelectLevel(s, levelScale, remainder);
}

NRECT CMangaVector::GetBounds() const
{
    NRECT r;
    switch (prop.kind) {
    case kVectorRect:
    case kVectorEllipse:
    case kVectorImage:
    case kVectorText: r = box; break;
    case kVectorPolygon:
        r = PixelBounds(vertices);
        if (prop.round) r.Inflate(r.width / kPolygonRoundMarginDivisor, r.height / kPolygonRoundMarginDivisor);
        break;
    case kVectorLine:
        r = PixelBounds(vertices);
        r.Inflate(prop.lineWidth, prop.lineWidth);
        break;
    case kVectorFrame: r = PixelBounds(vertices); break;
    case kVectorStroke:
        r = PixelBounds(strokePoints);
        r.Inflate(prop.lineWidth, prop.lineWidth);
        break;
    default: break;
    }
    if (r.IsEmpty()) r.Set(0, 0, 1, 1);
    return r;
}

void CMangaVector::GetCenter(double& x, double& y) const
{
    const NRECT r = GetBounds();
    x = r.x + r.width / 2;
    y = r.y + r.height / 2;
}

int CMangaVector::Draw(CImage32& target, const TVectorDrawParam& param)
{
    const bool antialias = EffectiveAntialias(prop.antialias, param.antialias);
    const uint32_t start = GetTickMs();
    TShapeFillParam fill;
    fill.antialiasedEnds = fill.subSampled = antialias;
    CFiller placed;
    const bool hasFill = filler.entries.count > 0;
    if (hasFill) {
        placed.Assign(filler);
        placed.Translate(param.fillOriginX, param.fillOriginY);
        placed.SetPlacement(Trunc(param.offsetX), Trunc(param.offsetY), param.scaleX);
        fill.filler = &placed;
    }
    BuildOutline(target.Size(), param);

    const TBpp32 colour = prop.color;
    const uint8_t alpha = prop.alpha;
    switch (prop.kind) {
    case kVectorRect:
        if (rotation == 0.0 && !hasFill && !prop.round) {
            const double x = (box.x + param.fillOriginX) * param.scaleX + param.offsetX;
            const double y = (box.y + param.fillOriginY) * param.scaleY + param.offsetY;
            TSpanOp32 span;
            span.mode = alpha == 255 ? kFillSet : kFillPaint;
            span.color = (colour & 0x00FFFFFFu) | static_cast<TBpp32>(alpha) << 24;
            target.SpanFillRect(span, Trunc(std::floor(x)), Trunc(std::floor(y)),
                                Trunc(std::ceil(box.width * param.scaleX)), Trunc(std::ceil(box.height * param.scaleY)));
        } else {
            FillShapeSpans32(target, outline, colour, alpha, fill);
        }
        break;
    case kVectorEllipse: FillShapeSpans32(target, outline, colour, alpha, fill); break;
    case kVectorPolygon:
        if (prop.oddEven)
            FillShapeSpans32(target, outline, colour, alpha, fill);
        else
            FillShapeSpansNonZero32(target, outline, colour, alpha, fill);
        break;
    case kVectorLine:
    case kVectorStroke: FillShapeSpansNonZero32(target, outline, colour, alpha, fill); break;
    case kVectorFrame: FillFrameRingSpans32(target, outlines, colour, alpha, fill); break;
    case kVectorImage:
    case kVectorText: DrawImage(target, param); break;
    case kVectorComicGuide: DrawComicGuide(target, param); break;
    default: break;
    }
    drawTime = static_cast<int32_t>(GetTickMs() - start);
    return 1;
}

void CMangaVector::DrawImage(CImage32& target, const TVectorDrawParam& param)
{
    double x0, y0, sx, sy;
    PlaceImage(param, x0, y0, sx, sy);
    const double X = std::floor(x0), Y = std::floor(y0);
    TBltDesc desc;
    desc.mode = kBlitOver;
    desc.opacity = prop.alpha;
    desc.paintColor = prop.color;

    // The level is chosen by the horizontal scale; a level drawn at another
    // vertical scale is stretched to the drawn rectangle, so that equal
    // scales take the unscaled composite and unequal ones still cover
    // exactly (X, Y, w sx, h sy).
    int32_t w, h;
    GetImageSize(w, h);
    TLevelDraw d;
    if (depth == 32)
        d.level = CMangaMipmap32::SelectLevel(sx, d.levelScale, d.remainder);
    else if (depth == 8)
        d.level = SelectMipmapLevel8(sx, d.levelScale, d.remainder);
    else if (depth == 1)
        d.level = SelectMipmapLevel1(sx, d.levelScale, d.remainder);
    const double dw = w * sx, dh = h * sy;
    const bool uniform = sx == sy;
    const bool unscaled = d.level >= 0 && d.remainder == 1.0 && uniform;
    const TLevelPlace place{X, Y, uniform, unscaled, d.remainder, dw, dh};
    if (depth == 32) {
        if (d.level < 0)
            DrawWholeTileImageScaled(desc, target, X, Y, dw, dh, image32);
        else
            DrawLevel(desc, target, place, *mip32.levels[d.level]);
    } else if (depth == 8) {
        if (d.level < 0)
            DrawWholeTileImageScaled(desc, target, X, Y, dw, dh, image8);
        else
            DrawLevel(desc, target, place, *mip8.levels[d.level]);
    } else if (depth == 1) {
        // The 1-bit image itself serves level 0; the reduced levels are 8-bit.
        if (d.level <= 0)
            DrawWholeTileImageScaled(desc, target, X, Y, dw, dh, image1);
        else
            DrawLevel(desc, target, place, *mip1.levels[d.level]);
    }
}

void CMangaVector::DrawComicGuide(CImage32& target, const TVectorDrawParam& param) const
{
    if (!document) return;
    const int dpi = document->dpi;
    const double sx = param.scaleX, sy = param.scaleY;
    const double cx = document->width * sx / 2 + param.offsetX;
    const double cy = document->height * sy / 2 + param.offsetY;
    const TComicGuide& g = prop.comic;

    if (!param.output) {
        const double frames[3][2] = {{g.innerWidth, g.innerHeight},
                                     {g.outerWidth, g.outerHeight},
                                     {g.outerWidth + 2 * g.cutSize, g.outerHeight + 2 * g.cutSize}};
        for (const auto& f : frames) {
            const double W = CmToPixel(f[0], dpi) * sx, H = CmToPixel(f[1], dpi) * sy;
            DrawRectOutline32(target, Trunc(cx - W / 2), Trunc(cy - H / 2), Trunc(W), Trunc(H), kGuideBlue,
                              kGuideOpacity);
            DrawRectOutline32(target, Trunc(cx - W / 2 - 1), Trunc(cy - H / 2 - 1), Trunc(W + 2), Trunc(H + 2),
                              kGuideBlue, kGuideOpacity);
        }
        const double L = CmToPixel(kCrossArmCm, dpi) * sx;
        for (int d = 0; d <= 1; ++d) {
            DrawLine32(target, Trunc(cx - L), Trunc(cy - d), Trunc(cx + L), Trunc(cy - d), kGuideBlue, kGuideOpacity);
            DrawLine32(target, Trunc(cx - d), Trunc(cy - L), Trunc(cx - d), Trunc(cy + L), kGuideBlue, kGuideOpacity);
        }
    }

    const double M = CmToPixel(kCropMarkCm, dpi) * sx;
    const double B = CmToPixel(g.cutSize, dpi) * sx;
    const double HW = CmToPixel(g.outerWidth, dpi) / 2 * sx;
    const double HH = CmToPixel(g.outerHeight, dpi) / 2 * sy;
    const int corners[4][2] = {{-1, -1}, {1, -1}, {-1, 1}, {1, 1}};
    for (const auto& c : corners) {
        const int ex = c[0], ey = c[1];
        const double X = cx + ex * (HW + B), Y = cy + ey * (HH + B);
        DrawCropMark(target, X, Y, X, Y + ey * M);
        DrawCropMark(target, X, Y, X + ex * M, Y);
        DrawCropMark(target, X - ex * B, Y, X - ex * B, Y + ey * M);
        DrawCropMark(target, X, Y - ey * B, X + ex * M, Y - ey * B);
    }
    DrawCropMark(target, cx, cy - (HH + B) - M, cx, cy - (HH + B));
    DrawCropMark(target, cx, cy + (HH + B) + M, cx, cy + (HH + B));
    DrawCropMark(target, cx - (HW + B) - M, cy, cx - (HW + B), cy);
    DrawCropMark(target, cx + (HW + B) + M, cy, cx + (HW + B), cy);
}

bool CMangaVector::RenderText(CTextBalloon& source)
{
    const int32_t x = box.x, y = box.y;
    const int dpi = CanvasDpi(document);
    bool done;
    if (prop.antialias) {
        source.textColor = prop.color;
        source.backColor = 0xFFFFFFFF;
        CImage32 picture;
        done = source.Render32(picture, dpi) && SetImage32(picture, kVectorText);
    } else {
        CImage1 picture;
        done = source.Render1(picture, dpi) && SetImage1(picture, kVectorText);
    }
    box.x = x;
    box.y = y;
    return done;
}

}  // namespace vorn
