#include "view/multi_track_bar.h"

#include <gtest/gtest.h>

namespace vorn {
namespace {

// A slider of the width at (0, 0) with the range and thumbs.
struct Slider : CMultiTrackBar {
    Slider(double minimum, double maximum, int32_t width, std::initializer_list<double> values)
    {
        SetBounds(0, 0, width, 10);
        SetRange(minimum, maximum);
        for (double v : values) AddValue(v);
    }
};

TEST(MultiTrackBar, NewSliderHasNoThumbs)
{
    CMultiTrackBar bar;
    EXPECT_EQ(bar.Minimum, 0.0);
    EXPECT_EQ(bar.Maximum, 100.0);
    EXPECT_EQ(bar.GetValue(0), 0.0);
    bar.MouseDown(5, 5);
    EXPECT_FALSE(bar.Dragging);
    bar.SetRange(7, 7);  // equal ends are refused
    EXPECT_EQ(bar.Maximum, 100.0);
}

TEST(MultiTrackBar, MapsValuesAndPixels)
{
    Slider bar(0, 255, 256, {});
    EXPECT_DOUBLE_EQ(bar.ValueToPixel(255), 256.0);
    EXPECT_DOUBLE_EQ(bar.ValueToPixel(128), 128 * 256.0 / 255);
    EXPECT_DOUBLE_EQ(bar.PixelToValue(128), 127.5);
}

TEST(MultiTrackBar, ThumbsKeepTheirOrderAndTheRangeWins)
{
    struct Case {
        int32_t thumb;
        double value, expected;
    } cases[] = {{1, 300, 254}, {1, -5, 1}, {0, 200, 127}, {2, 100, 129}};
    for (const Case& c : cases) {
        Slider bar(0, 255, 256, {0, 128, 255});
        bar.SetValue(c.thumb, c.value);
        EXPECT_EQ(bar.GetValue(c.thumb), c.expected) << c.thumb << " " << c.value;
    }
    Slider bar(0, 100, 100, {90, 150});
    EXPECT_EQ(bar.GetValue(1), 100.0);  // clamped on add
    bar.AddValue(10);                   // not ordered on add
    EXPECT_EQ(bar.GetValue(2), 10.0);
    bar.SetValue(3, 5);                 // out of range: ignored
    EXPECT_EQ(bar.Values.size(), 3u);
}

TEST(MultiTrackBar, NearestThumbTakesTheFirstOfATie)
{
    Slider bar(0, 100, 100, {50, 50});
    for (int x : {0, 50, 99}) EXPECT_EQ(bar.NearestThumb(x), 0);
    Slider levels(0, 255, 256, {0, 128, 255});
    levels.SetValue(1, 200);
    levels.CenterBetween(1);
    EXPECT_EQ(levels.GetValue(1), 127.5);
}

TEST(MultiTrackBar, DragMovesTheNearestThumbWithinTheRange)
{
    CMultiTrackBar bar;
    bar.SetBounds(10, 20, 100, 10);
    bar.AddValue(20);
    bar.AddValue(80);
    bar.MouseDown(5, 25);  // outside the bounds
    EXPECT_FALSE(bar.Dragging);
    bar.MouseDown(10 + 75, 25);
    EXPECT_TRUE(bar.Dragging);
    EXPECT_EQ(bar.DragIndex, 1);
    EXPECT_EQ(bar.GetValue(1), 75.0);  // the thumb jumps to the pointer
    bar.MouseMove(500, 0);             // beyond the slider: clamped
    EXPECT_EQ(bar.GetValue(1), 100.0);
    bar.MouseUp();
    bar.MouseMove(40, 25);
    EXPECT_EQ(bar.GetValue(1), 100.0);
    EXPECT_EQ(bar.DragIndex, 1);
}

TEST(MultiTrackBar, DrawsBandMarkerPicturesAndOutline)
{
    Slider one(0, 100, 100, {50});
    one.Draw();
    EXPECT_EQ(one.View.GetPixel(10, 5) & 0xFFFFFF, 0xFFBEBEu);  // white under red at 64
    EXPECT_EQ(one.View.GetPixel(50, 5), 0xFFFF0000u);          // marker, two columns
    EXPECT_EQ(one.View.GetPixel(51, 5), 0xFFFF0000u);
    EXPECT_EQ(one.View.GetPixel(70, 5), 0xFFFFFFFFu);
    EXPECT_NE(one.View.GetPixel(70, 0), 0xFFFFFFFFu);  // outline

    Slider full(0, 255, 256, {255});
    full.Draw();  // the band covers every column; the marker falls outside
    EXPECT_NE(full.View.GetPixel(255, 5), 0xFFFF0000u);
    EXPECT_NE(full.View.GetPixel(255, 5), 0xFFFFFFFFu);

    Slider two(0, 100, 100, {20, 60});
    CImage32 thumb(5, 3);
    thumb.Fill(0xFF00FF00);
    thumb.SetPixel(0, 0, 0xFF0000FF);  // the key colour is not drawn
    two.AddThumbImage(thumb, 2);
    two.Draw();
    EXPECT_EQ(two.View.GetPixel(19, 3), 0xFF00FF00u);  // picture at 20 - 5 / 2
    EXPECT_EQ(two.View.GetPixel(18, 2), 0xFFFFFFFFu);
    EXPECT_EQ(two.View.GetPixel(60, 5), 0xFFFF0000u);  // second thumb: a red line
    CImage32 target(120, 20);
    target.Fill(0);
    two.Bounds.x = 10;
    two.PaintToImage(target);
    EXPECT_EQ(target.GetPixel(70, 5), 0xFFFF0000u);
}

}  // namespace
}  // namespace vorn
