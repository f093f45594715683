#include "document/object_copies.h"

#include <memory>

#include "document/manga_engine.h"

namespace vorn {

namespace {

CMangaVector* ObjectAt(const CMangaEngine& document, const TObjectCopy& copy)
{
    const CMangaLayer* layer = document.layers.Get(copy.layer);
    return layer && layer->kind == kLayerVector ? layer->objects.Get(copy.index) : nullptr;
}

// Appends a copy of `object` bound to `document`, placed at `layer` and
// `index`; false when memory ran out.
bool AppendCopy(const CMangaVector& object, const TCanvasInfo* document, int32_t layer, int32_t index,
                std::vector<TObjectCopy>& out)
{
    auto copy = std::make_unique<CMangaVector>();
    if (!copy->Assign(object, document)) return false;
    out.push_back(TObjectCopy{layer, index, std::move(copy)});
    return true;
}

// What the person sets on an object without an undo step of its own (shown
// or hidden, a fill entry on or off) stays as it is now when a step puts the
// object's content back: `now` gets it from `was`.
void KeepUnrecordedState(const CMangaVector& was, CMangaVector& now)
{
    now.prop.visible = was.prop.visible;
    auto& entries = now.filler.entries;
    const auto& before = was.filler.entries;
    if (entries.count != before.count) return;
    for (int32_t i = 0; i < entries.count; ++i) entries.Get(i)->enabled = before.Get(i)->enabled;
}

}  // namespace

bool CopyObjects(const CMangaLayer& layer, int32_t layerIndex, const std::vector<int32_t>* indices,
                 std::vector<TObjectCopy>& out)
{
    if (layer.kind != kLayerVector) return true;
    auto copy = [&](int32_t index) {
        const CMangaVector* object = layer.objects.Get(index);
        return !object || AppendCopy(*object, object->document, layerIndex, index, out);
    };
    if (indices) {
        for (int32_t index : *indices)
            if (!copy(index)) return false;
        return true;
    }
    for (int32_t index = 0; index < layer.objects.count; ++index)
        if (!copy(index)) return false;
    return true;
}

bool CopySelectedObjects(const CMangaLayer& layer, int32_t layerIndex, std::vector<TObjectCopy>& out)
{
    std::vector<int32_t> selected;
    for (int32_t i = 0; i < layer.objects.count; ++i)
        if (layer.objects.IsSelected(i)) selected.push_back(i);
    return CopyObjects(layer, layerIndex, &selected, out);
}

bool CopyEveryObject(const CMangaEngine& document, std::vector<TObjectCopy>& out)
{
    for (int32_t i = 0; i < document.layers.count; ++i)
        if (!CopyObjects(*document.layers.Get(i), i, nullptr, out)) return false;
    return true;
}

bool CopyObjectCopies(const std::vector<TObjectCopy>& copies, const CMangaEngine& document,
                      std::vector<TObjectCopy>& out)
{
    for (const TObjectCopy& copy : copies)
        if (!AppendCopy(*copy.object, &document, copy.layer, copy.index, out)) return false;
    return true;
}

bool FitsObjectCopies(const std::vector<TObjectCopy>& copies, const CMangaEngine& document)
{
    for (const TObjectCopy& copy : copies)
        if (!copy.object || !ObjectAt(document, copy)) return false;
    return true;
}

void SwapObjectCopies(std::vector<TObjectCopy>& copies, CMangaEngine& document)
{
    for (TObjectCopy& copy : copies) {
        CMangaVector& object = *ObjectAt(document, copy);
        object.SwapContent(*copy.object);
        KeepUnrecordedState(*copy.object, object);
    }
}

}  // namespace vorn
