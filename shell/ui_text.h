#pragma once
#include <cstdint>

namespace vorn {

// The interface text of an id (0..181) in the current interface language
// (the `language` byte of the engine environment: 0 Japanese, 1 English).
// The language is read on every call, so a switch applies to the next text
// asked for. Any other id or language gives "". Never null; the text lives
// for the whole run and must not be freed.
const char* GetUIText(uint8_t id);

// The ids of the texts every window tells when another edit runs and when
// memory ran out.
constexpr uint8_t kBusyText = 173, kNoMemoryText = 174;
// A script runs (a window cannot close, another run cannot start); a recent
// script is gone.
constexpr uint8_t kScriptRunningText = 178, kScriptMissingText = 179;

// Makes the document model name new layers with the interface's layer
// caption (text 64) in the current language.
void InstallDocumentTexts();

}  // namespace vorn
