#pragma once
#include <algorithm>
#include <cmath>

#include "document/manga_core.h"
#include "foundation/shape.h"
#include "script/script_args.h"
#include "script/script_buffer.h"
#include "script/script_host.h"

namespace vorn {

// Helpers the image families share.

// Whether a script may give an image this size: each side 1..32760.
inline bool ScriptImageSizeValid(int32_t width, int32_t height)
{
    return width >= kMinCanvasSide && width <= kMaxCanvasSide && height >= kMinCanvasSide && height <= kMaxCanvasSide;
}

// Whether a script function may write the part of an image from (x0, y0)
// to (x1, y1) (pixels, either order, any range): always into a layer, into
// a slot when the tiles the write could make fit the slots' memory cap.
template <class TTile>
bool RoomToWrite(const TTile& image, double x0, double y0, double x1, double y1)
{
    CMangaScriptBuffer& buffer = GetScriptBuffer();
    return !buffer.IsSlot(image) || buffer.memory.MayWrite(image, x0, y0, x1, y1);
}
template <class TTile>
bool RoomToWriteAll(const TTile& image)
{
    return RoomToWrite(image, 0, 0, image.width, image.height);
}
// The pixel at parameters 1 and 2.
template <class TTile>
bool RoomToWritePixel(const TTile& image, const TScriptArgs& a)
{
    const double x = a.Int(1), y = a.Int(2);
    return RoomToWrite(image, x, y, x + 1, y + 1);
}
// The bounds of an outline and a pixel around them.
template <class TTile>
bool RoomToDrawPoints(const TTile& image, const TPointList& points)
{
    double x0 = HUGE_VAL, y0 = HUGE_VAL, x1 = -HUGE_VAL, y1 = -HUGE_VAL;
    for (const CVector2<double>& p : points) {
        x0 = std::min(x0, p.x);
        y0 = std::min(y0, p.y);
        x1 = std::max(x1, p.x);
        y1 = std::max(y1, p.y);
    }
    return RoomToWrite(image, x0 - 1, y0 - 1, x1 + 1, y1 + 1);
}
// The same for replacing an image by one of `bytes`.
template <class TTile>
bool RoomToReplace(const TTile& image, size_t bytes)
{
    CMangaScriptBuffer& buffer = GetScriptBuffer();
    return !buffer.IsSlot(image) || buffer.memory.MayReplace(image, bytes);
}

// Empties the image and gives it the size, or leaves it as it was when the
// size is out of range or its grid cannot be allocated. False only when the
// slots' memory has no room for it.
template <class TTile>
bool ResizeScriptImage(TTile& image, int32_t width, int32_t height)
{
    if (!ScriptImageSizeValid(width, height)) return true;
    if (!RoomToReplace(image, CSlotMemory::EmptyBytes<TTile>(width, height))) return false;
    TTile resized;
    if (resized.Resize(width, height)) image.Swap(resized);
    return true;
}

// dst becomes a copy of src; a copy onto itself, or one without memory,
// leaves it as it is. False only when the slots' memory has no room for it.
template <class TTile>
bool CopyScriptImage(TTile& dst, const TTile& src)
{
    if (&dst == &src) return true;
    if (!RoomToReplace(dst, CSlotMemory::BytesOf(src))) return false;
    TTile copy;
    if (copy.CopyFrom(src)) dst.Swap(copy);
    return true;
}

// The box x, y, w, h at parameters i..i + 3, its edges held to
// +-kMaxScriptCoordinate.
struct TScriptBox {
    int32_t x = 0, y = 0, w = 0, h = 0;
};
inline TScriptBox ScriptBoxAt(const TScriptArgs& a, int i)
{
    TScriptBox box;
    ClampScriptSpan(a.Int(i), a.Int(i + 2), box.x, box.w);
    ClampScriptSpan(a.Int(i + 1), a.Int(i + 3), box.y, box.h);
    return box;
}

// The box of a rectangle or ellipse: centre x + w / 2, y + h / 2 with the
// halves truncated.
inline void ScriptShapeCentre(int32_t x, int32_t y, int32_t w, int32_t h, double& cx, double& cy)
{
    cx = static_cast<double>(x) + w / 2;
    cy = static_cast<double>(y) + h / 2;
}

// Whether a box of w x h about (cx, cy), turned by the angle, may be drawn
// into the image: the room for its bounds and a pixel around them.
template <class TTile>
bool RoomToDrawBox(const TTile& image, double cx, double cy, double w, double h, double angle)
{
    const double c = std::fabs(std::cos(angle)), s = std::fabs(std::sin(angle));
    const double halfWidth = (std::fabs(w) * c + std::fabs(h) * s) / 2 + 1;
    const double halfHeight = (std::fabs(w) * s + std::fabs(h) * c) / 2 + 1;
    return RoomToWrite(image, cx - halfWidth, cy - halfHeight, cx + halfWidth, cy + halfHeight);
}

// The rows a long script function works through between asks whether the
// run was cancelled.
constexpr int32_t kCancelBandRows = 128;

// The rows y .. y + height - 1 that lie in an image `imageHeight` tall, in
// bands of kCancelBandRows: band(offset from y, rows) for each, until the
// run is cancelled.
template <class TBand>
void ForEachBandOfRows(int32_t imageHeight, int32_t y, int32_t height, TBand band)
{
    const int64_t first = std::max<int64_t>(0, -int64_t{y});
    const int64_t last = std::min<int64_t>(height, int64_t{imageHeight} - y);
    for (int64_t offset = first; offset < last && !PollScriptCancel(); offset += kCancelBandRows)
        band(static_cast<int32_t>(offset), static_cast<int32_t>(std::min<int64_t>(kCancelBandRows, last - offset)));
}

// A row position moved by an offset, held to 32 bits (a row that far lies
// outside every image).
inline int32_t OffsetRow(int32_t y, int32_t offset)
{
    return static_cast<int32_t>(std::min<int64_t>(int64_t{y} + offset, INT32_MAX));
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
