#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "document/dither.h"
#include "document/halftone.h"
#include "foundation/manga_mipmap.h"
#include "foundation/class_array.h"
#include "foundation/image32.h"
#include "foundation/image8.h"
#include "foundation/image_tile.h"
#include "foundation/progress.h"
#include "foundation/tile_position.h"
#include "vector/manga_vector.h"

namespace vorn {

class CMangaEngine;

// Layer kinds.
enum : uint8_t {
    kLayer1 = 0,       // a set bit is ink in the layer colour
    kLayer8 = 1,       // ink coverage 0..255 in the layer colour
    kLayer32 = 2,      // colour with straight alpha
    kLayerVector = 3,  // up to 1024 vector objects
};

// Layer blend modes.
enum : uint8_t { kLayerNormal = 0, kLayerMultiply = 1, kLayerAdd = 2, kLayerInverse = 3 };

// Halftone screen types.
enum : uint8_t { kHalftoneNone = 0, kHalftoneCircle = 1 };

constexpr int kMaxVectorObjects = 1024;
constexpr int kThumbnailBox = 50;

// The saved and undoable properties of a layer.
struct TMangaLayerProp {
    uint8_t mode = kLayerNormal;
    bool visible = true;
    uint8_t alpha = 255;             // opacity
    uint32_t color = 0xFF000000;     // ink colour of 1-bit and 8-bit layers
    bool locked = false;
    bool protectAlpha = false;
    int32_t ofsx = 0;                // canvas position of the layer image's top-left pixel
    int32_t ofsy = 0;
    double moveX = 0;                // pending move, applied and cleared by the move command
    double moveY = 0;
    uint8_t halftoneType = kHalftoneNone;
    int32_t halftoneLine = 60;       // lines per inch, at least 5 once set
    uint8_t aa = 0;                  // vector antialias: 0 each object's own, 1 on, 2 off
    std::string name;
};

// One layer of a document: a 1, 8 or 32-bit tiled image or a list of vector
// objects, its properties, and the caches derived from its pixels.
class CMangaLayer {
public:
    static constexpr int kMinHalftoneLines = 5;

    CMangaEngine* owner = nullptr;   // the document that holds the layer
    uint8_t kind = kLayer32;
    TMangaLayerProp prop;
    int32_t serial = 0;              // the document's layer number when added
    CImage32 thumbnail32;            // thumbnail of 32-bit and vector layers
    CImage8 thumbnail8;              // thumbnail of 8-bit and 1-bit layers
    CImage32 vectorImage;            // a vector layer's objects at the document's render scale
    CImageTile32 image32;
    CImageTile8 image8;
    CImageTile1 image1;              // also the halftone rendering of an 8-bit layer
    class_array2<CMangaVector, kMaxVectorObjects> objects;
    int32_t vectorCount = 0;         // numbers the default names of added objects
    CHalftoneData halftone;
    int32_t vectorWidth = 1, vectorHeight = 1;
    uint32_t histogram[256] = {};    // 32-bit: red, green and blue together; 8-bit: values
    uint32_t histogramR[256] = {};
    uint32_t histogramG[256] = {};
    uint32_t histogramB[256] = {};
    bool histogramStale = false;  // the histograms wait for EnsureHistogram
    bool changed = false;
    uint32_t changedTime = 0;
    CMangaMipmap32 mipmap32;
    CMangaMipmap8 mipmap8;
    CMangaMipmap1 mipmap1;
    CDither dither;
    CImage32 viewImage;              // the view's rendering of a vector layer
    int32_t objectScroll = 0;        // object window's list position for this layer

    CMangaLayer();
    ~CMangaLayer();
    CMangaLayer(const CMangaLayer&) = delete;
    CMangaLayer& operator=(const CMangaLayer&) = delete;

