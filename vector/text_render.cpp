#include "vector/text_render.h"

#include <algorithm>

#include "foundation/numeric.h"
#include "foundation/pixel.h"
#include "foundation/pixel_blend.h"
#include "foundation/units.h"

namespace vorn {

namespace {

const char kDefaultFace[] = "MS UI Gothic";
constexpr int32_t kDefaultHeight = 10;
constexpr int32_t kShiftJisCharset = 128;

// Lays one row of glyph coverage into the target in the colour.
void PutCoverage(const TTextTarget& target, uint32_t colour, int x, int y, int count, const uint8_t* coverage)
{
    if (CImage32* image = target.image32) {
        if (y < 0 || y >= image->height) return;
        const TBpp32 opaque = colour | 0xFF000000u;
        TBpp32* row = image->GetPixelAddress(0, y);
        for (int i = std::max(0, -x); i < count && x + i < image->width; ++i) {
            if (coverage[i]) BlendOver32(row[x + i], opaque, coverage[i]);
        }
    }
    if (CImage1* image = target.image1) {
        if (y < 0 || y >= image->height) return;
        const TBpp1 ink = RgbLuminance(colour) >= kHalfCoverage ? 1 : 0;
        for (int i = std::max(0, -x); i < count && x + i < image->width; ++i) {
            if (coverage[i] >= kHalfCoverage) image->SetPixel(x + i, y, ink);
        }
    }
}

// Whether ink of a character whose cell is `box` can reach the target's
// pixels: glyphs may overhang their cell (slanted, emboldened, wide
// bearings) but never by a whole cell height. True with no image to clip to.
bool InkCanReach(const TTextTarget& target, const NRECT& box)
{
    const CImageBase* image = target.image32 ? static_cast<const CImageBase*>(target.image32) : target.image1;
    if (!image) return true;
    const int64_t reach = box.height;
    return int64_t{box.x} + std::max(box.width, 0) + reach > 0 && int64_t{box.y} + box.height + reach > 0 &&
           int64_t{box.x} - reach < image->width && int64_t{box.y} - reach < image->height;
}

}  // namespace

void CTextRender::SetDefault()
{
    faceName = kDefaultFace;
    charSet = kShiftJisCharset;
    bold = italic = underline = strikeOut = antialias = 0;
    textColor = 0xFF000000;
    backColor = 0xFFFFFFFF;
    height = kDefaultHeight;
    spacing = 0;
}

TFontSpec CTextRender::FontRequest() const
{
    TFontSpec request;
    request.face = faceName;
    request.height = height;
    request.bold = bold;
    request.italic = italic;
    request.underline = underline;
    request.strikeOut = strikeOut;
    request.antialias = antialias;
    return request;
}

void CTextRender::Begin()
{
    if (!faceName.empty() || !face_.IsOpen()) face_.Open(FontRequest());
}

void CTextRender::End() {}

int CTextRender::DrawChar(const TTextTarget& target, const char* text, int x, int y, bool begin, NRECT& box,
                          bool draw)
{
    if (begin) Begin();
    char32_t c = 0;
    const int bytes = DecodeUtf8Char(text, c);
    if (bytes == 0) return 0;
    int advance = face_.Advance(c);
    if (advance == 0) advance = face_.Height() / 3 * 2;
    box.Set(x, y, advance, face_.Height());
    // A glyph that cannot reach the target is not rasterised: a large text
    // drawn in part costs only the glyphs of that part.
    if (draw && InkCanReach(target, box)) {
        face_.Draw(c, x, y, [&](int px, int py, int count, const uint8_t* coverage) {
            PutCoverage(target, textColor, px, py, count, coverage);
        });
    }
    return bytes;
}

void CTextRender::DrawText(const TTextTarget& target, const char* text, int x, int y, NRECT& box, bool draw,
                           NRECT* cells)
{
    box.Clear();
    if (cells) cells->Clear();
    Begin();
    while (*text) {
        NRECT charBox;
        const int bytes = DrawChar(target, text, x, y, false, charBox, draw);
        if (cells) cells->Union(charBox);
        charBox.width += spacing;
        box.Union(charBox);
        x = AddSaturated(x, charBox.width);
        text += bytes;
    }
    End();
}

}  // namespace vorn
