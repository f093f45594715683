/*
 * Keeps one replaceable text callback and calls it afresh for each request, caching no wording
 * here.
 */
#include "document/no_memory_text.h"

namespace vorn {

namespace {

TNoMemoryTextProc installedText = nullptr;

}  // namespace

void InstallNoMemoryText(TNoMemoryTextProc text)
{
    installedText = text;
}

const char* NoMemoryText()
{
    return installedText ? installedText() : "Not enough memory";
}

}  // namespace vorn
