/*
 * Converts and shows a width and a height that are stored as pixels. The public calls pick an axis
 * and run the same code for either one. Values set by the program are formatted and written to the
 * edit, with the text and resolution recorded; typed text is compared with that record and
 * converted to pixels when it differs. The unit, the percent reference and the record must
 * therefore change together with the value they describe.
 */
#include "view/gui/size_edit.h"

#include <cmath>

#include "foundation/numeric.h"
#include "foundation/text_convert.h"
#include "foundation/xml_access.h"
#include "platform/gui/text_controls.h"

namespace vorn {

namespace {

// A percent text has one decimal after a unit change and two after a value
// was set.
constexpr int kPercentDecimalsOnUnitChange = 1;
constexpr int kDecimals = 2;

}  // namespace

void CSizeEdit::Attach(TEdit* editX, TComboBox* unitX, TEdit* editY, TComboBox* unitY)
{
    EditX = editX;
    ComboUnitX = unitX;
    EditY = editY;
    ComboUnitY = unitY;
    for (TComboBox* combo : {unitX, unitY})
        if (combo) combo->ItemIndex = kUnitPixel;
}

double CSizeEdit::ToPixel(double value, int dpi, int32_t unit, bool isWidth) const
{
    switch (unit) {
    case kUnitCm: return CmToPixel(value, dpi);
    case kUnitInch: return InchToPixel(value, dpi);
    // Percent ignores the resolution: 50 with a reference of 512 is 256 pixels.
    case kUnitPercent: return value * 0.01 * (isWidth ? ReferenceX : ReferenceY);
    default: return value;
    }
}

std::string CSizeEdit::FormatValue(double pixels, int dpi, int32_t unit, bool isWidth) const
{
    switch (unit) {
    // Whole pixels toward zero, without a sign on zero; typed text can hold
    // any number, so no integer cast.
    case kUnitPixel: return DoubleToStringFixed(std::trunc(pixels) + 0.0, 0);
    case kUnitCm: return DoubleToStringFixed(PixelToCm(pixels, dpi), kDecimals);
    case kUnitInch: return DoubleToStringFixed(PixelToInch(pixels, dpi), kDecimals);
    case kUnitPercent: return DoubleToStringFixed(pixels / (isWidth ? ReferenceX : ReferenceY) * 100, kDecimals);
    default: return std::string();
    }
}

CSizeEdit::TAxis CSizeEdit::Axis(bool x)
{
    // TAxis holds references, so a TAxis passed by value still writes to this object's own fields.
    return x ? TAxis{EditX, ComboUnitX, ReferenceX, UnitX, ValueX, TextX, TextDpiX, true}
             : TAxis{EditY, ComboUnitY, ReferenceY, UnitY, ValueY, TextY, TextDpiY, false};
}

void CSizeEdit::Show(TAxis a, const std::string& text, int dpi)
{
    if (!a.edit) return;
    // Edit and record get the same text, so a following key-up that changes nothing finds them
    // equal and leaves the exact value alone.
    a.edit->Text = text;
    a.text = text;
    a.textDpi = dpi;
}

void CSizeEdit::UnitChanged(TAxis a, int dpi)
{
    const int32_t unit = a.combo ? static_cast<int32_t>(a.combo->ItemIndex) : a.unit;
    if (unit == a.unit) return;
    SetUnit(a, unit, dpi);
}

void CSizeEdit::SetUnit(TAxis a, int32_t unit, int dpi)
{
    // The stored pixels are not touched, so switching from cm to inch and back loses nothing to
    // rounding.
    a.unit = unit;
    if (a.combo) a.combo->ItemIndex = unit;
    Show(a, unit == kUnitPercent ? DoubleToStringFixed(a.value / a.reference * 100, kPercentDecimalsOnUnitChange)
                                 : FormatValue(a.value, dpi, unit, a.isWidth),
         dpi);
}

bool CSizeEdit::EditChanged(TAxis a, int dpi)
{
    if (!a.edit) return false;
    const std::string text = a.edit->Text;
    if (text == a.text && dpi == a.textDpi) return false;
    bool ok = !text.empty();
    const double number = StringToDouble(text, &ok);
    // "nan" and "inf" parse, but no size can be made of them.
    if (!ok || !std::isfinite(number)) return false;
    // The reference stays as it was, so typing 50 percent does not change what 100 percent means.
    a.value = ToPixel(number, dpi, a.unit, a.isWidth);
    // Rejected text never gets here and stays unrecorded, so it still counts as waiting and is
    // tried again at the next key.
    a.text = text;
    a.textDpi = dpi;
    return true;
}

void CSizeEdit::SetSize(int32_t unitX, int32_t unitY, double x, double y, int dpi)
{
    SetX(unitX, x, dpi);
    SetY(unitY, y, dpi);
}

void CSizeEdit::Set(TAxis a, int32_t unit, double value, int dpi)
{
    if (!a.edit || !a.combo) return;
    a.unit = unit;
    a.combo->ItemIndex = unit;
    // The conversion has to come before the reference is replaced, because a percent value is
    // measured against the old one. Setting 50 percent with a reference of 512 stores 256, makes
    // 256 the new reference and shows 100.00.
    a.value = ToPixel(value, dpi, unit, a.isWidth);
    a.reference = a.value;
    Show(a, FormatValue(a.value, dpi, unit, a.isWidth), dpi);
}

void CSizeEdit::SetValue(TAxis a, double pixels, int dpi)
{
    // Unlike Set, this keeps the reference: 256 pixels against 512 show as 50.00 percent.
    a.value = pixels;
    Show(a, FormatValue(pixels, dpi, a.unit, a.isWidth), dpi);
}

void CSizeEdit::ShowWaiting(TAxis a, int32_t unit, const std::string& text)
{
    a.unit = unit;
    if (a.combo) a.combo->ItemIndex = unit;
    if (!a.edit) return;
    a.edit->Text = text;
    // Taken from nothing: any text the edit holds is waiting.
    a.text.clear();
    a.textDpi = 0;
}

bool CSizeEdit::IsXWaiting() const
{
    // Text alone is compared; a change of resolution does not make an axis waiting.
    return EditX && EditX->Text() != TextX;
}

bool CSizeEdit::IsYWaiting() const
{
    return EditY && EditY->Text() != TextY;
}

void CSizeEdit::SetDpi(int dpi)
{
    // Storing the same value again serves to rewrite the text. Typed text not yet taken is
    // overwritten, so it has to go through EditXChanged or EditYChanged first.
    SetValueX(ValueX, dpi);
    SetValueY(ValueY, dpi);
}

}  // namespace vorn
