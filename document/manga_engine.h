#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "document/composite_options.h"
#include "document/manga_core.h"
#include "document/manga_layer.h"
#include "document/manga_select.h"
#include "foundation/class_array.h"
#include "foundation/progress.h"
#include "foundation/rect.h"

namespace vorn {

constexpr int kMaxLayers = 64;
constexpr int kMaxSelections = 16;

// Inserts a new item into a selectable list at an index: a flag (while the
// flags are not full) and the item are appended and moved there, then the new
// item is made current and the only one selected. Null when the list is full
// (the selection rule still runs).
template <class T, int N>
T* InsertListItem(class_array2<T, N>& list, int32_t index)
{
    if (list.flags.count < N) {
        list.flags.AddNew();
        list.flags.MoveItem(index, list.flags.count - 1);
    }
    T* item = list.AddNew();
    if (item) list.MoveItem(index, list.count - 1);
    list.ClearSelection();
    list.ValidateSelection();
    return item;
}

// Deletes the item at an index with its flag and restores the selection rule.
template <class T, int N>
void RemoveListItem(class_array2<T, N>& list, int32_t index)
{
    list.flags.Delete(index);
    list.Delete(index);
    list.ValidateSelection();
}

// The program-wide busy flag that keeps long edits from running into each
// other (a plain flag on the one user-interface thread, not a lock).
bool IsEngineBusy();
bool SetEngineBusy(bool busy);

// One open document: the core plus the layer stack (index 0 at the bottom,
// the list's current index is the active layer), the selections, the dirty
// rectangle of the navigator and the two composite caches.
class CMangaEngine : public CMangaCore {
public:
    bool layerOpActive = false;  // a conversion, merge or whole-layer operation runs
    class_array2<CMangaLayer, kMaxLayers> layers;
    class_array2<CMangaSelect, kMaxSelections> selections;
    NRECT dirty;                  // changed since the navigator refreshed
    CImageTile32 compositeCache;  // composite tiles, rendered on first use
    std::vector<std::unique_ptr<TBpp32[]>> rowCache;  // composite rows, rendered on first use
    int32_t rowCount = 0;
    // Unique for the run, unlike the address, which a document opened later
    // may take over once this one is closed.
    const uint64_t identity;

    CMangaEngine();
    ~CMangaEngine() override;

    // Size and set-up.
    // These return false when an image of the new size cannot be allocated
    // (that image is then empty and 0 x 0); the rest is done all the same.
    [[nodiscard]] bool SetCanvasSize(int width, int height);
    [[nodiscard]] bool Reset(int width, int height);
    [[nodiscard]] bool InitDocument(int width, int height, int kind);
    [[nodiscard]] bool InitFromTiles32(const CImageTile32& image);
    [[nodiscard]] bool InitFromTiles8(const CImageTile8& image);
    [[nodiscard]] bool InitFromTiles1(const CImageTile1& image);
    // As above, taking the image's tiles instead of copying them (the image
    // is left without tiles): an opened picture is never held twice.
    [[nodiscard]] bool InitFromTiles32(CImageTile32&& image);
    [[nodiscard]] bool InitFromTiles8(CImageTile8&& image);
    [[nodiscard]] bool InitFromTiles1(CImageTile1&& image);
    [[nodiscard]] bool InitFromImage32(const CImage32& image);
    [[nodiscard]] bool InitFromImage8(const CImage8& image);
    [[nodiscard]] bool InitFromImage1(const CImage1& image);
    // Makes this document a copy of `source` (properties, canvas size, layers
    // and selections; not its views) that stands for the same document, as
    // the whole-document undo steps keep it: its objects keep their
    // identities. False when memory for a copied layer or selection ran out:
    // the copy is then incomplete and only fit to be thrown away.
    [[nodiscard]] bool Assign(const CMangaEngine& source, const TProgressProc& progress);
    // Takes the canvas size, layers and selections of `saved` (a copy made
    // by Assign), which gets this document's in exchange. Only the
    // canvas-sized caches are allocated anew.
    void TakeContent(CMangaEngine& saved);

    // Layers and selections.
    [[nodiscard]] CMangaSelect* AddSelection(int32_t* index);
    CMangaLayer* GetLayer(int index) const { return layers.Get(index); }
    CMangaLayer* GetActiveLayer() const { return layers.Get(layers.GetCurrentIndex()); }
    CMangaSelect* GetActiveSelection() const { return selections.Get(selections.GetCurrentIndex()); }
    CMangaVector* GetVectorObject(int layer, int object) const;
    class_array2<CMangaVector, kMaxVectorObjects>* GetActiveVectors() const;
    void ClearObjectFlags();

