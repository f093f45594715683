/*
 * Moves six brush lists between memory and one XML file each, and fills set 0 with built-in
 * brushes when nothing else did. Load records for each set whether its file was damaged (kept_)
 * and whether it was there and read whole (owned_); Save relies on these two flags to decide what
 * it may overwrite or delete. Both report trouble by returning file names and carry on with the
 * remaining sets.
 */
#include "toolpanels/brush_sets.h"

#include "platform/file_status.h"
#include "toolpanels/own_list_file.h"

namespace vorn {

namespace {

// The default set: size and R alike; control and soft edge stay as a new
// record has them.
struct TDefaultBrush {
    const char* name;
    int8_t kind;
    double size;
    bool pressWidth, pressTrans;
    double minR, alpha;
};
constexpr TDefaultBrush kDefaultBrushes[] = {
    {"Pen", kBrushPen, 15.0, true, false, 0.0, 1.0},
    {"Pencil", kBrushPen, 10.0, true, true, 0.3, 1.0},
    {"AirBrush", kBrushAirbrush, 50.0, true, true, 0.8, 0.5},
    {"Watercolor", kBrushWatercolor, 40.0, true, true, 0.7, 1.0},
    {"Edge", kBrushEdgePen, 20.0, true, false, 0.2, 1.0},
    {"Eraser", kBrushEraser, 8.5, true, true, 0.6, 1.0},
};

constexpr const char* kFileNames[CBrushSets::kSetCount] = {"brush.xml",  "brushA.xml", "brushB.xml",
                                                           "brushC.xml", "brushD.xml", "brushE.xml"};

}  // namespace

std::string CBrushSets::FileName(int set) { return set >= 0 && set < kSetCount ? kFileNames[set] : ""; }

void CBrushSets::AddDefaultBrushes(TBrushList& brushes)
{
    for (const TDefaultBrush& d : kDefaultBrushes) {
        auto brush = std::make_unique<CBrushInfo>();
        brush->name = d.name;
        brush->type = d.kind;
        // R is the diameter that a reset in the brush control window goes back to, so a default
        // brush starts out at its reset size.
        brush->size = brush->R = d.size;
        brush->pressWidth = d.pressWidth;
        brush->pressTrans = d.pressTrans;
        brush->minR = d.minR;
        brush->alpha = d.alpha;
        brushes.push_back(std::move(brush));
    }
}

std::vector<std::string> CBrushSets::Load(const std::string& folder)
{
    std::vector<std::string> damaged;
    // Without a folder the names would read where the program runs.
    for (int n = 0; n < kSetCount && !folder.empty(); ++n) {
        const std::string path = folder + FileName(n);
        const bool exists = PathExists(path);
        const TBrushSetRead read = LoadBrushSetXml(path, sets_[n]);
        kept_[n] = read.damaged;
        // A file that was missing at Load is not owned, so an empty set cannot delete one that
        // turns up later.
        owned_[n] = exists && !read.damaged;
        if (read.damaged) damaged.push_back(FileName(n));
    }
    // This also runs without a folder and after a damaged brush.xml; in the latter case kept_[0]
    // stops Save from writing the defaults over that file.
    if (sets_[0].empty()) AddDefaultBrushes(sets_[0]);
    return damaged;
}

std::vector<std::string> CBrushSets::Save(const std::string& folder)
{
    std::vector<std::string> failed;
    for (int n = 0; n < kSetCount && !folder.empty(); ++n) {
        if (kept_[n]) continue;
        const std::string path = folder + FileName(n);
        const auto write = [&](const std::string& to) { return SaveBrushSetXml(to, sets_[n]); };
        if (!KeepOwnListFile(path, sets_[n].empty(), owned_[n], write)) failed.push_back(FileName(n));
    }
    return failed;
}

}  // namespace vorn
