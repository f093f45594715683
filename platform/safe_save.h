#pragma once
#include <cstddef>
#include <string>

namespace vorn {

// Writes the bytes to a new file beside `path`, flushes it to disk and
// renames it over `path`, so the old file stays whole until the new one is
// complete. False, with `path` untouched and no file left behind, when any
// step fails.
bool SaveFileReplacing(const std::string& path, const void* data, size_t size);

}  // namespace vorn
