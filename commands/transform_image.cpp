#include "commands/transform_image.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "foundation/pixel_blend.h"

namespace vorn {

namespace {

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

// The samples of n pixels of a row from the 16.16 source position (u, v)
// stepping (du, dv), worked in 64 bits: a position beyond the 32-bit range
// samples as outside. One sample at a time, or for 32 bits filtered the
// foundation's row sampler, which keeps the mix inline.
template <class TTiled>
void SampleEach(const TTiled& source, bool filter, int64_t u, int64_t v, int64_t du, int64_t dv, int32_t n,
                typename TTiled::TStored* samples)
{
    for (int32_t i = 0; i < n; ++i, u += du, v += dv) {
        samples[i] = 0;
        if (u >= INT32_MIN && u <= INT32_MAX && v >= INT32_MIN && v <= INT32_MAX) {
            const int32_t su = static_cast<int32_t>(u), sv = static_cast<int32_t>(v);
            samples[i] = filter ? FilteredSample(source, su, sv) : NearestSample(source, su, sv);
        }
    }
}

template <class TTiled>
void SampleRow(const TTiled& source, bool filter, int64_t u, int64_t v, int64_t du, int64_t dv, int32_t n,
               typename TTiled::TStored* samples)
{
    SampleEach(source, filter, u, v, du, dv, n, samples);
}

void SampleRow(const CImageTile32& source, bool filter, int64_t u, int64_t v, int64_t du, int64_t dv, int32_t n,
               TBpp32* samples)
{
    if (filter)
        SampleBilinearRow32(source, u, v, du, dv, n, samples);
    else
        SampleEach(source, filter, u, v, du, dv, n, samples);
}

// The present tile under a row segment of pixels (x, y) .. (x + n - 1, y),
// created when a sample is not zero; null when it stays absent.
template <class TTiled>
typename TTiled::TTile* SegmentTile(TTiled& target, int32_t x, int32_t y, const typename TTiled::TStored* samples,
                                    int32_t n)
{
    const int32_t column = x >> TTiled::kShift, row = y >> TTiled::kShift;
    if (auto* tile = target.PeekTile(column, row)) return tile;
    const bool any = std::any_of(samples, samples + n, [](typename TTiled::TStored s) { return s != 0; });
    return any ? target.GetTile(column, row) : nullptr;
}

// The samples of a row segment inside one tile put into the destination, as
// the pixel setters would put each: 32 bits paint the sampled colour at the
// opacity (a tile is made only for a non-zero colour); 8 bits lay full ink
// over the old ink with the sample as coverage; 1 bit adds ink where the
// sample is ink and never clears.
void PutTransformRow(CImageTile32& target, int32_t x, int32_t y, const TBpp32* samples, int32_t n,
                     const TTransformPixelParam& p)
{
    CImage32* tile = SegmentTile(target, x, y, samples, n);
    if (!tile) return;
    auto* line = reinterpret_cast<TBpp32*>(CImageTile32::TileRow(tile, y)) + (x & CImageTile32::kMask);
    for (int32_t i = 0; i < n; ++i) PaintPixelWord(line[i], samples[i], p.opacity);
}

void PutTransformRow(CImageTile8& target, int32_t x, int32_t y, const uint8_t* samples, int32_t n,
                     const TTransformPixelParam&)
{
    CImage8* tile = SegmentTile(target, x, y, samples, n);
    if (!tile) return;
    uint8_t* line = CImageTile8::TileRow(tile, y) + (x & CImageTile8::kMask);
    for (int32_t i = 0; i < n; ++i)
        if (samples[i]) BlendMix8(line[i], 255, samples[i]);
}

void PutTransformRow(CImageTile1& target, int32_t x, int32_t y, const uint8_t* samples, int32_t n,
                     const TTransformPixelParam&)
{
    for (int32_t i = 0; i < n; ++i)
        if (samples[i] & 1) target.SetPixel(x + i, y, 1);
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
    typename TTiled::TStored samples[TTiled::kSide];
    for (int32_t y = ymin; y <= ymax; ++y) {
        TQuadRow row;
        if (!edges.ScanRow(y, destination.width, row)) continue;
        int64_t u = row.u, v = row.v;
        if (filter) {
            u -= kHalfPixel;
            v -= kHalfPixel;
        }
        // A tile's part of the row at a time: sampled, then put.
        for (int32_t x = row.x0; x < row.x1;) {
            const int32_t n = std::min(row.x1, (x | TTiled::kMask) + 1) - x;
            SampleRow(source, filter, u, v, row.du, row.dv, n, samples);
            u += row.du * n;
            v += row.dv * n;
            PutTransformRow(destination, x, y, samples, n, param);
            x += n;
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
