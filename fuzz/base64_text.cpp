// Fuzz target: the base64 decoder, and encoding what it decoded gives the
// text back.
#include <cstdlib>

#include "files/base64.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace vorn;
    const std::string text(reinterpret_cast<const char*>(data), size);
    TByteBlock bytes;
    if (Base64Decode(text, bytes) && size % 4 == 0 && Base64Encode(bytes.data(), bytes.size) != text) std::abort();
    return 0;
}
