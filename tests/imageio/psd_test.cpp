#include "imageio/psd_flat_reader.h"
#include "imageio/psd_format.h"
#include "imageio/psd_layered_reader.h"
#include "imageio/psd_writer.h"

#include "foundation/pixel_blend.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <sstream>

#include "support/failing_allocation.h"
#include "support/file_size_limit.h"
#include "support/hand_made_psd.h"
#include "image_fixture.h"
#include "peer_tools.h"

namespace vorn {
namespace {

using PsdTest = ImageFileTest;

std::vector<uint8_t> Encode(const std::vector<uint8_t>& in)
{
    std::vector<uint8_t> out;
    PackBitsEncode(in.data(), in.size(), out);
    return out;
}

TEST(PackBits, EncodesTheKnownVectors)
{
    const uint8_t A = 'A', B = 'B', C = 'C', D = 'D';
    EXPECT_EQ(Encode({A, B, C, C, C, D}), (std::vector<uint8_t>{2, A, B, C, 0xFF, C, 0, D}));
    EXPECT_EQ(Encode({7}), (std::vector<uint8_t>{0, 7}));
    EXPECT_TRUE(Encode({}).empty());
    EXPECT_EQ(Encode(std::vector<uint8_t>(300, 9)),
              (std::vector<uint8_t>{uint8_t(-124), 9, uint8_t(-124), 9, uint8_t(-49), 9}));
    std::vector<uint8_t> distinct(130);
    for (int i = 0; i < 130; ++i) distinct[i] = static_cast<uint8_t>(i);
    const std::vector<uint8_t> coded = Encode(distinct);
    ASSERT_EQ(coded.size(), 1 + 125 + 1 + 5u);
    EXPECT_EQ(coded[0], 124);
    EXPECT_EQ(coded[126], 4);
}

TEST_F(PsdTest, PackBitsDecodesExactlyTheExpectedCount)
{
    struct TCase {
        const char* what;
        std::vector<uint8_t> file;
        size_t expected;
        bool ok;
    };
    const TCase cases[] = {
        {"no-op header skipped", {0x80, 1, 5, 6, 0xFE, 7}, 5, true},
        {"unusual packet boundaries", {0, 1, 0, 2, 0xFF, 3, 0, 3}, 5, true},
        {"a packet past the count", {0xFE, 7, 0xFE, 8}, 5, false},
        {"the file ends first", {2, 1, 2}, 3, false},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.what);
        WriteBytes("p.bin", c.file);
        CPsdInput in;
        ASSERT_TRUE(in.Open(Path("p.bin")));
        std::vector<uint8_t> plane(c.expected + 4, 0xEE);
        EXPECT_EQ(PackBitsDecode(in, plane.data(), c.expected), c.ok);
        EXPECT_EQ(plane[c.expected], 0xEE);  // nothing past the plane
    }
    // A long plane crosses the input's buffer with packets of both kinds.
    std::vector<uint8_t> plain(3 << 20);
    for (size_t i = 0; i < plain.size(); ++i) plain[i] = static_cast<uint8_t>((i / 300) % 2 ? i * 7 : 0);
    WriteBytes("long.bin", Encode(plain));
    CPsdInput in;
    ASSERT_TRUE(in.Open(Path("long.bin")));
    std::vector<uint8_t> back(plain.size());
    ASSERT_TRUE(PackBitsDecode(in, back.data(), back.size()));
    EXPECT_EQ(back, plain);
}

// A document of a 32-bit layer, a red 8-bit layer at a negative offset
// (hidden) and a 1-bit layer (alpha-protected, half opaque).
struct TTestDocument {
    CMangaEngine engine;
    TTestDocument()
    {
        EXPECT_TRUE(engine.Reset(300, 200));
        engine.dpi = 350;
        int32_t index = 0;
        CMangaLayer* l32 = engine.AddLayer32(&index);
        for (int y = 10; y < 60; ++y)
            for (int x = 20; x < 90; ++x) l32->image32.SetPixel(x, y, PatternColour(x, y, ((x * 7) & 255) | 1));
        l32->SetName("colour");
        l32->prop.alpha = 200;
        CMangaLayer* l8 = engine.AddLayer8(&index);
        l8->prop.color = 0xFFE01020;
        l8->prop.visible = false;
        l8->SetName("red ink");
        // The image of a layer moved left and up: offset -128, content
        // from image (108, 98), which is canvas (-20, -30).
        l8->prop.ofsx = -128;
        l8->prop.ofsy = -128;
        EXPECT_TRUE(l8->image8.Resize(428, 328));
        for (int y = 98; y < 150; ++y)
            for (int x = 108; x < 200; ++x) l8->image8.SetPixel(x, y, static_cast<uint8_t>(x + y));
        CMangaLayer* l1 = engine.AddLayer1(&index);
        l1->prop.protectAlpha = true;
        l1->prop.alpha = 128;
        l1->SetName("line art");
        for (int y = 100; y < 180; ++y)
            for (int x = 150; x < 290; ++x) l1->image1.SetPixel(x, y, static_cast<uint8_t>((x + y) % 3 == 0));
        for (int i = 0; i < engine.layers.count; ++i) engine.GetLayer(i)->Update();
    }
};

// Whether the layer's content lies at the same canvas positions.
template <class TTiled>
void ExpectSameCanvasPixels(const CMangaLayer& a, const TTiled& ia, const CMangaLayer& b, const TTiled& ib)
{
    for (int y = -40; y < 220; ++y)
        for (int x = -40; x < 320; ++x)
            ASSERT_EQ(ia.GetPixel(x - a.prop.ofsx, y - a.prop.ofsy), ib.GetPixel(x - b.prop.ofsx, y - b.prop.ofsy))
                << x << "," << y;
}

TEST_F(PsdTest, LayeredDocumentRoundTripsItsLayers)
{
    for (bool compress : {true, false}) {
        SCOPED_TRACE(compress ? "PackBits" : "raw");
        TTestDocument doc;
        ASSERT_TRUE(WritePsd(Path("doc.psd"), doc.engine, compress, false, nullptr)) << GetImageIoError();
        CMangaEngine back;
        ASSERT_TRUE(ReadPsdLayered(Path("doc.psd"), back, true, nullptr)) << GetImageIoError();
        EXPECT_EQ(back.width, 300);
        EXPECT_EQ(back.height, 200);
        EXPECT_EQ(back.dpi, 350);
        ASSERT_EQ(back.layers.count, 3);
        for (int i = 0; i < 3; ++i) {
            const CMangaLayer& a = *doc.engine.GetLayer(i);
            const CMangaLayer& b = *back.GetLayer(i);
            SCOPED_TRACE(a.prop.name);
            EXPECT_EQ(b.kind, a.kind);
            EXPECT_EQ(b.prop.name, a.prop.name);
            EXPECT_EQ(b.prop.alpha, a.prop.alpha);
            EXPECT_EQ(b.prop.visible, a.prop.visible);
            EXPECT_EQ(b.prop.protectAlpha, a.prop.protectAlpha);
            if (a.kind != kLayer32) EXPECT_EQ(b.prop.color, a.prop.color);
            if (a.kind == kLayer32) ExpectSameCanvasPixels(a, a.image32, b, b.image32);
            if (a.kind == kLayer8) ExpectSameCanvasPixels(a, a.image8, b, b.image8);
            if (a.kind == kLayer1) ExpectSameCanvasPixels(a, a.image1, b, b.image1);
        }
        // The layer at a negative offset keeps its position.
        EXPECT_LT(back.GetLayer(1)->prop.ofsx, 0);
        EXPECT_LT(back.GetLayer(1)->prop.ofsy, 0);
    }
}

// A layer reaching past the canvas's top-left corner is read into an image
// larger than the canvas, and its thumbnail takes that image's shape.
TEST_F(PsdTest, ALayerLargerThanTheCanvasGetsAThumbnailOfItsShape)
{
    TTestDocument doc;
    ASSERT_TRUE(WritePsd(Path("doc.psd"), doc.engine, true, false, nullptr)) << GetImageIoError();
    CMangaEngine back;
    ASSERT_TRUE(ReadPsdLayered(Path("doc.psd"), back, false, nullptr)) << GetImageIoError();
    CMangaLayer& layer = *back.GetLayer(1);
    ASSERT_GT(layer.GetWidth(), back.width);
    layer.EnsureThumbnail();
    NRECT fit;
    FitAspect(kThumbnailBox, kThumbnailBox, layer.GetWidth(), layer.GetHeight(), fit);
    EXPECT_EQ(layer.thumbnail32.width, fit.width);
    EXPECT_EQ(layer.thumbnail32.height, fit.height);
}

TEST_F(PsdTest, AResolutionBeyondTheFileFieldIsWrittenAtItsLargest)
{
    const struct {
        int dpi, back;
    } kCases[] = {{1, 1}, {32767, 32767}, {40000, 32767}, {100000, 32767}};
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.dpi);
        CMangaEngine engine;
        ASSERT_TRUE(engine.InitDocument(4, 4, kLayer8));
        engine.dpi = c.dpi;
        ASSERT_TRUE(WritePsd(Path("dpi.psd"), engine, false, false, nullptr));
        CMangaEngine back;
        ASSERT_TRUE(ReadPsdLayered(Path("dpi.psd"), back, true, nullptr)) << GetImageIoError();
        EXPECT_EQ(back.dpi, c.back);
    }
}

