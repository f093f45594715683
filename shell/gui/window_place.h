#pragma once

namespace vorn {

class CConfigFile;
class TForm;

// The place of a tool window in its settings section: "Left", "Top",
// "ClientWidth" and "ClientHeight" (numbers).

// Takes "Left", then each of the others that exists; false, leaving the
// window where it is, when the section has no "Left".
bool LoadWindowPlace(TForm& form, const CConfigFile& config, const char* section);
void SaveWindowPlace(const TForm& form, CConfigFile& config, const char* section);
// The left edge, with the bottom at the full-screen client height.
void PlaceAtBottomLeft(TForm& form);

}  // namespace vorn
