/*
 * Carries the main window's settings and the shared display options between the configuration
 * store and memory. Reads start from a value already in place, which a missing key leaves alone,
 * and numbers are brought into range on the way in; saving writes them as they stand.
 * LoadMainWindowSettings leaves the language keys out: they are read by ReadSavedLanguage,
 * although SaveMainWindowSettings writes them with the rest.
 */
#include "shell/main_window_settings.h"

#include <algorithm>
#include <cmath>

#include "foundation/config_file.h"
#include "view/manga_system.h"

namespace vorn {

namespace {

constexpr const char* S = kMainWindowSection;

// The emphasis interval and mask opacity as their dialogs bound them.
constexpr int32_t kMinEmphasis = 2, kMaxEmphasis = 256;
constexpr int32_t kMinMaskOpacity = 16, kMaxMaskOpacity = 240;
constexpr int32_t kMaxTabletMode = 2;
constexpr uint32_t kOpaque = 0xFF000000u;

// A window-state value of the file.
enum : int32_t { kStateNormal = 0, kStateMaximized = 1 };

// Changes v only when the key is read, so the caller must put the default there first; that
// default is not clamped itself. With the emphasis bounds 2 and 256, a stored 300 becomes 256 and
// a stored 1 becomes 2.
void ReadClamped(const CConfigFile& c, const char* key, int32_t lo, int32_t hi, int32_t& v)
{
    int32_t read = v;
    if (c.GetNum(S, key, read)) v = std::clamp(read, lo, hi);
}

// A centimetre spacing: below the minimum, or not a number, is the minimum.
double ClampCm(double v)
{
    // The test for NaN is needed because every comparison with NaN is false: it would pass the
    // lower bound, and std::min would hand it back.
    if (std::isnan(v) || v < TGridSettings::kMinCm) return TGridSettings::kMinCm;
    return std::min(v, TGridSettings::kMaxCm);
}

void LoadGrid(const CConfigFile& c, TGridSettings& grid)
{
    c.GetBool(S, "GridShow", grid.visible);
    ReadClamped(c, "GridZoom", kMinEmphasis, kMaxEmphasis, grid.emphasisInterval);
    c.GetBool(S, "GridZoomEnabled", grid.pixelGrid);
    // The setters take both axes at once, so each key is applied with the other axis as it stands.
    // The Y step reads grid.pixelX again and thus keeps an X just loaded; the centimetre pair
    // below works the same way.
    int32_t px = grid.pixelX;
    if (c.GetNum(S, "GridPixelX", px)) grid.SetPixelSize(px, grid.pixelY);
    int32_t py = grid.pixelY;
    if (c.GetNum(S, "GridPixelY", py)) grid.SetPixelSize(grid.pixelX, py);
    double cx = grid.cmX;
    if (c.GetReal(S, "GridCmX", cx)) grid.SetCmSize(ClampCm(cx), ClampCm(grid.cmY));
    double cy = grid.cmY;
    if (c.GetReal(S, "GridCmY", cy)) grid.SetCmSize(ClampCm(grid.cmX), ClampCm(cy));
    int32_t unit = grid.unit;
    // Only the low byte counts, and it is then capped at the last unit: -1 turns into 255 and ends
    // as kGridThird.
    if (c.GetNum(S, "GridUnit", unit)) grid.unit = std::min<uint8_t>(static_cast<uint8_t>(unit & 0xFF), kGridThird);
}

void LoadSelectionDisplay(const CConfigFile& c, CMangaSystem& system)
{
    // A missing key counts as true, so a section with neither key shows both. When both are stored
    // as false, no branch applies and the display mode stays as it was.
    bool ants = true, tint = true;
    c.GetBool(S, "SelectAnts", ants);
    c.GetBool(S, "SelectColor", tint);
    if (ants && tint) system.selectionDisplay = kSelectionAntsAndTint;
    else if (ants) system.selectionDisplay = kSelectionAnts;
    else if (tint) system.selectionDisplay = kSelectionTint;
    // Read through a wider copy, since ReadClamped works on int32_t; the range 16 to 240 makes the
    // cast back to a byte lossless.
    int32_t opacity = system.maskOpacity;
    ReadClamped(c, "SelectColorAlpha", kMinMaskOpacity, kMaxMaskOpacity, opacity);
    system.maskOpacity = static_cast<uint8_t>(opacity);
    int32_t colour = 0;
    // The stored alpha is overridden, so the mask colour is opaque whatever the file says:
    // 0x00FF0000 becomes 0xFFFF0000.
    if (c.GetNum(S, "SelectColorValue", colour)) system.maskColor = static_cast<uint32_t>(colour) | kOpaque;
}

void LoadPlacement(const CConfigFile& c, int32_t fullW, int32_t fullH, TMainWindowSettings& s)
{
    // A corner no farther out than the largest window is wide, so that the
    // far edge of the window is a number too.
    constexpr int32_t kFarthest = TMainWindowSettings::kMaxWindowSize;
    ReadClamped(c, "Left", -kFarthest, kFarthest, s.left);
    ReadClamped(c, "Top", -kFarthest, kFarthest, s.top);
    int32_t state = 0;
    // Without a window state the corner read just above is discarded as well. A section written
    // only by a minimised window is such a case, as saving then leaves out the size and the state.
    if (!c.GetNum(S, "WindowState", state)) {
        s.left = 0;
        s.top = 0;
        s.width = fullW;
        s.height = fullH;
        s.maximized = false;
        return;
    }
    // For an unknown state the corner is kept, but the size and the maximised flag stay as the
    // caller passed them.
    if (state != kStateNormal && state != kStateMaximized) return;
    // A maximised window keeps its normal size too: its restore button
    // gives it back.
    s.maximized = state == kStateMaximized;
    ReadClamped(c, "Width", TMainWindowSettings::kMinWindowSize, TMainWindowSettings::kMaxWindowSize, s.width);
    ReadClamped(c, "Height", TMainWindowSettings::kMinWindowSize, TMainWindowSettings::kMaxWindowSize, s.height);
}

}  // namespace

void LoadMainWindowSettings(const CConfigFile& c, int32_t fullW, int32_t fullH, TMainWindowSettings& s,
                            CMangaSystem& system)
{
    // A new document window fits on the screen (a screen not known takes
    // the default size): its picture buffer is its own size, which for a
    // window as large as the largest canvas would take 4 GiB.
    constexpr int32_t kMinChild = TMainWindowSettings::kMinChildSize;
    constexpr int32_t kDefaultChild = TMainWindowSettings::kDefaultChildSize;
    s.childClientWidth = s.childClientHeight = kDefaultChild;
    // The upper bound is never below the default, which keeps the range valid for std::clamp: a
    // width of 1920 allows 64 to 1920, an unknown width of 0 allows 64 to 550.
    ReadClamped(c, "ChildWidth", kMinChild, std::max(fullW, kDefaultChild), s.childClientWidth);
    ReadClamped(c, "ChildHeight", kMinChild, std::max(fullH, kDefaultChild), s.childClientHeight);
    c.GetBool(S, "RulerShow", system.showRulers);
    c.GetBool(S, "BrushsizeShow", system.showBrushSize);
    c.GetBool(S, "ActiveEmphasis", system.emphasizeActiveLayer);
    c.GetBool(S, "CheckerBG", system.checkerBackground);
    c.GetBool(S, "RotAA", system.rotationAntialias);
    LoadGrid(c, system.grid);
    LoadSelectionDisplay(c, system);
    s.lastOpenFilterIndex = 0;
    ReadClamped(c, "LastOpenIndex", 0, 1000, s.lastOpenFilterIndex);
    s.lastOpenFile.clear();
    s.lastSaveFile.clear();
    c.GetString(S, "LastOpenFile", s.lastOpenFile);
    c.GetString(S, "LastSaveFile", s.lastSaveFile);
    LoadPlacement(c, fullW, fullH, s);
    // The result is kept apart from the value, so that a missing key can be told from a stored
    // false.
    s.mouseCoordinatesRead = c.GetBool(S, "MouseCoordinates", s.mouseCoordinates);
    s.tabletMode = 0;
    int32_t mode = 0;
    s.tabletModeRead = c.GetNum(S, "TabletMode", mode);
    // A stored mode of 5 becomes 2 and a negative one 0; without the key the mode stays 0 and
    // tabletModeRead tells why.
    if (s.tabletModeRead) s.tabletMode = std::clamp(mode, 0, kMaxTabletMode);
}

void SaveMainWindowSettings(CConfigFile& c, const TMainWindowSettings& s, bool minimized, const CMangaSystem& system)
{
    c.SetNum(S, "Left", s.left);
    c.SetNum(S, "Top", s.top);
    if (!minimized) {
        c.SetNum(S, "Width", s.width);
        c.SetNum(S, "Height", s.height);
        c.SetNum(S, "WindowState", s.maximized ? kStateMaximized : kStateNormal);
    }
    c.SetNum(S, "ChildWidth", s.childClientWidth);
    c.SetNum(S, "ChildHeight", s.childClientHeight);
    const TGridSettings& g = system.grid;
    c.SetBool(S, "GridShow", g.visible);
    c.SetNum(S, "GridZoom", g.emphasisInterval);
    c.SetBool(S, "GridZoomEnabled", g.pixelGrid);
    c.SetNum(S, "GridUnit", g.unit);
    c.SetNum(S, "GridPixelX", g.pixelX);
    c.SetNum(S, "GridPixelY", g.pixelY);
    c.SetReal(S, "GridCmX", g.cmX);
    c.SetReal(S, "GridCmY", g.cmY);
    c.SetBool(S, "RulerShow", system.showRulers);
    c.SetBool(S, "BrushsizeShow", system.showBrushSize);
    c.SetBool(S, "ActiveEmphasis", system.emphasizeActiveLayer);
    c.SetBool(S, "CheckerBG", system.checkerBackground);
    c.SetBool(S, "RotAA", system.rotationAntialias);
    c.SetBool(S, "MouseCoordinates", s.mouseCoordinates);
    // The mode is split by mask, so kSelectionAntsAndTint must hold the bits of both single modes
    // for LoadSelectionDisplay to rebuild the same mode from the two flags.
    c.SetBool(S, "SelectAnts", (system.selectionDisplay & kSelectionAnts) != 0);
    c.SetBool(S, "SelectColor", (system.selectionDisplay & kSelectionTint) != 0);
    c.SetNum(S, "SelectColorAlpha", system.maskOpacity);
    // An opaque colour has its top bit set and is therefore stored as a negative number,
    // 0xFF0000FF as -16776961; the cast on loading turns it back.
    c.SetNum(S, "SelectColorValue", static_cast<int32_t>(system.maskColor));
    c.SetNum(S, "LastOpenIndex", s.lastOpenFilterIndex);
    c.SetNum(S, "TabletMode", s.tabletMode);
    c.SetBool(S, "SaveLanguage", s.saveLanguage);
    c.SetString(S, "Language", s.english ? "English" : "Japanese");
    c.SetString(S, "LastOpenFile", s.lastOpenFile);
    c.SetString(S, "LastSaveFile", s.lastSaveFile);
}

void ReadSavedLanguage(const CConfigFile& config, TMainWindowSettings& settings)
{
    bool save = false;
    if (!config.GetBool(S, "SaveLanguage", save) || !save) return;
    settings.saveLanguage = true;
    std::string language;
    // Assigned even when the language key is missing, in which case the captions are not English.
    settings.english = config.GetString(S, "Language", language) && language == "English";
}

}  // namespace vorn
