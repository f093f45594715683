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

    // Starts a row at pixel (x, y); Next() and Values() then give x, x + 1, ...
    void StartRow(int32_t x, int32_t y)
    {
        linear = a16 * x + b16 * y + c16;
        rowDy = static_cast<int64_t>(y) - param.y0;
        dx = static_cast<int64_t>(x) - param.x0;
    }

    // The value of the next pixel.
    int Next()
    {
        int v;
        Values(&v, 1);
        return v;
    }

    // The values of the next n pixels of the row; the shape and wrap are
    // chosen once per call, outside the pixel loop.
    void Values(int* out, int32_t n)
    {
        if (param.shape == kGradientLinear) {
            switch (param.wrap) {
            case kGradientRepeat:
                for (int32_t i = 0; i < n; ++i, linear += a16) out[i] = static_cast<int>((linear >> 8) & 255);
                break;
            case kGradientMirror:
                for (int32_t i = 0; i < n; ++i, linear += a16) out[i] = Mirror(std::abs(linear >> 8));
                break;
            default:
                for (int32_t i = 0; i < n; ++i, linear += a16)
                    out[i] = static_cast<int>(std::min<int64_t>(std::max<int64_t>(linear >> 8, 0), 255));
                break;
            }
            dx += n;
            return;
        }
        for (int32_t i = 0; i < n; ++i, ++dx) {
            const int v = Circle();
            out[i] = param.shape == kGradientCircle2 ? 255 - v : v;
        }
    }

private:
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

// The 32-bit and 8-bit frame: each row is worked one tile segment at a
// time. `pixelOf(v, m, value, opacity)` gives what a pixel gets (opacity 0:
// left alone); `store(tile, row, lx, ly, value, opacity)` puts it into a present
// tile. An absent tile is created only when the segment writes a non-zero
// value into it (never with protect alpha), as the pixel setters would.
template <class TTiled, class TPixelOf, class TStore>
bool RunGradientTiles(TTiled& image, const CImageTile8* mask, NRECT rect, const TGradientParam& param,
                      bool protectAlpha, const TProgressProc& progress, TPixelOf pixelOf, TStore store)
{
    using TPixel = typename TTiled::TStored;
    constexpr int32_t kSide = TTiled::kSide;
    if (param.x0 == param.x1 && param.y0 == param.y1) return false;
    NRECT r;
    r.Intersect(rect, NRECT(0, 0, image.width, image.height));
    CGradientRamp ramp(param);
    TPixel values[kSide];
    int positions[kSide];
    uint8_t opacities[kSide];
    uint32_t stamp = GetTickMs();
    for (int32_t row = 0; row < r.height; ++row) {
        const int32_t y = r.y + row;
        ramp.StartRow(r.x, y);
        for (int32_t from = r.x; from < r.x + r.width;) {
            const int32_t to = std::min(r.x + r.width, (from & ~(kSide - 1)) + kSide);
            bool anyValue = false;
            ramp.Values(positions, to - from);
            for (int32_t x = from; x < to; ++x) {
                const uint8_t m = mask ? MaskValue(mask, x + param.offsetX, y + param.offsetY) : 255;
                uint8_t& opacity = opacities[x - from];
                opacity = 0;
                if (m) pixelOf(positions[x - from], m, values[x - from], opacity);
                anyValue |= opacity && values[x - from];
            }
            typename TTiled::TTile* tile = image.PeekTile(from / kSide, y / kSide);
            if (!tile && !protectAlpha && anyValue) tile = image.GetTile(from / kSide, y / kSide);
            if (tile) {
                TPixel* line = tile->GetPixelAddress(0, y & (kSide - 1));
                for (int32_t x = from; x < to; ++x)
                    if (opacities[x - from])
                        store(*tile, line, x & (kSide - 1), y & (kSide - 1), values[x - from], opacities[x - from]);
            }
            from = to;
        }
        if (!ReportProgressRows(progress, stamp, row, r.height)) return false;
    }
    return true;
}

}  // namespace

bool DrawGradient32(CImageTile32& image, const CImageTile8* selectionMask, NRECT rect, const TGradientParam& param,
                    bool protectAlpha, const TProgressProc& progress)
{
    if (protectAlpha) rect = CutToTiles(rect, image.GetTileBounds());
    // The mix depends on v alone.
    TBpp32 mix[256];
    for (int v = 0; v < 256; ++v) {
        mix[v] = param.foreground;
        BlendMix32(mix[v], param.background, static_cast<uint8_t>(v));
    }
    auto pixelOf = [&](int v, uint8_t m, TBpp32& colour, uint8_t& opacity) {
        if (param.colours == kGradientForeToBack) {
            colour = mix[v];
            opacity = m;
        } else {
            colour = param.foreground;
            opacity = static_cast<uint8_t>(m * (255 - v) / 255);
        }
    };
    auto store = [protectAlpha](CImage32& tile, TBpp32* line, int32_t x, int32_t y, TBpp32 colour, uint8_t opacity) {
        if (protectAlpha) {
            tile.MixPixelByAlpha(x, y, colour, opacity);
        } else if (opacity == 255 && AlphaOf(colour) == 255) {
            line[x] = colour;  // what painting gives, without its tests
        } else {
            tile.PaintPixel(x, y, colour, opacity);
        }
    };
    return RunGradientTiles(image, selectionMask, rect, param, protectAlpha, progress, pixelOf, store);
}

bool DrawGradient8(CImageTile8& image, const CImageTile8* selectionMask, NRECT rect, const TGradientParam& param,
                   bool protectAlpha, const TProgressProc& progress)
{
    if (protectAlpha) rect = CutToTiles(rect, image.GetTileBounds());
    const uint8_t fore = static_cast<uint8_t>(param.foreground), back = static_cast<uint8_t>(param.background);
    auto pixelOf = [&](int v, uint8_t m, TBpp8& ink, uint8_t& opacity) {
        ink = fore;
        if (param.colours == kGradientForeToBack) {
            BlendMix8(ink, back, static_cast<uint8_t>(v));
            opacity = m;
        } else {
            opacity = static_cast<uint8_t>(m * (255 - v) / 255);
        }
    };
    auto store = [](CImage8&, TBpp8* line, int32_t x, int32_t, TBpp8 ink, uint8_t opacity) {
        BlendMix8(line[x], ink, opacity);
    };
    return RunGradientTiles(image, selectionMask, rect, param, protectAlpha, progress, pixelOf, store);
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
    CMangaUndo* undo = nullptr;
    if (!LookUpLayerEdit(context, target, undo)) return;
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