    // Record, copy and accessors. Assign makes the layer a copy of `source`
    // held by `document`; false when memory for a copied image ran out (the
    // layer is then incomplete and only fit to be thrown away).
    [[nodiscard]] bool Assign(const CMangaLayer& source, CMangaEngine* document);
    // Exchanges with another layer what Assign copies: kind, properties,
    // images with their reduced levels and halftone, objects, thumbnails and
    // histograms. Nothing is allocated, so a copy made apart with Assign goes
    // in whole while the layer stays the object that views point at. The
    // object counter stays with the layer: it never goes back, so no default
    // name comes twice.
    void SwapContent(CMangaLayer& other);
    // A name from outside (a script, an exchange file) may hold any bytes;
    // the layer keeps the text the program shows and its files can hold:
    // the bytes before a zero byte, each malformed UTF-8 sequence as U+FFFD.
    void SetName(const std::string& name);
    void SetVectorSize(int width, int height);
    void SetMoveOffset(double x, double y);
    void AddMoveOffset(double dx, double dy);
    int GetBlendOp() const;
    int GetViewBlendOp() const;
    void MarkChanged();
    bool IsChanged() const { return changed; }
    bool IsMovable() const;
    bool IsRotatable() const;
    bool IsTileAligned() const;
    int64_t GetMemorySize() const;
    void GetFirstTileCentre(int& x, int& y) const;
    // The layer size: its image of its kind, or the vector size.
    int GetWidth() const;
    int GetHeight() const;
    // The size of the canvas the layer lies on: its document's, or without
    // one the layer's own.
    int GetCanvasWidth() const;
    int GetCanvasHeight() const;

    // Mip levels, halftone and cache refresh.
    void SetHalftone(int type, int lines);
    void ReapplyHalftone();
    void UpdateHalftone();
    void RenderHalftoneRect(int x, int y, int w, int h);
    // Makes the screen and the rendering of the whole layer again when
    // memory ran out while SetHalftone, UpdateHalftone or RenderHalftoneRect
    // made them; nothing otherwise. Whoever draws the dots calls it first,
    // on the user-interface thread; without memory still they wait for the
    // next call.
    void EnsureHalftone();
    void Update();
    void UpdateRect(int x, int y, int w, int h);
    // Leaves the levels of the layer's kind stale over exactly a rectangle
    // of its pixels, as little as a brush's dab; UpdateRect marks whole
    // tiles, as its thumbnail and halftone need.
    void UpdateMipmapRect(int x, int y, int w, int h);
    // Update and UpdateRect leave the mip levels stale (see CStaleLevels)
    // over what changed, Update the stored thumbnail to be drawn too:
    // EnsureLevels builds the levels of the layer's kind (and of its
    // halftone rendering), EnsureThumbnail the thumbnail. Call them on the
    // reading thread before a level above 0 or the thumbnail is read.
    void EnsureLevels();
    // EnsureLevels for levels 1 .. level over a rectangle of layer pixels
    // only: the rest stays stale until read.
    void EnsureLevels(int level, const NRECT& rect);
    // As EnsureLevels over a rectangle, for a view that shows a halftoned
    // layer by its rendering alone unless `coverageShown`: the coverage's
    // own levels then stay stale until read.
    void EnsureShownLevels(int level, const NRECT& rect, bool coverageShown);
    void EnsureThumbnail();
    // The refresh of a freshly loaded raster layer whose image has its final
    // size: the mip levels and the thumbnail sized to it and left stale, the
    // halftone rendered, the histograms left to their first reader. What its
    // readers then find is what Update and UpdateHistogram give.
    void RefreshLoaded();
    // Sizes the levels of the chain of the layer's kind from its image
    // (emptied); false when a level cannot be allocated.
    [[nodiscard]] bool ResizeMipmapLevels();
    // ResizeMipmapLevels only where the levels are not the size the image
    // gives them, which are then left to be built again; levels of the right
    // size keep what they hold. False as ResizeMipmapLevels.
    [[nodiscard]] bool FitMipmapLevels();
    void ClearCaches();

    // Thumbnails, vector rendering and histograms.
    void ResizeThumbnail();
    void ClearThumbnails();
    void DrawThumbnail(CImage32& target32, CImage8& target8);
    void UpdateThumbnail();
    void UpdateThumbnailRect(int x, int y, int w, int h);
    void DrawThumbnailRect(CImage32& target32, CImage8& target8, int x, int y, int w, int h);
    void UpdateVectorImage();
    // Recounts the histograms and clears the changed mark.
    void UpdateHistogram();
    // UpdateHistogram when the histograms wait for their first reader.
    void EnsureHistogram();

