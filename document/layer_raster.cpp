#include "document/layer_image.h"
#include "document/manga_engine.h"
#include "foundation/tile_shortage.h"
#include "vector/manga_vector.h"

namespace vorn {

namespace {

constexpr int kBandRows = 256;

// What the visible pixels of a 32-bit image have in common.
struct TColourScan {
    bool found = false;     // a pixel with alpha above 0 was seen
    uint32_t colour = 0;    // the low 24 bits of the first one
    bool sameColour = true;
    bool allOpaque = true;  // same colour, and every visible pixel opaque
};

TColourScan ScanColours(const CImageTile32& image)
{
    TColourScan scan;
    for (int32_t i = 0; i < image.tileCount; ++i) {
        const CImage32* tile = image.tiles[i].get();
        if (!tile) continue;
        for (int k = 0; k < 128 * 128; ++k) {
            const TBpp32 c = tile->pixels[k];
            if (AlphaOf(c) == 0) continue;
            if (!scan.found) {
                scan.found = true;
                scan.colour = c & 0xFFFFFFu;
            }
            if ((c & 0xFFFFFFu) != scan.colour) scan.sameColour = scan.allOpaque = false;
            if (AlphaOf(c) != 255) scan.allOpaque = false;
            if (!scan.sameColour) return scan;
        }
    }
    return scan;
}

// Whether every present pixel of an 8-bit image is 0 or 255.
bool IsTwoLevel(const CImageTile8& image)
{
    for (int32_t i = 0; i < image.tileCount; ++i) {
        const CImage8* tile = image.tiles[i].get();
        if (!tile) continue;
        for (int k = 0; k < 128 * 128; ++k) {
            if (tile->pixels[k] != 0 && tile->pixels[k] != 255) return false;
        }
    }
    return true;
}

// Writes `to` from every pixel of the present tiles of `from`; false when
// `to` cannot be sized or a tile of it allocated.
template <class TFrom, class TTo, class F>
bool ConvertTiles(const TFrom& from, TTo& to, F&& valueOf)
{
    if (!to.Resize(from.width, from.height)) return false;
    for (int32_t row = 0; row < from.gridRows; ++row) {
        for (int32_t column = 0; column < from.gridColumns; ++column) {
            const auto* tile = from.PeekTile(column, row);
            if (!tile) continue;
            bool inked = false;
            for (int y = 0; y < 128; ++y) {
                for (int x = 0; x < 128; ++x) {
                    const uint8_t v = valueOf(tile->pixels[y * 128 + x]);
                    if (v) to.SetPixel(column * 128 + x, row * 128 + y, v);
                    inked = inked || v;
                }
            }
            // SetPixel drops what falls on a tile it cannot allocate.
            if (inked && !to.PeekTile(column, row)) return false;
        }
    }
    return true;
}

}  // namespace

void CMangaLayer::Rasterize(CImageTile32& target, const TProgressProc& progress, bool output)
{
    if (kind != kLayerVector) return;
    const int cw = GetCanvasWidth(), ch = GetCanvasHeight();
    TVectorDrawParam param;
    param.scaleX = static_cast<double>(target.width) / cw;
    param.scaleY = static_cast<double>(target.height) / ch;
    param.antialias = prop.aa;
    param.output = output;
    CImage32 band;
    if (!band.Create(cw, kBandRows)) {
        // The band stands for the target's rows: without it nothing is drawn.
        CountTileShortage();
        return;
    }
    TBltDesc orDesc;
    orDesc.mode = kBlitOr;
    const int bands = ch / kBandRows;
    for (int i = 0; i <= bands; ++i) {
        band.Fill(0);
        param.offsetY = -static_cast<double>(kBandRows) * i;
        for (int32_t k = 0; k < objects.count; ++k) {
            CMangaVector* object = objects.Get(k);
            if (object->prop.visible) object->Draw(band, param);
        }
        target.BlendImage(orDesc, 0, kBandRows * i, band);
        ReportProgressStep(progress, i, bands);
    }
    target.ReleaseEmptyTiles();
}

bool CMangaLayer::ReduceDepth()
{
    if (kind == kLayer32) {
        const TColourScan scan = ScanColours(image32);
        if (!scan.sameColour) return false;
        // The 32-bit tiles go only once the reduced image is whole.
        if (scan.allOpaque) {
            if (!ConvertTiles(image32, image1, [](TBpp32 c) { return static_cast<uint8_t>(AlphaOf(c) == 255); }))
                return false;
            kind = kLayer1;
            static_cast<void>(mipmap1.Resize());  // a cache, left empty without memory
        } else {
            if (!ConvertTiles(image32, image8, [](TBpp32 c) { return static_cast<uint8_t>(AlphaOf(c)); }))
                return false;
            kind = kLayer8;
            static_cast<void>(mipmap8.Resize());
        }
        if (scan.found) prop.color = 0xFF000000u | scan.colour;
        static_cast<void>(ResizeHalftoneImage(*this));
        ResizeThumbnail();
        Update();
        UpdateHistogram();
        image32.FreeAllTiles();
        return true;
    }
    if (kind == kLayer8) {
        if (!IsTwoLevel(image8)) return false;
        if (!ConvertTiles(image8, image1, [](uint8_t v) { return static_cast<uint8_t>(v == 255); })) return false;
        kind = kLayer1;
        static_cast<void>(mipmap1.Resize());
        ResizeThumbnail();
        Update();
        UpdateHistogram();
        image8.FreeAllTiles();
        return true;
    }
    return false;
}

}  // namespace vorn
