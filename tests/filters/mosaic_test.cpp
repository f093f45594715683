#include "filters/mosaic.h"

#include <gtest/gtest.h>

#include "support/filter_area.h"

namespace vorn {
namespace {

TEST(Mosaic, CellsFromTheOriginAndTheShortLastCells)
{
    // 5 x 5 in cells of 2: the last column and row of cells are one pixel
    // wide and take the mean of that pixel only.
    CImageTile8 source, destination;
    EXPECT_TRUE(source.Resize(5, 5));
    EXPECT_TRUE(destination.Resize(5, 5));
    for (int y = 0; y < 5; ++y)
        for (int x = 0; x < 5; ++x) source.SetPixel(x, y, static_cast<uint8_t>(10 * x + y));
    ASSERT_TRUE(FilterMosaic8(WholeOf(5, 5), source, destination, {2, 2, kMosaicByCell}));
    EXPECT_EQ(destination.GetPixel(1, 1), (0 + 1 + 10 + 11) / 4);
    EXPECT_EQ(destination.GetPixel(4, 0), (40 + 41) / 2);
    EXPECT_EQ(destination.GetPixel(4, 4), 44);
    EXPECT_EQ(destination.GetPixel(2, 4), (24 + 34) / 2);
}

TEST(Mosaic, ColourIsWeightedByAlphaAndAlphaIsThePlainMean)
{
    CImageTile32 source, destination;
    EXPECT_TRUE(source.Resize(4, 2));
    EXPECT_TRUE(destination.Resize(4, 2));
    source.SetPixel(0, 0, 0xFFFF0000);
    source.SetPixel(3, 1, 0x00FFFFFF);  // a transparent cell stays 0
    ASSERT_TRUE(FilterMosaic32(WholeOf(4, 2), source, destination, {2, 2, kMosaicByPixel}));
    for (int y = 0; y < 2; ++y) {
        EXPECT_EQ(destination.GetPixel(1, y), 0x3FFF0000u);
        EXPECT_EQ(destination.GetPixel(3, y), 0u);
    }
}

TEST(Mosaic, SelectionByPixelOrByWholeCell)
{
    CImageTile8 source, mask;
    EXPECT_TRUE(source.Resize(20, 10));
    EXPECT_TRUE(mask.Resize(20, 10));
    for (int x = 0; x < 20; ++x) source.SetPixel(x, 0, 200);
    mask.SetPixel(3, 3, 255);  // cell 0: sum 255, mean 2
    mask.SetPixel(13, 3, 99);  // cell 1: sum 99, mean 0
    TFilterArea area = WholeOf(20, 10);
    area.mask = &mask;
    CImageTile8 byCell;
    EXPECT_TRUE(byCell.CopyFrom(source));
    ASSERT_TRUE(FilterMosaic8(area, source, byCell, {10, 10, kMosaicByCell}));
    EXPECT_EQ(byCell.GetPixel(9, 9), 20);
    EXPECT_EQ(byCell.GetPixel(0, 0), 20);
    EXPECT_EQ(byCell.GetPixel(10, 0), 200);
    EXPECT_EQ(byCell.GetPixel(10, 9), 0);

    mask.SetPixel(5, 0, 128);
    CImageTile8 byPixel;
    EXPECT_TRUE(byPixel.CopyFrom(source));
    ASSERT_TRUE(FilterMosaic8(area, source, byPixel, {10, 10, kMosaicByPixel}));
    EXPECT_EQ(byPixel.GetPixel(3, 3), 20);
    EXPECT_EQ(byPixel.GetPixel(5, 0), (128 * 20 + 127 * 200) / 255);
    EXPECT_EQ(byPixel.GetPixel(6, 0), 200);
    EXPECT_EQ(byPixel.GetPixel(13, 3), 99 * 20 / 255);
}

TEST(Mosaic, GridStartsAtTheCellBeforeTheTargetAndSizesAreHeld)
{
    // A target from 128 with cells of 10: the first cell column starts at
    // 120, so pixel 125 outside the target is part of it.
    CImageTile8 source, destination;
    EXPECT_TRUE(source.Resize(300, 3));
    EXPECT_TRUE(destination.Resize(300, 3));
    for (int x = 120; x < 130; ++x) source.SetPixel(x, 0, x == 121 ? 250 : 0);
    TFilterArea area;
    area.rect = NRECT(128, 0, 50, 1);
    ASSERT_TRUE(FilterMosaic8(area, source, destination, {10, 1, kMosaicByPixel}));
    EXPECT_EQ(destination.GetPixel(125, 0), 25);
    EXPECT_EQ(destination.GetPixel(119, 0), 0);
    // Sizes of 0 or less are one pixel, and sizes beyond the image are the
    // image.
    source.SetPixel(0, 1, 90);
    ASSERT_TRUE(FilterMosaic8(WholeOf(300, 3), source, destination, {0, -4, kMosaicByPixel}));
    EXPECT_EQ(destination.GetPixel(0, 1), 90);
    EXPECT_EQ(destination.GetPixel(121, 0), 250);
    ASSERT_TRUE(FilterMosaic8(WholeOf(300, 3), source, destination, {1 << 30, 1 << 30, kMosaicByPixel}));
    EXPECT_EQ(destination.GetPixel(299, 2), (250 + 90) / 900);
}

}  // namespace
}  // namespace vorn