    // Dirty rectangle and navigator thumbnail.
    void InvalidateRect(int x, int y, int w, int h);
    void InvalidateAll() { InvalidateRect(0, 0, width, height); }
    void SetThumbnailSize(int w, int h);
    // Whether memory lacked, when SetThumbnailSize made them, for the
    // navigator thumbnail, the reduced render or a vector layer's picture.
    bool LacksRenderImages() const;

    // Composite caches.
    void ClearCompositeCache();

    // Active layer.
    void SetActiveLayer(int index);
    // These three answer false when memory for the pre-edit copy, the work
    // images or the reduced levels ran out (that image is then empty). A
    // caller that goes on without them leaves it to ReadyForStroke, which
    // every stroke asks first.
    [[nodiscard]] bool SnapshotActiveLayer();
    void RefreshPreEditRect(int x, int y, int w, int h);
    [[nodiscard]] bool ResizeWorkImages();
    [[nodiscard]] bool PrepareActiveLayer();
    // PrepareActiveLayer without the pre-edit copy: the work images and the
    // active layer's reduced levels sized to its image (levels already of
    // that size keep what they hold).
    [[nodiscard]] bool PrepareActiveCaches();
    // After a change of the whole active layer its pre-edit copy is left to
    // be taken later, by CatchUpPreEdit or the next stroke's ReadyForStroke,
    // so that the change's first redraw does not wait for a copy of the
    // layer. The copy's tiles are kept to be written over.
    void DeferPreEdit();
    // Takes the copy DeferPreEdit left, when one is due; false when memory
    // for it ran out (the next stroke then takes it).
    [[nodiscard]] bool CatchUpPreEdit();
    bool IsPreEditDue() const { return preEditDue; }
    // Readies the active raster layer for a stroke: its pre-edit copy whole
    // (taken again when the last one could not be had or no longer fits the
    // layer) and the work images of its size. False when memory for them
    // ran out: the stroke must then be refused, for the copy is what its
    // undo step records as the pixels before it.
    [[nodiscard]] bool ReadyForStroke();
    int GetActiveLayerWidth() const;
    int GetActiveLayerHeight() const;

    // Queries and estimates.
    bool HasHalftoneLayer() const;
    bool HasColoredMonoLayer() const;
    int SuggestRasterDepth() const;
    void RefreshHalftones();
    // After a change of resolution: the halftone screens, the texts in
    // points, and the pictures and thumbnails of the vector layers, whose
    // comic page guides are measured in centimetres, drawn again for the
    // new one.
    void RefreshForResolution();
    // The pictures and thumbnails of the vector layers drawn again from
    // their objects, after a change of the canvas that does not move every
    // drawn pixel with it (a turn keeps text upright and page guides
    // centred).
    void RedrawVectorPictures();
    // Estimated bytes held by the document, in 64 bits (large pages pass 2 GiB).
    int64_t GetMemorySize() const;

    // Layer list operations. An add or duplicate puts the new layer above
    // the active one and makes it active; null, with the stack as it was,
    // when the document holds kMaxLayers layers or memory runs out.
    [[nodiscard]] CMangaLayer* AddLayer32(int32_t* index);
    [[nodiscard]] CMangaLayer* AddLayer8(int32_t* index);
    [[nodiscard]] CMangaLayer* AddLayer1(int32_t* index);
    [[nodiscard]] CMangaLayer* AddLayerVector(int32_t* index);
    [[nodiscard]] CMangaLayer* DuplicateLayer(int32_t* index);
    CMangaVector* AddVectorObject(CMangaLayer* layer, int index);
    bool CanCombineDown() const;
    // Draws the active layer into the one below and removes it, all or
    // nothing: false, with both layers as they were, when memory ran out.
    // Only layers of another kind are left alone; the merge command tests
    // CanCombineDown first, a redo does not.
    [[nodiscard]] bool CombineDown();
    // The active layer converted to 1, 8 or 32 bits, all or nothing: false,
    // with the layer and its pre-edit copy as they were, when memory runs
    // out. A layer already of that kind, or none, is left alone (true).
    [[nodiscard]] bool ConvertTo1(const TProgressProc& progress);
    [[nodiscard]] bool ConvertTo8(const TProgressProc& progress);
    [[nodiscard]] bool ConvertTo32(const TProgressProc& progress);
    // The active 32-bit layer laid over white, or its darkness made alpha in
    // a colour. False when a tile found no memory: the layer is then partly
    // changed, for the caller to put back.
    [[nodiscard]] bool MakeOpaque(const TProgressProc& progress);
    [[nodiscard]] bool ToLineArt(TBpp32 colour, const TProgressProc& progress);

