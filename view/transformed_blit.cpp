/*
 * Paints a tiled source image onto a 32-bit target as a scaled, turned quad. The three entry
 * points share one scan, which maps the source's corners to the target, finds the span of each row
 * and steps through the source along it. They differ in how a source position is sampled and in
 * which pixel rule writes the value.
 */
#include "view/transformed_blit.h"

#include <algorithm>
#include <cmath>

#include "foundation/quad_edges.h"
#include "foundation/quad_pixels.h"

namespace vorn {

namespace {

// The scan of one quad: sample(u, v) reads the source at a 16.16 position
// and put(x, y, value) writes the target pixel.
template <class TTiled, class Sample, class Put>
void ScanQuad(CImage32& target, int cx, int cy, double angle, double sx, double sy, const TTiled& source,
              Sample&& sample, Put&& put)
{
    // Doubles keep the half extents exact: a source 5 wide reaches from -2.5 to 2.5 around the
    // centre.
    const double w = source.width, h = source.height;
    if (w <= 0 || h <= 0 || !target.pixels) return;
    const double c = std::cos(angle), s = std::sin(angle);
    // Each row pairs a corner's offset from the centre with its source position. The corners go
    // round the outline, so neighbours in the list share an edge.
    const double corners[4][4] = {{-w / 2, -h / 2, 0, 0}, {w / 2, -h / 2, w, 0}, {w / 2, h / 2, w, h},
                                  {-w / 2, h / 2, 0, h}};
    TQuadVertices quad;
    double top = 1e300, bottom = -1e300;
    for (const auto& k : corners) {
        const double x = k[0] * sx, y = k[1] * sy;
        const double tx = cx + x * c - y * s, ty = cy + x * s + y * c;
        quad.Add(tx, ty, k[2], k[3]);
        top = std::min(top, ty);
        bottom = std::max(bottom, ty);
    }
    if (quad.count < 3) return;
    TQuadEdges edges;
    for (int i = 0; i < quad.count; ++i) edges.Add(quad.items[i], quad.items[(i + 1) % quad.count]);
    // Rows are rounded outward and held to the target; y1 is exclusive. With top 2.3 and bottom
    // 5.2 rows 2 to 6 are tried, and a row for which ScanRow finds no span is skipped.
    const int y0 = std::max(0, static_cast<int>(std::floor(top)));
    const int y1 = std::min(target.height, static_cast<int>(std::ceil(bottom)) + 1);
    for (int y = y0; y < y1; ++y) {
        TQuadRow row;
        if (!edges.ScanRow(y, target.width, row)) continue;
        int64_t u = row.u, v = row.v;
        // The mapping is affine, so one step right moves the source position by the same du and dv
        // along the whole row.
        for (int x = row.x0; x < row.x1; ++x, u += row.du, v += row.dv) put(x, y, sample(u, v));
    }
}

// The nearest source pixel of a 16.16 position; outside reads as 0.
template <class TTiled>
auto Nearest(const TTiled& source, int64_t u, int64_t v)
{
    // The shift rounds down, so -1 gives pixel -1 and reads as outside; a division by 65536 would
    // give pixel 0.
    const int64_t x = u >> 16, y = v >> 16;
    using TValue = decltype(source.GetPixel(0, 0));
    if (x < 0 || y < 0 || x >= source.width || y >= source.height) return TValue(0);
    return source.GetPixel(static_cast<int32_t>(x), static_cast<int32_t>(y));
}

// Half a pixel in 16.16. The centre of pixel 3 is 229376; less this it is 196608, exactly 3.0, so
// no neighbour is mixed in.
constexpr int32_t kHalf = 32768;

// The bilinear sample of a 16.16 position, taken half a pixel back so that
// pixel centres read their own value.
TBpp32 Bilinear(const CImageTile32& source, int64_t u, int64_t v)
{
    TBpp32 colour = 0;
    SampleBilinear32(source, static_cast<int32_t>(u - kHalf), static_cast<int32_t>(v - kHalf), colour);
    return colour;
}

uint8_t Bilinear(const CImageTile8& source, int64_t u, int64_t v)
{
    uint8_t value = 0;
    SampleBilinear8(source, static_cast<int32_t>(u - kHalf), static_cast<int32_t>(v - kHalf), value);
    return value;
}

// The quad of a 32- or 8-bit source, sampled nearest or, when smooth,
// bilinear; put(x, y, value) writes each target pixel.
template <class TTiled, class Put>
void DrawSampled(CImage32& target, int cx, int cy, double angle, double sx, double sy, const TTiled& source,
                 bool smooth, Put&& put)
{
    ScanQuad(
        target, cx, cy, angle, sx, sy, source,
        [&](int64_t u, int64_t v) { return smooth ? Bilinear(source, u, v) : Nearest(source, u, v); }, put);
}

}  // namespace

void DrawTransformed32(CImage32& target, int cx, int cy, double angle, double sx, double sy,
                       const CImageTile32& source, const TQuadDesc& desc)
{
    const TQuadPixelParam param{desc.colour, desc.opacity};
    DrawSampled(target, cx, cy, angle, sx, sy, source, desc.smooth,
                [&](int x, int y, TBpp32 value) { QuadPixel32(target, x, y, value, param); });
}

void DrawTransformed8(CImage32& target, int cx, int cy, double angle, double sx, double sy,
                      const CImageTile8& source, const TQuadDesc& desc)
{
    const TQuadPixelParam param{desc.colour, desc.opacity};
    DrawSampled(target, cx, cy, angle, sx, sy, source, desc.smooth,
                [&](int x, int y, TBpp8 value) { QuadPixel8To32(target, x, y, value, param); });
}

void DrawTransformed1(CImage32& target, int cx, int cy, double angle, double sx, double sy,
                      const CImageTile1& source, const TQuadDesc& desc)
{
    const TQuadPixelParam param{desc.colour, desc.opacity};
    // Goes past DrawSampled, since Bilinear has no overload for a 1-bit source; desc.smooth is not
    // read here.
    ScanQuad(
        target, cx, cy, angle, sx, sy, source,
        [&](int64_t u, int64_t v) { return static_cast<TBpp1>(Nearest(source, u, v)); },
        [&](int x, int y, TBpp1 value) { QuadPixel1To32(target, x, y, value, param); });
}

}  // namespace vorn
