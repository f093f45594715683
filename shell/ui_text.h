#pragma once
#include <cstdint>

#include "foundation/ui_text_id.h"

namespace vorn {

// The interface text of an id (a TUITextId) in the current interface language
// (the `language` byte of the engine environment: 0 Japanese, 1 English).
// The language is read on every call, so a switch applies to the next text
// asked for. Any other id or language gives "". Never null; the text lives
// for the whole run and must not be freed.
const char* GetUIText(uint8_t id);

// Makes the document model name new layers with the interface's layer
// caption (kTextLayer) in the current language.
void InstallDocumentTexts();

}  // namespace vorn
