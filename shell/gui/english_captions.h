#pragma once
#include <vector>

namespace vorn {

class TForm;

// Puts the English captions on the menus, windows and dialogs of the
// program, in the order of one fixed table, under the hourglass. Windows not
// made yet are passed over; controls not in the table keep their caption.
// Texts that windows compose from interface texts are rebuilt at their
// places in the sequence, so they follow the language byte, which the
// caller sets to English first.
void ApplyEnglishCaptions();
// The same for the given windows only (dialogs made after the switch).
void ApplyEnglishCaptions(const std::vector<TForm*>& forms);

}  // namespace vorn
