/*
 * Shrinks a document's composite to the small image stored with it. RenderStoredThumbnail hands
 * the work to installedRenderer, or to RenderDocumentThumbnail while none is set. That fallback
 * first sums the canvas pixels, band by band, into one TBoxSums per target pixel, then divides
 * each sum by its count.
 */
#include "files/document_thumbnail.h"

#include <algorithm>
#include <cstdint>
#include <vector>

#include "foundation/rect.h"

namespace vorn {

namespace {

constexpr int kStoredThumbnailBox = 256;

// Per target pixel: the sums of the four channels and the count of canvas
// pixels that fell on it.
struct TBoxSums {
    // 64 bits, since at 255 a pixel a 32-bit sum would overflow after some 16.8 million pixels.
    uint64_t channel[4] = {};
    uint32_t count = 0;
};

TDocumentImageRenderer installedRenderer = nullptr;

}  // namespace

void SetDocumentImageRenderer(TDocumentImageRenderer renderer) { installedRenderer = renderer; }

bool RenderStoredThumbnail(CMangaEngine& document, CImage32& target)
{
    if (!installedRenderer) return RenderDocumentThumbnail(document, target);
    // The renderer returns nothing, so this path reports success whatever it drew.
    installedRenderer(document, target);
    return true;
}

void ThumbnailSize(int canvasWidth, int canvasHeight, int& width, int& height)
{
    NRECT fitted;
    FitAspect(kStoredThumbnailBox, kStoredThumbnailBox, canvasWidth, canvasHeight, fitted);
    // Keeps a very narrow canvas from getting a side of 0, which RenderDocumentThumbnail refuses.
    width = std::max(fitted.width, 1);
    height = std::max(fitted.height, 1);
}

bool RenderDocumentThumbnail(CMangaEngine& document, CImage32& target)
{
    const int cw = document.width, ch = document.height;
    const int tw = target.width, th = target.height;
    if (cw < 1 || ch < 1 || tw < 1 || th < 1) return false;
    CImage32 band;
    if (!band.Create(cw, kCompositeBandRows)) return false;
    std::vector<int> columnOf(static_cast<size_t>(cw));
    // Worked out once because every row shares it; with cw 1000 and tw 256, x = 3 gives column 0,
    // x = 4 column 1 and x = 999 column 255.
    for (int x = 0; x < cw; ++x) columnOf[x] = static_cast<int>(int64_t{x} * tw / cw);
    std::vector<TBoxSums> sums(static_cast<size_t>(tw) * th);
    const TCompositeOptions options;
    for (int b = 0; b * kCompositeBandRows < ch; ++b) {
        document.RenderBand(band, options, b, 0);
        // The last band may reach past the canvas; only its rows inside count.
        const int rows = std::min(kCompositeBandRows, ch - b * kCompositeBandRows);
        for (int r = 0; r < rows; ++r) {
            const int y = b * kCompositeBandRows + r;
            TBoxSums* row = &sums[static_cast<size_t>(int64_t{y} * th / ch) * tw];
            const TBpp32* p = band.pixels + static_cast<size_t>(r) * cw;
            for (int x = 0; x < cw; ++x) {
                TBoxSums& s = row[columnOf[x]];
                const uint32_t v = p[x];
                s.channel[0] += v & 0xFF;
                s.channel[1] += (v >> 8) & 0xFF;
                s.channel[2] += (v >> 16) & 0xFF;
                s.channel[3] += v >> 24;
                ++s.count;
            }
        }
    }
    for (int y = 0; y < th; ++y) {
        for (int x = 0; x < tw; ++x) {
            const TBoxSums& s = sums[static_cast<size_t>(y) * tw + x];
            uint32_t v = 0xFFFFFFFF;  // a target pixel no canvas pixel reaches stays white
            if (s.count) {
                v = 0;
                // Adding half the count rounds to nearest: a sum of 5 over 2 pixels gives 3. No
                // mean exceeds 255, so channels cannot spill into each other.
                for (int c = 0; c < 4; ++c)
                    v |= static_cast<uint32_t>((s.channel[c] + s.count / 2) / s.count) << (8 * c);
            }
            target.pixels[static_cast<size_t>(y) * tw + x] = v;
        }
    }
    return true;
}

}  // namespace vorn
