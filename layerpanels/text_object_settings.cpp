/*
 * Copies the text dialog's settings into a vector object and its balloon, turning typed numbers
 * into bounded values. Fields are written one after another with no rollback, so a bad number
 * leaves the earlier changes in place. The unit is stored before the limits are computed, because
 * MaxTextSize depends on it.
 */
#include "layerpanels/text_object_settings.h"

#include <algorithm>

#include "document/manga_core.h"
#include "foundation/units.h"
#include "layerpanels/dialog_fields.h"
#include "vector/font_list.h"
#include "vector/manga_vector.h"

namespace vorn {

namespace {
constexpr double kMinTextSize = 0.5;
}  // namespace

double MaxTextSize(int32_t unit, int dpi)
{
    return unit ? kMaxCanvasSide : kMaxCanvasSide * kPointsPerInch / std::max(dpi, 1);
}

int ApplyTextSettings(const TTextObjectSettings& s, bool withText, const CFontList& fonts, int dpi,
                      CMangaVector& object)
{
    CTextBalloon& b = object.balloon;
    if (withText) {
        if (s.lines.empty()) return kTextFieldNone;
        b.lines = s.lines;
        object.SetName(s.lines.front());
    }
    b.bold = s.bold;
    b.italic = s.italic;
    b.strikeOut = s.strikeOut;
    b.underline = s.underline;
    b.vertical = s.vertical;
    b.pixelUnit = static_cast<uint8_t>(s.unit == 1);
    object.prop.antialias = s.antialias;
    b.alignment = static_cast<uint8_t>(std::clamp(s.alignment, 0, 2));
    object.prop.color = s.colour;

    // Spacings may tighten a line by up to one character, never more.
    const double largest = MaxTextSize(b.pixelUnit, dpi);
    // The field values index this array, so its order must follow TTextNumberField.
    const std::string* texts[] = {&s.sizeText, &s.charSpacingText, &s.lineSpacingText};
    int bad = kTextFieldNone;
    for (int field = kTextFieldSize; field <= kTextFieldLine; ++field) {
        double value = 0;
        if (!ParseFieldNumber(*texts[field], value)) {
            bad = field;
            break;
        }
        if (field == kTextFieldSize) b.size = std::clamp(value, kMinTextSize, largest);
        // Uses the size stored a pass earlier: with size 10, a typed -15 is held to -10.
        if (field == kTextFieldChar) b.charSpacing = std::clamp(value, -b.size, largest);
        if (field == kTextFieldLine) b.lineSpacing = std::clamp(value, -b.size, largest);
    }
    // Reached after a bad number too, so the face and its character set are applied either way.
    b.faceName = s.face;
    b.charSet = fonts.GetCharSet(s.face);
    return bad;
}

}  // namespace vorn
