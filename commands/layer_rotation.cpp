#include "commands/layer_rotation.h"

#include <memory>

#include "document/manga_engine.h"
#include "document/manga_layer.h"
#include "document/undo_history.h"

namespace vorn {

bool RotateActiveLayer(CMangaEngine& document, CMangaUndo& undo, double angle, bool highQuality,
                       const TProgressProc& progress)
{
    const int index = document.layers.GetCurrentIndex();
    CMangaLayer* layer = document.GetActiveLayer();
    if (angle == 0 || !layer || layer->kind == kLayerVector || layer->prop.locked) return false;
    // The step is recorded only once the turn happened: a turn that fails
    // leaves the layer as it was, and must leave no step behind.
    auto before = std::make_unique<CMangaLayer>();
    if (!before->Assign(*layer, layer->owner) || !layer->Rotate(angle, highQuality, progress)) return false;
    undo.PushLayer(std::move(before), index, "Layer (Rotate)");
    static_cast<void>(document.SnapshotActiveLayer());  // else taken by the next stroke
    document.modified = true;
    return true;
}

}  // namespace vorn
