#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "document/manga_layer.h"
#include "foundation/blit_desc.h"
#include "foundation/image_tile.h"
#include "foundation/shape.h"
#include "script/slot_memory.h"

namespace vorn {

class CMangaEngine;

// The one state behind the script functions of a run. Scripts never hold
// pointers: an image is an integer handle, 0..1023 a scratch slot of the
// depth the function works on, -(n + 1) layer n of the run's document. The
// host points the buffer at the document when a run starts and resets it
// when the run ends, so nothing of a run but its effects survives it.
class CMangaScriptBuffer {
public:
    static constexpr int kSlots = 1024;

    CMangaScriptBuffer();
    ~CMangaScriptBuffer();
    CMangaScriptBuffer(const CMangaScriptBuffer&) = delete;
    CMangaScriptBuffer& operator=(const CMangaScriptBuffer&) = delete;

    // Every slot 1 x 1 and empty, no touched layer, no document, the
    // terminate flag clear, antialias on, rotation 0, no vertices, both blit
    // descriptors copy at full opacity, the slots' memory counted afresh.
    void Reset();

    // The image a handle names, or null: a slot, or a layer of the run's
    // document (which marks the layer touched).
    CImageTile32* GetImage32(int32_t handle);
    CImageTile8* GetImage8(int32_t handle);
    CImageTile1* GetImage1(int32_t handle);
    // Whether the run resolved a handle of layer i of its document.
    bool IsLayerTouched(int32_t index) const;
    // The layers of the run's document that handles resolved, each once.
    // The script may have added or moved layers since, so these, not the
    // indices, name the layers it could have painted.
    const std::vector<CMangaLayer*>& TouchedLayers() const { return touchedLayers; }
    // Whether an image is one of the scratch slots (not a layer).
    bool IsSlot(const CImageTile32& image) const { return InSlots(image, slots32); }
    bool IsSlot(const CImageTile8& image) const { return InSlots(image, slots8); }
    bool IsSlot(const CImageTile1& image) const { return InSlots(image, slots1); }

    CMangaEngine* engine = nullptr;  // not owned; null without a document at the start
    TBltDesc blt32;
    TBltDesc8 blt8;
    bool terminate = false;
    bool antialias = true;
    double rotation = 0;  // radians, for the 32-bit rectangles and ellipses
    CShape vertices;
    // The memory the slots hold; reset with the buffer.
    CSlotMemory memory;

private:
    template <class TImage>
    TImage* Resolve(int32_t handle, std::unique_ptr<TImage[]>& slots, TImage CMangaLayer::*member);
    // The layer a negative handle names, marked touched; null when none.
    CMangaLayer* ResolveLayer(int32_t handle);
    template <class TImage>
    static bool InSlots(const TImage& image, const std::unique_ptr<TImage[]>& held)
    {
        return &image >= held.get() && &image < held.get() + kSlots;
    }

    bool touched[kSlots] = {};
    // The layer each index named when it was last resolved.
    CMangaLayer* touchedAt[kSlots] = {};
    std::vector<CMangaLayer*> touchedLayers;
    std::unique_ptr<CImageTile32[]> slots32;
    std::unique_ptr<CImageTile8[]> slots8;
    std::unique_ptr<CImageTile1[]> slots1;
};

// The process's one buffer.
CMangaScriptBuffer& GetScriptBuffer();

}  // namespace vorn
