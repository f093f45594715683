#include "commands/gradient_fill.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "commands/command_frame.h"
#include "document/manga_engine.h"
#include "document/notify.h"
#include "document/undo_history.h"
#include "foundation/pixel_blend.h"
#include "platform/tick_clock.h"

namespace vorn {

namespace {

__extension__ typedef __int128 TWide;

constexpr double kFixedOne = 65536.0;
// Squared distances of points within this reach of each other, times 255,
// fit 64 bits.
constexpr int64_t kNarrowReach = int64_t(1) << 28;

// The position value 0..255 of the pixels of a gradient, a row at a time.
class CGradientRamp {
public:
    explicit CGradientRamp(const TGradientParam& p) : param(p)
    {
        const int64_t dx = static_cast<int64_t>(p.x1) - p.x0, dy = static_cast<int64_t>(p.y1) - p.y0;
        len2 = static_cast<TWide>(dx) * dx + static_cast<TWide>(dy) * dy;
        len = std::sqrt(static_cast<double>(len2));
        const double a = std::atan2(static_cast<double>(dy), static_cast<double>(dx));
        a16 = static_cast<int64_t>(kFixedOne * std::cos(a) / len);
        b16 = static_cast<int64_t>(kFixedOne * std::sin(a) / len);
        c16 = static_cast<int64_t>(kFixedOne * (-p.x0 * std::cos(a) - p.y0 * std::sin(a)) / len);
    }

    // Starts a row at pixel (x, y); Next() then gives x, x + 1, ...
    void StartRow(int32_t x, int32_t y)
    {
        linear = a16 * x + b16 * y + c16;
        rowDy = static_cast<int64_t>(y) - param.y0;
        dx = static_cast<int64_t>(x) - param.x0;
    }

    int Next()
    {
        int v;
        if (param.shape == kGradientLinear) {
            v = WrapLinear(linear >> 8);
            linear += a16;
        } else {
            v = Circle();
            if (param.shape == kGradientCircle2) v = 255 - v;
        }
        ++dx;
        return v;
    }

private:
    int WrapLinear(int64_t v) const
    {
        switch (param.wrap) {
        case kGradientRepeat: return static_cast<int>(v & 255);
        case kGradientMirror: return Mirror(v < 0 ? -v : v);
        default: return static_cast<int>(std::min<int64_t>(std::max<int64_t>(v, 0), 255));
        }
    }

    static int Mirror(int64_t u)
    {
        const int v = static_cast<int>(u % 256);
        return (u / 256) % 2 ? 255 - v : v;
    }

    int Circle() const
    {
        const bool narrow = std::abs(dx) < kNarrowReach && std::abs(rowDy) < kNarrowReach && len2 < kNarrowReach;
        if (param.wrap == kGradientClamp) {
            if (narrow) {
                const int64_t d2 = dx * dx + rowDy * rowDy;
                const int64_t l2 = static_cast<int64_t>(len2);
                return d2 >= l2 ? 255 : static_cast<int>(255 * d2 / l2);
            }
            const TWide d2 = static_cast<TWide>(dx) * dx + static_cast<TWide>(rowDy) * rowDy;
            return d2 >= len2 ? 255 : static_cast<int>(255 * d2 / len2);
        }
        const double d = std::sqrt(static_cast<double>(dx) * dx + static_cast<double>(rowDy) * rowDy);
        const int64_t u = static_cast<int64_t>(255.0 * d / len);
        return param.wrap == kGradientRepeat ? static_cast<int>(u % 256) : Mirror(u);
    }

