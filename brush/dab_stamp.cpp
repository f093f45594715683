/*
 * Copies a disc of a layer onto the same layer from a wrapped pixel offset. The three entry points
 * turn their option struct into TStampOptions and hand Stamp a callback that reads the source
 * pixel and blends it; Stamp walks the disc row by row through CDabGeometry and works out the
 * weight. Reading and writing share one pass, so where source and disc overlap, a pixel stamped
 * earlier in the call is read with its new value.
 */
#include "brush/dab_stamp.h"

#include "foundation/noise_image.h"
#include "foundation/units.h"

namespace vorn {

namespace {

struct TStampOptions {
    int opacity;
    int quality;
    bool antialias;
    bool fallOff;
    bool dither;
};

// a mod n in 0 .. n - 1 for any a (n > 0).
int32_t WrapInto(int64_t a, int32_t n)
{
    // The remainder takes the sign of a, so a negative one is lifted by n: a = -3, n = 10 gives
    // -3, then 7.
    const int64_t m = a % n;
    return static_cast<int32_t>(m < 0 ? m + n : m);
}

// Calls put(px, py, sx, sy, weight) for every stamped pixel with a non-zero
// weight.
template <class TTiled, class TPut>
bool Stamp(TTiled& layer, const TDabSelection& sel, double cx, double cy, double R, int32_t dx, int32_t dy,
           const TStampOptions& op, TPut put)
{
    CDabGeometry g;
    if (!g.Setup(cx, cy, R, op.quality, layer.width, layer.height)) return false;
    uint8_t selection[kMaxDabBox];
    for (int32_t py = g.box.y; py < g.box.y + g.box.height; ++py) {
        g.BeginRow(py);
        if (g.anyLast < g.anyFirst) continue;
        if (sel.mask) ReadDabSelectionRow(sel, g.anyFirst, py, g.anyLast - g.anyFirst + 1, selection);
        const int32_t sy = WrapInto(static_cast<int64_t>(py) + dy, layer.height);
        for (int32_t px = g.anyFirst; px <= g.anyLast; ++px) {
            const TDabPixel kind = g.Classify(px);
            if (kind == kDabSkip) continue;
            int a = op.opacity;
            if (op.fallOff) a = g.FallOff(a, px, py);
            if (op.dither) {
                // Runs after the fall-off, so a weakened opacity passes the noise less often. With
                // a = 100, noise 101 skips the pixel and noise 100 paints it at 255.
                if (a < GetNoiseValue(px, py)) continue;
                a = 255;
            }
            int w = a;
            if (kind == kDabRim) {
                int cov = g.RimCoverage(px);
                if (!op.antialias) {
                    if (cov < kHalfCoverage) continue;
                    cov = 255;
                }
                w = cov * a / 255;
            }
            // selection[0] belongs to column anyFirst, hence the shifted index.
            if (sel.mask) w = w * selection[px - g.anyFirst] / 255;
            const int32_t sx = WrapInto(static_cast<int64_t>(px) + dx, layer.width);
            // At opacity 128 an unselected-mask full pixel has w = 128 and is put with 128 x 128 /
            // 255 = 64; a rim pixel of coverage 100 has w = 50 and is put with 25.
            put(px, py, sx, sy, static_cast<uint8_t>(w * a / 255));
        }
    }
    return true;
}

}  // namespace

bool DrawStampDisc32(CImageTile32& layer, const TDabSelection& sel, double cx, double cy, double R, int32_t dx,
                     int32_t dy, const TDabColorInfo& info)
{
    const TStampOptions op{info.opacity, info.quality, info.antialias != 0, info.fallOff != 0, info.dither != 0};
    const bool over = info.over != 0;
    return Stamp(layer, sel, cx, cy, R, dx, dy, op, [&](int32_t px, int32_t py, int32_t sx, int32_t sy, uint8_t w) {
        const TBpp32 source = layer.GetPixel(sx, sy);
        if (over)
            layer.BlendPixel(px, py, source, w);
        else
            layer.BlendPixelExisting(px, py, source, w);
    });
}

bool DrawStampDisc8(CImageTile8& layer, const TDabSelection& sel, double cx, double cy, double R, int32_t dx,
                    int32_t dy, const TDabMaskInfo& info)
{
    const TStampOptions op{info.opacity, info.quality, info.antialias != 0, info.fallOff != 0, info.dither != 0};
    return Stamp(layer, sel, cx, cy, R, dx, dy, op, [&](int32_t px, int32_t py, int32_t sx, int32_t sy, uint8_t w) {
        // The layer supplies the value to blend towards, so info.value plays no part.
        layer.BlendPixel(px, py, layer.GetPixel(sx, sy), w);
    });
}

bool DrawStampDisc1(CImageTile1& layer, const TDabSelection& sel, double cx, double cy, double R, int32_t dx,
                    int32_t dy, const TDabMaskInfo& info)
{
    const TStampOptions op{info.opacity, info.quality, info.antialias != 0, info.fallOff != 0, info.dither != 0};
    return Stamp(layer, sel, cx, cy, R, dx, dy, op, [&](int32_t px, int32_t py, int32_t sx, int32_t sy, uint8_t w) {
        layer.SetPixel1(px, py, layer.GetPixel(sx, sy), w);
    });
}

}  // namespace vorn
