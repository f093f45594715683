/*
 * Keeps one host pointer for the whole program: SetProgramHost replaces it, and ProgramHost falls
 * back to a static default while it is null.
 */
#include "view/program_host.h"

#include "vector/font_list.h"

namespace vorn {

namespace {

IProgramHost* installed = nullptr;

}  // namespace

const CFontList& IProgramHost::FontList()
{
    static const CFontList none;
    return none;
}

IProgramHost& ProgramHost()
{
    static IProgramHost withoutWindows;
    return installed ? *installed : withoutWindows;
}

void SetProgramHost(IProgramHost* host)
{
    installed = host;
}

}  // namespace vorn