TEST_F(PsdTest, OnePlainLayerIsWrittenFlatAtItsDepth)
{
    CMangaEngine e8;
    ASSERT_TRUE(e8.InitDocument(5, 3, kLayer8));
    e8.GetLayer(0)->image8.SetPixel(1, 0, 128);
    e8.GetLayer(0)->image8.SetPixel(2, 0, 255);
    ASSERT_TRUE(WritePsd(Path("grey.psd"), e8, false, false, nullptr));
    const std::vector<uint8_t> f = Bytes("grey.psd");
    EXPECT_EQ(f[13], 1);  // channels
    EXPECT_EQ(f[25], 1);  // greyscale
    // Header, colour mode length, resources (4 + 38), layer section length 0,
    // compression 0, then 255 minus the coverage.
    const size_t section = 26 + 4 + 4 + 38;
    EXPECT_EQ(LoadLe32(&f[section]), 0u);
    EXPECT_EQ(f[section + 4 + 2 + 0], 255);
    EXPECT_EQ(f[section + 4 + 2 + 1], 127);
    EXPECT_EQ(f[section + 4 + 2 + 2], 0);
    CImage32 picture;
    ASSERT_TRUE(ReadPsdFlat(Path("grey.psd"), picture));
    EXPECT_EQ(picture.GetPixel(0, 0), 0x00000000u);
    EXPECT_EQ(picture.GetPixel(1, 0), 0x80000000u);
    EXPECT_EQ(picture.GetPixel(2, 0), 0xFF000000u);
    CMangaEngine back;
    ASSERT_TRUE(ReadPsdLayered(Path("grey.psd"), back, true, nullptr));
    ASSERT_EQ(back.layers.count, 1);
    EXPECT_EQ(back.GetLayer(0)->kind, kLayer8);
    EXPECT_EQ(back.GetLayer(0)->image8.GetPixel(1, 0), 128);

    CMangaEngine e1;
    ASSERT_TRUE(e1.InitDocument(10, 2, kLayer1));
    e1.GetLayer(0)->image1.SetPixel(9, 1, 1);
    ASSERT_TRUE(WritePsd(Path("bits.psd"), e1, true, false, nullptr));
    EXPECT_EQ(Bytes("bits.psd")[23], 1);  // depth 1
    ASSERT_TRUE(ReadPsdFlat(Path("bits.psd"), picture));
    EXPECT_EQ(picture.GetPixel(9, 1), 0xFF000000u);
    EXPECT_EQ(picture.GetPixel(8, 1), 0u);
    ASSERT_TRUE(ReadPsdLayered(Path("bits.psd"), back, true, nullptr));
    EXPECT_EQ(back.GetLayer(0)->kind, kLayer1);
    EXPECT_EQ(back.GetLayer(0)->image1.GetPixel(9, 1), 1);

    // Moved by one pixel it is written layered.
    e1.GetLayer(0)->prop.ofsx = 1;
    ASSERT_TRUE(WritePsd(Path("moved.psd"), e1, true, false, nullptr));
    EXPECT_EQ(Bytes("moved.psd")[13], 3);
}