    // Compositing of the layer stack.
    static TBpp32 ToBlackOrWhite(TBpp32 colour);
    // One band of the stack; false when memory for a vector layer's picture
    // ran out and that layer is missing from the band.
    bool RenderBand(CImage32& target, const TCompositeOptions& options, int band, int xOffset);
    bool RenderBandTiled(CImageTile32& target, const TCompositeOptions& options, int band, int xOffset);
    // The whole-stack renders: 1, or 0 while another long edit runs (the
    // target untouched) or when memory for a band ran out.
    int RenderToImage(CImage32& target, const TCompositeOptions& options, const TProgressProc& progress);
    int RenderToTileImage(CImageTile32& target, const TCompositeOptions& options, int y, int h,
                          const TProgressProc& progress);
    int RenderToTileImage8(CImageTile8& target, const TCompositeOptions& options, int y, int h,
                           const TProgressProc& progress);
    // What a print band render gave.
    enum class TPrintBand { kRendered, kPastEnd, kNoMemory };
    // Renders band `band` of the page into `target` (resized to the page
    // width). kPastEnd past the last band, which is not rendered; kNoMemory
    // when the target cannot be sized or a vector layer's picture found no
    // memory, the band then lacking that layer.
    TPrintBand RenderPrintBand(CImageTile32& target, int band, const TCompositeOptions& options);
    TBpp32 GetColorAt(int x, int y) const;
    TBpp32 GetRenderedPixel(int x, int y);
    bool GetLayersAt(int x, int y, std::vector<int>& indices);
    TBpp32 GetCompositePixel(int x, int y);
    const TBpp32* GetCompositeRow(int y);

    // Canvas geometry (canvas_transform.cpp). Each answers false for a size
    // or code it refuses, changing nothing, and when memory ran out half way:
    // the document is then incomplete, so callers run them through
    // ChangeWholeDocument (whole_document_change.h).
    void GetAnchorOrigin(int w, int h, int anchor, int& x, int& y) const;
    bool ResizeCanvasAnchored(int w, int h, int anchor, const TProgressProc& progress);
    bool ResizeCanvasToRect(const NRECT& rect, const TProgressProc& progress);
    // Whether ScaleImage accepts the size: the canvas and every layer image
    // scaled with it stay within the limits.
    bool FitsScaledSize(int w, int h) const;
    bool ScaleImage(int w, int h, const TProgressProc& progress);
    bool RotateCanvas(int op, const TProgressProc& progress);

private:
    bool preEditWhole = false;  // the pre-edit copy holds all of the active layer
    bool preEditDue = false;    // DeferPreEdit left the copy to be taken

    CMangaLayer* AppendLayer();
    CMangaSelect* AppendSelection(int32_t* index);
    CMangaLayer* InsertLayerAboveActive(int32_t* index);
    CMangaLayer* AddLayerOfKind(uint8_t kind, int32_t* index);
    // Takes back a layer just inserted above the active one.
    void DropInsertedLayer(int32_t index);
    // False when the layer's image or mip levels cannot be allocated.
    bool SizeNewLayer(CMangaLayer& layer, uint8_t kind);
    void NameNewLayer(CMangaLayer& layer);
    template <class TTarget, class TConvert>
    bool ConvertActiveLayer(uint8_t toKind, TTarget CMangaLayer::*image, TTarget& preEdit, TConvert convert);
    bool ApplyWholeTileOp(int op, TBpp32 colour, const TProgressProc& progress);
    // The pre-edit copy of a layer image's depth.
    CImageTile32& PreEditOf(const CImageTile32&) { return preEdit32; }
    CImageTile8& PreEditOf(const CImageTile8&) { return preEdit8; }
    CImageTile1& PreEditOf(const CImageTile1&) { return preEdit1; }
};

}  // namespace vorn
