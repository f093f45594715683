#pragma once
#include <cstdint>
#include <ctime>
#include <string>

namespace vorn {

// Numbers and booleans as every XML file of the program writes them.
std::string IntToString(int32_t v);
// Six significant digits, general notation, no trailing zeros (2/3 -> 0.666667).
std::string DoubleToString(double v);
// Fixed notation with exactly `decimals` decimals; never an exponent.
std::string DoubleToStringFixed(double v, int decimals);
std::string BoolToString(bool v);
// Exactly "true" or "false"; any other text gives `defaultValue`.
bool ParseBool(const std::string& text, bool defaultValue);
bool StringToBool(const std::string& text);

// Hexadecimal. IntToHex pads to `digits` (at most 32) and never cuts.
std::string ByteToHexLower(uint8_t v);
std::string IntToHex(uint32_t v, int digits);
// Only the last eight characters count; a character that is not a
// hexadecimal digit counts as the digit 0.
uint32_t HexToInt(const std::string& text);

// Every ASCII letter lower-cased; other bytes (UTF-8 included) unchanged.
std::string LowerCase(const std::string& text);

// Paths with "/" as the separator.
std::string FileNameOf(const std::string& path);
// ".ext" of the file-name part, dot included; "" when the name has no dot.
std::string ExtensionOf(const std::string& path);
// Up to and including the last "/"; "" when there is none.
std::string DirectoryOf(const std::string& path);
// The path with "/" appended unless it already ends in one.
std::string AppendPathDelimiter(const std::string& path);
// Replaces the extension of the file-name part; a path without a file name
// or whose file name has no dot comes back unchanged.
std::string ReplaceExtension(const std::string& path, const std::string& extension);

// Text is UTF-8: false for the lead byte of a multi-byte character.
bool IsSingleByteChar(uint8_t byte);
// Bytes of the character that starts with `lead` (1 for a stray byte), so
// that walks over text keep characters whole.
int Utf8CharLength(uint8_t lead);

// Dates and times, zero-padded.
std::string ZeroPad(int32_t v, int digits);
std::string DateTextCompact(int year, int month, int day);
std::string TimeTextCompact(int hour, int minute, int second);
std::string DateText(int year, int month, int day, const std::string& separator);
std::string TimeText(int hour, int minute, int second, const std::string& separator);
// Local time as year-month-dayThh:mm:ss.
std::string DateTimeStamp(std::time_t t);
std::string LocalDateCompact();
std::string LocalTimeCompact();

}  // namespace vorn