TEST_F(PsdTest, OneLayerIsWrittenFlatOnlyWhenTheFlatFormShowsAllOfIt)
{
    const bool peer =
        HavePeerTool(kSystemPython) && RunCommand(std::string(kSystemPython) + " -c 'import psd_tools' 2>&1").empty();
    // The layers as psd-tools reads them, then the merged picture's pixel at 3, 2.
    const std::string script =
        "import sys\nfrom psd_tools import PSDImage\n"
        "psd = PSDImage.open(sys.argv[1])\n"
        "print(len(psd), *[\"%s %d\" % (l.visible, l.opacity) for l in psd])\n"
        "print(*psd.topil().convert(\"RGB\").getpixel((3, 2)))\n";
    const struct {
        const char* what;
        uint8_t kind;
        uint32_t colour;  // the layer colour at 8 and 1 bits, the pixels at 32
        uint8_t alpha;
        bool visible;
        bool flat;
        const char* layers;
        uint32_t merged;
    } cases[] = {
        {"black ink", kLayer8, 0xFF000000, 255, true, true, "0", 0xFF000000},
        {"red ink", kLayer8, 0xFFE01020, 255, true, false, "1 True 255", 0xFFE01020},
        {"ink at half opacity", kLayer1, 0xFF000000, 128, true, false, "1 True 128", 0xFF7F7F7F},
        {"hidden ink", kLayer1, 0xFF000000, 255, false, false, "1 False 255", 0xFFFFFFFF},
        {"opaque colour", kLayer32, 0xFF4080C0, 255, true, true, "0", 0xFF4080C0},
        {"opaque colour at half opacity", kLayer32, 0xFF4080C0, 128, true, false, "1 True 128", 0xFF9FBFDF},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        CMangaEngine doc;
        ASSERT_TRUE(doc.InitDocument(16, 8, c.kind));
        CMangaLayer& layer = *doc.GetLayer(0);
        layer.prop.color = c.colour;
        layer.prop.alpha = c.alpha;
        layer.prop.visible = c.visible;
        if (c.kind == kLayer8) layer.image8.SetPixel(3, 2, 255);
        if (c.kind == kLayer1) layer.image1.SetPixel(3, 2, 1);
        if (c.kind == kLayer32) {
            TSpanOp32 fill;
            fill.color = c.colour;
            layer.image32.FillRect(fill, 0, 0, 16, 8);
        }
        layer.Update();
        ASSERT_TRUE(WritePsd(Path("one.psd"), doc, true, false, nullptr));
        // The layer section's length after the header, colour mode and resources.
        const std::vector<uint8_t> f = Bytes("one.psd");
        EXPECT_EQ(LoadLe32(&f[26 + 4 + 4 + 38]) != 0, !c.flat);
        if (!peer) continue;
        std::istringstream out(RunCommand(std::string(kSystemPython) + " -c " + Quote(script) + " " +
                                          Quote(Path("one.psd")) + " 2>&1"));
        std::string layers;
        int r = -1, g = -1, b = -1;
        std::getline(out, layers);
        EXPECT_EQ(layers, c.layers);
        ASSERT_TRUE(out >> r >> g >> b) << out.str();
        EXPECT_TRUE(NearColour(0xFF000000u | (r << 16) | (g << 8) | b, c.merged, 2)) << r << " " << g << " " << b;
    }
}

