// Fuzz target: both TIFF readers.
#include "fuzz_input.h"
#include "fuzz_target.h"
#include "imageio/tiff_file.h"

// Feeds one input file to the tile loader, then to the picture loader, each offered 32-, 8- and
// 1-bit targets; the second call starts with whatever resolution and depth the first left.
VORN_FUZZ_TARGET(tiff_reader)
{
    using namespace vorn;
    const std::string& path = FuzzInputPath(".tif", data, size);
    CImageTile32 t32;
    CImageTile8 t8;
    CImageTile1 t1;
    CImage32 p32;
    CImage8 p8;
    CImage1 p1;
    int resolution = 600, depth = 0;
    LoadTiffTile(&t32, &t8, &t1, &resolution, &depth, path, nullptr);
    LoadTiffImage(&p32, &p8, &p1, &resolution, &depth, path, nullptr);
    return 0;
}
