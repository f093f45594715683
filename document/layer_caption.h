#pragma once

namespace vorn {

// The caption that names new layers (caption + serial). The shell installs
// its interface text, which follows the language switch; until then new
// layers are named "Layer", so the document model runs without the shell.
using TLayerCaptionProc = const char* (*)();

// Installs the caption source; null goes back to "Layer".
void InstallLayerCaption(TLayerCaptionProc caption);
// The caption of the next new layer.
const char* LayerCaption();

}  // namespace vorn
