#include "view/manga_view.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "document/notify.h"
#include "foundation/coverage_rows.h"
#include "foundation/numeric.h"
#include "foundation/row_gather.h"
#include "foundation/row_ops32.h"
#include "platform/device_context.h"
#include "platform/parallel_jobs.h"
#include "support/failing_allocation.h"
#include "support/png_golden.h"
#include "view_fixture.h"

namespace vorn {
namespace {

bool SameSize(const CImage32& image, int w, int h) { return image.width == w && image.height == h; }

TEST(CMangaView, BufferSizesFollowTheClientAndTheTurn)
{
    TViewRig rig(400, 300);
    CMangaView& v = rig.view;
    EXPECT_TRUE(SameSize(v.backBuffer, 400, 300));
    EXPECT_TRUE(SameSize(v.scrollBuffer, 912, 812));
    EXPECT_TRUE(SameSize(v.rotatedBuffer, 1, 1));
    EXPECT_TRUE(SameSize(v.rulerH, 400, 20));
    EXPECT_TRUE(SameSize(v.rulerV, 20, 300));
    v.SetRotationCentered(nullptr, kPi / 6, true);
    EXPECT_TRUE(SameSize(v.backBuffer, 508, 508));
    EXPECT_TRUE(SameSize(v.scrollBuffer, 1020, 1020));
    EXPECT_TRUE(SameSize(v.rotatedBuffer, 400, 300));
    EXPECT_TRUE(SameSize(v.overlayBuffer, 400, 300));
}

// A window resized while memory ran out has no picture; the next resize,
// with memory, gives it back, the same as a view that never lacked memory.
TEST(CMangaView, BuffersMemoryLackedForAreMadeAtTheNextResize)
{
    TViewRig starved, plain(300, 200);
    {
        CFailingAllocation fail;
        starved.view.ResizeViewport(300, 200);
    }
    EXPECT_EQ(starved.view.backBuffer.pixels, nullptr);
    starved.view.ResizeViewport(300, 200);
    starved.Show(1, 20, 20);
    plain.Show(1, 20, 20);
    const CImage32& a = starved.view.DisplayImage();
    const CImage32& b = plain.view.DisplayImage();
    ASSERT_TRUE(SameSize(a, 300, 200));
    ASSERT_NE(a.pixels, nullptr);
    EXPECT_TRUE(std::equal(a.pixels, a.pixels + 300 * 200, b.pixels));
}

TEST(CMangaView, ViewportClipsAndEvensTheZoomedCanvas)
{
    CMangaEngine doc;
    EXPECT_TRUE(doc.Reset(1000, 800));
    CMangaView v;
    v.Attach(&doc, nullptr, nullptr);
    v.ResizeViewport(400, 300);
    v.info.SetZoom(0.5);
    v.info.SetScroll(-100, -50);
    v.UpdateViewport(false, false, -1);
    EXPECT_TRUE(SameSize(v.canvasImage, 400, 300));
    EXPECT_EQ(v.visibleX, 0);
    EXPECT_EQ(v.visibleY, 0);
    v.info.SetZoom(0.3);
    v.info.SetScroll(10, 0);
    for (int width : {1001, 1005}) {
        EXPECT_TRUE(doc.Reset(width, 100));
        v.UpdateViewport(false, false, -1);
        EXPECT_EQ(v.canvasImage.width, 300) << width;  // 300.3 cut, 301 made even
        EXPECT_EQ(v.visibleX, 10);
    }
}

TEST(CMangaView, MapsKeepThePointUnderTheCentre)
{
    TViewRig rig(300, 200);
    CMangaView& v = rig.view;
    v.CenterCanvas();
    double x, y;
    v.GetCenterImagePoint(x, y);
    EXPECT_EQ(x, 80);
    EXPECT_EQ(y, 60);
    v.ZoomIn(nullptr);
    EXPECT_EQ(v.info.zoom, 1.5);
    v.GetCenterImagePoint(x, y);
    EXPECT_NEAR(x, 80, 1e-9);
    EXPECT_NEAR(y, 60, 1e-9);

    v.SetRotationCentered(nullptr, kPi / 6, true);
    double wx, wy, ix, iy;
    v.ImageToScreen(30, 70, wx, wy);
    v.ScreenToImage(wx, wy, ix, iy);
    EXPECT_NEAR(ix, 30, 1e-9);
    EXPECT_NEAR(iy, 70, 1e-9);
    v.ScreenToImage(150, 100, ix, iy);
    EXPECT_NEAR(ix, 80, 1e-9);
    EXPECT_NEAR(iy, 60, 1e-9);

    v.SetRotationCentered(nullptr, 0, true);
    v.info.flipX = -1;
    v.RefreshKeepCenter(nullptr);
    double lx, ly;
    v.ScreenToImage(100, 100, lx, ly);  // left of the centre
    EXPECT_GT(lx, 80);
}

// A panel opening or closing in the window changes the client size: the
// picture stays where it was on screen, turned or mirrored or not.
TEST(CMangaView, ResizingTheClientKeepsThePictureInPlace)
{
    const struct {
        double angle, flipX;
    } views[] = {{0, 1}, {0, -1}, {kPi / 6, 1}, {kPi / 6, -1}, {kPi / 2, 1}};
    const struct {
        int w, h;
    } sizes[] = {{300, 164}, {260, 200}, {341, 229}, {300, 200}};
    for (const auto& c : views) {
        TViewRig rig(300, 200);
        rig.Show(1.5, -20, -10, c.angle, c.flipX);
        double wx0, wy0;
        rig.view.ImageToScreen(40, 30, wx0, wy0);
        for (const auto& s : sizes) {
            rig.view.ResizeViewport(s.w, s.h);
            double wx, wy;
            rig.view.ImageToScreen(40, 30, wx, wy);
            EXPECT_NEAR(wx, wx0, 1e-9) << c.angle << " " << c.flipX << " " << s.w << "x" << s.h;
            EXPECT_NEAR(wy, wy0, 1e-9) << c.angle << " " << c.flipX << " " << s.w << "x" << s.h;
        }
    }
}

TEST(CMangaView, ScrollRangeAndVisibleRect)
{
    CMangaEngine doc;
    EXPECT_TRUE(doc.Reset(1000, 500));
    CMangaView v;
    v.Attach(&doc, nullptr, nullptr);
    v.ResizeViewport(800, 400);
    // The rectangle covers every pixel shown in part and never leaves the
    // document, however far the view is scrolled, zoomed out or turned.
    const struct {
        double zoom, scrollX, scrollY, angle;
        NRECT expected;
    } cases[] = {
        {2, -200, -100, 0, NRECT(100, 50, 400, 200)},
        {1, -500, 0, 0, NRECT(500, 0, 500, 400)},           // past the right edge
        {1, -500, -300, kPi / 2, NRECT(500, 300, 500, 200)},  // turned
        {0.25, 100, 40, 0, NRECT(0, 0, 1000, 500)},         // zoomed out
        {1, 300, 50, 0, NRECT(0, 0, 500, 350)},             // before the left edge
        {3, -10, -10, 0, NRECT(3, 3, 267, 134)},            // fractions widen
        {1, -1200, 0, 0, NRECT(1000, 0, 0, 400)},           // nothing shown
        {1, 1e12, -1e12, 0, NRECT(0, 500, 0, 0)},
    };
    for (const auto& c : cases) {
        v.info.SetZoom(c.zoom);
        v.info.SetRotation(c.angle);
        v.info.SetScroll(c.scrollX, c.scrollY);
        const NRECT r = v.GetVisibleImageRect();
        EXPECT_EQ(r.x, c.expected.x) << c.zoom << " " << c.scrollX;
        EXPECT_EQ(r.y, c.expected.y) << c.zoom << " " << c.scrollX;
        EXPECT_EQ(r.width, c.expected.width) << c.zoom << " " << c.scrollX;
        EXPECT_EQ(r.height, c.expected.height) << c.zoom << " " << c.scrollX;
    }
}

TEST(CMangaView, ScrollBufferIsReusedWithin255Pixels)
{
    TViewRig rig(200, 160);
    rig.system.showRulers = true;
    CMangaView& v = rig.view;
    CWindowSurface window;
    window.Resize(200, 160);
    v.info.SetScroll(10, 10);
    v.Render(&window, true, true, false);  // first hand-scroll render: full
    EXPECT_EQ(v.lastScrollX, 10);
    v.info.SetScroll(10 - 255, 10 - 40);
    v.Render(&window, true, true, false);
    EXPECT_EQ(v.lastScrollX, 10);  // shifted, not re-rendered
    // The window, and the display image once read, show what a plain
    // render shows.
    const std::vector<uint32_t> shown(window.Bits(), window.Bits() + 200 * 160);
    const CImage32 shifted(v.DisplayImage());
    v.UpdateViewport(true, false, -1);
    v.Render(&window, true, false, false);
    for (int i = 0; i < 200 * 160; ++i) {
        ASSERT_EQ(shown[i], window.Bits()[i]) << "window " << i % 200 << "," << i / 200;
        ASSERT_EQ(shifted.pixels[i], v.backBuffer.pixels[i]) << "display " << i % 200 << "," << i / 200;
    }
    v.info.SetScroll(10 - 256, 10);
    v.Render(&window, true, true, false);
    EXPECT_EQ(v.lastScrollX, 10 - 256);
}

// Renders the fixed document unrotated, turned 30° and mirrored at one zoom,
// side by side in one picture.
CImage32 ThreePanels(TViewRig& rig, double zoom)
{
    const int w = rig.view.GetClientWidth(), h = rig.view.GetClientHeight();
    CImage32 out(3 * w, h);
    const double transforms[3][2] = {{0, 1}, {kPi / 6, 1}, {0, -1}};
    for (int i = 0; i < 3; ++i) {
        rig.Show(zoom, 0, 0, transforms[i][0], transforms[i][1]);
        rig.view.CenterCanvas();
        rig.view.UpdateViewport(true, false, -1);
        rig.view.Render(nullptr, true, false, false);
        CopyImage32At(out, i * w, 0, rig.view.DisplayImage());
    }
    return out;
}

TEST(CMangaView, RendersTheFixedDocument)
{
    for (double zoom : {1.0, 0.5, 0.25, 3.0}) {
        TViewRig rig;
        rig.system.selectionDisplay = kSelectionAntsAndTint;
        const std::string name = "view_zoom_" + std::to_string(static_cast<int>(zoom * 100));
        EXPECT_TRUE(MatchesGolden(name, ThreePanels(rig, zoom))) << name;
    }
}

TEST(CMangaView, GroundCheckerTintAndEmphasis)
{
    TViewRig rig;
    rig.system.showRulers = false;
    CMangaView& v = rig.view;
    rig.Show(1, 30, 25);
    EXPECT_EQ(v.backBuffer.GetPixel(5, 5), CMangaView::kGroundColour);
    EXPECT_EQ(v.backBuffer.GetPixel(30, 25), 0xFFF8F8F8u);      // light cell at image (0, 0)
    EXPECT_EQ(v.backBuffer.GetPixel(30 + 8, 25), 0xFFE8E8E8u);  // dark cell beside it
    EXPECT_EQ(v.backBuffer.GetPixel(30 + 40, 25 + 40), 0xFFE02020u);  // the red square
    // Tint in display modes 2 and 3 only, outside the selection.
    for (int mode : {1, 2, 3}) {
        rig.system.selectionDisplay = mode;
        v.Render(nullptr, true, false, false);
        const bool tinted = v.backBuffer.GetPixel(30 + 2, 25 + 2) != 0xFFF8F8F8u;
        EXPECT_EQ(tinted, mode != 1) << mode;
        EXPECT_EQ(v.backBuffer.GetPixel(30 + 80, 25 + 20), 0xFFF8F8F8u) << mode;  // selected paper
    }
    // Emphasis shows the other layers at an eighth of their opacity in a
    // hand-scroll render only.
    rig.system.selectionDisplay = kSelectionAnts;
    rig.system.emphasizeActiveLayer = true;
    rig.doc.SetActiveLayer(2);
    v.Render(nullptr, true, false, false);
    EXPECT_EQ(v.backBuffer.GetPixel(30 + 40, 25 + 40), 0xFFE02020u);
    v.Render(nullptr, true, false, true);
    v.info.SetScroll(30, 25);
    v.Render(nullptr, true, true, true);
    EXPECT_NE(v.DisplayImage().GetPixel(30 + 40, 25 + 40), 0xFFE02020u);
}

// Adds a 32-bit layer of half-transparent noise over the whole page: any
// pixel sampled from a neighbour shows.
void AddNoiseLayer(CMangaEngine& doc)
{
    CMangaLayer* noise = doc.AddLayer32(nullptr);
    uint32_t h = 12345;
    for (int y = 0; y < doc.height; ++y)
        for (int x = 0; x < doc.width; ++x) {
            h = h * 1103515245u + 12345u;
            noise->image32.SetPixel(x, y, 0x80000000u | (h >> 8));
        }
    noise->Update();
    doc.SetActiveLayer(0);
}

// A refresh leaves a layer's mip levels stale, and a selection's are left so
// when memory ran out for them; every compose builds those it reads first.
// Frames of a freshly refreshed document at reducing zooms, whole, turned,
// partial and offscreen, equal those of the same document with its levels
// built beforehand.
TEST(CMangaView, FramesBuildStaleLevelsBeforeReadingThem)
{
    const struct {
        double zoom, angle;
        bool partial;
    } frames[] = {{1.0 / 3, 0, false}, {0.25, 0, false}, {0.1, 0, false}, {1.0 / 3, 30, false},
                  {1.0 / 3, 0, true},  {0.5, 0, true}};
    auto render = [](const auto& f, bool built) {
        TViewRig rig(300, 200, 600, 400);
        AddNoiseLayer(rig.doc);
        rig.system.selectionDisplay = kSelectionAntsAndTint;
        if (built)
            for (int i = 0; i < rig.doc.layers.count; ++i) rig.doc.GetLayer(i)->EnsureLevels();
        else
            rig.doc.GetActiveSelection()->mipmap.MarkStale();
        CMangaView& v = rig.view;
        if (!f.partial) {
            rig.Show(f.zoom, 0, 0, f.angle);
            return CImage32(v.DisplayImage());
        }
        v.info.SetZoom(f.zoom);
        v.ResizeBuffers(v.GetClientWidth(), v.GetClientHeight());
        v.UpdateViewport(true, false, -1);
        v.RenderRect(nullptr, 0, 0, rig.doc.width, rig.doc.height);
        return CImage32(v.canvasImage);
    };
    for (const auto& f : frames) {
        const CImage32 lazy = render(f, false), built = render(f, true);
        ASSERT_TRUE(SameSize(lazy, built.width, built.height));
        EXPECT_EQ(std::memcmp(lazy.pixels, built.pixels, sizeof(TBpp32) * lazy.width * lazy.height), 0)
            << f.zoom << " " << f.angle << " " << f.partial;
    }
    CMangaEngine lazyDoc, builtDoc;
    BuildFixedDocument(lazyDoc, 600, 400);
    BuildFixedDocument(builtDoc, 600, 400);
    for (int i = 0; i < builtDoc.layers.count; ++i) builtDoc.GetLayer(i)->EnsureLevels();
    CImage32 lazyPicture(200, 134), builtPicture(200, 134);
    CMangaSystem system;
    TSnapSettings snap;
    CMangaView lazyView, builtView;
    lazyView.Attach(&lazyDoc, &snap, &system);
    builtView.Attach(&builtDoc, &snap, &system);
    lazyView.RenderDocumentAtZoom(lazyPicture, 1.0 / 3);
    builtView.RenderDocumentAtZoom(builtPicture, 1.0 / 3);
    EXPECT_EQ(std::memcmp(lazyPicture.pixels, builtPicture.pixels, sizeof(TBpp32) * 200 * 134), 0);
}

// A halftoned layer shows its rendering: a frame builds that rendering's
// levels and leaves the coverage's stale, which a frame showing the
// coverage (under a transform) builds then. Both frames equal those of the
// page with every level built beforehand.
TEST(CMangaView, FramesBuildOnlyTheLevelsOfWhatTheyShow)
{
    struct TFrames {
        std::vector<TBpp32> shown, moving;
        bool coverageStale = false;
    };
    auto frames = [](bool built) {
        TViewRig rig(300, 200, 600, 400);
        CMangaLayer* ink = nullptr;
        for (int i = 0; i < rig.doc.layers.count; ++i) {
            if (rig.doc.GetLayer(i)->HasHalftoneImage()) ink = rig.doc.GetLayer(i);
            if (built) rig.doc.GetLayer(i)->EnsureLevels();
        }
        const auto pixels = [&] {
            const CImage32& d = rig.view.DisplayImage();
            return std::vector<TBpp32>(d.pixels, d.pixels + static_cast<size_t>(d.width) * d.height);
        };
        TFrames f;
        if (!ink) return f;
        rig.Show(1.0 / 3, 0, 0);
        f.shown = pixels();
        f.coverageStale = ink->mipmap8.IsStale();
        rig.view.transforming = true;
        rig.Show(1.0 / 3, 0, 0);
        f.moving = pixels();
        return f;
    };
    const TFrames lazy = frames(false), built = frames(true);
    EXPECT_TRUE(lazy.coverageStale);
    ASSERT_FALSE(lazy.shown.empty());
    EXPECT_TRUE(lazy.shown == built.shown);
    EXPECT_TRUE(lazy.moving == built.moving);
    EXPECT_FALSE(lazy.shown == lazy.moving);
}

// The rig's ink layer, the one that can show a halftone.
CMangaLayer* InkLayerOf(CMangaEngine& doc)
{
    for (int i = 0; i < doc.layers.count; ++i)
        if (doc.GetLayer(i)->HasHalftoneImage()) return doc.GetLayer(i);
    return nullptr;
}

// The pixels of the view's frame followed by those of an offscreen render of
// the page at half size.
std::vector<TBpp32> FrameAndPage(TViewRig& rig)
{
    const CImage32& d = rig.view.DisplayImage();
    std::vector<TBpp32> pixels(d.pixels, d.pixels + static_cast<size_t>(d.width) * d.height);
    CImage32 page(80, 60);
    rig.view.RenderDocumentAtZoom(page, 0.5);
    pixels.insert(pixels.end(), page.pixels, page.pixels + 80 * 60);
    return pixels;
}

// An 8-bit layer whose halftone screen could not be built (a resolution
// beyond the screens', as a file may give) shows its coverage, as the
// composite prints it, and not its empty dot image: the view and the
// offscreen render equal those of the layer without a halftone.
TEST(CMangaView, AHalftoneWithoutAScreenShowsTheCoverage)
{
    auto frames = [](bool halftone) {
        TViewRig rig(200, 160);
        rig.doc.dpi = CHalftoneData::kMaxDpi + 1;
        CMangaLayer* ink = InkLayerOf(rig.doc);
        if (!ink) return std::vector<TBpp32>();
        ink->SetHalftone(halftone ? kHalftoneCircle : kHalftoneNone, 30);
        ink->UpdateHalftone();
        EXPECT_FALSE(ink->halftone.HasPatterns());
        rig.Show(1, 20, 20);
        return FrameAndPage(rig);
    };
    const std::vector<TBpp32> unscreened = frames(true);
    ASSERT_FALSE(unscreened.empty());
    EXPECT_TRUE(unscreened == frames(false));
}

// A new screen committed while memory ran out leaves the ink layer without
// dots; the next frame makes them again, and it and the next offscreen
// render equal those of the layer that never lacked memory.
TEST(CMangaView, AHalftoneMadeWithoutMemoryShowsAgainAtTheNextFrame)
{
    auto frames = [](bool starved) {
        TViewRig rig(200, 160);
        CMangaLayer* ink = InkLayerOf(rig.doc);
        if (!ink) return std::vector<TBpp32>();
        rig.Show(1, 20, 20);
        {
            std::unique_ptr<CFailingAllocation> fail(starved ? new CFailingAllocation : nullptr);
            ink->SetHalftone(kHalftoneCircle, 20);
            ink->UpdateHalftone();
        }
        rig.Show(1, 20, 20);
        return FrameAndPage(rig);
    };
    const std::vector<TBpp32> kept = frames(false);
    ASSERT_FALSE(kept.empty());
    EXPECT_TRUE(kept == frames(true));
}

// A frame builds levels only over the part of the page it shows: frames of
// a page larger than the window at scrolls over it (upright and turned),
// with fills of the whole layer and of a rectangle made between them,
// equal those of the same page whose levels are all built before each
// frame.
TEST(CMangaView, FramesOverPartsOfAPageEqualFramesWithEveryLevelBuilt)
{
    const struct {
        double zoom, sx, sy, angle;
        NRECT fill;
    } steps[] = {{1.0 / 3, 0, 0, 0, NRECT(0, 0, 1600, 1200)},
                 {1.0 / 3, -240, -150, 0, NRECT(100, 700, 900, 300)},
                 {0.2, -40, -30, 30, NRECT(1300, 50, 250, 1100)},
                 {0.45, -400, -300, 0, NRECT(600, 400, 130, 140)},
                 {1.0 / 3, -120, -60, 0, NRECT(0, 0, 1600, 1200)}};
    TViewRig lazy(300, 200, 1600, 1200), built(300, 200, 1600, 1200);
    // The noise layer is the one AddNoiseLayer adds; the edits fill it.
    auto addNoise = [](CMangaEngine& doc) {
        std::vector<CMangaLayer*> before;
        for (int i = 0; i < doc.layers.count; ++i) before.push_back(doc.GetLayer(i));
        AddNoiseLayer(doc);
        for (int i = 0; i < doc.layers.count; ++i)
            if (std::find(before.begin(), before.end(), doc.GetLayer(i)) == before.end()) return doc.GetLayer(i);
        return static_cast<CMangaLayer*>(nullptr);
    };
    CMangaLayer* const noises[] = {addNoise(lazy.doc), addNoise(built.doc)};
    ASSERT_TRUE(noises[0] && noises[1]);
    uint32_t colour = 0x80336699;
    for (const auto& step : steps) {
        colour += 0x01030507;
        for (TViewRig* rig : {&lazy, &built}) {
            CMangaLayer& noise = *noises[rig == &built];
            TSpanOp32 fill;
            fill.color = colour;
            ASSERT_TRUE(noise.image32.FillRect(fill, step.fill.x, step.fill.y, step.fill.width, step.fill.height));
            NotifyLayerRectChanged(&rig->doc, &noise, step.fill.x, step.fill.y, step.fill.width, step.fill.height);
            if (rig == &built)
                for (int i = 0; i < rig->doc.layers.count; ++i) rig->doc.GetLayer(i)->EnsureLevels();
            rig->Show(step.zoom, step.sx, step.sy, step.angle);
        }
        const CImage32& a = lazy.view.DisplayImage();
        const CImage32& b = built.view.DisplayImage();
        ASSERT_TRUE(SameSize(a, b.width, b.height));
        EXPECT_EQ(std::memcmp(a.pixels, b.pixels, sizeof(TBpp32) * a.width * a.height), 0)
            << step.zoom << " at " << step.sx << ", " << step.sy;
    }
}

// A compose works out a layer's place once for the layers that share it:
// each layer is still drawn, and its levels readied, at its own place. An
// empty layer under a noise layer (the only layers shown) changes no pixel
// wherever it lies, so frames with it at the noise layer's place and at one
// apart from it in each way (pending move, offset, across and down) are
// alike: whole and redrawn, unscaled and reduced from levels the frame
// readies itself.
TEST(CMangaView, EachLayerIsDrawnAndReadiedAtItsOwnPlace)
{
    struct TPlace {
        double moveX, moveY;
        int ofsx, ofsy;
    };
    const TPlace noisePlaces[] = {{300.5, 0, 0, 0}, {0, 250.25, 0, 0}, {0, 0, 400, 0}, {0, 0, 0, 300}};
    auto frame = [](const TPlace& noisePlace, const TPlace& emptyPlace, double zoom, bool partial) {
        TViewRig rig(300, 200, 1600, 1200);
        for (int i = 0; i < rig.doc.layers.count; ++i) rig.doc.GetLayer(i)->prop.visible = false;
        int32_t below = 0;
        CMangaLayer* empty = rig.doc.AddLayer32(&below);
        AddNoiseLayer(rig.doc);
        CMangaLayer* noise = rig.doc.GetLayer(below + 1);
        EXPECT_TRUE(noise && noise->kind == kLayer32 && noise != empty);
        if (!noise) return CImage32();
        rig.doc.SetActiveLayer(below);
        for (auto [layer, place] : {std::pair{empty, emptyPlace}, std::pair{noise, noisePlace}}) {
            layer->prop.moveX = place.moveX;
            layer->prop.moveY = place.moveY;
            layer->prop.ofsx = place.ofsx;
            layer->prop.ofsy = place.ofsy;
        }
        rig.Show(zoom, -100, -80);
        if (partial) rig.view.RenderRect(nullptr, 300, 250, 400, 300);
        return CImage32(rig.view.DisplayImage());
    };
    for (const TPlace& place : noisePlaces)
        for (double zoom : {1.0, 1.0 / 3})
            for (bool partial : {false, true}) {
                const CImage32 apart = frame(place, TPlace{}, zoom, partial);
                const CImage32 together = frame(place, place, zoom, partial);
                ASSERT_TRUE(SameSize(apart, together.width, together.height));
                EXPECT_EQ(std::memcmp(apart.pixels, together.pixels, sizeof(TBpp32) * apart.width * apart.height), 0)
                    << place.moveX << " " << place.moveY << " " << place.ofsx << " " << place.ofsy << " zoom " << zoom
                    << (partial ? " redrawn" : "");
            }
}

// A hand scroll past the margin moves the scroll buffer and composes only
// the strips it uncovers where that gives a whole render's pixels (unscaled
// levels), and renders the buffer whole elsewhere: after every move the
// buffer equals a forced whole render at the same scroll, for scrolls in
// every direction, partly off the page and with vector shapes, tint, grid
// and emphasis. A pixel marked in the kept part moves along with a strip
// scroll and is drawn over by a whole render.
TEST(CMangaView, HandScrollStripsShowWhatAWholeRenderShows)
{
    const struct {
        double x, y;
    } moves[] = {{-300, -40}, {-270, 300}, {120, -600}, {-20, -400}, {900, 700}, {-2000, 0}};
    for (double zoom : {1.0, 0.5, 0.25, 1.0 / 3}) {
        TViewRig scrolled(200, 160, 700, 500), whole(200, 160, 700, 500);
        for (TViewRig* rig : {&scrolled, &whole}) {
            AddNoiseLayer(rig->doc);
            CMangaLayer* vec = nullptr;
            for (int i = 0; i < rig->doc.layers.count; ++i)
                if (rig->doc.GetLayer(i)->kind == kLayerVector) vec = rig->doc.GetLayer(i);
            ASSERT_NE(vec, nullptr);
            CMangaVector* ellipse = rig->doc.AddVectorObject(vec, 1);
            ellipse->prop.kind = kVectorEllipse;
            ellipse->prop.color = 0xFF8020C0;
            ellipse->box = NRECT(300, 200, 233, 151);
            rig->doc.SetActiveLayer(2);
            rig->system.selectionDisplay = kSelectionAntsAndTint;
            rig->system.emphasizeActiveLayer = true;
            rig->system.grid.visible = true;
            rig->system.grid.SetPixelSize(20, 20);
            rig->view.info.SetZoom(zoom);
            rig->view.info.SetScroll(-40, -30);
            rig->view.Render(nullptr, true, true, false);
        }
        CMangaView& v = scrolled.view;
        for (const auto& m : moves) {
            v.info.ScrollBy(m.x, m.y);
            v.Render(nullptr, true, true, false);
            whole.view.info.SetScroll(v.info.scrollX, v.info.scrollY);
            whole.view.Render(nullptr, true, true, true);
            const CImage32 &a = v.scrollBuffer, &b = whole.view.scrollBuffer;
            ASSERT_EQ(0, std::memcmp(a.pixels, b.pixels, size_t(a.width) * a.height * 4))
                << zoom << " after " << m.x << "," << m.y;
        }
        const bool strips = zoom != 1.0 / 3;
        const int x = v.scrollBuffer.width / 2, y = v.scrollBuffer.height / 2;
        v.scrollBuffer.SetPixel(x, y, 0x12345678u);
        v.info.ScrollBy(-300, 0);
        v.Render(nullptr, true, true, false);
        EXPECT_EQ(v.scrollBuffer.GetPixel(x - 300, y) == 0x12345678u, strips) << zoom;
    }
}

// RenderRect redraws what a full render drew: every pixel it writes, in
// the canvas image and on the display, is the full render's, at zooms of
// every kind (unscaled, mip levels, fractions, enlargements), unrotated,
// mirrored and turned. The redrawn images start out marked, so a pixel that
// is not the full render's shows, and one left unwritten stays marked.
TEST(CMangaView, RenderRectGivesTheFullRendersPixels)
{
    constexpr TBpp32 kMark = 0x00FF00FFu;  // never in an opaque render
    const double zooms[] = {1.0, 0.5, 1.0 / 3, 2.0 / 3, 1.47, 3.0, 8.0};
    // A wide page, so that rectangles lie far from the canvas image's left
    // edge, where a blit planned afresh strays furthest from the whole's.
    constexpr int kDocW = 1000, kDocH = 150;
    const NRECT rects[] = {NRECT(0, 0, kDocW, kDocH), NRECT(33, 27, 41, 38), NRECT(603, 43, 67, 61),
                           NRECT(671, 49, 5, 3), NRECT(887, 11, 97, 29)};
    const struct {
        const char* name;
        double angle, flipX;
    } transforms[] = {{"unrotated", 0, 1}, {"mirrored", 0, -1}, {"turned", 0.7, 1}};
    // Every pixel of `drawn` is the mark or `full`'s. Returns how many are
    // not the mark.
    auto written = [&](const CImage32& full, const CImage32& drawn, const std::string& where) {
        int count = 0, wrong = 0;
        for (int i = 0; i < full.width * full.height; ++i) {
            if (drawn.pixels[i] == kMark) continue;
            ++count;
            if (drawn.pixels[i] != full.pixels[i] && wrong++ == 0)
                ADD_FAILURE() << where << " differs at " << i % full.width << "," << i / full.width;
        }
        return count;
    };
    for (const auto& t : transforms) {
        for (double zoom : zooms) {
            TViewRig rig(1200, 160, kDocW, kDocH);
            AddNoiseLayer(rig.doc);
            CMangaView& v = rig.view;
            rig.system.selectionDisplay = kSelectionAntsAndTint;
            rig.system.rotationAntialias = t.angle != 0;
            rig.system.grid.visible = true;
            rig.system.grid.SetPixelSize(20, 20);
            rig.Show(zoom, 0, 0, t.angle, t.flipX);
            v.CenterOn(640.5, 50.5);
            v.UpdateViewport(true, false, -1);
            v.Render(nullptr, true, false, false);
            const CImage32 fullCanvas(v.canvasImage), fullDisplay(v.DisplayImage());
            for (const NRECT& r : rects) {
                const std::string where = std::string(t.name) + " zoom " + std::to_string(zoom) + " rect " +
                                          std::to_string(r.x) + "," + std::to_string(r.y);
                // A turned view composes only what its turn shows; the rest
                // of its canvas image is stale, so only its display counts.
                if (t.angle == 0) v.canvasImage.Fill(kMark);
                v.DisplayImage().Fill(kMark);
                v.RenderRect(nullptr, r.x, r.y, r.width, r.height);
                // A rectangle in sight is redrawn; the whole document's
                // redraws every canvas pixel. The display shows it where its
                // centre lies on the display (a turned canvas image holds
                // more than the display shows).
                NRECT seen;
                seen.Intersect(r, v.GetVisibleImageRect());
                const int minimum = seen.width > 0 && seen.height > 0 ? 1 : 0;
                if (t.angle == 0) {
                    const int count = written(fullCanvas, v.canvasImage, where + " canvas");
                    EXPECT_GE(count, minimum) << where;
                    if (r.width == rig.doc.width) EXPECT_EQ(count, v.canvasImage.width * v.canvasImage.height);
                }
                double sx = 0, sy = 0;
                v.ImageToScreen(r.x + r.width / 2.0, r.y + r.height / 2.0, sx, sy);
                const CImageView& display = v.DisplayImage();
                const bool onDisplay = sx >= 0 && sy >= 0 && sx < display.width && sy < display.height;
                EXPECT_GE(written(fullDisplay, v.DisplayImage(), where + " display"), onDisplay ? 1 : 0) << where;
                CopyImage32At(v.canvasImage, 0, 0, fullCanvas);
                CopyImage32At(v.DisplayImage(), 0, 0, fullDisplay);
            }
        }
    }
}

// What RenderRect shows of a change is what a full render shows, however
// far the change reaches on the display: at a mip level a changed pixel
// changes its whole level pixel, which a layer at an odd offset straddles
// with the rectangle's edge, and a scaled draw samples beyond it; in a
// turned or mirrored view a rectangle across the canvas's edge (a layer
// moved up and left reaches past it) redraws only its part on the canvas,
// which the square turned onto the display must take in whole.
TEST(CMangaView, RenderRectShowsAllAChangeReaches)
{
    const struct {
        double zoom, angle, flipX;
        int ofsx, ofsy;
        NRECT rect;  // image pixels changed
    } cases[] = {
        {0.5, 0, 1, -127, -255, NRECT(61, 151, 3, 5)},       {0.4, 0, 1, -127, -255, NRECT(63, 135, 9, 7)},
        {0.25, 0, 1, -127, -255, NRECT(87, 195, 6, 7)},      {0.19, 0, 1, -127, -255, NRECT(33, 41, 1, 1)},
        {1.0 / 3, 0, 1, 3, 5, NRECT(50, 22, 6, 8)},          {0.4, 0.99, 1, -128, -256, NRECT(-90, 150, 120, 40)},
        {0.4, 0.99, -1, -128, -256, NRECT(60, -70, 50, 100)}, {0.4, 0, -1, -128, -256, NRECT(60, -70, 50, 100)},
    };
    for (const auto& c : cases)
        for (int layer : {0, 1, 2}) {  // 32-bit, 8-bit under a halftone, 1-bit
            TViewRig rig(200, 160, 600, 500);
            CMangaLayer& ink = *rig.doc.GetLayer(layer);
            ink.prop.ofsx = c.ofsx;
            ink.prop.ofsy = c.ofsy;
            const NRECT& r = c.rect;
            rig.Show(c.zoom, 0, 0, c.angle, c.flipX);
            rig.view.CenterOn(r.x + r.width / 2.0 + 0.3, r.y + r.height / 2.0 + 0.7);
            rig.view.UpdateViewport(true, false, -1);
            rig.view.Render(nullptr, true, false, false);
            const int lx = r.x - c.ofsx, ly = r.y - c.ofsy;
            for (int y = ly; y < ly + r.height; ++y)
                for (int x = lx; x < lx + r.width; ++x) {
                    if (ink.kind == kLayer32) ink.image32.SetPixel(x, y, 0xFF00FF00);
                    if (ink.kind == kLayer8) ink.image8.SetPixel(x, y, 255);
                    if (ink.kind == kLayer1) ink.image1.SetPixel(x, y, 1);
                }
            ink.UpdateRect(lx, ly, r.width, r.height);
            rig.view.RenderRect(nullptr, r.x, r.y, r.width, r.height);
            const CImage32 redrawn(rig.view.DisplayImage());
            rig.view.Render(nullptr, true, false, false);
            const CImageView& full = rig.view.DisplayImage();
            EXPECT_EQ(0, std::memcmp(redrawn.pixels, full.pixels, size_t(full.width) * full.height * 4))
                << "layer " << layer << " zoom " << c.zoom << " angle " << c.angle << " flip " << c.flipX << " rect "
                << r.x << "," << r.y;
        }
}

// The bands of a frame are composed on the worker threads; what a frame
// shows must not depend on their number: the same frames on one thread and
// on all of them, bit for bit, unrotated, turned and mirrored, through the
// back buffer and through the hand-scroll buffer, over layers of every
// depth, a screened layer, a vector layer, the selection tint and the grid.
TEST(CMangaView, ThreadedFramesEqualSingleThreadedOnes)
{
    const struct {
        double zoom, angle, flipX;
        bool margin;
    } frames[] = {{1, 0, 1, false},         {0.5, 0, 1, false}, {1.0 / 3, 0, 1, false},
                  {1.47, 0, 1, false},      {3, 0, -1, false},  {0.5, 0.7, 1, false},
                  {2.0 / 3, 2.2, 1, false}, {1, 0, 1, true},    {0.25, 0, 1, true}};
    TViewRig rig(420, 300, 700, 500);
    AddNoiseLayer(rig.doc);
    rig.doc.GetLayer(rig.doc.layers.count - 1)->prop.mode = kLayerMultiply;
    rig.system.selectionDisplay = kSelectionAntsAndTint;
    rig.system.grid.visible = true;
    rig.system.grid.SetPixelSize(20, 20);
    CMangaView& v = rig.view;
    auto render = [&](const auto& f, int threads) {
        SetParallelThreadLimit(threads);
        rig.system.rotationAntialias = f.angle != 0;
        rig.Show(f.zoom, 0, 0, f.angle, f.flipX);
        v.CenterOn(350.5, 250.5);
        v.UpdateViewport(true, f.margin, -1);
        v.Render(nullptr, true, f.margin, true);
        SetParallelThreadLimit(0);
        return CImage32(v.DisplayImage());
    };
    for (const auto& f : frames) {
        const CImage32 one = render(f, 1), all = render(f, 0);
        ASSERT_EQ(one.width, all.width);
        ASSERT_EQ(one.height, all.height);
        EXPECT_EQ(0, std::memcmp(one.pixels, all.pixels, size_t(one.width) * one.height * 4))
            << f.zoom << " " << f.angle << " " << f.flipX << " " << f.margin;
    }
}

// A scaled frame blends its layers at the mip level's resolution and
// gathers the frame once; it shows what blending layer by layer into the
// frame shows, bit for bit, at reductions of every level and enlargements,
// with the page's edges in sight, on checker and on white paper, at
// centres that leave the canvas at odd offsets, in every layer mode, with a
// layer moved off the others' plan and a vector layer between the raster
// ones, tint and grid over them, in whole frames and in redrawn rectangles.
TEST(CMangaView, FramesComposedAtTheLevelEqualLayerByLayerOnes)
{
    TViewRig rig(420, 300, 700, 500);
    AddNoiseLayer(rig.doc);
    AddNoiseLayer(rig.doc);
    rig.doc.SetActiveLayer(2);
    CMangaVector* ellipse = rig.doc.AddVectorObject(rig.doc.AddLayerVector(nullptr), 0);
    ellipse->prop.kind = kVectorEllipse;
    ellipse->prop.color = 0xFF8020C0;
    ellipse->box = NRECT(300, 200, 233, 151);
    // From the bottom: red, two noise layers, the ellipse, ink, line art and
    // the other shapes.
    rig.doc.GetLayer(0)->prop.mode = kLayerAdd;
    rig.doc.GetLayer(1)->prop.mode = kLayerMultiply;
    rig.doc.GetLayer(2)->prop.mode = kLayerInverse;
    constexpr int kLineArt = 5;
    ASSERT_EQ(rig.doc.GetLayer(kLineArt)->kind, kLayer1);
    rig.system.selectionDisplay = kSelectionAntsAndTint;
    rig.system.grid.visible = true;
    rig.system.grid.SetPixelSize(20, 20);
    CMangaView& v = rig.view;
    auto frame = [&](double zoom, double centre, bool atLevel) {
        v.compositor.composeAtLevel = atLevel;
        v.info.SetZoom(zoom);
        v.CenterOn(centre, centre - 100.3);
        v.UpdateViewport(true, false, -1);
        v.Render(nullptr, true, false, true);
        v.RenderRect(nullptr, 333, 207, 71, 45);
        return CImage32(v.DisplayImage());
    };
    const double zooms[] = {1.0 / 3, 0.3, 0.7, 0.26, 0.45, 0.19, 0.06, 1.5, 2, 3, 5.33, 8, 16};
    for (bool checker : {true, false})
        for (double zoom : zooms)
            for (double shift : {0.0, 2.6})
                for (double centre : {350.5, 123.37}) {
                    rig.system.checkerBackground = checker;
                    rig.doc.GetLayer(kLineArt)->prop.moveX = shift;
                    const CImage32 atLevel = frame(zoom, centre, true), byLayers = frame(zoom, centre, false);
                    ASSERT_EQ(atLevel.width, byLayers.width);
                    EXPECT_EQ(0,
                              std::memcmp(atLevel.pixels, byLayers.pixels, size_t(atLevel.width) * atLevel.height * 4))
                        << zoom << " " << shift << " " << centre << (checker ? " checker" : " white");
                }
}

// What the kept pixels of the layers above a stroke rest on: every row
// operation a layer is drawn with, plain and stretched, from colour,
// coverage and ink, in every layer mode but inverting (which the view keeps
// nothing over), keeps an opaque pixel opaque, gives each colour channel
// from that channel alone, and is monotonic in it. Layers composed so map
// black and white alike only where they map every colour alike.
TEST(CMangaView, LayerModesActOnEachChannelMonotonically)
{
    constexpr int kLevels = 256;
    const uint8_t modes[] = {kBlitMixByAlpha, kBlitMultiplyByAlpha, kBlitAddByAlpha};
    const TBpp32 colours[] = {0x00000000, 0x01FFFFFF, 0x80FF8000, 0xFE808080, 0xFF123456, 0xFFFFFFFF};
    const uint8_t coverages[] = {0, 1, 128, 255};
    const TBpp32 grounds[] = {0xFF000000, 0xFF8040C0, 0xFFFFFFFF};
    std::vector<TBpp32> colourRow(kLevels);
    std::vector<uint8_t> coverageRow(kLevels), inkRow(kLevels / 8);
    // Each source drawn onto rows in which one channel of a ground runs
    // through every level.
    using TDraw = void (*)(const TBltDesc&, const std::vector<TBpp32>&, const std::vector<uint8_t>&,
                           const std::vector<uint8_t>&, TBpp32*);
    const struct {
        const char* name;
        TDraw draw;
    } forms[] = {
        {"colour", [](const TBltDesc& d, const auto& c, const auto&, const auto&, TBpp32* out) {
             BlendRow32(&d, c.data(), 0, out, 0, kLevels);
         }},
        {"stretched colour", [](const TBltDesc& d, const auto& c, const auto&, const auto&, TBpp32* out) {
             BlendRow32Scaled(&d, c.data(), out, 0, kLevels, 0, kUnitStep / 2);
         }},
        {"coverage", [](const TBltDesc& d, const auto&, const auto& v, const auto&, TBpp32* out) {
             BlendRow8To32(&d, v.data(), 0, out, 0, kLevels);
         }},
        {"stretched coverage", [](const TBltDesc& d, const auto&, const auto& v, const auto&, TBpp32* out) {
             BlendRow8To32Scaled(&d, v.data(), out, 0, kLevels, 0, kUnitStep / 2);
         }},
        {"ink", [](const TBltDesc& d, const auto&, const auto&, const auto& b, TBpp32* out) {
             BlendRow1To32(&d, b.data(), 0, out, 0, kLevels);
         }},
        {"stretched ink", [](const TBltDesc& d, const auto&, const auto&, const auto& b, TBpp32* out) {
             BlendRow1To32Scaled(&d, b.data(), out, 0, kLevels, 0, kUnitStep / 2);
         }},
    };
    std::vector<TBpp32> row(kLevels);
    for (const auto& form : forms)
        for (uint8_t mode : modes)
            for (int opacity : {255, 128, 1})
                for (size_t k = 0; k < std::size(colours); ++k)
                    for (TBpp32 ground : grounds)
                        for (int channel = 0; channel < 3; ++channel) {
                            std::fill(colourRow.begin(), colourRow.end(), colours[k]);
                            std::fill(coverageRow.begin(), coverageRow.end(), coverages[k % std::size(coverages)]);
                            std::fill(inkRow.begin(), inkRow.end(), k % 2 ? 0xFF : 0);
                            TBltDesc desc;
                            desc.mode = mode;
                            desc.opacity = static_cast<uint8_t>(opacity);
                            desc.paintColor = k < 3 ? 0xFF2040A0 : 0x80E0C020;
                            const int shift = 8 * channel;
                            for (int v = 0; v < kLevels; ++v)
                                row[v] = (ground & ~(0xFFu << shift)) | static_cast<TBpp32>(v) << shift;
                            form.draw(desc, colourRow, coverageRow, inkRow, row.data());
                            const std::string where = std::string(form.name) + " mode " + std::to_string(mode) +
                                                      " opacity " + std::to_string(opacity) + " source " +
                                                      std::to_string(k) + " channel " + std::to_string(channel);
                            int rises = 0, falls = 0;
                            for (int v = 0; v < kLevels; ++v) {
                                ASSERT_EQ(row[v] >> 24, 0xFFu) << where;
                                ASSERT_EQ(row[v] & ~(0xFFu << shift), row[0] & ~(0xFFu << shift)) << where;
                                if (v == 0) continue;
                                const int now = (row[v] >> shift) & 0xFF, last = (row[v - 1] >> shift) & 0xFF;
                                rises += now > last;
                                falls += now < last;
                            }
                            EXPECT_TRUE(rises == 0 || falls == 0) << where;
                        }
}

// The redraws of a stroke that come back over cells they reached before
// start from the canvas kept up to the layer below the active one, and
// take the kept pixels of the layers above it where these cover a cell
// whole (an opaque shape). A view keeping them and one composing every
// layer redraw the same rectangles alike, bit for bit, while the active
// layer is painted under and beside the shape, after the view zooms, when
// another layer becomes active and when a layer under the active one
// changes. A change under the active layer, or in the shape, that the view
// is not told of stays unseen where the kept pixels are used.
TEST(CMangaView, StrokeRedrawsFromTheKeptBaseEqualFullComposes)
{
    TViewRig rig(420, 300, 700, 500);
    AddNoiseLayer(rig.doc);
    CMangaLayer* vec = rig.doc.GetLayer(rig.doc.layers.count - 1);
    ASSERT_EQ(vec->kind, kLayerVector);
    CMangaVector* cover = rig.doc.AddVectorObject(vec, 1);
    cover->prop.kind = kVectorRect;
    cover->prop.color = 0xFF3060C0;
    cover->box = NRECT(140, 100, 200, 330);
    rig.system.selectionDisplay = kSelectionAntsAndTint;
    rig.system.grid.visible = true;
    rig.system.grid.SetPixelSize(20, 20);
    CMangaView plain;
    plain.Attach(&rig.doc, &rig.snap, &rig.system);
    plain.ResizeViewport(420, 300);
    CMangaView* views[] = {&rig.view, &plain};
    auto show = [&](double zoom) {
        for (CMangaView* v : views) {
            v->info.SetZoom(zoom);
            v->CenterOn(350.5, 250.5);
            v->UpdateViewport(true, false, -1);
            v->Render(nullptr, true, false, false);
        }
    };
    // A dab of 1-bit ink on the active layer, redrawn as a stroke redraws it:
    // its rectangle, then again a little further on as the pen moves.
    int dabs = 0;
    NRECT moved;
    auto dab = [&](int layerIndex) {
        CMangaLayer* layer = rig.doc.GetLayer(layerIndex);
        const NRECT r(150 + 37 * dabs, 120 + 23 * dabs, 40, 30);
        ++dabs;
        for (int y = r.y; y < r.y + r.height; ++y)
            for (int x = r.x; x < r.x + r.width; ++x)
                if ((x ^ y) & 4) {
                    if (layer->kind == kLayer1) layer->image1.SetPixel(x, y, 1);
                    if (layer->kind == kLayer32) layer->image32.SetPixel(x, y, 0xFF102030u);
                }
        layer->UpdateRect(r.x, r.y, r.width, r.height);
        moved = NRECT(r.x + 6, r.y + 3, r.width, r.height);
        for (CMangaView* v : views) {
            v->LayerRectChanged(layerIndex, r);
            v->LayerRectChanged(layerIndex, moved);
        }
        const std::string where = std::to_string(rig.view.info.zoom) + " dab " + std::to_string(dabs);
        for (auto images : {std::make_pair(static_cast<CImage32*>(&rig.view.canvasImage),
                                           static_cast<CImage32*>(&plain.canvasImage)),
                            std::make_pair(static_cast<CImage32*>(&rig.view.DisplayImage()),
                                           static_cast<CImage32*>(&plain.DisplayImage()))}) {
            ASSERT_EQ(images.first->width, images.second->width) << where;
            ASSERT_EQ(0, std::memcmp(images.first->pixels, images.second->pixels,
                                     size_t(images.first->width) * images.first->height * 4))
                << where;
        }
    };
    // From the bottom: red, noise, ink, line art, vector shapes.
    constexpr int kNoise = 1, kLineArt = 3;
    ASSERT_EQ(rig.doc.GetLayer(kLineArt)->kind, kLayer1);
    rig.doc.SetActiveLayer(kLineArt);
    rig.view.compositor.BeginStrokeRedraws();
    for (double zoom : {1.0, 1.0 / 3, 0.5, 1.47}) {
        show(zoom);
        dab(kLineArt);
        dab(kLineArt);
    }
    // Back over the last rectangle, every cell under it reached before: its
    // cells are kept.
    for (CMangaView* v : views) v->RenderRect(nullptr, moved.x, moved.y, moved.width, moved.height);
    const int cx = moved.x + moved.width / 2, cy = moved.y + moved.height / 2;
    CMangaLayer& noise = *rig.doc.GetLayer(kNoise);
    noise.image32.SetPixel(cx, cy, 0xFF00FF00u);
    noise.UpdateRect(cx, cy, 1, 1);
    for (CMangaView* v : views) v->RenderRect(nullptr, moved.x, moved.y, moved.width, moved.height);
    double vx = 0, vy = 0;
    rig.view.ImageToCanvasImage(cx + 0.5, cy + 0.5, vx, vy);
    const int px = static_cast<int>(vx), py = static_cast<int>(vy);
    EXPECT_NE(rig.view.canvasImage.GetPixel(px, py), plain.canvasImage.GetPixel(px, py));
    // Inside the shape: its pixels are kept from the first redraw that finds
    // most of its rectangle kept, the third here (the first, away from the
    // last redraw, composes every layer; the second composes the base under
    // it whole).
    show(1);
    const NRECT inside(200, 150, 40, 30);
    for (int pass = 0; pass < 3; ++pass)
        for (CMangaView* v : views) v->RenderRect(nullptr, inside.x, inside.y, inside.width, inside.height);
    rig.view.ImageToCanvasImage(inside.x + 20.5, inside.y + 15.5, vx, vy);
    vec->viewImage.SetPixel(static_cast<int>(vx), static_cast<int>(vy), 0xFF00FF00u);
    for (CMangaView* v : views) v->RenderRect(nullptr, inside.x, inside.y, inside.width, inside.height);
    EXPECT_NE(rig.view.canvasImage.GetPixel(static_cast<int>(vx), static_cast<int>(vy)),
              plain.canvasImage.GetPixel(static_cast<int>(vx), static_cast<int>(vy)));
    // The layers above the active one blended at a reducing level's
    // resolution over the kept pixels, where the ink and the line art lie.
    rig.doc.SetActiveLayer(kNoise);
    const int afterDabs = dabs;
    for (double zoom : {1.0 / 3, 0.3}) {
        show(zoom);
        dabs = -3;
        dab(kNoise);
        dab(kNoise);
    }
    dabs = afterDabs;
    show(1.47);
    dab(kNoise);
    dab(0);  // under the active layer: the kept canvas is stale
    dab(kNoise);
    rig.view.compositor.EndStrokeRedraws();
    dab(kNoise);
}

// A page whose layers above a stroke's layer differ cell by cell: empty,
// covered whole by an opaque layer, tinted by a multiplying and an adding
// layer, under a halftoned ink layer and a hidden layer; an inverting layer
// on top where `inverting`. The stroke's layer, 1-bit line art, sits at
// `active` among the layers (0, 3 or the top).
void BuildStrokePage(CMangaEngine& doc, int active, bool inverting)
{
    ASSERT_TRUE(doc.Reset(700, 500));
    auto paint32 = [&](uint8_t mode, uint8_t alpha, const NRECT& r, uint32_t colour) {
        CMangaLayer* l = doc.AddLayer32(nullptr);
        l->prop.mode = mode;
        l->prop.alpha = alpha;
        for (int y = r.y; y < r.y + r.height; ++y)
            for (int x = r.x; x < r.x + r.width; ++x) l->image32.SetPixel(x, y, colour ^ (((x * 7) ^ y) & 0x3F));
        l->Update();
        return l;
    };
    auto lineArt = [&] {
        CMangaLayer* l = doc.AddLayer1(nullptr);
        for (int y = 0; y < doc.height; y += 9)
            for (int x = 0; x < doc.width; ++x) l->image1.SetPixel(x, y, 1);
        l->Update();
    };
    if (active == 0) lineArt();
    paint32(kLayerNormal, 255, NRECT(0, 0, 700, 500), 0xFFC0A080u);
    paint32(kLayerNormal, 200, NRECT(300, 0, 400, 500), 0xC0206040u);
    CMangaLayer* ink = doc.AddLayer8(nullptr);
    ink->prop.color = 0xFF2040FF;
    for (int y = 0; y < 250; ++y)
        for (int x = 0; x < 700; ++x) ink->image8.SetPixel(x, y, static_cast<uint8_t>(x % 200));
    ink->SetHalftone(kHalftoneCircle, 30);
    ink->Update();
    ink->UpdateHalftone();
    if (active == 3) lineArt();
    paint32(kLayerMultiply, 255, NRECT(0, 100, 700, 80), 0xFF8090A0u);
    paint32(kLayerNormal, 255, NRECT(0, 0, 700, 500), 0xFF00FF00u)->prop.visible = false;
    paint32(kLayerNormal, 255, NRECT(320, 200, 200, 200), 0xFFFFFFFFu);
    paint32(kLayerAdd, 128, NRECT(400, 300, 200, 100), 0xFF402010u);
    ink = doc.AddLayer8(nullptr);
    for (int y = 360; y < 420; ++y)
        for (int x = 0; x < 700; ++x) ink->image8.SetPixel(x, y, static_cast<uint8_t>(y));
    ink->SetHalftone(kHalftoneCircle, 85);
    ink->Update();
    ink->UpdateHalftone();
    if (inverting) paint32(kLayerInverse, 255, NRECT(600, 0, 100, 500), 0xFF000000u);
    if (active > 3) lineArt();
    doc.SetActiveLayer(std::min(active, doc.layers.count - 1));
}

// A stroke page in the rig's view, which keeps a stroke base, and in a plain
// view beside it that composes every layer; `art` is the stroke's layer.
struct TStrokeViews {
    TViewRig rig{420, 300};
    CMangaView plain;
    int line = 0;
    CMangaLayer* art = nullptr;

