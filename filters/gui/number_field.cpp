#include "filters/gui/number_field.h"

#include <algorithm>

#include "foundation/number_text.h"

namespace vorn {

CNumberField::CNumberField(TControl* control, TProperty<std::string>& text, int32_t minimum, int32_t maximum,
                           int32_t value)
    : text_(text), minimum_(minimum), maximum_(maximum), value_(std::clamp(value, minimum, maximum))
{
    text_ = std::to_string(value_);
    control->OnExit = [this](TObject*) { Show(); };
}

int32_t CNumberField::Value()
{
    // Parsed as a decimal so that a number too large for 32 bits still
    // counts, at the nearest end; fractions are cut off.
    double typed = 0;
    if (ParseDecimal(text_(), typed))
        value_ = static_cast<int32_t>(std::clamp(typed, static_cast<double>(minimum_), static_cast<double>(maximum_)));
    return value_;
}

void CNumberField::SetValue(int32_t value)
{
    value_ = std::clamp(value, minimum_, maximum_);
    text_ = std::to_string(value_);
}

void CNumberField::Show()
{
    const std::string text = std::to_string(Value());
    if (text_() != text) text_ = text;
}

}  // namespace vorn
