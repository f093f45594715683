#pragma once
// Folders for the files the benchmarks write, under /tmp: each is removed
// with everything in it when the program ends.
#include <ftw.h>
#include <stdlib.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace vorn {

inline std::vector<std::string>& BenchFolders()
{
    static std::vector<std::string> folders;
    return folders;
}

inline void RemoveBenchFolders()
{
    const auto remove = [](const char* path, const struct stat*, int, FTW*) { return std::remove(path); };
    for (const std::string& folder : BenchFolders()) nftw(folder.c_str(), remove, 16, FTW_DEPTH | FTW_PHYS);
}

// A new empty folder, its path ending in "/"; "/tmp/" itself, and nothing
// to remove, when none can be made.
inline std::string MakeBenchFolder()
{
    char pattern[] = "/tmp/vorn_bench_XXXXXX";
    if (!mkdtemp(pattern)) return "/tmp/";
    // The list must exist before the handler is registered: statics are
    // destroyed in reverse order of registration, after the handler runs.
    static const bool removedAtExit = [] {
        BenchFolders();
        return std::atexit(RemoveBenchFolders) == 0;
    }();
    (void)removedAtExit;
    BenchFolders().push_back(pattern);
    return std::string(pattern) + "/";
}

}  // namespace vorn
