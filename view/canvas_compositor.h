#pragma once
#include <cmath>
#include <cstdint>
#include <vector>

#include "foundation/blit_desc.h"
#include "foundation/image32.h"
#include "foundation/occupied_cells.h"
#include "foundation/rect.h"
#include "foundation/scaled_blit.h"
#include "foundation/tile_blit.h"
#include "platform/parallel_jobs.h"

namespace vorn {

class CCanvasOverlays;
class CMangaEngine;
class CMangaLayer;
class CMangaSystem;
struct TLayerPass;

// What a compose draws and where: the document at the view's zoom, placed
// in the canvas image (the visible part of the zoomed canvas), with the
// view's own images among its layers.
struct TCanvasScene {
    CMangaEngine* document = nullptr;      // not owned; composes nothing without one
    const CMangaSystem* system = nullptr;  // display options; null: the defaults
    double zoom = 1.0;
    CImage32* canvas = nullptr;           // the canvas image, not owned
    int shiftX = 0, shiftY = 0;           // canvas image position of image point (0, 0)
    bool previewing = false;              // a filter preview stands in for the active layer
    bool transforming = false;            // lifted pixels wait under a free transform
    CCanvasOverlays* overlays = nullptr;  // the view's images; not owned, never null in a compose
};

// What part of the canvas image a compose target holds and how to draw it.
struct TComposeArea {
    TCanvasScene scene;
    int x = 0, y = 0;  // canvas image pixel at the target's (0, 0)
    bool full = true;
    bool margin = false;
    bool partial = false;  // a rectangle redraw: no emphasis, preview or floating images
    // A rectangle redraw that starts from the stroke base.
    bool fromStrokeBase = false;
    // Where the target lies in the image the scaled blits are planned
    // against: the canvas image, so that a band or a redrawn rectangle of it
    // gets the pixels a whole compose gives.
    TDestWindow window;

    // The area of the whole canvas image of a scene.
    static TComposeArea Whole(const TCanvasScene& scene, bool margin);
    // The area moved to canvas image pixel (x, y), the planning window with it.
    TComposeArea MovedTo(int toX, int toY) const;
    // Target position of an image point.
    int X(double ix) const { return static_cast<int>(std::floor(scene.zoom * ix + scene.shiftX)) - x; }
    int Y(double iy) const { return static_cast<int>(std::floor(scene.zoom * iy + scene.shiftY)) - y; }
};

// The view's own images that a compose draws among the document's layers.
// The view implements it; the compose calls it from the worker threads, and
// each call draws only into the target it is given.
class CCanvasOverlays {
public:
    virtual ~CCanvasOverlays() = default;
    // Readies the filter preview of the active layer for DrawLayerPreview;
    // called once on the composing thread before a compose that shows it
    // hands its rows to the worker threads.
    virtual void PrepareLayerPreview(const CMangaLayer& layer) = 0;
    // The filter preview in place of the active layer, at (x, y) of the
    // target, blended through `desc` (the layer's mode, opacity and colour).
    virtual void DrawLayerPreview(CImage32& target, const TComposeArea& area, const CMangaLayer& layer,
                                  const TBltDesc& desc, int x, int y, CLevelSpace* level) = 0;
    // The floating image of a move or transform over the active layer; the
    // level space gives its pixels back to the target first.
    virtual void DrawFloating(CImage32& target, const TComposeArea& area, const CMangaLayer& layer,
                              CLevelSpace* level) = 0;
    // The grid and the snap guides over a target holding the canvas image
    // pixels of `clip`.
    virtual void DrawGrid(CImage32& target, const NRECT& clip, bool margin) = 0;
    virtual void DrawSnapGuides(CImage32& target, const NRECT& clip, bool margin) = 0;
    // Whether DrawSnapGuides draws anything.
    virtual bool ShowsSnapGuides(bool margin) const = 0;
};

// The whole image pixels by which the view shows a vector layer's selected
// objects moved while a drag of them is pending: their pictures and their
// handles alike.
void GetSelectedObjectsFollow(const CMangaLayer& layer, double& dx, double& dy);

// The view's compositor: draws the paper, the layers with the view's images
// among them, the selection tint, the grid and the guides into canvas image
// pixels, a frame in bands of rows shared out among the worker threads. It
// keeps what spares a redraw work: where each vector layer's view image
// holds anything, and, while a stroke runs, the canvas composed up to the
// layer below the active one (the stroke base).
class CCanvasCompositor {
public:
    // A frame is composed in bands of rows through every layer, the bands
    // shared out among the worker threads. A band of 32 rows of a
    // 1920-pixel view (240 KB) stays in the second-level cache from the
    // paper to the grid, where a pass of each layer over the whole canvas
    // goes to memory and back; beside a turned view's edges it wastes
    // little, and it keeps the blits per band few.
    static constexpr int kBandRows = 32;

