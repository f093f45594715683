#pragma once
#include <string>

namespace vorn {

// A message box lays its whole text out before it shows, and a text of
// megabytes (a script's own, or the failing line of a generated script
// quoted in a failure report) keeps the program busy for minutes and makes
// a box far taller than the screen, its buttons out of reach. The texts a
// run puts in a box are therefore cut to kMaxShownLines lines and
// kMaxShownBytes bytes, at a whole character, with "…" where text was left
// out.
constexpr size_t kMaxShownBytes = 1024;
constexpr size_t kMaxShownLines = 24;

std::string ShownScriptText(const std::string& text);

}  // namespace vorn
