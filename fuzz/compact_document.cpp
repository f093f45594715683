// Fuzz target: the compact document reader and its thumbnail reader.
#include "files/compact_document.h"

#include "fuzz_input.h"
#include "fuzz_target.h"

VORN_FUZZ_TARGET(compact_document)
{
    using namespace vorn;
    const std::string& path = FuzzInputPath(".kelmob", data, size);
    CMangaEngine document;
    LoadCompactDocument(document, path);
    CImage32 thumb;
    int w = 0, h = 0;
    LoadCompactThumbnail(thumb, path, w, h, 1 << 27);  // the open dialog's ceiling
    return 0;
}
