// Fuzz target: the layered PSD reader (with and without depth reduction)
// and the flat one.
#include "fuzz_input.h"
#include "fuzz_target.h"
#include "imageio/psd_flat_reader.h"
#include "imageio/psd_layered_reader.h"

VORN_FUZZ_TARGET(psd_reader)
{
    using namespace vorn;
    const std::string& path = FuzzInputPath(".psd", data, size);
    for (bool reduce : {true, false}) {
        CMangaEngine engine;
        ReadPsdLayered(path, engine, reduce, nullptr);
    }
    CImage32 picture;
    ReadPsdFlat(path, picture);
    return 0;
}
