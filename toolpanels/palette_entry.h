#pragma once
#include <string>

#include "toolpanels/palette_file.h"

namespace vorn {

// The texts of the palette entry dialog: a name and the three components.
struct TPaletteEntryTexts {
    std::string name, r, g, b;
};

// Which field of the entry dialog holds no component: 0 none, 1 red, 2
// green, 3 blue.
enum TPaletteEntryField { kEntryOk = 0, kEntryRed = 1, kEntryGreen = 2, kEntryBlue = 3 };

TPaletteEntryTexts EntryTexts(const CMangaPalette& entry);
// Reads the texts into the entry (opaque colour). A component that is no
// whole number or lies outside 0..255 changes nothing and names its field:
// a typed colour is never stored as its low 8 bits.
TPaletteEntryField ReadEntryTexts(const TPaletteEntryTexts& texts, CMangaPalette& in_out_entry);

}  // namespace vorn
