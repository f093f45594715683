/*
 * Reports a broken promise on stderr, flushing first because abort need not flush streams.
 */
#include "foundation/debug_assert.h"

#include <cstdio>
#include <cstdlib>

namespace vorn {

void AssertionFailed(const char* condition, const char* file, int line)
{
    std::fprintf(stderr, "%s:%d: assertion failed: %s\n", file, line, condition);
    std::fflush(stderr);
    std::abort();
}

}  // namespace vorn
