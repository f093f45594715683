/*
 * Keeps the one host pointer the filter dialogs share, without taking ownership of it.
 */
#include "filters/gui/filter_host.h"

namespace vorn {

namespace {
IFilterHost* installedHost = nullptr;
}  // namespace

IFilterHost* GetFilterHost()
{
    return installedHost;
}

void SetFilterHost(IFilterHost* host)
{
    installedHost = host;
}

}  // namespace vorn
