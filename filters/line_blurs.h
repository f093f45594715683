#pragma once
#include <cstdint>

#include "foundation/filter_area.h"
#include "foundation/image_tile.h"

namespace vorn {

// Blurs along straight lines through each pixel: the motion blur along one
// direction and the radial (zoom) blur along the line to a centre. Each
// pixel averages 2 N + 1 samples half a pixel apart (16.16 steps, rounded
// down), N on either side; samples outside the source or on its absent
// tiles are left out of the mean. The 32-bit mean weighs colour by alpha.
//
// The walk visits the cells of the area's tile range (two cells of margin)
// and skips those off the image's tile grid and those with no present
// source tile within reach of the blur; every pixel of a visited cell
// inside the image is written, weighed by the selection amount against the
// source. Progress per visited cell; a cancel answer stops the blur. False
// when a tile cannot be allocated or on a cancel, with the destination
// partly written. Source and destination must have one size and must be
// two images; the in-place forms copy the image first.

// The motion blur: the length in pixels on each side (N = 2 length; below
// 0.5 every pixel keeps its value, a transparent one becomes 0) and the
// angle in radians. A length that is no number counts as 0; it reaches no
// farther than across the image.
struct TMotionBlurParam {
    double length = 0;
    double angle = 0;
};
bool MotionBlurInto32(const TFilterArea& area, const CImageTile32& source, CImageTile32& destination,
                      const TMotionBlurParam& param);
bool MotionBlur32(const TFilterArea& area, CImageTile32& image, const TMotionBlurParam& param);
bool MotionBlur8(const TFilterArea& area, CImageTile8& image, const TMotionBlurParam& param);

// The radial blur: it grows from 0 at the centre to `strength` pixels on
// each side at the distance of the image's diagonal; farther (a centre
// outside the image) it stays at the full strength. The centre is in image
// pixels.
struct TRadialBlurParam {
    double strength = 0;
    int32_t centreX = 0;
    int32_t centreY = 0;
};
bool RadialBlurInto32(const TFilterArea& area, const CImageTile32& source, CImageTile32& destination,
                      const TRadialBlurParam& param);
bool RadialBlur32(const TFilterArea& area, CImageTile32& image, const TRadialBlurParam& param);
bool RadialBlur8(const TFilterArea& area, CImageTile8& image, const TRadialBlurParam& param);

}  // namespace vorn
