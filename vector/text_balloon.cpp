#include "vector/text_balloon.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <type_traits>
#include <vector>

#include "foundation/numeric.h"
#include "foundation/pixel.h"
#include "foundation/rect.h"
#include "foundation/tile_bytes.h"
#include "foundation/units.h"
#include "platform/memory_status.h"
#include "vector/text_render.h"

namespace vorn {

namespace {

constexpr int32_t kRender1RowAlign = 32;  // 1-bit pictures are 32-pixel aligned across
// The 32-bit picture is black ink on white paper, whose luminance becomes the
// coverage; the 1-bit one is white ink (set bits) on black.
constexpr TBpp32 kPaper32 = 0xFFFFFFFF, kInk32 = 0xFF000000;
constexpr uint32_t kInk1 = 0xFFFFFFFF;

// The renderer, pixel sizes and line boxes of one balloon, measured.
struct TBalloonLayout {
    CTextRender render;
    int32_t lineSpacing = 0;
    std::vector<NRECT> boxes;  // per line, the cells and spaced box it spans, from (0, 0)
    NRECT total;
};

// A size or spacing in pixels as the renderer takes it. The text dialog
// keeps sizes within the largest canvas side; one beyond it, or no number at
// all, can only come from a damaged file, and draws as nothing.
int32_t RenderPixels(double pixels)
{
    constexpr double kLargestCanvasSide = 32760;
    return std::fabs(pixels) <= kLargestCanvasSide ? static_cast<int32_t>(pixels) : 0;
}

void Measure(const CTextBalloon& b, int dpi, bool antialias, TBalloonLayout& layout)
{
    CTextRender& r = layout.render;
    if (!b.faceName.empty()) r.SetFont(b.faceName, b.charSet);
    r.SetBold(b.bold);
    r.SetItalic(b.italic);
    r.SetUnderline(b.underline);
    r.SetStrikeOut(b.strikeOut);
    r.SetAntialias(antialias);
    const int32_t pixels = RenderPixels(b.ToPixels(b.size, dpi));
    r.SetSize(pixels);
    r.SetSpacing(RenderPixels(b.ToPixels(b.charSpacing, dpi)));
    layout.lineSpacing = RenderPixels(b.ToPixels(b.lineSpacing, dpi));

    const TTextTarget none;
    int32_t y = 0;
    for (const std::string& line : b.lines) {
        NRECT box, cells;
        r.DrawText(none, line.c_str(), 0, 0, box, false, &cells);
        // A negative character spacing draws narrow characters left of the
        // spaced box: the line spans both and is placed by its span.
        box.Union(cells);
        layout.boxes.push_back(box);
        const int32_t height = box.height;
        box.x = 0;
        box.y += y;
        box.height += layout.lineSpacing;
        layout.total.Union(box);
        // A negative line spacing draws the line past its spaced height.
        if (!cells.IsEmpty()) layout.total.Union(NRECT(0, box.y, box.width, height));
        y = AddSaturated(y, box.height);
    }
    if (b.italic) layout.total.width = AddSaturated(layout.total.width, pixels / 2);
}

// Draws every line into the target, aligned within `width`, the layout's
// origin at (originX, originY) of the target.
void DrawLines(const CTextBalloon& b, TBalloonLayout& layout, const TTextTarget& target, int32_t width,
               int32_t originX, int32_t originY)
{
    int32_t y = originY;
    for (size_t i = 0; i < b.lines.size(); ++i) {
        const int32_t lineWidth = layout.boxes[i].width;
        int32_t x = AddSaturated(originX, -int64_t{layout.boxes[i].x});
        if (b.alignment == CTextBalloon::kAlignCentre) x += width / 2 - lineWidth / 2;
        if (b.alignment == CTextBalloon::kAlignRight) x += width - lineWidth;
        NRECT drawn;
        layout.render.DrawText(target, b.lines[i].c_str(), x, y, drawn, true);
        y = AddSaturated(y, int64_t{drawn.height} + layout.lineSpacing);
    }
}

// The picture turned a quarter clockwise: (x, y) of w x h goes to
// (h - 1 - y, x) of h x w. False when memory runs out.
bool TurnClockwise(const CImage32& picture, CImage32& turned)
{
    if (!turned.Create(picture.height, picture.width)) return false;
    for (int32_t y = 0; y < picture.height; ++y) {
        for (int32_t x = 0; x < picture.width; ++x) turned.SetPixel(picture.height - 1 - y, x, picture.GetPixel(x, y));
    }
    return true;
}

bool TurnClockwise(const CImage1& picture, CImage1& turned)
{
    if (!turned.Create(picture.height, picture.width)) return false;
    turned.Fill(0);
    for (int32_t y = 0; y < picture.height; ++y) {
        for (int32_t x = 0; x < picture.width; ++x) {
            if (picture.GetPixel(x, y)) turned.SetPixel(picture.height - 1 - y, x, 1);
        }
    }
    return true;
}

void Attach(TTextTarget& target, CImage32& picture) { target.image32 = &picture; }
void Attach(TTextTarget& target, CImage1& picture) { target.image1 = &picture; }

// The layout's picture: its size, at least 1 x 1.
NRECT WholePicture(const TBalloonLayout& layout)
{
    return NRECT(0, 0, std::max(layout.total.width, 1), std::max(layout.total.height, 1));
}

// Whether the memory is there for a picture of the part, the copies a
// render makes of it (drawn, turned, delivered) and the object's own copy:
// whole tiles, with reduced levels (8 bits a pixel over a 1-bit picture)
// that add at most as many tile pixels again. Its size comes from sizes,
// spacings and lines a file chose, and a picture the system would only
// pretend to give must not be filled; a picture one pixel high still takes
// tiles a whole tile high.
bool PictureFits(const NRECT& part, int bitsPerPixel)
{
    constexpr double kCopies = 3;
    const auto tiled = [](int32_t side) { return std::ceil(static_cast<double>(side) / kTileSide) * kTileSide; };
    const double pixels = static_cast<double>(part.width) * part.height;
    const double tilePixels = tiled(part.width) * tiled(part.height);
    const double levelBits = std::max(bitsPerPixel, 8);
    const double bytes = (pixels * kCopies * bitsPerPixel + tilePixels * (bitsPerPixel + levelBits)) / 8;
    return bytes < static_cast<double>(GetAvailableMemoryBytes());
}

// Creates the picture of the part of the layout's picture on its paper and
// draws every line in the ink colour. False when memory runs out.
template <class TImage, class TPaper>
bool DrawPicture(const CTextBalloon& b, TBalloonLayout& layout, const NRECT& part, TImage& picture, TPaper paper,
                 uint32_t ink)
{
    constexpr int kBitsPerPixel = std::is_same_v<TImage, CImage1> ? 1 : 32;
    if (!PictureFits(part, kBitsPerPixel) || !picture.Create(part.width, part.height)) return false;
    picture.Fill(paper);
    layout.render.SetColor(ink, ~ink | 0xFF000000u);
    TTextTarget target;
    Attach(target, picture);
    // A line spacing below minus the size (only a file holds one) puts the
    // later lines above the first: the layout's box then begins above (0, 0).
    const auto origin = [](int32_t partAt, int32_t totalAt) {
        return static_cast<int32_t>(std::clamp<int64_t>(-int64_t{partAt} - totalAt, INT32_MIN, INT32_MAX));
    };
    DrawLines(b, layout, target, layout.total.width, origin(part.x, layout.total.x), origin(part.y, layout.total.y));
    return true;
}

// The target becomes the picture, turned a quarter clockwise for vertical
// writing. False when memory runs out.
template <class TImage>
bool Deliver(const TImage& picture, bool vertical, TImage& target)
{
    if (!vertical) return target.CopyFrom(picture);
    TImage turned;
    return TurnClockwise(picture, turned) && target.CopyFrom(turned);
}

// Render32 of the part of the measured layout's unturned picture.
bool RenderPart32(const CTextBalloon& b, TBalloonLayout& layout, const NRECT& part, CImage32& target)
{
    CImage32 picture;
    if (!DrawPicture(b, layout, part, picture, kPaper32, kInk32)) return false;
    // Ink becomes coverage: black opaque, white clear, in the text colour.
    const TBpp32 rgb = b.textColor & 0x00FFFFFFu;
    for (int32_t y = 0; y < picture.height; ++y) {
        TBpp32* row = picture.GetPixelAddress(0, y);
        for (int32_t x = 0; x < picture.width; ++x)
            row[x] = rgb | static_cast<TBpp32>(255 - RgbLuminance(row[x] | 0xFF000000u)) << 24;
    }
    return Deliver(picture, b.vertical, target);
}

}  // namespace

void CTextBalloon::Assign(const CTextBalloon& source)
{
    if (&source != this) *this = source;
}

double CTextBalloon::ToPixels(double value, int dpi) const
{
    return pixelUnit ? value : value / kPointsPerInch * dpi;
}

TClipSize CTextBalloon::Size32(int dpi) const
{
    TBalloonLayout layout;
    Measure(*this, dpi, true, layout);
    const NRECT whole = WholePicture(layout);
    return vertical ? TClipSize{whole.height, whole.width} : TClipSize{whole.width, whole.height};
}

bool CTextBalloon::Render32(CImage32& target, int dpi) const
{
    TBalloonLayout layout;
    Measure(*this, dpi, true, layout);
    return RenderPart32(*this, layout, WholePicture(layout), target);
}

bool CTextBalloon::Render32Part(CImage32& target, int dpi, NRECT& part) const
{
    TBalloonLayout layout;
    Measure(*this, dpi, true, layout);
    const NRECT whole = WholePicture(layout);
    const NRECT delivered = vertical ? NRECT(0, 0, whole.height, whole.width) : whole;
    const NRECT asked = part;
    part.Intersect(asked, delivered);
    if (part.IsEmpty()) return false;
    // Turning takes (x, y) of the picture to (height - 1 - y, x).
    const NRECT drawn = vertical ? NRECT(part.y, whole.height - part.x - part.width, part.height, part.width) : part;
    return RenderPart32(*this, layout, drawn, target);
}

bool CTextBalloon::Render1(CImage1& target, int dpi) const
{
    TBalloonLayout layout;
    Measure(*this, dpi, false, layout);
    layout.total.AlignToGrid(kRender1RowAlign, 1);
    CImage1 picture;
    return DrawPicture(*this, layout, WholePicture(layout), picture, 0, kInk1) && Deliver(picture, vertical, target);
}

}  // namespace vorn
