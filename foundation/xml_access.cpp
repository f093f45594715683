#include "foundation/xml_access.h"

#include <algorithm>
#include <cstdio>
#include <exception>
#include <string>
#include <vector>

#include <sys/stat.h>

#include <boost/lexical_cast.hpp>
#include <tinyxml.h>

#include "foundation/code_page.h"
#include "foundation/text_convert.h"
#include "foundation/text_encoding.h"
#include "platform/file_status.h"

namespace vorn {

namespace {

// The library's own scanning helpers (protected members of its base class).
struct TXmlScan : TiXmlBase {
    using TiXmlBase::IsAlpha;
    using TiXmlBase::ReadName;
    using TiXmlBase::SkipWhiteSpace;
    using TiXmlBase::StringEqual;
};

// Whether the library's parser stays within kXmlMaxDepth levels of
// nesting and kXmlMaxAttributes attributes on every element of the text.
// The text is walked as the library walks it, but without recursion: nodes
// are told apart by the same tests, and every node other than an element,
// and every attribute, is measured by the library's own parser of its kind,
// so that quotes, entities and multi-byte characters end it exactly where
// they end it for the library. The walk stops where the library's parse
// fails, or as soon as a limit is passed.
bool WithinParserLimits(const char* p)
{
    using S = TXmlScan;
    TiXmlEncoding encoding = TIXML_ENCODING_UNKNOWN;
    const auto* u = reinterpret_cast<const unsigned char*>(p);
    if (u[0] == 0xEF && u[1] == 0xBB && u[2] == 0xBF) encoding = TIXML_ENCODING_UTF8;
    std::vector<std::string> open;  // names of the elements whose content is being read
    int deepest = 0;
    const char* withSpace = p;
    p = S::SkipWhiteSpace(p, encoding);
    while (p && *p && deepest <= kXmlMaxDepth) {
        if (*p != '<') {
            if (open.empty()) break;  // text outside every element ends the document
            TiXmlText text("");
            p = text.Parse(TiXmlBase::IsWhiteSpaceCondensed() ? p : withSpace, nullptr, encoding);
        } else if (!open.empty() && S::StringEqual(p, "</", false, encoding)) {
            const std::string endTag = "</" + open.back();
            if (!S::StringEqual(p, endTag.c_str(), false, encoding)) break;
            p = S::SkipWhiteSpace(p + endTag.size(), encoding);
            if (!p || *p != '>') break;
            ++p;
            open.pop_back();
        } else if (S::StringEqual(p, "<?xml", true, encoding)) {
            TiXmlDeclaration declaration;
            p = declaration.Parse(p, nullptr, encoding);
            if (open.empty() && encoding == TIXML_ENCODING_UNKNOWN) {
                const char* e = declaration.Encoding();
                bool utf8 = !*e || S::StringEqual(e, "UTF-8", true, TIXML_ENCODING_UNKNOWN) ||
                            S::StringEqual(e, "UTF8", true, TIXML_ENCODING_UNKNOWN);
                encoding = utf8 ? TIXML_ENCODING_UTF8 : TIXML_ENCODING_LEGACY;
            }
        } else if (S::StringEqual(p, "<!--", false, encoding)) {
            TiXmlComment comment;
            p = comment.Parse(p, nullptr, encoding);
        } else if (S::StringEqual(p, "<![CDATA[", false, encoding)) {
            TiXmlText cdata("");
            cdata.SetCDATA(true);
            p = cdata.Parse(p, nullptr, encoding);
        } else if (!S::StringEqual(p, "<!", false, encoding) &&
                   (S::IsAlpha(static_cast<unsigned char>(p[1]), encoding) || p[1] == '_')) {
            // An element: its tag up to the empty-tag end or the content.
            deepest = std::max(deepest, static_cast<int>(open.size()) + 1);
            std::string name;
            p = S::ReadName(S::SkipWhiteSpace(p + 1, encoding), &name, encoding);
            std::vector<std::string> attributes;
            while (p && *p) {
                p = S::SkipWhiteSpace(p, encoding);
                if (!p || !*p) break;
                if (*p == '/') {
                    p = p[1] == '>' ? p + 2 : nullptr;
                    break;
                }
                if (*p == '>') {
                    ++p;
                    open.push_back(name);
                    break;
                }
                TiXmlAttribute attribute;
                p = attribute.Parse(p, nullptr, encoding);
                if (!p || !*p || std::count(attributes.begin(), attributes.end(), attribute.NameTStr()))
                    p = nullptr;
                else
                    attributes.push_back(attribute.NameTStr());
                if (attributes.size() > static_cast<size_t>(kXmlMaxAttributes)) return false;
            }
        } else {
            TiXmlUnknown unknown;
            p = unknown.Parse(p, nullptr, encoding);
        }
        withSpace = p;
        if (p) p = S::SkipWhiteSpace(p, encoding);
    }
    return deepest <= kXmlMaxDepth;
}

// The parsers read up to three bytes past the text where it ends inside a
// multi-byte character; these zeros keep them within it.
constexpr size_t kEndPadding = 3;

}  // namespace

namespace {

// The names under which a declaration gives the Windows Japanese code page.
const char* const kCp932Names[] = {"shift_jis", "shift-jis", "sjis", "x-sjis", "windows-31j", "cp932", "ms932"};

// The encoding the text's XML declaration names, lower-cased; "" without one.
std::string DeclaredEncoding(const std::string& text)
{
    if (text.compare(0, 5, "<?xml") != 0) return std::string();
    const std::string declaration = text.substr(0, text.find("?>"));
    TiXmlDeclaration parsed;
    parsed.Parse(declaration.c_str(), nullptr, TIXML_ENCODING_UNKNOWN);
    return LowerCase(parsed.Encoding());
}

// A document written by another tool in the encoding its declaration names
// is taken into UTF-8 (marked by its byte-order mark, which the library then
// follows over the declaration); read as UTF-8 its names and texts would
// become replacement characters, and a save would keep them so. Shift_JIS
// is read as the Windows code page it stands for. Text that is already
// valid UTF-8, or in an encoding the converter does not know or that would
// not give back its markup, is left as it is.
void DecodeDeclaredEncoding(std::string& text)
{
    const std::string encoding = DeclaredEncoding(text);
    if (encoding.empty() || encoding == "utf-8" || encoding == "utf8" || SanitizeUtf8(text) == text) return;
    std::string utf8;
    if (std::find(std::begin(kCp932Names), std::end(kCp932Names), encoding) != std::end(kCp932Names))
        utf8 = Cp932ToUtf8(text);
    else if (!EncodingToUtf8(encoding, text, utf8))
        return;
    // An encoding that does not keep the markup's ASCII (one of wide units)
    // is not the one the file was written in.
    if (utf8.compare(0, 5, "<?xml") != 0) return;
    text = "\xEF\xBB\xBF" + utf8;
}

// Parses a text the caller gives up: the end padding goes onto it in place,
// so that a file's text is not copied once more.
bool ParseOwnText(TiXmlDocument& doc, std::string& text)
{
    DecodeDeclaredEncoding(text);
    text.append(kEndPadding, '\0');
    if (!WithinParserLimits(text.c_str())) return false;
    doc.Parse(text.c_str(), nullptr, TIXML_DEFAULT_ENCODING);
    return !doc.Error();
}

// The whole file as text, when it is a regular file of at most `maxBytes`
// bytes (checked before anything is read) and memory for it can be had.
bool ReadTextFile(const std::string& path, uint64_t maxBytes, std::string& text)
{
    std::FILE* f = OpenRegularFileForReading(path);
    if (!f) return false;
    struct stat st {};
    bool ok = fstat(fileno(f), &st) == 0 && static_cast<uint64_t>(st.st_size) <= maxBytes;
    const size_t size = ok ? static_cast<size_t>(st.st_size) : 0;
    if (ok) {
        try {
            text.reserve(size + kEndPadding);
            text.resize(size);
        } catch (const std::exception&) {
            ok = false;
        }
    }
    ok = ok && (size == 0 || std::fread(&text[0], size, 1, f) == 1);
    std::fclose(f);
    return ok;
}

}  // namespace

bool XmlParse(TiXmlDocument& doc, const std::string& text)
{
    std::string padded = text;
    return ParseOwnText(doc, padded);
}

bool XmlLoadFile(TiXmlDocument& doc, const std::string& path, uint64_t maxBytes)
{
    std::string text;
    if (!ReadTextFile(path, maxBytes, text)) return false;
    // Line ends as the library's own file loader leaves them: CR LF and a
    // lone CR become LF. Done in place, as the text never grows.
    size_t out = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '\r')
            text[out++] = text[i];
        else if (i + 1 >= text.size() || text[i + 1] != '\n')
            text[out++] = '\n';
    }
    text.resize(out);
    return ParseOwnText(doc, text);
}

