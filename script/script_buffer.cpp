/*
 * Turns the integer handles of scripts into scratch slots or document layers and records which
 * layers a run reached. The image getters share one template, which indexes a slot array for
 * handles from 0 up and sends negative ones to the layer lookup. Resetting also drops the document
 * pointer, so the document has to be set afterwards.
 */
#include "script/script_buffer.h"

#include <algorithm>

#include "document/manga_engine.h"

namespace vorn {

CMangaScriptBuffer::CMangaScriptBuffer()
    : slots32(new CImageTile32[kSlots]), slots8(new CImageTile8[kSlots]), slots1(new CImageTile1[kSlots])
{
    // A run reaches no more layers than a document holds, so resolving a
    // handle never allocates.
    touchedLayers.reserve(kMaxLayers);
    Reset();
}

CMangaScriptBuffer::~CMangaScriptBuffer() = default;

void CMangaScriptBuffer::Reset()
{
    // Each slot goes back to one pixel; a slot that cannot have even that
    // is left 0 x 0, which every script function accepts.
    size_t held = 0;
    for (int i = 0; i < kSlots; ++i) {
        static_cast<void>(slots32[i].Resize(1, 1));
        static_cast<void>(slots8[i].Resize(1, 1));
        static_cast<void>(slots1[i].Resize(1, 1));
        held += CSlotMemory::BytesOf(slots32[i]) + CSlotMemory::BytesOf(slots8[i]) + CSlotMemory::BytesOf(slots1[i]);
        touched[i] = false;
        touchedAt[i] = nullptr;
    }
    touchedLayers.clear();
    memory.Restart(held);
    engine = nullptr;
    blt32 = TBltDesc();
    blt8 = TBltDesc8();
    terminate = false;
    antialias = true;
    rotation = 0;
    // Clearing alone keeps the capacity; the second call asks for the memory back.
    vertices.points.clear();
    vertices.points.shrink_to_fit();
}

CMangaLayer* CMangaScriptBuffer::ResolveLayer(int32_t handle)
{
    // The handle must be negative here: -1 gives 0, -3 gives 2, and the lowest integer cannot
    // overflow as it would when negated.
    const int32_t index = ~handle;
    if (!engine || index >= engine->layers.count) return nullptr;
    CMangaLayer* layer = engine->GetLayer(index);
    // A layer already recorded at this index needs no search. After a reorder the pointer differs,
    // and the new layer is recorded too.
    if (!layer || touchedAt[index] == layer) return layer;
    touched[index] = true;
    touchedAt[index] = layer;
    // A layer that moved to another index is already in the list and must not enter it twice.
    if (std::find(touchedLayers.begin(), touchedLayers.end(), layer) == touchedLayers.end())
        touchedLayers.push_back(layer);
    return layer;
}

template <class TImage>
TImage* CMangaScriptBuffer::Resolve(int32_t handle, std::unique_ptr<TImage[]>& slots, TImage CMangaLayer::*member)
{
    if (handle >= kSlots) return nullptr;
    if (handle >= 0) return &slots[handle];
    CMangaLayer* layer = ResolveLayer(handle);
    return layer ? &(layer->*member) : nullptr;
}

CImageTile32* CMangaScriptBuffer::GetImage32(int32_t handle)
{
    return Resolve(handle, slots32, &CMangaLayer::image32);
}
CImageTile8* CMangaScriptBuffer::GetImage8(int32_t handle)
{
    return Resolve(handle, slots8, &CMangaLayer::image8);
}
CImageTile1* CMangaScriptBuffer::GetImage1(int32_t handle)
{
    return Resolve(handle, slots1, &CMangaLayer::image1);
}

bool CMangaScriptBuffer::IsLayerTouched(int32_t index) const
{
    return engine && index >= 0 && index < engine->layers.count && index < kSlots && touched[index];
}

CMangaScriptBuffer& GetScriptBuffer()
{
    static CMangaScriptBuffer buffer;
    return buffer;
}

}  // namespace vorn
