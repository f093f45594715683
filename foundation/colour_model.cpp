/*
 * Converts a packed RGB word to hue, saturation and value or lightness, and back to three bytes.
 * Hue is a circle of six sectors: the largest channel gives the place on it, and the way back
 * either picks channels by sector or, for HLS, reads one curve at three shifted hues. The integer
 * pair works in scaled whole numbers.
 */
#include "foundation/colour_model.h"

#include <algorithm>
#include <cmath>

namespace vorn {

namespace {

constexpr double kByteToUnit = 1.0 / 255;
constexpr double kSixtieth = 1.0 / 60;

struct Channels {
    int r, g, b;
};

Channels Split(uint32_t c)
{
    return {static_cast<int>((c >> 16) & 0xFF), static_cast<int>((c >> 8) & 0xFF),
            static_cast<int>(c & 0xFF)};
}

// Truncated; fractions outside 0..1 (caller's error) clamp to the byte range.
uint8_t UnitToByte(double f)
{
    double b = f * 255;
    // The negated test also sends NaN to 0, so the cast sees only values between 0 and 255; 0.5
    // becomes 127.5 and then 127.
    if (!(b > 0)) return 0;
    return b >= 255 ? 255 : static_cast<uint8_t>(b);
}

void Store(uint8_t* bgr, double r, double g, double b)
{
    bgr[0] = UnitToByte(b);
    bgr[1] = UnitToByte(g);
    bgr[2] = UnitToByte(r);
}

void StoreInt(uint8_t* bgr, int r, int g, int b)
{
    bgr[0] = static_cast<uint8_t>(b);
    bgr[1] = static_cast<uint8_t>(g);
    bgr[2] = static_cast<uint8_t>(r);
}

// Hue in degrees of fractions r, g, b with max > min: red is tested first,
// then green, then blue.
double HueDegrees(double r, double g, double b, double max, double delta)
{
    double sector;
    // Dividing by delta gives -1..1 around red, 1..3 around green and 3..5 around blue. With r 1,
    // g 0 and b 0.5 the sector is -0.5, so -30 degrees, which comes back as 330.
    if (r == max) sector = (g - b) / delta;
    else if (g == max) sector = (b - r) / delta + 2;
    else sector = (r - g) / delta + 4;
    double h = sector * 60;
    return h < 0 ? h + 360 : h;
}

// The channels of a hue sector 0..5 from v, p, q and t; black elsewhere.
template <typename T>
bool SectorChannels(int sector, T v, T p, T q, T t, T* r, T* g, T* b)
{
    switch (sector) {
    case 0: *r = v; *g = t; *b = p; return true;
    case 1: *r = q; *g = v; *b = p; return true;
    case 2: *r = p; *g = v; *b = t; return true;
    case 3: *r = p; *g = q; *b = v; return true;
    case 4: *r = t; *g = p; *b = v; return true;
    case 5: *r = v; *g = p; *b = q; return true;
    default: *r = *g = *b = 0; return false;
    }
}

}  // namespace

void RgbToHsv(uint32_t colour, double& h, double& s, double& v)
{
    Channels c = Split(colour);
    double r = c.r * kByteToUnit, g = c.g * kByteToUnit, b = c.b * kByteToUnit;
    double max = std::max({r, g, b}), min = std::min({r, g, b});
    v = max;
    s = max != 0 ? (max - min) / max : 0.0;
    h = s == 0 ? -1.0 : HueDegrees(r, g, b, max, max - min);
}

bool HsvToRgb(double h, double s, double v, uint8_t* bgr)
{
    if (s == 0) {
        if (h != -1) return false;
        Store(bgr, v, v, v);
        return true;
    }
    if (h == 360) h = 0;
    double hh = h * kSixtieth;
    double i = std::floor(hh);
    double f = hh - i;
    double p = v * (1 - s), q = v * (1 - s * f), t = v * (1 - s * (1 - f));
    double r, g, b;
    int sector = (i >= 0 && i <= 5) ? static_cast<int>(i) : -1;
    SectorChannels(sector, v, p, q, t, &r, &g, &b);
    Store(bgr, r, g, b);
    return true;
}

void RgbToHsvInt(uint32_t colour, int& h, int& s, int& v)
{
    Channels c = Split(colour);
    int max = std::max({c.r, c.g, c.b}), min = std::min({c.r, c.g, c.b});
    int delta = max - min;
    v = max;
    s = max ? delta * 1000 / max : 0;
    // The smallest difference between channels still gives 1 * 1000 / 255 = 3, so s is 0 only for
    // greys and delta is not 0 below.
    if (s == 0) {
        h = -1;
        return;
    }
    if (c.r == max) h = (c.g - c.b) * 100 / delta;
    else if (c.g == max) h = (c.b - c.r) * 100 / delta + 200;
    else h = (c.r - c.g) * 100 / delta + 400;
    // Hundredths of a sector become tenths of a degree, in steps of 6: 0xFF8000 gives 128 * 100 /
    // 255 = 50, then 300.
    h *= 6;
    if (h < 0) h += 3600;
}

bool HsvIntToRgb(int h, int s, int v, uint8_t* bgr)
{
    if (s == 0) {
        if (h != -1) return false;
        StoreInt(bgr, v, v, v);
        return true;
    }
    if (h == 3600) h = 0;
    int sector = h / 600;
    // The place within the sector in thousandths: h 900 gives sector 1 and f 500. With s 1000 and
    // v 255, p is 0 and q is 127, so red is 127, green 255 and blue 0.
    int f = (h / 6 - 100 * sector) * 10;
    int p = v * (1000 - s) / 1000;
    int t = v * (1000 - (1000 - f) * s / 1000) / 1000;
    int q = v * (1000 - f * s / 1000) / 1000;
    int r, g, b;
    // The sign needs its own test: -300 / 600 truncates to 0 and would pass for sector 0 instead
    // of giving black.
    SectorChannels(h >= 0 ? sector : -1, v, p, q, t, &r, &g, &b);
    StoreInt(bgr, r, g, b);
    return true;
}

void RgbToHls(uint32_t colour, double& h, double& l, double& s)
{
    Channels c = Split(colour);
    double r = c.r * kByteToUnit, g = c.g * kByteToUnit, b = c.b * kByteToUnit;
    double max = std::max({r, g, b}), min = std::min({r, g, b});
    l = (max + min) * 0.5;
    // Black and white leave here, before either divisor below could be 0.
    if (max == min) {
        s = 0;
        h = -1;
        return;
    }
    double delta = max - min;
    s = l <= 0.5 ? delta / (max + min) : delta / (2 - max - min);
    h = HueDegrees(r, g, b, max, delta);
}

bool HlsToRgb(double h, double l, double s, uint8_t* bgr)
{
    if (s == 0) {
        if (h != -1) return false;
        Store(bgr, l, l, l);
        return true;
    }
    double m2 = l <= 0.5 ? l * (1 + s) : l + s - l * s;
    double m1 = 2 * l - m2;
    // Red and blue read the green curve a third of a turn away. For h 0, l 0.5, s 1, m1 is 0 and
    // m2 is 1, and the hues 120, 0 and -120 give 1, 0 and 0.
    Store(bgr, HlsValue(m1, m2, h + 120), HlsValue(m1, m2, h), HlsValue(m1, m2, h - 120));
    return true;
}

double HlsValue(double m1, double m2, double hue)
{
    if (hue > 360) hue -= 360;
    else if (hue < 0) hue += 360;
    if (hue < 60) return m1 + (m2 - m1) * hue * kSixtieth;
    if (hue < 180) return m2;
    if (hue < 240) return m1 + (m2 - m1) * (240 - hue) * kSixtieth;
    return m1;
}

}  // namespace vorn
