#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "foundation/numeric.h"
#include "platform/device_context.h"
#include "support/png_golden.h"
#include "vector/object_coordinates.h"
#include "vector/text_render.h"
#include "view/ants_draw.h"
#include "view_fixture.h"

namespace vorn {
namespace {

// A white 100 x 100 page with nothing on it, shown without rulers.
struct TBlankRig {
    CMangaEngine doc;
    CMangaSystem system;
    TSnapSettings snap;
    CMangaView view;

    TBlankRig(int w = 100, int h = 100, int clientW = 620, int clientH = 100)
    {
        EXPECT_TRUE(doc.Reset(w, h));
        system.showRulers = false;
        system.checkerBackground = false;
        system.grid.visible = false;
        view.Attach(&doc, &snap, &system);
        view.ResizeViewport(clientW, clientH);
    }

    int RedAt(double zoom, int x, int y)
    {
        view.info.SetZoom(zoom);
        view.info.SetScroll(0, 0);
        view.UpdateViewport(true, false, -1);
        view.Render(nullptr, true, false, false);
        return (view.backBuffer.GetPixel(x, y) >> 16) & 0xFF;
    }
};

TEST(ViewOverlays, PixelGridAtZoomSixWithEmphasis)
{
    TBlankRig rig;
    EXPECT_EQ(rig.RedAt(5.9, 59, 3), 255);  // no grid below zoom 6
    const int line3 = rig.RedAt(6, 18, 3), line8 = rig.RedAt(6, 48, 3), line64 = rig.RedAt(6, 384, 3);
    EXPECT_NEAR(line3, 255 - 32, 1);
    EXPECT_NEAR(line8, 255 - 64, 1);
    EXPECT_NEAR(line64, 255 - 112, 1);
    EXPECT_EQ(rig.RedAt(6, 19, 3), 255);
    // Intervals the settings may hold but the grid cannot use are clamped.
    for (int interval : {0, -5, 100000}) {
        rig.system.grid.emphasisInterval = interval;
        EXPECT_LT(rig.RedAt(6, 12, 3), 255) << interval;
    }
}

TEST(ViewOverlays, CentimetreGridShowsMillimetresAboveAHundredPixels)
{
    TBlankRig rig(2000, 300, 620, 300);
    rig.system.grid.visible = true;
    rig.system.grid.SetCmSize(1.0, 1.0);
    const double cm = 600 / 2.54;
    const int mmAt42 = static_cast<int>(std::floor(0.42 * cm * 0.1)), mmAt43 = static_cast<int>(std::floor(0.43 * cm * 0.1));
    EXPECT_EQ(rig.RedAt(0.42, mmAt42, 50), 255);
    EXPECT_LT(rig.RedAt(0.43, mmAt43, 50), 255);
    EXPECT_LT(rig.RedAt(0.42, static_cast<int>(std::floor(0.42 * cm)), 50), 255);  // the centimetre line
    // A resolution below 1 never reaches a division.
    rig.doc.dpi = 0;
    rig.RedAt(0.5, 0, 0);
    rig.system.showRulers = true;
    rig.RedAt(0.5, 0, 0);
}

// A file may declare a resolution far past any a page is drawn at: its
// first centimetre line then lies thousands of millions of pixels away and
// is left out, at every zoom, rulers shown or not.
TEST(ViewOverlays, CentimetreGridOfAHugeResolutionDrawsNoLine)
{
    TBlankRig rig(2000, 2000, 620, 300);
    rig.system.grid.visible = true;
    rig.system.grid.pixelGrid = false;
    rig.system.grid.SetCmSize(1.0, 1.0);
    for (int dpi : {2000000000, INT32_MAX}) {
        rig.doc.dpi = dpi;
        for (double zoom : {1.0, 4.0, 64.0}) {
            for (bool rulers : {false, true}) {
                rig.system.showRulers = rulers;
                EXPECT_EQ(rig.RedAt(zoom, 300, 150), 255) << dpi << " " << zoom << " " << rulers;
            }
        }
    }
}

TEST(ViewOverlays, RulersMirrorAndMark)
{
    TBlankRig rig;
    rig.system.showRulers = true;
    rig.view.SetMousePos(300, 50);
    rig.RedAt(1, 0, 0);
    EXPECT_EQ(rig.view.rulerH.GetPixel(500, 2), 0xFFFFFFFFu);
    EXPECT_NE(rig.view.rulerH.GetPixel(300, 2), 0xFFFFFFFFu);  // the pointer marker
    rig.view.info.flipX = -1;
    rig.view.ResizeBuffers(620, 100);
    rig.RedAt(1, 0, 0);
    EXPECT_EQ(rig.view.rulerH.GetPixel(500, 2), 0xFF000000u);
    EXPECT_EQ(rig.view.rulerV.GetPixel(10, 60), 0xFFFFFFFFu);
}

// The centimetre numbers of the horizontal ruler stand apart at every zoom
// of an A4 page at 600 dpi: no run of ink in the number rows (the ticks that
// reach the bottom row left aside) is wider than the widest number with its
// own tick.
TEST(ViewOverlays, RulerNumbersStandApartAtEveryZoom)
{
    TBlankRig rig(4961, 7016, 1000, 300);
    rig.doc.dpi = 600;
    rig.system.showRulers = true;
    rig.view.SetMousePos(-100, -100);
    CTextRender text;
    text.SetSize(12);
    text.SetBold(true);
    NRECT widest;
    text.DrawText(TTextTarget{}, "-20", 0, 0, widest, false);
    constexpr int kTickRow = 16, kTextBottom = 13, kApart = 6, kShift = 4;  // ticks alone reach row 16
    for (double zoom : {0.04, 0.06, 0.08, 0.1, 0.125, 0.17, 0.25, 0.5, 1.0}) {
        rig.RedAt(zoom, 0, 0);
        const CImage32& ruler = rig.view.rulerH;
        auto ink = [&](int x) {
            if (ruler.GetPixel(x, kTickRow) != 0xFFFFFFFFu) return false;
            for (int y = 1; y <= kTextBottom; ++y)
                if (ruler.GetPixel(x, y) != 0xFFFFFFFFu) return true;
            return false;
        };
        int runStart = -1, lastInk = -1000;
        for (int x = CMangaView::kRulerSize; x < ruler.width; ++x) {
            if (!ink(x)) continue;
            if (x - lastInk > kApart) runStart = x;
            lastInk = x;
            ASSERT_LE(x - runStart + 1, kShift + widest.width) << "zoom " << zoom << " at x " << x;
        }
    }
}

// Down the vertical ruler the ticks come from the side a number reads
// towards: at every zoom of an A4 page at 600 dpi, no row of a number, nor
// the row above or below it, holds a tick (the ink joined to the base line),
// and the numbers are there.
TEST(ViewOverlays, VerticalRulerNumbersStandClearOfTheTicks)
{
    TBlankRig rig(4961, 7016, 300, 1000);
    rig.doc.dpi = 600;
    rig.system.showRulers = true;
    rig.view.SetMousePos(-100, -100);
    constexpr int kTop = CMangaView::kRulerSize, kBase = CMangaView::kRulerSize - 2;  // inner base-line column
    for (double zoom : {0.04, 0.06, 0.08, 0.125, 0.25, 0.5, 1.0}) {
        rig.RedAt(zoom, 0, 0);
        const CImage32& ruler = rig.view.rulerV;
        const int w = kBase, h = ruler.height;
        auto ink = [&](int x, int y) { return ruler.GetPixel(x, y) != 0xFFFFFFFFu; };
        std::vector<char> joined(static_cast<size_t>(w) * h, 0);
        std::vector<std::pair<int, int>> todo;
        for (int y = kTop; y < h; ++y) todo.emplace_back(w - 1, y);
        while (!todo.empty()) {
            const auto [x, y] = todo.back();
            todo.pop_back();
            if (x < 0 || x >= w || y < kTop || y >= h || joined[y * w + x] || !ink(x, y)) continue;
            joined[y * w + x] = 1;
            for (int dy = -1; dy <= 1; ++dy)
                for (int dx = -1; dx <= 1; ++dx) todo.emplace_back(x + dx, y + dy);
        }
        std::vector<char> tickRow(h, 0), digitRow(h, 0);
        int digitRows = 0;
        for (int y = kTop; y < h; ++y) {
            for (int x = 0; x < w; ++x) {
                if (ink(x, y)) (joined[y * w + x] ? tickRow : digitRow)[y] = 1;
            }
            digitRows += digitRow[y];
        }
        for (int y = kTop + 1; y + 1 < h; ++y)
            ASSERT_FALSE(digitRow[y] && (tickRow[y - 1] || tickRow[y] || tickRow[y + 1]))
                << "zoom " << zoom << ": a tick beside the number at row " << y;
        EXPECT_GE(digitRows, 2 * 8) << "zoom " << zoom;  // two numbers at least
    }
}

// A number half under the corner box or past the ruler's end would read as
// another (-1 as 1): it is left off, and the whole ones beside it stay.
TEST(ViewOverlays, RulerLeavesOffNumbersItWouldCut)
{
    TBlankRig rig(2000, 2000, 620, 620);
    rig.doc.dpi = 600;
    rig.system.showRulers = true;
    rig.view.SetMousePos(-100, -100);
    constexpr int kTickRow = 16, kTextBottom = 13;  // ticks alone reach row 16
    const struct {
        int origin;     // window x and y of the image's (0, 0)
        int from, to;   // columns (rows) of the cut number
        int wholeFrom;  // start of a number shown whole
    } cases[] = {
        {250, CMangaView::kRulerSize, 30, 254},  // -1 under the corner, 0 whole
        {140, 612, 620, 376},                    // 2 past the end, 1 whole
    };
    for (const auto& c : cases) {
        rig.view.info.SetZoom(1);
        rig.view.info.SetScroll(c.origin, c.origin);
        rig.view.UpdateViewport(true, false, -1);
        rig.view.Render(nullptr, true, false, false);
        const CImage32& h = rig.view.rulerH;
        const CImage32& v = rig.view.rulerV;
        auto inkH = [&](int from, int to) {
            for (int x = from; x < to; ++x) {
                if (h.GetPixel(x, kTickRow) != 0xFFFFFFFFu) continue;
                for (int y = 1; y <= kTextBottom; ++y)
                    if (h.GetPixel(x, y) != 0xFFFFFFFFu) return true;
            }
            return false;
        };
        // Down the vertical ruler a number has only paper and digits left of
        // the ticks' reach.
        auto inkV = [&](int from, int to) {
            for (int y = from; y < to; ++y)
                for (int x = 1; x < 4; ++x)
                    if (v.GetPixel(x, y) != 0xFFFFFFFFu) return true;
            return false;
        };
        EXPECT_FALSE(inkH(c.from, c.to)) << "origin " << c.origin;
        EXPECT_TRUE(inkH(c.wholeFrom, c.wholeFrom + 8)) << "origin " << c.origin;
        EXPECT_FALSE(inkV(c.from, c.to)) << "origin " << c.origin;
        EXPECT_TRUE(inkV(c.wholeFrom, c.wholeFrom + 10)) << "origin " << c.origin;
    }
}

// Far out on a low-resolution page a centimetre is a pixel or two: the
// ticks keep their distance instead of merging into a black bar around 0,
// and 0 keeps its long tick.
TEST(ViewOverlays, RulerTicksStayApartWhereCentimetresCrowd)
{
    TBlankRig rig(2000, 1000, 600, 300);
    rig.doc.dpi = 72;
    rig.system.showRulers = true;
    rig.view.SetMousePos(-100, -100);
    // A whole 10 cm is a tick two pixels wide, which may stand beside 0's.
    constexpr int kTickRow = 16, kLongTickRow = 6, kLongestInk = 3, kOrigin = 100;
    for (double zoom : {0.03, 0.06}) {
        rig.view.info.SetZoom(zoom);
        rig.view.info.SetScroll(kOrigin, 0);
        rig.view.UpdateViewport(true, false, -1);
        rig.view.Render(nullptr, true, false, false);
        const CImage32& ruler = rig.view.rulerH;
        int run = 0;
        for (int x = CMangaView::kRulerSize; x < ruler.width; ++x) {
            run = ruler.GetPixel(x, kTickRow) == 0xFFFFFFFFu ? 0 : run + 1;
            ASSERT_LE(run, kLongestInk) << "zoom " << zoom << " at x " << x;
        }
        EXPECT_NE(ruler.GetPixel(kOrigin, kLongTickRow), 0xFFFFFFFFu) << "zoom " << zoom;
    }
}

TEST(ViewOverlays, CursorCircleSizes)
{
    CMangaView v;
    EXPECT_FALSE(v.SetCursorSize(2));
    EXPECT_FALSE(v.SetCursorSize(512));
    EXPECT_FALSE(v.cursorEnabled);
    EXPECT_TRUE(v.SetCursorSize(3));
    EXPECT_EQ(v.cursorImage.width, 3);
    EXPECT_TRUE(v.SetCursorSize(20));
    v.cursorRect = NRECT(5, 5, 20, 20);
    EXPECT_TRUE(v.SetCursorSize(20));
    EXPECT_EQ(v.cursorRect.width, 20);  // same size: kept
    EXPECT_EQ(v.cursorImage.GetPixel(10, 0), 0xFF000000u);  // outer ring at the top
    EXPECT_EQ(v.cursorImage.GetPixel(10, 10), 0xFF0000FFu);  // transparent key inside
}

TEST(ViewOverlays, AntsDashesMarchWithThePhase)
{
    CImageTile8 mask;
    ASSERT_TRUE(mask.Resize(40, 40));
    for (int y = 10; y < 18; ++y)
        for (int x = 10; x < 18; ++x) mask.SetPixel(x, y, 255);
    CAnts ants;
    ants.Build(mask);
    std::vector<uint32_t> bits(40 * 40, 0x12345678);
    CMemoryDC dc(bits.data(), 40, 40, 40 * 4);
    const TBpp32 white = 0xFFFFFFFF, black = 0xFF000000;
    DrawAntsOutline(&dc, ants, 0, white, black, 0, 0);
    EXPECT_EQ(dc.GetPixel(11, 10), white);  // (0 + 11) & 4 == 0
    EXPECT_EQ(dc.GetPixel(12, 10), black);
    EXPECT_EQ(dc.GetPixel(15, 10), black);
    EXPECT_EQ(dc.GetPixel(16, 10), white);
    DrawAntsOutline(&dc, ants, 1, white, black, 0, 0);
    EXPECT_EQ(dc.GetPixel(11, 10), black);  // the dashes moved by one pixel
    // With the view turned by a quarter, an edge along y takes its dashes
    // from the screen x.
    ants.angle = kPi / 2;
    std::fill(bits.begin(), bits.end(), 0);
    DrawAntsOutline(&dc, ants, 0, white, black, 30, 0);
    int drawn = 0;
    for (uint32_t b : bits) drawn += b != 0;
    EXPECT_GT(drawn, 20);
}

// The clip rectangle (the area inside the rulers) cuts the ants pixel by
// pixel: zoomed in, an edge is a run of window pixels that may start outside
// the clip and reach into it, or start inside and, in a turned or mirrored
// view, reach out of it onto the rulers.
TEST(ViewOverlays, AntsAreCutAtTheClipPixelByPixel)
{
    CImageTile8 mask;
    ASSERT_TRUE(mask.Resize(12, 12));
    for (int y = 3; y < 9; ++y)
        for (int x = 2; x < 7; ++x) mask.SetPixel(x, y, 255);
    CAnts ants;
    ants.Build(mask);
    const struct {
        double angle;
        bool mirror;
    } views[] = {{0, false}, {0, true}, {kPi / 2, false}, {kPi, true}, {3 * kPi / 2, false}};
    constexpr int kSide = 200;
    const NRECT inner(70, 60, 50, 45);
    for (const auto& view : views) {
        for (double zoom : {1.0, 8.0, 16.0}) {
            SCOPED_TRACE(testing::Message() << "angle " << view.angle << " mirror " << view.mirror << " zoom "
                                            << zoom);
            ants.angle = view.angle;
            ants.mirror = view.mirror;
            ants.zoom = zoom;
            std::vector<uint32_t> whole(kSide * kSide, 0), cut(kSide * kSide, 0);
            CMemoryDC wholeDC(whole.data(), kSide, kSide, kSide * 4), cutDC(cut.data(), kSide, kSide, kSide * 4);
            ants.clip = NRECT(-1000, -1000, 3000, 3000);
            DrawAntsOutline(&wholeDC, ants, 0, 0xFFFFFFFF, 0xFF000000, 100, 80);
            ants.clip = inner;
            DrawAntsOutline(&cutDC, ants, 0, 0xFFFFFFFF, 0xFF000000, 100, 80);
            int wrong = 0;
            for (int y = 0; y < kSide; ++y)
                for (int x = 0; x < kSide; ++x)
                    wrong += cut[y * kSide + x] != (inner.Contains(x, y) ? whole[y * kSide + x] : 0u);
            EXPECT_EQ(wrong, 0);
        }
    }
}

// The ants of a whole-canvas selection run along the canvas's first and last
// window columns and rows at every zoom: at 4x the last image column is
// four window columns wide, and the border outside it is drawn on its last.
TEST(ViewOverlays, AntsOnTheFarCanvasBordersCoverTheLastPixels)
{
    constexpr int kSide = 10, kBase = 2;
    CImageTile8 mask;
    ASSERT_TRUE(mask.Resize(kSide, kSide));
    CAnts ants;
    ants.BuildRect(mask, 0, 0, kSide, kSide);
    for (int zoom : {1, 4}) {
        std::vector<uint32_t> bits(60 * 60, 0);
        CMemoryDC dc(bits.data(), 60, 60, 60 * 4);
        ants.zoom = zoom;
        DrawAntsOutline(&dc, ants, 0, 0xFFFFFFFF, 0xFF000000, kBase, kBase);
        const int first = kBase, last = kBase + kSide * zoom - 1;
        for (int i = first + 1; i < last; ++i) {
            SCOPED_TRACE(testing::Message() << "zoom " << zoom << " at " << i);
            for (int edge : {first, last}) {
                EXPECT_NE(dc.GetPixel(edge, i), 0u);
                EXPECT_NE(dc.GetPixel(i, edge), 0u);
            }
            for (int beside : {first + 1, last - 1, last + 1}) {
                EXPECT_EQ(dc.GetPixel(beside, i), 0u);
                EXPECT_EQ(dc.GetPixel(i, beside), 0u);
            }
        }
    }
}

}  // namespace
}  // namespace vorn

