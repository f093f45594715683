/*
 * Supplies the words and checks the canvas dialogs need: a message for a failed change, a
 * comparison of canvas areas with the question that goes with it, and the reading of a typed
 * resolution.
 */
#include "shell/canvas_questions.h"

#include "document/manga_engine.h"
#include "foundation/number_text.h"
#include "foundation/text_convert.h"
#include "shell/ui_text.h"

namespace vorn {

const char* CanvasChangeMessage(TCanvasChange result)
{
    switch (result) {
    case TCanvasChange::kTooLarge: return GetUIText(kTextTooLarge);
    case TCanvasChange::kNoMemory: return GetUIText(kTextNoMemory);
    default: return nullptr;
    }
}

bool IsEnlargement(const CMangaEngine& document, int width, int height)
{
    // The 64-bit operand on each side keeps the products of large canvases from overflowing int.
    return int64_t{document.width} * document.height < int64_t{width} * height;
}

std::string EnlargementQuestion(int width, int height)
{
    return std::string(GetUIText(kTextEnlargeQuestion)) + "\n\n" + IntToString(width) + " px * " + IntToString(height) +
           " px";
}

bool ParseResolution(const std::string& text, int& dpi)
{
    int32_t value = 0;
    if (!ParseWholeNumber(text, value) || !IsValidResolution(value)) return false;
    dpi = value;
    return true;
}

}  // namespace vorn
