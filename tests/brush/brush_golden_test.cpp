// Regression goldens: a fixed stroke of every renderer kind on every layer
// depth, drawn as the input controller draws it (live spans, then the tail,
// the stabiliser and the full redraw from the pre-stroke copy), pinned by a
// hash of the layer. With VORN_BRUSH_GOLDEN_DIR set, the test also writes one
// PNG sheet per depth there, for review by eye.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <png.h>
#include <string>
#include <vector>

#include "brush_fixture.h"
#include "foundation/noise_image.h"
#include "platform/random15.h"
#include "support/cpu_level.h"

namespace vorn {
namespace {

constexpr int kPanelW = 200, kPanelH = 120;
constexpr int kKinds[] = {kRenderPen,     kRenderEraser, kRenderWatercolor, kRenderAirbrush,
                          kRenderEdgePen, kRenderDotPen, kRenderStamp};
constexpr int kDepths[] = {32, 8, 1};
constexpr int kTailPoints = 3;
constexpr int kStabiliser = 2;

// A background of stripes on the left half, so that the eraser, the
// watercolour and the stamp have something to act on.
void PaintGround(TBrushTarget& t)
{
    for (int y = 0; y < kPanelH; ++y)
        for (int x = 0; x < kPanelW / 2; ++x) {
            const bool stripe = (x / 8 + y / 8) % 2 == 0;
            t.layer32.SetPixel(x, y, stripe ? 0xFF3070C0u : 0xFFF0D070u);
            t.layer8.SetPixel(x, y, stripe ? 180 : 40);
            t.layer1.SetPixel(x, y, stripe ? 1 : 0);
        }
}

void DrawGoldenStroke(TBrushTarget& t, int kind, int depth)
{
    CFakeTickClock clock(5000);
    SeedRandom15(1234);
    CBrushInfo brush;
    brush.type = static_cast<int8_t>(kind <= kRenderEdgePen ? kind : kRenderPen);
    brush.SetSizeAndPressure(18, 1, kind == kRenderAirbrush || kind == kRenderWatercolor, 0.2);
    brush.alpha = kind == kRenderAirbrush ? 0.25 : 0.9;
    brush.control = 1.5;
    brush.dotSize = 2;
    brush.stampOffsetX = -70;
    brush.stampOffsetY = 10;
    brush.softEdge = kind == kRenderEraser;
    CBrushStroke s;
    s.SetBrushInfo(&brush);
    const double xs[] = {12, 30, 52, 75, 98, 120, 140, 158, 172, 185};
    const double ys[] = {90, 60, 35, 28, 45, 75, 92, 80, 55, 30};
    const double ps[] = {0.2, 0.5, 0.8, 1.0, 0.9, 0.7, 0.6, 0.8, 0.5, 0.3};
    CMangaBrush r;
    r.kind = static_cast<int8_t>(kind);
    t.Bind(r, depth);
    TBrushDrawParam param;
    param.size = brush.GetWidth(1.0);
    param.color = 0xFF202060u;
    param.subColor = 0xFFFFE0E0u;
    NRECT rect;
    for (int i = 0; i < 10; ++i) {
        s.AddPoint(TStrokePoint{xs[i], ys[i], ps[i], 0, 0, 0, clock.Now()}, 1.0, kind == kRenderDotPen,
                   kind == kRenderDotPen);
        clock.Advance(16);
        r.DrawLatest(s, rect, param, true);
    }
    // Stroke end: the tail, the stabiliser and the redraw from the copy.
    const int n = s.GetCount();
    for (int k = 0; k < kTailPoints; ++k) s.AddPoint(s.GetPointExtrapolated(n + k), 1.0, true, false);
    StabiliseStroke(s, kStabiliser);
    ASSERT_TRUE(t.layer32.CopyFrom(t.copy32));
    ASSERT_TRUE(t.layer8.CopyFrom(t.copy8));
    ASSERT_TRUE(t.layer1.CopyFrom(t.copy1));
    t.maskA.FreeAllTiles();
    t.maskB.FreeAllTiles();
    r.DrawSegment(s, rect, param, 0, s.GetCount() - 1);
}

// FNV-1a over the layer's pixels, row by row.
uint64_t HashLayer(const TBrushTarget& t, int depth)
{
    uint64_t h = 1469598103934665603ull;
    auto mix = [&h](uint32_t v) {
        for (int b = 0; b < 4; ++b) {
            h ^= (v >> (8 * b)) & 0xFF;
            h *= 1099511628211ull;
        }
    };
    for (int y = 0; y < kPanelH; ++y)
        for (int x = 0; x < kPanelW; ++x)
            mix(depth == 32  ? t.layer32.GetPixel(x, y)
                : depth == 8 ? t.layer8.GetPixel(x, y)
                             : t.layer1.GetPixel(x, y));
    return h;
}

// The layer as it shows over a grey checker: colour by alpha, ink as black.
TBpp32 ShownPixel(const TBrushTarget& t, int depth, int x, int y)
{
    const int check = ((x / 6 + y / 6) % 2) ? 0xFF : 0xD8;
    TBpp32 ground = 0xFF000000u | check << 16 | check << 8 | check;
    if (depth == 32) {
        const TBpp32 p = t.layer32.GetPixel(x, y);
        const int a = AlphaOf(p);
        auto ch = [&](int shift) { return (((p >> shift) & 0xFF) * a + ((ground >> shift) & 0xFF) * (255 - a)) / 255; };
        return 0xFF000000u | ch(16) << 16 | ch(8) << 8 | ch(0);
    }
    const int ink = depth == 8 ? t.layer8.GetPixel(x, y) : t.layer1.GetPixel(x, y) * 255;
    const int v = check * (255 - ink) / 255;
    return 0xFF000000u | v << 16 | v << 8 | v;
}

bool WritePng(const std::string& path, int w, int h, const std::vector<TBpp32>& argb)
{
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return false;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        std::fclose(f);
        return false;
    }
    png_init_io(png, f);
    png_set_IHDR(png, info, w, h, 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    std::vector<png_byte> row(static_cast<size_t>(w) * 3);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const TBpp32 p = argb[static_cast<size_t>(y) * w + x];
            row[x * 3] = RedOf(p);
            row[x * 3 + 1] = GreenOf(p);
            row[x * 3 + 2] = BlueOf(p);
        }
        png_write_row(png, row.data());
    }
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    std::fclose(f);
    return true;
}

