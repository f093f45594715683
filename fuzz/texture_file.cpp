// Fuzz target: a file in a texture folder, read as the texture library
// reads it (the extension picked by the first byte) and as one of its
// cache pictures.
#include "fuzz_input.h"
#include "fuzz_target.h"
#include "imageio/bmp_file.h"
#include "toolpanels/texture_library.h"

VORN_FUZZ_TARGET(texture_file)
{
    using namespace vorn;
    if (size == 0) return 0;
    static const char* const kExtensions[] = {".bmp", ".tga", ".jpg", ".png", ".psd"};
    const char* extension = kExtensions[data[0] % (sizeof kExtensions / sizeof kExtensions[0])];
    CImage32 texture;
    if (LoadTextureImage(texture, FuzzInputPath(extension, data + 1, size - 1))) {
        CImage32 thumbnail, strip;
        MakeThumbnail(texture, thumbnail);
        MakeStrip(texture, strip);
    }
    CImage32 cache;
    LoadBmpImage32(cache, FuzzInputPath(".bmp", data + 1, size - 1));
    return 0;
}
