// Fuzz target: the BMP probe, the three depth-keeping readers and the
// picture reader.
#include "fuzz_input.h"
#include "fuzz_target.h"
#include "imageio/bmp_file.h"

VORN_FUZZ_TARGET(bmp_reader)
{
    using namespace vorn;
    const std::string& path = FuzzInputPath(".bmp", data, size);
    int bits = 0;
    bool compressed = false;
    ProbeBmpFile(path, &bits, &compressed);
    CImageTile32 i32;
    CImageTile8 i8;
    CImageTile1 i1;
    CImage32 picture;
    LoadBmpTile32(i32, path, nullptr);
    LoadBmpTile8(i8, path, nullptr);
    LoadBmpTile1(i1, path, nullptr);
    LoadBmpImage32(picture, path);
    return 0;
}
