#pragma once
#include <cstddef>
#include <cstdint>

namespace vorn {

// Pixel values. A 32-bit pixel is the word 0xAARRGGBB, stored as the bytes
// B, G, R, A, with straight (not premultiplied) alpha. An 8-bit pixel is ink
// coverage 0..255; a 1-bit pixel is one byte holding 0 or 1.
using TBpp32 = uint32_t;
using TBpp8 = uint8_t;
using TBpp1 = uint8_t;

inline uint8_t AlphaOf(TBpp32 c) { return static_cast<uint8_t>(c >> 24); }
inline uint8_t RedOf(TBpp32 c) { return static_cast<uint8_t>(c >> 16); }
inline uint8_t GreenOf(TBpp32 c) { return static_cast<uint8_t>(c >> 8); }
inline uint8_t BlueOf(TBpp32 c) { return static_cast<uint8_t>(c); }
inline TBpp32 MakeArgb(uint32_t a, uint32_t r, uint32_t g, uint32_t b)
{
    return (a << 24) | (r << 16) | (g << 8) | b;
}

inline uint16_t MakeWord16(uint8_t low, uint8_t high)
{
    return static_cast<uint16_t>(high * 256 + low);
}

void SwapRedBlue(TBpp32& c);
void SwapRedBlueBytes(uint8_t* pixel);

// In-place byte-order swaps of big-endian file fields.
void SwapBytes(void* p, size_t size);
inline void SwapBytes32If(int32_t* p, bool swap) { if (swap) SwapBytes(p, 4); }
inline void SwapBytes32If(uint32_t* p, bool swap) { if (swap) SwapBytes(p, 4); }
inline void SwapBytes32If(float* p, bool swap) { if (swap) SwapBytes(p, 4); }

// Per-pixel measures.
int RgbLuminance(TBpp32 c);
int RgbAverage(TBpp32 c);
int RgbLightness(TBpp32 c);
int RgbDistanceSq(TBpp32 a, TBpp32 b);
int PixelDifference32(TBpp32 a, TBpp32 b);
int PixelDifference8(uint8_t a, uint8_t b);
int PixelDifference1(uint8_t a, uint8_t b);

}  // namespace vorn