    // Reducing frames blend their layers at the resolution of the mip level
    // they are drawn from (CLevelSpace); off, layer by layer into the frame,
    // for comparing the two, which give the same pixels.
    bool composeAtLevel = true;

    // Paper, layers, tint, grid and guides into a target holding the canvas
    // image pixels from (area.x, area.y), in one piece.
    void Compose(CImage32& target, const TComposeArea& area);
    // The whole canvas image of the area's scene composed band by band on the
    // worker threads, and copied into the target with its top-left corner
    // at (toX, toY).
    void ComposeInBands(CImage32& target, const TComposeArea& whole, int toX, int toY);
    // Compose without the snap guides, which a caller composing in pieces
    // draws over the whole canvas image once.
    void ComposeLayersAndGrid(CImage32& target, const TComposeArea& area);
    // Runs draw(piece, area, rect) on the worker threads for each rectangle
    // of canvas image pixels: piece is an image of the rectangle's size and
    // area is `whole` moved to the rectangle.
    template <class TDraw>
    void ComposePieces(const std::vector<NRECT>& rects, const TComposeArea& whole, TDraw draw)
    {
        Prepare(whole.scene);
        ParallelFor(static_cast<int32_t>(rects.size()), [&](int32_t i) {
            const NRECT& r = rects[static_cast<size_t>(i)];
            CImage32 piece(r.width, r.height);
            draw(piece, whole.MovedTo(r.x, r.y), r);
        });
    }

    // While a stroke runs only its layer changes: the rectangle redraws
    // start from the canvas composed up to the layer below the active one,
    // kept from the first redraw on, and blend the active layer and those
    // above it alone. The kept picture is dropped at the end, and whenever
    // the view, the active layer or another layer's pixels change; its
    // memory is kept for the next stroke.
    void BeginStrokeRedraws();
    void EndStrokeRedraws();
    // The bytes of the pictures kept for strokes.
    int64_t GetCacheBytes() const;
    // Something other than the stroke changed the picture: the stroke's next
    // redraw composes the base afresh.
    void ForgetStrokeBase() { strokeBase_.valid = false; }
    // Whether a rectangle redraw of canvas image pixels `r` starts from the
    // stroke base (while a stroke runs, for a redraw over most of the last
    // one, above the bottom layer): its pixels under r are composed first
    // where they are not yet, the whole base started afresh when it was
    // made for another view.
    bool PrepareStrokeBase(const TCanvasScene& scene, const NRECT& r);

    // Draws the view images of the scene's vector layers (one layer, or
    // every layer with -1) at the scene's zoom and placement, without
    // anti-aliasing in margin mode, and notes where each holds anything.
    void RenderVectorLayers(const TCanvasScene& scene, bool margin, int layer);
    // Forgets the cells of every vector layer (another document).
    void ForgetVectorCells() { vectorCells_.clear(); }

private:
    // Where each vector layer's view image holds anything, as this view last
    // drew it; an entry counts only while the image keeps its pixels and size.
    struct TVectorCells {
        const CMangaLayer* layer = nullptr;
        const TBpp32* pixels = nullptr;
        int32_t width = 0, height = 0;
        COccupiedCells cells;
    };
    // The canvas up to the layer below the active one, for the redraws of a
    // stroke: what a rectangle redraw starts from, at the current view,
    // composed where a redraw first reaches and kept for the redraws that
    // come back.
    struct TStrokeBase {
        static constexpr int kCellSide = 16;
        // A redraw that finds most of its rectangle kept (a slow stroke)
        // composes the canvas below this far beyond it the way it moved from
        // the last redraw, so that the next few redraws find theirs kept
        // whole: a sliver of new pixels costs a blit of every layer below,
        // as a wider band does, and the stroke seldom turns back.
        static constexpr int kAhead = 16;
        // New pixels in more runs than this are composed as their bounding
        // box, which blits the layers fewer times.
        static constexpr size_t kMostRuns = 4;
        // The redraw that composes the base under it whole on its way.
        NRECT composeIn;
        // The rectangle of the stroke's last redraw.
        NRECT last;
        bool armed = false, valid = false;
        bool levelsReady = false;  // every layer's shown levels made ready since the restart
        int layer = 0, layerCount = 0;  // active index, number of layers
        int shiftX = 0, shiftY = 0;
        double zoom = 0;
        bool checker = true;
        CImage32 picture;
        std::vector<uint8_t> kept;  // per canvas image pixel: 1 where `picture` holds it
        NRECT keptBox;              // bounds the flags set in `kept`
        int columns = 0, rows = 0;
        // Where the layers above the active one cover a cell whole, what
        // they show there does not depend on what lies under them: such a
        // cell is fixed and its pixels are kept in `above`; the others are
        // composed through those layers at each redraw. A cell is tested
        // when a redraw that finds most of its rectangle kept first reaches
        // it: such a stroke comes back to its cells many times, a fast one
        // seldom does. Tested any later, the leading cells of a slow stroke
        // would be composed through the layers above in pieces of their own,
        // each paying for every layer's blit again. Cells are no longer
        // tested once few of those tested were fixed.
        static constexpr int kTestedBeforeGivingUp = 8, kFewFixedOutOf = 8;
        std::vector<uint8_t> testedCells;  // per cell: 1 once tested
        bool keepsAbove = false;
        int tested = 0, fixedCount = 0;
        CImage32 above;
        std::vector<uint8_t> fixed;  // per tested cell: 1 where `above` holds its pixels
    };

