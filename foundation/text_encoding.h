#pragma once
#include <string>

namespace vorn {

// Text inside the program is UTF-8, as in every XML file. These two keep
// their place at the XML boundary: valid UTF-8 passes unchanged, and every
// malformed sequence becomes U+FFFD, so no broken text goes in or out.
std::string SjisToUtf8(const std::string& text);
std::string Utf8ToSjis(const std::string& text);

// Valid UTF-8 unchanged; each maximal malformed subsequence becomes U+FFFD.
std::string SanitizeUtf8(const std::string& text);

}  // namespace vorn
