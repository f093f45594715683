#include "commands/gradient_fill.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "commands/command_frame.h"
#include "commands/whole_edit.h"
#include "document/manga_engine.h"
#include "document/notify.h"
#include "document/undo_history.h"
#include "foundation/pixel_blend.h"
#include "foundation/units.h"
#include "platform/tick_clock.h"

namespace vorn {

namespace {

__extension__ typedef __int128 TWide;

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

    // Starts a row at pixel (x, y); Values() then gives x, x + 1, ...
    void StartRow(int32_t x, int32_t y)
    {
        linear = a16 * x + b16 * y + c16;
        rowDy = static_cast<int64_t>(y) - param.y0;
        dx = static_cast<int64_t>(x) - param.x0;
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
            default: ClampedLinear(out, n); break;
            }
            dx += n;
            return;
        }
        if (param.wrap == kGradientClamp && IsNarrow(n)) {
            NarrowClampedCircle(out, n);
        } else {
            for (int32_t i = 0; i < n; ++i, ++dx) out[i] = Circle();
        }
        if (param.shape == kGradientCircle2)
            for (int32_t i = 0; i < n; ++i) out[i] = 255 - out[i];
    }

private:
    // The clamped linear values of the next n pixels. Where the row's
    // positions fit 32 bits (all but far end points on huge layers) they
    // are stepped in 32 bits, which the compiler vectorises.
    void ClampedLinear(int* out, int32_t n)
    {
        const int64_t last = linear + a16 * (n - 1);
        if (std::min(linear, last) >= INT32_MIN && std::max(linear, last) <= INT32_MAX) {
            const int32_t first = static_cast<int32_t>(linear), step = static_cast<int32_t>(a16);
            for (int32_t i = 0; i < n; ++i) out[i] = std::min(std::max((first + i * step) >> 8, 0), 255);
            linear += a16 * n;
            return;
        }
        for (int32_t i = 0; i < n; ++i, linear += a16)
            out[i] = static_cast<int>(std::min<int64_t>(std::max<int64_t>(linear >> 8, 0), 255));
    }

    // True when the next n pixels and the line lie within kNarrowReach of
    // the centre on each axis (dx only grows along a row).
    bool IsNarrow(int32_t n) const
    {
        return std::abs(dx) < kNarrowReach && std::abs(dx + n - 1) < kNarrowReach && std::abs(rowDy) < kNarrowReach &&
               len2 < kNarrowReach;
    }

    // Circle() of the next n pixels with clamping, when IsNarrow(n). The
    // quotient 255 d2 / l2 is taken only for d2 < l2 < 2^28, so both terms
    // are exact doubles; a quotient that is not whole lies at least 1 / l2
    // (> 2^-28) below the next whole number, far more than the rounding of
    // one double division of a value below 256 (2^-45), so truncating the
    // double quotient gives the integer one without an integer division.
    void NarrowClampedCircle(int* out, int32_t n)
    {
        const int64_t l2 = static_cast<int64_t>(len2), dy2 = rowDy * rowDy;
        const double length2 = static_cast<double>(l2);
        for (int32_t i = 0; i < n; ++i, ++dx) {
            const int64_t d2 = dx * dx + dy2;
            out[i] = d2 >= l2 ? 255 : static_cast<int>(static_cast<double>(255 * d2) / length2);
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

// The mask values of n pixels from (x, y) into `out`, as GetPixel would give
// them (0 outside the image and in absent tiles), a tile row at a time.
void ReadMaskSpan(const CImageTile8& mask, int32_t x, int32_t y, int32_t n, uint8_t* out)
{
    constexpr int32_t kSide = CImageTile8::kSide;
    const bool rowInside = y >= 0 && y < mask.height;
    for (int32_t i = 0; i < n;) {
        const int32_t mx = x + i;
        const uint8_t* source = nullptr;
        int32_t run = n - i;
        if (rowInside && mx < 0) {
            run = std::min(run, -mx);
        } else if (rowInside && mx < mask.width) {
            run = std::min({run, kSide - (mx & CImageTile8::kMask), mask.width - mx});
            if (const CImage8* tile = mask.PeekTile(mx >> CImageTile8::kShift, y >> CImageTile8::kShift))
                source = CImageTile8::TileRow(tile, y) + (mx & CImageTile8::kMask);
        }
        if (source)
            std::copy(source, source + run, out + i);
        else
            std::fill(out + i, out + i + run, uint8_t{0});
        i += run;
    }
}

// Eight pixels' flags (0 or 1, one a byte) as the bits of one byte, the
// first pixel in the low bit. Each flag lands on its own bit of the top
// byte of the product, and no two terms below it share a bit, so nothing
// carries into it.
inline uint8_t PackFlags8(const uint8_t* flags)
{
    uint64_t word;
    std::memcpy(&word, flags, sizeof word);
    return static_cast<uint8_t>((word * 0x0102040810204080ull) >> 56);
}

// The 1-bit frame: each row is worked one tile segment at a time, straight
// in the tile's bits. A pixel of position value v is inked where the dither
// threshold under it lies below levels[v]; a pixel whose mask coverage is
// below one half is left alone. With `clears`, a pixel not inked is cleared
// (the ramp between two inks), else it keeps its bit. An absent tile is
// created only when its segment inks a pixel, as the pixel setter would.
// The levels run one way (both ramps are monotone), so the values a
// threshold inks are the ones from a cut on: ink is a comparison of the
// position with the cut under the pixel, eight pixels packed into a byte.
bool RunGradientBits(CImageTile1& image, const CImageTile8* mask, NRECT rect, const TGradientParam& param,
                     const CDither& dither, const int* levels, bool clears, const TProgressProc& progress)
{
    constexpr int32_t kSide = CImageTile1::kSide;
    constexpr uint8_t kBitCoverage = 128;
    // A threshold no level passes: without a matrix nothing is inked.
    constexpr int kNever = 255;
    if (param.x0 == param.x1 && param.y0 == param.y1) return false;
    NRECT r;
    r.Intersect(rect, NRECT(0, 0, image.width, image.height));
    CGradientRamp ramp(param);
    // Falling levels are read through v ^ 255 = 255 - v, which makes them rise.
    const int flip = levels[255] < levels[0] ? 255 : 0;
    int rising[256];
    for (int v = 0; v < 256; ++v) rising[v] = levels[v ^ flip];
    // cuts[t]: the first (flipped) value whose level passes threshold t.
    int cuts[256];
    for (int t = 0, v = 0; t < 256; ++t) {
        while (v < 256 && rising[v] <= t) ++v;
        cuts[t] = v;
    }
    const int32_t side = std::max(dither.size, 1);
    // The cut under each pixel of a segment from tile column 0, one dither
    // period longer so that a segment starting at any phase finds its own.
    std::vector<int> rowCuts(static_cast<size_t>(kSide + side));
    int positions[kSide];
    uint8_t coverage[kSide];
    // Flags by the pixel's column in the tile, with room for the bytes a
    // segment only partly covers: ink, and the pixels the gradient may set.
    uint8_t ink[kSide] = {}, open[kSide] = {};
    std::fill(coverage, coverage + kSide, uint8_t{255});
    uint32_t stamp = GetTickMs();
    for (int32_t row = 0; row < r.height; ++row) {
        const int32_t y = r.y + row;
        const int32_t ly = y & (kSide - 1);
        for (int32_t j = 0; j < kSide + side; ++j) {
            const int threshold =
                dither.size > 0 ? std::min(dither.matrix[j % side + (y % side) * side] * side * side, 255) : kNever;
            rowCuts[j] = cuts[threshold];
        }
        ramp.StartRow(r.x, y);
        for (int32_t from = r.x; from < r.x + r.width;) {
            const int32_t to = std::min(r.x + r.width, (from & ~(kSide - 1)) + kSide);
            const int32_t n = to - from, lx = from & (kSide - 1);
            ramp.Values(positions, n);
            if (mask) ReadMaskSpan(*mask, from + param.offsetX, y + param.offsetY, n, coverage);
            const int32_t firstByte = lx >> 3, endByte = (lx + n + 7) >> 3;
            std::fill(open + 8 * firstByte, open + lx, uint8_t{0});
            std::fill(open + lx + n, open + 8 * endByte, uint8_t{0});
            const int* cut = rowCuts.data() + from % side;
            uint8_t* inkAt = ink + lx;
            uint8_t* openAt = open + lx;
            for (int32_t i = 0; i < n; ++i) {
                inkAt[i] = static_cast<uint8_t>((positions[i] ^ flip) >= cut[i]);
                openAt[i] = static_cast<uint8_t>(coverage[i] >= kBitCoverage);
            }
            uint8_t sets[kSide / 8], touched[kSide / 8];
            uint8_t anyInk = 0;
            for (int32_t b = firstByte; b < endByte; ++b) {
                touched[b] = PackFlags8(open + 8 * b);
                sets[b] = PackFlags8(ink + 8 * b) & touched[b];
                anyInk |= sets[b];
            }
            CImage1* tile = image.PeekTile(from / kSide, y / kSide);
            if (!tile && anyInk) tile = image.GetTile(from / kSide, y / kSide);
            if (tile && (anyInk || clears)) {
                uint8_t* bits = tile->GetRowAddress(ly);
                const uint8_t cleared = clears ? 0xFF : 0;
                for (int32_t b = firstByte; b < endByte; ++b)
                    bits[b] = static_cast<uint8_t>((bits[b] & ~(touched[b] & cleared)) | sets[b]);
            }
            from = to;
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
// `replacing`, when given, is what pixelOf and store come to for a segment of
// full coverage: each pixel simply takes replacing[v]; such segments skip the
// per-pixel opacities and blends.
template <class TTiled, class TPixelOf, class TStore>
bool RunGradientTiles(TTiled& image, const CImageTile8* mask, NRECT rect, const TGradientParam& param,
                      bool protectAlpha, const TProgressProc& progress, TPixelOf pixelOf, TStore store,
                      const typename TTiled::TStored* replacing)
{
    using TPixel = typename TTiled::TStored;
    constexpr int32_t kSide = TTiled::kSide;
    if (param.x0 == param.x1 && param.y0 == param.y1) return false;
    NRECT r;
    r.Intersect(rect, NRECT(0, 0, image.width, image.height));
    CGradientRamp ramp(param);
    TPixel values[kSide];
    int positions[kSide];
    uint8_t coverage[kSide];
    uint8_t opacities[kSide];
    std::fill(coverage, coverage + kSide, uint8_t{255});
    uint32_t stamp = GetTickMs();
    for (int32_t row = 0; row < r.height; ++row) {
        const int32_t y = r.y + row;
        const int32_t ly = y & (kSide - 1);
        ramp.StartRow(r.x, y);
        for (int32_t from = r.x; from < r.x + r.width;) {
            const int32_t to = std::min(r.x + r.width, (from & ~(kSide - 1)) + kSide);
            const int32_t n = to - from, lx = from & (kSide - 1);
            ramp.Values(positions, n);
            if (mask) ReadMaskSpan(*mask, from + param.offsetX, y + param.offsetY, n, coverage);
            typename TTiled::TTile* tile = image.PeekTile(from / kSide, y / kSide);
            if (replacing && std::all_of(coverage, coverage + n, [](uint8_t m) { return m == 255; })) {
                const bool anyValue = std::any_of(positions, positions + n, [&](int v) { return replacing[v] != 0; });
                if (!tile && anyValue) tile = image.GetTile(from / kSide, y / kSide);
                if (tile) {
                    TPixel* line = tile->GetPixelAddress(lx, ly);
                    for (int32_t i = 0; i < n; ++i) line[i] = replacing[positions[i]];
                }
                from = to;
                continue;
            }
            bool anyValue = false;
            for (int32_t i = 0; i < n; ++i) {
                opacities[i] = 0;
                if (coverage[i]) pixelOf(positions[i], coverage[i], values[i], opacities[i]);
                anyValue |= opacities[i] && values[i];
            }
            if (!tile && !protectAlpha && anyValue) tile = image.GetTile(from / kSide, y / kSide);
            if (tile) {
                TPixel* line = tile->GetPixelAddress(0, ly);
                for (int32_t i = 0; i < n; ++i)
                    if (opacities[i]) store(*tile, line, lx + i, ly, values[i], opacities[i]);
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
    // The mix depends on v alone. Painted at full opacity, an opaque colour
    // replaces the pixel.
    TBpp32 mix[256];
    bool opaque = true;
    for (int v = 0; v < 256; ++v) {
        mix[v] = param.foreground;
        BlendMix32(mix[v], param.background, static_cast<uint8_t>(v));
        opaque &= AlphaOf(mix[v]) == 255;
    }
    const bool replaces = param.colours == kGradientForeToBack && !protectAlpha && opaque;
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
    return RunGradientTiles(image, selectionMask, rect, param, protectAlpha, progress, pixelOf, store,
                            replaces ? mix : nullptr);
}

bool DrawGradient8(CImageTile8& image, const CImageTile8* selectionMask, NRECT rect, const TGradientParam& param,
                   bool protectAlpha, const TProgressProc& progress)
{
    if (protectAlpha) rect = CutToTiles(rect, image.GetTileBounds());
    const uint8_t fore = static_cast<uint8_t>(param.foreground), back = static_cast<uint8_t>(param.background);
    // The mix depends on v alone; mixed in at 255 it replaces the ink.
    TBpp8 mix[256];
    for (int v = 0; v < 256; ++v) {
        mix[v] = fore;
        BlendMix8(mix[v], back, static_cast<uint8_t>(v));
    }
    const bool replaces = param.colours == kGradientForeToBack && !protectAlpha;
    auto pixelOf = [&](int v, uint8_t m, TBpp8& ink, uint8_t& opacity) {
        if (param.colours == kGradientForeToBack) {
            ink = mix[v];
            opacity = m;
        } else {
            ink = fore;
            opacity = static_cast<uint8_t>(m * (255 - v) / 255);
        }
    };
    auto store = [](CImage8&, TBpp8* line, int32_t x, int32_t, TBpp8 ink, uint8_t opacity) {
        BlendMix8(line[x], ink, opacity);
    };
    return RunGradientTiles(image, selectionMask, rect, param, protectAlpha, progress, pixelOf, store,
                            replaces ? mix : nullptr);
}

bool DrawGradient1(CImageTile1& image, const CImageTile8* selectionMask, NRECT rect, const TGradientParam& param,
                   const CDither& dither, const TProgressProc& progress)
{
    // The level each position value is dithered against: the ink between
    // the two, or the fore ink fading out.
    const int fore = static_cast<uint8_t>(param.foreground), back = static_cast<uint8_t>(param.background);
    const bool ramp = param.colours == kGradientForeToBack;
    int levels[256];
    for (int v = 0; v < 256; ++v) levels[v] = ramp ? fore + (back - fore) * v / 255 : (255 - v) * fore / 255;
    return RunGradientBits(image, selectionMask, rect, param, dither, levels, ramp, progress);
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
    case kLayer32: undo.PushLayerPixels32(layer.image32, rect, target.layerIndex, label); break;
    case kLayer8: undo.PushLayerPixels8(layer.image8, rect, target.layerIndex, label); break;
    default: undo.PushLayerPixels1(layer.image1, rect, target.layerIndex, label); break;
    }
    const bool stands = ChangeWholeOrTakeBack(context, *target.document, [&] {
        switch (layer.kind) {
        case kLayer32: static_cast<void>(DrawGradient32(layer.image32, mask, rect, param, keepAlpha, progress)); break;
        case kLayer8: static_cast<void>(DrawGradient8(layer.image8, mask, rect, param, keepAlpha, progress)); break;
        default: static_cast<void>(DrawGradient1(layer.image1, mask, rect, param, layer.dither, progress)); break;
        }
    });
    if (stands) NotifyLayerRectChanged(target.document, &layer, rect.x, rect.y, rect.width, rect.height);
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
