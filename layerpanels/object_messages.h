#pragma once
#include <string>

namespace vorn {

// The object window's own messages, in the interface language.

// A vector layer already holds the most objects it can.
std::string LayerFullMessage();
// The named field of a dialog holds no number.
std::string NotNumberMessage(const std::string& field);
// The named field of a dialog holds a number that is not above zero.
std::string NotAboveZeroMessage(const std::string& field);
// The text object dialog's caption, for one object or for several edited
// together.
std::string TextObjectCaption(bool several);

}  // namespace vorn
