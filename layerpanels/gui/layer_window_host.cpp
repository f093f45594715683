#include "layerpanels/gui/layer_window_host.h"

namespace vorn {

TLayerWindowHost& LayerWindowHost()
{
    static TLayerWindowHost host;
    return host;
}

}  // namespace vorn
