#include "files/native_document.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <map>
#include <random>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <tinyxml.h>
#include <unistd.h>

#include "document/layer_image.h"
#include "files/layer_texts.h"
#include "files/pair_recovery.h"
#include "foundation/byte_order.h"
#include "foundation/xml_access.h"
#include "platform/file_status.h"
#include "support/doc_fixture.h"
#include "support/failing_allocation.h"
#include "support/file_size_limit.h"
#include "support/temp_folder.h"

namespace vorn {
namespace {

// The sample: a 32-bit layer at (-256, 128), an 8-bit layer in
// 0xFF336699 under a 60-line circle screen at (100, 0), a 1-bit layer and a
// vector layer, names with Japanese text.
void BuildOffsetDocument(CMangaEngine& e)
{
    BuildSampleDocument(e, 700, 500);
    CMangaLayer* l32 = e.GetLayer(0);
    CMangaLayer* l8 = e.GetLayer(1);
    l32->prop.ofsx = -256;
    l32->prop.ofsy = 128;
    l32->SetName("背景 32");
    l8->prop.ofsx = 100;
    l8->prop.color = 0xFF336699;
    l8->prop.mode = kLayerMultiply;
    l8->prop.alpha = 200;
    l8->prop.locked = true;
    l8->SetName("ペン入れ");
    e.GetLayer(2)->prop.visible = false;
    e.GetLayer(2)->prop.protectAlpha = true;
    e.GetLayer(3)->prop.aa = 2;
    e.GetLayer(3)->vectorCount = 2;
    e.GetLayer(3)->SetName("フキダシ");
}

class NativeDocumentTest : public TempFolderTest {};

// A raster layer's derived caches as text, as their first reader finds
// them: every mip level, the thumbnails, the halftone image and the
// histograms.
std::string DescribeCaches(CMangaLayer& l)
{
    l.EnsureLevels();
    l.EnsureThumbnail();
    l.EnsureHistogram();
    std::ostringstream out;
    for (int k = 1; k <= 7; ++k) {
        if (l.kind == kLayer32) DescribeTiles(out, *l.mipmap32.levels[k]);
        if (l.kind == kLayer8) DescribeTiles(out, *l.mipmap8.levels[k]);
        if (l.kind == kLayer1) DescribeTiles(out, *l.mipmap1.levels[k]);
        out << '\n';
    }
    for (int y = 0; y < l.thumbnail32.height; ++y)
        for (int x = 0; x < l.thumbnail32.width; ++x)
            out << l.thumbnail32.GetPixel(x, y) << ',' << int(l.thumbnail8.GetPixel(x, y)) << ' ';
    if (l.kind == kLayer8) DescribeTiles(out, l.image1);
    for (int v = 0; v < 256; ++v)
        out << '\n' << l.histogram[v] << ' ' << l.histogramR[v] << ' ' << l.histogramG[v] << ' ' << l.histogramB[v];
    return out.str();
}

TEST_F(NativeDocumentTest, PairRoundTripKeepsEveryLayerAndProperty)
{
    CMangaEngine doc;
    BuildOffsetDocument(doc);
    ASSERT_TRUE(SaveNativeDocument(doc, dir + "a.kel", nullptr));
    EXPECT_EQ(doc.revision, 1);
    EXPECT_NE(doc.createTime, 0);

    CMangaEngine back;
    ASSERT_TRUE(LoadNativeDocument(back, dir + "a.kel", nullptr, nullptr));
    // The layer at (100, 0) is trimmed on reading, as the same trim of the
    // original gives.
    doc.GetLayer(1)->MoveAndTrim(0, 0);
    ExpectSameDocument(SnapshotWithoutSelections(doc), SnapshotWithoutSelections(back));
    EXPECT_EQ(back.GetLayer(0)->prop.ofsx, -256);
    EXPECT_EQ(back.GetLayer(0)->prop.name, "背景 32");
    EXPECT_EQ(back.GetLayer(1)->prop.halftoneLine, 60);
    EXPECT_EQ(back.layers.GetCurrentIndex(), 1);
    EXPECT_EQ(back.layerSerial, doc.layerSerial);
    EXPECT_EQ(back.createTime, doc.createTime);
    EXPECT_EQ(back.revision, 1);

    EXPECT_EQ(std::system(("xmllint --noout '" + dir + "a.kel'").c_str()), 0);

    // A second save keeps the creation time and counts the revision on.
    ASSERT_TRUE(SaveNativeDocument(back, dir + "b.kel", nullptr));
    EXPECT_EQ(back.createTime, doc.createTime);
    EXPECT_EQ(back.revision, 2);
}

// Opens `doc` again after a save; the caches of each raster layer must come
// out as a whole refresh of the loaded layer gives them.
void ExpectOpenRefreshMatchesAWholeRefresh(CMangaEngine& doc, const std::string& path, CMangaEngine& back)
{
    ASSERT_TRUE(SaveNativeDocument(doc, path, nullptr));
    ASSERT_TRUE(LoadNativeDocument(back, path, nullptr, nullptr));
    for (int i = 0; i < 3; ++i) {
        CMangaLayer& layer = *back.GetLayer(i);
        const std::string loaded = DescribeCaches(layer);
        layer.Update();
        layer.UpdateHistogram();
        EXPECT_EQ(loaded, DescribeCaches(layer)) << "layer " << i;
    }
}

// Opening leaves the levels and histograms to their first reader: uniform,
// translucent and edge tiles included, and also for layers at offsets off
// the tile grid, which the open trims (the screened 8-bit layer at x 100,
// the 1-bit layer at y -50).
TEST_F(NativeDocumentTest, OpenRefreshMatchesAWholeRefresh)
{
    CMangaEngine doc;
    BuildSampleDocument(doc, 700, 500);
    doc.GetLayer(1)->prop.ofsx = 100;
    doc.GetLayer(2)->prop.ofsy = -50;
    CMangaLayer* l32 = doc.GetLayer(0);
    for (int y = 0; y < 128; ++y)
        for (int x = 0; x < 128; ++x) {
            l32->image32.SetPixel(x, y, 0xC0102030u);                             // uniform tile
            l32->image32.SetPixel(x + 640, y + 384, (uint32_t(x * 2) << 24) | 0x00405060u | y);  // edge tile
        }
    l32->Update();
    l32->UpdateHistogram();
    CMangaEngine back;
    ExpectOpenRefreshMatchesAWholeRefresh(doc, dir + "c.kel", back);
    EXPECT_NE(back.GetLayer(0)->histogram[0x10], 0u);
    EXPECT_EQ(back.GetLayer(1)->prop.ofsx, 0);
    EXPECT_EQ(back.GetLayer(2)->prop.ofsy, -128);
    EXPECT_GT(back.GetLayer(1)->image1.CountTiles(), 0);
    EXPECT_GT(back.GetLayer(1)->mipmap8.levels[1]->CountTiles(), 0);
}

// Layers on the grid take the tile path at every depth; 9 x 8 tiles put a
// batch of 64 32-bit tiles across the four tiles under one level-1 tile.
TEST_F(NativeDocumentTest, OpenRefreshOfEveryDepthAcrossBatches)
{
    CMangaEngine doc;
    BuildSampleDocument(doc, 1100, 1000);
    CMangaEngine back;
    ExpectOpenRefreshMatchesAWholeRefresh(doc, dir + "d.kel", back);
    EXPECT_EQ(back.GetLayer(0)->image32.CountTiles(), 72);
    EXPECT_NE(back.GetLayer(1)->histogram[1], 0u);
}

TEST_F(NativeDocumentTest, XmlLayoutAttributeOrderAndEntries)
{
    CMangaEngine doc;
    BuildOffsetDocument(doc);
    ASSERT_TRUE(SaveNativeDocument(doc, dir + "a.kel", nullptr));
    const std::string xml = Read("a.kel");
    EXPECT_EQ(xml.rfind("<?xml version=\"1.0\" encoding=\"UTF-8\" ?>", 0), 0u) << xml.substr(0, 60);
    const std::string root = "<Kelpad width=\"700\" height=\"500\" dpi=\"150\" layerCount=\"4\" saveStamp=\"";
    const size_t stampAt = xml.find(root);
    ASSERT_NE(stampAt, std::string::npos) << xml.substr(0, 200);
    const std::string stamp = xml.substr(stampAt + root.size(), xml.find('"', stampAt + root.size()) - stampAt - root.size());
    EXPECT_NE(xml.find("<Thumb width=\"256\" height=\"182\" bin=\"thumb\" />"), std::string::npos);
    EXPECT_NE(xml.find("<Layers active=\"1\">"), std::string::npos);
    EXPECT_NE(xml.find("<Layer ofsx=\"100\" ofsy=\"0\" width=\"700\" height=\"500\" mode=\"mul\" alpha=\"200\" "
                       "visible=\"true\" protectAlpha=\"false\" locked=\"true\" name=\"ペン入れ\" binType=\"2\" "
                       "bin=\"layer1img\" color=\"FF336699\" halftoneType=\"circle\" halftoneLine=\"60\" "
                       "type=\"8bpp\" />"),
              std::string::npos)
        << xml;
    EXPECT_NE(xml.find("vectorCount=\"2\" aa=\"off\" binType=\"2\" bin=\"layer3img\""), std::string::npos) << xml;

    CPackerDecode chunks;
    ASSERT_TRUE(chunks.Open(dir + "a.kelbin"));
    TPackerHeader h;
    ASSERT_TRUE(h.Load(reinterpret_cast<const uint8_t*>(Read("a.kelbin").data())));
    EXPECT_EQ(h.name, "stamp");  // first, so that a cut file keeps it
    TByteBlock data;
    ASSERT_TRUE(chunks.Find("stamp", h, data));
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(data.data()), data.size), stamp);
    EXPECT_EQ(stamp.size(), 16u);
    ASSERT_TRUE(chunks.Find("thumb", h, data));
    EXPECT_EQ(h.method, TPackerHeader::kZlib);
    EXPECT_EQ(data.size, 256u * 182 * 4);
    ASSERT_TRUE(chunks.Find("layer0img", h, data));
    EXPECT_EQ(h.method, TPackerHeader::kStored);
    EXPECT_FALSE(chunks.Find("layer3img", h, data));