TEST_F(PsdTest, OneHalftoneLayerIsWrittenWithTheDotsItShows)
{
    // A page of one black 8-bit layer screened into dots: the flat form
    // would hold its even grey coverage, not the dots on screen.
    CMangaEngine doc;
    ASSERT_TRUE(doc.InitDocument(64, 48, kLayer8));
    CMangaLayer& layer = *doc.GetLayer(0);
    for (int y = 0; y < 48; ++y)
        for (int x = 0; x < 64; ++x) layer.image8.SetPixel(x, y, 100);
    layer.SetHalftone(kHalftoneCircle, 60);
    layer.Update();
    layer.UpdateHalftone();
    ASSERT_TRUE(layer.ShowsHalftoneDots());
    CImage32 shown(64, 48);
    ASSERT_EQ(doc.RenderToImage(shown, TCompositeOptions(), nullptr), 1);
    ASSERT_TRUE(WritePsd(Path("tone.psd"), doc, true, false, nullptr));
    CImage32 merged;
    ASSERT_TRUE(ReadPsdFlat(Path("tone.psd"), merged));
    int dots = 0;
    for (int y = 0; y < 48; ++y)
        for (int x = 0; x < 64; ++x) {
            TBpp32 onWhite = 0xFFFFFFFFu;
            BlendMixByAlpha32(onWhite, merged.GetPixel(x, y), 255);
            ASSERT_EQ(onWhite, shown.GetPixel(x, y)) << x << "," << y;
            dots += shown.GetPixel(x, y) == 0xFF000000u;
        }
    EXPECT_GT(dots, 0);
}

// A page of `width` x `height` with a 1-bit layer and above it a vector
// layer holding one rectangle filling `box`; the vector layer is returned.
CMangaLayer* PageWithARectangle(CMangaEngine& doc, int32_t width, int32_t height, const NRECT& box)
{
    EXPECT_TRUE(doc.InitDocument(width, height, kLayer1));
    CMangaLayer* vec = doc.AddLayerVector(nullptr);
    CMangaVector* shape = doc.AddVectorObject(vec, 0);
    shape->prop.kind = kVectorRect;
    shape->box.Set(box.x, box.y, box.width, box.height);
    return vec;
}

TEST_F(PsdTest, VectorLayersAreWrittenRasterisedAndLeftEmpty)
{
    CMangaEngine doc;
    CMangaLayer* vec = PageWithARectangle(doc, 300, 200, NRECT(10, 20, 30, 40));
    ASSERT_TRUE(WritePsd(Path("v.psd"), doc, true, false, nullptr));
    EXPECT_EQ(vec->image32.CountTiles(), 0);  // the scratch rendering is emptied again
    CMangaEngine back;
    ASSERT_TRUE(ReadPsdLayered(Path("v.psd"), back, false, nullptr));
    ASSERT_EQ(back.layers.count, 2);
    const CMangaLayer& raster = *back.GetLayer(1);
    EXPECT_EQ(raster.kind, kLayer32);
    EXPECT_EQ(raster.image32.GetOpaqueBounds32(), NRECT(10, 20, 30, 40));
}

// A comic page guide is written as the merged image shows it: its black
// crop marks, without the translucent blue frames the view draws.
TEST_F(PsdTest, AComicPageGuideIsWrittenWithoutItsOnScreenFrames)
{
    CMangaEngine doc;
    ASSERT_TRUE(doc.InitDocument(400, 560, kLayer32));
    doc.dpi = 40;
    CMangaLayer* vec = doc.AddLayerVector(nullptr);
    doc.AddVectorObject(vec, 0)->MakeComicGuide("guide");
    ASSERT_TRUE(WritePsd(Path("g.psd"), doc, true, false, nullptr));
    CMangaEngine back;
    ASSERT_TRUE(ReadPsdLayered(Path("g.psd"), back, false, nullptr));
    ASSERT_EQ(back.layers.count, 2);
    const CMangaLayer& guide = *back.GetLayer(1);
    int marks = 0;
    for (int y = 0; y < guide.image32.height; ++y)
        for (int x = 0; x < guide.image32.width; ++x) {
            const TBpp32 p = guide.image32.GetPixel(x, y);
            if (p == 0) continue;
            ASSERT_EQ(p, 0xFF000000u) << x << "," << y;
            ++marks;
        }
    EXPECT_GT(marks, 0);
}

