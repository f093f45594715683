#pragma once

namespace vorn {

class TForm;

// The left edge, with the bottom at the full-screen client height.
void PlaceAtBottomLeft(TForm& form);

// The Window menu's show/hide of a tool window: shows it when hidden, hides
// it when shown, and remembers the new state as the wanted one.
void ToggleToolWindow(TForm* form, bool* wantVisible);

}  // namespace vorn
