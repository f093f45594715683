#pragma once
// The set-up of a benchmark cannot go on without its images: one that finds
// no memory for them ends the program with a message rather than timing
// work on empty images.
#include <cstdio>
#include <cstdlib>

namespace vorn {

inline void BenchRequire(bool made, const char* what = "an image of the set-up")
{
    if (made) return;
    std::fprintf(stderr, "benchmark: no memory for %s\n", what);
    std::abort();
}

}  // namespace vorn
