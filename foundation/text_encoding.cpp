#include "foundation/text_encoding.h"

#include <cstdint>

namespace vorn {

namespace {

const char kReplacement[] = "\xEF\xBF\xBD";

// The number of bytes of a well-formed character starting at `p`, or 0 with
// `bad` set to the length of the malformed prefix (at least 1).
size_t WellFormedLength(const uint8_t* p, size_t left, size_t* bad)
{
    uint8_t lead = p[0];
    if (lead < 0x80) return 1;
    size_t need;
    uint8_t lo = 0x80, hi = 0xBF;  // range of the second byte
    if (lead >= 0xC2 && lead <= 0xDF) {
        need = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        need = 3;
        if (lead == 0xE0) lo = 0xA0;        // no overlong forms
        if (lead == 0xED) hi = 0x9F;        // no surrogates
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        need = 4;
        if (lead == 0xF0) lo = 0x90;        // no overlong forms
        if (lead == 0xF4) hi = 0x8F;        // nothing above U+10FFFF
    } else {
        *bad = 1;
        return 0;
    }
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
