// Fuzz target: the base64 decoder, and decoding what encoding the decoded
// bytes gives returns the same bytes (texts with stray padding bits decode
// to bytes whose own encoding differs from them).
#include <cstdlib>
#include <cstring>

#include "files/base64.h"
#include "fuzz_target.h"

VORN_FUZZ_TARGET(base64_text)
{
    using namespace vorn;
    const std::string text(reinterpret_cast<const char*>(data), size);
    TByteBlock bytes, again;
    if (!Base64Decode(text, bytes) || bytes.size == 0) return 0;
    if (!Base64Decode(Base64Encode(bytes.data(), bytes.size), again) || again.size != bytes.size ||
        std::memcmp(again.data(), bytes.data(), bytes.size) != 0)
        std::abort();
    return 0;
}
