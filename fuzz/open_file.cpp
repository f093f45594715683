// Fuzz target: a file opened as a person opens one, through OpenFile, the
// extension picked by the first byte (FuzzOpenPath). A failed
// open must leave no window and no recent file; an opened document, saved
// and opened again, must show every raster layer's pixels as before.
#include <cstdlib>
#include <string>
#include <type_traits>

#include "files/document_thumbnail.h"
#include "files/open_dispatch.h"
#include "files/scripted_host.h"
#include "files/single_file.h"
#include "foundation/pixel.h"
#include "fuzz_input.h"
#include "fuzz_target.h"
#include "view/manga_view.h"

namespace {

using namespace vorn;

// The save draws its stored thumbnail as the program does, at a reduced
// scale; the full-size fallback of a program without a canvas view would
// spend a minute on each large canvas the inputs declare.
[[maybe_unused]] const bool kProgramThumbnails = (SetDocumentImageRenderer(RenderDocumentImage), true);

// A pixel as it shows: a 32-bit pixel with no alpha shows nothing, whatever
// colour it holds (a tile of such pixels counts as empty and is not kept).
template <class TTiled, class TPixel>
TPixel Shown(TPixel pixel)
{
    if constexpr (std::is_same_v<TTiled, CImageTile32>) return AlphaOf(pixel) ? pixel : 0;
    return pixel;
}

// Whether every present pixel of image `a`, placed at (ax, ay) in the
// document, shows the same in `b` placed at (bx, by); absent tiles and
// places outside an image read as zero.
template <class TTiled>
bool CoveredBy(const TTiled& a, int32_t ax, int32_t ay, const TTiled& b, int32_t bx, int32_t by)
{
    for (int32_t r = 0; r < a.gridRows; ++r)
        for (int32_t c = 0; c < a.gridColumns; ++c) {
            if (!a.PeekTile(c, r)) continue;
            for (int32_t y = r * TTiled::kSide; y < (r + 1) * TTiled::kSide && y < a.height; ++y)
                for (int32_t x = c * TTiled::kSide; x < (c + 1) * TTiled::kSide && x < a.width; ++x)
                    if (Shown<TTiled>(a.GetPixel(x, y)) != Shown<TTiled>(b.GetPixel(x + ax - bx, y + ay - by))) return false;
        }
    return true;
}

template <class TTiled>
bool SamePixels(const TTiled& a, const TMangaLayerProp& pa, const TTiled& b, const TMangaLayerProp& pb)
{
    return CoveredBy(a, pa.ofsx, pa.ofsy, b, pb.ofsx, pb.ofsy) && CoveredBy(b, pb.ofsx, pb.ofsy, a, pa.ofsx, pa.ofsy);
}

// Whether two documents show the same raster pixels, layer by layer, in
// document coordinates (an image may be stored larger or smaller around
// them).
bool SameRasterLayers(const CMangaEngine& a, const CMangaEngine& b)
{
    if (a.width != b.width || a.height != b.height || a.layers.count != b.layers.count) return false;
    for (int32_t i = 0; i < a.layers.count; ++i) {
        const CMangaLayer& p = *a.layers.Get(i);
        const CMangaLayer& q = *b.layers.Get(i);
        if (p.kind != q.kind) return false;
        if (p.kind == kLayer32 && !SamePixels(p.image32, p.prop, q.image32, q.prop)) return false;
        if (p.kind == kLayer8 && !SamePixels(p.image8, p.prop, q.image8, q.prop)) return false;
        if (p.kind == kLayer1 && !SamePixels(p.image1, p.prop, q.image1, q.prop)) return false;
    }
    return true;
}

}  // namespace

VORN_FUZZ_TARGET(open_file)
{
    if (size == 0) return 0;
    const std::string path = FuzzOpenPath(data, size);
    CScriptedHost host;
    if (!OpenFile(host, path)) {
        if (!host.windows.empty() || !host.recentFiles.empty()) std::abort();
        return 0;
    }
    CMangaEngine& opened = *host.GetActiveDocument();
    const std::string again = path + ".kep";
    FuzzFiles().Add(again);
    if (!SaveSingleFileDocument(opened, again, nullptr)) return 0;
    CMangaEngine back;
    if (!LoadSingleFileDocument(back, again, nullptr, nullptr) || !SameRasterLayers(opened, back)) std::abort();
    return 0;
}