TEST_F(PsdTest, IgnoreColourWritesBlackOrWhitePlanes)
{
    TTestDocument doc;
    ASSERT_TRUE(WritePsd(Path("c.psd"), doc.engine, true, true, nullptr));
    CMangaEngine back;
    ASSERT_TRUE(ReadPsdLayered(Path("c.psd"), back, true, nullptr));
    EXPECT_EQ(back.GetLayer(1)->prop.color, 0xFF000000u);  // red, luminance 76: black
    EXPECT_EQ(back.GetLayer(0)->kind, kLayer32);
}

TEST_F(PsdTest, LayerNamesAreCutAtACharacterBoundary)
{
    std::string name;
    for (int i = 0; i < 200; ++i) name += "あ";  // two bytes each in code page 932
    EXPECT_EQ(PsdLayerName(name).size(), 254u);
    EXPECT_EQ(PsdLayerName("x" + name).size(), 255u);
    EXPECT_EQ(PsdLayerName("ink"), "ink");

    // A Japanese name goes out in code page 932 and, beside it, in UTF-16
    // (count, then the units), which keeps names the legacy field cuts or
    // cannot hold: they come back whole.
    CMangaEngine doc;
    ASSERT_TRUE(doc.InitDocument(4, 4, kLayer1));
    doc.AddLayer8(nullptr)->SetName("線画");
    doc.AddLayer32(nullptr)->SetName(name);
    doc.AddLayer32(nullptr)->SetName("\xF0\x9F\x98\x80 ink");
    ASSERT_TRUE(WritePsd(Path("n.psd"), doc, true, false, nullptr));
    const std::vector<uint8_t> f = Bytes("n.psd");
    const std::vector<uint8_t> cp932 = {0x90, 0xFC, 0x89, 0xE6};
    EXPECT_NE(std::search(f.begin(), f.end(), cp932.begin(), cp932.end()), f.end());
    const std::vector<uint8_t> luni = {'8', 'B', 'I', 'M', 'l', 'u', 'n', 'i', 0, 0, 0, 8, 0, 0, 0, 2, 0x7D, 0xDA, 0x75, 0x3B};
    EXPECT_NE(std::search(f.begin(), f.end(), luni.begin(), luni.end()), f.end());
    CMangaEngine back;
    ASSERT_TRUE(ReadPsdLayered(Path("n.psd"), back, true, nullptr));
    ASSERT_EQ(back.layers.count, 4);
    EXPECT_EQ(back.GetLayer(1)->prop.name, "線画");
    EXPECT_EQ(back.GetLayer(2)->prop.name, name);
    EXPECT_EQ(back.GetLayer(3)->prop.name, "\xF0\x9F\x98\x80 ink");
}

TEST_F(PsdTest, OversizedCanvasAndFailedWritesAreRefused)
{
    Write("keep.psd", "old");
    CMangaEngine big;
    ASSERT_TRUE(big.InitDocument(30001, 8, kLayer1));
    EXPECT_FALSE(WritePsd(Path("keep.psd"), big, true, false, nullptr));
    EXPECT_NE(GetImageIoError().find("30000"), std::string::npos);
    TTestDocument doc;
    {
        CFileSizeLimit limit(2000);
        EXPECT_FALSE(WritePsd(Path("keep.psd"), doc.engine, false, false, nullptr));
    }
    EXPECT_EQ(Read("keep.psd"), "old");
}

TEST_F(PsdTest, SavesWithoutMemoryFailAndKeepTheOldFile)
{
    // Memory runs out after `allowed` allocations, at each point of the
    // layers and the merged image in turn, until it suffices.
    TTestDocument doc;
    bool written = false;
    for (int allowed = 0; allowed < 400 && !written; ++allowed) {
        Write("keep.psd", "old");
        {
            CFailingAllocation exhausted(allowed);
            written = WritePsd(Path("keep.psd"), doc.engine, true, false, nullptr);
        }
        if (!written) EXPECT_EQ(Read("keep.psd"), "old") << allowed;
    }
    EXPECT_TRUE(written);
}

// A vector layer drawn short of memory for its tiles is not written blank
// or partial when memory comes back for the rest of the save: the save
// fails and the old file stays.
TEST_F(PsdTest, AVectorLayerDrawnShortOfMemoryIsNotWrittenPart)
{
    // Narrow, so that the drawing band is smaller than one tile.
    CMangaEngine doc;
    CMangaLayer* vec = PageWithARectangle(doc, 60, 600, NRECT(5, 10, 50, 580));
    Write("keep.psd", "old");
    // The file's write buffer, as large as a tile, is had; the tiles are not.
    auto shortOfTiles = std::make_unique<CFailingAllocation>(1, CImageTile32::kTileBytes);
    // The drawing's last band reports its step as the whole: memory is back.
    const TProgressProc progress = [&](TProgressInfo info) {
        if (info.kind == kProgressKindStep && info.position == info.total) shortOfTiles.reset();
        return true;
    };
    EXPECT_FALSE(WritePsd(Path("keep.psd"), doc, true, false, progress));
    EXPECT_EQ(shortOfTiles, nullptr);
    EXPECT_TRUE(Read("keep.psd") == "old");
    EXPECT_EQ(vec->image32.CountTiles(), 0);  // no part of the rendering is kept
}

