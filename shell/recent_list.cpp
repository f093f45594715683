/*
 * Keeps a most-recent-first list of paths in a vector sized once by Bind, with count marking how
 * many leading slots are in use. Bind must come first, then Load fills the list from the settings
 * store and Save writes it back. Add, MoveToFront and Remove shift entries within the vector, so
 * the used slots stay contiguous.
 */
#include "shell/recent_list.h"

#include "foundation/config_file.h"
#include "platform/file_status.h"

namespace vorn {

void CMRU::Bind(CConfigFile* store, int32_t cap, const std::string& sectionName, const std::string& keyPrefix)
{
    config = store;
    // A negative capacity would turn into a huge size in the assign below.
    capacity = cap > 0 ? cap : 0;
    section = sectionName;
    key = keyPrefix;
    entries.assign(static_cast<size_t>(capacity), std::string());
    count = 0;
}

bool CMRU::Load()
{
    if (!config) return true;
    // Relies on count being 0, as Bind leaves it. Then count never passes i, so clearing
    // entries[i] cannot wipe a path already kept.
    for (int32_t i = 0; i < capacity; ++i) {
        entries[i].clear();
        std::string path;
        if (!config->GetString(section, key + std::to_string(i), path)) continue;
        if (path.empty() || !PathExists(path) || Contains(path)) continue;
        // Kept paths close up over skipped keys: if key 1 names a missing file, the path of key 2
        // lands in entry 1.
        entries[count++] = path;
    }
    return true;
}

bool CMRU::Save() const
{
    if (!config) return true;
    for (int32_t i = 0; i < count; ++i) config->SetString(section, key + std::to_string(i), entries[i]);
    return true;
}

bool CMRU::Add(const std::string& path)
{
    if (path.empty() || capacity == 0) return false;
    for (int32_t i = 0; i < count; ++i) {
        if (entries[i] == path) {
            MoveToFront(i);
            return false;
        }
    }
    // The last slot to be written: the first free one, or on a full list the oldest entry's. With
    // capacity 4 and 4 entries n is 3, so the oldest is overwritten.
    const int32_t n = count < capacity ? count : capacity - 1;
    // Runs from the back so that each entry is copied before its slot is overwritten.
    for (int32_t i = n; i > 0; --i) entries[i] = entries[i - 1];
    entries[0] = path;
    if (count < capacity) ++count;
    return true;
}

bool CMRU::MoveToFront(int32_t index)
{
    if (index < 0 || index >= count) return false;
    // The shift below overwrites this slot, so the text is saved first.
    std::string kept = entries[index];
    for (int32_t i = index; i > 0; --i) entries[i] = entries[i - 1];
    entries[0] = kept;
    return true;
}

bool CMRU::Remove(int32_t index)
{
    if (index < 0 || index >= count) return false;
    for (int32_t i = index; i + 1 < count; ++i) entries[i] = entries[i + 1];
    entries[--count].clear();
    return true;
}

bool CMRU::Contains(const std::string& path) const
{
    for (int32_t i = 0; i < count; ++i) {
        if (entries[i] == path) return true;
    }
    return false;
}

std::string RecentItemPrefix(int index)
{
    // The access keys of the sixteen entries: the digits from 1, then the top
    // row of letters, so every entry can be picked from the keyboard.
    static const char kKeys[] = "1234567890qwerty";
    // The size less one leaves out the terminating zero, so indexes 0 to 15 are valid.
    if (index < 0 || index >= static_cast<int>(sizeof(kKeys) - 1)) return std::string();
    return std::string("&") + kKeys[index] + "  ";
}

}  // namespace vorn