    CImage32 thumb;
    int w = 0, h2 = 0;
    ASSERT_TRUE(LoadNativeThumbnail(thumb, dir + "a.kel", w, h2));
    EXPECT_EQ(w, 700);
    EXPECT_EQ(h2, 500);
    EXPECT_EQ(thumb.width, 256);
    EXPECT_EQ(thumb.height, 182);
}

TEST_F(NativeDocumentTest, EmptyDocumentAndTexts)
{
    CMangaEngine doc;
    EXPECT_TRUE(doc.Reset(40, 30));
    ASSERT_TRUE(SaveNativeDocument(doc, dir + "e.kel", nullptr));
    const std::string xml = Read("e.kel");
    EXPECT_NE(xml.find("<Layers active=\"-1\" />"), std::string::npos) << xml;
    CMangaEngine back;
    ASSERT_TRUE(LoadNativeDocument(back, dir + "e.kel", nullptr, nullptr));
    EXPECT_EQ(back.layers.count, 0);
    EXPECT_EQ(back.width, 40);

    EXPECT_EQ(BlendModeToText(3), "inverse");
    EXPECT_EQ(BlendModeToText(9), "normal");
    EXPECT_EQ(TextToBlendMode("Mul"), 0);
    EXPECT_EQ(AntialiasModeToText(1), "on");
    EXPECT_EQ(TextToAntialiasMode("off"), 2);
}

