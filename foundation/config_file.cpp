/*
 * Keeps typed settings in memory and moves them to and from an XML file. Two parallel vectors hold
 * the store, section names in one and each section's keys at the same index in the other. Loaded
 * keys and the typed setters both end in SetEntryAt, which keeps a key unique within its section;
 * the typed getters go through FindTyped. Saving builds the whole document from the store and
 * hands the text over to be written.
 */
#include "foundation/config_file.h"

#include <tinyxml.h>

#include "foundation/text_convert.h"
#include "foundation/text_encoding.h"
#include "foundation/xml_access.h"
#include "platform/file_status.h"
#include "platform/safe_save.h"

namespace vorn {

namespace {

// The "type" attribute of each type code, indexed by the code.
const char* const kTypeNames[] = {"", "bool", "str", "real", "num"};

std::string ValueText(const CConfigValue& v)
{
    switch (v.type) {
    case CConfigValue::kBool: return BoolToString(v.flag);
    case CConfigValue::kStr: return v.text;
    case CConfigValue::kReal: return DoubleToString(v.real);
    case CConfigValue::kNum: return IntToString(v.num);
    default: return std::string();
    }
}

// A key element as a value; false for an unknown type or a malformed number.
bool ParseKey(const TiXmlElement* e, CConfigValue* out)
{
    std::string type = XmlAttribute(e, "type");
    std::string text = XmlAttribute(e, "value");
    bool ok = true;
    if (type == "bool") {
        // Anything but exactly "true" reads as false and still counts as well formed; only the
        // number types can clear ok.
        out->SetBool(e->Value(), text == "true");
    } else if (type == "str") {
        // Through the setters' clean-up: an older file may hold text that is
        // not UTF-8, which must not be written back under the UTF-8
        // declaration.
        out->SetStringSjis(e->Value(), text);
    } else if (type == "real") {
        // The value is filled in even when the number is malformed; it is the false answer that
        // makes Load drop it.
        out->SetReal(e->Value(), StringToDouble(text, &ok));
    } else if (type == "num") {
        out->SetNum(e->Value(), StringToIntOrZero(text, &ok));
    } else {
        return false;
    }
    return ok;
}

}  // namespace

// Like the other typed setters, this changes the key, the type and its own field only. Fields of
// other types keep what they held, so type decides which one may be read.
void CConfigValue::SetBool(const std::string& name, bool v)
{
    key = name;
    type = kBool;
    flag = v;
}

void CConfigValue::SetNum(const std::string& name, int32_t v)
{
    key = name;
    type = kNum;
    num = v;
}

void CConfigValue::SetReal(const std::string& name, double v)
{
    key = name;
    type = kReal;
    real = v;
}

void CConfigValue::SetString(const std::string& name, const std::string& utf8)
{
    key = name;
    type = kStr;
    text = utf8;
}

void CConfigValue::SetStringSjis(const std::string& name, const std::string& text)
{
    SetString(name, SjisToUtf8(text));
}

// Load looks for a top element of this name and ToXml writes it, so a change here leaves existing
// files unread.
CConfigFile::CConfigFile() : rootName("Config") {}

bool CConfigFile::FindSection(const std::string& name, int& index) const
{
    for (size_t i = 0; i < sectionNames.size(); ++i) {
        if (sectionNames[i] == name) {
            index = static_cast<int>(i);
            return true;
        }
    }
    return false;
}

bool CConfigFile::FindValue(const CConfigValues& list, const std::string& key, int& index)
{
    for (size_t i = 0; i < list.size(); ++i) {
        if (list[i].key == key) {
            index = static_cast<int>(i);
            return true;
        }
    }
    return false;
}

// Finds or appends a section. Both vectors must grow together, since an index from one is used in
// the other; sections are never removed, so an index stays valid.
void CConfigFile::AddSection(const std::string& name, int& index)
{
    if (FindSection(name, index)) return;
    sectionNames.push_back(name);
    values.emplace_back();
    index = static_cast<int>(sectionNames.size()) - 1;
}

// The pointer leads into the store's own vectors, so it must not be kept across a later set or
// load, which may move the entries.
const CConfigValue* CConfigFile::FindEntry(const std::string& section,
                                           const std::string& key) const
{
    int s = 0, k = 0;
    if (!FindSection(section, s) || !FindValue(values[s], key, k)) return nullptr;
    return &values[s][k];
}

bool CConfigFile::SetEntry(const std::string& section, const CConfigValue& value)
{
    int s = 0;
    AddSection(section, s);
    return SetEntryAt(s, value);
}

// The index must come from FindSection or AddSection, as it is not checked. A replaced key keeps
// its place in the order but takes the new value's type as well, so a number can become a string.
bool CConfigFile::SetEntryAt(int section, const CConfigValue& value)
{
    int k = 0;
    if (FindValue(values[section], value.key, k)) {
        values[section][k] = value;
        return false;
    }
    values[section].push_back(value);
    return true;
}

namespace {

// A new value made by one of CConfigValue's typed setters.
template <class T>
CConfigValue MakeValue(void (CConfigValue::*set)(const std::string&, T), const std::string& key,
                       T v)
{
    CConfigValue value;
    (value.*set)(key, v);
    return value;
}

}  // namespace

void CConfigFile::SetNum(const std::string& section, const std::string& key, int32_t v)
{
    SetEntry(section, MakeValue(&CConfigValue::SetNum, key, v));
}

void CConfigFile::SetReal(const std::string& section, const std::string& key, double v)
{
    SetEntry(section, MakeValue(&CConfigValue::SetReal, key, v));
}

void CConfigFile::SetString(const std::string& section, const std::string& key,
                            const std::string& text)
{
    // T has to be spelled out: the setter's parameter would make it const std::string& and the
    // text argument std::string, and the conflict would not compile.
    SetEntry(section, MakeValue<const std::string&>(&CConfigValue::SetStringSjis, key, text));
}

void CConfigFile::SetBool(const std::string& section, const std::string& key, bool v)
{
    SetEntry(section, MakeValue(&CConfigValue::SetBool, key, v));
}

// Types are matched exactly and not converted: a key stored as num 5 is a miss for GetReal.
const CConfigValue* CConfigFile::FindTyped(const std::string& section, const std::string& key,
                                           int8_t type) const
{
    const CConfigValue* e = FindEntry(section, key);
    return e && e->type == type ? e : nullptr;
}

bool CConfigFile::GetNum(const std::string& section, const std::string& key, int32_t& v) const
{
    const CConfigValue* e = FindTyped(section, key, CConfigValue::kNum);
    if (e) v = e->num;
    return e != nullptr;
}

bool CConfigFile::GetReal(const std::string& section, const std::string& key, double& v) const
{
    const CConfigValue* e = FindTyped(section, key, CConfigValue::kReal);
    if (e) v = e->real;
    return e != nullptr;
}

bool CConfigFile::GetString(const std::string& section, const std::string& key,
                            std::string& text) const
{
    const CConfigValue* e = FindTyped(section, key, CConfigValue::kStr);
    // The reverse of SetString, which put the text through SjisToUtf8 before storing it.
    if (e) text = Utf8ToSjis(e->text);
    return e != nullptr;
}

bool CConfigFile::GetBool(const std::string& section, const std::string& key, bool& v) const
{
    const CConfigValue* e = FindTyped(section, key, CConfigValue::kBool);
    if (e) v = e->flag;
    return e != nullptr;
}

bool CConfigFile::Load(const std::string& path, TConfigFault* fault)
{
    bool result = true;
    TiXmlDocument doc;
    // A missing file is no error; a broken one loads what the parser read
    // before the fault and reports false.
    if (!XmlLoadFile(doc, path) && PathExists(path)) {
        result = false;
        // An empty document also gives false, but leaves fault untouched.
        if (fault && doc.ErrorId() != TiXmlBase::TIXML_ERROR_DOCUMENT_EMPTY) {
            fault->unread = true;
            fault->line = doc.Error() ? doc.ErrorRow() : 0;
        }
    }
    const TiXmlElement* root = doc.FirstChildElement(rootName.c_str());
    // A missing file ends here with true, and so does one that parses but has a different top
    // element.
    if (!root) return result;
    for (const TiXmlElement* section = root->FirstChildElement(); section;
         section = section->NextSiblingElement()) {
        int index = 0;
        // Added before its keys are read, so a section without keys is kept too. A repeated
        // section merges into the first, and for a repeated key the later value wins.
        AddSection(section->Value(), index);
        for (const TiXmlElement* key = section->FirstChildElement(); key;
             key = key->NextSiblingElement()) {
            CConfigValue value;
            if (ParseKey(key, &value)) {
                SetEntryAt(index, value);
            } else {
                result = false;
            }
        }
    }
    return result;
}

std::string CConfigFile::ToXml() const
{
    TiXmlDocument doc;
    // The document takes ownership of each linked node and frees the tree when it goes out of
    // scope, so nothing is deleted here.
    doc.LinkEndChild(new TiXmlDeclaration("1.0", "UTF-8", ""));
    auto* root = new TiXmlElement(rootName.c_str());
    doc.LinkEndChild(root);
    for (size_t s = 0; s < sectionNames.size(); ++s) {
        auto* section = new TiXmlElement(sectionNames[s].c_str());
        root->LinkEndChild(section);
        for (const CConfigValue& v : values[s]) {
            // Section and key names become element names, so they must be valid XML names for Load
            // to read them back.
            auto* key = new TiXmlElement(v.key.c_str());
            // The type indexes the table directly and must be one of the enum's codes. A new code
            // needs an entry there and a case in both ValueText and ParseKey.
            key->SetAttribute("type", kTypeNames[v.type]);
            key->SetAttribute("value", ValueText(v).c_str());
            section->LinkEndChild(key);
        }
    }
    TiXmlPrinter printer;
    doc.Accept(&printer);
    return printer.Str();
}

bool CConfigFile::Save(const std::string& path) const
{
    std::string text = ToXml();
    return SaveFileReplacing(path, text.data(), text.size());
}

}  // namespace vorn
