/*
 * Holds the table of paper sizes and looks up the two size texts by a preset's position in it.
 */
#include "shell/paper_presets.h"

namespace vorn {

namespace {

constexpr const char* kNoPresetSide = "10.0";

}  // namespace

// A row's position is the index PaperPresetTexts takes, so reordering changes what an index means.
// Keep kPaperPresetCount equal to the rows: with fewer rows the rest would hold null pointers,
// which must not be assigned to a std::string. Each caption repeats its row's numbers, so change
// them together.
const TPaperPreset kPaperPresets[kPaperPresetCount] = {
    {"投稿漫画 ( 25.8 x 36.4 cm )", "25.8", "36.4"},
    {"同人漫画 ( 21.0 x 29.8 cm )", "21.0", "29.8"},
    {"はがき ( 10.0 x 14.8 cm )", "10.0", "14.8"},
    {"A0 ( 84.1 x 118.9 cm )", "84.1", "118.9"},
    {"A1 ( 59.4 x 84.1 cm )", "59.4", "84.1"},
    {"A2 ( 42.0 x 59.4 cm )", "42.0", "59.4"},
    {"A3 ( 29.7 x 42.0 cm )", "29.7", "42.0"},
    {"A4 ( 21.0 x 29.7 cm )", "21.0", "29.7"},
    {"A5 ( 14.8 x 21.0 cm )", "14.8", "21.0"},
    {"A6 ( 10.5 x 14.8 cm )", "10.5", "14.8"},
    {"A7 ( 7.4 x 10.5 cm )", "7.4", "10.5"},
    {"A8 ( 5.2 x 7.4 cm )", "5.2", "7.4"},
    {"B0 ( 103.0 x 145.6 cm )", "103.0", "145.6"},
    {"B1 ( 72.8 x 103.0 cm )", "72.8", "103.0"},
    {"B2 ( 51.5 x 72.8 cm )", "51.5", "72.8"},
    {"B3 ( 36.4 x 51.5 cm )", "36.4", "51.5"},
    {"B4 ( 25.7 x 36.4 cm )", "25.7", "36.4"},
    {"B5 ( 18.2 x 25.7 cm )", "18.2", "25.7"},
    {"B6 ( 12.8 x 18.2 cm )", "12.8", "18.2"},
    {"B7 ( 9.1 x 12.8 cm )", "9.1", "12.8"},
    {"B8 ( 6.4 x 9.1 cm )", "6.4", "9.1"},
};

void PaperPresetTexts(int index, std::string& width, std::string& height)
{
    // Both ends are checked, so -1 and 21 alike get the fallback texts.
    const bool known = index >= 0 && index < kPaperPresetCount;
    width = known ? kPaperPresets[index].width : kNoPresetSide;
    height = known ? kPaperPresets[index].height : kNoPresetSide;
}

}  // namespace vorn
