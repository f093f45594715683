#pragma once
#include <string>

namespace vorn {

// The paper sizes offered by the new-canvas dialog, every one portrait and
// given in centimetres as the texts put into its size fields.
struct TPaperPreset {
    const char* caption;  // the item of the preset list
    const char* width;
    const char* height;
};

constexpr int kPaperPresetCount = 21;
// Comic submission manuscript, self-published comic, postcard, then the A
// series A0..A8 and the Japanese B series B0..B8.
extern const TPaperPreset kPaperPresets[kPaperPresetCount];

// The width and height texts of the preset; "10.0" each for an index that
// names none.
void PaperPresetTexts(int index, std::string& width, std::string& height);

}  // namespace vorn
