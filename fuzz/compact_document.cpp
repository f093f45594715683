// Fuzz target: the compact document reader and its thumbnail reader.
#include "files/compact_document.h"
#include "fuzz_input.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace vorn;
    const std::string& path = FuzzInputPath(".kelmob", data, size);
    CMangaEngine document;
    LoadCompactDocument(document, path);
    CImage32 thumb;
    int w = 0, h = 0;
    LoadCompactThumbnail(thumb, path, w, h);
    return 0;
}
