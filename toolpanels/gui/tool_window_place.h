#pragma once

namespace vorn {

class CConfigFile;
class TForm;

// The place of a brush window in its settings section: "Left", "Top", the
// size ("Width" and "Height", or "ClientWidth" and "ClientHeight" with
// `clientSize`) and "Visible" (the wanted-visible flag).

// Takes the stored place and shows the window when it is wanted. False,
// leaving window and flag alone, when the section has no "Left" or the
// stored place lies off every monitor: the window then takes its default.
bool LoadToolWindowPlace(TForm& form, const CConfigFile* config, const char* section, bool& wantVisible,
                         bool clientSize);
void SaveToolWindowPlace(const TForm& form, CConfigFile* config, const char* section, bool wantVisible,
                         bool clientSize);

}  // namespace vorn
