#pragma once
#include <cstdint>
#include <string>

namespace vorn {

// The texts a native document stores for a layer's blend mode ("normal",
// "mul", "add", "inverse") and vector antialias mode ("each", "on", "off").
// Values outside the tables write the first text; texts outside them read
// as 0.
std::string BlendModeToText(int mode);
uint8_t TextToBlendMode(const std::string& text);
std::string AntialiasModeToText(int mode);
uint8_t TextToAntialiasMode(const std::string& text);

}  // namespace vorn
