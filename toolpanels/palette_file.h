#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "foundation/pixel.h"

namespace vorn {

// One named colour of a palette.
struct CMangaPalette {
    TBpp32 color = 0xFF000000;  // alpha 255 in every entry the program makes
    std::string name = "NONAME";
};
using TPaletteList = std::vector<CMangaPalette>;

constexpr int kPaletteCount = 6;
// The most entries one palette holds, in its file and in the palette window:
// more swatches than the window shows on a whole screen, and a bound on what
// a file can make the program take.
constexpr size_t kMaxPaletteEntries = 4096;
// The longest entry name, in bytes of UTF-8: a longer one, typed or read,
// is cut at the last whole character within it. So every palette the
// program holds fits a file that it reads back.
constexpr size_t kMaxPaletteNameBytes = 255;
// The characters the entry dialog takes for a name: one is at most three
// bytes, and a pair of UTF-16 units four, so a typed name is never cut.
constexpr int kMaxPaletteNameChars = static_cast<int>(kMaxPaletteNameBytes / 3);
// The largest palette file read: a full palette of the longest names, every
// byte of them written as a six-byte reference (a quote, a control
// character), on lines of generous indentation. A larger file is refused
// before its text is read.
constexpr uint64_t kPaletteColorLineBytes = 64;
constexpr uint64_t kMaxPaletteFileBytes =
    kPaletteColorLineBytes + uint64_t{kMaxPaletteEntries} * (kPaletteColorLineBytes + 6 * kMaxPaletteNameBytes);

// "palette.xml", then "paletteA.xml" to "paletteE.xml" for palettes 1 to 5,
// in the program's folder.
std::string PaletteFileName(int index);
// The name as an entry keeps it: at most kMaxPaletteNameBytes.
std::string PaletteEntryName(const std::string& name);

// Writes the palette as a "Palette" root with one "Color" element per entry
// (attributes r, g, b, name in that order; alpha is not stored), replacing
// the file only once the new one is complete. False when it cannot be written.
bool SavePaletteXml(const std::string& path, const TPaletteList& palette);
// Replaces the palette by the file's entries. False, leaving the palette
// unchanged, when the file cannot be read or parsed, is larger than
// kMaxPaletteFileBytes or holds more than kMaxPaletteEntries entries; a
// file without a "Palette" root also leaves it unchanged. An entry whose r, g or b is no
// whole number is dropped; the others keep the low 8 bits of each number
// (300 gives 44, as stored files rely on) and a missing one reads as 0.
// `isPalette`, when given, tells whether the palette was taken from the
// file: false for a file that did not read and for any other XML file, which
// a caller that writes palettes back must not take for an empty palette.
bool LoadPaletteXml(const std::string& path, TPaletteList& palette, bool* isPalette = nullptr);

}  // namespace vorn
