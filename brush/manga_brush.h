#pragma once
#include <cstdint>

#include "brush/brush_info.h"
#include "brush/dab_geometry.h"
#include "brush/dab_mask_info.h"
#include "brush/dot_line.h"
#include "foundation/image32.h"
#include "foundation/image_tile.h"
#include "foundation/pixel.h"
#include "foundation/rect.h"

namespace vorn {

// Kinds of the dab renderer; 0..4 are the brush record's types.
enum TRendererKind : int8_t {
    kRenderPen = 0,
    kRenderEraser = 1,
    kRenderWatercolor = 2,
    kRenderAirbrush = 3,
    kRenderEdgePen = 4,
    kRenderStamp = 5,
    kRenderDotPen = 7,
    kRenderNone = 8,
};

// Options of one segment, filled by every caller of the renderer.
struct TBrushDrawParam {
    double size = 1.0;              // width at full pressure
    TBpp32 color = 0xFF000000u;     // dab colour
    TBpp32 subColor = 0xFFFFFFFFu;  // the edge pen's inner colour
    uint8_t widenOnRestart = 0;     // a restarting segment touches 32 pixels more
    uint8_t antialias = 1;
    uint8_t dither = 0;
};

// The images a stroke paints with at one depth (not owned). The layer and
// its pre-stroke copy are of the depth's tiled type; the coverage masks and
// the selection are 8-bit; the work image is bound but never drawn into.
template <class TTiled>
struct TBrushBinding {
    TTiled* layer = nullptr;
    TTiled* copy = nullptr;
    CImageTile8* maskA = nullptr;
    CImageTile8* maskB = nullptr;
    CImageTile8* selection = nullptr;
};
struct TBrushBinding32 : TBrushBinding<CImageTile32> {
    CImageTile32* work = nullptr;
};

// A document's dab renderer: paints a recorded stroke into one raster layer
// as a chain of dabs.
//
// Pen, eraser, edge pen and dot pen do not paint into the layer: their dabs
// collect in coverage masks as a maximum (on 1-bit layers only the edge pen
// does; pen, eraser and dot pen set or clear bits directly). After each call
// the touched rectangle is restored from the pre-stroke copy and the masks
// are blended in once, so a stroke keeps one opacity where it crosses
// itself. Airbrush, watercolour and stamp paint into the layer and build up.
//
// The caller provides the images: the masks empty at the start of a stroke
// and cleared again before a full redraw, the copy holding the layer as it
// was before the stroke.
class CMangaBrush {
public:
    int8_t kind = kRenderNone;
    int32_t depth = 0;  // 32, 8 or 1 once bound
    TBrushBinding32 bind32;
    TBrushBinding<CImageTile8> bind8;
    TBrushBinding<CImageTile1> bind1;
    TDotTracking dots;
    uint8_t protectAlpha = 0;
    int32_t offsetX = 0;  // the layer's offset, added when the selection is read
    int32_t offsetY = 0;
    double lastDabX = 0;
    double lastDabY = 0;
    int32_t lastIndex = 0;
    uint8_t restart = 1;  // the next step starts a stroke

    void SetOffset(int32_t x, int32_t y);
    void SetTarget32(CImageTile32* layer, CImageTile32* copy, CImageTile8* maskA, CImageTile8* maskB,
                     CImageTile32* work, CImageTile8* selection);
    void SetTarget8(CImageTile8* layer, CImageTile8* copy, CImageTile8* maskA, CImageTile8* maskB,
                    CImageTile8* selection);
    void SetTarget1(CImageTile1* layer, CImageTile1* copy, CImageTile8* maskA, CImageTile8* maskB,
                    CImageTile8* selection);

    // Paints the stroke's parameter range [a, b) with the stroke's brush.
    // A call starting before the previous call's end starts the stroke anew.
    // `rect` receives the layer area changed (empty when nothing ran); true
    // when a dab or dot line was drawn.
    bool DrawSegment(CBrushStroke& stroke, NRECT& rect, const TBrushDrawParam& param, int32_t a, int32_t b);
    // Draws the newest span whose neighbours are final (curve: points n - 4
    // to n - 3; straight: n - 3 to n - 2), smoothing its end point first when
    // the stroke and `smooth` both ask; false when the stroke is too short.
    bool DrawLatest(CBrushStroke& stroke, NRECT& rect, const TBrushDrawParam& param, bool smooth);
    // A sample stroke of the brush for the brush lists over a checkerboard,
    // drawn by a renderer of its own; the seed makes it repeatable. A null
    // brush shows the checkerboard alone.
    static void DrawPreview(CBrushInfo* brush, CImage32& image, uint32_t seed);
    // Every brush can paint.
    static bool CanPaint(const CBrushInfo&) { return true; }

private:
    void BeginStroke(CBrushStroke& stroke, const TBrushDrawParam& param);
    TDabSelection Selection() const;
    // Places one dab of the current kind by the dab table of its depth; the
    // per-depth forms place the dabs that go into the layer.
    void PlaceDab(CBrushInfo& brush, const TBrushDrawParam& param, double x, double y, double R, int opacity);
    void PlaceDab32(CBrushInfo& brush, const TBrushDrawParam& param, double x, double y, double R, int opacity);
    void PlaceDab8(CBrushInfo& brush, const TBrushDrawParam& param, double x, double y, double R, int opacity);
    void PlaceDab1(CBrushInfo& brush, const TBrushDrawParam& param, double x, double y, double R, int opacity);
    // The dabs that go into the coverage masks (pen and eraser on 32 and 8
    // bits; the edge pen's discs of R into mask A and 0.75 R into mask B on
    // every depth); false for the kinds that paint into the layer.
    bool PlaceMaskDab(CBrushInfo& brush, const TBrushDrawParam& param, double x, double y, double R, int opacity);
    void DrawDots(CBrushInfo& brush, const TBrushDrawParam& param, const TStrokeSample& from, const TStrokeSample& to);
    // Restores the rectangle from the copy and blends the masks in.
    void Composite(NRECT rect, const TBrushDrawParam& param);
    // Minimum movement, in radii, before the next dab of the current kind.
    double Spacing(double airbrushRandom, double watercolorRandom) const;
};

}  // namespace vorn
