#include "foundation/text_encoding.h"

#include <gtest/gtest.h>
#include <tinyxml.h>

#include <algorithm>
#include <random>
#include <utility>
#include <vector>

#include "foundation/code_page.h"
#include "foundation/xml_access.h"

namespace vorn {
namespace {

const char kLayer[] = "\xE3\x83\xAC\xE3\x82\xA4\xE3\x83\xA4\xE3\x83\xBC";  // "レイヤー"
const char kLayerCp932[] = "\x83\x8C\x83\x43\x83\x84\x81\x5B";
const char kFffd[] = "\xEF\xBF\xBD";

TEST(TextEncoding, ValidUtf8PassesUnchanged)
{
    std::string text = std::string("abc ") + kLayer + " \xF0\x9F\x8E\xA8";
    EXPECT_EQ(SjisToUtf8(text), text);
    EXPECT_EQ(Utf8ToSjis(SjisToUtf8(text)), text);
    EXPECT_EQ(SjisToUtf8(""), "");
}

TEST(TextEncoding, MalformedSequencesBecomeReplacementCharacters)
{
    const std::string r = kFffd;
    struct Case { std::string in, out; } cases[] = {
        {"a\xFF" "b", "a" + r + "b"},                 // never a lead byte
        {"\xC0\xAF", r + r},                          // overlong "/"
        {"\xE3\x83" "x", r + "x"},                    // cut short: one replacement
        {"\xED\xA0\x80", r + r + r},                  // surrogate
        {"\xF4\x90\x80\x80", r + r + r + r},          // above U+10FFFF
        {"\xE3", r},                                  // cut at the end
        {"\x80" "a", r + "a"},                        // stray continuation
        {std::string("a\0b", 3), std::string("a\0b", 3)},
    };
    for (auto& k : cases) EXPECT_EQ(Utf8ToSjis(k.in), k.out);
}

TEST(CodePage932, RoundTripAndReplacement)
{
    EXPECT_EQ(Utf8ToCp932(kLayer), kLayerCp932);
    EXPECT_EQ(Cp932ToUtf8(kLayerCp932), kLayer);
    EXPECT_EQ(Utf8ToCp932("Layer 1"), "Layer 1");
    // No counterpart in code page 932, and malformed input, never stop the text.
    EXPECT_EQ(Utf8ToCp932("a\xF0\x9F\x8E\xA8" "b"), "a?b");
    EXPECT_EQ(Utf8ToCp932("a\xFF" "b"), "a?b");
    EXPECT_EQ(Cp932ToUtf8("a\x83"), std::string("a") + kFffd);
    EXPECT_EQ(Cp932ToUtf8(""), "");
}

TEST(XmlAccess, ChildrenCountedByName)
{
    TiXmlDocument doc;
    doc.Parse("<Palette><Color v='1'/><!-- c --><Other/><Color v='2'/>text<Color v='3'/></Palette>");
    const TiXmlElement* root = doc.RootElement();
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(XmlChildCount(root, "Color"), 3);
    EXPECT_EQ(XmlChildCount(root, "color"), 0);
}

TEST(XmlAccess, AttributesKeepTheirPlace)
{
    TiXmlElement e("Brush");
    EXPECT_EQ(XmlAttribute(&e, "name"), "");
    XmlSetAttributeUtf8(&e, "name", kLayer);
    XmlSetAttributeUtf8(&e, "size", "3");
    XmlSetAttributeUtf8(&e, "name", "pen");
    TiXmlPrinter printer;
    e.Accept(&printer);
    EXPECT_EQ(printer.Str(), "<Brush name=\"pen\" size=\"3\" />\n");
    EXPECT_EQ(XmlAttributeSjis(&e, "name"), "pen");
}

// A file another tool wrote in Shift_JIS, and says so, keeps its Japanese;
// one that says so but holds UTF-8 after all, or says nothing, reads as
// UTF-8 as before.
TEST(XmlAccess, ADeclaredShiftJisDocumentReadsInItsEncoding)
{
    const std::pair<std::string, std::string> cases[] = {
        {"<?xml version=\"1.0\" encoding=\"Shift_JIS\"?>", kLayerCp932},
        {"<?xml version='1.0' encoding='windows-31j' ?>\n", kLayerCp932},
        {"<?xml version=\"1.0\" encoding=\"SHIFT-JIS\"?>", kLayerCp932},
        {"<?xml version=\"1.0\" encoding=\"Shift_JIS\"?>", kLayer},
        {"<?xml version=\"1.0\" encoding=\"UTF-8\"?>", kLayer},
        {"", kLayer},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.first);
        TiXmlDocument doc;
        ASSERT_TRUE(XmlParse(doc, c.first + "<VL><S name=\"" + c.second + "\"/></VL>"));
        EXPECT_EQ(XmlAttributeSjis(doc.RootElement()->FirstChildElement("S"), "name"), kLayer);
    }
}

// So does one in another encoding its declaration names, which the system
// converter knows; an encoding it does not know leaves the text as before.
TEST(XmlAccess, ADocumentInAnotherDeclaredEncodingReadsInIt)
{
    const struct {
        const char *encoding, *stored, *read;
    } cases[] = {
        {"ISO-8859-1", "Ros\xE9", "Ros\xC3\xA9"},
        {"euc-jp", "\xBF\xA7", "\xE8\x89\xB2"},
        {"no-such-encoding", "Ros\xE9", "Ros\xEF\xBF\xBD"},
        {"ISO-8859-1//IGNORE", "Ros\xE9", "Ros\xEF\xBF\xBD"},
        {"UTF-16", "Ros\xE9", "Ros\xEF\xBF\xBD"},  // a wrong name
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.encoding);
        TiXmlDocument doc;
        ASSERT_TRUE(XmlParse(doc, std::string("<?xml version=\"1.0\" encoding=\"") + c.encoding + "\"?><P><C name=\"" +
                                      c.stored + "\"/></P>"));
        EXPECT_EQ(XmlAttributeSjis(doc.RootElement()->FirstChildElement("C"), "name"), c.read);
    }
}

