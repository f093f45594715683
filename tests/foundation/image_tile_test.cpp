/*
 * Exercises sparse tiled images of 32, 8 and 1 bits per pixel, whose 128 x 128 tiles read as zero
 * while absent. The tests size an image with Resize, write pixels, rows, fills, copies or masks
 * into it, and check both the pixel values and the number of tiles present, since a needless zero
 * tile looks the same when read. The samplers are compared with their weighting rule written out
 * in full. The last tests make allocation fail inside a scope and look at what is left.
 */
#include "foundation/image_tile.h"

#include <gtest/gtest.h>

#include <vector>

#include "support/failing_allocation.h"

namespace vorn {
namespace {

TEST(ImageTile, GridAndResize)
{
    CImageTile32 img;
    EXPECT_EQ(img.tileCount, 0);
    EXPECT_TRUE(img.Resize(300, 129));
    // Sizes round up to whole tiles: 300 / 128 gives 3 columns, and the single pixel row past 128
    // needs a second tile row, so 3 * 2 = 6 slots.
    EXPECT_EQ(img.gridColumns, 3);
    EXPECT_EQ(img.gridRows, 2);
    EXPECT_EQ(img.tileCount, 6);
    img.SetPixel(299, 128, 0xFF00FF00u);
    EXPECT_EQ(img.CountTiles(), 1);
    EXPECT_NE(img.PeekTile(2, 1), nullptr);
    EXPECT_TRUE(img.Resize(300, 129));  // same size: still emptied
    EXPECT_EQ(img.CountTiles(), 0);
    EXPECT_EQ(img.GetTileChecked(3, 0), nullptr);
    EXPECT_EQ(img.GetTileChecked(-1, 0), nullptr);
}

TEST(ImageTile, TilesAppearOnlyForNonZeroWrites)
{
    CImageTile32 c32;
    EXPECT_TRUE(c32.Resize(300, 300));
    c32.SetPixel(5, 5, 0);
    c32.SetPixel(-1, 5, 0xFFFFFFFFu);
    c32.SetPixel(300, 5, 0xFFFFFFFFu);
    c32.BlendPixel(10, 10, 0, 255);
    EXPECT_EQ(c32.CountTiles(), 0);
    c32.BlendPixelExisting(10, 10, 0xFFFFFFFFu, 255);  // never creates
    EXPECT_EQ(c32.CountTiles(), 0);
    c32.SetPixel(130, 5, 1);
    EXPECT_EQ(c32.CountTiles(), 1);
    EXPECT_EQ(c32.GetPixel(130, 5), 1u);
    EXPECT_EQ(c32.GetPixel(131, 5), 0u);
    c32.SetPixel(130, 5, 0);  // a zero into a present tile is written
    EXPECT_EQ(c32.GetPixel(130, 5), 0u);
    EXPECT_EQ(c32.CountTiles(), 1);
    c32.SetPixelOp(0, 0, 0xFF112233u, 255);
    EXPECT_EQ(c32.GetPixel(0, 0), 0xFF112233u);

    CImageTile8 c8;
    EXPECT_TRUE(c8.Resize(200, 200));
    c8.BlendPixel(3, 3, 0, 128);
    c8.PutPixel(3, 3, 0, 255);
    EXPECT_EQ(c8.CountTiles(), 0);
    c8.PutPixel(3, 3, 100, 255);
    // Opacity 128 mixes (128 * 200 + 127 * 100) / 255 = 38300 / 255, which truncates to 150.
    c8.BlendPixel(3, 3, 200, 128);
    EXPECT_EQ(c8.GetPixel(3, 3), (128 * 200 + 127 * 100) / 255);

    CImageTile1 c1;
    EXPECT_TRUE(c1.Resize(200, 200));
    c1.SetPixel(7, 7, 2);  // low bit 0
    c1.SetByte(8, 0, 0);
    // Opacity 127 counts as no ink in a 1-bit image; 128, used below, is the first value that sets
    // the bit.
    c1.SetPixel1(9, 9, 1, 127);
    EXPECT_EQ(c1.CountTiles(), 0);
    c1.SetPixel1(9, 9, 1, 128);
    // One byte covers the eight pixels 136 to 143. 0x81 has just its two end bits set, so 136 and
    // 143 are inked and 137 is not.
    c1.SetByte(136, 1, 0x81);
    EXPECT_EQ(c1.GetPixel(9, 9), 1);
    EXPECT_EQ(c1.GetPixel(136, 1), 1);
    EXPECT_EQ(c1.GetPixel(143, 1), 1);
    EXPECT_EQ(c1.GetPixel(137, 1), 0);
    EXPECT_EQ(c1.CountTiles(), 2);
}

TEST(ImageTile, RowTransfers)
{
    CImageTile8 img;
    EXPECT_TRUE(img.Resize(256, 256));
    std::vector<uint8_t> zeros(256, 0);
    EXPECT_FALSE(img.PutRow(zeros.data(), 0, 5, 256));
    EXPECT_EQ(img.CountTiles(), 0);

    img.SetPixel(200, 5, 9);  // tile (1, 0)
    // A span x = 0, count = 128 touches columns 0 and 1.
    EXPECT_TRUE(img.HasTilesInRowSpan(0, 5, 128));
    // The end x + count is itself tested: 0 + 127 stays in column 0, while 0 + 128 above already
    // reaches column 1.
    EXPECT_FALSE(img.HasTilesInRowSpan(0, 5, 127));
    EXPECT_FALSE(img.HasTilesInRowSpan(0, 200, 256));

    std::fill(img.rowBuffer.get(), img.rowBuffer.get() + 256, 0xAA);
    // Ten pixels are asked for, yet all 128 of column 0 are cleared, so the destination needs room
    // for full tiles. The result is false because the span meets no present tile.
    EXPECT_FALSE(img.GetRow(img.rowBuffer.get(), 0, 5, 10));
    EXPECT_EQ(img.rowBuffer[0], 0);
    EXPECT_EQ(img.rowBuffer[127], 0);
    EXPECT_EQ(img.rowBuffer[128], 0xAA);  // column 1 not in the span
    EXPECT_TRUE(img.GetRow(img.rowBuffer.get(), 0, 5, 256));
    EXPECT_EQ(img.rowBuffer[200], 9);

    // Zeros written over a present tile keep the tile.
    EXPECT_TRUE(img.PutRow(zeros.data(), 128, 5, 128));
    EXPECT_EQ(img.GetPixel(200, 5), 0);
    EXPECT_EQ(img.CountTiles(), 1);
    // Zeros written over ink leave the tile allocated; this separate pass gives the memory back
    // and returns true when it freed something.
    EXPECT_TRUE(img.ReleaseEmptyTiles());
    EXPECT_EQ(img.CountTiles(), 0);
}

TEST(ImageTile, FillsAndRelease)
{
    CImageTile32 img;
    EXPECT_TRUE(img.Resize(300, 200));
    TSpanOp32 fill;
    fill.color = 0;
    // The result says that the rectangle meets the image, not that pixels changed: a zero fill
    // succeeds without making tiles, while a rectangle starting at x = 300, one past the last
    // column, fails.
    EXPECT_TRUE(img.FillRect(fill, 0, 0, 300, 200));
    EXPECT_EQ(img.CountTiles(), 0);
    EXPECT_FALSE(img.FillRect(fill, 300, 0, 5, 5));
    fill.color = 0x00FF0000u;  // colour without alpha: empty to the release test
    img.FillRect(fill, 260, 150, 100, 100);
    EXPECT_EQ(img.CountTiles(), 1);
    EXPECT_EQ(img.GetPixel(299, 199), 0x00FF0000u);
    EXPECT_FALSE(img.ReleaseEmptyTilesInRect(0, 0, 100, 100));
    // One pixel is enough to select a whole tile: (260, 160) falls in tile (2, 1), whose colour is
    // lost because its alpha is 0.
    EXPECT_TRUE(img.ReleaseEmptyTilesInRect(260, 160, 1, 1));
    EXPECT_EQ(img.CountTiles(), 0);

    // Unlike FillRect with a zero colour, Fill allocates the full 3 x 2 grid even for 0.
    EXPECT_TRUE(img.Fill(0));
    EXPECT_EQ(img.CountTiles(), 6);
    // The distance is in tiles and clipped to the grid: 1 around (0, 0) leaves columns 0 to 1 and
    // rows 0 to 1.
    EXPECT_EQ(img.CountTilesNear(0, 0, 1), 4);
    EXPECT_EQ(img.CountTilesNear(2, 1, 5), 6);

    CImageTile8 c8;
    EXPECT_TRUE(c8.Resize(200, 200));
    TSpanOp op8;
    op8.value = 7;
    EXPECT_TRUE(c8.SpanFillRect(op8, 120, 0, 10, 1));
    EXPECT_EQ(c8.CountTiles(), 2);
    EXPECT_EQ(c8.GetPixel(129, 0), 7);

    CImageTile1 c1;
    EXPECT_TRUE(c1.Resize(200, 200));
    TSpanOp op1;
    op1.value = 1;
    EXPECT_TRUE(c1.FillRect1(op1, 130, 130, 3, 3));
    EXPECT_EQ(c1.CountTiles(), 1);
    EXPECT_EQ(c1.GetPixel(132, 132), 1);
    EXPECT_EQ(c1.GetPixel(133, 132), 0);
}

TEST(ImageTile, Bounds)
{
    CImageTile8 img;
    EXPECT_TRUE(img.Resize(300, 300));
    EXPECT_EQ(img.GetTileBounds(), NRECT());
    // Without tiles the content bounds are the default rectangle. A present zero tile gives 1 x 1
    // at the origin instead, which must not be taken for ink there.
    EXPECT_EQ(img.GetOpaqueBounds8(), NRECT());
    img.GetTile(1, 0);
    // Tile bounds come out one larger than the tile, 129 for 128, and are not clipped: tile (2, 2)
    // below reaches 256 + 129 = 385 in a 300 pixel image.
    EXPECT_EQ(img.GetTileBounds(), NRECT(128, 0, 129, 129));
    EXPECT_EQ(img.GetOpaqueBounds8(), NRECT(0, 0, 1, 1));  // present but all zero
    img.FreeAllTiles();
    img.GetTile(2, 2);
    EXPECT_EQ(img.GetTileBounds(), NRECT(256, 256, 129, 129));
    img.FreeAllTiles();
    img.SetPixel(5, 7, 1);
    EXPECT_EQ(img.GetOpaqueBounds8(), NRECT(5, 7, 1, 1));
    img.SetPixel(140, 3, 1);
    // Both end pixels count: 140 - 5 + 1 = 136 wide and 7 - 3 + 1 = 5 high.
    EXPECT_EQ(img.GetOpaqueBounds8(), NRECT(5, 3, 136, 5));
}

TEST(ImageTile, ContentBoundsOfEveryDepth)
{
    CImageTile32 img32;
    EXPECT_TRUE(img32.Resize(300, 200));
    img32.SetPixel(5, 7, 0x00FFFFFFu);  // transparent, but its colour bits count
    EXPECT_EQ(img32.GetOpaqueBounds32(), NRECT(5, 7, 1, 1));
    img32.SetPixel(290, 150, 0xFF000000u);
    EXPECT_EQ(img32.GetOpaqueBounds32(), NRECT(5, 7, 286, 144));

    CImageTile1 img1;
    EXPECT_TRUE(img1.Resize(200, 130));
    img1.SetPixel(199, 129, 1);
    img1.SetPixel(130, 2, 1);
    EXPECT_EQ(img1.GetOpaqueBounds1(), NRECT(130, 2, 70, 128));
    // Bits of an edge tile beyond the image are not content.
    img1.SetPixel(199, 129, 0);
    // Byte 15 of a tile row holds its pixels 120 to 127, here x = 248 to 255, past the width of
    // 200. SetPixel would drop such positions, so the bits go straight into the tile.
    CImageTile1::TileRow(img1.PeekTile(1, 1), 129)[15] = 0xFF;
    EXPECT_EQ(img1.GetOpaqueBounds1(), NRECT(130, 2, 1, 1));
}

TEST(ImageTile, Copies)
{
    CImageTile32 src;
    EXPECT_TRUE(src.Resize(384, 128));
    src.SetPixel(10, 10, 0xFF0000FFu);
    src.SetPixel(300, 20, 0xFF00FF00u);  // last column
    CImageTile32 copy;
    EXPECT_TRUE(copy.CopyFrom(src));
    EXPECT_EQ(copy.width, 384);
    EXPECT_EQ(copy.CountTiles(), 2);
    EXPECT_EQ(copy.GetPixel(300, 20), 0xFF00FF00u);
    // A copy into an image of the same size that holds other tiles: what the
    // source lacks goes, what both hold is the source's, pixel for pixel.
    CImageTile32 reused;
    ASSERT_TRUE(reused.Resize(384, 128));
    ASSERT_TRUE(reused.Fill(0x80402010u));
    EXPECT_TRUE(reused.CopyFrom(src));
    EXPECT_EQ(reused.CountTiles(), 2);
    for (int y = 0; y < 128; ++y)
        for (int x = 0; x < 384; ++x) ASSERT_EQ(reused.GetPixel(x, y), src.GetPixel(x, y)) << x << "," << y;

    CImageTile32 moved;
    EXPECT_TRUE(moved.Resize(384, 128));
    moved.SetPixel(0, 0, 5);
    // Shifted by 128, pixel 10 lands on 138 and pixel 300 on 428, beyond the width of 384, so one
    // tile arrives. The target's own tile (0, 0) goes too, though the shifted source does not
    // reach it.
    EXPECT_TRUE(moved.CopyTilesAt(src, 128, 0));
    EXPECT_EQ(moved.CountTiles(), 1);
    EXPECT_EQ(moved.GetPixel(0, 0), 0u);
    EXPECT_EQ(moved.GetPixel(138, 10), 0xFF0000FFu);
}

TEST(ImageTile, MaskInto1Bit)
{
    CImageTile8 mask;
    EXPECT_TRUE(mask.Resize(256, 256));
    CImageTile1 target;
    EXPECT_TRUE(target.Resize(256, 256));
    target.SetPixel(3, 3, 1);
    TBltDesc8 desc;
    desc.mode = kBlitSubtract;  // 7: clear where inked
    // A mask without tiles has no ink, so the target keeps its pixel, but the call still reports
    // true because the two images overlap.
    EXPECT_TRUE(target.CompositeMask(desc, 0, 0, mask));
    EXPECT_EQ(target.GetPixel(3, 3), 1);
    EXPECT_EQ(target.CountTiles(), 1);

    mask.SetPixel(3, 3, 200);
    // Ink starts at 128: the first of these neighbours marks the target, the second does not.
    mask.SetPixel(200, 4, 128);
    mask.SetPixel(201, 4, 127);
    EXPECT_TRUE(target.CompositeMask(desc, 0, 0, mask));
    EXPECT_EQ(target.GetPixel(3, 3), 0);
    desc.mode = kBlitOr;
    EXPECT_TRUE(target.CompositeMask(desc, 0, 0, mask));
    EXPECT_EQ(target.GetPixel(200, 4), 1);
    EXPECT_EQ(target.GetPixel(201, 4), 0);
    EXPECT_FALSE(target.CompositeMask(desc, 300, 0, mask));
}

TEST(ImageTile, Samplers)
{
    CImageTile8 c8;
    EXPECT_TRUE(c8.Resize(4, 4));
    c8.SetPixel(1, 1, 255);
    uint8_t v = 0;
    SampleBilinear8(c8, 1 << 16, 1 << 16, v);
    EXPECT_EQ(v, 255);
    // Positions are 16.16 fixed point. The fraction 0x8000 becomes 128 of 255, which leaves the
    // inked pixel a weight of 127.
    SampleBilinear8(c8, (1 << 16) + 0x8000, 1 << 16, v);  // half way to an empty pixel
    EXPECT_EQ(v, 255 * 127 / 255);
    SampleBilinear8(c8, 5 << 16, 0, v);
    EXPECT_EQ(v, 0);

    CImageTile32 c32;
    EXPECT_TRUE(c32.Resize(4, 4));
    c32.SetPixel(0, 0, 0xFFFF0000u);
    c32.SetPixel(1, 0, 0x000000FFu);  // transparent blue adds no colour
    TBpp32 c = 1;
    // Colours are weighted by alpha: red counts with 127 * 255 and blue with 0, so the result
    // stays pure red while its alpha drops to 127.
    SampleBilinear32(c32, 0x8000, 0, c);
    EXPECT_EQ(RedOf(c), 255);
    EXPECT_EQ(BlueOf(c), 0);
    EXPECT_EQ(AlphaOf(c), (255 * ((255 * 127) / 255)) / 255);
    SampleBilinear32(c32, 3 << 16, 3 << 16, c);
    EXPECT_EQ(c, 0u);

    // Random colours at random fractions against the rule with its three
    // divisions: the channel sums divided by the alpha-weighted sum. Besides
    // noise, 3 x 3 patches of opaque, translucent and invisible colours, which
    // the sampler mixes by shortcuts.
    CImageTile32 noise, patches;
    EXPECT_TRUE(noise.Resize(16, 16));
    EXPECT_TRUE(patches.Resize(16, 16));
    uint32_t seed = 12345;
    auto next = [&seed] { return seed = seed * 1664525u + 1013904223u; };
    const TBpp32 palette[] = {0xFF000000u | next(), 0xFF000000u | next(), 0x00FFFFFFu, 0x80102030u};
    TBpp32 patch[6][6];
    for (auto& row : patch)
        for (TBpp32& colour : row) colour = palette[next() % 4];
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x) noise.SetPixel(x, y, next()), patches.SetPixel(x, y, patch[y / 3][x / 3]);
    for (int i = 0; i < 40000; ++i) {
        const CImageTile32& image = i % 2 ? patches : noise;
        // Staying below 15 keeps the right and lower neighbours, at most pixel 15, inside the 16 x
        // 16 image.
        const int32_t u = static_cast<int32_t>(next() % (15 << 16)), v = static_cast<int32_t>(next() % (15 << 16));
        const uint32_t fx = (u >> 8) & 255, fy = (v >> 8) & 255;
        const uint32_t w00 = (255 - fy) * (255 - fx) / 255, w10 = fx * (255 - fy) / 255, w01 = fy * (255 - fx) / 255;
        // The last weight is the remainder, so the four sum to 255 despite truncation: fx = fy =
        // 128 gives 63, 63, 63 and 66.
        const uint32_t w[4] = {w00, w10, w01, 255 - w00 - w10 - w01};
        const TBpp32 p[4] = {image.GetPixel(u >> 16, v >> 16), image.GetPixel((u >> 16) + 1, v >> 16),
                             image.GetPixel(u >> 16, (v >> 16) + 1), image.GetPixel((u >> 16) + 1, (v >> 16) + 1)};
        uint32_t a = 0, r = 0, g = 0, b = 0;
        for (int k = 0; k < 4; ++k) {
            const uint32_t aw = AlphaOf(p[k]) * w[k];
            a += aw;
            r += RedOf(p[k]) * aw;
            g += GreenOf(p[k]) * aw;
            b += BlueOf(p[k]) * aw;
        }
        // A zero alpha sum has no colour to divide out, so the pixel is 0.
        const TBpp32 expected = a ? MakeArgb(a / 255, r / a, g / a, b / a) : 0;
        SampleBilinear32(image, u, v, c);
        ASSERT_EQ(c, expected) << i << ": " << u << "," << v;
    }