// Reads a hand-made XML part over an empty chunk file.
bool ReadXml(CMangaEngine& doc, const std::string& xml)
{
    CPackerDecode none;
    return ReadNativeDocument(doc, xml, none, nullptr, nullptr);
}

TEST_F(NativeDocumentTest, ReaderDefaultsSkipsAndRefusals)
{
    CMangaEngine doc;
    EXPECT_FALSE(ReadXml(doc, "<?xml version=\"1.0\"?><Other width=\"5\"/>"));
    EXPECT_FALSE(ReadXml(doc, "not xml <"));
    EXPECT_EQ(doc.width, 10);

    ASSERT_TRUE(ReadXml(doc,
                        "<Kelpad width=\"abc\" height=\"99999\" dpi=\"x\"><Layers>"
                        "<Layer width=\"64\" height=\"64\" type=\"8bpp\" halftoneType=\"circle\" alpha=\"1e9\"/>"
                        "<Layer width=\"0\" height=\"64\" type=\"32bpp\"/>"
                        "<Layer width=\"64\" height=\"64\" type=\"16bpp\"/>"
                        "<Layer width=\"64\" height=\"64\"/>"
                        "<Layer width=\"40000\" height=\"64\" type=\"1bpp\"/>"
                        "<Layer width=\"64\" height=\"64\" type=\"1bpp\" ofsx=\"--3\" visible=\"yes\"/>"
                        "</Layers></Kelpad>"));
    EXPECT_EQ(doc.width, 1);
    EXPECT_EQ(doc.height, kMaxCanvasSide);
    EXPECT_EQ(doc.dpi, 600);
    ASSERT_EQ(doc.layers.count, 2);
    EXPECT_EQ(doc.GetLayer(0)->prop.halftoneLine, CMangaLayer::kMinHalftoneLines);
    EXPECT_EQ(doc.GetLayer(0)->prop.alpha, 255);
    EXPECT_EQ(doc.GetLayer(1)->prop.ofsx, 0);
    EXPECT_TRUE(doc.GetLayer(1)->prop.visible);
    EXPECT_EQ(doc.layerSerial, 2);
    EXPECT_EQ(doc.layers.GetCurrentIndex(), 0);  // no "active": the count before reading less one, clamped
}

