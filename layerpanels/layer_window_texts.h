#pragma once
#include <cstdint>
#include <string>

namespace vorn {

// An opacity 0..255 as the layer window shows it: the truncated percentage
// and "%" (255 "100%", 254 "99%", 128 "50%", 1 "0%").
std::string OpacityText(int value);

// The layer window's memory line for the bytes the undo history holds and
// the document's total: "Undo 3.40MB / Total 118MB". Undo below 10 MiB (and
// above 0) shows two decimals, everything else whole megabytes, truncated.
std::string MemoryStatusText(int64_t undoBytes, int64_t totalBytes);

// The most bytes of a layer name the property dialog takes.
constexpr size_t kLayerNameBytes = 255;

// A typed layer name cut to kLayerNameBytes at a whole character.
std::string CutLayerName(const std::string& text);

// The message of an add, copy or rasterize refused because the document
// already holds its 64 layers, in the interface language.
std::string FullLayerStackText();

// The question before a conversion: the layer's name, two line breaks and
// the question (the same text in both languages).
std::string LayerQuestionText(const std::string& layerName, const char* question);

}  // namespace vorn
