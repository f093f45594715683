// Fuzz target: the JPEG reader.
#include "fuzz_input.h"
#include "imageio/jpeg_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace vorn;
    CImage32 picture;
    LoadJpegImage32(picture, FuzzInputPath(".jpg", data, size));
    return 0;
}