// A layer placed beyond any place the program puts one (a made-up offset
// near the integer's ends, whose sums with other offsets overflowed) is
// named as damaged and opens at the canvas corner, its pixels read.
TEST_F(NativeDocumentTest, ALayerPlacedBeyondReachIsNamedAsDamaged)
{
    CMangaEngine doc;
    BuildOffsetDocument(doc);
    ASSERT_TRUE(SaveNativeDocument(doc, dir + "a.kel", nullptr));
    const std::string xml = Read("a.kel");
    const std::string placed = "<Layer ofsx=\"100\" ofsy=\"0\"";
    ASSERT_NE(xml.find(placed), std::string::npos);
    const struct {
        const char* x;
        const char* y;
        bool damaged;
    } cases[] = {
        {"-16777216", "16777216", false},
        {"16777217", "0", true},
        {"0", "-2147483648", true},
        {"2147483647", "2147483647", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.x) + "," + c.y);
        std::string moved = xml;
        moved.replace(moved.find(placed), placed.size(),
                      std::string("<Layer ofsx=\"") + c.x + "\" ofsy=\"" + c.y + "\"");
        Write("a.kel", moved);
        CMangaEngine back;
        TNativeReadReport report;
        ASSERT_TRUE(LoadNativeDocument(back, dir + "a.kel", nullptr, nullptr, &report));
        ASSERT_EQ(back.layers.count, 4);
        EXPECT_EQ(report.damagedLayers, c.damaged ? std::vector<std::string>{"ペン入れ"} : std::vector<std::string>{});
        const TMangaLayerProp& p = back.GetLayer(1)->prop;
        ASSERT_TRUE(IsLayerOffset(p.ofsx) && IsLayerOffset(p.ofsy));
        if (c.damaged) EXPECT_EQ(int64_t{p.ofsx} * p.ofsx + int64_t{p.ofsy} * p.ofsy, 0);
        EXPECT_EQ(back.GetLayer(1)->image8.GetPixel(10 - p.ofsx, 10 - p.ofsy), doc.GetLayer(1)->image8.GetPixel(10 - 100, 10));
    }
}

// The serial counters number the next new layer and object, and the
// revision counts saves: a file's count at the integer's end made adding
// one overflow. They are taken within a range that counting never leaves.
TEST_F(NativeDocumentTest, SerialAndRevisionCountersCountOnWithoutOverflow)
{
    const std::pair<const char*, int32_t> cases[] = {{"7", 7}, {"2147483647", 1 << 30}, {"-2147483648", 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.first);
        const std::string count = c.first;
        CMangaEngine doc;
        ASSERT_TRUE(ReadXml(doc, "<Kelpad width=\"64\" height=\"64\" layerCount=\"" + count + "\"><UpdateTime rev=\"" +
                                     count +
                                     "\"/><Layers><Layer width=\"64\" height=\"64\" type=\"vector\" vectorCount=\"" +
                                     count + "\"/></Layers></Kelpad>"));
        EXPECT_EQ(doc.layerSerial, c.second);
        EXPECT_EQ(doc.GetLayer(0)->vectorCount, c.second);
        EXPECT_EQ(doc.revision, c.second);
        ASSERT_NE(doc.AddLayer8(nullptr), nullptr);
        EXPECT_EQ(doc.GetActiveLayer()->serial, c.second + 1);
        // The next save counts one more.
        ASSERT_TRUE(SaveNativeDocument(doc, dir + "n.kel", nullptr));
        EXPECT_EQ(doc.revision, c.second + 1);
    }
}

