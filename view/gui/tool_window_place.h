#pragma once

namespace vorn {

class CConfigFile;
class TForm;

// What a tool window keeps of its size in its settings section beside
// "Left" and "Top": nothing, "ClientWidth" and "ClientHeight", or "Width" and
// "Height". The last are the size of the window's place (TForm::Place), not
// of its outer frame: the frame is not known before a window is first shown,
// so a stored outer size would grow the window by its frame on every start.
enum class TPlaceSize { kNone, kClient, kPlace };

// Moves the window to the stored "Left" and "Top" (the window's top when
// "Top" is absent) and takes the stored size where present. False, leaving
// the window alone, when "Left" is missing (a value that was no number never
// loads) or the place lies on no monitor, so that the caller falls back to
// the default place.
bool LoadToolWindowPlace(TForm& form, const CConfigFile& config, const char* section, TPlaceSize size);
// Stores "Left", "Top" and the size the window keeps.
void StoreToolWindowPlace(const TForm& form, CConfigFile& config, const char* section, TPlaceSize size);

inline bool LoadToolWindowOrigin(TForm& form, const CConfigFile& config, const char* section)
{
    return LoadToolWindowPlace(form, config, section, TPlaceSize::kNone);
}
inline void StoreToolWindowOrigin(const TForm& form, CConfigFile& config, const char* section)
{
    StoreToolWindowPlace(form, config, section, TPlaceSize::kNone);
}

// The place as above and "Visible", the wanted-visible flag (on when
// absent); the window is shown when it is wanted. False, leaving window and
// flag alone, where the place does not load.
bool LoadToolWindowState(TForm& form, const CConfigFile& config, const char* section, TPlaceSize size,
                         bool& wantVisible);
void StoreToolWindowState(const TForm& form, CConfigFile& config, const char* section, TPlaceSize size,
                          bool wantVisible);

}  // namespace vorn
