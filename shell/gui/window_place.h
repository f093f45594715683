#pragma once

namespace vorn {

class CConfigFile;
class TForm;

// The place of a tool window in its settings section: "Left", "Top",
// "ClientWidth" and "ClientHeight" (numbers). Left and top are those of the
// window's own area, without the window manager's frame (TForm::Place), so
// that a window comes back where it was, to the pixel.

// Moves the window to the stored "Left" and, when it exists, "Top"; false,
// leaving the window where it is, when the section has no "Left".
bool MoveToStoredOrigin(TForm& form, const CConfigFile& config, const char* section);
// Stores the window's "Left" and "Top".
void StoreOrigin(const TForm& form, CConfigFile& config, const char* section);

// Takes "Left", then each of the others that exists; false, leaving the
// window where it is, when the section has no "Left".
bool LoadWindowPlace(TForm& form, const CConfigFile& config, const char* section);
void SaveWindowPlace(const TForm& form, CConfigFile& config, const char* section);
// The left edge, with the bottom at the full-screen client height.
void PlaceAtBottomLeft(TForm& form);

// The Window menu's show/hide of a tool window: shows it when hidden, hides
// it when shown, and remembers the new state as the wanted one.
void ToggleToolWindow(TForm* form, bool* wantVisible);

}  // namespace vorn
