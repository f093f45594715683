/*
 * Takes vector objects through XML and back. A TVectorDoc layer is filled by Add,
 * WriteVectorLayerXml hangs an S element for each object under a parent, and ReadVectorLayerXml
 * rebuilds the objects in the layer of a second, fresh TVectorDoc for comparison. Image pixels
 * travel beside the XML through a packer, under a chunk name that writing and reading must share.
 * An object whose picture cannot be made is left out and turns the reader's result false, while
 * the others stay. The last two tests use real files: a failed load must leave the layer as it
 * was, a failed save the old file.
 */
#include "files/vector_layer_xml.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <sys/stat.h>
#include <tinyxml.h>
#include <unistd.h>

#include "document/manga_engine.h"
#include "files/vector_layer_file.h"
#include "foundation/xml_access.h"
#include "platform/memory_status.h"
#include "support/failing_allocation.h"
#include "support/file_size_limit.h"
#include "support/temp_folder.h"

namespace vorn {
namespace {

// A document with one empty vector layer.
struct TVectorDoc {
    CMangaEngine doc;
    CMangaLayer* layer;
    TVectorDoc()
    {
        // EXPECT rather than ASSERT, because ASSERT returns from the function and does not compile
        // in a constructor. A failure here is therefore recorded, and the constructor still goes
        // on to fetch the layer.
        EXPECT_TRUE(doc.InitDocument(2000, 3000, kLayerVector));
        layer = doc.GetActiveLayer();
    }
    CMangaVector* Add(int8_t kind)
    {
        // The current count as index puts the new object behind the others, so objects lie in the
        // order of the Add calls. The tests depend on this when they fetch by number after
        // reading.
        CMangaVector* o = doc.AddVectorObject(layer, layer->objects.count);
        o->prop.kind = kind;
        return o;
    }
};

std::string ToText(const TiXmlElement& e)
{
    // The default printer puts each element on a line of its own and keeps attributes in the order
    // they were set. A whole tag can therefore be searched for as one string, which checks the
    // order as well as the values.
    TiXmlPrinter printer;
    e.Accept(&printer);
    return printer.Str();
}

TEST(VectorLayerXml, CompactNumbers)
{
    // Whole numbers are written bare, others with exactly three decimals. 0.0004 is not whole, so
    // it takes the long form and rounds to "0.000" instead of "0".
    const std::pair<double, const char*> cases[] = {
        {3.0, "3"}, {2.5, "2.500"}, {-0.25, "-0.250"}, {10.5, "10.500"}, {0, "0"}, {-7, "-7"}, {0.0004, "0.000"}};
    for (const auto& c : cases) EXPECT_EQ(DoubleToStringCompact(c.first), c.second) << c.first;
}

TEST(VectorLayerXml, AttributesInOrderWithTheirForms)
{
    TVectorDoc v;
    CMangaVector* rect = v.Add(kVectorRect);
    rect->box.Set(10, 20, 300, 200);
    rect->prop.name = "四角";
    CMangaVector* poly = v.Add(kVectorPolygon);
    // The half-transparent top byte is there to be lost: the file keeps six colour digits,
    // "FF0000", and the reader supplies an opaque byte, giving 0xFFFF0000 below. The object's
    // opacity travels separately, as alpha 128.
    poly->prop.color = 0x80FF0000;
    poly->prop.alpha = 128;
    poly->prop.visible = false;
    poly->rotation = 0.5;
    poly->vertices = {{10.5, 7}, {0.25, 3}};
    poly->filler.AddGradient(1, 2, 0xFFFF0000, 3.5, 4, 0xFF0000FF, TFillerGradient::kCircle,
                             TFillerGradient::kMirror, TFillerGradient::kFore);
    poly->filler.AddEntry()->kind = CFillerInfo::kTexture;
    CMangaVector* none = v.Add(kVectorNone);
    none->prop.name = "n";

    TiXmlElement parent("VL");
    ASSERT_TRUE(WriteVectorLayerXml(*v.layer, parent, nullptr, ""));
    const std::string text = ToText(parent);
    // Neither c nor rot appears, since this object still has its default colour and no rotation.
    // The search string starts at "<S aa=", so an unexpected c in front would make it fail.
    EXPECT_NE(text.find("<S aa=\"false\" name=\"四角\" visible=\"true\" alpha=\"255\" type=\"rect\" x=\"10\" "
                        "y=\"20\" w=\"300\" h=\"200\" />"),
              std::string::npos)
        << text;
    // With a colour set, c comes first and rot stands between alpha and type. The two number forms
    // differ: rot is "0.5", while the point list uses the compact form and has "10.500" next to a
    // bare "7".
    EXPECT_NE(text.find("<S c=\"FF0000\" aa=\"false\" name=\"\" visible=\"false\" alpha=\"128\" rot=\"0.5\" "
                        "type=\"poly\" oddEven=\"false\" p=\"10.500,7,0.250,3\">"),
              std::string::npos)
        << text;
    EXPECT_NE(text.find("<Layer type=\"grad\" x0=\"1\" y0=\"2\" c0=\"FF0000\" x1=\"3.5\" y1=\"4\" c1=\"0000FF\" "
                        "visible=\"true\" grad=\"circle\" wrap=\"mirror\" fill=\"fore\" />"),
              std::string::npos)
        << text;
    // The texture entry is written with its type and nothing else, so there is nothing to rebuild
    // it from when reading.
    EXPECT_NE(text.find("<Layer type=\"texture\" />"), std::string::npos);
    // An object of kind none gets no type attribute. The reader takes a missing type as a stroke,
    // so this object comes back as a different kind, as checked at the end of the test.
    EXPECT_NE(text.find("<S aa=\"false\" name=\"n\" visible=\"true\" alpha=\"255\" />"), std::string::npos);

    TVectorDoc back;
    // Reads the element tree just built, without a detour through text. No packer is passed on
    // either side because none of the three objects holds an image.
    ReadVectorLayerXml(*back.layer, parent, nullptr, "", nullptr, nullptr);
    ASSERT_EQ(back.layer->objects.count, 3);
    const CMangaVector& r = *back.layer->objects.Get(0);
    EXPECT_EQ(r.prop.kind, kVectorRect);
    EXPECT_EQ(r.box, NRECT(10, 20, 300, 200));
    EXPECT_EQ(r.prop.name, "四角");
    const CMangaVector& p = *back.layer->objects.Get(1);
    EXPECT_EQ(p.prop.color, 0xFFFF0000u);
    EXPECT_EQ(p.prop.alpha, 128);
    EXPECT_FALSE(p.prop.visible);
    EXPECT_DOUBLE_EQ(p.rotation, 0.5);
    ASSERT_EQ(p.vertices.size(), 2u);
    EXPECT_DOUBLE_EQ(p.vertices[1].x, 0.25);
    ASSERT_EQ(p.filler.entries.count, 1);  // the texture entry is not kept
    const TFillerGradient& g = p.filler.entries.Get(0)->gradient;
    // Gradient colours lose their top byte in the file just as the object's colour does, and both
    // come back opaque.
    EXPECT_EQ(g.c0, 0xFFFF0000u);
    EXPECT_EQ(g.c1, 0xFF0000FFu);
    EXPECT_EQ(g.shape, TFillerGradient::kCircle);
    EXPECT_EQ(g.wrap, TFillerGradient::kMirror);
    EXPECT_EQ(g.source, TFillerGradient::kFore);
    EXPECT_DOUBLE_EQ(g.p1.x, 3.5);
    EXPECT_EQ(back.layer->objects.Get(2)->prop.kind, kVectorStroke);  // without points
    EXPECT_TRUE(back.layer->objects.Get(2)->strokePoints.empty());
}

// A pen stroke drawn with a brush whose width ignores the pressure is drawn
// at full width, and the file, which keeps no such switch, must not bring
// its pressures back into the width when the stroke is read again.
TEST(VectorLayerXml, AStrokeReadsBackDrawnAsItWasWritten)
{
    // Both settings are drawn, so the case without pressure cannot be met by dropping the
    // pressures of strokes that do need them.
    for (const bool pressureWidth : {false, true}) {
        TVectorDoc v;
        CMangaVector* stroke = v.Add(kVectorStroke);
        stroke->SetStroke({{20, 40, 0}, {80, 50, 0.3}, {140, 40, 0.6}, {200, 50, 0.2}}, 16, 0, pressureWidth);
        TiXmlElement parent("VL");
        ASSERT_TRUE(WriteVectorLayerXml(*v.layer, parent, nullptr, ""));
        TVectorDoc back;
        ReadVectorLayerXml(*back.layer, parent, nullptr, "", nullptr, nullptr);
        ASSERT_EQ(back.layer->objects.count, 1);
        // Points run from x 20 to 200 and y 40 to 50 with a width of 16, so the whole stroke fits
        // into 240 x 100 and no difference is cut off at an edge.
        CImage32 before(240, 100), after(240, 100);
        before.Fill(0);
        after.Fill(0);
        stroke->Draw(before, TVectorDrawParam());
        back.layer->objects.Get(0)->Draw(after, TVectorDrawParam());
        // Differences are counted rather than asserted pixel by pixel, so that a failure gives one
        // line instead of thousands.
        int differing = 0;
        for (int y = 0; y < before.height; ++y) {
            for (int x = 0; x < before.width; ++x) differing += before.GetPixel(x, y) != after.GetPixel(x, y);
        }
        EXPECT_EQ(differing, 0) << "pressure width " << pressureWidth;
        // The pressures that shape a stroke are kept as they were.
        if (pressureWidth) EXPECT_DOUBLE_EQ(back.layer->objects.Get(0)->strokePoints[1].pressure, 0.3);
    }
}

TEST(VectorLayerXml, ObjectsOfUnknownKindsAreSkippedAndLaterImagesStillFound)
{
    TVectorDoc v;
    v.Add(kVectorRect)->box.Set(1, 2, 3, 4);
    CImage32 pixels;
    ASSERT_TRUE(pixels.Create(20, 10));
    pixels.Fill(0xFF336699);
    // The image goes behind the rectangle on purpose: the reader has to get past the object it
    // does not know before it reaches the one that needs a chunk.
    ASSERT_TRUE(v.Add(kVectorImage)->SetImage32(pixels, kVectorImage));
    std::string bin;
    // The comma expression appends the bytes and then yields true, which tells the packer that the
    // write succeeded.
    CPackerEncode out([&](const void* p, size_t n) { return bin.append(static_cast<const char*>(p), n), true; });
    TiXmlElement parent("Layer");
    ASSERT_TRUE(WriteVectorLayerXml(*v.layer, parent, &out, "v"));
    // Changed after writing, so the packed data still belongs to the original two objects. The
    // first S is the rectangle, because objects are written in layer order.
    parent.FirstChildElement("S")->SetAttribute("type", "spiral");  // a kind of a later version
    CPackerDecode chunks;
    chunks.Attach(reinterpret_cast<const uint8_t*>(bin.data()), bin.size());

    TVectorDoc back;
    // An unknown kind is not a failure: the result stays true although one of the two objects is
    // missing.
    EXPECT_TRUE(ReadVectorLayerXml(*back.layer, parent, &chunks, "v", nullptr, nullptr));
    ASSERT_EQ(back.layer->objects.count, 1);
    const CMangaVector& image = *back.layer->objects.Get(0);
    EXPECT_EQ(image.prop.kind, kVectorImage);
    EXPECT_EQ(image.image32.GetPixel(5, 5), 0xFF336699u);

    CPackerDecode cut;
    // One byte short is enough to make the image's data incomplete. The unknown object is skipped
    // as before and the image is dropped, which leaves the layer empty and the result false.
    cut.Attach(reinterpret_cast<const uint8_t*>(bin.data()), bin.size() - 1);
    TVectorDoc lost;
    EXPECT_FALSE(ReadVectorLayerXml(*lost.layer, parent, &cut, "v", nullptr, nullptr));
    EXPECT_EQ(lost.layer->objects.count, 0);  // no picture, no object
}

TEST(VectorLayerXml, ATextThatCannotBeRenderedIsReportedNotKeptBlank)
{
    TVectorDoc v;
    v.Add(kVectorRect)->box.Set(1, 2, 3, 4);
    CMangaVector* text = v.Add(kVectorText);
    text->MakeText("t");
    text->balloon.faceName = "ＭＳ ゴシック";
    text->balloon.pixelUnit = 1;
    text->balloon.size = 20;
    text->balloon.lines = {"あい"};
    text->prop.antialias = true;
    // Rendering gives the text its box, whose width is the measure for the text read back further
    // down.
    ASSERT_TRUE(text->RenderText(text->balloon));
    TiXmlElement parent("Layer");
    ASSERT_TRUE(WriteVectorLayerXml(*v.layer, parent, nullptr, ""));

    TVectorDoc back;
    {
        // The block ends the allocation failures before the checks and before the second read,
        // which need memory again.
        CFailingAllocation exhausted;
        EXPECT_FALSE(ReadVectorLayerXml(*back.layer, parent, nullptr, "", nullptr, nullptr));
    }
    ASSERT_EQ(back.layer->objects.count, 1);  // the rectangle alone, no blank text
    EXPECT_EQ(back.layer->objects.Get(0)->prop.kind, kVectorRect);

    TVectorDoc whole;
    // The same element now reads completely, so the earlier loss came from the lack of memory and
    // not from what was written.
    EXPECT_TRUE(ReadVectorLayerXml(*whole.layer, parent, nullptr, "", nullptr, nullptr));
    ASSERT_EQ(whole.layer->objects.count, 2);
    EXPECT_EQ(whole.layer->objects.Get(1)->box.width, text->box.width);
    EXPECT_GT(whole.layer->objects.Get(1)->image32.width, 0);
}

// A text whose 1-pixel characters stand a canvas side apart: a picture of
// millions of pixels across and one high, small as a plain picture but
// thousands of tiles long in the object that keeps it.
TiXmlElement SpreadText(bool antialias, int characters)
{
    // The reader takes cs as the character size and cm as the space between characters. Each
    // character thus advances about 32761 pixels, and 611 of them reach 611 x 32761 = 20,016,971
    // pixels.
    TiXmlElement s("S");
    s.SetAttribute("aa", antialias ? "true" : "false");
    s.SetAttribute("type", "text");
    s.SetAttribute("unit", "pixel");
    s.SetAttribute("cs", "1");
    s.SetAttribute("cm", "32760");
    TiXmlElement line("Line");
    line.SetAttribute("text", std::string(characters, 'W'));
    s.InsertEndChild(line);
    return s;
}

TEST(VectorLayerXml, ATextTooLongForItsTilesIsRefusedAndTheRestOpens)
{
    // The ceiling is set back to 0 in a destructor because a failing ASSERT leaves the test early,
    // and later tests in the process would otherwise run under 32 MiB.
    struct TCeiling {
        TCeiling() { SetMemoryCeiling(32 << 20); }
        ~TCeiling() { SetMemoryCeiling(0); }
    } ceiling;
    TVectorDoc v;
    v.Add(kVectorRect)->box.Set(1, 2, 3, 4);
    CMangaVector* text = v.Add(kVectorText);
    text->MakeText("t");
    text->balloon.pixelUnit = 1;
    text->balloon.size = 20;
    text->balloon.lines = {"ok"};
    ASSERT_TRUE(text->RenderText(text->balloon));
    TiXmlElement parent("Layer");
    ASSERT_TRUE(WriteVectorLayerXml(*v.layer, parent, nullptr, ""));
    // 1-bit: 20 million pixels across; 32-bit: 650 thousand.
    parent.InsertEndChild(SpreadText(false, 611));
    // As a plain picture this one needs about 20 x 32761 x 4 = 2.6 million bytes, far below the
    // ceiling, so it is the tiled form that has to be refused.
    parent.InsertEndChild(SpreadText(true, 20));

    TVectorDoc back;
    // False reports the two refused texts. The objects in front of them are still delivered, so a
    // caller must not take false to mean an empty layer.
    EXPECT_FALSE(ReadVectorLayerXml(*back.layer, parent, nullptr, "", nullptr, nullptr));
    ASSERT_EQ(back.layer->objects.count, 2);  // the rectangle and the short text
    EXPECT_EQ(back.layer->objects.Get(0)->prop.kind, kVectorRect);
    EXPECT_EQ(back.layer->objects.Get(1)->box.width, text->box.width);
}

TEST(VectorLayerXml, ReaderToleratesShortListsAndBadNumbers)
{
    TiXmlDocument doc;
    ASSERT_TRUE(XmlParse(doc,
                         "<VL><S type=\"poly\" p=\"1,2,,3,4,5\"/>"
                         "<S type=\"rect\" x=\"a\" y=\"1e999\" w=\"-5\" h=\"9\" alpha=\"zz\" c=\"\" rot=\"q\"/>"
                         "<S type=\"poly\" p=\",,,\"><Fill><Layer type=\"grad\" x0=\"?\"/><Layer/></Fill></S>"
                         "<S type=\"spiral\"/></VL>"));
    TVectorDoc v;
    ReadVectorLayerXml(*v.layer, *doc.RootElement(), nullptr, "", nullptr, nullptr);
    ASSERT_EQ(v.layer->objects.count, 3);  // the object of no known kind is left out
    const CMangaVector& poly = *v.layer->objects.Get(0);
    // The empty field is passed over, leaving 1, 2, 3, 4, 5. They pair as (1, 2) and (3, 4), and
    // the last number, having no partner, serves as both x and y: (5, 5).
    ASSERT_EQ(poly.vertices.size(), 3u);
    EXPECT_EQ(poly.vertices[2].x, 5);
    EXPECT_EQ(poly.vertices[2].y, 5);
    const CMangaVector& rect = *v.layer->objects.Get(1);
    // Unreadable values fall back to defaults: "zz" to full alpha, an empty colour to opaque
    // black, "q" to no rotation. The box with its overflowing y and negative width is not
    // compared; reading it just has to succeed.
    EXPECT_EQ(rect.prop.alpha, 255);
    EXPECT_EQ(rect.prop.color, 0xFF000000u);
    EXPECT_EQ(rect.rotation, 0);
    EXPECT_EQ(v.layer->objects.Get(2)->vertices.size(), 0u);
    // A gradient with an unreadable x0 is kept, while the Layer without a type adds no entry.
    EXPECT_EQ(v.layer->objects.Get(2)->filler.entries.count, 1);
    // After reading, the last object is selected.
    EXPECT_TRUE(v.layer->objects.IsSelected(2));
}

// Space around a number, as a person typing a list or a tool wrapping a
// long one leaves it, is no damage: the frame keeps its corners instead of
// collapsing onto the page's corner.
TEST(VectorLayerXml, SpaceAroundNumbersIsNotMistakenForDamage)
{
    TiXmlDocument doc;
    ASSERT_TRUE(
        XmlParse(doc,
                 "<VL><S type=\"frame\" r=\" 15 \" alpha=\" 128\" p=\"20, 150,\n380 ,150, 380,280 , 20,280\"/>"
                 "<S type=\"rect\" x=\" 10\" y=\"20 \" w=\"\t300\" h=\" 200\" round=\"true\" roundRate=\" 0.5\"/>"
                 "<S r=\"9\" m=\" 0.25\" p=\"1, 2, 0.5,\n 3, 4, 1\"/>"
                 "<S type=\"text\" cs=\" 7.5\" lm=\"1.5 \" cm=\" 2\" ofsx=\" 200\" ofsy=\"150 \"/></VL>"));
    TVectorDoc v;
    // The result is asserted here, so spaces, tabs and line breaks around numbers must not count
    // as a failed read either.
    ASSERT_TRUE(ReadVectorLayerXml(*v.layer, *doc.RootElement(), nullptr, "", nullptr, nullptr));
    ASSERT_EQ(v.layer->objects.count, 4);
    const CMangaVector& frame = *v.layer->objects.Get(0);
    EXPECT_EQ(frame.prop.lineWidth, 15);
    EXPECT_EQ(frame.prop.alpha, 128);
    const double corners[][2] = {{20, 150}, {380, 150}, {380, 280}, {20, 280}};
    ASSERT_EQ(frame.vertices.size(), 4u);
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(frame.vertices[i].x, corners[i][0]) << i;
        EXPECT_EQ(frame.vertices[i].y, corners[i][1]) << i;
    }
    const CMangaVector& rect = *v.layer->objects.Get(1);
    EXPECT_EQ(rect.box, NRECT(10, 20, 300, 200));
    EXPECT_EQ(rect.prop.roundRate, 0.5);
    // An S without a type is a stroke, and its list goes in threes: x, y and pressure. The six
    // numbers make two points, the second at x 3 with pressure 1.
    const CMangaVector& stroke = *v.layer->objects.Get(2);
    EXPECT_EQ(stroke.prop.minRatio, 0.25);
    ASSERT_EQ(stroke.strokePoints.size(), 2u);
    EXPECT_EQ(stroke.strokePoints[0].pressure, 0.5);
    EXPECT_EQ(stroke.strokePoints[1].x, 3);
    // For a text, ofsx and ofsy become the corner of the box; cs, lm and cm become size, line
    // spacing and character spacing.
    const CMangaVector& text = *v.layer->objects.Get(3);
    EXPECT_EQ(text.balloon.size, 7.5);
    EXPECT_EQ(text.balloon.lineSpacing, 1.5);
    EXPECT_EQ(text.balloon.charSpacing, 2);
    EXPECT_EQ(text.box.x, 200);
    EXPECT_EQ(text.box.y, 150);
}

// A rounding rate is a fraction; a file's rate far past 1 made the corner
// arcs and curve handles of the outline longer than can be traced, and
// drawing the object overflowed its step counts.
TEST(VectorLayerXml, RoundingRatesReadAsFractions)
{
    const std::pair<const char*, double> cases[] = {{"0.25", 0.25}, {"1", 1}, {"7", 1}, {"1e300", 1}, {"-3", 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.first);
        TiXmlDocument doc;
        const std::string rate = c.first;
        ASSERT_TRUE(
            XmlParse(doc, "<VL><S type=\"rect\" x=\"10\" y=\"10\" w=\"900\" h=\"700\" round=\"true\" roundRate=\"" +
                              rate + "\"/><S type=\"poly\" p=\"0,0,1900,10,1000,2900\" round=\"true\" roundRate=\"" +
                              rate + "\"/></VL>"));
        TVectorDoc v;
        ReadVectorLayerXml(*v.layer, *doc.RootElement(), nullptr, "", nullptr, nullptr);
        ASSERT_EQ(v.layer->objects.count, 2);
        // Rates are held to 0..1 while reading, so both 7 and 1e300 give 1, and -3 gives 0.
        for (int i = 0; i < 2; ++i) EXPECT_EQ(v.layer->objects.Get(i)->prop.roundRate, c.second);
        CImage32 page;
        ASSERT_TRUE(page.Create(v.doc.width, v.doc.height));
        v.doc.RenderToImage(page, TCompositeOptions(), nullptr);
        // (500, 400) lies 40 pixels right of and below the rectangle's middle (460, 360), far from
        // its corners, so rounding cannot uncover it. Black is the colour an object without c is
        // given.
        EXPECT_EQ(page.GetPixel(500, 400), 0xFF000000u);
    }
}

// File names are appended directly to dir, which therefore has to end in a separator for the files
// to lie inside the folder.
class VectorLayerFileTest : public TempFolderTest {};

TEST_F(VectorLayerFileTest, RoundTripAndRefusals)
{
    TVectorDoc v;
    v.Add(kVectorEllipse)->box.Set(5, 6, 70, 80);
    ASSERT_TRUE(SaveVectorLayerFile(2000, 3000, *v.layer, dir + "a.rvl"));
    // An independent parser confirms that the file is well-formed. The tool must be installed
    // where the test runs, otherwise the shell's exit status is not 0 and this check fails.
    EXPECT_EQ(std::system(("xmllint --noout '" + dir + "a.rvl'").c_str()), 0);
    // rfind with start 0 can match at the very beginning and nowhere else, so this is a test for a
    // prefix.
    EXPECT_EQ(Read("a.rvl").rfind("<?xml version=\"1.0\" encoding=\"UTF-8\" ?>\n<VL w=\"2000\" h=\"3000\">", 0), 0u);

    CMangaEngine doc;
    // A 10 x 10 document, so that 2000 x 3000 further down can come from the file alone.
    ASSERT_TRUE(doc.InitDocument(10, 10, kLayerVector));
    CMangaLayer& layer = *doc.GetActiveLayer();
    ASSERT_TRUE(LoadVectorLayerFile(layer, dir + "a.rvl", nullptr, nullptr));
    EXPECT_EQ(layer.vectorWidth, 2000);
    EXPECT_EQ(layer.vectorHeight, 3000);
    ASSERT_EQ(layer.objects.count, 1);
    EXPECT_EQ(layer.objects.Get(0)->box, NRECT(5, 6, 70, 80));

    Write("other.rvl", "<?xml version=\"1.0\"?><Kelpad w=\"5\" h=\"5\"/>");
    Write("broken.rvl", "<VL w=\"5\"><S></VL>");
    // Three kinds of failure: a well-formed file with another root, one that does not parse, and
    // one that does not exist. The layer must keep what a.rvl gave it, so the loader may not clear
    // it before the file has proved usable.
    for (const char* name : {"other.rvl", "broken.rvl", "missing.rvl"}) {
        EXPECT_FALSE(LoadVectorLayerFile(layer, dir + name, nullptr, nullptr)) << name;
        EXPECT_EQ(layer.objects.count, 1) << name;
        EXPECT_EQ(layer.vectorWidth, 2000);
    }
    // A root without objects is a valid file and replaces the old contents with nothing. Sizes out
    // of range are held at the nearest end, -4 at 1 and 99999999 at kMaxCanvasSide, instead of
    // refusing the file.
    Write("empty.rvl", "<VL w=\"-4\" h=\"99999999\"/>");
    ASSERT_TRUE(LoadVectorLayerFile(layer, dir + "empty.rvl", nullptr, nullptr));
    EXPECT_EQ(layer.objects.count, 0);
    EXPECT_EQ(layer.vectorWidth, 1);
    EXPECT_EQ(layer.vectorHeight, kMaxCanvasSide);
}

TEST_F(VectorLayerFileTest, FailedWritesKeepTheOldFile)
{
    TVectorDoc v;
    // Two hundred objects make the file much longer than the 1000 bytes allowed below, so the
    // write breaks off partway.
    for (int i = 0; i < 200; ++i) v.Add(kVectorEllipse)->box.Set(i, i, 10, 10);
    Write("a.rvl", "old");
    {
        // The limit applies to this block alone; the later save has to fail for its own reason,
        // the folder's permissions.
        CFileSizeLimit limit(1000);
        EXPECT_FALSE(SaveVectorLayerFile(2000, 3000, *v.layer, dir + "a.rvl"));
    }
    EXPECT_EQ(Read("a.rvl"), "old");
    chmod(dir.c_str(), 0555);
    // Without write permission no new file can be created in the folder, though a.rvl itself could
    // still be overwritten in place; its old text must survive. An account that ignores
    // permissions, such as root, can still write, so the check is skipped there.
    if (access(dir.c_str(), W_OK) != 0) EXPECT_FALSE(SaveVectorLayerFile(2000, 3000, *v.layer, dir + "a.rvl"));
    // Write permission returns so that the folder's files can be removed again.
    chmod(dir.c_str(), 0755);
    EXPECT_EQ(Read("a.rvl"), "old");
}

}  // namespace
}  // namespace vorn
