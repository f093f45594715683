#pragma once
#include <cstdint>

namespace vorn {

// The page guide presets offered by the page guide dialog, as the texts the
// dialog's fields show: basic frame and finished frame in centimetres, the
// bleed in whole millimetres. They equal TComicGuide's own presets.
struct TComicTemplate {
    const char* name;
    const char* innerWidth;
    const char* innerHeight;
    const char* outerWidth;
    const char* outerHeight;
    int32_t bleedMm;
};

constexpr TComicTemplate kComicTemplates[] = {
    {"投稿用", "18.0", "27.0", "22.6", "31.6", 3},
    {"同人誌用", "15.0", "22.0", "18.8", "26.3", 3},
};
constexpr int kComicTemplateCount = sizeof(kComicTemplates) / sizeof(kComicTemplates[0]);

}  // namespace vorn
