#pragma once
#include <cstdint>
#include <string>

#include "foundation/image1.h"
#include "foundation/image32.h"
#include "foundation/rect.h"
#include "platform/text_face.h"

namespace vorn {

// Where a text renderer draws: a 32-bit image (the text colour laid over each
// pixel with the glyph's coverage, straight alpha), a 1-bit image (bits set
// where the glyph covers half a pixel or more, cleared instead when the text
// colour is dark), or neither (measuring only).
struct TTextTarget {
    CImage32* image32 = nullptr;
    CImage1* image1 = nullptr;
};

// Draws single-line UTF-8 text one character at a time and reports the box
// each character and each string takes. A short-lived local object:
// construct, set what differs from the defaults, DrawText.
class CTextRender {
public:
    std::string faceName;     // "MS UI Gothic" by default
    int32_t charSet = 128;
    uint8_t bold = 0, italic = 0, underline = 0, strikeOut = 0, antialias = 0;
    uint32_t textColor = 0xFF000000;
    uint32_t backColor = 0xFFFFFFFF;  // kept for callers; text draws on a transparent background
    int32_t height = 10;              // cell height in pixels
    int32_t spacing = 0;              // extra pixels after every character

    CTextRender() { SetDefault(); }
    CTextRender(const CTextRender&) = delete;
    CTextRender& operator=(const CTextRender&) = delete;

    // Every field to its default.
    void SetDefault();
    void SetBold(bool on) { bold = on; }
    void SetItalic(bool on) { italic = on; }
    void SetUnderline(bool on) { underline = on; }
    void SetStrikeOut(bool on) { strikeOut = on; }
    void SetAntialias(bool on) { antialias = on; }
    // Only red, green and blue of the colours are used.
    void SetColor(uint32_t text, uint32_t back)
    {
        textColor = text;
        backColor = back;
    }
    void SetFont(const std::string& face, int32_t charset)
    {
        faceName = face;
        charSet = charset;
    }
    void SetSize(int32_t pixels) { height = pixels; }
    void SetSpacing(int32_t pixels) { spacing = pixels; }

    // Opens the font for the current settings; an empty face name keeps the
    // font opened last (or the fallback face when none was).
    void Begin();
    // Closes what Begin opened.
    void End();
    // Measures, and with `draw` draws, the character at `text` with its cell's
    // top-left corner at (x, y); with `begin` opens the font first (the caller
    // then calls End). The box is (x, y, advance, text-metric height); an
    // advance the font cannot give is two thirds of the line height. Returns
    // the character's bytes (1..4); 0 at the terminating zero.
    int DrawChar(const TTextTarget& target, const char* text, int x, int y, bool begin, NRECT& box,
                 bool draw);
    // Measures, and with `draw` draws, the whole text from (x, y); the box is
    // the union of the character boxes, each widened by the spacing (also the
    // last). With `cells`, that gets the union of the boxes as drawn, before
    // the spacing: a negative spacing draws cells outside `box`. Opens and
    // closes the font itself.
    void DrawText(const TTextTarget& target, const char* text, int x, int y, NRECT& box, bool draw,
                  NRECT* cells = nullptr);

private:
    TFontSpec FontRequest() const;
    CTextFace face_;
};

}  // namespace vorn
