#pragma once

namespace vorn {

class CConfigFile;
class TForm;

// The stored place of a tool window in its settings section: "Left" and
// "Top", and for sizeable windows "ClientWidth" and "ClientHeight".

// Moves the window to the stored "Left" and "Top" (the window's top when
// "Top" is absent) and, with `withSize`, takes the stored client size. False,
// leaving the window alone, when "Left" is missing (a value that was no
// number never loads) or the place lies on no monitor, so that the caller
// falls back to the default place.
bool LoadToolWindowPlace(TForm& form, const CConfigFile& config, const char* section, bool withSize);
inline bool LoadToolWindowOrigin(TForm& form, const CConfigFile& config, const char* section)
{
    return LoadToolWindowPlace(form, config, section, false);
}
// Stores "Left" and "Top", and with `withSize` the client size.
void StoreToolWindowPlace(const TForm& form, CConfigFile& config, const char* section, bool withSize);
inline void StoreToolWindowOrigin(const TForm& form, CConfigFile& config, const char* section)
{
    StoreToolWindowPlace(form, config, section, false);
}

}  // namespace vorn
