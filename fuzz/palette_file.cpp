// Fuzz target: a palette file read, written and read again.
#include "toolpanels/palette_file.h"

#include "fuzz_input.h"
#include "fuzz_target.h"

VORN_FUZZ_TARGET(palette_file)
{
    using namespace vorn;
    TPaletteList palette;
    if (!LoadPaletteXml(FuzzInputPath(".xml", data, size), palette)) return 0;
    // Whatever was read stays within the window's bound, every entry is
    // opaque, and the palette writes as a file that reads back the same.
    if (palette.size() > kMaxPaletteEntries) __builtin_trap();
    for (const CMangaPalette& entry : palette)
        if ((entry.color >> 24) != 0xFF) __builtin_trap();
    const std::string& again = FuzzInputPath(".xml", nullptr, 0);
    TPaletteList back;
    if (!SavePaletteXml(again, palette) || !LoadPaletteXml(again, back) || back.size() != palette.size())
        __builtin_trap();
    for (size_t i = 0; i < back.size(); ++i)
        if (back[i].color != palette[i].color) __builtin_trap();
    return 0;
}