    // Geometry (layer_geometry.cpp, layer_rotate.cpp). Sizes are computed in
    // 64 bits; an operation whose image would pass kMaxCanvasSide pixels is
    // refused with false and changes nothing. Without memory MoveAndTrim
    // answers false with the layer as it was; CropToRect and Scale answer
    // false with the layer incomplete, for the caller to restore from a copy.
    bool MoveAndTrim(int dx, int dy);
    // Whether the image's corner lies on the canvas's 128-pixel tile grid.
    bool IsOnTileGrid() const;
    // A zero MoveAndTrim of a raster layer whose image corner lies off the
    // canvas's 128-pixel tile grid, as the document reader gives every such
    // layer; a layer on the grid is left alone. False as MoveAndTrim.
    bool RefitToTileGrid();
    // RefitToTileGrid after a change that drew the layer's caches: when the
    // image moved, they (the halftone among them) are drawn again from its
    // new corner. Without memory for the refit the layer stays off the grid,
    // as the change left it.
    void RefitDrawnLayerToTileGrid();
    // Widens a raster image at its left and top so that its corner lies on
    // the tile grid, every pixel kept where it shows. Unlike the refit
    // nothing is trimmed, so a change undone by its inverse (a canvas turn)
    // gets the layer's corner back when it started on the grid. The caches
    // are resized, not drawn. False (the layer as it was) when the image
    // would be too large or memory ran out.
    bool GrowToTileGrid();
    bool CropToRect(const NRECT& rect);
    bool Scale(double sx, double sy, bool resizeImage, const TProgressProc& progress);
    // False when memory for a text's new picture ran out (Scale too): the
    // objects are then incomplete, for the caller to put back from a copy.
    [[nodiscard]] bool ScaleObjects(double sx, double sy, bool selectedOnly, bool keepPosition);
    bool Rotate(double angle, bool bilinear, const TProgressProc& progress);
    // The size Scale gives the image of the layer's kind, unchecked.
    void GetScaledSize(double sx, double sy, int64_t& w, int64_t& h) const;

    // Rasterising and depth reduction (layer_raster.cpp).
    // Draws the visible objects of a vector layer into `target`, scaled to
    // its size. With `output` set they are drawn as the layer-stack composite
    // draws them (a comic page guide without its on-screen blue frames);
    // without, as the view shows them. What runs short of memory (a tile,
    // or the band the objects are drawn in) is passed over and counted
    // (TileShortageCount).
    void Rasterize(CImageTile32& target, const TProgressProc& progress, bool output = false);
    // False, the layer as it was, when it cannot be reduced or memory for
    // the reduced image runs out.
    bool ReduceDepth();

    // Vector-layer objects (layer_objects.cpp).
    int GetInsertIndex() const;
    void SetSelection(const std::vector<int32_t>& indices);
    void DeleteObjects(const std::vector<CMangaVector*>& list);
    void DeleteSelected();
    bool GetSelectedKind(int8_t& kind) const;
    int GetSelectionCentre(double& x, double& y) const;
    void RotateSelected(double angle, double cx, double cy);
    // Unmarks objects as cut to the object clipboard.
    void ClearCutMarks();

    // An 8-bit layer under a halftone screen, which shows as its 1-bit dots.
    bool HasHalftoneImage() const { return kind == kLayer8 && prop.halftoneType != kHalftoneNone; }
    // Shown and composited as its dots: the screen was built. Without one (a
    // resolution the screens refuse, or no memory) the dots are empty and
    // the coverage shows instead.
    bool ShowsHalftoneDots() const { return HasHalftoneImage() && halftone.HasPatterns(); }

private:
    void UpdateKindMipmapRect(const NRECT& gridRect);
    void MarkLevelsStale();

    bool thumbnailStale = false;  // the stored thumbnail waits for EnsureThumbnail
    bool halftoneStale = false;   // the screen or its rendering waits for EnsureHalftone
};

// A copy of a layer held by the same document, or by the one given, whose
// objects keep the identities of the originals (undo puts such copies back);
// null when memory ran out.
std::unique_ptr<CMangaLayer> CopyLayer(const CMangaLayer& layer);
std::unique_ptr<CMangaLayer> CopyLayer(const CMangaLayer& layer, CMangaEngine* document);
// Gives the objects of a copy of `source` the identities of its objects:
// the copy stands for the same layer (as undo keeps and gives it back), and
// the object clipboard names objects by their identities.
void KeepObjectIdentities(CMangaLayer& copy, const CMangaLayer& source);

}  // namespace vorn
