#pragma once
#include <vector>

#include "foundation/rect.h"

namespace vorn {

class CConfigFile;
class TForm;

// Where a tool window lies and whether the user wants it shown, as its
// settings section keeps it: "Left", "Top", "Width", "Height" (numbers) and
// "Visible" (a boolean). The rectangle is the window's own area without the
// window manager's frame (TForm::Place), so that it comes back to the pixel.
struct TToolWindowPlace {
    NRECT rect;
    bool visible = true;
};

// Reads a tool window's section over the window's current place. False,
// leaving the place as it was, when the default placement must be taken
// instead: the section has no "Left", one of the five keys is stored as
// another kind of value, the size lies outside 1..kMaxToolWindowSide, or the
// window would lie on none of the monitors (none known counts as on one).
// Missing keys other than "Left" keep the current values; a missing
// "Visible" means shown.
constexpr int kMaxToolWindowSide = 16384;
bool ReadToolWindowPlace(const CConfigFile& config, const char* section, const std::vector<NRECT>& monitors,
                         TToolWindowPlace& in_out_place);
void WriteToolWindowPlace(CConfigFile& config, const char* section, const TToolWindowPlace& place);

// The desktop's monitors, the primary one first.
std::vector<NRECT> MonitorRects();
// The part of each monitor that windows may take, in the same order.
std::vector<NRECT> MonitorAreaRects();
// A window's own area (TForm::Place) as a stored place's rectangle.
NRECT PlaceRect(const TForm& form);

// What a tool window keeps of its size in its settings section beside
// "Left" and "Top": nothing, "ClientWidth" and "ClientHeight", or "Width" and
// "Height". The last are the size of the window's place (TForm::Place), not
// of its outer frame: the frame is not known before a window is first shown,
// so a stored outer size would grow the window by its frame on every start.
enum class TPlaceSize { kNone, kClient, kPlace };

// Moves the window to the stored "Left" and "Top" (the window's top when
// "Top" is absent) and takes the stored size where present and within
// 1..kMaxToolWindowSide. False, leaving the window alone, when "Left" is
// missing (a value that was no number never loads) or the place lies on no
// monitor, so that the caller falls back to the default place.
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
