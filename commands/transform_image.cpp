#include "commands/transform_image.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <utility>

namespace vorn {

namespace {

constexpr double kFixedOne = 65536.0;
constexpr int32_t kHalfPixel = 0x8000;

// The source pixel at a 16.16 position without filtering: 0 outside (the
// coordinates compared unsigned, so negative ones are outside).
template <class TTiled>
typename TTiled::TStored NearestSample(const TTiled& source, int32_t u, int32_t v)
{
    return source.GetPixel(u >> 16, v >> 16);
}

uint32_t FilteredSample(const CImageTile32& source, int32_t u, int32_t v)
{
    TBpp32 colour;
    SampleBilinear32(source, u, v, colour);
    return colour;
}

uint8_t FilteredSample(const CImageTile8& source, int32_t u, int32_t v)
{
    uint8_t value;
    SampleBilinear8(source, u, v, value);
    return value;
}

uint8_t FilteredSample(const CImageTile1& source, int32_t u, int32_t v)
{
    uint8_t value;
    SampleNearest1(source, u, v, value);
    return value;
}

// 32 bits: the colour painted over the pixel at the opacity; a tile is made
// only for a non-zero colour.
void PutTransformPixel(CImageTile32& target, int32_t x, int32_t y, uint32_t sample, const TTransformPixelParam& p)
{
    target.SetPixelOp(x, y, sample, p.opacity);
}

// 8 bits: full ink laid over the old ink with the sample as coverage.
void PutTransformPixel(CImageTile8& target, int32_t x, int32_t y, uint8_t sample, const TTransformPixelParam&)
{
    if (sample) target.PutPixel(x, y, 255, sample);
}

// 1 bit: ink added where the sample is ink, never cleared.
void PutTransformPixel(CImageTile1& target, int32_t x, int32_t y, uint8_t sample, const TTransformPixelParam&)
{
    if (sample & 1) target.SetPixel(x, y, 1);
}

template <class TTiled>
bool FillQuad(TTiled& destination, const TTiled& source, const TQuadVertices& quad, const TTransformPixelParam& param)
{
    const int n = quad.count;
    if (n < 3) return false;
    double top = quad.items[0].y, bottom = quad.items[0].y;
    for (int i = 1; i < n; ++i) {
        top = std::min(top, quad.items[i].y);
        bottom = std::max(bottom, quad.items[i].y);
    }
    const int32_t ymin = std::max<int32_t>(0, static_cast<int32_t>(std::max(top, -1.0)));
    const int32_t ymax = std::min<int32_t>(destination.height - 1,
                                           static_cast<int32_t>(std::min(bottom, double(destination.height))));
    TQuadEdges edges;
    for (int i = 0; i < n; ++i) edges.Add(quad.items[i], quad.items[(i + 1) % n]);
    const bool filter = param.filter != 0;
    for (int32_t y = ymin; y <= ymax; ++y) {
        double xs[2], us[2], vs[2];
        int found = 0;
        for (int i = 0; i < edges.count && found < 2; ++i)
            if (edges.CrossScanline(i, y + 0.5, xs[found], us[found], vs[found])) ++found;
        if (found < 2 || xs[0] == xs[1]) continue;
        if (xs[0] > xs[1]) {
            std::swap(xs[0], xs[1]);
            std::swap(us[0], us[1]);
            std::swap(vs[0], vs[1]);
        }
        double xl = xs[0], xr = xs[1], ul = us[0], vl = vs[0];
        const double du = (us[1] - ul) / (xr - xl), dv = (vs[1] - vl) / (xr - xl);
        if (xl < 0) {
            ul += -xl * du;
            vl += -xl * dv;
            xl = 0;
        }
        if (xr > destination.width) xr = destination.width;
        // The first sample is taken at the centre of the first pixel.
        const double t = 0.5 - (xl - std::trunc(xl));
        ul += t * du;
        vl += t * dv;
        // 64 bits: a far turn or a tiny scale steps past the 32-bit range,
        // which then samples as outside.
        int64_t u = static_cast<int64_t>(ul * kFixedOne), v = static_cast<int64_t>(vl * kFixedOne);
        const int64_t stepU = static_cast<int64_t>(du * kFixedOne), stepV = static_cast<int64_t>(dv * kFixedOne);
        if (filter) {
            u -= kHalfPixel;
            v -= kHalfPixel;
        }
        const int32_t xEnd = static_cast<int32_t>(xr);
        for (int32_t x = static_cast<int32_t>(xl); x < xEnd; ++x, u += stepU, v += stepV) {
            typename TTiled::TStored sample = 0;
            if (u >= INT32_MIN && u <= INT32_MAX && v >= INT32_MIN && v <= INT32_MAX) {
                const int32_t su = static_cast<int32_t>(u), sv = static_cast<int32_t>(v);
                sample = filter ? FilteredSample(source, su, sv) : NearestSample(source, su, sv);
            }
            PutTransformPixel(destination, x, y, sample, param);
        }
    }
    return true;
}

template <class TTiled>
void Transform(TTiled& destination, int32_t cx, int32_t cy, double angle, double kx, double ky, const TTiled& source,
               const TTransformPixelParam& param)
{
    const double sw = source.width, sh = source.height;
    const double c = std::cos(angle), s = std::sin(angle);
    // Corners about the centre, scaled, turned, placed; each with the source
    // corner it shows.
    const double corners[4][4] = {{-sw / 2, -sh / 2, 0, 0}, {sw / 2, -sh / 2, sw, 0}, {sw / 2, sh / 2, sw, sh},
                                  {-sw / 2, sh / 2, 0, sh}};
    TQuadVertices quad;
    for (const auto& k : corners) {
        const double x = k[0] * kx, y = k[1] * ky;
        quad.Add(x * c - y * s + cx, x * s + y * c + cy, k[2], k[3]);
    }
    FillQuad(destination, source, quad, param);
}

}  // namespace

void TransformTileImage(CImageTile32& destination, int32_t cx, int32_t cy, double angle, double kx, double ky,
                        const CImageTile32& source, const TTransformPixelParam& param)
{
    Transform(destination, cx, cy, angle, kx, ky, source, param);
}
void TransformTileImage(CImageTile8& destination, int32_t cx, int32_t cy, double angle, double kx, double ky,
                        const CImageTile8& source, const TTransformPixelParam& param)
{
    Transform(destination, cx, cy, angle, kx, ky, source, param);
}
void TransformTileImage(CImageTile1& destination, int32_t cx, int32_t cy, double angle, double kx, double ky,
                        const CImageTile1& source, const TTransformPixelParam& param)
{
    Transform(destination, cx, cy, angle, kx, ky, source, param);
}

bool FillTransformedQuad(CImageTile32& destination, const CImageTile32& source, const TQuadVertices& quad,
                         const TTransformPixelParam& param)
{
    return FillQuad(destination, source, quad, param);
}
bool FillTransformedQuad(CImageTile8& destination, const CImageTile8& source, const TQuadVertices& quad,
                         const TTransformPixelParam& param)
{
    return FillQuad(destination, source, quad, param);
}
bool FillTransformedQuad(CImageTile1& destination, const CImageTile1& source, const TQuadVertices& quad,
                         const TTransformPixelParam& param)
{
    return FillQuad(destination, source, quad, param);
}

}  // namespace vorn
