#pragma once
#include <cstdint>

#include "document/manga_layer.h"

namespace vorn {

// Calls f with the tiled image of a raster layer's kind (const when the
// layer is); false, without a call, for a vector layer.
template <class TLayer, class F>
bool WithLayerImage(TLayer& layer, F&& f)
{
    switch (layer.kind) {
    case kLayer32: f(layer.image32); return true;
    case kLayer8: f(layer.image8); return true;
    case kLayer1: f(layer.image1); return true;
    default: return false;
    }
}

// Makes `to` a copy of a plain image such as a thumbnail or preview; a source
// without pixels leaves `to` without. False when memory ran out.
template <class TImage>
bool CopyPlainImage(TImage& to, const TImage& from)
{
    if (!from.pixels) {
        to.Free();
        return true;
    }
    return to.CopyFrom(from);
}

// A blit descriptor of a tiled image's depth in a mode.
template <class TTiled>
typename TTiled::TDesc TileBlitDesc(uint8_t mode)
{
    typename TTiled::TDesc desc;
    desc.mode = mode;
    return desc;
}

inline NRECT ContentBounds(const CImageTile32& image) { return image.GetOpaqueBounds32(); }
inline NRECT ContentBounds(const CImageTile8& image) { return image.GetOpaqueBounds8(); }
inline NRECT ContentBounds(const CImageTile1& image) { return image.GetOpaqueBounds1(); }

// A blit position computed in 64 bits, held within a range where any value
// beyond the largest image simply clips away.
inline int32_t BlitPosition(int64_t v)
{
    constexpr int64_t kFar = int64_t{1} << 30;
    return static_cast<int32_t>(v < -kFar ? -kFar : v > kFar ? kFar : v);
}

// How far from the canvas a layer read from a file may lie: far past any
// place a person moves one to, and near enough that sums of a few offsets
// and sides stay well within 32 bits.
constexpr int32_t kMaxLayerOffset = 1 << 24;
inline bool IsLayerOffset(int64_t v) { return v >= -kMaxLayerOffset && v <= kMaxLayerOffset; }

// Where the content of one axis goes when a layer is fitted to it: the image
// grows to the left or top in whole tiles so that its grid stays on the
// canvas grid, and covers both the canvas and the content.
struct TRefit {
    int64_t offset;  // the layer's ofsx or ofsy: 0 or a negative multiple of 128
    int64_t place;   // where the content starts in the image
    int64_t size;    // the image's width or height
};
TRefit RefitAxis(int64_t canvas, int64_t contentPos, int64_t contentSize);

// The layer's image on the canvas: its offset and size.
inline NRECT LayerExtent(const CMangaLayer& layer)
{
    return NRECT(layer.prop.ofsx, layer.prop.ofsy, layer.GetWidth(), layer.GetHeight());
}

// Whether a size fits the limits of a canvas and of every layer image.
bool FitsImageLimit(int64_t width, int64_t height);

// After the image of an 8-bit layer changed size: its halftone rendering
// (image1) takes the new size, emptied, with its mip levels. False when
// memory for them ran out.
[[nodiscard]] bool ResizeHalftoneImage(CMangaLayer& layer);

}  // namespace vorn
