/*
 * Evaluates fill styles, a base colour with gradients and textures laid over it, one target pixel
 * at a time. SetPlacement has to come first: it derives the placed end points and coefficients of
 * the gradients and picks the mip level and step of the textures, which the colour functions then
 * rely on. GetColor and the row fills both go through ApplyEntries, which runs the enabled entries
 * in order. Moving end points does not update the derived values; that takes another SetPlacement.
 */
#include "brush/fill_style.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "brush/bilinear_wrap.h"
#include "foundation/clip.h"
#include "foundation/pixel_blend.h"

namespace vorn {

namespace {

// Doubles brought into a range where conversion to an integer is defined;
// NaN becomes 0.
double Bounded(double v, double limit)
{
    // Only NaN differs from itself; without this test it would fail both comparisons below and
    // reach the integer conversion.
    if (!(v == v)) return 0;
    return v < -limit ? -limit : (v > limit ? limit : v);
}

int32_t ToFixed(double v) { return static_cast<int32_t>(Bounded(v, 2147483647.0)); }

// v brought into 0..255 by the wrap mode.
int64_t Wrap(int64_t v, uint8_t wrap)
{
    switch (wrap) {
    case TFillerGradient::kRepeat: return v & 255;
    case TFillerGradient::kMirror: {
        // Every second stretch of 256 runs backwards: 300 lies in stretch 1 at 44 and gives 255 -
        // 44 = 211.
        int64_t m = v < 0 ? -v : v;
        return (m / 256) % 2 ? 255 - m % 256 : m % 256;
    }
    default: return v < 0 ? 0 : (v > 254 ? 255 : v);
    }
}

}  // namespace

void TFillerGradient::Prepare(int ox, int oy, double s)
{
    q0 = {p0.x * s + ox, p0.y * s + oy};
    q1 = {p1.x * s + ox, p1.y * s + oy};
    const double dx = q1.x - q0.x, dy = q1.y - q0.y;
    // Cut to a whole number, so ends less than a pixel apart count as length 0, and placedLength
    // is then 0 too.
    placedLengthSq = static_cast<int64_t>(Bounded(dx * dx + dy * dy, 4e18));
    placedLengthSqD = static_cast<double>(placedLengthSq);
    placedLength = placedLengthSq ? std::sqrt(placedLengthSqD) : 0.0;
    // Only the linear branch of Ramp reads the coefficients, so circles leave them untouched.
    if (shape != kLinear) return;
    const double u = (dx == 0 && dy == 0) ? 0.0 : std::atan2(dy, dx);
    // Ends (0, 0) and (100, 0) at scale 1 give k = 0.01 and coefA = 655; at x = 50 Ramp computes
    // 32750 >> 8 = 127. Length 0 takes k = 1, a ramp one pixel long, instead of dividing by zero.
    const double k = placedLengthSq ? 1.0 / placedLength : 1.0;
    coefA = ToFixed(65536 * k * std::cos(u));
    coefB = ToFixed(65536 * k * std::sin(u));
    coefC = ToFixed(65536 * k * (-q0.x * std::cos(u) - q0.y * std::sin(u)));
}

int TFillerGradient::Ramp(int x, int y) const
{
    int64_t v = 0;
    bool wraps = true;
    if (shape == kLinear) {
        // 64-bit, so that far pixels of short gradients stay defined.
        v = (static_cast<int64_t>(x) * coefA + static_cast<int64_t>(y) * coefB + coefC) >> 8;
    } else if (wrap == kClamp) {
        // Offsets beyond 2.1e9 pixels lie outside the largest circle that
        // placedLengthSq (at most 4e18) holds, and their squares still sum
        // within 64 bits; 255 times a squared distance needs 128.
        const int64_t dx = static_cast<int64_t>(Bounded(x - q0.x, 2.1e9));
        const int64_t dy = static_cast<int64_t>(Bounded(y - q0.y, 2.1e9));
        const int64_t d2 = dx * dx + dy * dy;
        // The comparison also catches length 0 before the division. This ramp follows the squared
        // distance: 50 pixels out of a radius of 100 give 2500 x 255 / 10000 = 63, where the
        // repeating and mirrored circles, which go by distance, have 127.
        v = d2 >= placedLengthSq
                ? 255
                : static_cast<int64_t>(static_cast<__int128>(d2) * 255 / placedLengthSq);
        wraps = false;
    } else if (placedLength > 0) {
        const double dx = x - q0.x, dy = y - q0.y;
        v = static_cast<int64_t>(Bounded(255 * std::sqrt(dx * dx + dy * dy) / placedLength, 1e15));
    }
    if (wraps) v = Wrap(v, wrap);
    // Reversal comes after the wrap, when v is sure to lie in 0..255.
    if (shape == kCircle2) v = 255 - v;
    return static_cast<int>(v);
}

// Changes p0 and p1 only; the placed points and coefficients keep their old values until Prepare
// runs again.
void TFillerGradient::Scale(double sx, double sy)
{
    p0 = {p0.x * sx, p0.y * sy};
    p1 = {p1.x * sx, p1.y * sy};
}

void TFillerGradient::Translate(double dx, double dy)
{
    p0 = {p0.x + dx, p0.y + dy};
    p1 = {p1.x + dx, p1.y + dy};
}

void TFillerGradient::Apply(TBpp32& colour, int x, int y, bool mixEnds) const
{
    const int v = Ramp(x, y);
    // kFore lays c0 over what is already there, from full weight at v = 0 to none at v = 255, and
    // ignores c1. The two-colour branches start from c0 and so discard the colour built up beneath
    // them.
    if (source == kFore) {
        BlendOver32(colour, c0, static_cast<uint8_t>(255 - v));
    } else if (mixEnds) {
        colour = c0;
        BlendMix32(colour, c1, static_cast<uint8_t>(v));
    } else {
        colour = c0;
        BlendOver32(colour, c1, static_cast<uint8_t>(v));
    }
}

namespace {

// Adding size before the second remainder handles negative positions: -3 in size 10 gives 7.
int64_t WrapInto(int64_t v, int32_t size) { return ((v % size) + size) % size; }

// Bilinear sample at 16.16 position (u, v) of a plain level.
TBpp32 SampleBilinear(const CImage32& level, int64_t u, int64_t v)
{
    return SampleBilinearWrap(level.width, level.height, u, v,
                              [&level](int32_t x, int32_t y) { return level.GetPixel(x, y); });
}

}  // namespace

bool CFillerTextureInfo::CopyFrom(const CFillerTextureInfo& source)
{
    opacity = source.opacity;
    bool copied = texture.CopyFrom(source.texture);
    // The call stands before the &&, so the second image is copied even when the first copy
    // failed.
    copied = second.CopyFrom(source.second) && copied;
    RebuildLevels();
    return copied;
}

void CFillerTextureInfo::RebuildLevels()
{
    // The order matters, as each level is averaged from the one before it. A side of 100 pixels
    // gives 50, 25, 12 and so on, never less than 1.
    for (int k = 1; k <= 8; ++k) {
        const CImage32& above = *levels.levels[k - 1];
        CImage32& here = *levels.levels[k];
        here.Create(std::max(static_cast<int32_t>(texture.width * std::pow(0.5, k)), 1),
                    std::max(static_cast<int32_t>(texture.height * std::pow(0.5, k)), 1));
        here.Fill(0);
        // Only blocks wholly inside the level above: an odd last row or
        // column has no partner to average with.
        for (int32_t y = 0; y + 1 < above.height && y / 2 < here.height; y += 2) {
            for (int32_t x = 0; x + 1 < above.width && x / 2 < here.width; x += 2) {
                const TBpp32 mean = above.Average2x2(x, y);
                // Zero means are left out because Fill has already written 0.
                if (mean) here.SetPixel(x / 2, y / 2, mean);
            }
        }
    }
    // Sample returns 0 while level is null, so SetScale has to follow every rebuild.
    level = nullptr;
}

void CFillerTextureInfo::SetScale(double s)
{
    double levelScale = 1.0, remainder = s;
    int k = CMipmap32::SelectLevel(s, levelScale, remainder);
    // With s = 0.001 the remainder on level 8 is 0.256, a step of about 256000 or nearly four
    // texels per pixel.
    if (k < 0) {  // below every level: the smallest one, stepped far
        k = 8;
        remainder = s / std::pow(0.5, 8);
    }
    // A remainder of 0 or less takes the largest step instead of being divided by.
    const int32_t step = ToFixed(remainder > 0 ? 65536 / remainder : 2147483647.0);
    stepX = stepY = step;
    level = levels.levels[k];
    levelWidth = level->width;
    levelHeight = level->height;
    // Enlarged textures and exact level matches read the nearest texel; other scales blend
    // neighbours.
    filtered = remainder != 1 && !(s > 1);
}

TBpp32 CFillerTextureInfo::Sample(int x, int y, int ox, int oy) const
{
    if (!level || levelWidth < 1 || levelHeight < 1) return 0;
    const int64_t u = (static_cast<int64_t>(x) - ox) * stepX;
    const int64_t v = (static_cast<int64_t>(y) - oy) * stepY;
    if (filtered) return SampleBilinear(*level, u, v);
    // The shift rounds down, so the pixel just left of the offset, at step 65536, is texel -1 and
    // wraps to the last column.
    return level->GetPixel(static_cast<int32_t>(WrapInto(u >> 16, levelWidth)),
                           static_cast<int32_t>(WrapInto(v >> 16, levelHeight)));
}

void CFillerInfo::CopyFrom(const CFillerInfo& source)
{
    // Only the data of the copied kind comes across; the other kind's member keeps what it held.
    kind = source.kind;
    enabled = source.enabled;
    if (kind == kGradient) gradient = source.gradient;
    if (kind == kTexture) texture.CopyFrom(source.texture);
}

template <class F>
void CFillerInfo::MapEnds(F&& map)
{
    if (kind != kGradient) return;
    map(gradient.p0);
    map(gradient.p1);
}

void CFillerInfo::Scale(double sx, double sy)
{
    if (kind == kGradient) gradient.Scale(sx, sy);
}

void CFillerInfo::RotateClockwise(double e)
{
    // With e = 100, (10, 20) becomes (80, 10), and RotateCounterClockwise with the same e brings
    // it back. Both old coordinates are read before p is assigned.
    MapEnds([e](CVector2<double>& p) { p = {e - p.y, p.x}; });
}

void CFillerInfo::RotateCounterClockwise(double e)
{
    MapEnds([e](CVector2<double>& p) { p = {p.y, e - p.x}; });
}

void CFillerInfo::Rotate180(double ex, double ey)
{
    MapEnds([ex, ey](CVector2<double>& p) { p = {ex - p.x, ey - p.y}; });
}

void CFillerInfo::FlipHorizontal(double e)
{
    MapEnds([e](CVector2<double>& p) { p.x = e - p.x; });
}

void CFillerInfo::FlipVertical(double e)
{
    MapEnds([e](CVector2<double>& p) { p.y = e - p.y; });
}

const CFiller& CFiller::Assign(const CFiller& source)
{
    // Without this test, Clear below would empty the source before it is copied.
    if (&source == this) return source;
    baseColor = source.baseColor;
    entries.Clear();
    for (int32_t i = 0; i < source.entries.count; ++i) {
        // A texture entry arrives with no level chosen, so SetPlacement has to run before the copy
        // is drawn.
        if (CFillerInfo* entry = entries.AddNew()) entry->CopyFrom(*source.entries.Get(i));
    }
    // The entry current in the source stays current: an object given back by
    // undo keeps the entry the fill window and the view's points were on.
    if (entries.Holds(source.entries.current)) entries.SetCurrent(source.entries.current);
    return source;
}

void CFiller::Swap(CFiller& other)
{
    std::swap(baseColor, other.baseColor);
    entries.Swap(other.entries);
}

CFillerInfo* CFiller::AddEntry(int32_t* index) { return entries.AddNew(index); }

CFillerInfo* CFiller::AddGradient(double x0, double y0, TBpp32 c0, double x1, double y1,
                                  TBpp32 c1, uint8_t shape, uint8_t wrap, uint8_t source)
{
    CFillerInfo* entry = AddEntry();
    if (!entry) return nullptr;
    entry->kind = CFillerInfo::kGradient;
    entry->enabled = 1;
    TFillerGradient& g = entry->gradient;
    g.p0 = {x0, y0};
    g.p1 = {x1, y1};
    g.c0 = c0;
    g.c1 = c1;
    g.shape = shape;
    g.wrap = wrap;
    g.source = source;
    // This resets the placement of the whole style, not just the new entry; a caller drawing at
    // another placement must set it again afterwards.
    SetPlacement(0, 0, 1.0);
    return entry;
}

void CFiller::SetPlacement(int32_t ox, int32_t oy, double s)
{
    offsetX = ox;
    offsetY = oy;
    scale = s;
    // Disabled entries are prepared as well, so enabling one later needs no new placement.
    // Textures take only the scale here; ApplyEntries passes them the offset.
    for (int32_t i = 0; i < entries.count; ++i) {
        CFillerInfo* entry = entries.Get(i);
        if (entry->kind == CFillerInfo::kGradient) entry->gradient.Prepare(ox, oy, s);
        if (entry->kind == CFillerInfo::kTexture) entry->texture.SetScale(s);
    }
}

void CFiller::Translate(double dx, double dy)
{
    // The kind need not be tested: each entry has a gradient member, which is drawn only when the
    // kind is kGradient.
    for (int32_t i = 0; i < entries.count; ++i) entries.Get(i)->gradient.Translate(dx, dy);
}

void CFiller::ApplyEntries(TBpp32& colour, int x, int y, bool mixEnds) const
{
    for (int32_t i = 0; i < entries.count; ++i) {
        const CFillerInfo* entry = entries.Get(i);
        if (!entry->enabled) continue;
        if (entry->kind == CFillerInfo::kGradient) {
            entry->gradient.Apply(colour, x, y, mixEnds);
        } else if (entry->kind == CFillerInfo::kTexture) {
            BlendOver32(colour, entry->texture.Sample(x, y, offsetX, offsetY), entry->texture.opacity);
        }
    }
}

TBpp32 CFiller::GetColor(int x, int y) const
{
    TBpp32 colour = baseColor;
    ApplyEntries(colour, x, y, false);
    return colour;
}

void CFiller::FillRow(TBpp32* row, int y, int x, int count) const
{
    for (int i = 0; i < count; ++i) {
        TBpp32 colour = baseColor;
        ApplyEntries(colour, x + i, y, true);
        // row must point at pixel 0 of the line, not at x: x + i is both the index and the target
        // coordinate at which the entries are evaluated.
        row[x + i] = colour;
    }
}

void CFiller::FillImage(CImage32& image) const
{
    for (int32_t y = 0; y < image.height; ++y) FillRow(image.GetPixelAddress(0, y), y, 0, image.width);
}

bool CFiller::FillRect(CImage32& image, int32_t x, int32_t y, int32_t w, int32_t h) const
{
    NRECT r(x, y, w, h);
    if (!ClipRectToSize({image.width, image.height}, r)) return false;
    // Pixels keep their image coordinates, so the pattern does not shift with the rectangle, and
    // fills of neighbouring rectangles join up.
    for (int32_t row = r.y; row < r.y + r.height; ++row)
        FillRow(image.GetPixelAddress(0, row), row, r.x, r.width);
    return true;
}

}  // namespace vorn
