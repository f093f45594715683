/*
 * Checks a store of typed settings, addressed by section and key, that is loaded from and saved to
 * XML. Values go in through setters or Load, come out through getters that demand the stored type,
 * and return to disk through Save. A getter that finds no match returns false and leaves the
 * caller's variable alone, so defaults can be set beforehand. Load keeps what it could read even
 * when it returns false, and the optional fault tells whether part of the file went unread. The
 * tests run in a temporary folder supplied by the fixture's base class.
 */
#include "foundation/config_file.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <unistd.h>

#include "platform/app_folder.h"
#include "support/temp_folder.h"

namespace vorn {
namespace {

// Gives each test a path to config.xml inside the temporary folder, with Write and Read narrowed
// to that one file. Nothing is created in advance, so a test that needs an existing file has to
// write it first.
class ConfigFileTest : public TempFolderTest {
protected:
    void SetUp() override
    {
        // The base class has to run first, because path is built from the folder it prepares.
        TempFolderTest::SetUp();
        path = dir + "config.xml";
    }
    void Write(const std::string& text) { TempFolderTest::Write("config.xml", text); }
    std::string Read() const { return TempFolderTest::Read("config.xml"); }

    std::string path;
};

TEST_F(ConfigFileTest, MissingFileLoadsNothingAndDefaultsStay)
{
    CConfigFile config;
    // A missing file counts as success, unlike an empty one, which a later test expects to fail.
    EXPECT_TRUE(config.Load(dir + "absent.xml"));
    int32_t left = 17;
    EXPECT_FALSE(config.GetNum("MainWindow", "Left", left));
    EXPECT_EQ(left, 17);
}

TEST_F(ConfigFileTest, TypedKeysNeverConvert)
{
    CConfigFile config;
    config.SetNum("A", "x", 5);
    int32_t n = 0;
    double r = -1;
    bool b = true;
    EXPECT_TRUE(config.GetNum("A", "x", n));
    EXPECT_EQ(n, 5);
    EXPECT_FALSE(config.GetReal("A", "x", r));
    EXPECT_EQ(r, -1);
    // A key holds one value of one type, so setting it as a bool replaces the number instead of
    // adding a second entry.
    config.SetBool("A", "x", false);  // same key, now a bool in the same place
    EXPECT_FALSE(config.GetNum("A", "x", n));
    EXPECT_TRUE(config.GetBool("A", "x", b));
    EXPECT_FALSE(b);
    EXPECT_FALSE(config.GetBool("B", "x", b));
}

TEST_F(ConfigFileTest, SavedFileKeepsOrderAndTypeBeforeValue)
{
    CConfigFile config;
    config.SetReal("B", "zoom", 0.1);
    config.SetNum("A", "Left", -20);
    config.SetBool("B", "Visible", true);
    config.SetString("A", "Name", "a<b>&\"c\"");
    // Sections and keys are saved in the order they were first set: B comes before A, and zoom
    // stays ahead of Visible although its value changes later.
    config.SetReal("B", "zoom", 1.0);  // replaced in place
    config.SetReal("B", "big", 1e6);
    ASSERT_TRUE(config.Save(path));
    // Text that contains double quotes is put in single quotes, and its own quotes are escaped as
    // well. Reals use the short form with six significant digits, so 1.0 is written as 1 and 1e6
    // as 1e+06.
    const char* expected =
        "<?xml version=\"1.0\" encoding=\"UTF-8\" ?>\n"
        "<Config>\n"
        "    <B>\n"
        "        <zoom type=\"real\" value=\"1\" />\n"
        "        <Visible type=\"bool\" value=\"true\" />\n"
        "        <big type=\"real\" value=\"1e+06\" />\n"
        "    </B>\n"
        "    <A>\n"
        "        <Left type=\"num\" value=\"-20\" />\n"
        "        <Name type=\"str\" value='a&lt;b&gt;&amp;&quot;c&quot;' />\n"
        "    </A>\n"
        "</Config>\n";
    EXPECT_EQ(Read(), expected);

    CConfigFile again;
    ASSERT_TRUE(again.Load(path));
    std::string name;
    EXPECT_TRUE(again.GetString("A", "Name", name));
    EXPECT_EQ(name, "a<b>&\"c\"");
    // Loading and saving again must give the same bytes, otherwise the file would drift with every
    // run of a program that uses it.
    ASSERT_TRUE(again.Save(path));
    EXPECT_EQ(Read(), expected);
}

TEST_F(ConfigFileTest, TextAndNumbersSurviveASaveAndLoad)
{
    const std::string japanese = "\xE3\x83\xAC\xE3\x82\xA4\xE3\x83\xA4\xE3\x83\xBC";
    CConfigFile config;
    config.SetString("Config", "MRUFiles0", "/home/u/" + japanese + ".kel");
    config.SetReal("Config", "third", 1.0 / 3);
    // The smallest 32-bit value is written as a difference because 2147483648 does not fit an int
    // as a literal.
    config.SetNum("Config", "min", -2147483647 - 1);
    ASSERT_TRUE(config.Save(path));

    CConfigFile loaded;
    ASSERT_TRUE(loaded.Load(path));
    std::string text;
    double third = 0;
    int32_t min = 0;
    EXPECT_TRUE(loaded.GetString("Config", "MRUFiles0", text));
    EXPECT_EQ(text, "/home/u/" + japanese + ".kel");
    EXPECT_TRUE(loaded.GetReal("Config", "third", third));
    EXPECT_EQ(third, 0.333333);  // six significant digits survive
    EXPECT_TRUE(loaded.GetNum("Config", "min", min));
    EXPECT_EQ(min, -2147483647 - 1);
}

TEST_F(ConfigFileTest, BadKeysAreSkippedAndReported)
{
    // A missing type, an unknown type or a number that does not parse drops just that key and
    // makes Load return false. A missing or empty value is no such fault and reads as 0.
    Write("<?xml version=\"1.0\" encoding=\"UTF-8\" ?>\n"
          "<Config>\n"
          " <MainWindow>\n"
          "  <Caps type=\"bool\" value=\"TRUE\"/>\n"
          "  <One type=\"bool\" value=\"1\"/>\n"
          "  <NoValue type=\"num\"/>\n"
          "  <Empty type=\"real\" value=\"\"/>\n"
          "  <NoType value=\"3\"/>\n"
          "  <Bin type=\"bin\" value=\"00\"/>\n"
          "  <Bad type=\"num\" value=\"12abc\"/>\n"
          "  <BadReal type=\"real\" value=\"x\"/>\n"
          "  <Top type=\"num\" value=\"1\">text<Nested/></Top>\n"
          " </MainWindow>\n"
          " <Empty/>\n"
          " <MainWindow>\n"
          "  <Top type=\"num\" value=\"2\"/>\n"
          "  <Left type=\"num\" value=\"3\"/>\n"
          " </MainWindow>\n"
          "</Config>\n");
    CConfigFile config;
    EXPECT_FALSE(config.Load(path));

    // Starting at true proves that false was really stored. Only the exact lower-case word true
    // would give true; TRUE and 1 do not.
    bool b = true;
    int32_t n = -1;
    double r = -1;
    EXPECT_TRUE(config.GetBool("MainWindow", "Caps", b));
    EXPECT_FALSE(b);
    b = true;
    EXPECT_TRUE(config.GetBool("MainWindow", "One", b));
    EXPECT_FALSE(b);
    EXPECT_TRUE(config.GetNum("MainWindow", "NoValue", n));
    EXPECT_EQ(n, 0);
    EXPECT_TRUE(config.GetReal("MainWindow", "Empty", r));
    EXPECT_EQ(r, 0.0);

    // The value 99 appears nowhere in the file, so finding it again shows that the failed getters
    // wrote nothing.
    n = 99;
    r = 99;
    EXPECT_FALSE(config.GetNum("MainWindow", "NoType", n));
    EXPECT_FALSE(config.GetNum("MainWindow", "Bin", n));
    EXPECT_FALSE(config.GetNum("MainWindow", "Bad", n));
    EXPECT_FALSE(config.GetReal("MainWindow", "BadReal", r));
    EXPECT_EQ(n, 99);
    EXPECT_EQ(r, 99);

    // The second section element merges into the first: Top keeps its place
    // and takes the later value.
    EXPECT_TRUE(config.GetNum("MainWindow", "Top", n));
    EXPECT_EQ(n, 2);
    EXPECT_TRUE(config.GetNum("MainWindow", "Left", n));
    EXPECT_EQ(n, 3);
    const std::string xml = config.ToXml();
    EXPECT_LT(xml.find("<Top "), xml.find("<Left "));
    EXPECT_NE(xml.find("<Empty />"), std::string::npos);  // a section without keys stays
}

TEST_F(ConfigFileTest, HostileFilesLoadNothing)
{
    std::string deep;
    // The elements are never closed and nest 200000 deep, so Load must report failure and return
    // however deep the input goes.
    for (int i = 0; i < 200000; ++i) deep += "<a>";
    const std::string otherRoot = "<Other><A><x type=\"num\" value=\"1\"/></A></Other>";
    for (const std::string& text : {std::string(""), std::string("not xml at all"), otherRoot, deep}) {
        Write(text);
        CConfigFile config;
        // A file that does not parse is reported; a well-formed one of
        // another kind just holds nothing of ours.
        EXPECT_EQ(config.Load(path), text == otherRoot);
        int32_t n = 7;
        EXPECT_FALSE(config.GetNum("A", "x", n));
        EXPECT_EQ(n, 7);
    }
}

// Whether a file that is there was read to its end, and where it stopped:
// what lies past the fault is only in the file.
TEST_F(ConfigFileTest, FaultSaysWhetherTheFileWasReadToItsEnd)
{
    std::string deep;
    for (int i = 0; i < 300; ++i) deep += "<a>";
    const struct {
        const char* name;
        std::string text;  // "" with `write` false: no file
        bool write;
        bool unread;
        int line;
    } cases[] = {
        {"missing", "", false, false, 0},
        {"empty", "", true, false, 0},
        {"blank", "\n  \n", true, false, 0},
        {"bad keys only", "<Config><A><x type=\"bin\" value=\"1\"/></A></Config>", true, false, 0},
        {"open key element", "<Config>\n<A>\n<x type=\"num\" value=\"1\" >\n</A>\n<B/>\n</Config>", true, true, 4},
        {"truncated", "<Config>\n<A>\n<x type=\"num\" value=\"1\"/>\n<y type=\"nu", true, true, 4},
        {"too deep", deep, true, true, 0},
    };
    for (const auto& c : cases) {
        // The cases share one path, so a case without a file has to remove whatever may lie there.
        if (c.write)
            Write(c.text);
        else
            std::remove(path.c_str());
        CConfigFile config;
        TConfigFault fault;
        // The line is compared only for unread files; presetting -1 makes sure a 0 or a 4 was
        // written by Load.
        fault.line = -1;
        config.Load(path, &fault);
        EXPECT_EQ(fault.unread, c.unread) << c.name;
        if (c.unread) EXPECT_EQ(fault.line, c.line) << c.name;
    }
    // The keys before the fault are loaded.
    Write("<Config>\n<A>\n<x type=\"num\" value=\"5\"/>\n<y type=\"nu");
    CConfigFile config;
    EXPECT_FALSE(config.Load(path));
    int32_t x = 0;
    EXPECT_TRUE(config.GetNum("A", "x", x));
    EXPECT_EQ(x, 5);
}

// An older file written in Shift_JIS holds a stray lead byte before the
// closing quote. Stored as is, it would be saved back under the UTF-8
// declaration, and the next load would swallow the quote and every key
// after it while still reporting success.
TEST_F(ConfigFileTest, NonUtf8TextSurvivesSaveLoadSave)
{
    Write("<?xml version=\"1.0\" encoding=\"Shift_JIS\" ?>\n<Config><MainWindow>"
          "<LastOpenFile type=\"str\" value=\"a\x81\" /><Left type=\"num\" value=\"12\" />"
          "</MainWindow><Config><MRUFiles0 type=\"str\" value=\"/x/y.kep\" /></Config></Config>");
    // The first round reads the Shift_JIS file and the second reads what the first saved. The
    // replacement character is valid UTF-8, so the text must not change again. The section named
    // Config inside the root of the same name must also stay distinct from it.
    for (int round = 0; round < 2; ++round) {
        CConfigFile config;
        ASSERT_TRUE(config.Load(path)) << round;
        std::string text;
        ASSERT_TRUE(config.GetString("MainWindow", "LastOpenFile", text));
        EXPECT_EQ(text, "a\xEF\xBF\xBD");  // the stray byte became U+FFFD
        int32_t left = 0;
        EXPECT_TRUE(config.GetNum("MainWindow", "Left", left));
        EXPECT_EQ(left, 12);
        ASSERT_TRUE(config.GetString("Config", "MRUFiles0", text));
        EXPECT_EQ(text, "/x/y.kep");
        ASSERT_TRUE(config.Save(path));
    }
}

TEST_F(ConfigFileTest, FailedSaveKeepsTheOldFile)
{
    CConfigFile config;
    config.SetNum("A", "x", 1);
    // Save does not create missing folders.
    EXPECT_FALSE(config.Save(dir + "missing/config.xml"));

    Write("old");
    // Mode 500 forbids creating files in the folder but would still allow writing into the
    // existing config.xml. Expecting failure here means that Save must not fall back to
    // overwriting the old file in place, where an interruption could lose it.
    std::system(("chmod 500 '" + dir + "'").c_str());
    bool saved = config.Save(path);
    // Write permission has to return before any check, because the save below needs it and so does
    // removing the folder's contents.
    std::system(("chmod 700 '" + dir + "'").c_str());
    if (geteuid() != 0) {  // root writes anyway
        EXPECT_FALSE(saved);
        EXPECT_EQ(Read(), "old");
    }
    ASSERT_TRUE(config.Save(path));
    EXPECT_NE(Read().find("<x type=\"num\" value=\"1\" />"), std::string::npos);
    // The listing must show config.xml alone, so neither the failed nor the successful save may
    // leave a helper file behind.
    EXPECT_EQ(std::system(("test \"$(ls '" + dir + "')\" = config.xml").c_str()), 0);
}

TEST_F(ConfigFileTest, AppFolderIsCreatedOnFirstUse)
{
    // Neither deep nor kelpad exists yet. Both levels must be there once GetAppFolder has
    // returned, and the returned path gains a closing slash so that file names can be appended
    // directly.
    SetAppFolder(dir + "deep/kelpad");
    std::string folder = GetAppFolder();
    EXPECT_EQ(folder, dir + "deep/kelpad/");
    EXPECT_EQ(std::system(("test -d '" + folder + "'").c_str()), 0);
    // The setting outlives the test, so the temporary path must not stay in force for the tests
    // that follow.
    SetAppFolder("");
}

}  // namespace
}  // namespace vorn