namespace vorn {
namespace {

// A whole-canvas selection's ants cover the canvas's outermost window
// pixels and nothing else however the view is turned or mirrored, also
// when the scroll holds a fraction (an odd-sized page centred at 100%).
TEST(ViewOverlays, AntsOutlineTheCanvasInTurnedAndMirroredViews)
{
    const struct {
        double angle, flipX;
    } views[] = {{0, 1}, {0, -1}, {kPi / 2, 1}, {kPi, 1}, {3 * kPi / 2, -1}};
    constexpr int kW = 31, kH = 21;
    for (const auto& turn : views) {
        for (double zoom : {1.0, 3.0}) {
            SCOPED_TRACE(testing::Message() << "angle " << turn.angle << " flip " << turn.flipX << " zoom " << zoom);
            TBlankRig rig(kW, kH, 200, 160);
            CMangaSelect* sel = rig.doc.GetActiveSelection();
            for (int y = 0; y < kH; ++y)
                for (int x = 0; x < kW; ++x) sel->mask.SetPixel(x, y, 255);
            sel->ants.Build(sel->mask);
            CMangaView& view = rig.view;
            view.info.SetZoom(zoom);
            view.info.flipX = turn.flipX;
            view.info.SetRotation(turn.angle);
            view.ResizeBuffers(view.GetClientWidth(), view.GetClientHeight());
            view.info.SetScroll(view.backBuffer.width / 2 - kW * zoom / 2 + 0.75,
                                view.backBuffer.height / 2 - kH * zoom / 2 + 0.75);
            view.UpdateViewport(true, false, -1);
            view.Render(nullptr, true, false, false);
            const CImageView& shown = view.DisplayImage();
            const int w = shown.width, h = shown.height;
            std::vector<uint32_t> bits(w * h, 0);
            CMemoryDC dc(bits.data(), w, h, w * 4);
            view.DrawAnts(&dc, 0, 0, 0);
            NRECT page;
            for (int y = 0; y < h; ++y)
                for (int x = 0; x < w; ++x)
                    if (shown.GetPixel(x, y) == 0xFFFFFFFFu) page.AddPoint(x, y);
            const bool quarter = turn.angle == kPi / 2 || turn.angle == 3 * kPi / 2;
            ASSERT_EQ(page.width, (quarter ? kH : kW) * zoom);
            const int right = page.x + page.width - 1, bottom = page.y + page.height - 1;
            int wrong = 0;
            for (int y = 0; y < h; ++y) {
                for (int x = 0; x < w; ++x) {
                    const bool border =
                        page.Contains(x, y) && (x == page.x || x == right || y == page.y || y == bottom);
                    wrong += border != (bits[y * w + x] != 0);
                }
            }
            EXPECT_EQ(wrong, 0);
        }
    }
}

// Snap guides and object handles in one panel, a pending selection
// transform with its frame in the other.
TEST(ViewOverlays, GuidesHandlesAndTransformPicture)
{
    TViewRig rig;
    CImage32 out(400, 160);
    rig.snap.brushSnap = kBrushSnapRadial;
    rig.snap.centerX = 40;
    rig.snap.centerY = 40;
    CMangaLayer* vec = rig.doc.GetLayer(3);
    vec->objects.SelectOnly(0);
    rig.doc.SetActiveLayer(3);
    rig.Show(1, 20, 20);
    EXPECT_EQ(rig.view.backBuffer.GetPixel(20 + 90 - 2, 20 + 10 - 2), 0xFF000000u);  // handle at the box corner
    CopyImage32At(out, 0, 0, rig.view.backBuffer);

    rig.snap.brushSnap = kBrushSnapOff;
    rig.doc.SetActiveLayer(0);
    rig.view.BeginTransform();
    rig.view.SetTransformAngle(0.5);
    rig.view.transformScaleX = 1.3;
    rig.view.transformX = 30;
    rig.Show(1, 20, 20);
    CopyImage32At(out, 200, 0, rig.view.backBuffer);
    rig.view.RestoreFloatingSource();
    rig.view.EndTransform();
    EXPECT_TRUE(MatchesGolden("view_overlays", out));
}

}  // namespace
}  // namespace vorn

