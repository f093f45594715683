#include <gtest/gtest.h>

#include <cmath>

#include "support/temp_folder.h"
#include "toolpanels/brush_set_file.h"
#include "toolpanels/brush_sets.h"

namespace vorn {
namespace {

class BrushSetFileTest : public TempFolderTest {};

TBrushList OneBrush(const std::string& attributes)
{
    TBrushList list;
    ParseBrushSetXml("<Brushes><Brush " + attributes + "/></Brushes>", list);
    return list;
}

TEST_F(BrushSetFileTest, DefaultsAndAJapaneseNameSurviveAWriteAndARead)
{
    TBrushList written;
    CBrushSets::AddDefaultBrushes(written);
    written[5]->softEdge = 1;
    written.push_back(std::make_unique<CBrushInfo>());
    written.back()->name = "筆ペン";
    written.back()->size = 12.5;  // only R is stored
    ASSERT_TRUE(SaveBrushSetXml(dir + "brush.xml", written));

    TBrushList read;
    const TBrushSetRead result = LoadBrushSetXml(dir + "brush.xml", read);
    EXPECT_FALSE(result.damaged);
    ASSERT_EQ(read.size(), written.size());
    for (size_t i = 0; i < read.size(); ++i) {
        const CBrushInfo &a = *written[i], &b = *read[i];
        EXPECT_EQ(b.name, a.name);
        EXPECT_EQ(b.type, a.type);
        EXPECT_EQ(b.size, a.R);
        EXPECT_EQ(b.R, a.R);
        EXPECT_EQ(b.minR, a.minR);
        EXPECT_EQ(b.alpha, a.alpha);
        EXPECT_EQ(b.control, a.control);
        EXPECT_EQ(b.pressWidth, a.pressWidth);
        EXPECT_EQ(b.pressTrans, a.pressTrans);
        EXPECT_EQ(b.softEdge, a.softEdge);
    }
}

TEST_F(BrushSetFileTest, WritesSixDigitsAndSoftEdgeOnErasersOnly)
{
    TBrushList list;
    CBrushSets::AddDefaultBrushes(list);
    list[0]->alpha = 0.123456789;
    list[0]->softEdge = 1;  // a pen's soft edge is not stored
    const std::string text = BrushSetXmlText(list);
    EXPECT_NE(text.find("<?xml version=\"1.0\" encoding=\"UTF-8\" ?>"), std::string::npos);
    EXPECT_NE(text.find("type=\"pen\" name=\"Pen\" R=\"15\" minR=\"0\" control=\"1\" alpha=\"0.123457\" "
                        "pressWidth=\"true\" pressTrans=\"false\" />"),
              std::string::npos);
    EXPECT_NE(text.find("type=\"erase\" name=\"Eraser\" R=\"8.5\""), std::string::npos);
    EXPECT_EQ(text.find("softEdge"), text.rfind("softEdge"));
}

TEST(BrushSetRead, AttributesAreReadExactlyAndBroughtIntoRange)
{
    struct TCase {
        const char* attributes;
        int8_t kind;
        double r, minR, alpha, control;
        uint8_t softEdge;
    };
    const TCase cases[] = {
        {"type=\"wc\" R=\"20\" minR=\"0.5\" alpha=\"1\" control=\"2\"", kBrushWatercolor, 20, 0.5, 1, 2, 0},
        {"type=\"Wc\" R=\"20\" minR=\"0.5\" alpha=\"1\" control=\"2\"", kBrushPen, 20, 0.5, 1, 2, 0},
        {"type=\"erase\" R=\"5\" alpha=\"1\" softEdge=\"true\"", kBrushEraser, 5, 0, 1, 0, 1},
        {"type=\"pen\" R=\"5\" alpha=\"1\" softEdge=\"true\"", kBrushPen, 5, 0, 1, 0, 0},
        // Nothing given: the missing numbers read as 0, the size then clamped.
        {"", kBrushPen, 0.25, 0, 0, 0, 0},
        {"R=\"1e9\" minR=\"-3\" alpha=\"7\" control=\"1\"", kBrushPen, 500, 0, 1, 1, 0},
        {"R=\"inf\" minR=\"nan\" alpha=\"nan\" control=\"nan\"", kBrushPen, 10, 0, 1, 1, 0},
        // Exponents the pressure box cannot draw, nor the renderer use at no pressure.
        {"R=\"5\" alpha=\"1\" control=\"-2\"", kBrushPen, 5, 0, 1, 0, 0},
        {"R=\"5\" alpha=\"1\" control=\"1000\"", kBrushPen, 5, 0, 1, 4, 0},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.attributes);
        const TBrushList list = OneBrush(c.attributes);
        ASSERT_EQ(list.size(), 1u);
        EXPECT_EQ(list[0]->type, c.kind);
        EXPECT_EQ(list[0]->size, c.r);
        EXPECT_EQ(list[0]->R, c.r);
        EXPECT_EQ(list[0]->minR, c.minR);
        EXPECT_EQ(list[0]->alpha, c.alpha);
        EXPECT_EQ(list[0]->control, c.control);
        EXPECT_EQ(list[0]->softEdge, c.softEdge);
    }
}

TEST(BrushSetRead, DamagedTextsAreToldApart)
{
    TBrushList list;
    CBrushSets::AddDefaultBrushes(list);
    // Not XML, or no brush set: the list stays as it was.
    for (const char* text : {"<Brushes><Brush", "<Palette/>", ""}) {
        const TBrushSetRead r = ParseBrushSetXml(text, list);
        EXPECT_TRUE(r.damaged) << text;
        EXPECT_EQ(list.size(), 6u);
    }
    // A record with a value that is no number is dropped, the rest kept.
    TBrushSetRead r = ParseBrushSetXml(
        "<Brushes><Brush name=\"a\" R=\"abc\"/><Brush name=\"b\" R=\"3\"/><Other/></Brushes>", list);
    EXPECT_TRUE(r.damaged);
    EXPECT_EQ(r.dropped, 1);
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(list[0]->name, "b");
    // An empty set is a set.
    r = ParseBrushSetXml("<Brushes/>", list);
    EXPECT_FALSE(r.damaged);
    EXPECT_TRUE(list.empty());
}

// A set reads at most what the brush window holds, in one walk over the
// records: the rest is dropped and the set counts as damaged, so that its
// file is kept at exit. A file past its byte bound is not read at all.
TEST_F(BrushSetFileTest, ASetIsCappedAtWhatTheWindowHolds)
{
    std::string text = "<Brushes>";
    const int32_t records = 30000;
    for (int32_t i = 0; i < records; ++i) text += "<Brush name=\"b" + std::to_string(i) + "\" R=\"3\"/>";
    text += "</Brushes>";
    Write("brush.xml", text);
    TBrushList list;
    TBrushSetRead r = LoadBrushSetXml(dir + "brush.xml", list);
    EXPECT_TRUE(r.damaged);
    EXPECT_EQ(r.read, kMaxBrushesPerSet);
    EXPECT_EQ(r.dropped, records - kMaxBrushesPerSet);
    ASSERT_EQ(list.size(), static_cast<size_t>(kMaxBrushesPerSet));
    EXPECT_EQ(list.back()->name, "b" + std::to_string(kMaxBrushesPerSet - 1));

    Write("big.xml", "<Brushes><Brush name=\"a\"/>" + std::string(kMaxBrushSetFileBytes, ' ') + "</Brushes>");
    r = LoadBrushSetXml(dir + "big.xml", list);
    EXPECT_TRUE(r.damaged);
    EXPECT_EQ(list.size(), static_cast<size_t>(kMaxBrushesPerSet));
}

TEST_F(BrushSetFileTest, MissingFileIsNoDamage)
{
    TBrushList list;
    const TBrushSetRead r = LoadBrushSetXml(dir + "brushA.xml", list);
    EXPECT_TRUE(r.missing);
    EXPECT_FALSE(r.damaged);
}

}  // namespace
}  // namespace vorn
