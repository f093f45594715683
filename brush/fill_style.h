#pragma once
#include <cstdint>

#include "foundation/class_array.h"
#include "foundation/colour_source.h"
#include "foundation/image32.h"
#include "foundation/mipmap.h"
#include "foundation/pixel.h"
#include "foundation/vector2.h"

namespace vorn {

// A colour ramp between two points: linear, or circular about p0 with the
// distance to p1 as radius.
struct TFillerGradient {
    enum : uint8_t { kLinear = 0, kCircle = 1, kCircle2 = 2 };    // shape
    enum : uint8_t { kClamp = 0, kRepeat = 1, kMirror = 2 };      // wrap
    enum : uint8_t { kTwoColours = 0, kFore = 1 };                // source

    uint8_t shape = kLinear;
    uint8_t wrap = kClamp;
    uint8_t source = kTwoColours;
    CVector2<double> p0, p1;  // document pixels
    TBpp32 c0 = 0, c1 = 0;

    // Derived by Prepare for one placement.
    int64_t placedLengthSq = 0;
    double placedLengthSqD = 0;
    double placedLength = 0;
    CVector2<double> q0, q1;  // placed end points
    int32_t coefA = 0, coefB = 0, coefC = 0;  // 16.16: x A + y B + C = 65536 t

    // Places the end points at offset (ox, oy) and scale s.
    void Prepare(int ox, int oy, double s);
    // Each end point (x, y) becomes (x sx, y sy).
    void Scale(double sx, double sy);
    // Each end point moves by (dx, dy).
    void Translate(double dx, double dy);
    // The ramp value 0..255 at a target pixel, after wrap and reversal.
    int Ramp(int x, int y) const;
    // Lays the gradient at pixel (x, y) over the colour. Two-colour ramps
    // composite c1 over c0 (`mixEnds` clear) or mix it in keeping c0's
    // alpha (`mixEnds` set, the row fill's rule).
    void Apply(TBpp32& colour, int x, int y, bool mixEnds = false) const;
};

// A repeating pattern sampled from the mip level that suits the placement.
class CFillerTextureInfo {
public:
    CImage32 texture;
    CMipmap32 levels;  // level 0 is the texture itself
    int32_t stepX = 65536, stepY = 65536;  // 16.16 texels per target pixel
    const CImage32* level = nullptr;       // chosen by SetScale
    int32_t levelWidth = 0, levelHeight = 0;
    uint8_t filtered = 0;  // bilinear when set, nearest otherwise
    uint8_t opacity = 255;
    CImage32 second;  // travels with the entry

    CFillerTextureInfo() { levels.levels[0] = &texture; }
    CFillerTextureInfo(const CFillerTextureInfo&) = delete;
    CFillerTextureInfo& operator=(const CFillerTextureInfo&) = delete;

    // Copies the images and the opacity and rebuilds the levels.
    // False when memory for a copied image ran out (that image is empty).
    bool CopyFrom(const CFillerTextureInfo& source);
    // Levels 1..8 from the texture: each the alpha-weighted 2 x 2 means of
    // the one above.
    void RebuildLevels();
    // Chooses the level and the steps for a placement scale.
    void SetScale(double s);
    // The pattern's colour at target pixel (x, y) for placement offset (ox, oy).
    TBpp32 Sample(int x, int y, int ox, int oy) const;
};

// One entry of a fill style: a gradient or a texture.
class CFillerInfo {
public:
    enum : uint8_t { kNone = 0, kGradient = 1, kTexture = 2 };

    uint8_t kind = kNone;
    uint8_t enabled = 1;
    TFillerGradient gradient;
    CFillerTextureInfo texture;

    // A deep copy of another entry.
    void CopyFrom(const CFillerInfo& source);
    // Gradient entries only: the end points scaled by (sx, sy).
    void Scale(double sx, double sy);
    // Gradient entries only: the end points mapped as an object's points are
    // when the canvas of extents e (ex, ey) turns or flips: clockwise
    // (x, y) -> (e - y, x); counter-clockwise (x, y) -> (y, e - x); half
    // turn (x, y) -> (ex - x, ey - y); horizontal x -> e - x; vertical
    // y -> e - y.
    void RotateClockwise(double e);
    void RotateCounterClockwise(double e);
    void Rotate180(double ex, double ey);
    void FlipHorizontal(double e);
    void FlipVertical(double e);

private:
    template <class F> void MapEnds(F&& map);
};

// The fill style of a vector object: a base colour and up to 32 entries laid
// over it in order; the span fills read it as their colour source.
class CFiller : public CColourSource {
public:
    static constexpr int kMaxEntries = 32;

    class_array<CFillerInfo, kMaxEntries> entries;
    TBpp32 baseColor = 0xFFFFFFFF;
    int32_t flag = 0;
    int32_t offsetX = 0, offsetY = 0;  // placement in target pixels
    double scale = 1.0;                // target pixels per document pixel

    CFiller() = default;
    CFiller(const CFiller&) = delete;
    CFiller& operator=(const CFiller& source)
    {
        Assign(source);
        return *this;
    }

    // Makes this an independent copy of the base colour and every entry of
    // the source, the current one current; flag and placement stay. Returns
    // the source.
    const CFiller& Assign(const CFiller& source);
    // Exchanges the base colour and every entry with another fill style, as
    // Assign would copy them; flag and placement stay. Nothing is allocated.
    void Swap(CFiller& other);
    // Appends a default entry and makes it current; null when full.
    CFillerInfo* AddEntry(int32_t* index = nullptr);
    // Appends an enabled gradient entry, then places every entry at offset
    // 0, 0 and scale 1; null when full.
    CFillerInfo* AddGradient(double x0, double y0, TBpp32 c0, double x1, double y1, TBpp32 c1,
                             uint8_t shape, uint8_t wrap, uint8_t source);
    // Stores the placement and prepares every entry for it.
    void SetPlacement(int32_t ox, int32_t oy, double s);
    // Moves every gradient's end points by (dx, dy).
    void Translate(double dx, double dy);
    // The colour at target pixel (x, y): the base colour with each enabled
    // entry laid over it in order.
    TBpp32 GetColor(int x, int y) const override;
    // Writes the fill into `count` pixels of a 32-bit row from x: as GetColor
    // pixel by pixel, except that two-colour ramps mix c1 into c0 keeping
    // c0's alpha instead of compositing it.
    void FillRow(TBpp32* row, int y, int x, int count) const;
    // FillRow over every row of the image.
    void FillImage(CImage32& image) const;
    // FillRow over the rows of the rectangle clipped to the image; false
    // when nothing of it is left.
    bool FillRect(CImage32& image, int32_t x, int32_t y, int32_t w, int32_t h) const;

private:
    // Lays the enabled entries over the colour of pixel (x, y).
    void ApplyEntries(TBpp32& colour, int x, int y, bool mixEnds) const;
};

}  // namespace vorn