    TStrokeViews(int active, bool inverting)
    {
        BuildStrokePage(rig.doc, active, inverting);
        plain.Attach(&rig.doc, &rig.snap, &rig.system);
        plain.ResizeViewport(420, 300);
        line = rig.doc.layers.GetCurrentIndex();
        art = rig.doc.GetLayer(line);
    }

    // Both views at `zoom`, turned by `angle` and mirrored by `flipX`,
    // centred on (cx, cy), rendered whole.
    void Show(double zoom, double cx, double cy, double angle = 0, double flipX = 1)
    {
        for (CMangaView* v : {&rig.view, &plain}) {
            v->info.SetZoom(zoom);
            v->info.flipX = flipX;
            v->info.SetRotation(angle);
            v->ResizeBuffers(v->GetClientWidth(), v->GetClientHeight());
            v->CenterOn(cx, cy);
            v->UpdateViewport(true, false, -1);
            v->Render(nullptr, true, false, false);
        }
    }

    // Both views told that layer `index` changed over `r`.
    void Changed(int index, const NRECT& r)
    {
        for (CMangaView* v : {&rig.view, &plain}) v->LayerRectChanged(index, r);
    }

    // Whether the two views' canvases hold the same pixels.
    bool Same() const
    {
        return std::memcmp(rig.view.canvasImage.pixels, plain.canvasImage.pixels,
                           size_t(plain.canvasImage.width) * plain.canvasImage.height * 4) == 0;
    }
};

// Strokes over every kind of cell, slow (each redraw covering most of the
// last, coming back to its cells again and again) and fast (each redraw
// mostly on new pixels, composing every layer), then slow again back over
// the pixels kept before, redrawn from the kept base, show what composing
// every layer shows after every redraw, at reducing, unscaled and enlarging
// zooms and in a turned, mirrored view. Each redraw paints a line in the
// far third of its rectangle, so that some of its pixels change and the
// rest stay as the last redraw there left them.
TEST(CMangaView, KeptBaseRedrawsOverEveryKindOfCellEqualFullComposes)
{
    constexpr struct {
        int active;
        bool inverting;
    } kPages[] = {{3, false}, {99, false}, {0, false}, {3, true}};
    for (const auto& page : kPages) {
        TStrokeViews s(page.active, page.inverting);
        TViewRig& rig = s.rig;
        constexpr struct {
            double zoom, angle, flipX;
        } kViews[] = {{1.0 / 3, 0, 1}, {1.0, 0, 1}, {1.47, 0, 1}, {1.0 / 3, 0.5, -1}};
        for (const auto& view : kViews) {
            const double zoom = view.zoom;
            s.Show(zoom, zoom < 1 ? 350 : 420, zoom < 1 ? 250 : 300, view.angle, view.flipX);
            rig.view.compositor.BeginStrokeRedraws();
            const NRECT shown = rig.view.GetVisibleImageRect();
            for (int i = 0; i < 80; ++i) {
                // Slow from the middle of the shown part, fast across it,
                // then slow along the first stretch again, a row lower.
                const bool slow = i < 40 || i >= 60;
                const int step = i < 40 ? i : i - 60, lower = i >= 60 ? 1 : 0;
                const int side = zoom < 1 ? 36 : 14;
                const int x = slow ? shown.x + shown.width / 3 + 3 * step : shown.x + (i - 40) * shown.width / 20;
                const int y =
                    slow ? shown.y + shown.height / 3 + 2 * step + lower : shown.y + (59 - i) * shown.height / 20;
                const NRECT r(x, y, side, side);
                for (int k = side * 2 / 3; k < side; ++k) s.art->image1.SetPixel(x + k, y + k, 1);
                s.art->UpdateRect(r.x, r.y, r.width, r.height);
                s.Changed(s.line, r);
                ASSERT_TRUE(s.Same())
                    << "active " << page.active << (page.inverting ? " inverting" : "") << " zoom " << zoom
                    << " angle " << view.angle << " redraw " << i;
            }
            rig.view.compositor.EndStrokeRedraws();
        }
    }
}

// Another layer changed while a stroke runs drops what the stroke kept: its
// pixels, below or above the stroke's layer, redrawn over the last
// rectangle (so that the redraw starts from the base again), or a layer
// above hidden. At a reducing zoom the change leaves that layer's levels
// stale, and the redraws after it must still show what composing every
// layer shows. The selection's tint, over the layers, follows a selection
// grown mid-stroke at the next redraws.
TEST(CMangaView, KeptBaseRedrawsFollowOtherLayersChangedMidStroke)
{
    TStrokeViews s(3, false);
    TViewRig& rig = s.rig;
    const int line = s.line;
    rig.system.selectionDisplay = kSelectionAntsAndTint;
    CMangaSelect& selection = *rig.doc.GetActiveSelection();
    TSpanOp full;
    full.value = 255;
    selection.mask.SpanFillRect(full, 0, 0, 100, 500);
    selection.UpdateCaches();
    selection.ants.Build(selection.mask);
    s.Show(1.0 / 3, 350, 250);
    // Layer 1 lies below the line art, the opaque white one three above it.
    constexpr int kBelow = 1, kAboveOffset = 3;
    CMangaLayer* changed[] = {rig.doc.GetLayer(kBelow), rig.doc.GetLayer(line + kAboveOffset)};
    rig.view.compositor.BeginStrokeRedraws();
    const NRECT shown = rig.view.GetVisibleImageRect();
    NRECT r;
    for (int i = 0; i < 60; ++i) {
        if (i == 20 || i == 35) {
            const int index = i == 20 ? kBelow : line + kAboveOffset;
            CMangaLayer& other = *changed[i == 20 ? 0 : 1];
            for (int y = r.y; y < r.y + r.height; ++y)
                for (int x = r.x; x < r.x + r.width; ++x) other.image32.SetPixel(x, y, 0xFF3060C0u ^ (x & 0x1F));
            other.UpdateRect(r.x, r.y, r.width, r.height);
            s.Changed(index, r);
        }
        if (i == 50) {
            changed[1]->prop.visible = false;
            for (CMangaView* v : {&rig.view, &s.plain}) v->ViewNeedsRedraw();
        }
        if (i == 12 || i == 55) {
            selection.mask.SpanFillRect(full, 0, 0, i == 12 ? 300 : 700, 500);
            selection.UpdateCaches();
            selection.ants.Build(selection.mask);
        }
        r = NRECT(shown.x + shown.width / 3 + 3 * i, shown.y + shown.height / 3 + 2 * i, 36, 36);
        for (int k = r.width * 2 / 3; k < r.width; ++k) s.art->image1.SetPixel(r.x + k, r.y + k, 1);
        s.art->UpdateRect(r.x, r.y, r.width, r.height);
        s.Changed(line, r);
        ASSERT_TRUE(s.Same()) << "redraw " << i;
    }
    rig.view.compositor.EndStrokeRedraws();
}

// A turned view composes only the bands its turn reads; what it shows must
// be what a compose in one piece shows (RenderRect of the whole document,
// turned again whole).
TEST(CMangaView, TurnedBandsShowTheWholeComposesPixels)
{
    const double angles[] = {kPi / 6, 1.0, 2.2, 4.5};
    for (double zoom : {1.0, 0.5, 2.0, 2.0 / 3, 1.47}) {
        for (double angle : angles) {
            TViewRig rig(150, 90);
            rig.system.selectionDisplay = kSelectionAntsAndTint;
            rig.system.showRulers = false;
            rig.system.rotationAntialias = zoom == 1.0;
            rig.system.grid.visible = true;
            rig.system.grid.SetPixelSize(20, 20);
            if (angle == 1.0) rig.snap.brushSnap = kBrushSnapRadial;  // slanted guides over the bands
            rig.Show(zoom, 0, 0, angle);
            rig.view.CenterOn(70, 50);
            rig.view.UpdateViewport(true, false, -1);
            rig.view.Render(nullptr, true, false, false);
            const CImage32 banded(rig.view.rotatedBuffer);
            rig.view.RenderRect(nullptr, 0, 0, rig.doc.width, rig.doc.height);
            rig.view.Present(nullptr, true);
            const CImage32& whole = rig.view.rotatedBuffer;
            ASSERT_EQ(0, std::memcmp(banded.pixels, whole.pixels, size_t(whole.width) * whole.height * 4))
                << zoom << " " << angle;
        }
    }
}

// Turning between two angles re-turns the unrotated image once it holds
// what every turn shows: the first turn composes that, later ones only
// turn, and each shows what a fresh render at its angle shows.
TEST(CMangaView, TurningAgainShowsWhatAFreshRenderShows)
{
    TViewRig rig(150, 90);
    rig.system.showRulers = false;
    rig.Show(1.7, 0, 0, kPi / 6);
    rig.view.CenterOn(80, 60);
    rig.view.UpdateViewport(true, false, -1);
    rig.view.Render(nullptr, true, false, false);
    EXPECT_FALSE(rig.view.composedForAnyTurn);
    struct TTurn {
        double angle, scrollX, scrollY;
        CImage32 shown;
    };
    std::vector<TTurn> turns;
    for (double angle : {kPi / 3, 2.5, 4.0}) {
        rig.view.SetRotationCentered(nullptr, angle, true);
        EXPECT_TRUE(rig.view.composedForAnyTurn);
        turns.push_back({rig.view.info.angle, rig.view.info.scrollX, rig.view.info.scrollY, rig.view.rotatedBuffer});
    }
    for (const TTurn& t : turns) {
        rig.view.info.SetRotation(t.angle);
        rig.view.info.SetScroll(t.scrollX, t.scrollY);
        rig.view.UpdateViewport(true, false, -1);
        rig.view.Render(nullptr, true, false, false);
        const CImage32& fresh = rig.view.rotatedBuffer;
        ASSERT_EQ(0, std::memcmp(t.shown.pixels, fresh.pixels, size_t(fresh.width) * fresh.height * 4)) << t.angle;
    }
}

// What a turned or mirrored view shows at a window pixel is the back
// buffer pixel the pointer there maps to, at any angle: a click or a
// stroke lands on the pixel under the pointer.
TEST(CMangaView, TurnedViewsShowThePixelUnderThePointer)
{
    const struct {
        double angle, flipX;
    } views[] = {{0, -1}, {kPi, 1}, {kPi, -1}, {kPi / 2, -1}, {kPi / 6, 1}, {2.2, -1}, {4.5, 1}};
    for (const auto& t : views) {
        TViewRig rig(151, 90);
        rig.system.showRulers = false;
        rig.system.rotationAntialias = false;
        rig.Show(1, 0, 0, t.angle, t.flipX);
        rig.view.CenterOn(70, 50);
        rig.view.UpdateViewport(true, false, -1);
        rig.view.Render(nullptr, true, false, false);
        const CImage32& back = rig.view.backBuffer;
        const CImage32& shown = rig.view.rotatedBuffer;
        int wrong = 0;
        for (int y = 0; y < shown.height; ++y) {
            for (int x = 0; x < shown.width; ++x) {
                double ix, iy;
                rig.view.ScreenToImage(x, y, ix, iy);
                // Points within the blit's 16.16 rounding of a pixel edge
                // (every corner of a whole-step turn) may go either way.
                const double px = ix + rig.view.info.scrollX, py = iy + rig.view.info.scrollY;
                const double ex = std::fabs(px - std::round(px)), ey = std::fabs(py - std::round(py));
                if (ex < 0.01 || ey < 0.01) {
                    const auto near = [&](double dx, double dy) {
                        return shown.GetPixel(x, y) == back.GetPixel(static_cast<int>(std::floor(px + dx)),
                                                                     static_cast<int>(std::floor(py + dy)));
                    };
                    if (!near(-0.01, -0.01) && !near(0.01, -0.01) && !near(-0.01, 0.01) && !near(0.01, 0.01))
                        ++wrong;
                } else if (shown.GetPixel(x, y) !=
                           back.GetPixel(static_cast<int>(std::floor(px)), static_cast<int>(std::floor(py)))) {
                    ++wrong;
                }
            }
        }
        EXPECT_EQ(wrong, 0) << t.angle << " " << t.flipX;
    }
}

}  // namespace
}  // namespace vorn
