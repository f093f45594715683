#pragma once
#include <cstdint>
#include <string>

#include "platform/gui/control.h"
#include "platform/gui/property.h"

namespace vorn {

// A typed whole number of a dialog (an edit, or an editable list), kept
// within its control's range: a text that is a number counts, clamped to
// the nearest end; any other text leaves the last valid value, and Show puts
// that value back into the field (when the field is left and before the
// value is used for good).
class CNumberField {
public:
    CNumberField(TControl* control, TProperty<std::string>& text, int32_t minimum, int32_t maximum, int32_t value);

    // The value the field stands for now.
    int32_t Value();
    void SetValue(int32_t value);
    // Writes the value into the field when its text shows anything else.
    void Show();

private:
    TProperty<std::string>& text_;
    int32_t minimum_, maximum_, value_;
};

}  // namespace vorn
