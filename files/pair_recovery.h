#pragma once
#include <string>

namespace vorn {

// What a save of the pair leaves when it is killed between its renames, and
// how the whole versions are found again. A pair save writes both parts as
// private files tagged kPairPartTag beside the ".kel", renames the binary
// part into place first and keeps the old binary part under such a name
// until the XML part is in place; both parts of one save carry one stamp.
// A kill between the two renames leaves the pair mixed (the new binary part
// beside the old XML part) and the missing half of each whole version in a
// private file: the old binary part and the new XML part.

constexpr char kPairPartTag[] = "pair";

// The save stamp a part carries: the "stamp" entry of a binary part, the
// root's "saveStamp" of an XML part (read from its start tag, near the
// file's start); "" for a file that has none or is no part.
std::string PairPartStamp(const std::string& path);

// A private part that makes a whole version with the part in place, and the
// part of the pair it takes the place of.
struct TPairRecovery {
    std::string privatePart;
    std::string replaces;  // the pair's ".kel" or ".kelbin"
};

// Looks for a whole version of the pair named by its XML part (links
// followed) when its parts carry different stamps or one is missing: a
// private part left in the folder by a save no longer running whose stamp
// is that of the part in place. The newer version, the XML part of the
// binary part in place, is preferred. False when the pair is whole or
// nothing completes it.
bool FindPairRecovery(const std::string& xmlPath, TPairRecovery& found);

// Puts the private part in place of the part it completes the version with;
// false, changing nothing, when the rename fails.
bool RestorePairPart(const TPairRecovery& found);

// Removes from the folder (its path ending in "/", "" for the current one)
// the private parts that saves no longer running left there and that no
// part of a pair in the folder names by its stamp: nothing a whole version
// needs is removed.
void SweepStalePairParts(const std::string& folder);

}  // namespace vorn