namespace vorn {
namespace {

TEST(ViewOverlays, AntsFollowTheDisplayModeAndCursorCircleComposes)
{
    TViewRig rig(200, 160);
    rig.Show(1, 20, 20);
    std::vector<uint32_t> bits(200 * 160, 0x11111111u);
    CMemoryDC dc(bits.data(), 200, 160, 200 * 4);
    auto drawn = [&] {
        int n = 0;
        for (uint32_t b : bits) n += b != 0x11111111u;
        return n;
    };
    rig.system.selectionDisplay = kSelectionTint;
    rig.view.DrawAnts(&dc, 0, 0, 0);
    EXPECT_EQ(drawn(), 0);  // tint only: no ants
    rig.system.selectionDisplay = kSelectionAnts;
    rig.system.antsEnabled = false;
    rig.view.DrawAnts(&dc, 0, 0, 0);
    EXPECT_EQ(drawn(), 0);
    rig.system.antsEnabled = true;
    rig.view.DrawAnts(&dc, 0, 0, 0);
    EXPECT_GT(drawn(), 100);

    // The circle lands in the overlay over a copy of the shown frame, and
    // only there; the display image keeps the picture.
    rig.view.SetCursorSize(20);
    rig.view.Render(nullptr, true, false, false);
    rig.view.SetMousePos(100, 80);
    rig.view.PaintCursor(&dc, false, false, 0, 0);
    EXPECT_EQ(rig.view.overlayBuffer.GetPixel(100, 70), 0xFF000000u);  // top of the outer ring
    EXPECT_EQ(rig.view.overlayBuffer.GetPixel(100, 80), rig.view.backBuffer.GetPixel(100, 80));
    EXPECT_NE(rig.view.backBuffer.GetPixel(100, 70), 0xFF000000u);
    EXPECT_EQ(rig.view.cursorRect, NRECT(90, 70, 20, 20));
}

// A circle of a new size (the brush changed while the pointer was away)
// still wipes the last one off the window as the pointer moves on.
TEST(ViewOverlays, CursorCircleOfANewSizeWipesTheOldOne)
{
    TViewRig rig(200, 160);
    rig.Show(1, 20, 20);
    std::vector<uint32_t> bits(200 * 160, 0);
    CMemoryDC dc(bits.data(), 200, 160, 200 * 4);
    rig.view.PaintBuffer(&dc);
    rig.view.SetCursorSize(20);
    rig.view.SetMousePos(60, 60);
    rig.view.PaintCursor(&dc, true, false, 0, 0);
    ASSERT_EQ(dc.GetPixel(60, 50), 0xFF000000u);  // top of the outer ring
    rig.view.SetCursorSize(10);
    rig.view.SetMousePos(120, 100);
    rig.view.PaintCursor(&dc, true, false, 0, 0);
    EXPECT_EQ(dc.GetPixel(120, 95), 0xFF000000u);
    for (int y = 50; y < 70; ++y)
        for (int x = 50; x < 70; ++x)
            ASSERT_EQ(dc.GetPixel(x, y), rig.view.backBuffer.GetPixel(x, y)) << x << "," << y;
}

// The stamp's second circle marks where the stamp copies from: the pointer's
// image point moved by the offset, which a turned or mirrored window shows
// along other axes than its own.
TEST(ViewOverlays, TheStampSourceCircleFollowsTheTurnedPicture)
{
    const struct {
        double zoom, angle, flipX;
    } views[] = {{1, 0, 1}, {2, 0, 1}, {1, kPi / 2, 1}, {1, kPi / 6, 1}, {1, 0, -1}, {0.5, kPi, -1}};
    constexpr double kOffsetX = 40, kOffsetY = -10;
    constexpr int kMouseX = 100, kMouseY = 80, kSide = 20;
    for (const auto& v : views) {
        TViewRig rig(200, 160);
        rig.Show(v.zoom, 20, 20, v.angle, v.flipX);
        std::vector<uint32_t> bits(200 * 160, 0);
        CMemoryDC dc(bits.data(), 200, 160, 200 * 4);
        rig.view.SetCursorSize(kSide);
        rig.view.SetMousePos(kMouseX, kMouseY);
        rig.view.PaintCursor(&dc, false, true, kOffsetX, kOffsetY);
        double ix, iy, sx, sy;
        rig.view.ScreenToImage(kMouseX, kMouseY, ix, iy);
        rig.view.ImageToScreen(ix + kOffsetX, iy + kOffsetY, sx, sy);
        // The top of the source circle's outer ring, half covering the picture.
        const int x = static_cast<int>(std::lround(sx)), y = static_cast<int>(std::lround(sy)) - kSide / 2;
        const std::string way = "zoom " + std::to_string(v.zoom) + ", angle " + std::to_string(v.angle) +
                                ", flip " + std::to_string(v.flipX);
        const auto blueChange = [&](int row) {
            const int shown = rig.view.DisplayImage().GetPixel(x, row) & 0xFF;
            return std::abs(static_cast<int>(rig.view.overlayBuffer.GetPixel(x, row) & 0xFF) - shown);
        };
        EXPECT_GT(std::max(blueChange(y), blueChange(y + 1)), 40) << way;
    }
}

// The rulers lie over the top and the left of the client area: the ants of
// a selection scrolled under them are not drawn over them.
TEST(ViewOverlays, AntsStayOffTheRulers)
{
    TViewRig rig(200, 160);
    rig.Show(1, -40, 0);  // the selection's tips at window (-5, 60) and (40, 16)
    std::vector<uint32_t> bits(200 * 160, 0x11111111u);
    CMemoryDC dc(bits.data(), 200, 160, 200 * 4);
    rig.system.selectionDisplay = kSelectionAnts;
    ASSERT_TRUE(rig.system.showRulers);
    rig.view.DrawAnts(&dc, 0, 0, 0);
    EXPECT_GT(std::count_if(bits.begin(), bits.end(), [](uint32_t b) { return b != 0x11111111u; }), 100);
    for (int y = 0; y < 160; ++y)
        for (int x = 0; x < 200; ++x)
            if (x < CMangaView::kRulerSize || y < CMangaView::kRulerSize)
                ASSERT_EQ(bits[y * 200 + x], 0x11111111u) << x << "," << y;
    rig.system.showRulers = false;
    rig.view.DrawAnts(&dc, 0, 0, 0);
    EXPECT_NE(bits[16 * 200 + 40], 0x11111111u);
}

TEST(ViewOverlays, BusyDocumentRepaintsTheLastPicture)
{
    TViewRig rig(200, 160);
    rig.Show(1, 20, 20);
    CImage32 before(rig.view.backBuffer);
    rig.doc.GetLayer(0)->prop.visible = false;
    rig.doc.layerOpActive = true;
    rig.view.Render(nullptr, true, false, false);
    EXPECT_EQ(0, std::memcmp(before.pixels, rig.view.backBuffer.pixels, size_t(200) * 160 * 4));
    rig.doc.layerOpActive = false;
    rig.view.Render(nullptr, true, false, false);
    EXPECT_NE(0, std::memcmp(before.pixels, rig.view.backBuffer.pixels, size_t(200) * 160 * 4));
    const int64_t plain = rig.view.GetCacheBytes();
    rig.view.BeginFilterPreview();
    ASSERT_NE(rig.view.previewMask, nullptr);
    EXPECT_EQ(rig.view.GetCacheBytes(),
              plain + rig.view.preview32.CountTiles() * 65536 + rig.view.previewMask->CountTiles() * 16384);
    rig.view.EndFilterPreview();
}

}  // namespace
}  // namespace vorn

