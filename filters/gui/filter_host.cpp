#include "filters/gui/filter_host.h"

namespace vorn {

namespace {
CFilterHost* installedHost = nullptr;
}  // namespace

CFilterHost* GetFilterHost()
{
    return installedHost;
}

void SetFilterHost(CFilterHost* host)
{
    installedHost = host;
}

}  // namespace vorn
