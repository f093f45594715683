#pragma once
#include "script/script_args.h"
#include "script/script_functions.h"
#include "script/script_image_common.h"

namespace vorn {

// The blit functions of the 8- and 32-bit script images, alike but for the
// image kind. `TKind` gives the tile type, the image at a parameter
// (`Image`), the kind's blit settings (`Desc`) and its scaled blend
// (`BlendScaled`).

// The source rectangle blended onto the destination at parameters 1 and 2,
// a band of rows at a time until the run is cancelled; false when the slots
// have no room for it.
template <class TKind>
bool ScriptPlainBlit(typename TKind::TTile& dst, const TScriptArgs& a, const typename TKind::TTile& src, int sx, int sy,
                     int w, int h)
{
    const double dx = a.Int(1), dy = a.Int(2);
    if (!RoomToWrite(dst, dx, dy, dx + w, dy + h)) return false;
    typename TKind::TTile copy;
    const typename TKind::TTile* source = SourceForBlit(dst, src, copy);
    if (!source) return true;
    const int32_t y = a.Int(2);
    ForEachBandOfRows(dst.height, y, h, [&](int32_t offset, int32_t rows) {
        dst.BlendTile(TKind::Desc(), a.Int(1), y + offset, *source, sx, OffsetRow(sy, offset), w, rows);
    });
    return true;
}

// kel_imgN_blt(dst, dx, dy, src, sx, sy, w, h)
template <class TKind>
int ScriptBlit(lua_State* L)
{
    const TScriptArgs a(L, 8);
    typename TKind::TTile* dst = TKind::Image(a, 0);
    const typename TKind::TTile* src = TKind::Image(a, 3);
    if (dst && src && !ScriptPlainBlit<TKind>(*dst, a, *src, a.Int(4), a.Int(5), a.Int(6), a.Int(7)))
        return ScriptImagesFull(L);
    return 0;
}

// kel_imgN_blt_(dst, dx, dy, src): the whole source.
template <class TKind>
int ScriptBlitWhole(lua_State* L)
{
    const TScriptArgs a(L, 4);
    typename TKind::TTile* dst = TKind::Image(a, 0);
    const typename TKind::TTile* src = TKind::Image(a, 3);
    if (dst && src && !ScriptPlainBlit<TKind>(*dst, a, *src, 0, 0, src->width, src->height)) return ScriptImagesFull(L);
    return 0;
}

// The source rectangle stretched over the destination box at parameters
// 1..4; false when the slots have no room for it.
template <class TKind>
bool ScriptStretchBlit(typename TKind::TTile& dst, const TScriptArgs& a, const typename TKind::TTile& src, double sx,
                       double sy, double sw, double sh)
{
    const double dx = a.Int(1), dy = a.Int(2);
    if (!RoomToWrite(dst, dx, dy, dx + a.Int(3), dy + a.Int(4))) return false;
    typename TKind::TTile copy;
    if (const typename TKind::TTile* source = SourceForBlit(dst, src, copy))
        TKind::BlendScaled(dst, TKind::Desc(), a.Int(1), a.Int(2), a.Int(3), a.Int(4), *source, sx, sy, sw, sh,
                           ScriptCancelProgress());
    return true;
}

// kel_imgN_bltstr(dst, dx, dy, dw, dh, src, sx, sy, sw, sh)
template <class TKind>
int ScriptStretch(lua_State* L)
{
    const TScriptArgs a(L, 10);
    typename TKind::TTile* dst = TKind::Image(a, 0);
    const typename TKind::TTile* src = TKind::Image(a, 5);
    if (dst && src && !ScriptStretchBlit<TKind>(*dst, a, *src, a.Int(6), a.Int(7), a.Int(8), a.Int(9)))
        return ScriptImagesFull(L);
    return 0;
}

// kel_imgN_bltstr_(dst, dx, dy, dw, dh, src): the whole source.
template <class TKind>
int ScriptStretchWhole(lua_State* L)
{
    const TScriptArgs a(L, 6);
    typename TKind::TTile* dst = TKind::Image(a, 0);
    const typename TKind::TTile* src = TKind::Image(a, 5);
    if (dst && src && !ScriptStretchBlit<TKind>(*dst, a, *src, 0, 0, src->width, src->height))
        return ScriptImagesFull(L);
    return 0;
}

}  // namespace vorn
