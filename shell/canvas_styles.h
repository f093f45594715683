#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace vorn {

// Units of a recent canvas size: the item indices of the new-canvas
// dialog's unit lists.
enum : int32_t { kStyleUnitPixel = 0, kStyleUnitCm = 1, kStyleUnitInch = 2 };

// One recently used canvas size, kept as the user typed it: each side a
// number in its own unit, and the resolution.
struct TMangaStyle {
    double Width = 512.0;
    double Height = 512.0;
    int32_t WidthUnit = kStyleUnitPixel;
    int32_t HeightUnit = kStyleUnitPixel;
    int32_t Dpi = 600;
};

// A size the new-canvas dialog can take again: both sides finite numbers
// of at least 0.001 and a valid resolution.
bool IsValidStyle(const TMangaStyle& style);

// The line of the recent-size list: "25.80 cm * 36.40 cm / 600 dpi";
// pixels are shown whole ("2000 pixel").
std::string StyleLineText(const TMangaStyle& style);

// How reading a style file went. Only kStylesSkipped adds sizes besides
// kStylesRead: those that could be read.
enum class TStylesFileStatus {
    kStylesRead,
    kStylesUnreadable,  // missing, unreadable or not XML
    kStylesNoRoot,      // no root element "Styles"
    kStylesSkipped,     // some "Style" elements held values out of range
};

// The recently used canvas sizes, most recent first, stored as "style.xml":
// a root "Styles" with one empty element "Style" per size.
class CMangaStyles {
public:
    static constexpr int32_t kCapacity = 32;

    int32_t GetCount() const { return static_cast<int32_t>(styles.size()); }
    // The entry at 0..GetCount()-1.
    const TMangaStyle& GetItem(int32_t index) const { return styles[static_cast<size_t>(index)]; }

    // Puts the style in front. An entry the same as it (IsSame) is replaced
    // by it and moved to the front (false); otherwise it is inserted (true)
    // and the oldest entries fall off, leaving at most kCapacity.
    bool Add(const TMangaStyle& style);
    // Removes the entry; an index out of range does nothing.
    void Erase(int32_t index);
    // Sides within 0.01 of each other, the same units and resolution.
    static bool IsSame(const TMangaStyle& a, const TMangaStyle& b);

    // Appends every "Style" of the file in file order, with no limit and no
    // sameness test. A missing attribute reads as its default (512 for a
    // side, pixel for a unit, 600 dpi); an element whose numbers do not
    // convert or are out of range (IsValidStyle) is skipped and counted in
    // `skipped`.
    TStylesFileStatus Load(const std::string& path, int32_t& skipped);
    // The whole list as the file's text.
    std::string ToXml() const;
    // Writes ToXml beside the path and renames it over, so the old file
    // stays whole until the new one is complete; false when any step fails.
    bool Save(const std::string& path) const;

private:
    std::vector<TMangaStyle> styles;
};

}  // namespace vorn
