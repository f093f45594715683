#pragma once
// The ImageMagick peer as every benchmark measures it: one thread, and caps
// large enough that an A4 page stays in memory.
#include <Magick++.h>
#include <stdlib.h>

#include <fstream>
#include <string>

#include "bench_folder.h"

namespace vorn {

// Starts ImageMagick once per process, on one thread. A whole A4 page, and
// the layered file more so, needs a larger pixel cache than the installed
// policy allows (past it the cache goes to disk and a blur takes minutes),
// and a policy file is the only way to raise its caps.
inline void OneThreadForMagick()
{
    static const bool done = [] {
        const std::string folder = MakeBenchFolder();
        std::ofstream(folder + "policy.xml")
            << "<policymap>\n"
               "  <policy domain=\"resource\" name=\"memory\" value=\"3GiB\"/>\n"
               "  <policy domain=\"resource\" name=\"map\" value=\"4GiB\"/>\n"
               "  <policy domain=\"resource\" name=\"disk\" value=\"8GiB\"/>\n"
               "  <policy domain=\"resource\" name=\"area\" value=\"1GP\"/>\n"
               "</policymap>\n";
        setenv("MAGICK_CONFIGURE_PATH", folder.c_str(), 1);
        Magick::InitializeMagick(nullptr);
        Magick::ResourceLimits::thread(1);
        return true;
    }();
    (void)done;
}

}  // namespace vorn