// Hashes by depth (rows) and kind (columns, in kKinds order).
// Hashes by depth (rows: 32, 8, 1) and kind (columns, in kKinds order). The
// sheets they were taken from are tests/brush/data/brush_golden_*.png.
const uint64_t kGoldenHashes[3][7] = {
    {0x4e88cceb096b4fa7, 0x75834d425bb9ab1b, 0x1e89021a1a88cb08, 0x56c7b651303d3a21, 0xbc48e01ec86502fe,
     0x203402b47b9b0f33, 0xae040ba551ee8d58},
    {0xf93de06d94ea1502, 0x79f2a6575bd7b9a8, 0xff389c24c83b22b6, 0x91d8cb6f37a8b3b6, 0x63ebd0f1caf8156e,
     0x3f4b90357da98483, 0xbcef07da30df8fd1},
    {0x2e96e5f5efa06743, 0x779ffc07a020a093, 0xbc3fbf02cda7b4b3, 0xfe7038b85a9572d2, 0x4a3e397038165d13,
     0x162767edcb73d8e3, 0x51970656408976f3},
};

TEST(BrushGoldens, EveryKindOnEveryDepth)
{
    ScopedCpuLevel scalar(0);  // the same pixels on every processor
    {
        CFakeTickClock clock(77);
        FillNoiseImage();
    }
    const char* dir = std::getenv("VORN_BRUSH_GOLDEN_DIR");
    for (int d = 0; d < 3; ++d) {
        const int depth = kDepths[d];
        const int sheetW = kPanelW * 7;
        std::vector<TBpp32> sheet(static_cast<size_t>(sheetW) * kPanelH);
        for (int k = 0; k < 7; ++k) {
            TBrushTarget t(kPanelW, kPanelH);
            PaintGround(t);
            DrawGoldenStroke(t, kKinds[k], depth);
            const uint64_t h = HashLayer(t, depth);
            EXPECT_EQ(h, kGoldenHashes[d][k])
                << "depth " << depth << " kind " << kKinds[k] << " hash 0x" << std::hex << h;
            for (int y = 0; y < kPanelH; ++y)
                for (int x = 0; x < kPanelW; ++x)
                    sheet[static_cast<size_t>(y) * sheetW + k * kPanelW + x] = ShownPixel(t, depth, x, y);
        }
        if (dir)
            EXPECT_TRUE(
                WritePng(std::string(dir) + "/brush_golden_" + std::to_string(depth) + ".png", sheetW, kPanelH, sheet));
    }
}

}  // namespace
}  // namespace vorn