// The library checks each attribute against those before it: an element
// with more than the bound is refused before parsing, one at it is read.
TEST(XmlAccess, ParseRefusesAnElementOfTooManyAttributes)
{
    auto element = [](int attributes) {
        std::string t = "<Brushes><Brush";
        for (int i = 0; i < attributes; ++i) t += " a" + std::to_string(i) + "='>'";
        return t + "/></Brushes>";
    };
    TiXmlDocument ok;
    EXPECT_TRUE(XmlParse(ok, element(kXmlMaxAttributes)));
    TiXmlDocument wide;
    EXPECT_FALSE(XmlParse(wide, element(kXmlMaxAttributes + 1)));
    EXPECT_EQ(wide.RootElement(), nullptr);
}

TEST(XmlAccess, ParseRefusesDeepNesting)
{
    auto nested = [](int depth, const std::string& inner) {
        std::string t;
        for (int i = 0; i < depth; ++i) t += "<a x='>'>";
        t += inner;
        for (int i = 0; i < depth; ++i) t += "</a>";
        return t;
    };
    TiXmlDocument ok;
    EXPECT_TRUE(XmlParse(ok, nested(kXmlMaxDepth - 1, "<b/><!-- <c><c> --><![CDATA[<d>]]>")));
    EXPECT_NE(ok.RootElement(), nullptr);
    TiXmlDocument deep;
    EXPECT_FALSE(XmlParse(deep, nested(kXmlMaxDepth, "<b></b>")));
    EXPECT_EQ(deep.RootElement(), nullptr);

    // Deep nesting behind constructs that hide openings or end tags from a
    // scan that does not read the text as the library does.
    auto repeat = [](const std::string& unit, int n) {
        std::string t;
        for (int i = 0; i < n; ++i) t += unit;
        return t;
    };
    const int n = 100000;
    for (const std::string& text : {
             "<1 '>" + repeat("<a>", n),                               // a quote in an unknown node
             "<?x >" + repeat("<a>", n),                               // a processing instruction
             repeat("</a>", n) + repeat("<a>", n + 300),               // stray end tags
             "<?xml version=\"1.0\"?>" + repeat("<a>x\xE3</a>", n),  // a lead byte takes "</"
             repeat("<a>&#</a>#5;", n),                                // an entity reaching to ';'
         }) {
        TiXmlDocument hostile;
        EXPECT_FALSE(XmlParse(hostile, text)) << text.substr(0, 24);
    }

    TiXmlDocument broken;
    EXPECT_FALSE(XmlParse(broken, "<a><b></a>"));
    EXPECT_FALSE(XmlLoadFile(broken, "/nonexistent/file.xml"));
}

