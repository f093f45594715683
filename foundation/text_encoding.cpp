#include "foundation/text_encoding.h"

#include <cstdint>

#include "foundation/text_convert.h"

namespace vorn {

namespace {

const char kReplacement[] = "\xEF\xBF\xBD";

// The number of bytes of a well-formed character starting at `p`, or 0 with
// `bad` set to the length of the malformed prefix (at least 1).
size_t WellFormedLength(const uint8_t* p, size_t left, size_t* bad)
{
    const uint8_t lead = p[0];
    const size_t need = static_cast<size_t>(Utf8CharLength(lead));
    if (need == 1) {
        if (lead < 0x80) return 1;
        *bad = 1;  // a continuation byte or a byte that never leads
        return 0;
    }
    uint8_t lo = 0x80, hi = 0xBF;  // range of the second byte
    if (lead == 0xE0) lo = 0xA0;   // no overlong forms
    if (lead == 0xED) hi = 0x9F;   // no surrogates
    if (lead == 0xF0) lo = 0x90;   // no overlong forms
    if (lead == 0xF4) hi = 0x8F;   // nothing above U+10FFFF
    for (size_t i = 1; i < need; ++i) {
        uint8_t b = i < left ? p[i] : 0;
        bool ok = i < left && (i == 1 ? (b >= lo && b <= hi) : (b >= 0x80 && b <= 0xBF));
        if (!ok) {
            *bad = i;
            return 0;
        }
    }
    return need;
}

}  // namespace

std::string SanitizeUtf8(const std::string& text)
{
    const auto* p = reinterpret_cast<const uint8_t*>(text.data());
    size_t n = text.size();
    std::string out;
    out.reserve(n);
    size_t i = 0;
    while (i < n) {
        size_t bad = 0;
        size_t len = WellFormedLength(p + i, n - i, &bad);
        if (len) {
            out.append(text, i, len);
            i += len;
        } else {
            out += kReplacement;
            i += bad;
        }
    }
    return out;
}

std::string SjisToUtf8(const std::string& text) { return SanitizeUtf8(text); }

std::string Utf8ToSjis(const std::string& text) { return SanitizeUtf8(text); }

}  // namespace vorn
