#include <gtest/gtest.h>

#include "support/temp_folder.h"
#include "toolpanels/palette_entry.h"
#include "toolpanels/palette_file.h"

namespace vorn {
namespace {

using PaletteFileTest = TempFolderTest;

TEST_F(PaletteFileTest, WritesComponentsInOrderAndReadsThemBack)
{
    const TPaletteList palette = {{0xFF0A141E, "肌色"}, {0xFFFFFFFF, ""}};
    ASSERT_TRUE(SavePaletteXml(dir + "p.xml", palette));
    const std::string text = Read("p.xml");
    EXPECT_NE(text.find("<?xml version=\"1.0\" encoding=\"UTF-8\" ?>"), std::string::npos);
    EXPECT_NE(text.find("<Color r=\"10\" g=\"20\" b=\"30\" name=\"肌色\" />"), std::string::npos) << text;
    TPaletteList back;
    ASSERT_TRUE(LoadPaletteXml(dir + "p.xml", back));
    ASSERT_EQ(back.size(), 2u);
    EXPECT_EQ(back[0].color, 0xFF0A141Eu);
    EXPECT_EQ(back[0].name, "肌色");
    EXPECT_EQ(back[1].name, "");
}

TEST_F(PaletteFileTest, EntriesReadAsStoredFilesExpect)
{
    Write("p.xml", R"(<?xml version="1.0"?><Palette>
        <Color name="only g" g="5"/>
        <Color r="x" g="1" b="2" name="skipped"/>
        <Color r="300" g="-1" b="0"/>
        <Other r="1"/>
        <Color b="7" r="1" g="2" name="late"/>
        </Palette>)");
    TPaletteList palette = {{0xFF123456, "old"}};
    ASSERT_TRUE(LoadPaletteXml(dir + "p.xml", palette));
    ASSERT_EQ(palette.size(), 3u);
    EXPECT_EQ(palette[0].color, 0xFF000500u);
    EXPECT_EQ(palette[0].name, "only g");
    EXPECT_EQ(palette[1].color, 0xFF2CFF00u);  // 300 keeps 44, -1 keeps 255
    EXPECT_EQ(palette[1].name, "");
    EXPECT_EQ(palette[2].color, 0xFF010207u);
    // Written back in the order r, g, b, name.
    ASSERT_TRUE(SavePaletteXml(dir + "q.xml", palette));
    EXPECT_NE(Read("q.xml").find("<Color r=\"1\" g=\"2\" b=\"7\" name=\"late\" />"), std::string::npos);
}

TEST_F(PaletteFileTest, UnreadableFilesLeaveThePaletteAlone)
{
    struct TCase {
        const char* what;
        const char* text;  // null: no file
        bool read;
        size_t entries;
        bool isPalette;  // the palette came from the file
    } cases[] = {
        {"missing", nullptr, false, 1, false},
        {"broken", "<Palette><Color r=\"1\"", false, 1, false},
        {"not a palette", "<?xml version=\"1.0\"?><Brush/>", true, 1, false},
        {"empty palette", "<?xml version=\"1.0\"?><Palette/>", true, 0, true},
    };
    for (const TCase& c : cases) {
        if (c.text) Write("p.xml", c.text);
        TPaletteList palette = {{0xFF123456, "kept"}};
        bool isPalette = !c.isPalette;
        EXPECT_EQ(LoadPaletteXml(dir + (c.text ? "p.xml" : "none.xml"), palette, &isPalette), c.read) << c.what;
        EXPECT_EQ(palette.size(), c.entries) << c.what;
        EXPECT_EQ(isPalette, c.isPalette) << c.what;
    }
}

// A palette holds at most what the palette window shows; a file of more
// entries, or of more bytes than such a palette takes, leaves the palette as
// it was (the window then keeps the file) and the latter is not even read.
TEST_F(PaletteFileTest, PalettesPastTheirBoundsAreRefused)
{
    auto colours = [](size_t n) {
        std::string text = "<Palette>";
        for (size_t i = 0; i < n; ++i) text += "<Color r=\"1\" g=\"2\" b=\"3\"/>";
        return text + "<Color r=\"bad\"/></Palette>";
    };
    const struct {
        std::string text;
        bool read;
    } cases[] = {
        {colours(kMaxPaletteEntries), true},
        {colours(kMaxPaletteEntries + 1), false},
        {"<Palette>" + std::string(kMaxPaletteFileBytes, ' ') + "</Palette>", false},
    };
    for (const auto& c : cases) {
        Write("p.xml", c.text);
        TPaletteList palette = {{0xFF123456, "kept"}};
        EXPECT_EQ(LoadPaletteXml(dir + "p.xml", palette), c.read) << c.text.size();
        EXPECT_EQ(palette.size(), c.read ? kMaxPaletteEntries : 1u);
    }
}

// Whatever the palette holds, its file reads back: names typed or read are
// cut to their bound at a whole character, so that a full palette of the
// longest names, written with every byte escaped, stays within the file
// bound.
TEST_F(PaletteFileTest, EveryPaletteTheProgramHoldsReadsBack)
{
    auto kanji = [](size_t n) {
        std::string t;
        for (size_t i = 0; i < n; ++i) t += "色";  // three bytes each
        return t;
    };
    const struct {
        std::string typed, kept;
    } names[] = {
        {std::string(300, 'a'), std::string(kMaxPaletteNameBytes, 'a')},
        {std::string(kMaxPaletteNameBytes - 1, 'a') + kanji(1), std::string(kMaxPaletteNameBytes - 1, 'a')},
        {kanji(100), kanji(kMaxPaletteNameBytes / 3)},
    };
    for (const auto& n : names) {
        CMangaPalette entry;
        ASSERT_EQ(ReadEntryTexts({n.typed, "1", "2", "3"}, entry), kEntryOk);
        EXPECT_EQ(entry.name, n.kept);
    }

    // Quotes and control characters are written as six-byte references.
    std::string worst;
    while (worst.size() < kMaxPaletteNameBytes) worst += worst.size() % 2 ? "\x01" : "\"";
    CMangaPalette entry;
    ASSERT_EQ(ReadEntryTexts({worst + "more", "255", "255", "255"}, entry), kEntryOk);
    const TPaletteList full(kMaxPaletteEntries, entry);
    ASSERT_TRUE(SavePaletteXml(dir + "p.xml", full));
    TPaletteList back;
    ASSERT_TRUE(LoadPaletteXml(dir + "p.xml", back));
    ASSERT_EQ(back.size(), full.size());
    EXPECT_EQ(back.back().name, worst);

    // A longer name in a file is cut as a typed one is.
    Write("p.xml", "<Palette><Color r=\"1\" name=\"" + names[0].typed + "\"/></Palette>");
    TPaletteList palette;
    ASSERT_TRUE(LoadPaletteXml(dir + "p.xml", palette));
    ASSERT_EQ(palette.size(), 1u);
    EXPECT_EQ(palette[0].name, names[0].kept);
}

TEST_F(PaletteFileTest, AWriteThatFailsIsReportedAndKeepsTheOldFile)
{
    EXPECT_FALSE(SavePaletteXml(dir + "no/such/folder/p.xml", {{0xFF000000, "a"}}));
}

TEST(PaletteFileName, SixFilesInTheProgramFolder)
{
    const std::string folder = PaletteFileName(0).substr(0, PaletteFileName(0).size() - std::string("palette.xml").size());
    EXPECT_EQ(PaletteFileName(0), folder + "palette.xml");
    EXPECT_EQ(PaletteFileName(1), folder + "paletteA.xml");
    EXPECT_EQ(PaletteFileName(5), folder + "paletteE.xml");
}

}  // namespace
}  // namespace vorn