namespace vorn {
namespace {

// An image object placed at one dot per inch and scaled up as far as the
// object allows reaches far beyond what a view pixel can number: its handles
// are still drawn where they fall, and the far ones are simply off the view.
TEST(ViewOverlays, HandlesOfAnImageFarLargerThanTheView)
{
    TViewRig rig;
    CMangaLayer* vec = rig.doc.GetLayer(3);
    CMangaVector* image = rig.doc.AddVectorObject(vec, 1);
    CImage32 picture(4, 4);
    picture.Fill(0xFF808080);
    ASSERT_TRUE(image->SetImage32(picture, kVectorImage));
    image->prop.dpi = 1;
    image->prop.zoomx = image->prop.zoomy = kMaxObjectCoordinate;
    vec->objects.SelectOnly(1);
    rig.doc.SetActiveLayer(3);
    for (double zoom : {1.0, 16.0}) {
        rig.Show(zoom, 40, 40);
        EXPECT_EQ(rig.view.backBuffer.GetPixel(40 - 2, 40 - 2), 0xFF000000u) << zoom;  // the top-left handle
    }
}

// The frame joining the handles of a box object, and of a rounded polygon,
// goes all the way round: the side from the last handle back to the first
// shows like every other.
TEST(ViewOverlays, HandleFramesOfBoxesAndRoundedPolygonsAreClosed)
{
    TViewRig rig;
    CMangaLayer* vec = rig.doc.GetLayer(3);
    CMangaVector* ellipse = rig.doc.AddVectorObject(vec, 1);
    ellipse->SetEllipse(100, 30, 40, 60);
    CMangaVector* polygon = rig.doc.AddVectorObject(vec, 2);
    polygon->SetPolygon({{20, 100}, {60, 100}, {60, 110}, {20, 110}}, true, 0.5);
    polygon->prop.color = 0xFF808080;  // the handle lines run over its fill
    // Where the closing side runs (upper left edge of the box; the polygon's
    // side from its last vertex back to the first) and a side drawn before it.
    struct TCase {
        int object;
        double closingX, closingY, otherX, otherY;
    };
    const TCase cases[] = {{1, 100, 45, 100, 75}, {2, 20, 105, 60, 105}};
    for (const TCase& c : cases) {
        auto shown = [&](int activeLayer, double x, double y) {
            rig.doc.SetActiveLayer(activeLayer);
            rig.Show(1, 20, 20);
            rig.view.ToView(x, y);
            return rig.view.backBuffer.GetPixel(static_cast<int>(x), static_cast<int>(y));
        };
        vec->objects.SelectOnly(c.object);
        EXPECT_NE(shown(3, c.otherX, c.otherY), shown(0, c.otherX, c.otherY)) << c.object;
        EXPECT_NE(shown(3, c.closingX, c.closingY), shown(0, c.closingX, c.closingY)) << c.object;
    }
}

// While the selected objects are dragged they are shown moved by whole
// pixels, and their handles go with them rather than stay where they were.
TEST(ViewOverlays, HandlesFollowAPendingDragOfTheObjects)
{
    TViewRig rig;
    CMangaLayer* vec = rig.doc.GetLayer(3);
    CMangaVector* rect = rig.doc.AddVectorObject(vec, 1);
    rect->SetRect(20, 20, 30, 20);
    vec->objects.SelectOnly(1);
    rig.doc.SetActiveLayer(3);
    vec->AddMoveOffset(15.4, 0);
    rig.Show(1.0, 40, 40);
    // The outer corners of the top-left and top-right handles: the box's
    // edges at 20 and 50 are shown at 35 and 65.
    for (const int x : {35, 65}) EXPECT_EQ(rig.view.backBuffer.GetPixel(40 + x - 2, 40 + 20 - 2), 0xFF000000u) << x;
    EXPECT_NE(rig.view.backBuffer.GetPixel(40 + 20 - 2, 40 + 20 - 2), 0xFF000000u);
}

}  // namespace
}  // namespace vorn

