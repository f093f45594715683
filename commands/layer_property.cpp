/*
 * Ends a property edit in a fixed order: the step takes the properties from `before`, the layer
 * takes `after`, and the halftone screen is rebuilt last, if at all.
 */
#include "commands/layer_property.h"

#include "commands/edit_change.h"
#include "document/manga_engine.h"
#include "document/undo_history.h"

namespace vorn {

namespace {

bool SameScreen(const TMangaLayerProp& a, const TMangaLayerProp& b)
{
    return a.halftoneType == b.halftoneType && a.halftoneLine == b.halftoneLine;
}

}  // namespace

uint32_t CommitLayerProperties(CMangaEngine& document, CMangaUndo* undo, int index, const TMangaLayerProp& before,
                               TMangaLayerProp after, const char* label)
{
    CMangaLayer* layer = document.GetLayer(index);
    if (!layer) return kChangeNone;
    if (undo) undo->PushLayerProp(index, before, label);
    // Must be worked out before layer->prop is overwritten. With 60 lines in `before`, 80
    // previewed and 60 in `after`, only the second test sees that the screen has to go back.
    const bool rescreen = !SameScreen(after, before) || !SameScreen(after, layer->prop);
    const TMangaLayerProp shown = layer->prop;
    layer->prop = after;
    // The screen's fields change only with the screen itself, which only an
    // 8-bit layer has.
    layer->prop.halftoneType = shown.halftoneType;
    layer->prop.halftoneLine = shown.halftoneLine;
    if (rescreen) {
        layer->SetHalftone(after.halftoneType, after.halftoneLine);
        layer->UpdateHalftone();
    }
    document.modified = true;
    return kChangeLayerProps;
}

}  // namespace vorn
