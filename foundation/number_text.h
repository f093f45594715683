#pragma once
#include <cstdint>
#include <string>

namespace vorn {

// Numbers typed into dialog fields. Blanks around the number are allowed;
// anything else in the text makes it no number.

// A whole decimal number that fits in 32 bits; false leaves `value`.
bool ParseWholeNumber(const std::string& text, int32_t& value);
// A finite decimal number ("1.5", "-2", "1e2"); false leaves `value`.
bool ParseDecimal(const std::string& text, double& value);

}  // namespace vorn
