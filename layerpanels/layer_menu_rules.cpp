/*
 * Works out menu states that start with everything off and are switched on only for a usable
 * active layer. The three functions share one gate, ActiveLayerOf, and return the untouched state
 * when it gives null. They treat a lock differently: the layer menu keeps add and copy, while the
 * other two stop at once.
 */
#include "layerpanels/layer_menu_rules.h"

#include "document/manga_engine.h"

namespace vorn {

namespace {

const CMangaLayer* ActiveLayerOf(const CMangaEngine* document, bool editsWait)
{
    // Waiting edits are treated like a missing layer, so callers need only one test.
    return document && !editsWait ? document->GetActiveLayer() : nullptr;
}

// Segments of the active selection's outline; 0 when nothing is selected.
size_t SelectionSegments(const CMangaEngine& document)
{
    const CMangaSelect* selection = document.GetActiveSelection();
    return selection ? selection->ants.segments.size() : 0;
}

}  // namespace

TLayerMenuState LayerMenuState(const CMangaEngine* document, bool editsWait)
{
    TLayerMenuState s;
    const CMangaLayer* layer = ActiveLayerOf(document, editsWait);
    if (!layer) return s;
    s.add = s.copy = true;
    // Requiring two layers means a deletion leaves at least one.
    s.remove = document->layers.count >= 2 && !layer->prop.locked;
    s.property = !layer->prop.locked;
    s.rasterize = layer->kind == kLayerVector;
    return s;
}

TLayerEditMenuState LayerEditMenuState(const CMangaEngine* document, bool editsWait)
{
    TLayerEditMenuState s;
    const CMangaLayer* layer = ActiveLayerOf(document, editsWait);
    if (!layer || layer->prop.locked) return s;
    const size_t segments = SelectionSegments(*document);
    const CMangaSelect* selection = document->GetActiveSelection();
    // A shape selection without outline segments does not count as free-form. Other selection
    // states leave rotate on, though any outline turns resize off.
    const bool freeForm = selection && selection->state == kSelectShape && segments > 0;
    s.combine = document->CanCombineDown();
    s.resize = segments == 0;
    s.rotate = layer->kind != kLayerVector && !freeForm;
    s.extend = s.shrink = (layer->kind == kLayer1 || layer->kind == kLayer8) && segments == 0;
    return s;
}

TLayerConvertMenuState LayerConvertMenuState(const CMangaEngine* document, bool editsWait)
{
    TLayerConvertMenuState s;
    const CMangaLayer* layer = ActiveLayerOf(document, editsWait);
    if (!layer || layer->prop.locked) return s;
    // The layer's own depth stays off, and a vector layer reaches the default with nothing
    // enabled.
    switch (layer->kind) {
    case kLayer1: s.to8 = s.to32 = true; break;
    case kLayer8: s.to1 = s.to32 = true; break;
    case kLayer32: s.to1 = s.to8 = s.opaque = s.line = true; break;
    default: break;
    }
    return s;
}

}  // namespace vorn
