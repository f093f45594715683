// Fuzz target: the TGA reader.
#include "fuzz_input.h"
#include "imageio/tga_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace vorn;
    CImage32 picture;
    LoadTgaImage32(picture, FuzzInputPath(".tga", data, size));
    return 0;
}
