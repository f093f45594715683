/*
 * Keeps one plain pointer to the host, null until one is set and never deleted here.
 */
#include "layerpanels/object_window_host.h"

namespace vorn {

namespace {
IObjectWindowHost* installedHost = nullptr;
}  // namespace

IObjectWindowHost* GetObjectWindowHost()
{
    return installedHost;
}

void SetObjectWindowHost(IObjectWindowHost* host)
{
    installedHost = host;
}

}  // namespace vorn
