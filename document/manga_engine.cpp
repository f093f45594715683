/*
 * Builds, copies and exchanges a document's layer stack and selections, and renews the images
 * derived from them. Set-up runs through SetCanvasSize, which sizes the caches; Reset then leaves
 * one selection and no layer, InitDocument adds the first layer, and the InitFrom functions fill
 * it. SetActiveLayer must follow when layers or their pixels are replaced, since it takes the
 * pre-edit copy and sizes the work images to the layer. The flags preEditWhole and preEditDue
 * record the state of that copy, and ReadyForStroke settles it before painting starts.
 */
#include "document/manga_engine.h"

#include <algorithm>
#include <atomic>

#include "document/layer_caption.h"
#include "document/layer_image.h"
#include "vector/manga_vector.h"

namespace vorn {

namespace {

bool g_engineBusy = false;

constexpr uint32_t kOpaqueBlack = 0xFF000000u;
constexpr uint32_t kOpaqueWhite = 0xFFFFFFFFu;

// The whole value is compared, alpha included: 0xFF000001 and 0x80000000 both count as colours,
// and so does any grey.
bool IsBlackOrWhite(uint32_t colour) { return colour == kOpaqueBlack || colour == kOpaqueWhite; }

// Appends an item to a selectable list: a flag first (while the flags are not
// full), then the item, then the selection rule that leaves the new item
// current and the only one selected.
template <class T, int N>
T* AppendItem(class_array2<T, N>& list, int32_t* index)
{
    if (list.flags.count < N) list.flags.AddNew();
    T* item = list.AddNew(index);
    list.ClearSelection();
    list.ValidateSelection();
    return item;
}

// Items and flags are separate lists that AppendItem fills side by side, so they are emptied
// together; flags left behind would no longer pair with the items added next.
template <class T, int N>
void ClearList(class_array2<T, N>& list)
{
    list.Clear();
    list.flags.Clear();
}

uint64_t NewDocumentIdentity()
{
    // Counting starts at 1, so 0 is not handed out, and the atomic gives two documents made on
    // different threads different numbers.
    static std::atomic<uint64_t> next{1};
    return next++;
}

}  // namespace

bool IsEngineBusy() { return g_engineBusy; }

// Returns the value just set, not the one before it, so the result does not tell whether another
// edit was running; ask IsEngineBusy before setting.
bool SetEngineBusy(bool busy)
{
    g_engineBusy = busy;
    return busy;
}

CMangaEngine::CMangaEngine() : identity(NewDocumentIdentity()) {}

CMangaEngine::~CMangaEngine() { ClearCompositeCache(); }

bool CMangaEngine::SetCanvasSize(int w, int h)
{
    // The parameters are clamped in place before use. A caller that needs the real size afterwards
    // must read the members width and height, as Reset does for the selection mask.
    ClampCanvasSize(w, h);
    width = w;
    height = h;
    ClearCompositeCache();
    rowCount = h;
    // The swap with a new vector frees the old rows and leaves h null pointers, one for each
    // canvas row, to match rowCount.
    std::vector<std::unique_ptr<TBpp32[]>>(static_cast<size_t>(h)).swap(rowCache);
    // Every image is sized even after one fails, so none keeps the old size.
    bool sized = compositeCache.Resize(w, h);
    // Resize stands left of && here and below, because the other order would skip the call once
    // sized is false.
    sized = coverageMask.Resize(w, h) && sized;
    sized = coverageMask2.Resize(w, h) && sized;
    sized = workImage32.Resize(w, h) && sized;
    sized = rangeMask.Resize(w, h) && sized;
    sized = preEdit32.Resize(w, h) && sized;
    sized = preEdit8.Resize(w, h) && sized;
    sized = preEdit1.Resize(w, h) && sized;
    // The reduced render starts at a quarter of the canvas: 1000 x 3 gives 250 x 1, as the integer
    // division 3 / 4 would otherwise leave a side of 0.
    return scaledRender->Create(std::max(w / 4, 1), std::max(h / 4, 1)) && sized;
}

bool CMangaEngine::Reset(int w, int h)
{
    bool sized = SetCanvasSize(w, h);
    ClearList(layers);
    ClearList(selections);
    CMangaSelect* selection = AddSelection(nullptr);
    sized = selection->mask.Resize(width, height) && sized;
    sized = selection->mipmap.Resize() && sized;
    selection->ResizePreview();
    selection->ClearPreview();
    return sized;
}

CMangaLayer* CMangaEngine::AppendLayer() { return AppendItem(layers, nullptr); }

CMangaSelect* CMangaEngine::AppendSelection(int32_t* index) { return AppendItem(selections, index); }

CMangaSelect* CMangaEngine::AddSelection(int32_t* index)
{
    // The position goes into a local first, so the caller's index is written only when a selection
    // was made.
    int32_t made = -1;
    CMangaSelect* selection = AppendSelection(&made);
    if (!selection) return nullptr;
    selection->owner = this;
    if (index) *index = made;
    return selection;
}

// The vector size is set for a layer of any kind, while only the raster image of the given kind is
// allocated. A vector layer reaches the default case and starts with sized true, leaving the mip
// levels to decide the result.
bool CMangaEngine::SizeNewLayer(CMangaLayer& layer, uint8_t kind)
{
    layer.owner = this;
    layer.SetVectorSize(width, height);
    layer.kind = kind;
    bool sized = true;
    switch (kind) {
    case kLayer32: sized = layer.image32.Resize(width, height); break;
    case kLayer8: sized = layer.image8.Resize(width, height); break;
    case kLayer1: sized = layer.image1.Resize(width, height); break;
    default: break;
    }
    sized = layer.ResizeMipmapLevels() && sized;
    layer.ResizeThumbnail();
    layer.ClearThumbnails();
    return sized;
}

void CMangaEngine::NameNewLayer(CMangaLayer& layer)
{
    // The serial is raised before use, so after four layers the next gets serial 5 and a name
    // ending in 5. Deleting layers does not lower the counter, which keeps later numbers from
    // repeating.
    layer.serial = ++layerSerial;
    layer.SetName(LayerCaption() + std::to_string(layerSerial));
}

bool CMangaEngine::InitDocument(int w, int h, int kind)
{
    bool sized = Reset(w, h);
    if (CMangaLayer* layer = AppendLayer()) {
        sized = SizeNewLayer(*layer, static_cast<uint8_t>(kind)) && sized;
        NameNewLayer(*layer);
        layer->UpdateHistogram();
    }
    SetActiveLayer(layers.GetCurrentIndex());
    return sized;
}

namespace {

// A one-layer document of an image's size and depth, the image put into the
// layer by `put`, then refreshed and activated. False when memory ran out on
// the way (`put` answers false for that too).
template <class TPut>
bool InitFromLayerImage(CMangaEngine& engine, int width, int height, uint8_t kind, TPut put)
{
    bool made = engine.InitDocument(width, height, kind);
    CMangaLayer* layer = engine.GetActiveLayer();
    // The image is put in even if an earlier allocation failed; the result still reports that
    // failure.
    made = put(*layer) && made;
    layer->ResizeThumbnail();
    layer->Update();
    layer->UpdateHistogram();
    // InitDocument has already activated the layer, but its pre-edit copy was taken before the
    // image was put in. Activating again copies the real pixels and fits the work images to them.
    engine.SetActiveLayer(engine.layers.GetCurrentIndex());
    return made;
}

}  // namespace

bool CMangaEngine::InitFromTiles32(const CImageTile32& image)
{
    return InitFromLayerImage(*this, image.width, image.height, kLayer32,
                              [&](CMangaLayer& layer) { return layer.image32.CopyFrom(image); });
}

bool CMangaEngine::InitFromTiles8(const CImageTile8& image)
{
    return InitFromLayerImage(*this, image.width, image.height, kLayer8,
                              [&](CMangaLayer& layer) { return layer.image8.CopyFrom(image); });
}

bool CMangaEngine::InitFromTiles1(const CImageTile1& image)
{
    return InitFromLayerImage(*this, image.width, image.height, kLayer1,
                              [&](CMangaLayer& layer) { return layer.image1.CopyFrom(image); });
}

bool CMangaEngine::InitFromTiles32(CImageTile32&& image)
{
    // Width and height are passed by value before the lambda runs, so the swap cannot disturb the
    // size the document is made with.
    return InitFromLayerImage(*this, image.width, image.height, kLayer32, [&](CMangaLayer& layer) {
        layer.image32.Swap(image);
        return true;
    });
}

bool CMangaEngine::InitFromTiles8(CImageTile8&& image)
{
    return InitFromLayerImage(*this, image.width, image.height, kLayer8, [&](CMangaLayer& layer) {
        layer.image8.Swap(image);
        return true;
    });
}

bool CMangaEngine::InitFromTiles1(CImageTile1&& image)
{
    return InitFromLayerImage(*this, image.width, image.height, kLayer1, [&](CMangaLayer& layer) {
        layer.image1.Swap(image);
        return true;
    });
}

bool CMangaEngine::InitFromImage32(const CImage32& image)
{
    return InitFromLayerImage(*this, image.width, image.height, kLayer32,
                              [&](CMangaLayer& layer) { return layer.image32.BlendImage(TBltDesc(), 0, 0, image); });
}

bool CMangaEngine::InitFromImage8(const CImage8& image)
{
    return InitFromLayerImage(*this, image.width, image.height, kLayer8,
                              [&](CMangaLayer& layer) { return layer.image8.BlendImage(TBltDesc8(), 0, 0, image); });
}

bool CMangaEngine::InitFromImage1(const CImage1& image)
{
    return InitFromLayerImage(*this, image.width, image.height, kLayer1,
                              [&](CMangaLayer& layer) { return layer.image1.BlendImage(TBltDesc8(), 0, 0, image); });
}

bool CMangaEngine::Assign(const CMangaEngine& source, const TProgressProc& progress)
{
    CopyProperties(source);
    bool copied = SetCanvasSize(source.width, source.height);
    const int L = source.layers.count, S = source.selections.count;
    ClearList(layers);
    // The blank layers are all appended first. If an append or the canvas sizing failed, copied is
    // false and the next loop does not run, which leaves them blank in a copy the caller must
    // discard.
    for (int i = 0; i < L; ++i) copied = AppendLayer() && copied;
    for (int i = 0; i < L && copied; ++i) {
        CMangaLayer& layer = *layers.Get(i);
        const CMangaLayer& from = *source.layers.Get(i);
        // The copy stands for the same document, as undo keeps and gives it
        // back: its objects are the ones the object clipboard names.
        copied = layer.Assign(from, this);
        KeepObjectIdentities(layer, from);
        ReportProgressStep(progress, i, L + S);
    }
    // Appending left the last layer current, so the source's active index is set again here, once
    // the layers hold their content for the pre-edit copy.
    SetActiveLayer(source.layers.GetCurrentIndex());
    ClearList(selections);
    for (int i = 0; i < S; ++i) copied = AppendSelection(nullptr) && copied;
    for (int i = 0; i < S && copied; ++i) {
        CMangaSelect* selection = selections.Get(i);
        const CMangaSelect& from = *source.selections.Get(i);
        copied = selection->Assign(from);
        selection->owner = this;  // the copy belongs to this document, not to the source
        // A fresh outline takes the mask for 0 x 0, and the view would then
        // draw the edges on every canvas border a pixel outside the canvas.
        selection->ants.maskWidth = from.ants.maskWidth;
        selection->ants.maskHeight = from.ants.maskHeight;
        // Layers and selections share one progress count: with 3 layers and 2 selections the
        // layers report steps 0 to 2 of 5 and the selections 3 and 4.
        ReportProgressStep(progress, L + i, L + S);
    }
    return copied;
}

void CMangaEngine::TakeContent(CMangaEngine& saved)
{
    // Both numbers are read first because saved takes over this document's size below, before
    // SetCanvasSize needs the saved one.
    const int savedWidth = saved.width, savedHeight = saved.height;
    layers.Swap(saved.layers);
    selections.Swap(saved.selections);
    // The swap moves the items but not their back pointers. Layers, vector objects and selections
    // on both sides are therefore pointed at the document that now holds them; otherwise they
    // would still refer to the other one, which may be destroyed first.
    for (CMangaEngine* e : {this, &saved}) {
        for (int32_t i = 0; i < e->layers.count; ++i) {
            CMangaLayer* layer = e->layers.Get(i);
            layer->owner = e;
            for (int32_t k = 0; k < layer->objects.count; ++k) layer->objects.Get(k)->SetDocument(e);
        }
        for (int32_t i = 0; i < e->selections.count; ++i) e->selections.Get(i)->owner = e;
    }
    // The saved side receives only the numbers, and must do so before SetCanvasSize overwrites
    // this document's. Its caches are left alone: whichever document takes the content back sizes
    // its own.
    saved.width = width;
    saved.height = height;
    // Only caches are sized here: without memory they stay empty and redraw.
    static_cast<void>(SetCanvasSize(savedWidth, savedHeight));
    SetActiveLayer(layers.GetCurrentIndex());
}

CMangaVector* CMangaEngine::GetVectorObject(int layer, int object) const
{
    const CMangaLayer* l = layers.Get(layer);
    return l ? l->objects.Get(object) : nullptr;
}

// Null without an active layer and for a raster layer, so a caller that gets a list knows that the
// active layer is a vector one.
class_array2<CMangaVector, kMaxVectorObjects>* CMangaEngine::GetActiveVectors() const
{
    CMangaLayer* layer = GetActiveLayer();
    return layer && layer->kind == kLayerVector ? &layer->objects : nullptr;
}

void CMangaEngine::ClearObjectFlags()
{
    for (int32_t i = 0; i < layers.count; ++i) {
        CMangaLayer* layer = layers.Get(i);
        if (layer->kind == kLayerVector) layer->ClearCutMarks();
    }
}

void CMangaEngine::InvalidateRect(int x, int y, int w, int h) { dirty.Union(NRECT(x, y, w, h)); }

void CMangaEngine::SetThumbnailSize(int w, int h)
{
    thumbnail->Create(w, h);
    // Looks for the smallest scale from 1/32 to 1, in powers of two, whose width covers the
    // thumbnail. For a canvas 1000 wide and a thumbnail 200 wide the widths tried are 31.25, 62.5,
    // 125 and 250, so s ends at 1/4. Five doublings reach 1, where it stops even if the thumbnail
    // is wider than the canvas.
    double s = 1.0 / 32;
    for (int i = 0; i < 5; ++i)
        if (w > width * s) s *= 2;
    const int rw = static_cast<int>(width * s), rh = static_cast<int>(height * s);
    // The reduced render and the vector images are caches drawn again from
    // the document: without memory they stay empty.
    static_cast<void>(scaledRender->Create(rw, rh));
    renderScale = s;
    for (int32_t i = 0; i < layers.count; ++i) {
        CMangaLayer* layer = layers.Get(i);
        if (layer->kind != kLayerVector) continue;
        // Vector pictures get the size of the reduced render, so they have to be made and drawn
        // again whenever the scale changes.
        static_cast<void>(layer->vectorImage.Create(rw, rh));
        layer->UpdateVectorImage();
    }
}

bool CMangaEngine::LacksRenderImages() const
{
    if (!thumbnail->pixels || !scaledRender->pixels) return true;
    for (int32_t i = 0; i < layers.count; ++i) {
        const CMangaLayer* layer = layers.Get(i);
        if (layer->kind == kLayerVector && !layer->vectorImage.pixels) return true;
    }
    return false;
}

void CMangaEngine::ClearCompositeCache()
{
    // The row pointers are reset but the array keeps its length, so a row can still be looked up
    // by its y and rendered anew.
    for (auto& row : rowCache) row.reset();
    compositeCache.FreeAllTiles();
}

void CMangaEngine::SetActiveLayer(int index)
{
    // An index out of range goes to the nearest layer: with 3 layers, 7 becomes 2 and -4 becomes
    // 0. An empty stack gives -1, for which no layer is found, and the function returns with
    // nothing changed.
    index = layers.count > 0 ? std::clamp(index, 0, layers.count - 1) : -1;
    CMangaLayer* previous = GetActiveLayer();
    CMangaLayer* next = layers.Get(index);
    if (!next) return;
    layers.SetCurrent(index);
    layers.flags.SetCurrent(index);
    layers.SelectOnly(index);
    // Without memory for them now, the next stroke takes them (ReadyForStroke).
    static_cast<void>(SnapshotActiveLayer());
    static_cast<void>(ResizeWorkImages());
    // The layer being left brings its histogram up to date only if it changed, and a vector layer
    // its picture and thumbnails too. When the same layer is activated again, previous and next
    // are one layer and this still runs.
    if (previous && previous->IsChanged()) {
        previous->UpdateHistogram();
        if (previous->kind == kLayerVector) {
            previous->UpdateVectorImage();
            previous->Update();
        }
    }
}

bool CMangaEngine::SnapshotActiveLayer()
{
    CMangaLayer* layer = GetActiveLayer();
    bool copied = true;
    if (layer) WithLayerImage(*layer, [&](const auto& image) { copied = PreEditOf(image).CopyFrom(image); });
    preEditWhole = copied;
    // The due mark is cleared even when the copy failed, so CatchUpPreEdit does not try again and
    // again. The false preEditWhole is what makes ReadyForStroke repeat the attempt.
    preEditDue = false;
    return copied;
}

void CMangaEngine::DeferPreEdit()
{
    // Two flags are needed: the first makes the next stroke take the copy whatever happens, the
    // second lets CatchUpPreEdit take it sooner.
    preEditWhole = false;
    preEditDue = true;
}

bool CMangaEngine::CatchUpPreEdit()
{
    return !preEditDue || SnapshotActiveLayer();
}

bool CMangaEngine::ReadyForStroke()
{
    const CMangaLayer* layer = GetActiveLayer();
    if (!layer || layer->kind == kLayerVector) return true;
    // The flag alone is not enough: the layer's image may have changed size since the copy was
    // taken, so the sizes are compared as well. A copy that fails either test is taken again in
    // full.
    bool fits = preEditWhole;
    WithLayerImage(*layer, [&](const auto& image) {
        const auto& copy = PreEditOf(image);
        fits = fits && copy.width == image.width && copy.height == image.height;
    });
    if (!fits && !SnapshotActiveLayer()) return false;
    const int w = layer->GetWidth(), h = layer->GetHeight();
    // The work images are resized only if one of the three differs from the layer, which spares a
    // stroke on an unchanged layer the work.
    const bool sized = coverageMask.width == w && coverageMask.height == h && coverageMask2.width == w &&
                       coverageMask2.height == h && workImage32.width == w && workImage32.height == h;
    return sized || ResizeWorkImages();
}

void CMangaEngine::RefreshPreEditRect(int x, int y, int w, int h)
{
    CMangaLayer* layer = GetActiveLayer();
    if (!layer || layer->kind == kLayerVector) return;
    // A rectangle that covers the whole layer would cost a full copy, so that copy is put off; a
    // smaller one is patched in at once.
    if (x == 0 && y == 0 && w == layer->GetWidth() && h == layer->GetHeight()) {
        DeferPreEdit();
        return;
    }
    NRECT r;
    // The rectangle may reach past the layer: x -10, y 5, 30 x 20 on a 100 x 100 layer is cut to x
    // 0, y 5, 20 x 20. A successful patch leaves both flags alone, so a copy that was partial or
    // due remains so.
    r.Intersect(NRECT(x, y, w, h), NRECT(0, 0, layer->GetWidth(), layer->GetHeight()));
    if (r.IsEmpty()) return;
    WithLayerImage(*layer, [&](const auto& image) {
        using TTiled = std::remove_const_t<std::remove_reference_t<decltype(image)>>;
        TTiled& copy = PreEditOf(image);
        // A copy of another size is no copy of this layer; one that runs out
        // of memory here is partial. The next stroke takes it whole again.
        if (copy.width != image.width || copy.height != image.height ||
            !copy.BlendTile(TileBlitDesc<TTiled>(kBlitCopy), r.x, r.y, image, r.x, r.y, r.width, r.height))
            preEditWhole = false;
    });
}

bool CMangaEngine::ResizeWorkImages()
{
    // The stroke's images are in the layer's pixels: both coverage masks
    // (the edge pen's inner dabs go into the second) and the work image.
    const int w = GetActiveLayerWidth(), h = GetActiveLayerHeight();
    bool sized = coverageMask.Resize(w, h);
    sized = coverageMask2.Resize(w, h) && sized;
    return workImage32.Resize(w, h) && sized;
}

bool CMangaEngine::PrepareActiveLayer()
{
    // The two steps are kept in separate statements so that the caches are prepared even when the
    // copy found no memory.
    const bool copied = SnapshotActiveLayer();
    return PrepareActiveCaches() && copied;
}

bool CMangaEngine::PrepareActiveCaches()
{
    const bool sized = ResizeWorkImages();
    CMangaLayer* layer = GetActiveLayer();
    // Another layer's change comes here too: the active layer's levels are
    // sized only when its image changed size, else what they hold would go.
    return (!layer || layer->FitMipmapLevels()) && sized;
}

// Without an active layer the answer is 1, not 0, and ResizeWorkImages then makes images of 1 x 1.
int CMangaEngine::GetActiveLayerWidth() const
{
    const CMangaLayer* layer = GetActiveLayer();
    return layer ? layer->GetWidth() : 1;
}

int CMangaEngine::GetActiveLayerHeight() const
{
    const CMangaLayer* layer = GetActiveLayer();
    return layer ? layer->GetHeight() : 1;
}

bool CMangaEngine::HasHalftoneLayer() const
{
    for (int32_t i = 0; i < layers.count; ++i) {
        const CMangaLayer* layer = layers.Get(i);
        if (layer->kind == kLayer8 && layer->prop.halftoneType != kHalftoneNone) return true;
    }
    return false;
}

// Hidden layers count here, as they do in HasHalftoneLayer, while SuggestRasterDepth passes over
// them.
bool CMangaEngine::HasColoredMonoLayer() const
{
    for (int32_t i = 0; i < layers.count; ++i) {
        const CMangaLayer* layer = layers.Get(i);
        if ((layer->kind == kLayer1 || layer->kind == kLayer8) && !IsBlackOrWhite(layer->prop.color)) return true;
    }
    return false;
}

// Answers 32 at the first visible thing that needs colour: a 32-bit layer, a mono layer or vector
// object in a colour other than black or white, or an image object of whatever colour. Otherwise
// it answers 8, even if the layers are all 1-bit or the stack is empty.
int CMangaEngine::SuggestRasterDepth() const
{
    for (int32_t i = 0; i < layers.count; ++i) {
        const CMangaLayer* layer = layers.Get(i);
        if (!layer->prop.visible) continue;
        switch (layer->kind) {
        case kLayer32: return 32;
        case kLayer1:
        case kLayer8:
            if (!IsBlackOrWhite(layer->prop.color)) return 32;
            break;
        default:
            for (int32_t k = 0; k < layer->objects.count; ++k) {
                const TMangaVectorProp& p = layer->objects.Get(k)->prop;
                if (p.visible && (!IsBlackOrWhite(p.color) || p.kind == kVectorImage)) return 32;
            }
            break;
        }
    }
    return 8;
}

void CMangaEngine::RefreshHalftones()
{
    for (int32_t i = 0; i < layers.count; ++i) {
        layers.Get(i)->ReapplyHalftone();
        layers.Get(i)->UpdateHalftone();
    }
}

void CMangaEngine::RefreshForResolution()
{
    RefreshHalftones();
    for (int32_t i = 0; i < layers.count; ++i) {
        CMangaLayer& layer = *layers.Get(i);
        if (layer.kind != kLayerVector) continue;
        // A text in points is measured at the resolution: drawn again, as
        // the document reader draws it. Without memory for the new picture
        // the text keeps the one it has.
        for (int32_t j = 0; j < layer.objects.count; ++j) {
            CMangaVector& object = *layer.objects.Get(j);
            // Texts measured in pixels do not depend on the resolution and keep their picture.
            if (object.prop.kind == kVectorText && !object.balloon.pixelUnit)
                static_cast<void>(object.RenderText(object.balloon));
        }
        // Runs after the loop over the objects, so that the layer is refreshed once, with its
        // texts already rendered at the new resolution.
        layer.Update();
    }
}

void CMangaEngine::RedrawVectorPictures()
{
    for (int32_t i = 0; i < layers.count; ++i) layers.Get(i)->UpdateVectorImage();
}

// Tiled images count only the tiles they have, so the sum grows as the document is painted on. The
// rows in rowCache are not part of it.
int64_t CMangaEngine::GetMemorySize() const
{
    int64_t size = ImageBytes(*thumbnail) + ImageBytes(*scaledRender);
    size += TiledImageBytes(coverageMask) + TiledImageBytes(coverageMask2) + TiledImageBytes(preEdit8) +
            TiledImageBytes(rangeMask);
    size += TiledImageBytes(workImage32) + TiledImageBytes(preEdit32) + TiledImageBytes(compositeCache);
    size += TiledImageBytes(preEdit1);
    for (int32_t i = 0; i < layers.count; ++i) size += layers.Get(i)->GetMemorySize();
    for (int32_t i = 0; i < selections.count; ++i) size += selections.Get(i)->GetMemorySize();
    return size;
}

}  // namespace vorn
