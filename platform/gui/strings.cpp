/*
 * Builds whole-list operations from the few virtual ones, and forwards those to the functions a
 * control supplies. Indices are checked here, so the supplied get, put and remove see only
 * existing lines.
 */
#include "platform/gui/strings.h"

#include <algorithm>

namespace vorn {

int TStrings::IndexOf(const std::string& text) const
{
    for (int i = 0; i < GetCount(); ++i) {
        if (Get(i) == text) return i;
    }
    // Also the answer for an empty list; of equal texts the first is found.
    return -1;
}

std::string TStrings::Text() const
{
    std::string all;
    for (int i = 0; i < GetCount(); ++i) {
        if (i) all += '\n';
        all += Get(i);
    }
    return all;
}

void TStrings::SetText(const std::string& text)
{
    std::vector<std::string> lines;
    size_t start = 0;
    while (start <= text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        std::string line = text.substr(start, end - start);
        if (!line.empty() && line.back() == '\r') line.pop_back();
        // An empty last piece is no line: "a\r\n\nb\n" gives "a", "" and "b", and an empty text
        // gives no lines.
        if (end < text.size() || !line.empty()) lines.push_back(line);
        start = end + 1;
    }
    Assign(lines);
}

void TStrings::Assign(const std::vector<std::string>& lines)
{
    Clear();
    for (const std::string& line : lines) Add(line);
}

std::string TFunctionStrings::Get(int index) const { return Valid(index) ? ops_.get(index) : std::string(); }

void TFunctionStrings::Put(int index, const std::string& text)
{
    if (Valid(index)) ops_.put(index, text);
}

void TFunctionStrings::Insert(int index, const std::string& text)
{
    // An index equal to the count appends, which Add relies on; with 3 lines, 9 becomes 3 and -1
    // becomes 0.
    ops_.insert(std::clamp(index, 0, ops_.count()), text);
}

void TFunctionStrings::Delete(int index)
{
    if (Valid(index)) ops_.remove(index);
}

}  // namespace vorn
