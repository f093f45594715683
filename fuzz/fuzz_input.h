#pragma once
// The readers under fuzzing take paths, so each input is written to one
// file of the process's own in memory-backed storage and read from there.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include <unistd.h>

#include "platform/memory_status.h"

namespace vorn {

// The memory a reader may take for what an input declares: the harness runs
// under a memory limit of its own, well below what the machine has.
constexpr uint64_t kFuzzMemoryCeiling = uint64_t{1} << 30;
[[maybe_unused]] static const bool kFuzzMemoryCeilingSet = (SetMemoryCeiling(kFuzzMemoryCeiling), true);

// The files a harness wrote, removed when the process ends: memory-backed
// storage would otherwise keep every run's inputs, and their memory, until
// the machine restarts. (An input that crashed the process stays.)
class CFuzzFiles {
public:
    ~CFuzzFiles()
    {
        for (const std::string& path : paths_) std::remove(path.c_str());
    }
    // Notes a file to remove at the end.
    void Add(const std::string& path)
    {
        if (std::find(paths_.begin(), paths_.end(), path) == paths_.end()) paths_.push_back(path);
    }

private:
    std::vector<std::string> paths_;
};

inline CFuzzFiles& FuzzFiles()
{
    static CFuzzFiles files;
    return files;
}

// Writes the bytes as the whole file at the path.
inline void FuzzWriteFile(const std::string& path, const uint8_t* data, size_t size)
{
    FuzzFiles().Add(path);
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (f) {
        if (size) std::fwrite(data, 1, size, f);
        std::fclose(f);
    }
}

// The input as a file; the same path for every input of the process and
// extension.
inline const std::string& FuzzInputPath(const char* extension, const uint8_t* data, size_t size)
{
    static std::string path;
    const std::string dir = access("/dev/shm", W_OK) == 0 ? "/dev/shm/" : "/tmp/";
    path = dir + "vorn_fuzz_" + std::to_string(getpid()) + extension;
    FuzzWriteFile(path, data, size);
    return path;
}

// The extensions of the files a person opens, picked by an input's first
// byte (modulo their count) in the targets of the open paths.
constexpr const char* kFuzzOpenExtensions[] = {".kep", ".kel", ".kelmob", ".psd", ".png",
                                               ".bmp", ".jpg", ".tga", ".tif", ".rvl"};

// The rest of such an input as the file of that extension; the path to
// open. A ".kel" pair takes four bytes (little-endian) as the length of its
// XML part and the rest as its binary part.
inline std::string FuzzOpenPath(const uint8_t* data, size_t size)
{
    const std::string extension = kFuzzOpenExtensions[data[0] % (sizeof kFuzzOpenExtensions / sizeof(const char*))];
    ++data;
    --size;
    if (extension != ".kel") return FuzzInputPath(extension.c_str(), data, size);
    size_t xmlLength = 0;
    if (size >= 4) {
        xmlLength = data[0] | data[1] << 8 | data[2] << 16 | static_cast<size_t>(data[3]) << 24;
        data += 4;
        size -= 4;
    }
    xmlLength = xmlLength < size ? xmlLength : size;
    const std::string bin = FuzzInputPath(".kelbin", data + xmlLength, size - xmlLength);
    const std::string path = bin.substr(0, bin.size() - 3);
    FuzzWriteFile(path, data, xmlLength);
    return path;
}

}  // namespace vorn
