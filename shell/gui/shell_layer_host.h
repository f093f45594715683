#pragma once

namespace vorn {

// Gives the layer window family its way to the document windows, the main
// window and the shell's dialogs.
void InstallLayerWindowHost();
void RemoveLayerWindowHost();

}  // namespace vorn
