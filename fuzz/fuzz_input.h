#pragma once
// The readers under fuzzing take paths, so each input is written to one
// file of the process's own in memory-backed storage and read from there.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

#include <unistd.h>

namespace vorn {

// The input as a file; the same path for every input of the process.
inline const std::string& FuzzInputPath(const char* extension, const uint8_t* data, size_t size)
{
    static std::string path;
    const std::string dir = access("/dev/shm", W_OK) == 0 ? "/dev/shm/" : "/tmp/";
    path = dir + "vorn_fuzz_" + std::to_string(getpid()) + extension;
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (f) {
        if (size) std::fwrite(data, 1, size, f);
        std::fclose(f);
    }
    return path;
}

}  // namespace vorn