// The deepest element nesting of a parsed tree, walked without recursion.
int TreeDepth(const TiXmlNode* root)
{
    int deepest = 0;
    std::vector<std::pair<const TiXmlNode*, int>> stack{{root, 0}};
    while (!stack.empty()) {
        auto [node, depth] = stack.back();
        stack.pop_back();
        for (const TiXmlNode* c = node->FirstChild(); c; c = c->NextSibling()) {
            const int d = depth + (c->ToElement() ? 1 : 0);
            deepest = std::max(deepest, d);
            stack.push_back({c, d});
        }
    }
    return deepest;
}

// Random texts nested just below the limit, continued by pieces that end
// constructs in ways a careless scanner misjudges: quotes in unknown nodes
// and declarations, stray end tags, entities that reach to a later ';', and
// multi-byte lead bytes, which swallow what follows them once the text is
// UTF-8. The check must refuse exactly the texts that the library itself
// nests deeper than the limit.
TEST(XmlAccess, DepthCheckAgreesWithTheParser)
{
    const char* const starts[] = {"", "<?xml version=\"1.0\"?>", "\xEF\xBB\xBF",
                                  "<?xml version=\"1.0\" encoding=\"Shift_JIS\"?>"};
    const char* const pieces[] = {
        "<a>", "<a>", "<a>", "<a>", "<a>", "<a>", "</a>", "<b>", "</b>", "<a/>", "<b x='</a>'>", "<b x=\"'\">",
        "<b x='1' x='2'>", "<?x >", "<?x '>", "<?xml version='", "'?>", "<?xml v='</a>'?>",
        "<!--", "-->", "<![CDATA[", "]]>", "<!x '>", "&#</a>#5;", "&#x", "x;", "&amp;",
        "\xE3", "\xF0", "\xEF\xBB\xBF", "'", "\"", ">", "/", " ", "text", "<1 '>", "<_>",
        "</_>", "</a >", "</ a>", "< a>", "</a",
    };
    std::mt19937 rng(7);
    int refused = 0, taken = 0;
    for (int round = 0; round < 500; ++round) {
        std::string text = starts[rng() % std::size(starts)];
        for (int i = kXmlMaxDepth - 3 + static_cast<int>(rng() % 4); i > 0; --i) text += "<a>";
        std::string tail;
        for (int n = static_cast<int>(rng() % 16); n > 0; --n) tail += pieces[rng() % std::size(pieces)];
        text += tail;

        TiXmlDocument reference;  // shallow enough for the library's own recursion
        reference.Parse((text + std::string(3, '\0')).c_str());
        TiXmlDocument checked;
        XmlParse(checked, text);
        const bool wasRefused = checked.FirstChild() == nullptr;
        EXPECT_EQ(wasRefused, TreeDepth(&reference) > kXmlMaxDepth) << tail;
        ++(wasRefused ? refused : taken);
    }
    EXPECT_GT(refused, 50);  // both outcomes are exercised
    EXPECT_GT(taken, 50);
}

TEST(XmlAccess, NumbersNeverThrow)
{
    bool ok = true;
    EXPECT_EQ(StringToIntOrZero("", &ok), 0);
    EXPECT_EQ(StringToIntOrZero("42", &ok), 42);
    EXPECT_EQ(StringToIntOrZero("-7", &ok), -7);
    EXPECT_TRUE(ok);
    EXPECT_DOUBLE_EQ(StringToDouble("", &ok), 0.0);
    EXPECT_DOUBLE_EQ(StringToDouble("0.25", &ok), 0.25);
    EXPECT_DOUBLE_EQ(StringToDouble("1e+06", &ok), 1e6);
    EXPECT_TRUE(ok);
    for (const char* bad : {"4x", " 4", "1.5", "99999999999", "abc"}) {
        ok = true;
        EXPECT_EQ(StringToIntOrZero(bad, &ok), 0) << bad;
        EXPECT_FALSE(ok) << bad;
    }
    ok = true;
    EXPECT_EQ(StringToDouble("0.5.1", &ok), 0.0);
    EXPECT_FALSE(ok);
    EXPECT_EQ(StringToIntOrZero("zz"), 0);
}

}  // namespace
}  // namespace vorn
