// Fuzz target: the TGA reader.
#include "fuzz_input.h"
#include "fuzz_target.h"
#include "imageio/tga_file.h"

VORN_FUZZ_TARGET(tga_reader)
{
    using namespace vorn;
    CImage32 picture;
    LoadTgaImage32(picture, FuzzInputPath(".tga", data, size));
    return 0;
}
