#include "platform/vertical_forms.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include <algorithm>
#include <hb-ft.h>
#include <hb.h>
#include <map>
#include <utility>

namespace vorn {

namespace {

struct TRange {
    char32_t first, last;
};

// Scripts and blocks that stand upright in vertical text: Hangul, the CJK
// radicals, symbols, kana, ideographs and their extensions, Yi, the
// compatibility forms and the full-width forms; and the signs that Japanese
// text prints upright among Latin and Greek ones, as Unicode's vertical
// orientation has them: § © ® ± × ÷, † ‡ ‰ ※ ‼ ⁉, letterlike symbols and
// number forms (℃ № Ⅲ), ∞ ∴ ∵, enclosed numbers (①), geometric shapes,
// miscellaneous symbols and dingbats (○ ★ ♪ ♥ ✓) and the stars and circles
// among the miscellaneous symbols and arrows (⭐). Arrows, mathematical
// operators, box drawing, dashes and ellipses stay on their side, which
// turns them along the column.
constexpr TRange kUpright[] = {
    {0x00A7, 0x00A7},   {0x00A9, 0x00A9}, {0x00AE, 0x00AE}, {0x00B1, 0x00B1}, {0x00BC, 0x00BE},
    {0x00D7, 0x00D7},   {0x00F7, 0x00F7}, {0x1100, 0x11FF}, {0x2016, 0x2016}, {0x2020, 0x2021},
    {0x2030, 0x2031},   {0x203B, 0x203D}, {0x2042, 0x2042}, {0x2047, 0x2049}, {0x2051, 0x2051},
    {0x2100, 0x2101},   {0x2103, 0x2109}, {0x210F, 0x210F}, {0x2113, 0x2114}, {0x2116, 0x2117},
    {0x211E, 0x2123},   {0x2125, 0x2125}, {0x2127, 0x2127}, {0x2129, 0x2129}, {0x212E, 0x212E},
    {0x2135, 0x213F},   {0x2145, 0x214A}, {0x214C, 0x214D}, {0x214F, 0x2189}, {0x218C, 0x218F},
    {0x221E, 0x221E},   {0x2234, 0x2235}, {0x2424, 0x24FF}, {0x25A0, 0x2619}, {0x2620, 0x2767},
    {0x2776, 0x2793},   {0x2B50, 0x2B59}, {0x2E80, 0x303F}, {0x3040, 0x31FF}, {0x3200, 0x9FFF},
    {0xA000, 0xA4CF},   {0xAC00, 0xD7AF}, {0xF900, 0xFAFF}, {0xFE10, 0xFE1F}, {0xFE30, 0xFE4F},
    {0xFF00, 0xFF60},   {0xFFE0, 0xFFE7}, {0x1F000, 0x1FAFF}, {0x20000, 0x3FFFF},
};

// Of those, the ones that follow the column's direction: brackets, the
// long-vowel mark, wave dashes, dashes and arrows-like punctuation.
constexpr TRange kTurned[] = {
    {0x3008, 0x3011}, {0x3014, 0x301F}, {0x3030, 0x3030}, {0x30A0, 0x30A0}, {0x30FC, 0x30FC},
    {0xFF08, 0xFF09}, {0xFF0D, 0xFF0D}, {0xFF1A, 0xFF1B}, {0xFF1C, 0xFF1E}, {0xFF3B, 0xFF3B},
    {0xFF3D, 0xFF3D}, {0xFF3F, 0xFF3F}, {0xFF5B, 0xFF60}, {0xFFE3, 0xFFE3},
};

template <size_t N>
bool InRanges(const TRange (&ranges)[N], char32_t c)
{
    return std::any_of(ranges, ranges + N, [c](const TRange& r) { return c >= r.first && c <= r.last; });
}

// The shaping fonts of the open faces and the alternates found, kept for
// the process like the faces themselves.
class CAlternateCache {
public:
    static CAlternateCache& Get()
    {
        static CAlternateCache cache;
        return cache;
    }

    unsigned Find(FT_Face face, char32_t c)
    {
        const auto key = std::make_pair(face, c);
        auto it = glyphs_.find(key);
        if (it == glyphs_.end()) it = glyphs_.emplace(key, Shape(face, c)).first;
        return it->second;
    }

private:
    ~CAlternateCache()
    {
        for (auto& f : fonts_) hb_font_destroy(f.second);
    }

    hb_font_t* Font(FT_Face face)
    {
        auto it = fonts_.find(face);
        if (it != fonts_.end()) return it->second;
        // Glyph indices only: the shaper reads the font's own tables and
        // never touches the FreeType sizes the drawer works with.
        hb_face_t* shaping = hb_ft_face_create_referenced(face);
        hb_font_t* font = hb_font_create(shaping);
        hb_face_destroy(shaping);
        return fonts_.emplace(face, font).first->second;
    }

    // Top-to-bottom shaping applies the font's vertical features; a glyph
    // other than the character's own is its vertical form.
    unsigned Shape(FT_Face face, char32_t c)
    {
        const unsigned nominal = FT_Get_Char_Index(face, c);
        if (nominal == 0) return 0;
        hb_buffer_t* buffer = hb_buffer_create();
        const uint32_t text = c;
        hb_buffer_add_utf32(buffer, &text, 1, 0, 1);
        hb_buffer_set_direction(buffer, HB_DIRECTION_TTB);
        hb_buffer_guess_segment_properties(buffer);
        hb_shape(Font(face), buffer, nullptr, 0);
        unsigned length = 0;
        const hb_glyph_info_t* info = hb_buffer_get_glyph_infos(buffer, &length);
        const unsigned glyph = length == 1 ? info[0].codepoint : 0;
        hb_buffer_destroy(buffer);
        return glyph != nominal ? glyph : 0;
    }

    std::map<FT_Face, hb_font_t*> fonts_;
    std::map<std::pair<FT_Face, char32_t>, unsigned> glyphs_;
};

}  // namespace

TVerticalStance VerticalStanceOf(char32_t c)
{
    if (!InRanges(kUpright, c)) return TVerticalStance::kSideways;
    return InRanges(kTurned, c) ? TVerticalStance::kTurned : TVerticalStance::kUpright;
}

unsigned VerticalAlternateGlyph(::FT_FaceRec_* face, char32_t c)
{
    return face ? CAlternateCache::Get().Find(face, c) : 0;
}

}  // namespace vorn
