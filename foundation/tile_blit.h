#pragma once
#include <cstdint>
#include <vector>

#include "foundation/blit_desc.h"
#include "foundation/finer_tiles.h"
#include "foundation/image32.h"
#include "foundation/image_tile.h"
#include "foundation/scaled_blit.h"

namespace vorn {

// Blits between tiled images of different depths and from tiled images into
// plain 32-bit images. Each clips first (false when nothing is left), reads
// absent source tiles as zero and skips rows whose source span has no tile
// unless the mode needs no source (copy, intersect, the outside modes), so a
// copy writes zeros where the source has no tile. Source and destination must
// be different images. Same-depth blits between tiled images are
// CImageTile::BlendTile.

bool BlendTileTile8(const TBltDesc8& desc, CImageTile8& dst, int32_t dx, int32_t dy, const CImageTile8& src,
                    int32_t sx, int32_t sy, int32_t w, int32_t h);
bool BlendTileTile8(const TBltDesc8& desc, CImageTile8& dst, int32_t dx, int32_t dy, const CImageTile8& src);

// 8-bit coverage painted in the descriptor's paint colour.
bool BlendTile8IntoTile32(const TBltDesc& desc, CImageTile32& dst, int32_t dx, int32_t dy,
                          const CImageTile8& src, int32_t sx, int32_t sy, int32_t w, int32_t h);
bool BlendTile8IntoTile32(const TBltDesc& desc, CImageTile32& dst, int32_t dx, int32_t dy,
                          const CImageTile8& src);
// 1-bit ink painted in the descriptor's paint colour (BlendRow1To32).
bool BlendTile1IntoTile32(const TBltDesc& desc, CImageTile32& dst, int32_t dx, int32_t dy,
                          const CImageTile1& src, int32_t sx, int32_t sy, int32_t w, int32_t h);
bool BlendTile1IntoTile32(const TBltDesc& desc, CImageTile32& dst, int32_t dx, int32_t dy,
                          const CImageTile1& src);
// Colour converted to 8-bit ink (ConvertRow32To8).
bool ConvertTile32IntoTile8(const TBltDesc8& desc, CImageTile8& dst, int32_t dx, int32_t dy,
                            const CImageTile32& src, int32_t sx, int32_t sy, int32_t w, int32_t h);
bool ConvertTile32IntoTile8(const TBltDesc8& desc, CImageTile8& dst, int32_t dx, int32_t dy,
                            const CImageTile32& src);

bool BlendTileImage32(const TBltDesc& desc, CImage32& dst, int32_t dx, int32_t dy, const CImageTile32& src,
                      int32_t sx, int32_t sy, int32_t w, int32_t h);
bool BlendTileImage32(const TBltDesc& desc, CImage32& dst, int32_t dx, int32_t dy, const CImageTile32& src);
bool BlendTileImage8(const TBltDesc& desc, CImage32& dst, int32_t dx, int32_t dy, const CImageTile8& src,
                     int32_t sx, int32_t sy, int32_t w, int32_t h);
bool BlendTileImage8(const TBltDesc& desc, CImage32& dst, int32_t dx, int32_t dy, const CImageTile8& src);
bool BlendTileImage1(const TBltDesc& desc, CImage32& dst, int32_t dx, int32_t dy, const CImageTile1& src,
                     int32_t sx, int32_t sy, int32_t w, int32_t h);
bool BlendTileImage1(const TBltDesc& desc, CImage32& dst, int32_t dx, int32_t dy, const CImageTile1& src);

// The whole source drawn with its top-left corner at (dx, dy), tile by tile,
// absent tiles skipped whole, and the quarters a mip level's finer level
// leaves empty (CFinerTiles). Only for modes that leave the destination
// where the source is empty (BlendModeNeedsSource); for them the result
// equals BlendTileImage32, BlendTileImage8 or BlendTileImage1.
void BlendTilesIntoImage(const TBltDesc& desc, CImage32& dst, int32_t dx, int32_t dy, const CImageTile32& src,
                         const CFinerTiles& finer = {});
void BlendTilesIntoImage(const TBltDesc& desc, CImage32& dst, int32_t dx, int32_t dy, const CImageTile8& src,
                         const CFinerTiles& finer = {});
void BlendTilesIntoImage(const TBltDesc& desc, CImage32& dst, int32_t dx, int32_t dy, const CImageTile1& src,
                         const CFinerTiles& finer = {});

// The whole source drawn unscaled with its top-left corner at (dx, dy):
// through BlendTilesIntoImage where the mode keeps empty pixels (absent
// tiles skipped), else through BlendTileImage32, 8 or 1; the pixels are the
// same either way.
void DrawWholeTileImage(const TBltDesc& desc, CImage32& dst, int32_t dx, int32_t dy, const CImageTile32& src,
                        const CFinerTiles& finer = {});
void DrawWholeTileImage(const TBltDesc& desc, CImage32& dst, int32_t dx, int32_t dy, const CImageTile8& src,
                        const CFinerTiles& finer = {});
void DrawWholeTileImage(const TBltDesc& desc, CImage32& dst, int32_t dx, int32_t dy, const CImageTile1& src,
                        const CFinerTiles& finer = {});

// The whole source stretched to (dx, dy, dw, dh) of the destination.
void DrawWholeTileImageScaled(const TBltDesc& desc, CImage32& dst, double dx, double dy, double dw, double dh,
                              const CImageTile32& src);
void DrawWholeTileImageScaled(const TBltDesc& desc, CImage32& dst, double dx, double dy, double dw, double dh,
                              const CImageTile8& src);
void DrawWholeTileImageScaled(const TBltDesc& desc, CImage32& dst, double dx, double dy, double dw, double dh,
                              const CImageTile1& src);
// The same into a part of a larger destination (TDestWindow), (dx, dy) in
// the whole's pixels: the part gets exactly the pixels the whole would.
void DrawWholeTileImageScaled(const TBltDesc& desc, CImage32& part, const TDestWindow& window, double dx, double dy,
                              double dw, double dh, const CImageTile32& src);
void DrawWholeTileImageScaled(const TBltDesc& desc, CImage32& part, const TDestWindow& window, double dx, double dy,
                              double dw, double dh, const CImageTile8& src);
void DrawWholeTileImageScaled(const TBltDesc& desc, CImage32& part, const TDestWindow& window, double dx, double dy,
                              double dw, double dh, const CImageTile1& src);
// How the pixels a compose holds before its scaled blits lie: alike over
// the whole part (side 0), or alike over each cell of side x side, cells
// aligned to pixel (x, y) of the part, and within one row of cells alike
// in every other cell, as a checker's are.
struct TUnderCells {
    int side = 0;
    int x = 0, y = 0;
};

// A part of a compose held at the resolution of the level it is drawn from,
// so that the whole-image scaled blits that share one plan blend each source
// pixel once where the frame shows it once or many times, and the part's
// pixels are moved in and out once. It gives exactly the pixels of those
// blits drawn into the part (DrawWholeTileImageScaled).
// A reduction keeps a space row per drawn row of the part and, side by
// side, the source pixels its columns read: a row reads each source pixel
// for one destination pixel at most; the pixels past the source's edge,
// which all read its last pixel, keep a column each.
// An enlargement lets one space pixel stand for all the part's pixels that
// read the same source pixel over one cell of what lies under them: a space
// row for the consecutive rows that read one source row within one row of
// cells, and in it a column per source column for the cells of each kind
// of the checker (the pixels past the edge share one). Enter refuses a part
// whose pixels differ where they share a space pixel (anything drawn at the
// part's own resolution before), and the blits are then drawn directly.
class CLevelSpace {
public:
    CLevelSpace() = default;
    explicit CLevelSpace(TUnderCells under) : under(under) {}