// The merged image draws a vector layer into a picture of its own, band by
// band. Wherever memory runs out, the save fails with the old file kept or
// writes the page whole: never a merged image that lacks the layer.
TEST_F(PsdTest, AMergedImageIsNeverWrittenWithoutItsVectorLayer)
{
    CMangaEngine doc;
    PageWithARectangle(doc, 60, 300, NRECT(5, 10, 50, 280));
    CImage32 shown;
    ASSERT_TRUE(shown.Create(60, 300));
    ASSERT_EQ(doc.RenderToImage(shown, TCompositeOptions(), nullptr), 1);
    bool written = false;
    for (int allowed = 0; allowed < 400 && !written; ++allowed) {
        SCOPED_TRACE(allowed);
        Write("keep.psd", "old");
        {
            CFailingAllocation exhausted(allowed);
            written = WritePsd(Path("keep.psd"), doc, true, false, nullptr);
        }
        if (!written) {
            EXPECT_EQ(Read("keep.psd"), "old");
            continue;
        }
        CImage32 merged;
        ASSERT_TRUE(ReadPsdFlat(Path("keep.psd"), merged));
        for (int y = 0; y < 300; ++y)
            for (int x = 0; x < 60; ++x) ASSERT_EQ(merged.GetPixel(x, y), shown.GetPixel(x, y)) << x << "," << y;
    }
    EXPECT_TRUE(written);
}

TEST_F(PsdTest, NegativeCountsAndEmptyRectanglesRead)
{
    // The layer count stored negative (as some writers mark a merged alpha).
    std::vector<uint8_t> f = HandMadePsd(3, 1);
    const size_t countAt = 26 + 4 + 4 + 4 + 4;
    f[countAt] = 0xFF;
    f[countAt + 1] = 0xFD;  // -3
    WriteBytes("negative.psd", f);
    CMangaEngine back;
    ASSERT_TRUE(ReadPsdLayered(Path("negative.psd"), back, false, nullptr)) << GetImageIoError();
    EXPECT_EQ(back.layers.count, 3);
    EXPECT_EQ(back.GetLayer(2)->image32.GetPixel(0, 0), 0xFF020202u);

    // A 0 x 0 rectangle reads only its compression field and ends as an
    // empty layer: with depth reduction an empty 1-bit layer.
    WriteBytes("empty.psd", HandMadePsd(1, 0));
    ASSERT_TRUE(ReadPsdLayered(Path("empty.psd"), back, true, nullptr)) << GetImageIoError();
    ASSERT_EQ(back.layers.count, 1);
    EXPECT_EQ(back.GetLayer(0)->kind, kLayer1);
    EXPECT_TRUE(back.GetLayer(0)->image1.GetOpaqueBounds1().IsEmpty() ||
                back.GetLayer(0)->image1.GetPixel(0, 0) == 0);
}

// Groups are stored as an opening record above their layers and a closing
// divider below them; neither is a layer, and a hidden group hides what it
// holds, nested groups included. A file of groups alone shows its merged
// image.
TEST_F(PsdTest, GroupsBecomeNoLayersAndHiddenGroupsHideTheirs)
{
    const uint8_t shown = 8, hidden = 8 | 2;
    WriteBytes("groups.psd", HandMadePsd({{1, shown, 3},     // 0: end of the outer group
                                          {1, shown, -1},    // 1: in the outer group
                                          {1, shown, 3},     // 2: end of the inner group
                                          {1, shown, -1},    // 3: in the inner group
                                          {1, hidden, 2},    // 4: the inner group, hidden
                                          {1, shown, 1},     // 5: the outer group
                                          {1, shown, 0}}));  // 6: a plain layer above both
    CMangaEngine back;
    ASSERT_TRUE(ReadPsdLayered(Path("groups.psd"), back, false, nullptr)) << GetImageIoError();
    ASSERT_EQ(back.layers.count, 3);
    const struct {
        uint8_t grey;
        bool visible;
    } want[] = {{1, true}, {3, false}, {6, true}};
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(back.GetLayer(i)->image32.GetPixel(0, 0), 0xFF000000u | want[i].grey * 0x010101u);
        EXPECT_EQ(back.GetLayer(i)->prop.visible, want[i].visible);
    }

    WriteBytes("empty group.psd", HandMadePsd({{0, shown, 3}, {0, shown, 1}}));
    CMangaEngine merged;
    ASSERT_TRUE(ReadPsdLayered(Path("empty group.psd"), merged, false, nullptr)) << GetImageIoError();
    ASSERT_EQ(merged.layers.count, 1);
    EXPECT_EQ(merged.GetLayer(0)->image32.GetPixel(0, 0), 0xFFC8C8C8u);
}

