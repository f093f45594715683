#include "view/level_draw.h"

#include <gtest/gtest.h>

#include <random>

#include "foundation/blit_mode.h"

namespace vorn {
namespace {

// Coverage over three tiles of five, the others absent, with runs of empty,
// full and partial values.
void FillCoverage(CImageTile8& image, int w, int h)
{
    ASSERT_TRUE(image.Resize(w, h));
    std::mt19937 rng(7);
    for (int r = 0; r < image.gridRows; ++r)
        for (int c = 0; c < image.gridColumns; ++c)
            if ((r * image.gridColumns + c) % 5 < 3) image.GetTile(c, r);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            if (!image.PeekTile(x / kTileSide, y / kTileSide)) continue;
            const int run = (x / 13 + y / 7) % 3;
            image.SetPixel(x, y, static_cast<uint8_t>(run == 0 ? 0 : run == 1 ? 255 : rng()));
        }
}

void FillCanvas(CImage32& canvas, int w, int h)
{
    ASSERT_TRUE(canvas.Create(w, h));
    std::mt19937 rng(3);
    for (int i = 0; i < w * h; ++i) canvas.pixels[i] = rng() | (i % 3 ? 0xFF000000u : 0);
}

// A 1-bit layer's coverage level at its own size keeps the stretched blit's
// pixels, whole or in parts, in every mode: drawn unscaled where those rules
// are the plain ones, stretched where they are not.
TEST(DrawLevelImage, ForcedScaleAtOwnSizeKeepsTheStretchedPixels)
{
    constexpr int kW = 300, kH = 200;
    CImageTile8 image;
    FillCoverage(image, kW, kH);
    CImage32 before;
    FillCanvas(before, kW + 40, kH + 30);
    const struct {
        int x, y, width, height;
    } parts[] = {{0, 0, kW + 40, kH + 30}, {0, 37, kW + 40, 32}, {21, 130, 150, 70}};
    for (int mode = 0; mode < kBlitModeCount; ++mode) {
        for (uint32_t colour : {0xFF2040A0u, 0x80FF0000u, 0u}) {
            TBltDesc desc;
            desc.mode = static_cast<uint8_t>(mode);
            desc.opacity = 200;
            desc.paintColor = colour;
            desc.scaleBias = true;
            CImage32 stretched;
            ASSERT_TRUE(stretched.Create(before.width, before.height));
            CopyImage32At(stretched, 0, 0, before);
            DrawWholeTileImageScaled(desc, stretched, 17, 11, kW, kH, image);
            for (const auto& p : parts) {
                TDestWindow window;
                window.whole = before.Size();
                window.x = p.x;
                window.y = p.y;
                CImage32 part;
                ASSERT_TRUE(part.Create(p.width, p.height));
                CopyImage32Rect(part, 0, 0, before, p.x, p.y, p.width, p.height);
                DrawLevelImage(desc, part, window, 17 - p.x, 11 - p.y, image, 1.0, true);
                for (int y = 0; y < p.height; ++y)
                    for (int x = 0; x < p.width; ++x)
                        ASSERT_EQ(part.GetPixel(x, y), stretched.GetPixel(p.x + x, p.y + y))
                            << "mode " << mode << " colour " << std::hex << colour << std::dec << " part " << p.x
                            << "," << p.y << " at " << x << "," << y;
            }
        }
    }
}

}  // namespace
}  // namespace vorn
