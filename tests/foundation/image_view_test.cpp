#include "foundation/image_view.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace vorn {
namespace {

// The alpha bytes of an image that started transparent: where and how
// strongly an opaque colour was painted.
std::vector<std::vector<int>> Weights(const CImage32& image)
{
    std::vector<std::vector<int>> rows;
    for (int y = 0; y < image.height; ++y) {
        std::vector<int> row;
        for (int x = 0; x < image.width; ++x) row.push_back(AlphaOf(image.GetPixel(x, y)));
        rows.push_back(row);
    }
    return rows;
}

TEST(ImageView, SizesAndCopiesToAWindow)
{
    CImageView view;
    EXPECT_EQ(view.width, 8);
    EXPECT_EQ(view.height, 8);
    EXPECT_TRUE(view.Create(0, 0));
    EXPECT_EQ(view.width, 1);
    EXPECT_EQ(view.height, 1);

    ASSERT_TRUE(view.Create(3, 2));
    view.Fill(0xFF000000u);
    view.SetPixel(0, 0, 0xFF123456u);
    CWindowSurface window;
    window.SetBackground(0);
    window.Resize(5, 5);
    view.PaintToWindow(&window, 1, 1);
    EXPECT_EQ(window.GetPixel(1, 1), 0xFF123456u);
    EXPECT_EQ(window.GetPixel(3, 2), 0xFF000000u);
    EXPECT_EQ(window.GetPixel(4, 2), 0u);
    view.PaintRectToWindow(&window, 4, 4, 0, 0, 1, 1);
    EXPECT_EQ(window.GetPixel(4, 4), 0xFF123456u);
    // Its own drawing target writes into the same pixels.
    view.GetDC()->SetPixel(2, 1, 0xFF00FF00u);
    EXPECT_EQ(view.GetPixel(2, 1), 0xFF00FF00u);
}

TEST(ImageView, PlainLinesAndOutlines)
{
    CImage32 image(5, 3);
    image.Fill(0);
    DrawLine32(image, 0.7, 0, 2.2, 0, 0xFF000000u, 255);  // two pixels: |trunc(-1.5)| + 1
    DrawLine32(image, 0, 1, 3, 2, 0xFF000000u, 255);
    EXPECT_EQ(Weights(image), (std::vector<std::vector<int>>{
                                  {255, 255, 0, 0, 0}, {255, 255, 0, 0, 0}, {0, 0, 255, 255, 0}}));

    CImage32 steep(2, 4);  // y major, walked upwards: x rounds to 0, 0, 1, 1 going down
    steep.Fill(0);
    DrawLine32(steep, 1, 3, 0, 0, 0xFF000000u, 255);
    EXPECT_EQ(Weights(steep), (std::vector<std::vector<int>>{{255, 0}, {255, 0}, {0, 255}, {0, 255}}));

    CImage32 box(3, 3);
    box.Fill(0);
    DrawRectOutline32(box, 0, 0, 1, 1, 0xFF000000u, 255);  // a 2 x 2 square
    EXPECT_EQ(Weights(box), (std::vector<std::vector<int>>{{255, 255, 0}, {255, 255, 0}, {0, 0, 0}}));
}

// Far edges beyond the int range must not wrap round to the other side of
// the picture and draw across it.
TEST(ImageView, OutlinesAtTheEndsOfTheIntRangeStayOffThePicture)
{
    const int32_t far = INT32_MAX - 2;
    const struct {
        int32_t x, y, w, h;
    } outlines[] = {{far, 1, 8, 2}, {1, far, 2, 8}, {far, far, 8, 8}};
    for (const auto& o : outlines) {
        CImage32 image(6, 4);
        image.Fill(0);
        DrawRectOutline32(image, o.x, o.y, o.w, o.h, 0xFF000000u, 255);
        EXPECT_TRUE(image.IsTransparent()) << o.x << ", " << o.y;
    }
}

TEST(ImageView, AntialiasedLineSplitsItsWeight)
{
    CImage32 image(5, 3);
    image.Fill(0);
    EXPECT_TRUE(DrawAntialiasedLine(image, 0, 0, 4, 2, 0xFF000000u, 255));
    EXPECT_EQ(Weights(image), (std::vector<std::vector<int>>{
                                  {255, 127, 0, 0, 0}, {0, 128, 255, 127, 0}, {0, 0, 0, 128, 255}}));
    EXPECT_FALSE(DrawAntialiasedLine(image, -3, 0, -1, 2, 0xFF000000u, 255));
    // The opacity ramps from one end to the other.
    CImage32 ramp(3, 1);
    ramp.Fill(0);
    CImageView::DrawAntialiasedLine(ramp, 0, 0, 0, 2, 0, 200, 0xFF000000u);
    EXPECT_EQ(Weights(ramp), (std::vector<std::vector<int>>{{0, 100, 200}}));
}

TEST(ImageView, RubberBandsAndGrab)
{
    CWindowSurface window;
    window.SetBackground(0xFF808080u);
    window.Resize(6, 6);
    DrawRubberBandLine(&window, 0, 1, 5, 1);  // the white copy one pixel below
    DrawRubberBandLine(&window, 4, 3, 4, 5);  // ... or to the right
    EXPECT_EQ(window.GetPixel(2, 1), 0xFF000000u);
    EXPECT_EQ(window.GetPixel(2, 2), 0xFFFFFFFFu);
    EXPECT_EQ(window.GetPixel(4, 4), 0xFF000000u);
    EXPECT_EQ(window.GetPixel(5, 4), 0xFFFFFFFFu);

    // The ellipse's white copy follows the same rule: below a wide one, to
    // the right of a tall one.
    CWindowSurface wide, tall;
    for (CWindowSurface* w : {&wide, &tall}) {
        w->SetBackground(0xFF808080u);
        w->Resize(10, 10);
    }
    DrawRubberBandEllipse(&wide, 0, 0, 9, 5);
    EXPECT_EQ(wide.GetPixel(4, 0), 0xFF000000u);
    EXPECT_EQ(wide.GetPixel(4, 1), 0xFFFFFFFFu);
    DrawRubberBandEllipse(&tall, 0, 0, 5, 9);
    EXPECT_EQ(tall.GetPixel(0, 4), 0xFF000000u);
    EXPECT_EQ(tall.GetPixel(1, 4), 0xFFFFFFFFu);

    window.Fill(0x00102030u);  // a window's alpha byte means nothing
    CImageView icon;
    ASSERT_TRUE(GrabFromDC(icon, &window, 4, 3));
    EXPECT_EQ(icon.width, 4);
    EXPECT_EQ(icon.GetPixel(3, 2), 0xFF102030u);
}

}  // namespace
}  // namespace vorn
