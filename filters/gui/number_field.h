#pragma once
#include <cstdint>

namespace vorn {

class TEdit;

// A typed whole number of a dialog, kept within its control's range: a
// text that is a number counts clamped to the nearest end, any other text
// leaves the last valid value, and Show puts that value back into the field
// (when the field is left and before the value is used for good).
class CNumberField {
public:
    CNumberField(TEdit* edit, int32_t minimum, int32_t maximum, int32_t value);

    // The value the field stands for now.
    int32_t Value();
    void SetValue(int32_t value);
    // Writes the value into the field when its text shows anything else.
    void Show();
    int32_t Minimum() const { return minimum_; }
    int32_t Maximum() const { return maximum_; }

private:
    TEdit* edit_;
    int32_t minimum_, maximum_, value_;
};

}  // namespace vorn
