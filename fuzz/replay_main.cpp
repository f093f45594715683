// Without libFuzzer: runs the fuzz target named first on the command line
// once over every file of the folders or files named after it (the seed
// corpus and the inputs that once failed), so every test run reads them
// again. Without a known target name it lists the targets and exits 2.
#include <cstdint>
#include <cstdio>
#include <dirent.h>
#include <fstream>
#include <iterator>
#include <string>
#include <sys/stat.h>
#include <vector>

#include "fuzz_target.h"

namespace {

int RunFile(vorn::FuzzTarget target, const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in) return 1;
    const std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    target(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
    return 0;
}

}  // namespace

int main(int argc, char** argv)
{
    const auto& targets = vorn::FuzzTargets();
    const auto target = argc > 1 ? targets.find(argv[1]) : targets.end();
    if (target == targets.end()) {
        std::fprintf(stderr, "usage: %s <target> <corpus folder or file>...\ntargets:", argv[0]);
        for (const auto& [name, run] : targets) std::fprintf(stderr, " %s", name.c_str());
        std::fprintf(stderr, "\n");
        return 2;
    }
    int files = 0;
    for (int i = 2; i < argc; ++i) {
        struct stat st;
        if (stat(argv[i], &st) != 0) return 1;
        if (!S_ISDIR(st.st_mode)) {
            files += RunFile(target->second, argv[i]) == 0;
            continue;
        }
        DIR* dir = opendir(argv[i]);
        while (dirent* e = dir ? readdir(dir) : nullptr) {
            const std::string name = e->d_name;
            if (name != "." && name != "..") files += RunFile(target->second, std::string(argv[i]) + "/" + name) == 0;
        }
        if (dir) closedir(dir);
    }
    std::printf("%d inputs replayed\n", files);
    return files > 0 ? 0 : 1;
}
