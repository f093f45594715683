/*
 * Keeps one unowned pointer to the host; setting it replaces the earlier one.
 */
#include "layerpanels/gui/layer_window_host.h"

namespace vorn {

namespace {

ILayerWindowHost* installed = nullptr;

}  // namespace

ILayerWindowHost* GetLayerWindowHost()
{
    return installed;
}

void SetLayerWindowHost(ILayerWindowHost* host)
{
    installed = host;
}

}  // namespace vorn
