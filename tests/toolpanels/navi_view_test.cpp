#include <gtest/gtest.h>

#include <climits>

#include "document/manga_engine.h"
#include "foundation/numeric.h"
#include "support/failing_allocation.h"
#include "toolpanels/navi_view.h"
#include "view/controller_fixture.h"

namespace vorn {
namespace {

constexpr TBpp32 kRed = CMangaNaviView::kFrame;
constexpr TBpp32 kPage = 0xFF4060A0;

// A 1000 x 500 page whose window shows it whole at zoom 1, and a navigator
// picture of 200 x 150: the thumbnail is 200 x 100 at (0, 25), a fifth of
// the page.
struct TNaviRig : TControllerRig {
    CMangaNaviView navi;
    TNaviRig() : TControllerRig(1000, 500)
    {
        Layer().image32.Fill(kPage);
        Layer().Update();
        navi.Resize(&view, 200, 150);
    }
    TBpp32 At(int x, int y) const { return navi.Picture().GetPixel(x, y); }
};

TEST(NaviView, ThumbnailIsCentredAndMapsPointsToTheImage)
{
    TNaviRig rig;
    EXPECT_EQ(rig.doc.thumbnail->width, 200);
    EXPECT_EQ(rig.doc.thumbnail->height, 100);
    int x0 = -1, y0 = -1;
    rig.navi.ThumbnailOrigin(&rig.view, x0, y0);
    EXPECT_EQ(x0, 0);
    EXPECT_EQ(y0, 25);
    double ix = 0, iy = 0;
    rig.navi.NaviToImage(&rig.view, 100, 75, ix, iy);
    EXPECT_DOUBLE_EQ(ix, 500);
    EXPECT_DOUBLE_EQ(iy, 250);
    EXPECT_TRUE(rig.doc.dirty.IsEmpty());
}

TEST(NaviView, FrameOutlinesWhatTheWindowShows)
{
    TNaviRig rig;
    // Zoom 2 centred on the page: the window shows image (250, 125) to
    // (750, 375), which is (50, 25) to (150, 75) of the thumbnail.
    rig.Show(2.0, 0, 0);
    rig.view.CenterOn(500, 250);
    rig.navi.Draw(nullptr, &rig.view);
    const int left = 50, top = 25 + 25;
    EXPECT_EQ(rig.At(left, top), kRed);
    EXPECT_EQ(rig.At(left + 1, top + 1), kRed);
    EXPECT_EQ(rig.At(left + 99, top + 49), kRed);
    EXPECT_NE(rig.At(left + 2, top + 2), kRed);
    EXPECT_NE(rig.At(left + 2, top + 2), kPage);  // the faint white line
    EXPECT_EQ(rig.At(left + 3, top + 3), kPage);
    EXPECT_NE(rig.At(left - 1, top - 1), kRed);
    EXPECT_EQ(rig.At(100, 10), CMangaNaviView::kGround);  // above the thumbnail
}

TEST(NaviView, TurnedViewGetsATurnedFrameOfThickLines)
{
    TNaviRig rig;
    // A wide window turned by 90 degrees shows a tall part of the page.
    rig.Show(2.0, 0, 0, kPi / 2);
    rig.view.CenterOn(500, 250);
    rig.navi.Draw(nullptr, &rig.view);
    int minX = INT_MAX, maxX = INT_MIN, minY = INT_MAX, maxY = INT_MIN;
    int other = 0;  // neither page, ground nor frame: a white inner line
    for (int y = 0; y < 150; ++y) {
        for (int x = 0; x < 200; ++x) {
            const TBpp32 c = rig.At(x, y);
            other += c != kPage && c != kRed && c != CMangaNaviView::kGround;
            if (c != kRed) continue;
            minX = std::min(minX, x), maxX = std::max(maxX, x);
            minY = std::min(minY, y), maxY = std::max(maxY, y);
        }
    }
    ASSERT_NE(minX, INT_MAX);
    EXPECT_NEAR(maxX - minX, 50, 2);   // the window's 250 image rows, a fifth
    EXPECT_NEAR(maxY - minY, 100, 2);  // its 500 image columns
    EXPECT_EQ(other, 0);
}

TEST(NaviView, WithoutDocumentGreyAndPressesOnlyMarkTheDrag)
{
    CMangaNaviView navi;
    navi.SetTopOffset(24);
    navi.Resize(nullptr, 60, 40);
    CImageView window(60, 40);
    window.Fill(0);
    navi.Draw(window.GetDC(), nullptr);
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 60; ++x) ASSERT_EQ(window.GetPixel(x, y), CMangaNaviView::kGround);
    navi.MouseDown(nullptr, nullptr, nullptr, 10, 10, CMangaNaviView::kModePan);
    EXPECT_TRUE(navi.Dragging());
    navi.MouseUp(nullptr, nullptr, nullptr);
    EXPECT_FALSE(navi.Dragging());
}

TEST(NaviView, BusyDocumentIsNotPaintedAtAll)
{
    TNaviRig rig;
    CImageView window(200, 150);
    window.Fill(0xFF123456);
    SetEngineBusy(true);
    rig.navi.Draw(window.GetDC(), &rig.view);
    SetEngineBusy(false);
    EXPECT_EQ(window.GetPixel(100, 75), 0xFF123456u);
    rig.navi.Draw(window.GetDC(), &rig.view);
    EXPECT_NE(window.GetPixel(100, 75), 0xFF123456u);
}

// A navigator sized while memory ran out has no thumbnail to show; asked
// again (at the next change) it sizes itself at the size it was given, the
// same as one that never lacked memory, and then only when something lacks.
TEST(NaviView, WhatMemoryLackedForIsMadeWhenAskedAgain)
{
    TNaviRig plain, starved;
    ASSERT_NE(starved.doc.AddLayerVector(nullptr), nullptr);
    ASSERT_NE(plain.doc.AddLayerVector(nullptr), nullptr);
    {
        CFailingAllocation fail;
        starved.navi.Resize(&starved.view, 240, 160);
    }
    plain.navi.Resize(&plain.view, 240, 160);
    EXPECT_TRUE(starved.doc.LacksRenderImages());
    EXPECT_TRUE(starved.navi.ResizeWhatMemoryLacked(&starved.view));
    EXPECT_FALSE(starved.doc.LacksRenderImages());
    EXPECT_FALSE(starved.navi.ResizeWhatMemoryLacked(&starved.view));
    CImageView a(240, 160), b(240, 160);
    starved.navi.Draw(a.GetDC(), &starved.view);
    plain.navi.Draw(b.GetDC(), &plain.view);
    EXPECT_TRUE(std::equal(a.pixels, a.pixels + 240 * 160, b.pixels));
}

TEST(NaviView, LeftDragCentresTheViewOnThePressedPoint)
{
    TNaviRig rig;
    rig.Show(2.0, 0, 0);
    rig.navi.MouseDown(nullptr, nullptr, &rig.event, 40, 45, CMangaNaviView::kModePan);
    double cx = 0, cy = 0;
    rig.view.GetCenterImagePoint(cx, cy);
    EXPECT_NEAR(cx, 200, 1);  // (40 - 0) * 5
    EXPECT_NEAR(cy, 100, 1);  // (45 - 25) * 5
    rig.navi.MouseMove(nullptr, nullptr, &rig.event, 140, 95, CMangaNaviView::kModePan);
    rig.view.GetCenterImagePoint(cx, cy);
    EXPECT_NEAR(cx, 700, 1);
    EXPECT_NEAR(cy, 350, 1);
    rig.navi.MouseUp(nullptr, nullptr, &rig.event);
    EXPECT_FALSE(rig.navi.Dragging());
}

TEST(NaviView, RightDragZoomsByAPercentAPixelAboutTheCentre)
{
    // Turned and mirrored views too: the point at the window's centre stays
    // there, wherever the pointer is.
    struct TCase {
        int dy;
        double zoom;
        double angle;
        double flipX;
    } cases[] = {{-10, 0.9, 0, 1},     {10, 1.1, 0, 1},       {0, 1.0, 0, 1},
                 {0, 1.0, kPi / 2, 1}, {10, 1.1, kPi / 6, 1}, {-10, 0.9, 0, -1}};
    for (const TCase& c : cases) {
        TNaviRig rig;
        rig.view.info.flipX = c.flipX;
        rig.Show(1.0, 0, 0, c.angle);
        rig.view.CenterOn(300, 200);
        rig.navi.MouseDown(nullptr, nullptr, &rig.event, 100, 75, CMangaNaviView::kModeZoom);
        rig.navi.MouseMove(nullptr, nullptr, &rig.event, 100, 75 + c.dy, CMangaNaviView::kModeZoom);
        EXPECT_NEAR(rig.view.info.zoom, c.zoom, 1e-9) << c.dy << " " << c.angle;
        double cx = 0, cy = 0;
        const CImageView& shown = rig.view.DisplayImage();
        rig.view.ScreenToImage(shown.width / 2, shown.height / 2, cx, cy);
        EXPECT_NEAR(cx, 300, 1) << c.dy << " " << c.angle << " " << c.flipX;
        EXPECT_NEAR(cy, 200, 1) << c.dy << " " << c.angle << " " << c.flipX;
    }
}

TEST(NaviView, DragEndLeavesWholePixelScrollBelowZoomOne)
{
    TNaviRig rig;
    rig.Show(0.5, 0, 0);
    rig.navi.MouseDown(nullptr, nullptr, &rig.event, 37, 61, CMangaNaviView::kModePan);
    rig.view.info.scrollX += 0.37;
    rig.navi.MouseUp(nullptr, nullptr, &rig.event);
    EXPECT_EQ(rig.view.info.scrollX, static_cast<int>(rig.view.info.scrollX));
    EXPECT_EQ(rig.view.info.scrollY, static_cast<int>(rig.view.info.scrollY));
}

}  // namespace
}  // namespace vorn
