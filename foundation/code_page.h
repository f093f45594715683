#pragma once
#include <string>

namespace vorn {

// Conversions between the program's UTF-8 text and Windows code page 932,
// for the exchange formats that store Windows text. A character without a
// counterpart, or a malformed byte sequence, becomes "?" (in code page 932)
// or U+FFFD (in UTF-8); the conversion never fails.
std::string Utf8ToCp932(const std::string& text);
std::string Cp932ToUtf8(const std::string& text);

// Text in the encoding of that name (as an XML declaration gives it) into
// UTF-8, each sequence the system's converter refuses becoming U+FFFD;
// false, leaving `out` alone, when the converter knows no such encoding.
bool EncodingToUtf8(const std::string& encoding, const std::string& text, std::string& out);

// The same between UTF-8 and big-endian UTF-16 (PSD's Unicode names); an
// unpaired surrogate or a malformed sequence becomes U+FFFD.
std::string Utf8ToUtf16Be(const std::string& text);
std::string Utf16BeToUtf8(const std::string& text);

}  // namespace vorn
