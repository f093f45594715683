/*
 * Brings derived data back in step after pixels, a mask or vector objects were edited. The layer
 * paths refresh what the layer derives and then invalidate the canvas, by rectangle where one is
 * given and whole otherwise; the selection paths refresh the mask's caches and invalidate nothing
 * here. Every path leaves the document modified and the layer or selection marked changed, so
 * callers write their data first and notify afterwards.
 */
#include "document/notify.h"

#include "document/layer_image.h"
#include "document/manga_engine.h"
#include "document/document_client.h"

namespace vorn {

namespace {

void NotifyVector(CMangaEngine* document, CMangaLayer* layer, CMangaVector* object, bool rerenderPreview)
{
    // Clients receive the document's current index, not one derived from `layer`, so `layer` is
    // expected to be the current one.
    const int active = document->layers.GetCurrentIndex();
    document->TellClients([&](CDocumentClient& v) { v.VectorLayersNeedRender(active); });
    if (object) {
        object->RedrawThumbnail();
    }
    layer->MarkChanged();
    if (rerenderPreview) layer->UpdateVectorImage();
    document->InvalidateAll();
    document->modified = true;
}

}  // namespace

void NotifyLayerRectChanged(CMangaEngine* document, CMangaLayer* layer, int x, int y, int w, int h)
{
    // Both refreshes take layer pixels; only the invalidation needs canvas pixels, so x 10 on a
    // layer offset by 30 sums to 40.
    layer->UpdateRect(x, y, w, h);
    document->RefreshPreEditRect(x, y, w, h);
    // In 64 bits: a damaged document's offset may lie near the integer limit.
    const int cx = BlitPosition(int64_t{x} + layer->prop.ofsx), cy = BlitPosition(int64_t{y} + layer->prop.ofsy);
    document->InvalidateRect(cx, cy, w, h);
    document->modified = true;
    layer->MarkChanged();
}

void NotifyLayerChanged(CMangaEngine* document, CMangaLayer* layer)
{
    layer->ResizeThumbnail();
    layer->ClearThumbnails();
    // What cannot be had now the next stroke takes (ReadyForStroke).
    document->DeferPreEdit();
    static_cast<void>(document->PrepareActiveCaches());
    layer->Update();
    document->InvalidateAll();
    document->modified = true;
    layer->MarkChanged();
}

void NotifyLayerCleared(CMangaEngine* document, CMangaLayer* layer)
{
    layer->ClearCaches();
    static_cast<void>(document->SnapshotActiveLayer());  // else taken by the next stroke
    document->InvalidateAll();
    document->modified = true;
    layer->MarkChanged();
}

void NotifySelectionRectChanged(CMangaEngine* document, CMangaSelect* selection, int x, int y, int w, int h)
{
    selection->UpdateCachesRect(x, y, w, h);
    document->modified = true;
    selection->MarkChanged();
}

void CMangaCore::NotifySelectionChanged(CMangaSelect* selection, int x, int y, int w, int h)
{
    // Goes through RebuildCachesRect, where NotifySelectionRectChanged uses UpdateCachesRect; the
    // marks set are the same.
    selection->RebuildCachesRect(x, y, w, h);
    modified = true;
    selection->MarkChanged();
}

void NotifySelectionCleared(CMangaEngine* document, CMangaSelect* selection)
{
    selection->ClearCaches();
    document->modified = true;
    selection->MarkChanged();
}

void NotifySelectionFilled(CMangaEngine* document, CMangaSelect* selection)
{
    selection->FillCaches();
    document->modified = true;
    selection->MarkChanged();
}

void NotifyVectorLayerChanged(CMangaEngine* document, CMangaLayer* layer, CMangaVector* object)
{
    // A null `object` skips only its thumbnail redraw; the layer and views are still refreshed.
    NotifyVector(document, layer, object, true);
}

void NotifyVectorObjectAdded(CMangaEngine* document, CMangaLayer* layer, CMangaVector* object)
{
    NotifyVector(document, layer, object, false);
}

}  // namespace vorn