TEST_F(NativeDocumentTest, FailedSavesLeaveThePreviousPairWhole)
{
    CMangaEngine doc;
    BuildOffsetDocument(doc);
    ASSERT_TRUE(SaveNativeDocument(doc, dir + "a.kel", nullptr));
    const std::string xml = Read("a.kel"), bin = Read("a.kelbin");
    doc.GetLayer(0)->image32.SetPixel(1, 1, 0xFF123456);
    {
        CFileSizeLimit limit(bin.size() / 2);
        EXPECT_FALSE(SaveNativeDocument(doc, dir + "a.kel", nullptr));
    }
    EXPECT_EQ(doc.revision, 1);
    EXPECT_EQ(Read("a.kel"), xml);
    EXPECT_EQ(Read("a.kelbin"), bin);
    chmod(dir.c_str(), 0555);
    if (access(dir.c_str(), W_OK) != 0) EXPECT_FALSE(SaveNativeDocument(doc, dir + "a.kel", nullptr));
    chmod(dir.c_str(), 0755);
    EXPECT_EQ(Read("a.kelbin"), bin);
    CMangaEngine back;
    ASSERT_TRUE(LoadNativeDocument(back, dir + "a.kel", nullptr, nullptr));
    EXPECT_FALSE(LoadNativeDocument(back, dir + "missing.kel", nullptr, nullptr));
}

// A binary part whose stamp entry states the raw length of a page, on
// packed bytes enough for it to be believed: neither the document's reader
// nor the pair's recovery asks memory for it, and the parts count as of
// different saves.
TEST_F(NativeDocumentTest, AStampEntryStatingAPageIsRefusedUnread)
{
    CMangaEngine doc;
    ASSERT_TRUE(doc.InitDocument(64, 48, kLayer32));
    ASSERT_TRUE(SaveNativeDocument(doc, dir + "a.kel", nullptr));
    constexpr uint32_t kPacked = 600000;
    TPackerHeader stamp;
    stamp.method = TPackerHeader::kZlib;
    stamp.storedLength = kPacked;
    stamp.entrySize = kPacked + TPackerHeader::kBytes;
    stamp.rawLength = uint32_t{576} << 20;
    stamp.name = kPairStampEntry;
    std::string entry(TPackerHeader::kBytes, '\0');
    stamp.Store(reinterpret_cast<uint8_t*>(&entry[0]));
    Write("a.kelbin", entry + std::string(kPacked, '\0') + Read("a.kelbin"));
    CMangaEngine back;
    TNativeReadReport report;
    {
        // One block of 100 MB or more would be granted; none is asked for.
        CFailingAllocation oneLargeBlock(1, size_t{100} << 20);
        EXPECT_EQ(PairPartStamp(dir + "a.kelbin"), "");
        ASSERT_TRUE(LoadNativeDocument(back, dir + "a.kel", nullptr, nullptr, &report));
        EXPECT_EQ(NothrowAllocationsLeft(), 1);
    }
    EXPECT_TRUE(report.stampsDiffer);
}

TEST_F(NativeDocumentTest, AFailedXmlPartPutsTheOldBinaryPartBack)
{
    CMangaEngine doc;
    BuildSampleDocument(doc, 300, 200);
    ASSERT_TRUE(SaveNativeDocument(doc, dir + "a.kel", nullptr));
    const std::string bin = Read("a.kelbin");
    ASSERT_EQ(unlink((dir + "a.kel").c_str()), 0);
    ASSERT_EQ(mkdir((dir + "a.kel").c_str(), 0755), 0);  // the XML part's rename fails last
    doc.GetLayer(0)->image32.SetPixel(1, 1, 0xFF123456);
    EXPECT_FALSE(SaveNativeDocument(doc, dir + "a.kel", nullptr));
    EXPECT_EQ(Read("a.kelbin"), bin);
    EXPECT_EQ(doc.revision, 1);
    EXPECT_EQ(std::system(("test $(ls -A '" + dir + "' | wc -l) -eq 2").c_str()), 0);  // no private file left
}

// The offset of every entry of a chunk file, by name.
std::map<std::string, size_t> EntryOffsets(const std::string& bin)
{
    std::map<std::string, size_t> offsets;
    TPackerHeader h;
    for (size_t at = 0; at + TPackerHeader::kBytes <= bin.size(); at += h.entrySize) {
        if (!h.Load(reinterpret_cast<const uint8_t*>(bin.data()) + at)) break;
        offsets[h.name] = at;
    }
    return offsets;
}

