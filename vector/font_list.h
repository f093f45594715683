#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "platform/font_families.h"

namespace vorn {

// The installed scalable fonts that text objects may use: one instance,
// owned by the main window and filled once. A family that covers both
// Japanese and Latin is listed twice, first with character set 128.
class CFontList {
public:
    // Empties the list, then lists the installed families: with `shiftJis`
    // those covering Japanese (128) first, then those covering Latin (0).
    void Enumerate(bool shiftJis);
    // Appends one font.
    void Add(const std::string& name, int32_t charset);
    int32_t GetCount() const { return static_cast<int32_t>(fonts_.size()); }
    // Name `index`; "" when the index is outside the list.
    std::string GetName(int32_t index) const;
    // The first index whose name equals `name` byte for byte; false with -1
    // when there is none.
    bool Find(const std::string& name, int32_t& index) const;
    // The character set of the first font with that name; 0 when unlisted.
    int32_t GetCharSet(const std::string& name) const;

private:
    std::vector<TFontFamily> fonts_;
};

}  // namespace vorn
