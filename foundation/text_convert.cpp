/*
 * Turns numbers, booleans, dates and paths into text and some of them back, and classifies UTF-8
 * lead bytes. The functions keep no state between calls and return new values, leaving their
 * arguments unchanged. Integer dates and times are built up from ZeroPad, which pads the output of
 * IntToString; the path helpers cut at the last "/" first, so that dots in directory names are not
 * taken for extensions.
 */
#include "foundation/text_convert.h"

#include <cstdio>
#include <iomanip>
#include <locale>
#include <sstream>

namespace vorn {

std::string IntToString(int32_t v)
{
    // The longest value, -2147483648, needs 11 characters and the terminating zero.
    char buf[16];
    std::snprintf(buf, sizeof buf, "%d", v);
    return buf;
}

std::string DoubleToString(double v)
{
    std::ostringstream out;
    // The classic locale keeps "." as the decimal point and adds no digit grouping, whatever the
    // global locale is.
    out.imbue(std::locale::classic());
    out << v;
    return out.str();
}

std::string DoubleToStringFixed(double v, int decimals)
{
    std::ostringstream out;
    out.imbue(std::locale::classic());
    out << std::fixed << std::setprecision(decimals < 0 ? 0 : decimals) << v;
    return out.str();
}

std::string BoolToString(bool v) { return v ? "true" : "false"; }

bool ParseBool(const std::string& text, bool defaultValue)
{
    if (text == "true") return true;
    if (text == "false") return false;
    return defaultValue;
}

bool StringToBool(const std::string& text) { return ParseBool(text, false); }

std::string ByteToHexLower(uint8_t v)
{
    static const char kDigits[] = "0123456789abcdef";
    return std::string{kDigits[v >> 4], kDigits[v & 15]};
}

std::string IntToHex(uint32_t v, int digits)
{
    // The clamp keeps the padded text and its zero within buf. A width is only a minimum: 0x1234
    // with 2 digits gives "1234".
    if (digits > 32) digits = 32;
    if (digits < 0) digits = 0;
    char buf[40];
    std::snprintf(buf, sizeof buf, "%0*X", digits, v);
    return buf;
}

namespace {
uint32_t HexDigitValue(char c)
{
    if (c >= '0' && c <= '9') return static_cast<uint32_t>(c - '0');
    if (c >= 'a' && c <= 'f') return static_cast<uint32_t>(c - 'a' + 10);
    if (c >= 'A' && c <= 'F') return static_cast<uint32_t>(c - 'A' + 10);
    return 0;
}
}  // namespace

uint32_t HexToInt(const std::string& text)
{
    // Place values wrap in 32 bits, so only the last eight digits count.
    uint32_t sum = 0;
    uint32_t place = 1;
    // Runs from the last digit to the first: "1F" adds 15 * 1, then 1 * 16, giving 31. Empty text
    // gives 0.
    for (size_t i = text.size(); i-- > 0;) {
        sum += place * HexDigitValue(text[i]);
        place *= 16;
    }
    return sum;
}

std::string LowerCase(const std::string& text)
{
    std::string out = text;
    for (char& c : out) {
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    return out;
}

// "/" never occurs inside a multi-byte UTF-8 character, so a byte search for
// the separator keeps characters whole.
std::string FileNameOf(const std::string& path)
{
    size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string ExtensionOf(const std::string& path)
{
    std::string name = FileNameOf(path);
    size_t dot = name.rfind('.');
    return dot == std::string::npos ? std::string() : name.substr(dot);
}

std::string DirectoryOf(const std::string& path)
{
    size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

std::string ReplaceExtension(const std::string& path, const std::string& extension)
{
    std::string name = FileNameOf(path);
    size_t dot = name.rfind('.');
    if (name.empty() || dot == std::string::npos) return path;
    // The dot's index counts within the name, so the directory's length is added back: for
    // "d.x/a.tar.gz" that is 12 - 8 + 5 = 9, keeping "d.x/a.tar". The new extension must bring its
    // own dot.
    return path.substr(0, path.size() - name.size() + dot) + extension;
}

int Utf8CharLength(uint8_t lead)
{
    // C0, C1 and F5 to FF never lead a well-formed character, so they count as 1, as continuation
    // bytes do.
    if (lead >= 0xF0 && lead <= 0xF4) return 4;
    if (lead >= 0xE0 && lead <= 0xEF) return 3;
    if (lead >= 0xC2 && lead <= 0xDF) return 2;
    return 1;
}

bool IsSingleByteChar(uint8_t byte) { return Utf8CharLength(byte) == 1; }

std::string ZeroPad(int32_t v, int digits)
{
    std::string out = IntToString(v);
    // Each test that passes adds one zero: 42 at 4 digits passes the first two and gives "0042".
    // Widths above 4 act as 4.
    if (v < 1000 && digits > 3) out = "0" + out;
    if (v < 100 && digits > 2) out = "0" + out;
    if (v < 10 && digits > 1) out = "0" + out;
    return out;
}

std::string DateTextCompact(int year, int month, int day)
{
    return ZeroPad(year, 4) + ZeroPad(month, 2) + ZeroPad(day, 2);
}

std::string TimeTextCompact(int hour, int minute, int second)
{
    return ZeroPad(hour, 2) + ZeroPad(minute, 2) + ZeroPad(second, 2);
}

std::string DateText(int year, int month, int day, const std::string& separator)
{
    return ZeroPad(year, 4) + separator + ZeroPad(month, 2) + separator + ZeroPad(day, 2);
}

std::string TimeText(int hour, int minute, int second, const std::string& separator)
{
    // The separator goes only before the seconds; hour and minute are always joined by ":".
    return ZeroPad(hour, 2) + ":" + ZeroPad(minute, 2) + separator + ZeroPad(second, 2);
}

namespace {
std::tm LocalTm(std::time_t t)
{
    std::tm tm{};
    localtime_r(&t, &tm);
    return tm;
}
}  // namespace

std::string DateTimeStamp(std::time_t t)
{
    std::tm tm = LocalTm(t);
    // tm_year counts from 1900 and tm_mon from 0.
    return DateText(tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, "-") + "T" +
           TimeText(tm.tm_hour, tm.tm_min, tm.tm_sec, ":");
}

std::string LocalDateCompact()
{
    // Reads the clock on its own, so a date and a time taken by separate calls can fall on either
    // side of midnight.
    std::tm tm = LocalTm(std::time(nullptr));
    return DateTextCompact(tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday);
}

std::string LocalTimeCompact()
{
    std::tm tm = LocalTm(std::time(nullptr));
    return TimeTextCompact(tm.tm_hour, tm.tm_min, tm.tm_sec);
}

// In UTF-8 no byte of a multi-byte character is "/", so the last byte tells.
std::string AppendPathDelimiter(const std::string& path)
{
    // An empty path becomes "/".
    return !path.empty() && path.back() == '/' ? path : path + '/';
}

}  // namespace vorn
