/*
 * Runs eight seeded random walks of forty steps over a view and, after each step, compares the
 * window with one painted from scratch. TWindow is the surface painted into, and FreshPicture
 * builds a second view on the same document, settings and transform as the reference, so no stored
 * pictures are needed. Pixels kept from an earlier frame that went stale show up as a difference.
 * State carries over between steps, and each step has to end with a frame rendered without the
 * scroll margin, as the closing comparison expects.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <string>

#include "platform/device_context.h"
#include "view/level_draw.h"
#include "view_fixture.h"

namespace vorn {
namespace {

// A window surface the view paints into.
struct TWindow {
    CImage32 pixels;
    CMemoryDC dc;
    void Resize(int w, int h)
    {
        ASSERT_TRUE(pixels.Create(w, h));
        pixels.Fill(0x12345678);
        // Create may give the image new memory, so the context is attached again at every size,
        // with the row pitch in bytes. The dc object itself stays put, which keeps the view's
        // window pointer valid across a resize.
        dc.Attach(reinterpret_cast<uint32_t*>(pixels.pixels), w, h, w * 4);
    }
};

// What a fresh view with the same transform paints.
CImage32 FreshPicture(TViewRig& rig, bool margin)
{
    CMangaView fresh;
    fresh.Attach(&rig.doc, &rig.snap, &rig.system);
    fresh.info = rig.view.info;
    const int w = rig.view.GetClientWidth(), h = rig.view.GetClientHeight();
    fresh.ResizeBuffers(w, h);
    TWindow win;
    win.Resize(w, h);
    fresh.UpdateViewport(true, false, -1);
    fresh.Render(&win.dc, true, margin, margin);
    return win.pixels;
}

// Scans row by row; fx and fy take the first difference only and stay untouched when the pictures
// agree. b is read at a's size, so it must be at least as large.
int Differing(const CImage32& a, const CImage32& b, int& fx, int& fy)
{
    int n = 0;
    for (int y = 0; y < a.height; ++y)
        for (int x = 0; x < a.width; ++x)
            if (a.GetPixel(x, y) != b.GetPixel(x, y) && n++ == 0) {
                fx = x;
                fy = y;
            }
    return n;
}

// Zooming by steps and to set factors, hand scrolls through the scroll
// buffer, turns, mirrors, resizes and layer changes redrawn by rectangle, in
// random order on pages from one pixel up: every frame they leave in the
// window is the frame a fresh view with the same transform paints, and so
// is every hand-scroll frame that the scroll buffer can show exactly (an
// unscaled level, and a shift whose cut agrees with the fresh render's).
TEST(NavigationSoak, EverySettledFrameEqualsAFreshOne)
{
    for (unsigned seed = 1; seed <= 8; ++seed) {
        std::mt19937 rng(seed);
        auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
        const int docW = pick(0, 3) == 0 ? 1 : pick(100, 900), docH = pick(0, 3) == 0 ? 1 : pick(80, 700);
        TViewRig rig(pick(120, 400), pick(90, 300), docW, docH);
        rig.system.rotationAntialias = pick(0, 1);
        rig.system.grid.visible = pick(0, 1);
        rig.system.grid.SetPixelSize(20, 20);
        rig.system.selectionDisplay = kSelectionAntsAndTint;
        rig.system.emphasizeActiveLayer = pick(0, 1);
        for (int i = 0; i < 3; ++i)
            if (pick(0, 1)) {
                rig.doc.GetLayer(i)->prop.ofsx = pick(-200, 200);
                rig.doc.GetLayer(i)->prop.ofsy = pick(-200, 200);
            }
        // A raster layer is active: the vector layer's handles are no
        // part of a rectangle's redraw.
        rig.doc.SetActiveLayer(pick(0, 2));
        TWindow win;
        win.Resize(rig.view.GetClientWidth(), rig.view.GetClientHeight());
        CMangaView& v = rig.view;
        v.window = &win.dc;
        v.CenterCanvas();
        v.UpdateViewport(true, false, -1);
        v.Render(&win.dc, true, false, false);
        std::string ops;
        const auto release = [&] {
            v.info.RoundScroll();
            v.UpdateViewport(true, false, -1);
            v.Render(&win.dc, true, false, false);
            v.lastScrollX = v.lastScrollY = CMangaView::kNoScroll;
        };
        const auto shiftsExactly = [&] {
            TViewLevel lv;
            // Casts cut towards zero, so a fractional scroll agrees only if it has the same sign
            // as the shift: going from -5 to 2.5 both sides give 7, but from -5 to -2.5 the left
            // gives 2 and the right 3.
            const auto cutAgrees = [](double scroll, int last) {
                return static_cast<int>(scroll - last) == static_cast<int>(scroll) - last;
            };
            return !v.info.IsTransformed() && ChooseViewLevel(v.info.zoom, lv) && lv.remainder == 1 &&
                   cutAgrees(v.info.scrollX, v.lastScrollX) && cutAgrees(v.info.scrollY, v.lastScrollY);
        };
        for (int step = 0; step < 40; ++step) {
            const int op = pick(0, 8);
            // Noted before the step runs, so a failure message ends with the step that broke the
            // frame.
            ops += " " + std::to_string(op);
            switch (op) {
            case 0: v.ZoomIn(&win.dc); break;
            case 1: v.ZoomOut(&win.dc); break;
            case 2: {
                const double zooms[] = {0.7, 1.47, 0.3, 2.0 / 3, 0.1, 5.0, 1.0};
                v.SetZoomCentered(&win.dc, zooms[pick(0, 6)]);
                break;
            }
            case 3:  // the hand
                v.Render(&win.dc, true, true, true);
                for (int m = pick(1, 6); m > 0; --m) {
                    // A shift can exceed the window's width or height, which leaves nothing of the
                    // previous frame to reuse.
                    const int dx = pick(-300, 300), dy = pick(-300, 300);
                    v.info.ScrollByRotated(dx, dy);
                    v.Render(&win.dc, true, true, false);
                    int fx = 0, fy = 0;
                    if (shiftsExactly())
                        ASSERT_EQ(Differing(win.pixels, FreshPicture(rig, true), fx, fy), 0)
                            << "seed " << seed << " ops" << ops << " drag at " << fx << "," << fy;
                }
                release();
                break;
            case 4:  // the turning hand
                for (int m = pick(1, 4); m > 0; --m) v.RotateBy(&win.dc, pick(-100, 100) / 60.0, false);
                release();
                break;
            case 5:
                v.info.flipX = -v.info.flipX;
                v.RefreshKeepCenter(&win.dc);
                break;
            case 6:
                // Straightens the view again, since shiftsExactly needs an untransformed one and
                // random turns would hardly ever lead back to it.
                v.info.SetRotation(0);
                v.info.flipX = 1;
                v.RefreshKeepCenter(&win.dc);
                break;
            case 7: {
                const int w = pick(60, 450), h = pick(40, 350);
                win.Resize(w, h);
                v.ResizeViewport(w, h);
                v.Render(&win.dc, true, false, false);
                break;
            }
            case 8: {  // pixels of a raster layer change
                const int li = pick(0, 2);
                CMangaLayer& l = *rig.doc.GetLayer(li);
                // The rectangle may hang over the page or miss it: x -5 with w 3, or x equal to
                // docW, changes no pixel. Only the pixel loops clip it; the update calls below
                // receive it whole and have to cope with that.
                const int x = pick(-5, docW), y = pick(-5, docH), w = pick(1, 60), h = pick(1, 60);
                for (int yy = std::max(y, 0); yy < std::min(y + h, docH); ++yy)
                    for (int xx = std::max(x, 0); xx < std::min(x + w, docW); ++xx) {
                        const uint32_t c = rng();
                        if (l.kind == kLayer32) l.image32.SetPixel(xx, yy, 0xFF000000u | c);
                        if (l.kind == kLayer8) l.image8.SetPixel(xx, yy, static_cast<uint8_t>(c));
                        if (l.kind == kLayer1) l.image1.SetPixel(xx, yy, c & 1);
                    }
                // The layer's own caches and the halftone dots are renewed from the new pixels
                // before the view redraws, or it would paint the old ones.
                l.UpdateRect(x, y, w, h);
                if (l.kind == kLayer8) l.RenderHalftoneRect(x, y, w, h);
                // The view takes page coordinates, so the layer's offset is added: x 10 with ofsx
                // -200 becomes -190.
                v.LayerRectChanged(li, NRECT(x + l.prop.ofsx, y + l.prop.ofsy, w, h));
                break;
            }
            }
            int fx = 0, fy = 0;
            ASSERT_EQ(Differing(win.pixels, FreshPicture(rig, false), fx, fy), 0)
                << "seed " << seed << " ops" << ops << " at " << fx << "," << fy << " zoom " << v.info.zoom
                << " angle " << v.info.angle << " flip " << v.info.flipX;
        }
    }
}

}  // namespace
}  // namespace vorn
