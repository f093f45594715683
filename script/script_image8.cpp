// The 8-bit and 1-bit image script functions.
#include "commands/shape_mask.h"
#include "filters/shape_raster.h"
#include "foundation/tile_blit.h"
#include "script/scaled_blit.h"
#include "script/script_functions.h"
#include "script/script_image_blits.h"
#include "script/script_image_common.h"

namespace vorn {

namespace {

// Lets Lua scripts copy, resize, read, draw and blit 8-bit and 1-bit images held by the shared
// script buffer. The drawing functions follow one path: read the parameters, turn the handle into
// an image, return quietly when there is none, ask for room, and only then write. The 8-bit blit
// mode and opacity stay in the buffer between calls, so a script sets them before the blits they
// are meant for. The list at the end ties script names to these functions.
CMangaScriptBuffer& Buffer()
{
    return GetScriptBuffer();
}
// Parameters count from 0. The result can be null, so callers that use the image test it first.
CImageTile8* Image8(const TScriptArgs& a, int i)
{
    return Buffer().GetImage8(a.Int(i));
}
CImageTile1* Image1(const TScriptArgs& a, int i)
{
    return Buffer().GetImage1(a.Int(i));
}

// Reads the buffer's antialias flag afresh for each ellipse, so a change made by the script
// applies from the next one drawn. One flag drives both settings.
TShapeFillParam FillParam()
{
    TShapeFillParam param;
    param.antialiasedEnds = param.subSampled = Buffer().antialias;
    return param;
}

// The box at parameters 1..4 and a pixel around it (an antialiased
// ellipse's edge).
template <class TTile>
bool RoomToWriteBox(const TTile& image, const TScriptBox& box)
{
    // The sums are done in double, so the extra pixel cannot overflow an int. A box at x 10 with w
    // 5 asks for 9 to 16.
    return RoomToWrite(image, box.x - 1.0, box.y - 1.0, box.x + 1.0 + box.w, box.y + 1.0 + box.h);
}

// The ellipse in the box, not turned.
CShape Ellipse(const TScriptBox& box)
{
    double cx, cy;
    // The halves are truncated, so x 10 with w 5 gives centre 12, not 12.5, while the ellipse
    // keeps its full width of 5.
    ScriptShapeCentre(box.x, box.y, box.w, box.h, cx, cy);
    CShape shape;
    shape.SetEllipse(cx, cy, box.w, box.h, 0);
    return shape;
}

// The functions both depths share, by image accessor.
template <class TTile, TTile* (*Get)(const TScriptArgs&, int)>
struct TShared {
    static int Copy(lua_State* L)
    {
        const TScriptArgs a(L, 2);
        TTile* dst = Get(a, 0);
        TTile* src = Get(a, 1);
        // False means only that the slots' memory has no room. A copy onto itself, or one whose
        // allocation fails, counts as done and leaves dst as it was.
        if (dst && src && !CopyScriptImage(*dst, *src)) return ScriptImagesFull(L);
        return 0;
    }
    static int Resize(lua_State* L)
    {
        const TScriptArgs a(L, 3);
        TTile* image = Get(a, 0);
        // A size out of range, such as 0 x 100, is not reported: the helper returns true and the
        // image keeps its size and content.
        if (image && !ResizeScriptImage(*image, a.Int(1), a.Int(2))) return ScriptImagesFull(L);
        return 0;
    }
    static int Size(lua_State* L)
    {
        const TTile* image = Get(TScriptArgs(L, 1), 0);
        // With no results pushed, a script that assigns width and height gets nil for both.
        if (!image) return 0;
        lua_pushinteger(L, image->width);
        lua_pushinteger(L, image->height);
        return 2;
    }
    static int PixelGet(lua_State* L)
    {
        const TScriptArgs a(L, 3);
        const TTile* image = Get(a, 0);
        if (!image) return 0;
        lua_pushinteger(L, image->GetPixel(a.Int(1), a.Int(2)));
        return 1;
    }
    // h, x, y, value: the value (1-bit: its low bit) stored.
    static int PixelCopy(lua_State* L)
    {
        const TScriptArgs a(L, 4);
        TTile* image = Get(a, 0);
        if (!image) return 0;
        // Asked before the write, because setting a pixel may make a new tile that counts towards
        // the slots' memory cap.
        if (!RoomToWritePixel(*image, a)) return ScriptImagesFull(L);
        image->SetPixel(a.Int(1), a.Int(2), a.Byte(3));
        return 0;
    }
};
using T8 = TShared<CImageTile8, Image8>;
using T1 = TShared<CImageTile1, Image1>;

int kel_img8_pixelset(lua_State* L)
{
    const TScriptArgs a(L, 5);
    CImageTile8* image = Image8(a, 0);
    if (!image) return 0;
    if (!RoomToWritePixel(*image, a)) return ScriptImagesFull(L);
    // Hands over two bytes, where PixelCopy stores a single value with SetPixel.
    image->PutPixel(a.Int(1), a.Int(2), a.Byte(3), a.Byte(4));
    return 0;
}

int kel_img8_rect(lua_State* L)
{
    const TScriptArgs a(L, 7);
    CImageTile8* image = Image8(a, 0);
    if (!image) return 0;
    const TScriptBox box = ScriptBoxAt(a, 1);
    if (!RoomToWriteBox(*image, box)) return ScriptImagesFull(L);
    TSpanOp fill;
    fill.value = a.Byte(5);
    // The offsets count from box.y and skip rows outside the image. With height 300, y -50 and h
    // 200, the bands are offset 50 with 128 rows and offset 178 with 22, which fill image rows 0
    // to 149. A cancelled run keeps the bands already filled.
    ForEachBandOfRows(image->height, box.y, box.h, [&](int32_t offset, int32_t rows) {
        image->SpanFillRect(fill, box.x, box.y + offset, box.w, rows);
    });
    return 0;
}

int kel_img8_ellipse(lua_State* L)
{
    const TScriptArgs a(L, 7);
    CImageTile8* image = Image8(a, 0);
    if (!image) return 0;
    const TScriptBox box = ScriptBoxAt(a, 1);
    if (!RoomToWriteBox(*image, box)) return ScriptImagesFull(L);
    TShapeFillParam param = FillParam();
    RasterizeShapeMask(*image, Ellipse(box), a.Byte(5), a.Byte(6), &param);
    return 0;
}

// The 8-bit images for the shared blit functions.
struct TImage8Blits {
    using TTile = CImageTile8;
    static TTile* Image(const TScriptArgs& a, int i) { return Image8(a, i); }
    // Returned by reference to the buffer's own settings, so each blit sees what the mode
    // functions last stored.
    static TBltDesc8& Desc() { return Buffer().blt8; }
    static constexpr auto BlendScaled = BlendTileScaled8;
};

// The 8-bit image at (0, 0) taken away from the 32-bit image's alpha.
int kel_img8_sub32(lua_State* L)
{
    const TScriptArgs a(L, 2);
    CImageTile32* dst = Buffer().GetImage32(a.Int(0));
    const CImageTile8* src = Image8(a, 1);
    if (!dst || !src) return 0;
    // A local descriptor, so erasing leaves the script's chosen 8-bit blit mode untouched.
    TBltDesc desc;
    desc.mode = kBlitErase;
    // Only rows both images have are visited: a source 300 tall over a destination 100 tall gives
    // one band of 100.
    ForEachBandOfRows(std::min(dst->height, src->height), 0, src->height, [&](int32_t y, int32_t rows) {
        BlendTile8IntoTile32(desc, *dst, 0, y, *src, 0, y, src->width, rows);
    });
    return 0;
}

// Resolves both handles and changes nothing: taking coverage away from
// 1-bit ink has no rule of its own.
int kel_img8_sub1(lua_State* L)
{
    const TScriptArgs a(L, 2);
    Buffer().GetImage1(a.Int(0));
    Image8(a, 1);
    return 0;
}

// Changes the mode alone; the opacity set by an earlier mode call stays stored.
int kel_img8_bltmode_copy(lua_State*)
{
    Buffer().blt8.mode = kBlitCopy;
    return 0;
}

// The mode is a template argument, so each one becomes a plain function that fits the list, and
// the script passes only the opacity.
template <uint8_t Mode>
int SetBlitMode8(lua_State* L)
{
    Buffer().blt8.mode = Mode;
    Buffer().blt8.opacity = TScriptArgs(L, 1).Byte(0);
    return 0;
}

int kel_img1_rect(lua_State* L)
{
    const TScriptArgs a(L, 6);
    CImageTile1* image = Image1(a, 0);
    if (!image) return 0;
    const TScriptBox box = ScriptBoxAt(a, 1);
    if (!RoomToWriteBox(*image, box)) return ScriptImagesFull(L);
    TSpanOp fill;
    // Only the low bit counts: 255 gives 1, while 254 and 2 give 0.
    fill.value = a.Byte(5) & 1;
    ForEachBandOfRows(image->height, box.y, box.h, [&](int32_t offset, int32_t rows) {
        image->FillRect1(fill, box.x, box.y + offset, box.w, rows);
    });
    return 0;
}

int kel_img1_ellipse(lua_State* L)
{
    const TScriptArgs a(L, 6);
    CImageTile1* image = Image1(a, 0);
    if (!image) return 0;
    const TScriptBox box = ScriptBoxAt(a, 1);
    if (!RoomToWriteBox(*image, box)) return ScriptImagesFull(L);
    TShapeFillParam param = FillParam();
    // The shape is filled in one call rather than in bands, so the cancel progress is passed along
    // with it.
    FillShapePolygon1(*image, Ellipse(box), a.Byte(5) & 1, 255, param, ScriptCancelProgress());
    return 0;
}

}  // namespace

const TScriptFunctionList& Image8ScriptFunctions()
{
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid. Some names share a function: the bm names match the bltmode ones, and for 1-bit
    // images pixelset and pixelcopy are the same.
    static const TScriptFunctionList list = {
        {"kel_img8_copy", T8::Copy},
        {"kel_img8_resize", T8::Resize},
        {"kel_img8_size", T8::Size},
        {"kel_img8_pixelget", T8::PixelGet},
        {"kel_img8_pixelset", kel_img8_pixelset},
        {"kel_img8_pixelcopy", T8::PixelCopy},
        {"kel_img8_rect", kel_img8_rect},
        {"kel_img8_ellipse", kel_img8_ellipse},
        {"kel_img8_blt", ScriptBlit<TImage8Blits>},
        {"kel_img8_blt_", ScriptBlitWhole<TImage8Blits>},
        {"kel_img8_bltstr", ScriptStretch<TImage8Blits>},
        {"kel_img8_bltstr_", ScriptStretchWhole<TImage8Blits>},
        {"kel_img8_sub32", kel_img8_sub32},
        {"kel_img8_sub1", kel_img8_sub1},
        {"kel_img8_bltmode_copy", kel_img8_bltmode_copy},
        {"kel_img8_bltmode_normal", SetBlitMode8<kBlitMix>},
        {"kel_img8_bltmode_add", SetBlitMode8<kBlitAdd>},
        {"kel_img8_bm_copy", kel_img8_bltmode_copy},
        {"kel_img8_bm_normal", SetBlitMode8<kBlitMix>},
        {"kel_img8_bm_add", SetBlitMode8<kBlitAdd>},
        {"kel_img1_copy", T1::Copy},
        {"kel_img1_resize", T1::Resize},
        {"kel_img1_size", T1::Size},
        {"kel_img1_pixelget", T1::PixelGet},
        {"kel_img1_pixelset", T1::PixelCopy},
        {"kel_img1_pixelcopy", T1::PixelCopy},
        {"kel_img1_rect", kel_img1_rect},
        {"kel_img1_ellipse", kel_img1_ellipse},
    };
    return list;
}

}  // namespace vorn
