#pragma once
#include <cstdint>

namespace vorn {

// Conversions between 24-bit RGB and the HSV and HLS models. The forward
// conversions read the low 24 bits of a colour word (0x..RRGGBB); the
// backward ones write three bytes in memory order blue, green, red and leave
// the byte after them alone. A grey has hue -1; a backward conversion of a
// zero saturation with any other hue returns false and writes nothing.

// Hue in degrees 0..360, saturation and value 0..1.
void RgbToHsv(uint32_t colour, double& h, double& s, double& v);
bool HsvToRgb(double h, double s, double v, uint8_t* bgr);

// Hue in tenths of a degree 0..3599 (3600 taken as 0), saturation 0..1000,
// value 0..255.
void RgbToHsvInt(uint32_t colour, int& h, int& s, int& v);
bool HsvIntToRgb(int h, int s, int v, uint8_t* bgr);

// Hue in degrees, lightness and saturation 0..1.
void RgbToHls(uint32_t colour, double& h, double& l, double& s);
bool HlsToRgb(double h, double l, double s, uint8_t* bgr);
double HlsValue(double m1, double m2, double hue);

}  // namespace vorn
