/*
 * Answers every font query from one vector, scanned front to back by name; an index found this way
 * holds only until Enumerate replaces the vector.
 */
#include "vector/font_list.h"

namespace vorn {

void CFontList::Enumerate(bool shiftJis) { fonts_ = ListFontFamilies(shiftJis); }

void CFontList::Add(const std::string& name, int32_t charset) { fonts_.push_back({name, charset}); }

std::string CFontList::GetName(int32_t index) const
{
    if (index < 0 || index >= GetCount()) return std::string();
    return fonts_[index].name;
}

bool CFontList::Find(const std::string& name, int32_t& index) const
{
    for (int32_t i = 0; i < GetCount(); ++i) {
        if (fonts_[i].name == name) {
            index = i;
            return true;
        }
    }
    index = -1;
    return false;
}

int32_t CFontList::GetCharSet(const std::string& name) const
{
    int32_t index;
    // A miss leaves index at -1, so fonts_ is read only once Find succeeds.
    return Find(name, index) ? fonts_[index].charset : kCharsetAnsi;
}

}  // namespace vorn
