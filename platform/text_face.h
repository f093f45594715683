#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

struct FT_FaceRec_;
struct FT_GlyphSlotRec_;
struct FT_SizeRec_;

namespace vorn {

// What a text drawer asks of a font, in the terms of the Windows font
// interface that documents were made with.
struct TFontSpec {
    std::string face;  // face name, UTF-8 ("MS UI Gothic", "ＭＳ Ｐゴシック", ...)
    int height = 10;   // cell height (ascent + descent) in pixels, as a positive height
    bool bold = false;  // weight 700 instead of 400
    bool italic = false;
    bool underline = false;
    bool strikeOut = false;
    bool antialias = false;  // coverage of 0..255; monochrome (0 or 255) otherwise
};

// Receives one row of a drawn glyph: `count` coverage values 0..255 for the
// pixels (x .. x + count - 1, y). Rows may arrive outside any target; the
// receiver clips.
using TCoverageRow = std::function<void(int x, int y, int count, const uint8_t* coverage)>;

// A glyph as a face draws it at one size and style.
struct TDrawnGlyph;

// One font opened through fontconfig and FreeType, sized as Windows sizes a
// positive font height: the cell (ascent + descent) is the height in pixels.
// Face names that documents from Windows carry map to the installed IPA
// Gothic family; a face that is not installed falls back to a Japanese sans
// face, then to any sans face. Bold and italic are synthesised when the
// chosen face lacks them. Faces stay cached for the process.
//
// A face name that begins with "@" is the vertical variant of the face
// after it: the line is laid out to be turned a quarter clockwise, so kanji
// and kana are drawn turned a quarter the other way (standing upright after
// the turn) in their vertical forms, each taking a cell as long as the line
// is high, while Latin letters are drawn as usual and lie on their side.
class CTextFace {
public:
    CTextFace() = default;
    ~CTextFace() { Close(); }
    CTextFace(const CTextFace&) = delete;
    CTextFace& operator=(const CTextFace&) = delete;

    // Opens the face for the font asked for; false when no font at all can be found
    // (then nothing draws and every advance is 0).
    bool Open(const TFontSpec& font);
    bool IsOpen() const { return face_ != nullptr; }
    // Releases the size this face holds; IsOpen becomes false.
    void Close();

    // Text-metric height: ascent + descent, the requested height.
    int Height() const { return ascent_ + descent_; }
    int Ascent() const { return ascent_; }
    // Advance of the character in whole pixels; 0 when the face cannot load it.
    int Advance(char32_t c) const;
    // Draws the character with its cell's top-left corner at (x, y), glyph
    // rows first, then underline and strike-out across its advance.
    void Draw(char32_t c, int x, int y, const TCoverageRow& out) const;
    // The family name of the face that was chosen ("" when none).
    const std::string& ChosenFamily() const { return family_; }

private:
    // How a character is set: the glyph, and whether it stands upright in
    // a vertical line.
    struct TGlyphPlace {
        unsigned glyph = 0;
        bool upright = false;
    };
    TGlyphPlace Place(char32_t c) const;
    // What tells glyphs of one face and size apart: antialias, synthesised
    // bold and synthesised italic (`slant`).
    int StyleBits(bool slant) const;
    // Loads the glyph's outline at this face's size and style into the
    // face's slot, not yet rendered, slanted when `slant` and the face
    // synthesises italic; null when the face cannot load it.
    ::FT_GlyphSlotRec_* LoadGlyph(unsigned glyph, bool slant) const;
    // The glyph's advance in whole pixels at this face's size and style,
    // measured without rendering it; -1 when the face cannot load it.
    int GlyphAdvance(unsigned glyph) const;
    // The glyph drawn at this face's size and style, slanted when `slant`
    // and the face synthesises italic, from the process's cache of drawn
    // glyphs; null when the face cannot load it.
    std::shared_ptr<const TDrawnGlyph> Glyph(unsigned glyph, bool slant) const;
    // Draws the glyph as it stands, with its cell's top-left corner at (x, y).
    void DrawGlyph(const TDrawnGlyph& image, int x, int y, const TCoverageRow& out) const;
    // Draws the glyph turned a quarter counter-clockwise into the cell of a
    // vertical line at (x, y), centred across the line. A synthesised italic
    // slants the turned glyph along the line, as it slants the line's other
    // glyphs, into the room the line keeps after its end.
    void DrawUpright(const TDrawnGlyph& image, int x, int y, const TCoverageRow& out) const;
    // A filled band of `rows` rows from `top` across `width` pixels at x.
    void Band(int x, int top, int width, int rows, const TCoverageRow& out) const;

    ::FT_FaceRec_* face_ = nullptr;  // borrowed from the process cache
    ::FT_SizeRec_* size_ = nullptr;  // owned: faces shared by several sizes
    TFontSpec spec_;
    bool emboldenGlyphs_ = false;
    bool slantGlyphs_ = false;
    bool vertical_ = false;
    int ascent_ = 0, descent_ = 0;
    int underlineTop_ = 0, underlineRows_ = 0;
    int strikeTop_ = 0, strikeRows_ = 0;
    std::string family_;
};

// Reads one UTF-8 character at `text`; returns its byte count (1..4; a
// malformed byte counts alone as U+FFFD) and its code point. A zero byte
// gives 0.
int DecodeUtf8Char(const char* text, char32_t& c);

}  // namespace vorn