    // 8 bits over several tiles, inside and across tile edges, against the
    // weighted sum of the four pixels read one by one.
    CImageTile8 ink;
    EXPECT_TRUE(ink.Resize(300, 140));
    // Columns from 200 on stay unwritten. The third tile column, from x = 256, is therefore
    // absent, and samples also cross from a present tile to a missing one.
    for (int y = 0; y < 140; ++y)
        for (int x = 0; x < 300; ++x)
            if (x < 200) ink.SetPixel(x, y, static_cast<uint8_t>(next()));
    for (int i = 0; i < 20000; ++i) {
        // Positions start half a pixel before the image and end half a pixel past it: -0x8000
        // gives x = -1 with fraction 128, and pixels outside count as 0.
        const int32_t u = static_cast<int32_t>(next() % (301 << 16)) - 0x8000;
        const int32_t w = static_cast<int32_t>(next() % (141 << 16)) - 0x8000;
        const int32_t x = u >> 16, y = w >> 16;
        const uint32_t fx = (u >> 8) & 255, fy = (w >> 8) & 255;
        const uint32_t w00 = (255 - fy) * (255 - fx) / 255, w10 = fx * (255 - fy) / 255, w01 = fy * (255 - fx) / 255;
        const uint32_t sum = w00 * ink.GetPixel(x, y) + w10 * ink.GetPixel(x + 1, y) + w01 * ink.GetPixel(x, y + 1) +
                             (255 - w00 - w10 - w01) * ink.GetPixel(x + 1, y + 1);
        SampleBilinear8(ink, u, w, v);
        ASSERT_EQ(v, sum / 255) << u << "," << w;
    }

