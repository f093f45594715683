/*
 * Converts layer modes to and from their stored texts through one table per mode, used in both
 * directions. A text's position is its value, so reordering a table changes what existing
 * documents mean.
 */
#include "files/layer_texts.h"

namespace vorn {

namespace {

const char* const kBlendModeTexts[] = {"normal", "mul", "add", "inverse"};
const char* const kAntialiasTexts[] = {"each", "on", "off"};

template <size_t N>
std::string ValueToText(const char* const (&texts)[N], int value)
{
    // The sign is tested before the cast, which would turn a negative value into a huge index.
    return texts[value >= 0 && static_cast<size_t>(value) < N ? value : 0];
}

template <size_t N>
uint8_t TextToValue(const char* const (&texts)[N], const std::string& text)
{
    // The match is exact and case-sensitive, so "Mul" reads as 0.
    for (size_t i = 0; i < N; ++i)
        if (text == texts[i]) return static_cast<uint8_t>(i);
    return 0;
}

}  // namespace

std::string BlendModeToText(int mode) { return ValueToText(kBlendModeTexts, mode); }
uint8_t TextToBlendMode(const std::string& text) { return TextToValue(kBlendModeTexts, text); }
std::string AntialiasModeToText(int mode) { return ValueToText(kAntialiasTexts, mode); }
uint8_t TextToAntialiasMode(const std::string& text) { return TextToValue(kAntialiasTexts, text); }

}  // namespace vorn
