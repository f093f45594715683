#pragma once
#include <algorithm>
#include <cmath>

#include "document/manga_core.h"
#include "foundation/shape.h"
#include "script/script_args.h"
#include "script/script_buffer.h"

namespace vorn {

// Helpers the image families share.

// Whether a script may give an image this size: each side 1..32760.
inline bool ScriptImageSizeValid(int32_t width, int32_t height)
{
    return width >= kMinCanvasSide && width <= kMaxCanvasSide && height >= kMinCanvasSide && height <= kMaxCanvasSide;
}

// Empties the image and gives it the size, or leaves it as it was when the
// size is out of range or its grid cannot be allocated.
template <class TTile>
void ResizeScriptImage(TTile& image, int32_t width, int32_t height)
{
    if (!ScriptImageSizeValid(width, height)) return;
    TTile resized;
    if (resized.Resize(width, height)) image.Swap(resized);
}

// dst becomes a copy of src; a copy onto itself, or one without memory,
// leaves it as it is.
template <class TTile>
void CopyScriptImage(TTile& dst, const TTile& src)
{
    TTile copy;
    if (&dst != &src && copy.CopyFrom(src)) dst.Swap(copy);
}

// The box of a rectangle or ellipse: centre x + w / 2, y + h / 2 with the
// halves truncated.
inline void ScriptShapeCentre(int32_t x, int32_t y, int32_t w, int32_t h, double& cx, double& cy)
{
    cx = static_cast<double>(x) + w / 2;
    cy = static_cast<double>(y) + h / 2;
}

// The whole of a source image, for the blits that take no source rectangle.
template <class TTile>
const TTile* SourceForBlit(const TTile& dst, const TTile& src, TTile& copy)
{
    // A blit of an image onto itself reads a copy, as the row work shares
    // one row buffer per image.
    if (&dst != &src) return &src;
    return copy.CopyFrom(src) ? &copy : nullptr;
}

}  // namespace vorn
