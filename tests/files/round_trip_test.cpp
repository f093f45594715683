// The whole-document round trip: raster layers of every depth at offsets,
// and a vector layer with an object of every kind, through the pair, the
// single file and the vector layer file.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>

#include <tinyxml.h>

#include "files/native_document.h"
#include "files/png_writer.h"
#include "files/single_file.h"
#include "files/vector_layer_file.h"
#include "files/vector_layer_xml.h"
#include "foundation/image_transform.h"
#include "foundation/xml_access.h"
#include "support/temp_folder.h"

namespace vorn {
namespace {

// The objects of a vector layer as XML in the inline form: every stored
// property of every object, for comparing two layers.
std::string ObjectsText(const CMangaLayer& layer)
{
    TiXmlElement parent("VL");
    WriteVectorLayerXml(layer, parent, nullptr, "");
    TiXmlPrinter printer;
    parent.Accept(&printer);
    return printer.Str();
}

template <class TTiled>
void ExpectSameTiles(const TTiled& a, const TTiled& b)
{
    ASSERT_EQ(a.width, b.width);
    ASSERT_EQ(a.height, b.height);
    for (int32_t r = 0; r < a.gridRows; ++r) {
        for (int32_t c = 0; c < a.gridColumns; ++c) {
            const auto* ta = a.PeekTile(c, r);
            const auto* tb = b.PeekTile(c, r);
            ASSERT_EQ(ta != nullptr, tb != nullptr) << c << "," << r;
            if (ta) ASSERT_EQ(0, std::memcmp(TTiled::TileRow(ta, 0), TTiled::TileRow(tb, 0), TTiled::kTileBytes));
        }
    }
}

// The document: a 32-bit layer at (-256, 128), an 8-bit layer in
// 0xFF336699 under a 60-line circle screen at (100, 0), a 1-bit layer, and a
// vector layer with an object of every kind.
void BuildDocument(CMangaEngine& doc)
{
    EXPECT_TRUE(doc.Reset(900, 700));
    doc.dpi = 300;
    CMangaLayer* l32 = doc.AddLayer32(nullptr);
    l32->prop.ofsx = -256;
    l32->prop.ofsy = 128;
    l32->SetName("カラー");
    for (int i = 0; i < 600; i += 3) l32->image32.SetPixel(i, i / 2, 0xFF000000u | (i * 40503u));
    CMangaLayer* l8 = doc.AddLayer8(nullptr);
    l8->prop.ofsx = 100;
    l8->prop.color = 0xFF336699;
    l8->SetName("グレー");
    for (int i = 0; i < 500; ++i) l8->image8.SetPixel(i, 300 - i / 3, static_cast<uint8_t>(i | 1));
    l8->SetHalftone(kHalftoneCircle, 60);
    l8->Update();
    CMangaLayer* l1 = doc.AddLayer1(nullptr);
    l1->SetName("線画 1");
    for (int i = 0; i < 700; ++i) l1->image1.SetPixel(i % 900, i, 1);
    CMangaLayer* vec = doc.AddLayerVector(nullptr);
    vec->SetName("ベクター");
    vec->prop.aa = 1;
    int n = 0;
    auto add = [&] { return doc.AddVectorObject(vec, n++); };

    CImageTile32 i32;
    EXPECT_TRUE(i32.Resize(40, 30));
    i32.SetPixel(3, 4, 0x80FF8040);
    i32.SetPixel(39, 29, 0xFF00FF00);
    add()->SetImageTile32(i32, kVectorImage);
    CImageTile8 i8;
    EXPECT_TRUE(i8.Resize(50, 20));
    i8.SetPixel(7, 7, 200);
    CMangaVector* o8 = add();
    o8->SetImageTile8(i8, kVectorImage);
    o8->SetPosition(100, 50);
    o8->prop.dpi = 150;
    o8->prop.zoomx = 1.5;
    o8->prop.zoomy = 0.25;
    CImageTile1 i1;
    EXPECT_TRUE(i1.Resize(33, 17));
    i1.SetPixel(32, 16, 1);
    add()->SetImageTile1(i1, kVectorImage);

    CMangaVector* text = add();
    text->MakeText("");
    text->prop.antialias = true;
    CTextBalloon& balloon = text->balloon;
    balloon.faceName = "IPAGothic";
    balloon.size = 24;
    balloon.lineSpacing = 2.5;
    balloon.alignment = CTextBalloon::kAlignCentre;
    balloon.bold = 1;
    balloon.lines = {"吹き出し", "second line"};
    text->SetPosition(200, 300);
    text->RenderText(balloon);
    text->SetName("吹き出し");

    CMangaVector* guide = add();
    guide->MakeComicGuide("投稿用");
    guide->prop.comic.SetDoujinshi();

    CMangaVector* poly = add();
    poly->SetPolygon({{10.5, 20}, {300, 40.25}, {150, 400}}, true, 0.75);
    poly->prop.oddEven = true;
    poly->prop.color = 0xFF123456;
    poly->filler.AddGradient(0, 0, 0xFFFF0000, 100, 100, 0xFF0000FF, TFillerGradient::kLinear,
                             TFillerGradient::kRepeat, TFillerGradient::kTwoColours);
    poly->filler.AddGradient(5.5, 6, 0xFF00FF00, 50, 60, 0xFFFFFFFF, TFillerGradient::kCircle2,
                             TFillerGradient::kMirror, TFillerGradient::kFore);
    poly->filler.entries.Get(1)->enabled = 0;

    CMangaVector* rect = add();
    rect->SetRect(10, 20, 300, 200);
    rect->prop.round = true;
    rect->prop.roundRate = 0.5;
    rect->rotation = 0.25;
    add()->SetEllipse(400, 100, 80, 60);
    add()->SetFrame({{0, 0}, {200, 0}, {200, 300}, {0, 300}}, 7.9);
    add()->SetLine({{1, 1}, {50, 80.5}}, false, 0.5, 3);
    CMangaVector* stroke = add();
    stroke->SetStroke({{10.5, 7, 0.25}, {20, 30, 1}}, 5, 0.2, true);
    stroke->prop.alpha = 128;
    vec->vectorCount = n;
    vec->Update();
    doc.SetActiveLayer(1);
}

void ExpectSameDocument(const CMangaEngine& a, const CMangaEngine& b)
{
    ASSERT_EQ(a.layers.count, b.layers.count);
    EXPECT_EQ(a.width, b.width);
    EXPECT_EQ(a.height, b.height);
    EXPECT_EQ(a.dpi, b.dpi);
    EXPECT_EQ(a.layerSerial, b.layerSerial);
    EXPECT_EQ(a.layers.GetCurrentIndex(), b.layers.GetCurrentIndex());
    for (int i = 0; i < a.layers.count; ++i) {
        const CMangaLayer& la = *a.GetLayer(i);
        const CMangaLayer& lb = *b.GetLayer(i);
        const TMangaLayerProp &p = la.prop, &q = lb.prop;
        EXPECT_EQ(la.kind, lb.kind);
        EXPECT_EQ(p.name, q.name);  // byte for byte
        EXPECT_EQ(p.ofsx, q.ofsx);
        EXPECT_EQ(p.ofsy, q.ofsy);
        EXPECT_EQ(p.mode, q.mode);
        EXPECT_EQ(p.alpha, q.alpha);
        EXPECT_EQ(p.visible, q.visible);
        EXPECT_EQ(p.locked, q.locked);
        EXPECT_EQ(p.protectAlpha, q.protectAlpha);
        EXPECT_EQ(p.aa, q.aa);
        if (la.kind != kLayerVector) EXPECT_EQ(p.color, q.color);
        if (la.kind == kLayer8) {
            EXPECT_EQ(p.halftoneType, q.halftoneType);
            EXPECT_EQ(p.halftoneLine, q.halftoneLine);
        }
        if (la.kind == kLayer32) ExpectSameTiles(la.image32, lb.image32);
        if (la.kind == kLayer8) ExpectSameTiles(la.image8, lb.image8);
        if (la.kind == kLayer1) ExpectSameTiles(la.image1, lb.image1);
        if (la.kind != kLayerVector) continue;
        EXPECT_EQ(la.vectorCount, lb.vectorCount);
        EXPECT_EQ(ObjectsText(la), ObjectsText(lb));
        ASSERT_EQ(la.objects.count, lb.objects.count);
        for (int k = 0; k < la.objects.count; ++k) {
            const CMangaVector& oa = *la.objects.Get(k);
            const CMangaVector& ob = *lb.objects.Get(k);
            EXPECT_EQ(oa.prop.kind, ob.prop.kind) << k;
            EXPECT_EQ(oa.prop.name, ob.prop.name) << k;
            EXPECT_EQ(oa.box, ob.box) << k;
            EXPECT_EQ(oa.depth, ob.depth) << k;
            if (oa.depth == 32) ExpectSameTiles(oa.image32, ob.image32);
            if (oa.depth == 8) ExpectSameTiles(oa.image8, ob.image8);
            if (oa.depth == 1) ExpectSameTiles(oa.image1, ob.image1);
        }
    }
}

class RoundTripTest : public TempFolderTest {};

TEST_F(RoundTripTest, PairAndSingleFileKeepEveryLayerPropertyAndObject)
{
    CMangaEngine doc;
    BuildDocument(doc);
    ASSERT_TRUE(SaveNativeDocument(doc, dir + "a.kel", nullptr));
    ASSERT_TRUE(SaveSingleFileDocument(doc, dir + "a.kep", nullptr));
    // The layer at (100, 0) is trimmed on reading; the same trim of the
    // original gives what reading must give.
    doc.GetLayer(1)->MoveAndTrim(0, 0);
    CMangaEngine pair, single;
    ASSERT_TRUE(LoadNativeDocument(pair, dir + "a.kel", nullptr, nullptr));
    ASSERT_TRUE(LoadSingleFileDocument(single, dir + "a.kep", nullptr, nullptr));
    ExpectSameDocument(doc, pair);
    ExpectSameDocument(doc, single);
    EXPECT_EQ(std::system(("xmllint --noout '" + dir + "a.kel'").c_str()), 0);

    const std::string xml = Read("a.kel");
    EXPECT_NE(xml.find("bin=\"layer3vector1\""), std::string::npos);
    EXPECT_NE(xml.find("p=\"10.500,7,0.250,20,30,1\""), std::string::npos);
    EXPECT_NE(xml.find("c=\"123456\""), std::string::npos);
    EXPECT_NE(xml.find("type=\"rect\" x=\"10\" y=\"20\" w=\"300\" h=\"200\" round=\"true\" roundRate=\"0.5\""),
              std::string::npos);
    EXPECT_NE(xml.find("r=\"7\""), std::string::npos);  // the frame's width in whole pixels
    EXPECT_NE(xml.find("<Line text=\"吹き出し\" />"), std::string::npos);
    EXPECT_NE(xml.find("align=\"center\""), std::string::npos);
    EXPECT_NE(xml.find("innerWidth=\"15\" innerHeight=\"22\" outerWidth=\"18.8\" outerHeight=\"26.3\" cutSize=\"0.3\""),
              std::string::npos);
    CPackerDecode chunks;
    ASSERT_TRUE(chunks.Open(dir + "a.kelbin"));
    TPackerHeader h;
    TByteBlock data;
    ASSERT_TRUE(chunks.Find("layer3vector1", h, data));
    EXPECT_EQ(h.method, TPackerHeader::kZlib);
    EXPECT_FALSE(chunks.Find("layer3vector3", h, data));  // text images are rendered anew
}

// Layers of every depth reaching past the canvas's left edge (as a move
// leaves them) reopen with thumbnails of their own shape, not of the
// canvas they were added at before their images were read.
TEST_F(RoundTripTest, LayersWiderThanTheCanvasReopenWithThumbnailsOfTheirShape)
{
    CMangaEngine doc;
    ASSERT_TRUE(doc.Reset(300, 200));
    for (CMangaLayer* l : {doc.AddLayer32(nullptr), doc.AddLayer8(nullptr), doc.AddLayer1(nullptr)}) {
        l->prop.ofsx = -384;
        ASSERT_TRUE(l->image32.Resize(684, 200) && l->image8.Resize(684, 200) && l->image1.Resize(684, 200));
        l->image32.SetPixel(5, 5, 0xFF000000u);
        l->image8.SetPixel(5, 5, 255);
        l->image1.SetPixel(5, 5, 1);
    }
    ASSERT_TRUE(SaveNativeDocument(doc, dir + "wide.kel", nullptr));
    CMangaEngine back;
    ASSERT_TRUE(LoadNativeDocument(back, dir + "wide.kel", nullptr, nullptr));
    ASSERT_EQ(back.layers.count, 3);
    for (int i = 0; i < back.layers.count; ++i) {
        CMangaLayer* l = back.GetLayer(i);
        ASSERT_EQ(l->GetWidth(), 684) << i;
        l->EnsureThumbnail();
        EXPECT_EQ(l->thumbnail32.width, 50) << i;
        EXPECT_EQ(l->thumbnail32.height, 14) << i;  // 50 x 200 / 684
        EXPECT_EQ(l->thumbnail8.height, 14) << i;
    }
}

// A halftone screen is laid from the corner of its layer's image. A change
// that carries a tone layer past the canvas's top-left corner, off the tile
// grid the document reader puts every layer on, must leave the dots where
// the document, saved and opened again, shows them.
TEST_F(RoundTripTest, AToneLayerCarriedPastTheCornerReopensWithItsDotsInPlace)
{
    const struct {
        const char* name;
        bool (*change)(CMangaEngine&, CMangaLayer&);
    } cases[] = {
        {"turned", [](CMangaEngine&, CMangaLayer& tone) { return tone.Rotate(-0.6, true, nullptr); }},
        {"canvas resampled",
         [](CMangaEngine& doc, CMangaLayer& tone) {
             return tone.MoveAndTrim(-60, -60) && doc.ScaleImage(580, 464, nullptr);  // offset -128 to -148
         }},
        // A turn or flip of the canvas carries the layer's far side, 620 and
        // 460 pixels out on a canvas of 500 x 400, to its top or left.
        {"canvas turned left",
         [](CMangaEngine& doc, CMangaLayer& tone) {
             return tone.MoveAndTrim(400, 0) && doc.RotateCanvas(kTurnLeft, nullptr);  // corner y -120
         }},
        {"canvas turned right",
         [](CMangaEngine& doc, CMangaLayer& tone) {
             return tone.MoveAndTrim(0, 300) && doc.RotateCanvas(kTurnRight, nullptr);  // corner x -60
         }},
        {"canvas mirrored",
         [](CMangaEngine& doc, CMangaLayer& tone) {
             return tone.MoveAndTrim(400, 0) && doc.RotateCanvas(kTurnMirror, nullptr);  // corner x -120
         }},
        {"canvas turned half round",
         [](CMangaEngine& doc, CMangaLayer& tone) {
             return tone.MoveAndTrim(400, 300) && doc.RotateCanvas(kTurnHalf, nullptr);  // corner -120, -60
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CMangaEngine doc;
        ASSERT_TRUE(doc.Reset(500, 400));
        doc.dpi = 600;
        CMangaLayer* tone = doc.AddLayer8(nullptr);
        for (int y = 0; y < 160; ++y)
            for (int x = 0; x < 220; ++x) tone->image8.SetPixel(x, y, 140);
        tone->SetHalftone(kHalftoneCircle, 30);
        ASSERT_TRUE(c.change(doc, *tone));
        ASSERT_TRUE(tone->prop.ofsx < 0 || tone->prop.ofsy < 0);  // the block reaches past the top or left
        ASSERT_TRUE(SaveSingleFileDocument(doc, dir + "t.kep", nullptr));
        CMangaEngine opened;
        ASSERT_TRUE(LoadSingleFileDocument(opened, dir + "t.kep", nullptr, nullptr));
        const CMangaLayer& shown = *opened.GetLayer(0);
        EXPECT_EQ(shown.prop.ofsx, tone->prop.ofsx);
        EXPECT_EQ(shown.prop.ofsy, tone->prop.ofsy);
        int moved = 0;
        for (int y = tone->prop.ofsy; y < doc.height; ++y) {
            for (int x = tone->prop.ofsx; x < doc.width; ++x) {
                moved += tone->image1.GetPixel(x - tone->prop.ofsx, y - tone->prop.ofsy) !=
                         shown.image1.GetPixel(x - shown.prop.ofsx, y - shown.prop.ofsy);
            }
        }
        EXPECT_EQ(moved, 0);
    }
}

// A name given from outside (a script) may hold any bytes; the layer keeps
// it as the text it shows, and the file keeps that text.
TEST_F(RoundTripTest, LayerNamesOfAnyBytesReopenAsTheyShow)
{
    const struct {
        std::string given, shown;
    } cases[] = {
        {std::string("ab\0cd", 5), "ab"},
        {"x\xE3\x81y", "x\xEF\xBF\xBDy"},
        {"\x90\xFC\x89\xE6", "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"},
        {"tab\tline\nend\x01", "tab\tline\nend\x01"},
        {"線画 \xF0\x9F\x8E\xA8", "線画 \xF0\x9F\x8E\xA8"},
    };
    CMangaEngine doc;
    ASSERT_TRUE(doc.Reset(64, 64));
    for (const auto& c : cases) doc.AddLayer8(nullptr)->SetName(c.given);
    ASSERT_TRUE(SaveSingleFileDocument(doc, dir + "n.kep", nullptr));
    CMangaEngine opened;
    ASSERT_TRUE(LoadSingleFileDocument(opened, dir + "n.kep", nullptr, nullptr));
    ASSERT_EQ(opened.layers.count, doc.layers.count);
    for (int i = 0; i < doc.layers.count; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(doc.GetLayer(i)->prop.name, cases[i].shown);
        EXPECT_EQ(opened.GetLayer(i)->prop.name, cases[i].shown);
    }
}

TEST_F(RoundTripTest, VectorLayerFileCarriesImagesInline)
{
    CMangaEngine doc;
    BuildDocument(doc);
    CMangaLayer& vec = *doc.GetLayer(3);
    // An image object made from a file keeps that file's bytes.
    CImage32 picture(4, 3);
    picture.Fill(0xFF204060);
    std::string png;
    ASSERT_TRUE(EncodePngRgb(picture, png, nullptr));
    CMangaVector* fromFile = doc.AddVectorObject(&vec, vec.objects.count);
    fromFile->SetImage32(picture, kVectorImage);
    fromFile->SetImageFile(reinterpret_cast<const uint8_t*>(png.data()), png.size(), "png");
    ASSERT_TRUE(SaveVectorLayerFile(doc.width, doc.height, vec, dir + "v.rvl"));
    EXPECT_EQ(std::system(("xmllint --noout '" + dir + "v.rvl'").c_str()), 0);
    const std::string text = Read("v.rvl");
    EXPECT_EQ(text.find("bin="), std::string::npos);
    EXPECT_NE(text.find("ext=\"png\""), std::string::npos);

    CMangaEngine opened;
    EXPECT_TRUE(opened.InitDocument(10, 10, kLayerVector));
    CMangaLayer& layer = *opened.GetActiveLayer();
    ASSERT_TRUE(LoadVectorLayerFile(layer, dir + "v.rvl", nullptr, nullptr));
    ASSERT_EQ(layer.objects.count, vec.objects.count);
    // Inline images come back as 32-bit images of the same PNG.
    std::string expected = ObjectsText(vec);
    for (const char* depth : {"bpp=\"8\"", "bpp=\"1\""}) expected.replace(expected.find(depth), 7, "bpp=\"32\"");
    EXPECT_EQ(ObjectsText(layer), expected);
    const CMangaVector& image = *layer.objects.Get(0);
    EXPECT_EQ(image.depth, 32);
    EXPECT_EQ(image.image32.GetPixel(39, 29), 0xFF00FF00u);
    EXPECT_EQ(image.image32.GetPixel(3, 4), 0xFFFF8040u);  // through an RGB PNG: opaque
    EXPECT_EQ(image.GetFileExt(), "png");
    const CMangaVector& grey = *layer.objects.Get(1);
    EXPECT_EQ(grey.image32.GetPixel(7, 7), 0xFF373737u);  // 8-bit ink 200 as grey 55
    const CMangaVector& last = *layer.objects.Get(layer.objects.count - 1);
    EXPECT_EQ(last.fileData.size(), png.size());
    EXPECT_EQ(last.image32.GetPixel(2, 2), 0xFF204060u);
}

// An image object keeps the bytes of the file it came from only while they
// still hold its picture: a turn or flip of the canvas or of the object
// turns the picture, and the vector layer file must carry the turned one.
TEST_F(RoundTripTest, ATurnedImageFromAFileReopensTurned)
{
    CImage32 picture(4, 3);
    picture.Fill(0xFF204060);
    picture.SetPixel(0, 0, 0xFFFF0000);
    std::string png;
    ASSERT_TRUE(EncodePngRgb(picture, png, nullptr));
    const struct {
        const char* name;
        void (*turn)(CMangaEngine&, CMangaVector&);
    } cases[] = {
        {"canvas turned right", [](CMangaEngine& doc, CMangaVector&) { doc.RotateCanvas(kTurnRight, nullptr); }},
        {"canvas turned half round", [](CMangaEngine& doc, CMangaVector&) { doc.RotateCanvas(kTurnHalf, nullptr); }},
        {"object mirrored", [](CMangaEngine& doc, CMangaVector& o) { o.FlipHorizontal(doc.width, doc.height); }},
        {"object flipped", [](CMangaEngine& doc, CMangaVector& o) { o.FlipVertical(doc.width, doc.height); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CMangaEngine doc;
        ASSERT_TRUE(doc.InitDocument(60, 40, kLayerVector));
        CMangaLayer& vec = *doc.GetActiveLayer();
        CMangaVector* image = doc.AddVectorObject(&vec, 0);
        ASSERT_TRUE(image->SetImage32(picture, kVectorImage));
        image->SetImageFile(reinterpret_cast<const uint8_t*>(png.data()), png.size(), "png");
        c.turn(doc, *vec.objects.Get(0));
        ASSERT_TRUE(SaveVectorLayerFile(doc.width, doc.height, vec, dir + "t.rvl"));
        CMangaEngine opened;
        ASSERT_TRUE(opened.InitDocument(10, 10, kLayerVector));
        CMangaLayer& layer = *opened.GetActiveLayer();
        ASSERT_TRUE(LoadVectorLayerFile(layer, dir + "t.rvl", nullptr, nullptr));
        ASSERT_EQ(layer.objects.count, 1);
        ExpectSameTiles(vec.objects.Get(0)->image32, layer.objects.Get(0)->image32);
    }
}

TEST_F(RoundTripTest, InlineImagesNeverBecomePaths)
{
    // An extension that names a path, and one of no known format, leave the
    // object without its picture, so it is left out; nothing is written
    // outside the temporary folder's private file.
    Write("evil.rvl",
          "<VL w=\"50\" h=\"50\"><S type=\"img\" x=\"1\" y=\"2\" data=\"iVBORw0KGgo=\" ext=\"../../../tmp/x\"/>"
          "<S type=\"img\" data=\"Zm9vYmFy\" ext=\"exe\"/><S type=\"text\" cs=\"abc\" ofsx=\"9\"/>"
          "<S type=\"text\" align=\"right\"><Line text=\"a\"/></S></VL>");
    CMangaEngine doc;
    EXPECT_TRUE(doc.InitDocument(10, 10, kLayerVector));
    CMangaLayer& layer = *doc.GetActiveLayer();
    bool whole = true;
    ASSERT_TRUE(LoadVectorLayerFile(layer, dir + "evil.rvl", nullptr, nullptr, &whole));
    EXPECT_FALSE(whole);
    ASSERT_EQ(layer.objects.count, 2);
    EXPECT_EQ(layer.objects.Get(0)->prop.kind, kVectorText);
    EXPECT_EQ(layer.objects.Get(1)->balloon.alignment, CTextBalloon::kAlignRight);
    EXPECT_NE(ObjectsText(layer).find("align=\"bottom\""), std::string::npos);
    EXPECT_EQ(layer.objects.Get(1)->prop.name, "a");
    EXPECT_TRUE(layer.objects.IsSelected(1));
}

}  // namespace
}  // namespace vorn