namespace vorn {
namespace {

// A rectangle redrawn in part, as a stroke redraws its piece, joins the
// slanted snap guides around it: every pixel is the full redraw's.
TEST(ViewOverlays, SnapGuidesOfAPartialRedrawJoinTheWholePicture)
{
    const struct {
        uint8_t mode;
        double zoom;
    } cases[] = {{kBrushSnapParallel, 1.0},  {kBrushSnapRadial, 1.0}, {kBrushSnapRadial, 1.5},
                 {kBrushSnapCircle, 1.0},    {kBrushSnapCircle, 1.5}, {kBrushSnapRadial, 0.4}};
    const NRECT pieces[] = {{30, 20, 50, 40}, {61, 7, 23, 61}, {95, 45, 37, 29}, {5, 70, 140, 13}};
    for (const auto& c : cases) {
        TViewRig rig(240, 180);
        rig.system.showRulers = false;
        rig.snap.brushSnap = c.mode;
        rig.snap.centerX = 112;
        rig.snap.centerY = 93;
        rig.snap.direction = -0.9;
        rig.Show(c.zoom, -12, 17);
        const CImage32 full(rig.view.backBuffer);
        for (const NRECT& r : pieces) rig.view.RenderRect(nullptr, r.x, r.y, r.width, r.height);
        int unlike = 0;
        for (int y = 0; y < full.height; ++y)
            for (int x = 0; x < full.width; ++x) unlike += rig.view.backBuffer.GetPixel(x, y) != full.GetPixel(x, y);
        EXPECT_EQ(unlike, 0) << "snap " << int(c.mode) << " at zoom " << c.zoom;
    }
}

}  // namespace
}  // namespace vorn