// A group shows its layers at its own opacity: without groups in the
// document, it goes into the opacity of each layer inside it, nested groups
// multiplying.
TEST_F(PsdTest, GroupOpacityGoesIntoTheOpacityOfItsLayers)
{
    auto layer = [](int section, uint8_t opacity) {
        THandLayer l(1, 8, section);
        l.opacity = opacity;
        return l;
    };
    WriteBytes("faded.psd", HandMadePsd({layer(3, 255),      // end of the outer group
                                         layer(-1, 255),     // in the outer group
                                         layer(3, 255),      // end of the inner group
                                         layer(-1, 200),     // in the inner group
                                         layer(1, 128),      // the inner group
                                         layer(2, 128),      // the outer group
                                         layer(-1, 77)}));  // above both
    CMangaEngine back;
    ASSERT_TRUE(ReadPsdLayered(Path("faded.psd"), back, false, nullptr)) << GetImageIoError();
    ASSERT_EQ(back.layers.count, 3);
    const uint8_t want[] = {128, 50, 77};  // 200 x 128/255 x 128/255, rounded at each group
    for (int i = 0; i < 3; ++i) EXPECT_EQ(back.GetLayer(i)->prop.alpha, want[i]) << i;
}

// The Unicode name block, where a file has one, names the layer: the
// legacy name holds it in some code page, or cut short. A block whose count
// passes its length, or an empty one, leaves the legacy name.
TEST_F(PsdTest, UnicodeNamesNameTheirLayers)
{
    auto luni = [](uint32_t count, const std::string& units) {
        std::string b = {char(count >> 24), char(count >> 16), char(count >> 8), char(count)};
        return b + units + std::string((4 - units.size() % 4) % 4, '\0');
    };
    const std::string sen("\x7D\xDA\x75\x3B", 4);    // 線画
    const std::string emoji("\xD8\x3D\xDE\x00", 4);  // a face beyond the basic plane
    const struct {
        std::string block;
        const char* name;
    } cases[] = {
        {luni(2, sen), "線画"},
        {luni(3, sen + std::string(2, '\0')), "線画"},  // a closing zero counted
        {luni(2, emoji), "\xF0\x9F\x98\x80"},
        {luni(1, std::string("\xDC\x00", 2)), "\xEF\xBF\xBD"},  // an unpaired half
        {luni(3, sen), "L0"},
        {luni(0, ""), "L0"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        THandLayer layer;
        layer.unicodeName = c.block;
        WriteBytes("luni.psd", HandMadePsd({layer}));
        CMangaEngine back;
        ASSERT_TRUE(ReadPsdLayered(Path("luni.psd"), back, false, nullptr)) << GetImageIoError();
        ASSERT_EQ(back.layers.count, 1);
        EXPECT_EQ(back.GetLayer(0)->prop.name, c.name);
    }
}

TEST_F(PsdTest, LayersPast64AreSkippedAsData)
{
    WriteBytes("many.psd", HandMadePsd(70, 1));
    CMangaEngine back;
    int leftOut = 0;
    ASSERT_TRUE(ReadPsdLayered(Path("many.psd"), back, false, nullptr, &leftOut)) << GetImageIoError();
    EXPECT_EQ(back.layers.count, 64);
    EXPECT_EQ(leftOut, 6);
    EXPECT_EQ(back.GetLayer(63)->image32.GetPixel(0, 0), 0xFF3F3F3Fu);  // grey 63, opaque
}

TEST_F(PsdTest, DamagedFilesAreRefusedWithAReason)
{
    TTestDocument doc;
    ASSERT_TRUE(WritePsd(Path("good.psd"), doc.engine, true, false, nullptr));
    const std::vector<uint8_t> good = Bytes("good.psd");
    struct TCase {
        const char* what;
        std::vector<uint8_t> bytes;
    };
    std::vector<TCase> cases = {{"signature", good}, {"version 2", good}, {"16 bits", good}, {"CMYK", good},
                                {"too wide", good}, {"cut in the layers", good}, {"cut in the merged image", good},
                                {"huge layer rectangle", HandMadePsd(1, 30000)}, {"empty", {}}};
    cases[0].bytes[0] = 'X';
    cases[1].bytes[5] = 2;
    cases[2].bytes[23] = 16;
    cases[3].bytes[25] = 4;
    cases[4].bytes[20] = 0x80;
    cases[5].bytes.resize(good.size() / 3);
    cases[6].bytes.resize(good.size() - 40);
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.what);
        WriteBytes("bad.psd", c.bytes);
        ClearImageIoError();
        CMangaEngine back;
        const bool layered = ReadPsdLayered(Path("bad.psd"), back, true, nullptr);
        CImage32 picture;
        ASSERT_TRUE(picture.Create(3, 3));
        picture.Fill(0xFF123456);
        const bool flat = ReadPsdFlat(Path("bad.psd"), picture);
        if (std::string(c.what) == "huge layer rectangle") {
            EXPECT_FALSE(layered);
            EXPECT_TRUE(flat);  // the merged image itself is whole
            continue;
        }
        EXPECT_FALSE(layered && flat);
        EXPECT_FALSE(GetImageIoError().empty());
        if (std::string(c.what) != "cut in the layers" && std::string(c.what) != "cut in the merged image") {
            EXPECT_FALSE(layered);
            EXPECT_FALSE(flat);
            EXPECT_NE(picture.GetPixel(0, 0), 0xFF123456u);  // cleared first
        }
    }
}

