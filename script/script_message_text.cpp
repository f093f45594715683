/*
 * Cuts a text at the line limit or the byte limit, whichever comes first, stepping from character
 * to character.
 */
#include "script/script_message_text.h"

#include "foundation/text_convert.h"

namespace vorn {

namespace {
constexpr char kLeftOut[] = "…";
}  // namespace

std::string ShownScriptText(const std::string& text)
{
    size_t end = 0, lines = 1;
    while (end < text.size()) {
        // The 24th line feed stops the loop and is itself left out.
        if (text[end] == '\n' && ++lines > kMaxShownLines) break;
        const size_t next = end + Utf8CharLength(static_cast<uint8_t>(text[end]));
        if (next > kMaxShownBytes || next > text.size()) break;
        end = next;
    }
    return end == text.size() ? text : text.substr(0, end) + kLeftOut;
}

}  // namespace vorn
