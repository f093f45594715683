// Fuzz target: the layered PSD reader (with and without depth reduction)
// and the flat one. A document the layered reader makes is written back,
// raw and with PackBits, and must read again as the same layers.
#include <cstdlib>

#include "fuzz_input.h"
#include "fuzz_target.h"
#include "document/layer_image.h"
#include "imageio/psd_flat_reader.h"
#include "imageio/psd_layered_reader.h"
#include "imageio/psd_writer.h"

namespace {

// Writing renders the whole canvas: larger ones would only slow the run.
constexpr int64_t kLargestRewrittenCanvas = int64_t{1} << 20;

// Where the layer's content lies on the canvas.
vorn::NRECT ContentOnCanvas(const vorn::CMangaLayer& layer)
{
    using namespace vorn;
    NRECT r = layer.kind == kLayer8 ? ContentBounds(layer.image8)
              : layer.kind == kLayer1 ? ContentBounds(layer.image1) : ContentBounds(layer.image32);
    if (r.IsEmpty()) return NRECT();
    r.x += layer.prop.ofsx;
    r.y += layer.prop.ofsy;
    return r;
}

// The layer fields a PSD keeps, compared after a write and a read. A
// document of one layer may be written flat, which keeps only its pixels.
bool SameLayers(const vorn::CMangaEngine& a, const vorn::CMangaEngine& b)
{
    if (a.width != b.width || a.height != b.height || a.layers.count != b.layers.count) return false;
    const bool layered = a.layers.count > 1;
    for (int32_t i = 0; i < a.layers.count; ++i) {
        const vorn::CMangaLayer& k = *a.GetLayer(i);
        const vorn::CMangaLayer& l = *b.GetLayer(i);
        if (k.kind != l.kind || k.prop.alpha != l.prop.alpha || k.prop.visible != l.prop.visible ||
            ContentOnCanvas(k) != ContentOnCanvas(l))
            return false;
        if (layered && (k.prop.protectAlpha != l.prop.protectAlpha || k.prop.name != l.prop.name)) return false;
    }
    return true;
}

void Rewrite(const std::string& path, vorn::CMangaEngine& document)
{
    using namespace vorn;
    if (int64_t{document.width} * document.height > kLargestRewrittenCanvas) return;
    const std::string back = path + ".back.psd";
    FuzzFiles().Add(back);
    for (bool compress : {false, true}) {
        if (!WritePsd(back, document, compress, false, nullptr)) continue;  // memory ran out
        CMangaEngine again;
        if (ReadPsdLayered(back, again, true, nullptr) && !SameLayers(document, again)) std::abort();
    }
}

}  // namespace

VORN_FUZZ_TARGET(psd_reader)
{
    using namespace vorn;
    const std::string& path = FuzzInputPath(".psd", data, size);
    for (bool reduce : {true, false}) {
        CMangaEngine engine;
        if (ReadPsdLayered(path, engine, reduce, nullptr) && reduce) Rewrite(path, engine);
    }
    CImage32 picture;
    ReadPsdFlat(path, picture);
    return 0;
}
