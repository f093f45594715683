#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace vorn {

class CConfigFile;

// A fixed-capacity list of paths, most recent first, bound to one key prefix
// of one section of the settings store (entry i under the prefix followed by
// i in decimal). Entries 0..count-1 are non-empty and pairwise different as
// exact byte strings; count never exceeds the capacity.
class CMRU {
public:
    CMRU() = default;

    // Stores the store, capacity, section and key prefix; the entry list
    // becomes `capacity` empty texts and the list empty.
    void Bind(CConfigFile* store, int32_t capacity, const std::string& section, const std::string& keyPrefix);
    // Reads the keys 0..capacity-1 in order, keeping those that name an
    // existing file or folder and are not yet in the list. Needs Bind.
    bool Load();
    // Writes entries 0..count-1 under their keys; keys beyond are left alone.
    bool Save() const;
    // Puts the path in front: a new path goes to entry 0 (the oldest falls
    // off a full list) and gives true; a path already listed moves to the
    // front and gives false; the empty path changes nothing (false).
    bool Add(const std::string& path);
    // Moves entry `index` to the front; false outside 0..count-1.
    bool MoveToFront(int32_t index);
    // Takes entry `index` off the list; false outside 0..count-1.
    bool Remove(int32_t index);
    bool Contains(const std::string& path) const;
    // A copy of entry `index`; the caller keeps to 0..count-1.
    std::string GetItem(int32_t index) const { return entries[index]; }
    int32_t GetCount() const { return count; }
    int32_t GetCapacity() const { return capacity; }

private:
    CConfigFile* config = nullptr;
    int32_t capacity = 0;
    std::string section;
    std::string key;
    std::vector<std::string> entries;
    int32_t count = 0;
};

// The access-key prefix of recent-menu entry `index` (0-based): "&1  " to
// "&9  ", then "&0  ", "&q  ", "&w  ", "&e  ", "&r  ", "&t  ", "&y  ". An
// index beyond those gives "".
std::string RecentItemPrefix(int index);

}  // namespace vorn
