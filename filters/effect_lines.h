#pragma once
#include <cstdint>

#include "foundation/image_tile.h"
#include "foundation/progress.h"
#include "foundation/rect.h"

namespace vorn {

// The parameters and targets of the comic-effect generators. Strokes are
// drawn into every target that is set, 32-bit first.
struct TEffectLineParam {
    NRECT cull;             // strokes with both ends beyond one side are not drawn; empty: none
    bool lineMode = false;  // one-pixel lines instead of filled outlines (quick previews)
    CImageTile32* target32 = nullptr;
    CImageTile8* target8 = nullptr;
    CImageTile1* target1 = nullptr;
    TBpp32 colour = 0xFF000000;         // into the 32-bit target
    uint8_t value = 255;                // into the 8-bit target
    uint8_t bit = 1;                    // into the 1-bit target
    const CImageTile8* mask = nullptr;  // when set, the area becomes its content bounds
    int32_t offsetX = 0;                // subtracted from the centre and the culling rectangle
    int32_t offsetY = 0;
    TProgressProc progress;
    bool antialias = true;
    double length = 0.5;         // fraction of the radius a stroke spans
    double width = 10.0;         // half the base width at scale 1, pixels
    double density = 0.5;        // strokes = circumference / width x density
    double lengthJitter = 0.1;   // how much a stroke may be shortened
    double spacingJitter = 0.2;  // how far a stroke may turn towards the next
    double widthJitter = 0.0;    // half width x (1 + 3 x random x this)
};

struct TConcentLineParam : TEffectLineParam {
    double aspect = 0.0;  // -1..1: flattens horizontally (below 0) or vertically
};

struct TUniLineParam : TEffectLineParam {
    bool outsideCut = true;  // pointed outer ends
    bool insideCut = true;   // pointed inner ends
    double positionJitter = 0.0;
};

// The generators draw from the program's generator, which the caller seeds
// first; three random fractions a stroke (four for the urchin flash), used
// up also by culled strokes, so one seed gives the same strokes at every
// scale. Centre, area and culling rectangle are canvas pixels; the offset
// moves the centre and the culling rectangle into the target's pixels and
// the scale then maps stroke ends and widths into the target. The stroke
// count is held to a million, widths to at least 0.01 pixel and the
// fractions to 0..1 (the aspect to -1..1). Progress by stroke; false when
// the progress answered with a cancel.

// Concentration lines: wedges pointing in from beyond the area's farthest
// corner from the centre (which may lie outside the area).
bool DrawConcentLines(TConcentLineParam& param, NRECT& area, double scale, double centreX, double centreY);

// The urchin flash: strokes on the ellipse inscribed in the area, around
// the centre; nothing for an empty area.
bool DrawUniLines(TUniLineParam& param, NRECT& area, double scale, double centreX, double centreY);

// Anti-aliased lines between whole pixels at one opacity; false when both
// ends lie beyond one side of the image.
bool DrawEffectLine32(CImageTile32& image, int32_t x0, int32_t y0, int32_t x1, int32_t y1, TBpp32 colour,
                      uint8_t opacity);
bool DrawEffectLine8(CImageTile8& image, int32_t x0, int32_t y0, int32_t x1, int32_t y1, uint8_t value,
                     uint8_t opacity);
// A one-pixel line cut to the image; false when it misses it.
bool DrawEffectLine1(CImageTile1& image, double x0, double y0, double x1, double y1, uint8_t bit, uint8_t opacity);

}  // namespace vorn
