#pragma once
#include <cstdint>

struct FT_FaceRec_;

#include <string>

namespace vorn {

// The prefix of a face name that asks for the face's vertical variant.
constexpr char kVerticalFacePrefix[] = "@";
inline bool IsVerticalFaceName(const std::string& face)
{
    return !face.empty() && face[0] == '@';
}

// How a character stands in vertical writing, after the line is turned a
// quarter clockwise:
// - sideways: it lies on its side, as Latin letters do in printed vertical
//   text (drawn as in a horizontal line);
// - upright: kanji, kana, full-width forms and signs such as ※ ① ★ ♪
//   stand upright, in the font's vertical form when it has one (small
//   kana, the ideographic comma and full stop move to the upper right);
// - turned: brackets, the long-vowel mark and dashes take the font's
//   vertical form, and lie on their side (which turns them along the
//   column) when it has none.
enum class TVerticalStance { kSideways, kUpright, kTurned };

TVerticalStance VerticalStanceOf(char32_t c);

// The glyph index of the font's vertical alternate of the character (the
// OpenType "vert" and "vrt2" features), or 0 when the font has none. Looked
// up once per face and character.
unsigned VerticalAlternateGlyph(::FT_FaceRec_* face, char32_t c);

}  // namespace vorn
