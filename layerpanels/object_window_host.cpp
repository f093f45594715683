#include "layerpanels/object_window_host.h"

namespace vorn {

namespace {
CObjectWindowHost* installedHost = nullptr;
}  // namespace

CObjectWindowHost* GetObjectWindowHost()
{
    return installedHost;
}

void SetObjectWindowHost(CObjectWindowHost* host)
{
    installedHost = host;
}

}  // namespace vorn