TEST_F(NativeDocumentTest, ACutBinaryPartOpensWhatIsThereAndNamesTheLayersItLost)
{
    CMangaEngine doc;
    BuildOffsetDocument(doc);
    CMangaLayer& last = *doc.GetLayer(3);
    CMangaVector* picture = doc.AddVectorObject(&last, last.objects.count);
    CImage32 pixels;
    ASSERT_TRUE(pixels.Create(40, 30));
    pixels.Fill(0xFF204060);
    ASSERT_TRUE(picture->SetImage32(pixels, kVectorImage));
    ASSERT_TRUE(SaveNativeDocument(doc, dir + "a.kel", nullptr));
    const std::string bin = Read("a.kelbin");
    std::map<std::string, size_t> at = EntryOffsets(bin);
    ASSERT_EQ(at.size(), 6u);
    const struct {
        size_t cut;
        std::vector<int> lost;
    } cases[] = {
        {at["layer0img"], {0, 1, 2, 3}},  // only the thumbnail left
        {at["layer1img"] + 300, {1, 2, 3}},
        {bin.size() - 1, {3}},  // the object image, written last
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.cut);
        Write("a.kelbin", bin.substr(0, c.cut));
        CMangaEngine back;
        TNativeReadReport report;
        ASSERT_TRUE(LoadNativeDocument(back, dir + "a.kel", nullptr, nullptr, &report));
        ASSERT_EQ(back.layers.count, 4);
        std::vector<std::string> names;
        for (int i : c.lost) names.push_back(doc.GetLayer(i)->prop.name);
        EXPECT_EQ(report.damagedLayers, names);
        EXPECT_FALSE(report.stampsDiffer);
        if (c.lost[0] > 0) EXPECT_EQ(back.GetLayer(0)->image32.GetPixel(10, 10), doc.GetLayer(0)->image32.GetPixel(10, 10));
        // The image object lost its picture and is left out, the others stay.
        EXPECT_EQ(back.GetLayer(3)->objects.count, 2);
        for (int32_t i = 0; i < back.GetLayer(3)->objects.count; ++i)
            EXPECT_NE(back.GetLayer(3)->objects.Get(i)->prop.kind, kVectorImage);
    }
    Write("a.kelbin", bin);
    CMangaEngine whole;
    TNativeReadReport report;
    ASSERT_TRUE(LoadNativeDocument(whole, dir + "a.kel", nullptr, nullptr, &report));
    EXPECT_TRUE(report.damagedLayers.empty());
}

// An opened page keeps its tiles packed, even under its screened 8-bit
// layer and its first reduced levels; saved again, it gives the layers'
// entries as they were, and drawn whole the picture of the page it was
// saved from.
TEST_F(NativeDocumentTest, AnOpenedPageSavesAndDrawsAsThePageSaved)
{
    CMangaEngine doc;
    BuildSampleDocument(doc, 1100, 1000);
    ASSERT_TRUE(SaveNativeDocument(doc, dir + "a.kel", nullptr));
    CMangaEngine back;
    ASSERT_TRUE(LoadNativeDocument(back, dir + "a.kel", nullptr, nullptr));
    for (int k = 0; k < 3; ++k) back.GetLayer(k)->EnsureLevels(1, NRECT(0, 0, 600, 600));
    const auto expectPacked = [](const auto& image) {
        EXPECT_GT(image.CountTiles(), 0);
        for (int32_t i = 0; i < image.tileCount; ++i) EXPECT_FALSE(image.tiles[i].IsInflated()) << i;
    };
    expectPacked(back.GetLayer(0)->image32);
    expectPacked(back.GetLayer(1)->image8);
    expectPacked(back.GetLayer(2)->image1);
    ASSERT_TRUE(SaveNativeDocument(back, dir + "b.kel", nullptr));
    const std::string first = Read("a.kelbin"), second = Read("b.kelbin");
    std::map<std::string, size_t> from = EntryOffsets(first), to = EntryOffsets(second);
    for (const char* name : {"layer0img", "layer1img", "layer2img"}) {
        TPackerHeader a, b;
        ASSERT_TRUE(a.Load(reinterpret_cast<const uint8_t*>(first.data()) + from[name]));
        ASSERT_TRUE(b.Load(reinterpret_cast<const uint8_t*>(second.data()) + to[name]));
        EXPECT_EQ(first.substr(from[name], a.entrySize), second.substr(to[name], b.entrySize)) << name;
    }

    CImage32 saved, opened;
    ASSERT_TRUE(saved.Create(doc.width, doc.height) && opened.Create(doc.width, doc.height));
    TCompositeOptions options;
    ASSERT_EQ(doc.RenderToImage(saved, options, nullptr), 1);
    ASSERT_EQ(back.RenderToImage(opened, options, nullptr), 1);
    EXPECT_EQ(std::memcmp(saved.pixels, opened.pixels, saved.BufferBytes()), 0);
}