int32_t XmlChildCount(const TiXmlElement* element, const char* name)
{
    int32_t count = 0;
    for (const TiXmlElement* e = element->FirstChildElement(name); e;
         e = e->NextSiblingElement(name)) {
        ++count;
    }
    return count;
}

std::string XmlAttribute(const TiXmlElement* element, const char* name)
{
    const char* value = element->Attribute(name);
    return value ? value : "";
}

std::string XmlAttributeSjis(const TiXmlElement* element, const char* name)
{
    return Utf8ToSjis(XmlAttribute(element, name));
}

void XmlSetAttributeUtf8(TiXmlElement* element, const char* name, const std::string& value)
{
    element->SetAttribute(name, SjisToUtf8(value).c_str());
}

namespace {
template <typename T>
T ParseNumber(const std::string& text, bool* ok)
{
    T value = 0;
    if (text.empty()) return value;
    if (!boost::conversion::try_lexical_convert(text, value)) {
        if (ok) *ok = false;
        return 0;
    }
    return value;
}
}  // namespace

int32_t StringToIntOrZero(const std::string& text, bool* ok)
{
    return ParseNumber<int32_t>(text, ok);
}

double StringToDouble(const std::string& text, bool* ok) { return ParseNumber<double>(text, ok); }

}  // namespace vorn
