#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "brush/brush_info.h"

namespace vorn {

// One brush set: its records in display order. The records stay where they
// are when the list grows, shrinks or is reordered, so the tool settings
// may point at one of them.
using TBrushList = std::vector<std::unique_ptr<CBrushInfo>>;

// The most brushes one set holds, in its file and in the brush window: far
// more than a person keeps on one page, and few enough that the window's grid
// stays quick to scroll and paint.
constexpr int32_t kMaxBrushesPerSet = 4096;
// The largest brush-set file read: room for a full set of records with long
// names. A larger file is refused unread, as its text and tree would take
// many times its size.
constexpr uint64_t kMaxBrushSetFileBytes = uint64_t{kMaxBrushesPerSet} * 1024;

// What reading a brush-set file found.
struct TBrushSetRead {
    bool missing = false;  // no file at the path; the set is untouched
    bool damaged = false;  // the file exists but is no brush set, or some records were dropped
    int32_t dropped = 0;   // "Brush" records with a value that is no number, or past the capacity
    int32_t read = 0;      // records appended
};

// The brush-set file: an XML declaration, a "Brushes" root and one empty
// "Brush" element per brush, everything in attributes ("type", "name", "R",
// "minR", "control", "alpha", "pressWidth", "pressTrans", and "softEdge" for
// erasers). Only the designed diameter R is stored; reading sets the working
// size to it.
std::string BrushSetXmlText(const TBrushList& brushes);
// Writes the set beside the path and renames it over, so the old file stays
// whole until the new one is complete; false when any step fails.
bool SaveBrushSetXml(const std::string& path, const TBrushList& brushes);

// Reads a brush-set text. A text that does not parse or has no "Brushes"
// root leaves the set untouched and is damaged; otherwise the set is
// emptied and takes one record per readable "Brush", in one pass over the
// records. A record with a numeric attribute that is no number, and every
// record past kMaxBrushesPerSet, is dropped (the set is then damaged).
// Values are brought into the ranges the dab renderer trusts: size and R
// 0.25..500, minR and alpha 0..1, the pressure exponent 0..4; NaN and
// infinities take the new-record values.
TBrushSetRead ParseBrushSetXml(const std::string& text, TBrushList& brushes);
// The same for a file; a missing file is reported as missing, not damaged,
// and a file larger than kMaxBrushSetFileBytes (or no regular file) is
// damaged without being read.
TBrushSetRead LoadBrushSetXml(const std::string& path, TBrushList& brushes);

// The brush-size range of the brush control, which every typed or read size
// and R is kept in.
constexpr double kBrushSizeMin = 0.25;
constexpr double kBrushSizeMax = 500.0;
double ClampBrushSize(double size);

// The pressure exponents a brush may have: from 0 (pressure changes nothing)
// to the right end of the design dialog's pressure box. Below 0, no pressure
// would give an endless width; far above 4, the box's curve runs out of
// every coordinate it can draw.
constexpr double kBrushControlMin = 0.0;
constexpr double kBrushControlMax = 4.0;

}  // namespace vorn
