#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "document/manga_layer.h"
#include "document/tile_packer.h"
#include "foundation/image_tile.h"
#include "foundation/rect.h"
#include "vector/manga_vector.h"

namespace vorn {

class CMangaEngine;

// What one step of the undo history changed.
enum TUndoKind : int8_t {
    kUndoPixels32 = 0,
    kUndoPixels8 = 1,
    kUndoPixels1 = 2,
    kUndoSelection = 3,
    kUndoLayer = 4,
    kUndoLayerAdd = 5,
    kUndoLayerDelete = 6,
    kUndoLayerOrder = 7,
    kUndoLayerProp = 8,
    kUndoLayerCombine = 9,
    kUndoLayerMove = 10,
    kUndoMoveSelected = 11,
    kUndoCopySelected = 12,
    kUndoLayerPair = 13,
    kUndoVectorChange = 14,
    kUndoVectorAdd = 15,
    kUndoVectorDelete = 16,
    kUndoVectorProp = 17,
    kUndoVectorOrder = 18,
    kUndoVectorMove = 19,
    kUndoVectorRotate = 20,
    kUndoFiller = 21,
    kUndoFillerOrder = 23,  // 22 has no push and no rule
    kUndoCanvasTransform = 24,
    kUndoDocument = 25,
    kUndoResolution = 26,
};

// Transform codes of a canvas step, as recorded.
enum : int8_t {
    kTransformRotateRight = 0,
    kTransformRotateLeft = 1,
    kTransformRotate180 = 2,
    kTransformMirror = 3,
    kTransformUpsideDown = 4,
};

// A whole copy of one object and its place: vector layer and object index.
struct TObjectCopy {
    int32_t layer = 0;
    int32_t index = 0;
    std::unique_ptr<CMangaVector> object;
};

// One record of the undo history: the kind of the step, its label and what
// the kind needs to put the document back. Every copy is owned by the record
// alone and independent of the document.
struct TUndoData {
    int8_t kind = 0;
    std::string label;
    bool filled = false;  // a push or a reverse build wrote what the kind needs
    uint64_t stepId = 0;  // the history's number of the step (undo ring only)
    std::unique_ptr<CMangaEngine> document;
    std::unique_ptr<CImageTile32> pixels32;
    std::unique_ptr<CImageTile8> pixels8;
    std::unique_ptr<CImageTile8> mask;
    std::unique_ptr<CImageTile1> pixels1;
    NRECT rect;
    std::unique_ptr<CTilePacker32> packer32;
    std::unique_ptr<CTilePacker8> packer8;
    std::unique_ptr<CTilePacker1> packer1;
    std::unique_ptr<CMangaLayer> layer1;
    std::unique_ptr<CMangaLayer> layer2;
    std::unique_ptr<CMangaVector> object;
    std::unique_ptr<CFiller> filler;
    // Objects as they were, put back whole rather than computed back from a
    // turn or a move, which rounding would not give back exactly.
    std::vector<TObjectCopy> objects;
    TMangaLayerProp layerProp;
    TMangaVectorProp objectProp;
    std::vector<int32_t> indices;
    int32_t value1 = 0, value2 = 0, value3 = 0, value4 = 0;
    double real1 = 0, real2 = 0, real3 = 0;
    int8_t selectState = 0;
    int8_t transformCode = 0;

    TUndoData();
    ~TUndoData();
    TUndoData(const TUndoData&) = delete;
    TUndoData& operator=(const TUndoData&) = delete;

    // Empties the record: no copies, nothing to apply.
    void Reset();
};

}  // namespace vorn
