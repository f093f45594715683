#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

#include "files/byte_block.h"

namespace vorn {

// Standard base64 (the basic alphabet with "=" padding) on one line, as the
// vector layer file carries image files inside an attribute.

// 4 x ceil(n / 3) characters; an empty block gives an empty text.
std::string Base64Encode(const uint8_t* bytes, size_t length);

// Replaces `out` by the decoded bytes. False, with `out` untouched, for a
// text shorter than 4 characters, a character outside the alphabet, or "="
// anywhere but in the last two places; characters after the last whole group
// of four carry bits past the output and are dropped.
bool Base64Decode(const std::string& text, TByteBlock& out);

}  // namespace vorn
