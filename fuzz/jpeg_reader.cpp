// Fuzz target: the JPEG reader.
#include "fuzz_input.h"
#include "fuzz_target.h"
#include "imageio/jpeg_file.h"

VORN_FUZZ_TARGET(jpeg_reader)
{
    using namespace vorn;
    CImage32 picture;
    LoadJpegImage32(picture, FuzzInputPath(".jpg", data, size));
    return 0;
}
