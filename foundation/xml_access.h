#pragma once
#include <cstdint>
#include <string>

class TiXmlDocument;
class TiXmlElement;

namespace vorn {

// Every XML reader parses through these two. The library's parser and tree
// recurse once per level of nesting, and check each attribute of an element
// against all before it, so a text nested deeper than kXmlMaxDepth, or with
// an element of more than kXmlMaxAttributes attributes (many times what any
// element of ours holds), is refused before parsing: it would take the
// stack, or time growing with the square of its size. False for a missing
// or unreadable file, such a text, or a parse error (the document then
// holds whatever the library read before the error).
constexpr int kXmlMaxDepth = 256;
constexpr int kXmlMaxAttributes = 256;
bool XmlParse(TiXmlDocument& doc, const std::string& text);
// A file is read only when it is a regular file (a pipe or device is refused
// without waiting on it) of at most `maxBytes` bytes, checked before its
// text is read: a reader whose content has a natural bound gives it, as the
// text and its tree take several times the file's size.
constexpr uint64_t kXmlAnySize = UINT64_MAX;
bool XmlLoadFile(TiXmlDocument& doc, const std::string& path, uint64_t maxBytes = kXmlAnySize);

// Child elements of one name, counted. Readers walk the children with the
// library's sibling links, once: looking each one up by index from the
// first would take time quadratic in their number.
int32_t XmlChildCount(const TiXmlElement* element, const char* name);

// An attribute's text as stored (UTF-8); "" when it is missing.
std::string XmlAttribute(const TiXmlElement* element, const char* name);
std::string XmlAttributeSjis(const TiXmlElement* element, const char* name);
// Sets the attribute in place when it exists, else appends it.
void XmlSetAttributeUtf8(TiXmlElement* element, const char* name, const std::string& value);

// Numbers read from outside text. "" gives 0; text that is not one whole
// number also gives 0 and, when `ok` is given, sets it false (it is left
// alone otherwise), so a reader can keep its default. Nothing is thrown.
int32_t StringToIntOrZero(const std::string& text, bool* ok = nullptr);
double StringToDouble(const std::string& text, bool* ok = nullptr);

}  // namespace vorn
