#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace vorn {

class CFontList;
class CMangaVector;

// What the text object dialog holds, as its controls show it: the number
// fields as typed text.
struct TTextObjectSettings {
    std::string face;
    bool bold = false, italic = false, underline = false, strikeOut = false;
    bool vertical = false;
    bool antialias = false;
    int32_t unit = 0;  // 0 points, 1 pixels
    int32_t alignment = 0;
    uint32_t colour = 0xFF000000;
    std::string sizeText = "10", charSpacingText = "0", lineSpacingText = "0";
    std::vector<std::string> lines;
};

// The number fields of the settings, in the order they are applied.
enum TTextNumberField : int { kTextFieldNone = -1, kTextFieldSize = 0, kTextFieldChar = 1, kTextFieldLine = 2 };

// Applies the settings to a text object (its text is not rendered here).
// With `withText` the lines replace the balloon's and the first names the
// object, unless there are none, when nothing at all is applied. Size and
// spacings are read in field order; at the first text that is no number it
// and the later ones keep their values, and that field is returned
// (kTextFieldNone when all were numbers). Sizes are held to what a canvas
// can show at the resolution. The face's character set comes from the list.
int ApplyTextSettings(const TTextObjectSettings& settings, bool withText, const CFontList& fonts, int dpi,
                      CMangaVector& object);

// The largest text size in the unit (0 points, 1 pixels) at the resolution:
// a line may be as tall as the largest canvas.
double MaxTextSize(int32_t unit, int dpi);

}  // namespace vorn