    // Plans the space for whole-image blits of a source of size `src`
    // stretched onto (dx, dy, dw, dh) of the whole that `part` is a part of.
    // False where it cannot hold them: nothing to draw, or no memory.
    bool Plan(const TBltDesc& desc, const TDestWindow& window, TClipSize part, double dx, double dy, double dw,
              double dh, TClipSize src);
    bool IsPlanned() const { return planned; }
    bool IsHolding() const { return holding; }
    // Whether a blit of these arguments shares the planned blits' plan and
    // the space has not been given up.
    bool Fits(const TBltDesc& desc, double dx, double dy, double dw, double dh, TClipSize src) const
    {
        return planned && !refused && desc.scaleBias == key.scaleBias && dx == key.dx && dy == key.dy &&
               dw == key.dw && dh == key.dh && src.width == key.src.width && src.height == key.src.height;
    }
    // Moves the part's pixels into the space, where they are blended, and
    // back; each only where the pixels are not there already. Enter is false
    // where the space cannot hold the part's pixels exactly; the space is
    // then given up.
    bool Enter(const CImage32& part);
    void Leave(CImage32& part);
    // DrawWholeTileImageScaled into the part, for a blit that Fits; a
    // source that is a mip level passes over the quarters its finer level
    // leaves empty.
    void Blend(const TBltDesc& desc, const CImageTile32& src, const CFinerTiles& finer = {});
    void Blend(const TBltDesc& desc, const CImageTile8& src, const CFinerTiles& finer = {});
    void Blend(const TBltDesc& desc, const CImageTile1& src, const CFinerTiles& finer = {});

private:
    // The columns [x0, x1) of a source row that one present tile holds,
    // from the tile whose pixels start at `tile` and its column tileX.
    struct TTileSpan {
        const uint8_t* tile = nullptr;
        int32_t tileX = 0, x0 = 0, x1 = 0;
    };
    // Consecutive rows of the part held by one space row.
    struct TRowGroup {
        int32_t first = 0, count = 0;
        int32_t sourceRow = 0;
        int32_t cellRow = 0;
    };

