#include "foundation/xml_access.h"

#include <algorithm>
#include <cstring>
#include <fstream>
#include <iterator>

#include <boost/lexical_cast.hpp>
#include <tinyxml.h>

#include "foundation/text_encoding.h"

namespace vorn {

namespace {

// Skips from `i` (at "<") past the end of a markup construct that opens no
// element; returns false when the construct at `i` is not one.
bool SkipNonElement(const std::string& t, size_t& i)
{
    static const struct { const char* open; const char* close; } kForms[] = {
        {"<!--", "-->"}, {"<![CDATA[", "]]>"}, {"<?", "?>"}, {"<!", ">"},
    };
    for (const auto& form : kForms) {
        if (t.compare(i, std::strlen(form.open), form.open) != 0) continue;
        size_t end = t.find(form.close, i + std::strlen(form.open));
        i = end == std::string::npos ? t.size() : end + std::strlen(form.close);
        return true;
    }
    return false;
}

// The deepest element nesting of the text, counted without parsing.
int NestingDepth(const std::string& t)
{
    int depth = 0, deepest = 0;
    size_t i = 0;
    while ((i = t.find('<', i)) != std::string::npos) {
        if (SkipNonElement(t, i)) continue;
        bool closing = i + 1 < t.size() && t[i + 1] == '/';
        char quote = 0;
        size_t j = i + 1;
        for (; j < t.size(); ++j) {
            if (quote) {
                if (t[j] == quote) quote = 0;
            } else if (t[j] == '"' || t[j] == '\'') {
                quote = t[j];
            } else if (t[j] == '>') {
                break;
            }
        }
        bool empty = j < t.size() && t[j - 1] == '/';
        if (closing) --depth;
        else if (!empty) deepest = std::max(deepest, ++depth);
        i = j;
    }
    return deepest;
}

}  // namespace

bool XmlParse(TiXmlDocument& doc, const std::string& text)
{
    if (NestingDepth(text) > kXmlMaxDepth) return false;
    doc.Parse(text.c_str(), nullptr, TIXML_DEFAULT_ENCODING);
    return !doc.Error();
}

bool XmlLoadFile(TiXmlDocument& doc, const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad()) return false;
    // Line ends as the library's own file loader leaves them: CR LF and a
    // lone CR become LF.
    std::string unified;
    unified.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '\r') unified += text[i];
        else if (i + 1 >= text.size() || text[i + 1] != '\n') unified += '\n';
    }
    return XmlParse(doc, unified);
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

TiXmlElement* XmlChildAt(const TiXmlElement* element, const char* name, int32_t index)
{
    if (index < 0) return nullptr;
    const TiXmlElement* e = element->FirstChildElement(name);
    for (; e && index > 0; --index) e = e->NextSiblingElement(name);
    return const_cast<TiXmlElement*>(e);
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
