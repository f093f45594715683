/*
 * Supplies the caption for new layers through a replaceable function, asked afresh on each call.
 */
#include "document/layer_caption.h"

namespace vorn {

namespace {
TLayerCaptionProc installedCaption = nullptr;
}

void InstallLayerCaption(TLayerCaptionProc caption) { installedCaption = caption; }

const char* LayerCaption() { return installedCaption ? installedCaption() : "Layer"; }

}  // namespace vorn
