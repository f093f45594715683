/*
 * Turns a palette entry into dialog texts and back; all three components are checked before the
 * entry is written, so a refusal leaves it whole.
 */
#include "toolpanels/palette_entry.h"

#include "foundation/xml_access.h"

namespace vorn {

TPaletteEntryTexts EntryTexts(const CMangaPalette& entry)
{
    return {entry.name, std::to_string(entry.color >> 16 & 0xFF), std::to_string(entry.color >> 8 & 0xFF),
            std::to_string(entry.color & 0xFF)};
}

TPaletteEntryField ReadEntryTexts(const TPaletteEntryTexts& texts, CMangaPalette& in_out_entry)
{
    const struct {
        const std::string* text;
        TPaletteEntryField field;
    } components[] = {{&texts.r, kEntryRed}, {&texts.g, kEntryGreen}, {&texts.b, kEntryBlue}};
    TBpp32 colour = 0;
    for (const auto& c : components) {
        bool ok = !c.text->empty();
        const int32_t value = StringToIntOrZero(*c.text, &ok);
        if (!ok || value < 0 || value > 255) return c.field;
        // Each component pushes the earlier ones up by 8 bits: 255, 128, 0 ends as 0xFF8000.
        colour = colour << 8 | static_cast<TBpp32>(value);
    }
    in_out_entry.color = 0xFF000000u | colour;
    // The stored name can be shorter than the typed one, as it is cut to the palette's byte limit.
    in_out_entry.name = PaletteEntryName(texts.name);
    return kEntryOk;
}

}  // namespace vorn
