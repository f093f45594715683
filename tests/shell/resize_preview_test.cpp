/*
 * Checks the resize dialog's drawing by reading single pixels. A click is turned into one of nine
 * anchor cells, and that cell is outlined in the anchor box. For the preview, RenderResizePicture
 * first scales the document and returns the picture with its two scales; DrawResizePreview then
 * needs all three to centre the picture and place the red frame of the new size.
 */
#include <gtest/gtest.h>

#include "document/manga_engine.h"
#include "shell/resize_preview.h"

namespace vorn {
namespace {

constexpr TBpp32 kRed = 0xFFFF0000u, kGrey = 0xFF808080u, kWhite = 0xFFFFFFFFu;
constexpr int kBottomRight = 8;

TEST(ResizePreviewTest, ClickPicksTheCellRowByRow)
{
    // A box of 60 has cells of 20 pixels, numbered row * 3 + column. Points outside are held to
    // the nearest cell: (70, -4) gives column 2, row 0, so 2, and (-1, 90) gives column 0, row 2,
    // so 6.
    const struct {
        int x, y, cell;
    } cases[] = {{0, 0, 0}, {25, 5, 1}, {59, 0, 2}, {0, 20, 3}, {30, 30, 4},
                 {59, 59, 8}, {70, -4, 2}, {-1, 90, 6}};
    for (const auto& c : cases) EXPECT_EQ(AnchorCellAt(c.x, c.y, 60), c.cell) << c.x << "," << c.y;
}

TEST(ResizePreviewTest, AnchorBoxOutlinesOnlyTheChosenCell)
{
    CImage32 box(60, 60);
    DrawAnchorBox(box, kBottomRight);
    EXPECT_EQ(box.GetPixel(0, 0), kWhite);
    EXPECT_EQ(box.GetPixel(50, 50), kWhite);  // inside the cell
    // Half-opaque red over white on the cell's edge, from (40, 40) to (59, 59).
    for (auto [x, y] : {std::pair{40, 40}, {59, 59}, {40, 59}, {50, 40}}) {
        // Red stays at 255 in both colours; blue falls from 255 to about half, and the tolerance
        // of 2 allows for rounding in the blend.
        const TBpp32 p = box.GetPixel(x, y);
        EXPECT_EQ(p >> 16 & 0xFF, 0xFFu) << x << "," << y;
        EXPECT_NEAR(int(p & 0xFF), 127, 2) << x << "," << y;
    }
    EXPECT_EQ(box.GetPixel(39, 40), kWhite);
}

TEST(ResizePreviewTest, FrameOfBottomRightAnchorLiesAtThePicturesBottomRight)
{
    constexpr TBpp32 kInk = 0xFF2060A0u;
    CMangaEngine document;
    EXPECT_TRUE(document.InitDocument(100, 100, kLayer32));
    CMangaLayer& layer = *document.GetActiveLayer();
    for (int y = 0; y < 100; ++y)
        for (int x = 0; x < 100; ++x) layer.image32.SetPixel(x, y, kInk);
    layer.Update();
    CImage32 picture, preview(125, 137);
    double sx = 0, sy = 0;
    // The tighter side sets the scale: 125 / 100 = 1.25 against 137 / 100 = 1.37, so the picture
    // is 125 pixels square.
    ASSERT_TRUE(RenderResizePicture(document, preview.width, preview.height, picture, sx, sy));
    ASSERT_EQ(picture.width, 125);
    ASSERT_EQ(picture.height, 125);
    EXPECT_DOUBLE_EQ(sx, 1.25);
    DrawResizePreview(preview, picture, document, sx, sy, 60, 60, kBottomRight);
    // The picture sits centred: 6 grey rows above it.
    EXPECT_EQ(preview.GetPixel(0, 5), kGrey);
    EXPECT_EQ(preview.GetPixel(0, 6), kInk);
    EXPECT_EQ(preview.GetPixel(80, 80), kInk);
    // 60 of 100 pixels from the bottom-right corner: (40, 40) scaled by 1.25
    // is (50, 56) on the preview, 75 pixels each way.
    for (auto [x, y] : {std::pair{50, 56}, {124, 130}, {50, 130}, {124, 56}, {80, 56}, {50, 100}})
        EXPECT_EQ(preview.GetPixel(x, y), kRed) << x << "," << y;
    // (80, 80) lies within the frame, which shows that it is an outline and not a filled area; the
    // other points are one pixel outside it.
    for (auto [x, y] : {std::pair{49, 56}, {50, 55}, {80, 80}, {124, 131}})
        EXPECT_NE(preview.GetPixel(x, y), kRed) << x << "," << y;
}

TEST(ResizePreviewTest, TinyDocumentStillGetsAPicture)
{
    CMangaEngine document;
    EXPECT_TRUE(document.InitDocument(1, 4000, kLayer8));
    CImage32 picture;
    double sx = 0, sy = 0;
    // Fitting the height gives 137 / 4000, which would shrink the single column to nothing. The
    // width is held at 1, and the horizontal scale is then 1 / 1 and not the vertical one.
    ASSERT_TRUE(RenderResizePicture(document, 125, 137, picture, sx, sy));
    EXPECT_EQ(picture.width, 1);
    EXPECT_EQ(picture.height, 137);
    EXPECT_DOUBLE_EQ(sx, 1.0);
}

}  // namespace
}  // namespace vorn
