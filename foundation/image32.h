#pragma once
#include <cstdint>

#include "foundation/blit_desc.h"
#include "foundation/image_base.h"
#include "foundation/pixel.h"
#include "foundation/pixel_op.h"
#include "foundation/progress.h"

namespace vorn {

// The straight-alpha paint rule on one pixel word: a transparent pixel takes
// the colour (its alpha scaled by the opacity), an opaque colour at full
// opacity replaces the pixel, otherwise it is mixed by alpha into an opaque
// pixel and laid over a translucent one.
void PaintPixelWord(TBpp32& pixel, TBpp32 colour, uint8_t opacity);

// The period of the checkerboard that shows transparency in the previews:
// squares of 4 pixels.
constexpr int kCheckerPeriod = 8;

// A 32-bit image: words 0xAARRGGBB with straight alpha, rows width words apart.
// Create and Free are virtual so that an image whose pixels live in a window
// bitmap can provide its own.
class CImage32 : public CImageBase {
public:
    TBpp32* pixels = nullptr;  // width × height words, owned

    // Without memory the image is 0 x 0, as after a failed Create.
    CImage32() { static_cast<void>(CImage32::Create(1, 1)); }
    CImage32(int32_t w, int32_t h) { static_cast<void>(CImage32::Create(w, h)); }
    CImage32(const CImage32& other) { static_cast<void>(CopyFrom(other)); }
    CImage32& operator=(const CImage32&) = delete;
    virtual ~CImage32() { CImage32::Free(); }

    virtual void Free() { ReleasePixels(pixels); }
    [[nodiscard]] virtual bool Create(int32_t w, int32_t h) { return AllocatePixels(pixels, w, h, 4.0); }
    [[nodiscard]] bool CopyFrom(const CImage32& source);
    // Exchanges size and pixels with another image; both must own their
    // pixels (neither a window's). Nothing is allocated.
    void Swap(CImage32& other)
    {
        SwapSize(other);
        std::swap(pixels, other.pixels);
    }

    // Pixels.
    TBpp32* GetPixelAddress(int32_t x, int32_t y) const;
    void SetPixel(int32_t x, int32_t y, TBpp32 colour);
    TBpp32 GetPixel(int32_t x, int32_t y) const;
    // Alpha-weighted mean of the 2 × 2 block at x, y (0 when it does not lie
    // on the image).
    TBpp32 Average2x2(int32_t x, int32_t y) const;
    void MixPixel(int32_t x, int32_t y, TBpp32 colour, int opacity);
    void MixPixelByAlpha(int32_t x, int32_t y, TBpp32 colour, int opacity);
    void AddPixel(int32_t x, int32_t y, TBpp32 colour, int opacity);
    // Paints with the straight-alpha paint rules.
    void PaintPixel(int32_t x, int32_t y, TBpp32 colour, int opacity);

    // Lines and columns.
    bool PaintHLine(int32_t x1, int32_t x2, int32_t y, TBpp32 colour, int opacity);
    bool PaintVLine(int32_t x, int32_t y1, int32_t y2, TBpp32 colour, int opacity);
    bool PaintHLineAntialiased(double xa, double xb, int32_t y, TBpp32 colour, int opacity);
    bool PaintVLineAntialiased(int32_t x, double ya, double yb, TBpp32 colour, int opacity);

    // Fills.
    void Fill(TBpp32 colour);
    bool FillRect(int32_t x, int32_t y, int32_t w, int32_t h, TBpp32 colour);
    bool BlendFillRect(int32_t x, int32_t y, int32_t w, int32_t h, TBpp32 colour, int opacity);
    bool BlendFill(TBpp32 colour, int opacity) { return BlendFillRect(0, 0, width, height, colour, opacity); }
    bool SpanFillRect(const TSpanOp32& fill, int32_t x, int32_t y, int32_t w, int32_t h);
    // Checkerboard of cells period / 2 pixels square (period a power of two);
    // the cell whose corner is at the offset has the first colour.
    bool FillCheckerRect(int32_t x, int32_t y, int32_t w, int32_t h, TBpp32 first, TBpp32 second, int period,
                         int offsetX, int offsetY);
    bool FillChecker(TBpp32 first, TBpp32 second, int period, int offsetX = 0, int offsetY = 0)
    {
        return FillCheckerRect(0, 0, width, height, first, second, period, offsetX, offsetY);
    }

    // Whole-image copies.
    bool StretchFrom(const CImage32& source);
    void HalveFrom(const CImage32& source);
    void QuarterFrom(const CImage32& source);

    // op is a TPixelOp; other values change nothing.
    bool ApplyPixelOpRect(int32_t x, int32_t y, int32_t w, int32_t h, int op, TBpp32 colour);
    bool ApplyPixelOp(int op, TBpp32 colour) { return ApplyPixelOpRect(0, 0, width, height, op, colour); }

    // The whole source stretched over this whole image, computed for the
    // rectangle: mode 0 nearest, 1 area average, 3 six-sample supersampling
    // (nearest whenever this image is at least twice the source on an axis);
    // other modes leave the rectangle. Progress is reported per row.
    void ResampleFromRect(const CImage32& source, int32_t x, int32_t y, int32_t w, int32_t h, int mode,
                          const TProgressProc& progress);
    void ResampleFrom(const CImage32& source, int mode, const TProgressProc& progress);
    bool IsAll(TBpp32 colour) const;
    bool IsUniform(TBpp32& colour) const;
    bool IsTransparent() const;
    // Whether any part of the rectangle lies on the image.
    bool ClipRect(int32_t x, int32_t y, int32_t w, int32_t h) const;

protected:
    // For derived images that provide their own pixels: starts without any.
    struct TNoPixels {};
    explicit CImage32(TNoPixels) {}
};

bool BlendImage32(CImage32& dst, const TBltDesc& desc, int32_t dx, int32_t dy, const CImage32& src, int32_t sx,
                  int32_t sy, int32_t w, int32_t h);
bool BlendImage32(CImage32& dst, const TBltDesc& desc, int32_t dx, int32_t dy, const CImage32& src);
bool CopyImage32Rect(CImage32& dst, int32_t dx, int32_t dy, const CImage32& src, int32_t sx, int32_t sy,
                     int32_t w, int32_t h);
bool CopyImage32At(CImage32& dst, int32_t dx, int32_t dy, const CImage32& src);
// Stretches source rectangle (sx, sy, sw, sh) onto destination rectangle
// (dx, dy, dw, dh).
bool BlendImage32Scaled(CImage32& dst, const TBltDesc& desc, int32_t dx, int32_t dy, int32_t dw, int32_t dh,
                        const CImage32& src, int32_t sx, int32_t sy, int32_t sw, int32_t sh);
bool BlendImage32Scaled(CImage32& dst, const TBltDesc& desc, int32_t dx, int32_t dy, int32_t dw, int32_t dh,
                        const CImage32& src);

}  // namespace vorn