// A tile whose stream does not inflate (a changed byte) is found by the
// open, which keeps the other tiles packed until read: the layer is named
// as damaged, the tile is blank and everything else opens as saved.
TEST_F(NativeDocumentTest, ADamagedTileIsNamedAndTheRestOpens)
{
    CMangaEngine doc;
    BuildSampleDocument(doc, 1100, 1000);
    doc.GetLayer(1)->SetName("ペン入れ");
    ASSERT_TRUE(SaveNativeDocument(doc, dir + "a.kel", nullptr));
    std::string bin = Read("a.kelbin");
    // The first record of the 8-bit layer's tile stream: count, tile size,
    // then column, row, flag and length before its zlib stream.
    const size_t records = EntryOffsets(bin)["layer1img"] + TPackerHeader::kBytes + 8;
    const uint8_t* head = reinterpret_cast<const uint8_t*>(bin.data()) + records;
    const int32_t column = static_cast<int32_t>(LoadLe32(head)), row = static_cast<int32_t>(LoadLe32(head + 4));
    bin[records + 16 + LoadLe32(head + 12) / 2] ^= 0x10;
    Write("a.kelbin", bin);

    CMangaEngine back;
    TNativeReadReport report;
    ASSERT_TRUE(LoadNativeDocument(back, dir + "a.kel", nullptr, nullptr, &report));
    EXPECT_EQ(report.damagedLayers, std::vector<std::string>{"ペン入れ"});
    const CImageTile8& damaged = back.GetLayer(1)->image8;
    ASSERT_NE(damaged.PeekTile(column, row), nullptr);
    EXPECT_TRUE(damaged.PeekTile(column, row)->IsAll(0));
    CImageTile8& expected = doc.GetLayer(1)->image8;
    expected.FreeTile(column, row);
    ASSERT_NE(expected.GetTile(column, row), nullptr);
    ExpectSameDocument(SnapshotWithoutSelections(doc), SnapshotWithoutSelections(back));
}

// A pair saved through a link to its ".kel" puts both parts beside the file
// the link names, and opens from there: before, the binary part went beside
// the link, and the real pair was left with a new XML part and an old
// binary part.
TEST_F(NativeDocumentTest, APairSavedThroughALinkKeepsBothPartsBesideTheFileItNames)
{
    ASSERT_EQ(mkdir((dir + "real").c_str(), 0755), 0);
    CMangaEngine doc;
    ASSERT_TRUE(doc.InitDocument(64, 48, kLayer32));
    doc.GetActiveLayer()->image32.SetPixel(3, 4, 0xFF102030);
    ASSERT_TRUE(SaveNativeDocument(doc, dir + "real/a.kel", nullptr));
    ASSERT_EQ(symlink("real/a.kel", (dir + "l.kel").c_str()), 0);
    doc.GetActiveLayer()->image32.SetPixel(3, 4, 0xFF405060);
    ASSERT_TRUE(SaveNativeDocument(doc, dir + "l.kel", nullptr));
    EXPECT_FALSE(PathExists(dir + "l.kelbin"));
    struct stat st;
    ASSERT_EQ(lstat((dir + "l.kel").c_str(), &st), 0);
    EXPECT_TRUE(S_ISLNK(st.st_mode));
    EXPECT_EQ(NativeBinaryPath(dir + "l.kel"), dir + "real/a.kelbin");
    for (const char* path : {"l.kel", "real/a.kel"}) {
        CMangaEngine back;
        TNativeReadReport report;
        ASSERT_TRUE(LoadNativeDocument(back, dir + path, nullptr, nullptr, &report)) << path;
        EXPECT_FALSE(report.stampsDiffer) << path;
        EXPECT_EQ(back.GetActiveLayer()->image32.GetPixel(3, 4), 0xFF405060u) << path;
    }
}

