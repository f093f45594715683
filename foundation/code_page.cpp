#include "foundation/code_page.h"

#include <cctype>
#include <cerrno>
#include <iconv.h>

#include "foundation/text_convert.h"
#include "foundation/text_encoding.h"

namespace vorn {

namespace {

// Runs iconv over the whole text; at a byte sequence the converter refuses
// it appends `replacement` and skips one character of the input (`skip`
// gives its length).
std::string Convert(const char* to, const char* from, const std::string& text,
                    const char* replacement, int (*skip)(uint8_t))
{
    std::string out;
    if (text.empty()) return out;
    iconv_t cd = iconv_open(to, from);
    if (cd == reinterpret_cast<iconv_t>(-1)) return out;
    char* in = const_cast<char*>(text.data());
    size_t inLeft = text.size();
    char buf[1024];
    while (inLeft > 0) {
        char* o = buf;
        size_t oLeft = sizeof buf;
        const size_t r = iconv(cd, &in, &inLeft, &o, &oLeft);
        const int error = errno;  // before the append's allocation can touch it
        out.append(buf, static_cast<size_t>(o - buf));
        if (r != static_cast<size_t>(-1) || error == E2BIG) continue;
        // EILSEQ, or EINVAL for a sequence cut off at the end of the text.
        size_t n = static_cast<size_t>(skip(static_cast<uint8_t>(*in)));
        if (n > inLeft) n = inLeft;
        in += n;
        inLeft -= n;
        out += replacement;
        iconv(cd, nullptr, nullptr, nullptr, nullptr);
    }
    char* o = buf;
    size_t oLeft = sizeof buf;
    iconv(cd, nullptr, nullptr, &o, &oLeft);
    out.append(buf, static_cast<size_t>(o - buf));
    iconv_close(cd);
    return out;
}

constexpr size_t kMaxEncodingName = 40;

int OneByte(uint8_t) { return 1; }
int TwoBytes(uint8_t) { return 2; }

}  // namespace

std::string Utf8ToCp932(const std::string& text)
{
    // Sanitised first, so a refused character is always a whole one.
    return Convert("CP932", "UTF-8", SanitizeUtf8(text), "?", Utf8CharLength);
}

std::string Cp932ToUtf8(const std::string& text)
{
    return Convert("UTF-8", "CP932", text, "\xEF\xBF\xBD", OneByte);
}

bool EncodingToUtf8(const std::string& encoding, const std::string& text, std::string& out)
{
    // A plain name only: outside text must not reach the converter's
    // suffixes ("//IGNORE") or paths.
    if (encoding.empty() || encoding.size() > kMaxEncodingName) return false;
    for (char c : encoding)
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '-' && c != '_' && c != '.' && c != ':') return false;
    iconv_t cd = iconv_open("UTF-8", encoding.c_str());
    if (cd == reinterpret_cast<iconv_t>(-1)) return false;
    iconv_close(cd);
    out = Convert("UTF-8", encoding.c_str(), text, "\xEF\xBF\xBD", OneByte);
    return true;
}

std::string Utf8ToUtf16Be(const std::string& text)
{
    return Convert("UTF-16BE", "UTF-8", SanitizeUtf8(text), "\xFF\xFD", Utf8CharLength);
}

std::string Utf16BeToUtf8(const std::string& text)
{
    return Convert("UTF-8", "UTF-16BE", text, "\xEF\xBF\xBD", TwoBytes);
}

}  // namespace vorn
