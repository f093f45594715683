#pragma once
#include <cstdint>

#include "foundation/blit_desc.h"
#include "foundation/image_base.h"
#include "foundation/pixel.h"

namespace vorn {

// A 1-bit image: 8 pixels a byte, pixel (x, y) is bit x & 7 of byte
// y × stride + x / 8; a set bit is ink. The high bits of each row's last byte
// are padding and take part in the whole-buffer operations.
class CImage1 : public CImageBase {
public:
    uint8_t* bits = nullptr;  // height × stride bytes, owned

    CImage1() { static_cast<void>(Create(1, 1)); }  // 0 x 0 without memory
    ~CImage1() { Free(); }
    CImage1(const CImage1&) = delete;
    CImage1& operator=(const CImage1&) = delete;

    [[nodiscard]] bool Create(int32_t w, int32_t h) { return AllocatePixels(bits, w, h, 0.125); }
    void Free() { ReleasePixels(bits); }
    [[nodiscard]] bool CopyFrom(const CImage1& source);

    uint8_t* GetRowAddress(int32_t y) const;
    uint8_t* ByteAddress(int32_t x, int32_t y) const;
    uint8_t* GetBitAddress(int32_t x, int32_t y, int& bit) const;
    void SetPixel(int32_t x, int32_t y, TBpp1 value);
    void SetByte(int32_t x, int32_t y, uint8_t byte);
    void PlotIfOpaque(int32_t x, int32_t y, TBpp1 value, int alpha);
    TBpp1 GetPixel(int32_t x, int32_t y) const;
    uint8_t GetByte(int32_t x, int32_t y) const;
    // Ink of the 2 × 2 block at even x: 64 a set bit, capped at 255.
    int GetCoverage2x2(int32_t x, int32_t y) const;

    void FillAll(int flag);
    void Fill(int value);
    // Mode 1 sets the bits of the rectangle, any other mode clears them.
    bool FillRect(int32_t x, int32_t y, int32_t w, int32_t h, int mode);

    bool IsAll(int value) const;
    bool IsUniform(int& value) const;
    bool IsClear() const { return IsAll(0); }
    bool Equals(const CImage1& other) const;
};

bool BlendImage1(CImage1& dst, const TBltDesc8& desc, int32_t dx, int32_t dy, const CImage1& src, int32_t sx,
                 int32_t sy, int32_t w, int32_t h);
bool BlendImage1(CImage1& dst, const TBltDesc8& desc, int32_t dx, int32_t dy, const CImage1& src);

}  // namespace vorn