    TStrokeBase strokeBase_;
    std::vector<TVectorCells> vectorCells_;

    // Builds the stale mip levels the zoom draws from, the active layer's
    // alone with `activeOnly`, and readies the filter preview, before a
    // compose hands its rows to the worker threads.
    void Prepare(const TCanvasScene& scene, bool activeOnly = false);
    void PrepareLevels(const TCanvasScene& scene, bool activeOnly);
    // A raster layer is drawn from the pass's mip level, not at all without
    // one; the pass is its caller's, shared by the layers it draws over one
    // area. With a level space, the scaled blits that fit it go through it
    // (DrawLevelImage), and the target's pixels are gathered back from it
    // before anything else is drawn.
    void DrawLayer(CImage32& target, const TComposeArea& area, const CMangaLayer& layer, bool active,
                   TLayerPass& pass, CLevelSpace* level);
    void DrawPaper(CImage32& target, const TComposeArea& area);
    // The cells over which the paper's pixels are alike.
    TUnderCells PaperCells(const TComposeArea& area) const;
    // Layers first .. end - 1 with the active one's floating image.
    void DrawLayers(CImage32& target, const TComposeArea& area, int first, int end, CLevelSpace* level = nullptr);
    void DrawSelectionTint(CImage32& target, const TComposeArea& area, CLevelSpace* level = nullptr);
    // Starts the stroke base afresh, empty, for the scene and active layer;
    // false without the memory.
    bool RestartStrokeBase(const TCanvasScene& scene, int active, bool checker);
    // The runs of stroke-base cells along each row of cells under `r` whose
    // index passes `take`, clipped to `clip`; a run under one over the same
    // columns joins it.
    template <class TTake>
    std::vector<NRECT> StrokeCellRuns(const NRECT& r, const NRECT& clip, TTake take) const;
    // The runs of pixels of `r` (inside the canvas image) the stroke base
    // does not hold yet, a run under one over the same columns joined to
    // it; more than kMostRuns become their bounding box.
    std::vector<NRECT> UnkeptRuns(const NRECT& r) const;
    // Composes the stroke base over the runs and notes their pixels kept.
    void KeepStrokeBase(const TCanvasScene& scene, const std::vector<NRECT>& runs);
    // The paper and the layers below the active one into the target.
    void ComposeBelow(CImage32& target, const TComposeArea& area);
    void NoteKept(const NRECT& run);
    // The stroke base under a redraw into its target: the kept pixels, or,
    // for the redraw PrepareStrokeBase chose, composed here and kept.
    void DrawStrokeBase(CImage32& target, const TComposeArea& area);
    // Tests the cells under a redraw of `r` not tested yet for being fixed.
    void TestStrokeCells(const TCanvasScene& scene, const NRECT& r);
    // Finds which cells of a kept run are fixed, from its layers above the
    // active one composed over black and over white.
    void NoteFixedCells(const NRECT& run, const TComposeArea& area);
    // The active layer and those above it over a redraw from the stroke
    // base: above it, the kept pixels of fixed cells and the layers composed
    // over the rest, in level spaces where `level` is one.
    void DrawStrokeLayers(CImage32& target, const TComposeArea& area, CLevelSpace* level);
    // `space` where the area's layers are blended at their level's
    // resolution (composeAtLevel and a zoom that scales them), else null.
    CLevelSpace* LevelSpaceFor(const TComposeArea& area, CLevelSpace& space) const;
    void RenderVectorLayer(const TCanvasScene& scene, int layer, bool margin);
    void NoteVectorCells(const CMangaLayer& layer);
    const COccupiedCells* FindVectorCells(const CMangaLayer& layer) const;
};

}  // namespace vorn
