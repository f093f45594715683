// Without libFuzzer: runs a fuzz target once over every file of the folders
// or files named on the command line (the seed corpus and the inputs that
// once failed), so every test run reads them again.
#include <cstdint>
#include <cstdio>
#include <dirent.h>
#include <fstream>
#include <iterator>
#include <string>
#include <sys/stat.h>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

namespace {

int RunFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in) return 1;
    const std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    LLVMFuzzerTestOneInput(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
    return 0;
}

}  // namespace

int main(int argc, char** argv)
{
    int files = 0;
    for (int i = 1; i < argc; ++i) {
        struct stat st;
        if (stat(argv[i], &st) != 0) return 1;
        if (!S_ISDIR(st.st_mode)) {
            files += RunFile(argv[i]) == 0;
            continue;
        }
        DIR* dir = opendir(argv[i]);
        while (dirent* e = dir ? readdir(dir) : nullptr) {
            const std::string name = e->d_name;
            if (name != "." && name != "..") files += RunFile(std::string(argv[i]) + "/" + name) == 0;
        }
        if (dir) closedir(dir);
    }
    std::printf("%d inputs replayed\n", files);
    return files > 0 ? 0 : 1;
}
