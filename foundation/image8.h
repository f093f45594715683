#pragma once
#include <cstdint>

#include "foundation/blit_desc.h"
#include "foundation/image_base.h"
#include "foundation/pixel.h"
#include "foundation/pixel_op.h"
#include "foundation/progress.h"

namespace vorn {

class CImage32;
template <class TImage, int Side, class TPixel, class TSample>
class CImageTile;

// An 8-bit image of ink coverage or mask values, 0 empty to 255 full;
// stride = width, pixel (x, y) is byte y × width + x.
class CImage8 : public CImageBase {
public:
    uint8_t* pixels = nullptr;  // width × height bytes, owned

    // Without memory the image is 0 x 0, as after a failed Create.
    CImage8() { static_cast<void>(Create(1, 1)); }
    CImage8(int32_t w, int32_t h) { static_cast<void>(Create(w, h)); }
    ~CImage8() { Free(); }
    CImage8(const CImage8&) = delete;
    CImage8& operator=(const CImage8&) = delete;

    [[nodiscard]] bool Create(int32_t w, int32_t h) { return AllocatePixels(pixels, w, h, 1.0); }
    void Free() { ReleasePixels(pixels); }
    [[nodiscard]] bool CopyFrom(const CImage8& source);
    // Exchanges size and pixels with another image; nothing is allocated.
    void Swap(CImage8& other)
    {
        SwapSize(other);
        std::swap(pixels, other.pixels);
    }

    uint8_t* GetPixelAddress(int32_t x, int32_t y) const;
    void SetPixel(int32_t x, int32_t y, TBpp8 value);
    // Opacity 255 stores the value, otherwise (o·v + (255 − o)·p)/255.
    void BlendPixel(int32_t x, int32_t y, TBpp8 value, int opacity);
    TBpp8 GetPixel(int32_t x, int32_t y) const;
    // Mean of the 2 × 2 block whose top-left pixel is x, y (0 when it does
    // not lie on the image).
    TBpp8 Average2x2(int32_t x, int32_t y) const;

    void Fill(TBpp8 value);
    // op is kPixelOpAnd .. kPixelOpNot (NOT ignores the value); other values
    // change nothing.
    bool ApplyPixelOpRect(int32_t x, int32_t y, int32_t w, int32_t h, int op, uint8_t value);
    bool ApplyPixelOp(int op, uint8_t value) { return ApplyPixelOpRect(0, 0, width, height, op, value); }
    bool FillHLine(int32_t x1, int32_t x2, int32_t y, TBpp8 value, int opacity);
    bool FillHLineAntialiased(double xa, double xb, int32_t y, TBpp8 value, int opacity);

    // The whole 8-bit tiled source stretched over this image, as
    // CImage32::ResampleFromRect with the value in place of alpha.
    void ResampleFromTileRect(const CImageTile<CImage8, 128, TBpp8, TBpp8>& source, int32_t x, int32_t y,
                              int32_t w, int32_t h, int mode, const TProgressProc& progress);
    void ResampleFromTile(const CImageTile<CImage8, 128, TBpp8, TBpp8>& source, int mode,
                          const TProgressProc& progress);
    bool IsAll(TBpp8 value) const;
    bool IsUniform(TBpp8& value) const;
    bool IsUniform() const;
    bool IsClear() const { return IsAll(0); }
};

bool BlendImage8(CImage8& dst, const TBltDesc8& desc, int32_t dx, int32_t dy, const CImage8& src, int32_t sx,
                 int32_t sy, int32_t w, int32_t h);
bool BlendImage8(CImage8& dst, const TBltDesc8& desc, int32_t dx, int32_t dy, const CImage8& src);
bool CopyImage8At(CImage8& dst, int32_t x, int32_t y, const CImage8& src);

// Paints 8-bit coverage into a 32-bit image in the descriptor's paint colour.
bool BlendImage8Into32(CImage32& dst, const TBltDesc& desc, int32_t dx, int32_t dy, const CImage8& src,
                       int32_t sx, int32_t sy, int32_t w, int32_t h);
bool BlendImage8Into32(CImage32& dst, const TBltDesc& desc, int32_t dx, int32_t dy, const CImage8& src);

}  // namespace vorn
