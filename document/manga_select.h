#pragma once
#include <cstdint>

#include "document/ants.h"
#include "foundation/manga_mipmap.h"
#include "foundation/image8.h"
#include "foundation/image_tile.h"
#include "foundation/progress.h"
#include "foundation/rect.h"

namespace vorn {

class CMangaEngine;

// What the mask of a selection holds.
enum : uint8_t { kSelectNone = 0, kSelectRect = 1, kSelectShape = 2, kSelectAll = 3 };

// One selection of a document: an 8-bit mask of selected amounts over the
// canvas (0 none, 255 full) with its reduced levels, a small preview and the
// marching-ants outline. A selection is present exactly when its outline has
// at least one segment.
class CMangaSelect {
public:
    CMangaEngine* owner = nullptr;
    CImageTile8 mask;
    CMangaMipmap8 mipmap;
    CImage8 preview;      // the mask fitted into 50 x 50
    CAnts ants;
    uint8_t state = kSelectNone;
    bool changed = false;
    uint32_t changedTime = 0;

    CMangaSelect();
    CMangaSelect(const CMangaSelect&) = delete;
    CMangaSelect& operator=(const CMangaSelect&) = delete;

    // Makes this a copy of `other`; false when memory for a copied image ran
    // out (the copy is then incomplete and only fit to be thrown away).
    [[nodiscard]] bool Assign(const CMangaSelect& other);
    bool IsPresent() const { return !ants.segments.empty(); }

    // Cache maintenance after the mask was written.
    void UpdateCachesRect(int x, int y, int w, int h);
    void RebuildCachesRect(int x, int y, int w, int h);
    void ClearCaches();
    void FillCaches();
    void UpdateCaches();
    void UpdatePreviewRect(int x, int y, int w, int h);
    void UpdatePreview();
    void ResizePreview();
    void ClearPreview();

    // Whole-selection operations.
    void Clear();
    // The mask scaled to, or cut to, a new canvas; false when memory ran out
    // (the mask is then incomplete, for the caller to restore from a copy).
    // A canvas grown past the old one turns a whole-canvas kind into a shape.
    [[nodiscard]] bool ResizeScaled(int width, int height, const TProgressProc& progress);
    [[nodiscard]] bool ResizeCanvas(const NRECT& rect);

    void MarkChanged();
    bool IsChanged() const { return changed; }
    void SetChanged(bool flag) { changed = flag; }
    int64_t GetMemorySize() const;
};

}  // namespace vorn