    // `op` blends a stretched row, `unit` a row at a unit step, chosen for
    // the descriptor (UnitStepRow32 and its kin).
    template <class TTiled, class TSourcePixel>
    void BlendRows(const TBltDesc& desc, const TTiled& src, const CFinerTiles& finer,
                   void (*op)(const TBltDesc*, const TSourcePixel*, TBpp32*, int, int, int32_t, int32_t),
                   void (*unit)(const TBltDesc*, const TSourcePixel*, int, TBpp32*, int, int));
    // The spans of present tiles, narrowed to the quarters that may hold
    // something, along a source row.
    template <class TTiled>
    void CollectSpans(const TTiled& src, const CFinerTiles& finer, int32_t sourceRow,
                      std::vector<TTileSpan>& spans) const;
    // Fetches a span's row of its tile ahead of reading it.
    template <class TTiled>
    static void PrefetchSpan(const TTileSpan& span, int32_t inTile);
    void PlanRows(const TDestWindow& window, TClipSize part, int32_t sourceHeight);
    void PlanColumns();
    // The group's first row gathered into its space row; false where the
    // row's pixels differ under a space pixel.
    bool Gather(const CImage32& part, const TRowGroup& group, TBpp32* row) const;
    // Whether the group's rows are alike.
    bool RowsAlike(const CImage32& part, const TRowGroup& group) const;
    const TBpp32* PartRow(const CImage32& part, const TRowGroup& group) const
    {
        return part.pixels + static_cast<size_t>(group.first) * part.width + plan.x0;
    }

    struct TKey {
        bool scaleBias = false;
        double dx = 0, dy = 0, dw = 0, dh = 0;
        TClipSize src;
    } key;
    TUnderCells under;
    bool planned = false, holding = false, refused = false;
    bool enlarging = false;           // space columns shared by several destination columns
    TScaledBlitPlan plan;             // narrowed to the part
    std::vector<TRowGroup> groups;    // one per space row
    std::vector<int32_t> columns;     // per drawn destination column: its column in the space
    int32_t first = 0;                // source column of a kind's column 0
    int32_t insideWidth = 0;          // a kind's columns of source pixels; the edge's follow
    int32_t kindWidth = 0;            // columns of one kind of cell
    int32_t kinds = 1;                // kinds of cell side by side in a space row
    CImage32 pixels;
    // BlendRows' spans of the rows at hand and of those fetched ahead, kept
    // from blit to blit: a small part of a many-layer compose blends little
    // per blit, and taking their memory afresh each time cost as much.
    std::vector<TTileSpan> spanScratch[2];
};

// The whole source copied (mode 0) to dx, dy.
bool CopyTileImage32At(CImage32& dst, int32_t dx, int32_t dy, const CImageTile32& src);

// The source rectangle stretched onto the destination rectangle. False only
// when the destination has no pixels or the row buffer found no memory, the
// destination then left as it was; a rectangle that misses it draws nothing.
bool BlendTileImage32Scaled(const TBltDesc& desc, CImage32& dst, double dx, double dy, double dw, double dh,
                            const CImageTile32& src, double sx, double sy, double sw, double sh);
bool BlendTileImage32Scaled(const TBltDesc& desc, CImage32& dst, double dx, double dy, double dw, double dh,
                            const CImageTile32& src);

// The same with 8-bit coverage or 1-bit ink painted in the paint colour.
bool BlendTileImage8Scaled(const TBltDesc& desc, CImage32& dst, double dx, double dy, double dw, double dh,
                           const CImageTile8& src, double sx, double sy, double sw, double sh);
bool BlendTileImage1Scaled(const TBltDesc& desc, CImage32& dst, double dx, double dy, double dw, double dh,
                           const CImageTile1& src, double sx, double sy, double sw, double sh);

}  // namespace vorn
