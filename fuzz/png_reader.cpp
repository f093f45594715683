// Fuzz target: the PNG decoder with the 32-bit and, for grey files, the
// 8-bit conversion.
#include "fuzz_input.h"
#include "fuzz_target.h"
#include "imageio/png_file.h"

VORN_FUZZ_TARGET(png_reader)
{
    using namespace vorn;
    const std::string& path = FuzzInputPath(".png", data, size);
    {
        CPngDecoder decoder;
        CImage32 picture;
        if (decoder.Open(path)) PngToImage32(decoder, picture, nullptr);
    }
    CPngDecoder decoder;
    CImageTile8 ink;
    CImageTile32 colour;
    if (decoder.Open(path)) {
        if (decoder.IsGrey()) PngToTile8(decoder, ink, nullptr);
        else PngToTile32(decoder, colour, nullptr);
    }
    return 0;
}
