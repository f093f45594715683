/*
 * Builds the window's texts from the arguments alone, except for FullLayerStackText, which reads
 * the interface language at each call.
 */
#include "layerpanels/layer_window_texts.h"

#include <cstdio>

#include "foundation/engine_env.h"
#include "foundation/text_convert.h"

namespace vorn {

namespace {
constexpr int64_t kMiB = 1048576;
}  // namespace

std::string OpacityText(int value) { return std::to_string(value * 100 / 255) + "%"; }

std::string MemoryStatusText(int64_t undoBytes, int64_t totalBytes)
{
    std::string undo;
    // 3565158 bytes give "3.40", 0 gives "0" and exactly 10 MiB gives "10". The decimals are
    // rounded, so a value just under the limit reads "10.00".
    if (undoBytes > 0 && undoBytes < 10 * kMiB) {
        char text[32];
        std::snprintf(text, sizeof text, "%.2f", static_cast<double>(undoBytes) / kMiB);
        undo = text;
    } else {
        undo = std::to_string(undoBytes / kMiB);
    }
    return "Undo " + undo + "MB / Total " + std::to_string(totalBytes / kMiB) + "MB";
}

std::string CutLayerName(const std::string& text)
{
    size_t end = 0;
    while (end < text.size()) {
        const size_t next = end + Utf8CharLength(static_cast<uint8_t>(text[end]));
        // With 254 bytes taken, a 3-byte character would end at 257, so the cut stays at 254. An
        // incomplete last character is dropped as well.
        if (next > kLayerNameBytes || next > text.size()) break;
        end = next;
    }
    return text.substr(0, end);
}

std::string FullLayerStackText()
{
    return GetEngineEnv().language == 1 ? "The document already holds 64 layers, the most it can hold."
                                        : "レイヤーは 64 枚までです。これ以上追加できません。";
}

std::string LayerQuestionText(const std::string& layerName, const char* question)
{
    return layerName + "\n\n" + question;
}

}  // namespace vorn
