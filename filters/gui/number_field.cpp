#include "filters/gui/number_field.h"

#include <algorithm>
#include <string>

#include "foundation/number_text.h"
#include "platform/gui/text_controls.h"

namespace vorn {

CNumberField::CNumberField(TEdit* edit, int32_t minimum, int32_t maximum, int32_t value)
    : edit_(edit), minimum_(minimum), maximum_(maximum), value_(std::clamp(value, minimum, maximum))
{
    edit_->Text = std::to_string(value_);
    edit_->OnExit = [this](TObject*) { Show(); };
}

int32_t CNumberField::Value()
{
    // Parsed as a decimal so that a number too large for 32 bits still
    // counts, at the nearest end; fractions are cut off.
    double typed = 0;
    if (ParseDecimal(edit_->Text(), typed))
        value_ = static_cast<int32_t>(std::clamp(typed, static_cast<double>(minimum_), static_cast<double>(maximum_)));
    return value_;
}

void CNumberField::SetValue(int32_t value)
{
    value_ = std::clamp(value, minimum_, maximum_);
    Show();
}

void CNumberField::Show()
{
    const std::string text = std::to_string(Value());
    if (edit_->Text() != text) edit_->Text = text;
}

}  // namespace vorn
