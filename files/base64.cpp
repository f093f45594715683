/*
 * Converts bytes to base64 text and back. The encoder packs up to three bytes into a 24-bit group
 * and cuts it into four digits. The decoder checks the text and counts its padding first, which
 * fixes the output size, then ORs each digit's bits into a cleared block that replaces the
 * caller's only at the end.
 */
#include "files/base64.h"

#include <cstring>

namespace vorn {

namespace {

const char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
constexpr char kPad = '=';
constexpr int8_t kNotADigit = -1;

struct TDigitTable {
    int8_t value[256];
    TDigitTable()
    {
        // memset repeats a single byte, which works here because each entry is one byte wide.
        std::memset(value, kNotADigit, sizeof value);
        for (int i = 0; i < 64; ++i) value[static_cast<uint8_t>(kAlphabet[i])] = static_cast<int8_t>(i);
    }
};

const TDigitTable kDigits;

}  // namespace

std::string Base64Encode(const uint8_t* bytes, size_t length)
{
    std::string text;
    text.reserve((length + 2) / 3 * 4);
    for (size_t i = 0; i < length; i += 3) {
        const size_t n = length - i < 3 ? length - i : 3;
        // Missing bytes stay zero in the group: the single byte 0x4D gives 0x4D0000, digits 19 and
        // 16, hence "TQ==".
        uint32_t group = uint32_t{bytes[i]} << 16;
        if (n > 1) group |= uint32_t{bytes[i + 1]} << 8;
        if (n > 2) group |= bytes[i + 2];
        text += kAlphabet[(group >> 18) & 63];
        text += kAlphabet[(group >> 12) & 63];
        text += n > 1 ? kAlphabet[(group >> 6) & 63] : kPad;
        text += n > 2 ? kAlphabet[group & 63] : kPad;
    }
    return text;
}

bool Base64Decode(const std::string& text, TByteBlock& out)
{
    const size_t length = text.size();
    if (length < 4) return false;
    const size_t groups = length / 4;
    size_t pads = 0;
    for (size_t i = 0; i < length; ++i) {
        const uint8_t c = static_cast<uint8_t>(text[i]);
        if (c == kPad) {
            if (i + 2 < length) return false;
            ++pads;
        } else if (kDigits.value[c] == kNotADigit || pads > 0) {
            return false;
        }
    }
    // "TQ==" is one group with two pads, so 3 - 2 leaves one byte.
    const size_t size = groups * 3 - (pads < 3 ? pads : 2);
    TByteBlock decoded;
    if (!decoded.Allocate(size)) return false;
    if (size > 0) std::memset(decoded.data(), 0, size);
    // Each digit's six bits go to output bit 6 j, most significant first;
    // bits past the output (those of the padding) are dropped.
    for (size_t j = 0; j < length && text[j] != kPad; ++j) {
        const uint32_t v = static_cast<uint32_t>(kDigits.value[static_cast<uint8_t>(text[j])]);
        const size_t bit = 6 * j;
        const size_t byte = bit / 8;
        const int shift = static_cast<int>(bit % 8);
        // For j = 1, bit is 6 and shift is 6, so v moves left by 4: its top two bits end byte 0
        // and its low four begin byte 1.
        const uint32_t placed = v << (10 - shift);  // 16-bit window over byte and byte + 1
        if (byte < size) decoded.data()[byte] |= static_cast<uint8_t>(placed >> 8);
        if (byte + 1 < size) decoded.data()[byte + 1] |= static_cast<uint8_t>(placed);
    }
    out = std::move(decoded);
    return true;
}

}  // namespace vorn
