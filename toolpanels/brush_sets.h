#pragma once
#include <array>
#include <string>
#include <vector>

#include "toolpanels/brush_set_file.h"

namespace vorn {

// The six brush sets of the brush window, each kept in its own file in the
// program's folder: "brush.xml" for set 0, "brushA.xml" .. "brushE.xml" for
// sets 1 to 5.
class CBrushSets {
public:
    static constexpr int kSetCount = 6;

    // "brush.xml", "brushA.xml", ..; "" outside 0..5.
    static std::string FileName(int set);
    // Pen, Pencil, AirBrush, Watercolor, Edge and Eraser, appended in order.
    static void AddDefaultBrushes(TBrushList& brushes);

    TBrushList& Set(int set) { return sets_[set]; }
    const TBrushList& Set(int set) const { return sets_[set]; }

    // Reads the six files from the folder (with its trailing "/"). Set 0
    // takes the default brushes when its file yields none; the other sets
    // stay empty then. Returns the names of the files that exist but did
    // not read wholly: they are kept as they are at exit. An empty folder
    // (the program has none) reads no file.
    std::vector<std::string> Load(const std::string& folder);
    // Writes every set with brushes to its file and deletes the file of an
    // empty set, except the files that did not read wholly at Load. An empty
    // set deletes only a file it read at Load or wrote since, never one put
    // in the folder meanwhile. Returns the names of the files that could not
    // be written or deleted. An empty folder writes and deletes nothing.
    std::vector<std::string> Save(const std::string& folder);

private:
    std::array<TBrushList, kSetCount> sets_;
    std::array<bool, kSetCount> kept_{};
    std::array<bool, kSetCount> owned_{};
};

}  // namespace vorn