TEST_F(PsdTest, IndependentReadersAgree)
{
    TTestDocument doc;
    ASSERT_TRUE(WritePsd(Path("doc.psd"), doc.engine, true, false, nullptr));
    CImage32 ours;
    ASSERT_TRUE(ReadPsdFlat(Path("doc.psd"), ours));
    if (HavePeerTool(kMagickConvert)) {
        TPeerPicture merged;
        ASSERT_TRUE(MagickDecode(Path("doc.psd") + "[0]", merged));
        ASSERT_EQ(merged.width, 300);
        for (int y = 0; y < 200; ++y)
            for (int x = 0; x < 300; ++x) ASSERT_EQ(merged.Argb(x, y), ours.GetPixel(x, y)) << x << "," << y;
        const std::string scenes =
            RunCommand(std::string(kMagickIdentify) + " -format '%[scene]:%w,%h,%X,%Y\\n' " + Quote(Path("doc.psd")));
        EXPECT_EQ(scenes, "0:300,200,+0,+0\n1:70,50,+20,+10\n2:92,52,-20,-30\n3:140,80,+150,+100\n") << scenes;
    }
    if (HavePeerTool(kSystemPython) && RunCommand(std::string(kSystemPython) + " -c 'import psd_tools' 2>&1").empty()) {
        const std::string script =
            "import sys\nfrom psd_tools import PSDImage\n"
            "psd = PSDImage.open(sys.argv[1])\n"
            "print(len(psd))\n"
            "for l in psd: print(l.name, l.bbox, l.visible, l.opacity)\n"
            "img = psd.composite() if False else psd.topil()\n"
            "print(img.size, img.getpixel((25, 15)))\n";
        const std::string out = RunCommand(std::string(kSystemPython) + " -c " + Quote(script) + " " +
                                           Quote(Path("doc.psd")) + " 2>&1");
        const TBpp32 c = ours.GetPixel(25, 15);
        char pixel[64];
        std::snprintf(pixel, sizeof pixel, "(%d, %d, %d)", RedOf(c), GreenOf(c), BlueOf(c));
        EXPECT_EQ(out, std::string("3\n") + "colour (20, 10, 90, 60) True 200\n" + "red ink (-20, -30, 72, 22) False 255\n" +
                           "line art (150, 100, 290, 180) True 128\n" + "(300, 200) " + pixel + "\n")
            << out;
    }
}

TEST_F(PsdTest, ImageMagickFilesOpenInOurs)
{
    if (!HavePeerTool(kMagickConvert)) GTEST_SKIP() << "ImageMagick is not installed";
    // Layered (with a layer at an offset and one with transparency), flat
    // greyscale and flat bitmap files.
    ASSERT_TRUE(MagickConvert("-size 40x30 xc:#FFEEDD \\( -size 12x8 xc:blue -repage +5+6 \\) "
                              "\\( -size 10x10 gradient:red-none -repage +20+15 \\) -depth 8 -compress RLE " +
                              Quote(Path("layers.psd"))));
    ASSERT_TRUE(MagickConvert("-size 40x30 gradient: -colorspace Gray -depth 8 " + Quote(Path("grey.psd"))));
    ASSERT_TRUE(MagickConvert("-size 40x30 pattern:checkerboard -monochrome -depth 1 " + Quote(Path("bits.psd"))));
    for (const char* name : {"layers.psd", "grey.psd", "bits.psd"}) {
        SCOPED_TRACE(name);
        TPeerPicture merged;
        ASSERT_TRUE(MagickDecode(Path(name) + "[0]", merged));
        CImage32 picture;
        ASSERT_TRUE(ReadPsdFlat(Path(name), picture)) << GetImageIoError();
        ASSERT_EQ(picture.width, merged.width);
        CMangaEngine doc;
        ASSERT_TRUE(ReadPsdLayered(Path(name), doc, true, nullptr)) << GetImageIoError();
        // Our flat reading gives ink on transparency for grey and bitmap
        // files; laid over white it is the picture ImageMagick shows.
        for (int y = 0; y < merged.height; ++y)
            for (int x = 0; x < merged.width; ++x) {
                TBpp32 c = picture.GetPixel(x, y);
                TBpp32 white = 0xFFFFFFFFu;
                BlendMixByAlpha32(white, c, 255);
                ASSERT_TRUE(NearColour(white, merged.Argb(x, y) | 0xFF000000u, 1)) << x << "," << y;
            }
    }
    CMangaEngine doc;
    ASSERT_TRUE(ReadPsdLayered(Path("layers.psd"), doc, false, nullptr));
    ASSERT_EQ(doc.layers.count, 2);  // the first picture is the merged image
    const CMangaLayer& blue = *doc.GetLayer(0);
    EXPECT_EQ(blue.image32.GetPixel(5 - blue.prop.ofsx, 6 - blue.prop.ofsy), 0xFF0000FFu);
    EXPECT_EQ(blue.image32.GetPixel(4 - blue.prop.ofsx, 6 - blue.prop.ofsy), 0u);
}

}  // namespace
}  // namespace vorn
