#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <vector>

#include "foundation/gauss_blur.h"

namespace vorn {
namespace {

// The blur's rule written out pixel by pixel: separable taps inside the
// clipped rectangle, all-zero lines left alone, the mask weighing each pass
// against its input.
std::vector<uint8_t> ReferenceBlur(const std::vector<uint8_t>& src, int w, int h, NRECT rect,
                                   const std::vector<uint8_t>* mask, double sigma)
{
    const int r = static_cast<int>(std::trunc(3 * sigma));
    std::vector<int> weight(r + 1);
    for (int i = 0; i <= r; ++i) weight[i] = static_cast<int>(std::exp(-i * i / (2 * sigma * sigma)) * 64);
    const int x0 = std::max(0, rect.x), y0 = std::max(0, rect.y);
    const int x1 = std::min(w, rect.x + rect.width), y1 = std::min(h, rect.y + rect.height);
    auto mix = [&](int res, int in, int x, int y) {
        if (!mask) return res;
        const int m = (*mask)[y * w + x];
        return m == 255 ? res : (m * res + (255 - m) * in) / 255;
    };
    std::vector<uint8_t> t = mask ? src : std::vector<uint8_t>(src.size(), 0);
    for (int y = y0; y < y1; ++y) {
        bool any = false;
        for (int x = x0; x < x1; ++x) any |= src[y * w + x] != 0;
        if (!any) continue;
        for (int x = x0; x < x1; ++x) {
            long s = 0, ws = 0;
            for (int k = -r; k <= r; ++k)
                if (x + k >= x0 && x + k < x1) s += src[y * w + x + k] * weight[std::abs(k)], ws += weight[std::abs(k)];
            t[y * w + x] = static_cast<uint8_t>(mix(s ? static_cast<int>(s / ws) : 0, src[y * w + x], x, y));
        }
    }
    std::vector<uint8_t> d = mask ? t : src;
    for (int x = x0; x < x1; ++x) {
        bool any = false;
        for (int y = y0; y < y1; ++y) any |= t[y * w + x] != 0;
        if (!any) continue;
        for (int y = y0; y < y1; ++y) {
            long s = 0, ws = 0;
            for (int k = -r; k <= r; ++k)
                if (y + k >= y0 && y + k < y1) s += t[(y + k) * w + x] * weight[std::abs(k)], ws += weight[std::abs(k)];
            d[y * w + x] = static_cast<uint8_t>(mix(s ? static_cast<int>(s / ws) : 0, t[y * w + x], x, y));
        }
    }
    return d;
}

void Load(CImageTile8& image, const std::vector<uint8_t>& v, int w, int h)
{
    image.Resize(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) image.SetPixel(x, y, v[y * w + x]);
}

std::vector<uint8_t> Values(const CImageTile8& image)
{
    std::vector<uint8_t> v;
    for (int y = 0; y < image.height; ++y)
        for (int x = 0; x < image.width; ++x) v.push_back(image.GetPixel(x, y));
    return v;
}

TEST(GaussBlur8, MatchesThePixelRuleWithAndWithoutMask)
{
    const int w = 300, h = 170;
    std::srand(7);
    std::vector<uint8_t> src(w * h, 0), mask(w * h);
    // A hard block, a soft ramp and noise, leaving empty rows and columns.
    for (int y = 20; y < 150; ++y)
        for (int x = 10; x < 280; ++x) {
            if (x < 140 && y < 90) src[y * w + x] = 255;
            else if (x > 200) src[y * w + x] = static_cast<uint8_t>(x - 20);
            else if (std::rand() % 5 == 0) src[y * w + x] = static_cast<uint8_t>(std::rand());
        }
    for (int i = 0; i < w * h; ++i) mask[i] = static_cast<uint8_t>(i % 3 == 0 ? 255 : i % 3 == 1 ? 128 : 0);
    CImageTile8 maskImage;
    Load(maskImage, mask, w, h);
    struct TCase {
        double sigma;
        NRECT rect;
        bool masked;
        bool inPlace;
    } cases[] = {
        {0.2, NRECT(0, 0, w, h), false, false},   {1.0, NRECT(0, 0, w, h), false, true},
        {5.0, NRECT(-5, 30, 400, 100), false, false}, {3.3, NRECT(50, 10, 200, 140), true, true},
        {50.0, NRECT(0, 0, w, h), false, true},    {2.0, NRECT(0, 0, w, h), true, false},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.sigma);
        CImageTile8 source, destination;
        Load(source, src, w, h);
        TFilterArea area;
        area.rect = c.rect;
        area.mask = c.masked ? &maskImage : nullptr;
        std::vector<uint8_t> got;
        if (c.inPlace) {
            ASSERT_TRUE(GaussBlurTiled8(area, source, source, c.sigma));
            got = Values(source);
        } else {
            Load(destination, src, w, h);
            ASSERT_TRUE(GaussBlur8(area, source, destination, c.sigma));
            got = Values(destination);
        }
        EXPECT_EQ(got, ReferenceBlur(src, w, h, c.rect, c.masked ? &mask : nullptr, c.sigma));
    }
}

TEST(GaussBlur8, ReportsHalvesEveryThirtySecondLineAndIgnoresCancel)
{
    CImageTile8 image;
    image.Resize(64, 64);
    TSpanOp fill;
    fill.value = 255;
    image.SpanFillRect(fill, 0, 0, 64, 64);
    std::vector<double> seen;
    TFilterArea area;
    area.rect = NRECT(0, 0, 64, 64);
    area.progress = [&](TProgressInfo info) {
        seen.push_back(info.percent);
        return false;
    };
    EXPECT_TRUE(GaussBlur8(area, image, image, 2.0));
    EXPECT_EQ(seen, (std::vector<double>{0, 25, 50, 75}));
    EXPECT_EQ(image.GetPixel(0, 0), 255);  // a flat field stays flat up to its edge
}

}  // namespace
}  // namespace vorn
