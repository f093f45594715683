#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "foundation/clip.h"
#include "foundation/image1.h"
#include "foundation/image32.h"
#include "foundation/rect.h"

namespace vorn {

// The text of a text object: its lines, font, styles, size, spacings,
// alignment, writing direction and colour, rendered into the object's image
// at the document's resolution.
class CTextBalloon {
public:
    enum : uint8_t { kAlignLeft = 0, kAlignCentre = 1, kAlignRight = 2 };

    std::string faceName;  // one of the font list's names, UTF-8
    int32_t charSet = 128;  // set with the face by whoever picks it from the font list
    uint8_t bold = 0, italic = 0, strikeOut = 0, underline = 0;
    uint8_t vertical = 0;   // lines turned a quarter clockwise: the first on the right
    uint8_t pixelUnit = 0;  // sizes in pixels instead of points
    double size = 10.0;
    double charSpacing = 0;  // after every character
    double lineSpacing = 0;  // below every line
    uint8_t alignment = kAlignLeft;
    uint32_t textColor = 0xFF000000;  // its red, green and blue colour the text
    uint32_t backColor = 0xFFFFFFFF;  // stored with the text, not drawn
    std::vector<std::string> lines;   // without line breaks

    // Copies every field and the lines.
    void Assign(const CTextBalloon& source);
    std::string GetFontName() const { return faceName; }
    // A size in the balloon's unit as pixels at the resolution: itself with
    // the pixel unit, else points (value / 72 x dpi).
    double ToPixels(double value, int dpi) const;
    // Replaces the target by the text rendered antialiased: the text colour
    // with the ink's coverage as alpha, transparent elsewhere. False when
    // memory runs out (the target is then left as it was).
    bool Render32(CImage32& target, int dpi) const;
    // The size of the target Render32 gives, measured without drawing.
    TClipSize Size32(int dpi) const;
    // Replaces the target by the part of what Render32 gives within `part`
    // (in its coordinates, clipped to it on return), each pixel as Render32
    // has it. Costs memory and time for the part and the glyphs reaching it
    // only, however large the whole text. False when the part misses the
    // text or memory runs out (the target is then left as it was).
    bool Render32Part(CImage32& target, int dpi, NRECT& part) const;
    // Replaces the target by the text rendered without antialiasing, set bits
    // as ink, the width a multiple of 32 pixels. False when memory runs out.
    bool Render1(CImage1& target, int dpi) const;
};

}  // namespace vorn
