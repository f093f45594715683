// Vector object drawing: a 2000 x 2000 polygon object with 1, 4 and 32
// gradient entries and with one bilinear texture entry; a 40-line text
// balloon rendered in 32 and 1 bit, and two characters 8000 pixels high; a
// page of 200 objects of mixed kinds drawn into a 1920 x 1080 view at zoom
// 0.25. Side by side in the same run:
// the antialiased fill of a 2000 x 2000 star object against pixman's
// rasterised triangles composited over the same image, and against
// FreeType's outline rasteriser (coverage only, no compositing).
#include <benchmark/benchmark.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H
#include <pixman.h>

#include <cmath>
#include <memory>
#include <vector>

#include "foundation/image32.h"
#include "foundation/numeric.h"
#include "vector/manga_vector.h"
#include "bench_require.h"

namespace vorn {
namespace {

constexpr int kSide = 2000;
constexpr int kStarPoints = 10;  // five outer and five inner corners

// A five-pointed star filling the 2000 x 2000 image, centre first excluded.
TPointList Star()
{
    TPointList p;
    for (int i = 0; i < kStarPoints; ++i) {
        const double a = -kPi / 2 + i * kPi / 5;
        const double r = (i % 2 ? 0.38 : 0.98) * kSide / 2;
        p.push_back({kSide / 2 + r * std::cos(a), kSide / 2 + r * std::sin(a)});
    }
    return p;
}

void BM_PolygonGradients(benchmark::State& state)
{
    CMangaVector object;
    object.SetPolygon(Star(), false, 1);
    object.prop.antialias = true;
    for (int i = 0; i < state.range(0); ++i)
        object.filler.AddGradient(0, i * 10, 0xFF0000FF, kSide, kSide - i * 10, 0x80FF8000, i % 3, i % 3, i % 2);
    CImage32 target(kSide, kSide);
    target.Fill(0xFFFFFFFF);
    TVectorDrawParam param;
    for (auto _ : state) object.Draw(target, param);
    state.SetItemsProcessed(state.iterations() * kSide * kSide);
}
BENCHMARK(BM_PolygonGradients)->Arg(1)->Arg(4)->Arg(32)->Unit(benchmark::kMillisecond);

void BM_PolygonBilinearTexture(benchmark::State& state)
{
    CMangaVector object;
    object.SetPolygon(Star(), false, 1);
    object.prop.antialias = true;
    CFillerInfo* entry = object.filler.AddEntry();
    entry->kind = CFillerInfo::kTexture;
    BenchRequire(entry->texture.texture.Create(256, 256));
    for (int y = 0; y < 256; ++y) {
        for (int x = 0; x < 256; ++x) entry->texture.texture.SetPixel(x, y, 0xFF000000u | (x << 16) | (y << 8) | 0x40);
    }
    entry->texture.RebuildLevels();
    CImage32 target(kSide, kSide);
    target.Fill(0xFFFFFFFF);
    TVectorDrawParam param;
    param.scaleX = param.scaleY = 0.99;  // between two levels: bilinear
    for (auto _ : state) object.Draw(target, param);
    state.SetItemsProcessed(state.iterations() * kSide * kSide);
}
BENCHMARK(BM_PolygonBilinearTexture)->Unit(benchmark::kMillisecond);

// The solid antialiased star: ours, pixman's and FreeType's.
void BM_StarOurs(benchmark::State& state)
{
    CMangaVector object;
    object.SetPolygon(Star(), false, 1);
    object.prop.antialias = true;
    object.prop.color = 0xFF204080;
    CImage32 target(kSide, kSide);
    target.Fill(0xFFFFFFFF);
    TVectorDrawParam param;
    for (auto _ : state) object.Draw(target, param);
}
BENCHMARK(BM_StarOurs)->Unit(benchmark::kMillisecond);

pixman_fixed_t Fixed(double v) { return pixman_double_to_fixed(v); }

void BM_StarPixmanTriangles(benchmark::State& state)
{
    // The star is star-shaped about its centre: a fan of triangles covers it
    // exactly; pixman gathers them in one a8 mask before compositing.
    const TPointList star = Star();
    std::vector<pixman_triangle_t> fan;
    for (int i = 0; i < kStarPoints; ++i) {
        const auto& a = star[i];
        const auto& b = star[(i + 1) % kStarPoints];
        fan.push_back({{Fixed(kSide / 2), Fixed(kSide / 2)}, {Fixed(a.x), Fixed(a.y)}, {Fixed(b.x), Fixed(b.y)}});
    }
    CImage32 target(kSide, kSide);
    target.Fill(0xFFFFFFFF);
    pixman_image_t* dst = pixman_image_create_bits(PIXMAN_a8r8g8b8, kSide, kSide,
                                                   reinterpret_cast<uint32_t*>(target.pixels), kSide * 4);
    const pixman_color_t colour = {0x2020, 0x4040, 0x8080, 0xFFFF};
    pixman_image_t* src = pixman_image_create_solid_fill(&colour);
    for (auto _ : state) {
        pixman_composite_triangles(PIXMAN_OP_OVER, src, dst, PIXMAN_a8, 0, 0, 0, 0, static_cast<int>(fan.size()),
                                   fan.data());
    }
    pixman_image_unref(src);
    pixman_image_unref(dst);
}
BENCHMARK(BM_StarPixmanTriangles)->Unit(benchmark::kMillisecond);

void BM_StarFreeTypeCoverage(benchmark::State& state)
{
    FT_Library library;
    if (FT_Init_FreeType(&library) != 0) {
        state.SkipWithError("no FreeType");
        return;
    }
    const TPointList star = Star();
    std::vector<FT_Vector> points;
    std::vector<char> tags(kStarPoints, FT_CURVE_TAG_ON);
    for (const auto& p : star) points.push_back({static_cast<FT_Pos>(p.x * 64), static_cast<FT_Pos>((kSide - p.y) * 64)});
    short end = kStarPoints - 1;
    FT_Outline outline = {};
    outline.n_contours = 1;
    outline.n_points = kStarPoints;
    outline.points = points.data();
    outline.tags = tags.data();
    outline.contours = &end;
    std::vector<unsigned char> coverage(static_cast<size_t>(kSide) * kSide);
    FT_Bitmap bitmap = {};
    bitmap.rows = kSide;
    bitmap.width = kSide;
    bitmap.pitch = kSide;
    bitmap.buffer = coverage.data();
    bitmap.num_grays = 256;
    bitmap.pixel_mode = FT_PIXEL_MODE_GRAY;
    for (auto _ : state) {
        std::fill(coverage.begin(), coverage.end(), 0);
        FT_Outline_Get_Bitmap(library, &outline, &bitmap);
    }
    FT_Done_FreeType(library);
}
BENCHMARK(BM_StarFreeTypeCoverage)->Unit(benchmark::kMillisecond);

CTextBalloon FortyLines()
{
    CTextBalloon b;
    b.faceName = "MS UI Gothic";
    b.pixelUnit = 1;
    b.size = 24;
    for (int i = 0; i < 40; ++i) b.lines.push_back("吹き出しのテキスト Balloon text line " + std::to_string(i));
    return b;
}

void BM_Balloon32(benchmark::State& state)
{
    const CTextBalloon b = FortyLines();
    CImage32 picture;
    for (auto _ : state) b.Render32(picture, 600);
}
BENCHMARK(BM_Balloon32)->Unit(benchmark::kMillisecond);

void BM_Balloon1(benchmark::State& state)
{
    const CTextBalloon b = FortyLines();
    CImage1 picture;
    for (auto _ : state) b.Render1(picture, 600);
}
BENCHMARK(BM_Balloon1)->Unit(benchmark::kMillisecond);

// A copy of a text object of forty lines within its document, as the undo
// step of its layer, a duplicate or a paste makes it: the picture is copied,
// not drawn again.
void BM_CopyTextObject(benchmark::State& state)
{
    TCanvasInfo doc;
    CMangaVector text;
    text.SetDocument(&doc);
    text.MakeText("text");
    text.prop.antialias = true;
    text.balloon.Assign(FortyLines());
    BenchRequire(text.RenderText(text.balloon));
    for (auto _ : state) {
        CMangaVector copy;
        BenchRequire(copy.Assign(text, &doc));
    }
}
BENCHMARK(BM_CopyTextObject)->Unit(benchmark::kMillisecond);

// Two characters 8000 pixels high: glyphs far beyond what the glyph cache
// keeps, so each is rendered every time it is drawn. Measured on the
// 8-core build machine (Release, median of 3): 7.7 s when measuring a
// glyph rendered it too, 2.7 s since measuring loads its outline only.
void BM_BalloonHugeGlyphs(benchmark::State& state)
{
    CTextBalloon b;
    b.faceName = "MS UI Gothic";
    b.pixelUnit = 1;
    b.size = 8000;
    b.lines = {"吹き"};
    CImage32 picture;
    for (auto _ : state) b.Render32(picture, 600);
}
BENCHMARK(BM_BalloonHugeGlyphs)->Unit(benchmark::kMillisecond);

// An A4 page at 600 dpi with 200 objects of every drawable kind spread over
// it, drawn into a full-HD view at zoom 0.25.
void BM_PageOf200Objects(benchmark::State& state)
{
    TCanvasInfo doc;
    doc.width = 4960;
    doc.height = 7016;
    std::vector<std::unique_ptr<CMangaVector>> objects;
    CImage32 picture(400, 300);
    picture.Fill(0xFF80C0FF);
    CTextBalloon text;
    text.pixelUnit = 1;
    text.size = 60;
    text.lines = {"吹き出し", "Balloon"};
    for (int i = 0; i < 200; ++i) {
        objects.push_back(std::make_unique<CMangaVector>());
        CMangaVector& o = *objects.back();
        o.SetDocument(&doc);
        o.prop.antialias = i % 2 == 0;
        const double x = (i % 10) * 480 + 40, y = (i / 10) * 340 + 40;
        switch (i % 8) {
        case 0: o.SetRect(x, y, 400, 280); break;
        case 1: o.SetEllipse(x, y, 400, 280); break;
        case 2: o.SetPolygon({{x, y}, {x + 400, y + 40}, {x + 200, y + 280}}, i % 3 == 0, 1); break;
        case 3: o.SetLine({{x, y}, {x + 200, y + 280}, {x + 400, y}}, false, 1, 12); break;
        case 4: o.SetFrame({{x, y}, {x + 400, y}, {x + 400, y + 280}, {x, y + 280}}, 16); break;
        case 5: {
            std::vector<CStrokePoint> points;
            for (int k = 0; k <= 12; ++k) points.push_back({x + k * 33.0, y + 140 + 100 * std::sin(k * 0.5), k / 12.0});
            o.SetStroke(points, 20, 0.2, true);
            break;
        }
        case 6:
            o.SetImage32(picture, kVectorImage);
            o.SetPosition(static_cast<int32_t>(x), static_cast<int32_t>(y));
            break;
        default:
            o.MakeText("text");
            o.balloon.Assign(text);
            o.box.x = static_cast<int32_t>(x);
            o.box.y = static_cast<int32_t>(y);
            o.RenderText(o.balloon);
            break;
        }
        if (i % 5 == 0) o.filler.AddGradient(x, y, 0xFFFF0000, x + 400, y + 280, 0xFF0000FF, 0, 0, 0);
    }
    CImage32 view(1920, 1080);
    TVectorDrawParam param;
    param.scaleX = param.scaleY = 0.25;
    for (auto _ : state) {
        view.Fill(0xFFFFFFFF);
        for (auto& o : objects) o->Draw(view, param);
    }
}
BENCHMARK(BM_PageOf200Objects)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace vorn
