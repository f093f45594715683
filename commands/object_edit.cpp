/*
 * Applies an edit worked out by the caller to one vector object, named by layer and object index.
 * Each command looks the object up and gives up with kChangeNone if it is not there, then records
 * a step if there is a history and marks the document modified. The two drag commands only open
 * the step; the caller then changes the object itself.
 */
#include "commands/object_edit.h"

#include "commands/edit_change.h"
#include "document/manga_engine.h"
#include "document/undo_history.h"

namespace vorn {

namespace {

CMangaLayer* EditedVectorLayer(CMangaEngine& document, int layerIndex)
{
    CMangaLayer* layer = document.GetLayer(layerIndex);
    return layer && layer->kind == kLayerVector ? layer : nullptr;
}

CMangaVector* EditedObject(CMangaEngine& document, int layerIndex, int objectIndex)
{
    CMangaLayer* layer = EditedVectorLayer(document, layerIndex);
    return layer ? layer->objects.Get(objectIndex) : nullptr;
}

}  // namespace

uint32_t EditVectorObject(CMangaEngine& document, CMangaUndo* undo, int layerIndex, int objectIndex,
                          const std::string& label, const std::function<void(CMangaVector&)>& change)
{
    CMangaVector* object = EditedObject(document, layerIndex, objectIndex);
    if (!object) return kChangeNone;
    // Pushed before `change` runs, as the step must hold the object unedited. Without a history
    // the edit still goes ahead.
    if (undo) undo->PushVectorChange(*object, layerIndex, objectIndex, label);
    change(*object);
    document.modified = true;
    return kChangeObjects;
}

uint32_t EditVectorObjectProp(CMangaEngine& document, CMangaUndo* undo, int layerIndex, int objectIndex,
                              const TMangaVectorProp& before, const std::string& label,
                              const std::function<void(CMangaVector&)>& change)
{
    CMangaVector* object = EditedObject(document, layerIndex, objectIndex);
    if (!object) return kChangeNone;
    // The dialog has already altered the live object, so the step is made from the caller's
    // `before`; pushing the object would record the new values as the old ones.
    if (undo) undo->PushVectorProp(before, layerIndex, objectIndex, label);
    change(*object);
    document.modified = true;
    return kChangeObjects;
}

uint32_t BeginVectorObjectDrag(CMangaEngine& document, CMangaUndo* undo, int layerIndex, int objectIndex,
                               const std::string& label)
{
    return EditVectorObject(document, undo, layerIndex, objectIndex, label, [](CMangaVector&) {});
}

uint32_t BeginFillPointDrag(CMangaEngine& document, CMangaUndo* undo, int layerIndex, int objectIndex,
                            const std::string& label)
{
    CMangaVector* object = EditedObject(document, layerIndex, objectIndex);
    if (!object) return kChangeNone;
    if (undo) undo->PushFiller(*object, layerIndex, objectIndex, label);
    document.modified = true;
    return kChangeFills;
}

}  // namespace vorn
