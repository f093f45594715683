#pragma once
#include <cstdio>
#include <string>

namespace vorn {

// An unnamed read-write file in the folder (its path ending in "/", or ""
// for the current folder), gone when it is closed: working space for a
// writer that must finish one part before it can place another in front of
// it. Being in the folder, it takes its room from the disk that will hold
// the result, not from the system's temporary folder, which is often kept
// in memory. Where the folder's file system has no unnamed files, a named
// one is made there and removed at once. Null when the folder takes no new
// file.
std::FILE* OpenScratchFileIn(const std::string& folder);

}  // namespace vorn
