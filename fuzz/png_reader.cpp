// Fuzz target: the PNG decoder with the 32-bit and, for grey files, the
// 8-bit conversion.
#include "fuzz_input.h"
#include "imageio/png_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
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
