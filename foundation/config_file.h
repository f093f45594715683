#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace vorn {

// One key of the settings store with its typed value.
class CConfigValue {
public:
    enum : int8_t { kNone = 0, kBool = 1, kStr = 2, kReal = 3, kNum = 4 };

    std::string key;
    int8_t type = kNone;
    bool flag = false;
    std::string text;  // UTF-8
    double real = 0.0;
    int32_t num = 0;

    void SetBool(const std::string& name, bool v);
    void SetNum(const std::string& name, int32_t v);
    void SetReal(const std::string& name, double v);
    void SetString(const std::string& name, const std::string& utf8);
    void SetStringSjis(const std::string& name, const std::string& text);
};

using CConfigValues = std::vector<CConfigValue>;
using CConfigValuesList = std::vector<CConfigValues>;

// What Load found of a file that is there but was not read to its end: it
// could not be read, was nested too deeply or stopped parsing. The keys
// before the fault are loaded; those after it are only in the file, which
// is therefore worth keeping. An empty file holds nothing to keep.
struct TConfigFault {
    bool unread = false;
    int line = 0;  // where parsing stopped, from 1; 0 when not known
};

// The program's settings: named sections of typed keys, kept in the order of
// first appearance and stored as "config.xml". A getter that finds no key of
// the asked type leaves the caller's variable alone.
class CConfigFile {
public:
    CConfigFile();

    // Merges the file's sections and keys into the store. A missing file
    // loads nothing and gives true; a file that does not parse loads what
    // precedes the fault and gives false; a key of unknown type or with a
    // value that is not a number of its type is skipped and the result is
    // false. Texts pass the same UTF-8 clean-up as SetString's. `fault`,
    // when given, says whether the file was read to its end.
    bool Load(const std::string& path, TConfigFault* fault = nullptr);
    // Writes the whole store beside the path and renames it over; false when
    // any step fails, with the old file left as it was.
    bool Save(const std::string& path) const;
    // The file's text as Save writes it.
    std::string ToXml() const;

    void SetNum(const std::string& section, const std::string& key, int32_t v);
    void SetReal(const std::string& section, const std::string& key, double v);
    void SetString(const std::string& section, const std::string& key, const std::string& text);
    void SetBool(const std::string& section, const std::string& key, bool v);

    bool GetNum(const std::string& section, const std::string& key, int32_t& v) const;
    bool GetReal(const std::string& section, const std::string& key, double& v) const;
    bool GetString(const std::string& section, const std::string& key, std::string& text) const;
    bool GetBool(const std::string& section, const std::string& key, bool& v) const;

    // True when the store holds no section: nothing was loaded or set.
    bool IsEmpty() const { return sectionNames.empty(); }
    bool FindSection(const std::string& name, int& index) const;
    static bool FindValue(const CConfigValues& values, const std::string& key, int& index);
    void AddSection(const std::string& name, int& index);
    const CConfigValue* FindEntry(const std::string& section, const std::string& key) const;
    // Stores a copy under its key name: true when added, false when replaced.
    bool SetEntry(const std::string& section, const CConfigValue& value);

private:
    // SetEntry into the section at the index.
    bool SetEntryAt(int section, const CConfigValue& value);
    // The entry when it exists with the given type.
    const CConfigValue* FindTyped(const std::string& section, const std::string& key,
                                  int8_t type) const;

    std::string rootName;
    std::vector<std::string> sectionNames;
    CConfigValuesList values;
};

}  // namespace vorn