    // The row sampler gives the single sampler's colours, and 0 for a
    // position beyond the 32-bit range.
    TBpp32 row[8];
    SampleBilinearRow32(patches, 3 << 16, 5 << 16, 0x9000, 0x4000, 8, row);
    for (int i = 0; i < 8; ++i) {
        SampleBilinear32(patches, (3 << 16) + i * 0x9000, (5 << 16) + i * 0x4000, c);
        EXPECT_EQ(row[i], c) << i;
    }
    const int64_t below = int64_t{INT32_MIN} - 1;
    // The start lies one below the 32-bit range, and the step (1 << 16) - below brings the second
    // pixel to row 1 exactly, so both have to be carried in 64 bits.
    SampleBilinearRow32(patches, 2 << 16, below, 0, (1 << 16) - below, 2, row);
    EXPECT_EQ(row[0], 0u);
    SampleBilinear32(patches, 2 << 16, 1 << 16, c);
    EXPECT_EQ(row[1], c);

    CImageTile1 c1;
    EXPECT_TRUE(c1.Resize(4, 4));
    c1.SetPixel(2, 3, 1);
    SampleNearest1(c1, (2 << 16) + 0xFFFF, 3 << 16, v);
    EXPECT_EQ(v, 1);
    SampleNearest1(c1, -1, 3 << 16, v);
    EXPECT_EQ(v, 0);
}

// Without memory for a tile every writer reports false (the pixel setters
// just skip) and nothing reaches the image.
TEST(ImageTile, TileAllocationFailureWritesNothing)
{
    // The sources are filled before memory runs out, since they need storage of their own.
    CImageTile32 source;
    EXPECT_TRUE(source.Resize(300, 300));
    source.SetPixel(5, 5, 0xFF102030u);
    CImageTile32 image;
    ASSERT_TRUE(image.Resize(300, 300));
    std::vector<TBpp32> row(3 * 128, 0xFF000000u);
    TSpanOp32 fill;
    fill.color = 0xFF00FF00u;
    CImage32 plain(300, 300);
    plain.Fill(0xFF0000FFu);
    {
        CFailingAllocation exhausted;
        image.SetPixel(10, 10, 0xFF000000u);
        image.BlendPixel(10, 10, 0xFF000000u, 255);
        EXPECT_FALSE(image.PutRow(row.data(), 0, 3, 300));
        EXPECT_FALSE(image.StoreRow(row.data(), 0, 3, 300));
        EXPECT_FALSE(image.FillRect(fill, 0, 0, 300, 300));
        EXPECT_FALSE(image.Fill(0));
        EXPECT_FALSE(image.BlendTile(TBltDesc(), 0, 0, source));
        EXPECT_FALSE(image.BlendImage(TBltDesc(), 0, 0, plain));
        EXPECT_FALSE(image.CopyTilesAt(source, 0, 0));
        EXPECT_FALSE(image.CopyFrom(source));
        EXPECT_EQ(image.GetTile(0, 0), nullptr);
    }
    EXPECT_EQ(image.CountTiles(), 0);
    EXPECT_EQ(image.width, 300);

    CImageTile1 bits;
    EXPECT_TRUE(bits.Resize(64, 64));
    TSpanOp ink;
    ink.value = 1;
    {
        CFailingAllocation exhausted;
        bits.SetByte(8, 0, 0xFF);
        EXPECT_FALSE(bits.FillRect1(ink, 0, 0, 64, 64));
    }
    EXPECT_EQ(bits.CountTiles(), 0);
}

// A grid that cannot be allocated, or that would pass 2^31 slots, leaves an
// empty 0 x 0 image on which every operation is harmless.
TEST(ImageTile, GridAllocationFailureLeavesAnEmptyImage)
{
    CImageTile8 image;
    EXPECT_TRUE(image.Resize(300, 300));
    image.SetPixel(1, 1, 9);
    // Each side would take 2^24 tiles, 2^48 slots in all. The old contents go too, as the image
    // ends up 0 x 0.
    EXPECT_FALSE(image.Resize(INT32_MAX, INT32_MAX));
    EXPECT_EQ(image.width, 0);
    EXPECT_EQ(image.gridColumns, 0);
    {
        CFailingAllocation exhausted;
        // This size needs just 8 * 8 = 64 slots, so here the allocation itself is what fails.
        EXPECT_FALSE(image.Resize(1000, 1000));
    }
    EXPECT_EQ(image.width, 0);
    EXPECT_EQ(image.tileCount, 0);
    image.SetPixel(1, 1, 9);
    EXPECT_EQ(image.GetPixel(1, 1), 0);
    image.Fill(3);
    EXPECT_EQ(image.CountTiles(), 0);
    // A failed Resize is not final: with memory back, the same object takes a size again and
    // starts empty.
    EXPECT_TRUE(image.Resize(300, 300));
    EXPECT_EQ(image.CountTiles(), 0);
}

}  // namespace
}  // namespace vorn
