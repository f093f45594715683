#pragma once
#include <string>

#include "commands/canvas_commands.h"

namespace vorn {

class CMangaEngine;

// What the canvas dialogs ask and tell around the whole-canvas commands.

// The text a failed change tells the user: UI text kTextTooLarge for a canvas too
// large, UI text kTextNoMemory when memory ran out; null for the other results.
const char* CanvasChangeMessage(TCanvasChange result);

// True when `width` × `height` holds more pixels than the document.
bool IsEnlargement(const CMangaEngine& document, int width, int height);

// The question asked before an enlargement: UI text kTextEnlargeQuestion, "\n\n", then
// "<width> px * <height> px".
std::string EnlargementQuestion(int width, int height);

// Reads a resolution typed as a decimal integer (blanks around it allowed).
// Text that is no whole number, or a value outside kMinResolution ..
// kMaxResolution (0 and negatives included), gives false and leaves `dpi`
// as it was.
bool ParseResolution(const std::string& text, int& dpi);

}  // namespace vorn