// A link may name a file without an extension (stores that keep files under
// content names do): the binary part must not be that same file, or the XML
// part is written over it and the save, reported good, has lost every layer.
// A link to a file named as a binary part is refused, the file left alone.
TEST_F(NativeDocumentTest, APairSavedThroughALinkToAFileOfNoExtensionKeepsTwoParts)
{
    ASSERT_EQ(mkdir((dir + "store").c_str(), 0755), 0);
    CMangaEngine doc;
    ASSERT_TRUE(doc.InitDocument(64, 48, kLayer32));
    doc.GetActiveLayer()->image32.SetPixel(3, 4, 0xFF102030);
    ASSERT_EQ(symlink("store/obj", (dir + "l.kel").c_str()), 0);
    ASSERT_TRUE(SaveNativeDocument(doc, dir + "l.kel", nullptr));
    EXPECT_EQ(NativeBinaryPath(dir + "l.kel"), dir + "store/obj.kelbin");
    EXPECT_EQ(Read("store/obj").compare(0, 5, "<?xml"), 0);
    CMangaEngine back;
    TNativeReadReport report;
    ASSERT_TRUE(LoadNativeDocument(back, dir + "l.kel", nullptr, nullptr, &report));
    EXPECT_TRUE(report.damagedLayers.empty());
    EXPECT_FALSE(report.stampsDiffer);
    EXPECT_EQ(back.GetActiveLayer()->image32.GetPixel(3, 4), 0xFF102030u);

    Write("store/b.kelbin", "kept");
    ASSERT_EQ(symlink("store/b.kelbin", (dir + "b.kel").c_str()), 0);
    EXPECT_EQ(NativeBinaryPath(dir + "b.kel"), "");
    EXPECT_FALSE(SaveNativeDocument(doc, dir + "b.kel", nullptr));
    EXPECT_EQ(Read("store/b.kelbin"), "kept");
}

TEST_F(NativeDocumentTest, PartsOfDifferentSavesAreToldApart)
{
    CMangaEngine doc;
    EXPECT_TRUE(doc.InitDocument(64, 48, kLayer32));
    ASSERT_TRUE(SaveNativeDocument(doc, dir + "a.kel", nullptr));
    ASSERT_TRUE(SaveNativeDocument(doc, dir + "b.kel", nullptr));
    TNativeReadReport report;
    CMangaEngine back;
    ASSERT_TRUE(LoadNativeDocument(back, dir + "b.kel", nullptr, nullptr, &report));
    EXPECT_FALSE(report.stampsDiffer);
    Write("a.kelbin", Read("b.kelbin"));
    ASSERT_TRUE(LoadNativeDocument(back, dir + "a.kel", nullptr, nullptr, &report));
    EXPECT_TRUE(report.stampsDiffer);
    // Parts without stamps, as earlier versions wrote them, agree; one stamp alone does not.
    CPackerDecode none;
    ASSERT_TRUE(ReadNativeDocument(back, "<Kelpad width=\"8\" height=\"8\"/>", none, nullptr, nullptr, &report));
    EXPECT_FALSE(report.stampsDiffer);
    ASSERT_TRUE(
        ReadNativeDocument(back, "<Kelpad width=\"8\" height=\"8\" saveStamp=\"1\"/>", none, nullptr, nullptr, &report));
    EXPECT_TRUE(report.stampsDiffer);
}

TEST_F(NativeDocumentTest, MutatedPartsNeverCrash)
{
    CMangaEngine doc;
    BuildSampleDocument(doc, 300, 200);
    ASSERT_TRUE(SaveNativeDocument(doc, dir + "a.kel", nullptr));
    const std::string xml = Read("a.kel"), bin = Read("a.kelbin");
    std::mt19937 rng(11);
    for (int round = 0; round < 60; ++round) {
        std::string b = bin, x = xml;
        for (int k = 0; k < 4; ++k) {
            const size_t at = rng() % b.size();
            if (round % 3 == 0) {
                b[at] = static_cast<char>(rng());
            } else {  // a length field of a chunk header, or of a tile record
                uint8_t* p = reinterpret_cast<uint8_t*>(&b[at & ~size_t{3}]);
                StoreLe32(p, rng() % 3 ? rng() : rng() % 1000);
            }
            x[rng() % x.size()] = "0123456789-x\"<"[rng() % 14];
        }
        b.resize(rng() % (b.size() + 1));
        CPackerDecode chunks;
        chunks.Attach(reinterpret_cast<const uint8_t*>(b.data()), b.size());
        CMangaEngine back;
        ReadNativeDocument(back, x, chunks, nullptr, nullptr);
        ReadNativeDocument(back, xml, chunks, nullptr, nullptr);
        CImage32 thumb;
        int w, h;
        ReadNativeThumbnail(
            xml,
            [&](const std::string& name, uint64_t maxRawLength, TPackerHeader& header, TByteBlock& data) {
                return chunks.Find(name, header, data, maxRawLength);
            },
            thumb, w, h);
    }
}

}  // namespace
}  // namespace vorn
