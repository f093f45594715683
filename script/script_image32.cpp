// The 32-bit image script functions: copies, pixels, shape fills, blurs,
// levels, bitwise operations, fills, resampling, blits and saves.
#include <cmath>
#include <limits>
#include <new>
#include <string>

#include "filters/colour_filters.h"
#include "filters/shape_raster.h"
#include "foundation/area_resample.h"
#include "foundation/gauss_blur.h"
#include "foundation/shape.h"
#include "imageio/bmp_file.h"
#include "imageio/png_file.h"
#include "script/scaled_blit.h"
#include "script/script_call.h"
#include "script/script_functions.h"
#include "script/script_image_blits.h"
#include "script/script_image_common.h"
#include "vector/bezier_brush.h"

namespace vorn {

namespace {

// The Gaussian sigma a script may ask for; beyond it the blur would reach
// past any canvas anyway.
constexpr double kMaxScriptSigma = 2000.0;
constexpr double kMinScriptGamma = 0.001, kMaxScriptGamma = 1000.0;
constexpr size_t kMinVertices = 3;
// The points a blob or stroke outline may have; a curve the outline of
// which could pass it draws nothing. Its estimate: a point every ten pixels
// of a length up to four times that of the lines between the vertices, and
// a few points a piece.
constexpr double kMaxCurvePoints = 1 << 22;
constexpr double kCurveLengthFactor = 4;
constexpr double kCurvePointsPerPixel = 0.1;
constexpr double kCurvePointsPerPiece = 16;
constexpr char kNoFilePermission[] = "file access is not permitted: turn on the script I/O permission";
constexpr char kSaveFailed[] = "the file cannot be written";
constexpr char kBadPath[] = "the path is not a file name";

CMangaScriptBuffer& Buffer()
{
    return GetScriptBuffer();
}
CImageTile32* Image(const TScriptArgs& a, int i)
{
    return Buffer().GetImage32(a.Int(i));
}

int PushColour(lua_State* L, TBpp32 c)
{
    for (int shift : {16, 8, 0, 24}) lua_pushinteger(L, (c >> shift) & 255);
    return 4;
}

TShapeFillParam FillParam()
{
    TShapeFillParam param;
    param.antialiasedEnds = param.subSampled = Buffer().antialias;
    return param;
}

// Opaque colour r, g, b at parameter i, the fill's opacity after it.
void FillShape(CImageTile32& image, const CShape& shape, const TScriptArgs& a, int i, bool nonZero)
{
    const TBpp32 colour = 0xFF000000u | (a.Colour(i) & 0x00FFFFFFu);
    TShapeFillParam param = FillParam();
    if (nonZero)
        FillShapePolygon32NonZero(image, shape, colour, a.Byte(i + 3), param, ScriptCancelProgress());
    else
        FillShapePolygon32(image, shape, colour, a.Byte(i + 3), param, ScriptCancelProgress());
}

int kel_img32_copy(lua_State* L)
{
    const TScriptArgs a(L, 2);
    CImageTile32* dst = Image(a, 0);
    CImageTile32* src = Image(a, 1);
    if (dst && src && !CopyScriptImage(*dst, *src)) return ScriptImagesFull(L);
    return 0;
}

int kel_img32_resize(lua_State* L)
{
    const TScriptArgs a(L, 3);
    CImageTile32* image = Image(a, 0);
    if (image && !ResizeScriptImage(*image, a.Int(1), a.Int(2))) return ScriptImagesFull(L);
    return 0;
}

int kel_img32_size(lua_State* L)
{
    const CImageTile32* image = Image(TScriptArgs(L, 1), 0);
    if (!image) return 0;
    lua_pushinteger(L, image->width);
    lua_pushinteger(L, image->height);
    return 2;
}

int kel_img32_pixelget(lua_State* L)
{
    const TScriptArgs a(L, 3);
    const CImageTile32* image = Image(a, 0);
    return image ? PushColour(L, image->GetPixel(a.Int(1), a.Int(2))) : 0;
}

int kel_img32_pixelset(lua_State* L)
{
    const TScriptArgs a(L, 7);
    CImageTile32* image = Image(a, 0);
    if (!image) return 0;
    if (!RoomToWritePixel(*image, a)) return ScriptImagesFull(L);
    image->BlendPixel(a.Int(1), a.Int(2), a.Colour(3), 255);
    return 0;
}

int kel_img32_pixelcopy(lua_State* L)
{
    const TScriptArgs a(L, 7);
    CImageTile32* image = Image(a, 0);
    if (!image) return 0;
    if (!RoomToWritePixel(*image, a)) return ScriptImagesFull(L);
    image->SetPixel(a.Int(1), a.Int(2), a.Colour(3));
    return 0;
}

// Rectangle and ellipse: h, x, y, w, hgt, r, g, b, a, turned by the rotation.
template <void (CShape::*Set)(double, double, double, double, double)>
int BoxShape(lua_State* L)
{
    const TScriptArgs a(L, 9);
    CImageTile32* image = Image(a, 0);
    if (!image) return 0;
    const TScriptBox box = ScriptBoxAt(a, 1);
    double cx, cy;
    ScriptShapeCentre(box.x, box.y, box.w, box.h, cx, cy);
    if (!RoomToDrawBox(*image, cx, cy, box.w, box.h, Buffer().rotation)) return ScriptImagesFull(L);
    CShape shape;
    (shape.*Set)(cx, cy, box.w, box.h, Buffer().rotation);
    FillShape(*image, shape, a, 5, false);
    return 0;
}

int kel_img32_polygon(lua_State* L)
{
    const TScriptArgs a(L, 5);
    CImageTile32* image = Image(a, 0);
    if (!image || Buffer().vertices.points.size() < kMinVertices) return 0;
    if (!RoomToDrawPoints(*image, Buffer().vertices.points)) return ScriptImagesFull(L);
    FillShape(*image, Buffer().vertices, a, 1, true);
    return 0;
}

// Whether the smooth curve through the points (closed or open), taken
// `sides` times along its length, stays within kMaxCurvePoints when its
// outline is built: a point every ten pixels of its length, which is at
// most a few times that of the lines between the points, and a few a
// piece.
bool CurveFits(const TPointList& points, bool closed, double sides)
{
    double length = 0;
    for (size_t i = 1; i < points.size(); ++i)
        length += std::hypot(points[i].x - points[i - 1].x, points[i].y - points[i - 1].y);
    if (closed && !points.empty())
        length += std::hypot(points.back().x - points.front().x, points.back().y - points.front().y);
    const double estimate =
        sides * (kCurveLengthFactor * length * kCurvePointsPerPixel + kCurvePointsPerPiece * points.size());
    return estimate <= kMaxCurvePoints;
}

// The smooth closed curve through the vertices; false when the slots have
// no room for it. A curve too long for its outline, or one without memory
// for it, draws nothing.
bool DrawBlob(CImageTile32& image, const TScriptArgs& a)
{
    if (!CurveFits(Buffer().vertices.points, true, 1)) return true;
    CBezierPath path;
    CShape outline;
    try {
        path.SetSmoothClosed(Buffer().vertices.points, 1.0);
        path.Flatten(outline.points);
    } catch (const std::bad_alloc&) {
        return true;
    }
    if (!RoomToDrawPoints(image, outline.points)) return false;
    FillShape(image, outline, a, 1, true);
    return true;
}

int kel_img32_blob(lua_State* L)
{
    const TScriptArgs a(L, 5);
    CImageTile32* image = Image(a, 0);
    if (!image || Buffer().vertices.points.size() < kMinVertices) return 0;
    return DrawBlob(*image, a) ? 0 : ScriptImagesFull(L);
}

// The stroke along the vertices with its profile of widths; false when
// the slots have no room for it. As DrawBlob, a stroke too long for its
// outline draws nothing.
bool DrawStroke(CImageTile32& image, const TScriptArgs& a)
{
    if (!CurveFits(Buffer().vertices.points, false, 2)) return true;
    CBezierBrush brush;
    CShape outline;
    try {
        // A repeated vertex would make a piece of no length, whose sides
        // point wherever rounding sends them and cut across the stroke.
        brush.SetSmoothOpen(WithoutRepeats(Buffer().vertices.points, false), 1.0);
        brush.BuildProfileOutline(outline.points, ClampScriptCoordinate(a.Real(5)), ClampScriptCoordinate(a.Real(6)),
                                  ClampScriptCoordinate(a.Real(7)), ClampScriptCoordinate(a.Real(8)));
    } catch (const std::bad_alloc&) {
        return true;
    }
    if (!RoomToDrawPoints(image, outline.points)) return false;
    FillShape(image, outline, a, 1, true);
    return true;
}

int kel_img32_stroke(lua_State* L)
{
    const TScriptArgs a(L, 9);
    CImageTile32* image = Image(a, 0);
    if (!image || Buffer().vertices.points.size() < 2) return 0;
    return DrawStroke(*image, a) ? 0 : ScriptImagesFull(L);
}

int kel_img32_gaussblur(lua_State* L)
{
    const TScriptArgs a(L, 3);
    CImageTile32* dst = Image(a, 0);
    const CImageTile32* src = Image(a, 1);
    const double sigma = a.Real(2);
    // The kernel reads and writes images of one size.
    if (!dst || !src || dst->width != src->width || dst->height != src->height || !(sigma > 0)) return 0;
    if (!RoomToWriteAll(*dst)) return ScriptImagesFull(L);
    TFilterArea area;
    area.rect.Set(0, 0, dst->width, dst->height);
    area.progress = ScriptCancelProgress();
    GaussBlur32(area, *src, *dst, std::min(sigma, kMaxScriptSigma));
    return 0;
}

int kel_img32_level(lua_State* L)
{
    const TScriptArgs a(L, 6);
    CImageTile32* image = Image(a, 0);
    if (!image) return 0;
    if (!RoomToWriteAll(*image)) return ScriptImagesFull(L);
    TFilterLevelParam param;
    param.inLow = a.Int(1);
    param.inHigh = a.Int(2);
    param.outLow = a.Int(3);
    param.outHigh = a.Int(4);
    const double gamma = a.Real(5);
    param.gamma = std::isnan(gamma) ? 1.0 : std::clamp(gamma, kMinScriptGamma, kMaxScriptGamma);
    TFilterArea area;
    area.rect.Set(0, 0, image->width, image->height);
    area.progress = ScriptCancelProgress();
    FilterLevel32(area, *image, param, param, param);
    return 0;
}

// Bitwise operations by word; any other word is OR.
int PixelOpOf(const std::string& word)
{
    if (word == "and") return 0;
    if (word == "xor") return 2;
    if (word == "not") return 3;
    return 1;
}

int kel_img32_filter_(lua_State* L)
{
    const TScriptArgs a(L, 6);
    CImageTile32* image = Image(a, 0);
    if (!image) return 0;
    if (!RoomToWriteAll(*image)) return ScriptImagesFull(L);
    const int op = PixelOpOf(a.Text(1));
    const TBpp32 colour = a.Colour(2);
    for (int32_t row = 0; row < image->gridRows && !PollScriptCancel(); ++row) {
        for (int32_t column = 0; column < image->gridColumns; ++column) {
            CImage32* tile = image->GetTile(column, row);
            if (!tile) return 0;
            tile->ApplyPixelOp(op, colour);
        }
    }
    return 0;
}

int kel_img32_filter(lua_State* L)
{
    Image(TScriptArgs(L, 10), 0);
    return 0;
}

int kel_img32_fill(lua_State* L)
{
    const TScriptArgs a(L, 5);
    CImageTile32* image = Image(a, 0);
    if (!image) return 0;
    if (!RoomToWriteAll(*image)) return ScriptImagesFull(L);
    // Tile row by tile row, as CImageTile::Fill, until the run is cancelled.
    const TBpp32 colour = a.Colour(1);
    for (int32_t row = 0; row < image->gridRows && !PollScriptCancel(); ++row) {
        for (int32_t column = 0; column < image->gridColumns; ++column) {
            CImage32* tile = image->GetTile(column, row);
            if (!tile) return 0;
            tile->Fill(colour);
        }
    }
    return 0;
}

int kel_img32_fit(lua_State* L)
{
    const TScriptArgs a(L, 2);
    CImageTile32* dst = Image(a, 0);
    const CImageTile32* src = Image(a, 1);
    if (!dst || !src) return 0;
    if (!RoomToWriteAll(*dst)) return ScriptImagesFull(L);
    CImageTile32 copy;
    if (!(src = SourceForBlit(*dst, *src, copy))) return 0;
    ForEachBandOfRows(dst->height, 0, dst->height, [&](int32_t y, int32_t rows) {
        ResampleFromTileRect(*dst, *src, 0, y, dst->width, rows, kResampleArea, TProgressProc());
    });
    return 0;
}

// The 32-bit images for the shared blit functions.
struct TImage32Blits {
    using TTile = CImageTile32;
    static TTile* Image(const TScriptArgs& a, int i) { return vorn::Image(a, i); }
    static TBltDesc& Desc() { return Buffer().blt32; }
    static constexpr auto BlendScaled = BlendTileScaled32;
};

int kel_img32_bltmode_copy(lua_State*)
{
    Buffer().blt32.mode = kBlitCopy;
    return 0;
}

template <uint8_t Mode>
int SetBlitMode32(lua_State* L)
{
    Buffer().blt32.mode = Mode;
    Buffer().blt32.opacity = TScriptArgs(L, 1).Byte(0);
    return 0;
}

// The saves answer true, or false and why.
int SaveResult(lua_State* L, bool saved, const char* why)
{
    lua_pushboolean(L, saved);
    if (saved) return 1;
    lua_pushstring(L, why);
    return 2;
}

template <bool (*Save)(const CImageTile32&, const std::string&)>
int SaveImage(lua_State* L)
{
    const TScriptArgs a(L, 2);
    const CImageTile32* image = Image(a, 0);
    if (!image) return 0;
    if (!ScriptMayUseFiles()) return SaveResult(L, false, kNoFilePermission);
    const std::string path = a.Text(1);
    // A zero byte would cut the path short and name another file.
    if (path.empty() || path.find('\0') != std::string::npos) return SaveResult(L, false, kBadPath);
    return SaveResult(L, Save(*image, path), kSaveFailed);
}

bool SaveBitmap(const CImageTile32& image, const std::string& path)
{
    return SaveBmpTile32(image, path, ScriptCancelProgress());
}

bool SavePng(const CImageTile32& image, const std::string& path)
{
    return SavePngTile32Rgb(path, image, ScriptCancelProgress());
}

}  // namespace

const TScriptFunctionList& Image32ScriptFunctions()
{
    static const TScriptFunctionList list = {
        {"kel_img32_copy", kel_img32_copy},
        {"kel_img32_resize", kel_img32_resize},
        {"kel_img32_size", kel_img32_size},
        {"kel_img32_pixelget", kel_img32_pixelget},
        {"kel_img32_pixelset", kel_img32_pixelset},
        {"kel_img32_pixelcopy", kel_img32_pixelcopy},
        {"kel_img32_rect", BoxShape<&CShape::SetRect>},
        {"kel_img32_ellipse", BoxShape<&CShape::SetEllipse>},
        {"kel_img32_gaussblur", kel_img32_gaussblur},
        {"kel_img32_level", kel_img32_level},
        {"kel_img32_polygon", kel_img32_polygon},
        {"kel_img32_blob", kel_img32_blob},
        {"kel_img32_stroke", kel_img32_stroke},
        {"kel_img32_filter", kel_img32_filter},
        {"kel_img32_filter_", kel_img32_filter_},
        {"kel_img32_fit", kel_img32_fit},
        {"kel_img32_fill", kel_img32_fill},
        {"kel_img32_blt", ScriptBlit<TImage32Blits>},
        {"kel_img32_blt_", ScriptBlitWhole<TImage32Blits>},
        {"kel_img32_bltstr", ScriptStretch<TImage32Blits>},
        {"kel_img32_bltstr_", ScriptStretchWhole<TImage32Blits>},
        {"kel_img32_bltmode_copy", kel_img32_bltmode_copy},
        {"kel_img32_bltmode_normal", SetBlitMode32<kBlitOver>},
        {"kel_img32_bltmode_add", SetBlitMode32<kBlitAddByAlpha>},
        {"kel_img32_bltmode_mul", SetBlitMode32<kBlitMultiplyByAlpha>},
        {"kel_img32_bm_copy", kel_img32_bltmode_copy},
        {"kel_img32_bm_normal", SetBlitMode32<kBlitOver>},
        {"kel_img32_bm_add", SetBlitMode32<kBlitAddByAlpha>},
        {"kel_img32_bm_mul", SetBlitMode32<kBlitMultiplyByAlpha>},
        {"kel_img32_save_bitmap", SaveImage<SaveBitmap>},
        {"kel_img32_save_png", SaveImage<SavePng>},
    };
    return list;
}

}  // namespace vorn