    const TGradientParam& param;
    TWide len2 = 0;
    double len = 0;
    int64_t a16 = 0, b16 = 0, c16 = 0;
    int64_t linear = 0, rowDy = 0, dx = 0;
};

uint8_t MaskValue(const CImageTile8* mask, int32_t x, int32_t y)
{
    return mask ? mask->GetPixel(x, y) : 255;
}

// The frame shared by the three depths: the rectangle cut to the image
// (pixels outside are never written), then each pixel's mask value and
// position value handed to the depth's writer, row by row with progress.
template <class TTiled, class TWrite>
bool RunGradient(TTiled& image, const CImageTile8* mask, NRECT rect, const TGradientParam& param,
                 const TProgressProc& progress, uint8_t skipBelow, TWrite write)
{
    if (param.x0 == param.x1 && param.y0 == param.y1) return false;
    NRECT r;
    r.Intersect(rect, NRECT(0, 0, image.width, image.height));
    CGradientRamp ramp(param);
    uint32_t stamp = GetTickMs();
    for (int32_t row = 0; row < r.height; ++row) {
        const int32_t y = r.y + row;
        ramp.StartRow(r.x, y);
        for (int32_t x = r.x; x < r.x + r.width; ++x) {
            const int v = ramp.Next();
            const uint8_t m = MaskValue(mask, x + param.offsetX, y + param.offsetY);
            if (m < skipBelow) continue;
            write(x, y, v, m);
        }
        if (!ReportProgressRows(progress, stamp, row, r.height)) return false;
    }
    return true;
}

NRECT CutToTiles(NRECT rect, const NRECT& tiles)
{
    NRECT r;
    r.Intersect(rect, tiles);
    return r;
}

}  // namespace

bool DrawGradient32(CImageTile32& image, const CImageTile8* selectionMask, NRECT rect, const TGradientParam& param,
                    bool protectAlpha, const TProgressProc& progress)
{
    if (protectAlpha) rect = CutToTiles(rect, image.GetTileBounds());
    return RunGradient(image, selectionMask, rect, param, progress, 1, [&](int32_t x, int32_t y, int v, uint8_t m) {
        TBpp32 colour = param.foreground;
        uint8_t opacity = m;
        if (param.colours == kGradientForeToBack) {
            BlendMix32(colour, param.background, static_cast<uint8_t>(v));
        } else {
            opacity = static_cast<uint8_t>(m * (255 - v) / 255);
            if (!opacity) return;
        }
        if (protectAlpha)
            image.BlendPixelExisting(x, y, colour, opacity);
        else
            image.BlendPixel(x, y, colour, opacity);
    });
}

bool DrawGradient8(CImageTile8& image, const CImageTile8* selectionMask, NRECT rect, const TGradientParam& param,
                   bool protectAlpha, const TProgressProc& progress)
{
    if (protectAlpha) rect = CutToTiles(rect, image.GetTileBounds());
    const uint8_t fore = static_cast<uint8_t>(param.foreground), back = static_cast<uint8_t>(param.background);
    return RunGradient(image, selectionMask, rect, param, progress, 1, [&](int32_t x, int32_t y, int v, uint8_t m) {
        uint8_t ink = fore;
        uint8_t opacity = m;
        if (param.colours == kGradientForeToBack) {
            BlendMix8(ink, back, static_cast<uint8_t>(v));
        } else {
            opacity = static_cast<uint8_t>(m * (255 - v) / 255);
            if (!opacity) return;
        }
        if (protectAlpha)
            image.BlendPixelExisting(x, y, ink, opacity);
        else
            image.BlendPixel(x, y, ink, opacity);
    });
}

bool DrawGradient1(CImageTile1& image, const CImageTile8* selectionMask, NRECT rect, const TGradientParam& param,
                   const CDither& dither, const TProgressProc& progress)
{
    constexpr uint8_t kBitCoverage = 128;
    const int fore = static_cast<uint8_t>(param.foreground), back = static_cast<uint8_t>(param.background);
    return RunGradient(image, selectionMask, rect, param, progress, kBitCoverage,
                       [&](int32_t x, int32_t y, int v, uint8_t) {
                           if (param.colours == kGradientForeToBack) {
                               const int level = fore + (back - fore) * v / 255;
                               image.SetPixel(x, y, dither.IsSet(x, y, level) ? 1 : 0);
                           } else if (dither.IsSet(x, y, (255 - v) * fore / 255)) {
                               image.SetPixel(x, y, 1);
                           }
                       });
}

namespace {

// Ink of a colour on 8-bit and 1-bit layers for the gradient.
TBpp32 GradientInk(TBpp32 colour) { return static_cast<TBpp32>(255 - RgbLuminance(colour)); }

void GradientOnRaster(CEditContext& context, const TEditTarget& target, CMangaUndo& undo, TGradientParam param,
                      const TProgressProc& progress)
{
    CMangaLayer& layer = *target.layer;
    const CMangaSelect* selection = target.selection;
    const CImageTile8* mask = IsSelectionActive(selection) ? &selection->mask : nullptr;
    NRECT rect(0, 0, layer.GetWidth(), layer.GetHeight());
    if (mask) {
        rect = mask->GetTileBounds();
        if (!rect.IsEmpty()) {
            rect.x -= layer.prop.ofsx;
            rect.y -= layer.prop.ofsy;
        }
    }
    const char* label = "Gradation";
    const bool keepAlpha = layer.prop.protectAlpha;
    if (layer.kind != kLayer32) {
        param.foreground = GradientInk(param.foreground);
        param.background = GradientInk(param.background);
    }
    context.BeginProgress(false);
    switch (layer.kind) {
    case kLayer32:
        undo.PushLayerPixels32(layer.image32, rect, target.layerIndex, label);
        DrawGradient32(layer.image32, mask, rect, param, keepAlpha, progress);
        break;
    case kLayer8:
        undo.PushLayerPixels8(layer.image8, rect, target.layerIndex, label);
        DrawGradient8(layer.image8, mask, rect, param, keepAlpha, progress);
        break;
    default:
        undo.PushLayerPixels1(layer.image1, rect, target.layerIndex, label);
        DrawGradient1(layer.image1, mask, rect, param, layer.dither, progress);
        break;
    }
    NotifyLayerRectChanged(target.document, &layer, rect.x, rect.y, rect.width, rect.height);
    context.EndProgress();
}

void GradientOnObject(const TEditTarget& target, CMangaUndo& undo, const TGradientParam& param)
{
    CMangaLayer& layer = *target.layer;
    const int32_t index = layer.objects.GetCurrentIndex();
    CMangaVector* object = layer.objects.Get(index);
    if (!object || !object->prop.CanHaveFill()) return;
    // A full style would take no entry: record nothing rather than a step
    // that undoes nothing.
    if (object->filler.entries.count >= CFiller::kMaxEntries) return;
    undo.PushFiller(*object, target.layerIndex, index, "Add (Filler)");
    object->filler.AddGradient(param.x0, param.y0, param.foreground, param.x1, param.y1, param.background,
                               param.shape, param.wrap, param.colours);
    NotifyVectorLayerChanged(target.document, &layer, object);
}

}  // namespace

void EditGradation(CEditContext& context, int32_t x0, int32_t y0, int32_t x1, int32_t y1, const TGradientParam& tool,
                   const TProgressProc& progress)
{
    if ((x0 == x1 && y0 == y1) || IsEngineBusy()) return;
    CEngineBusyScope busy;
    TEditTarget target;
    CMangaUndo* undo = context.GetUndo();
    if (!LookUpEditTarget(context, target) || !target.layer || !undo) return;
    CMangaLayer& layer = *target.layer;
    if (!IsLayerEditable(layer)) return;
    TGradientParam param = tool;
    param.x0 = static_cast<int32_t>(static_cast<int64_t>(x0) - layer.prop.ofsx);
    param.y0 = static_cast<int32_t>(static_cast<int64_t>(y0) - layer.prop.ofsy);
    param.x1 = static_cast<int32_t>(static_cast<int64_t>(x1) - layer.prop.ofsx);
    param.y1 = static_cast<int32_t>(static_cast<int64_t>(y1) - layer.prop.ofsy);
    param.offsetX = layer.prop.ofsx;
    param.offsetY = layer.prop.ofsy;
    if (layer.kind == kLayerVector) {
        context.BeginProgress(false);
        GradientOnObject(target, *undo, param);
        context.EndProgress();
        return;
    }
    GradientOnRaster(context, target, *undo, param, progress);
}

}  // namespace vorn
