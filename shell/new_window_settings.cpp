/*
 * Carries the new-canvas dialog's choices between TNewWindowSettings and the config store. Loading
 * judges each key separately and overwrites a field only with an accepted number, so the caller's
 * struct supplies the defaults and one bad key does not spoil the rest. Saving does no range
 * checks of its own; the next load filters what was stored.
 */
#include "shell/new_window_settings.h"

#include "commands/canvas_commands.h"
#include "document/manga_core.h"
#include "foundation/config_file.h"

namespace vorn {

namespace {

constexpr const char* S = kNewWindowSection;
constexpr int32_t kUnitChoices = 3;  // pixel, cm, inch
constexpr int32_t kColourMax = 255;
constexpr TBpp32 kOpaque = 0xFF000000u;

// The key's number when it lies in lo..hi; otherwise `v` stays.
void ReadInRange(const CConfigFile& c, const char* key, int32_t lo, int32_t hi, int32_t& v)
{
    // Read into a local first, so that a rejected number never reaches the caller's field.
    int32_t read = 0;
    if (c.GetNum(S, key, read) && read >= lo && read <= hi) v = read;
}

}  // namespace

void LoadNewWindowSettings(const CConfigFile& config, TNewWindowSettings& settings)
{
    TNewWindowSettings& s = settings;
    ReadInRange(config, "Width", kMinCanvasSide, kMaxCanvasSide, s.width);
    ReadInRange(config, "Height", kMinCanvasSide, kMaxCanvasSide, s.height);
    ReadInRange(config, "Dpi", kMinResolution, kMaxResolution, s.dpi);
    // Both bounds are inclusive, hence the count less one: four layer kinds accept 0 to 3.
    ReadInRange(config, "Layer", 0, TNewWindowSettings::kLayerKinds - 1, s.layer);
    ReadInRange(config, "Alpha", 0, TNewWindowSettings::kBackgroundChoices - 1, s.alpha);
    // The current colour is split first so that a missing or rejected key keeps its own channel.
    // With white as the default and only ColorG stored as 128, the result is 0xFFFF80FF.
    int32_t rgb[3] = {static_cast<int32_t>(s.colour >> 16 & 0xFF), static_cast<int32_t>(s.colour >> 8 & 0xFF),
                      static_cast<int32_t>(s.colour & 0xFF)};
    const char* rgbKeys[3] = {"ColorR", "ColorG", "ColorB"};
    for (int i = 0; i < 3; ++i) ReadInRange(config, rgbKeys[i], 0, kColourMax, rgb[i]);
    // Alpha is not stored, so it is set to opaque here whatever the struct held before. The 0 to
    // 255 check above keeps one channel from spilling into its neighbour's bits.
    s.colour = kOpaque | static_cast<TBpp32>(rgb[0]) << 16 | static_cast<TBpp32>(rgb[1]) << 8 |
               static_cast<TBpp32>(rgb[2]);
    ReadInRange(config, "UnitX", 0, kUnitChoices - 1, s.unitX);
    ReadInRange(config, "UnitY", 0, kUnitChoices - 1, s.unitY);
}

void SaveNewWindowSettings(CConfigFile& config, const TNewWindowSettings& settings, bool dpiValid)
{
    const TNewWindowSettings& s = settings;
    config.SetNum(S, "UnitX", s.unitX);
    config.SetNum(S, "UnitY", s.unitY);
    config.SetNum(S, "Width", s.width);
    config.SetNum(S, "Height", s.height);
    if (dpiValid) config.SetNum(S, "Dpi", s.dpi);
    config.SetNum(S, "Layer", s.layer);
    config.SetNum(S, "Alpha", s.alpha);
    config.SetNum(S, "ColorR", static_cast<int32_t>(s.colour >> 16 & 0xFF));
    config.SetNum(S, "ColorG", static_cast<int32_t>(s.colour >> 8 & 0xFF));
    config.SetNum(S, "ColorB", static_cast<int32_t>(s.colour & 0xFF));
}

}  // namespace vorn
