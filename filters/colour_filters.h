#pragma once
#include <cstdint>

#include "filters/colour_tables.h"
#include "foundation/filter_area.h"
#include "foundation/image_tile.h"

namespace vorn {

// The colour adjustments of a tiled layer image (or the view's preview of
// one) within a filter area. A selection amount m below 255 mixes the new
// colour into the old by m; m = 0 leaves the pixel. Progress is reported per
// cell of the walk. Each returns false when a tile cannot be allocated or
// the progress answers with a cancel; the image is then partly filtered,
// which is why callers filter a copy.
//
// The 32-bit forms never create a tile and leave transparent pixels (alpha
// 0) and the alpha of every pixel alone. The 8-bit forms reach empty parts
// of the target too (entry 0 of the table lands there) and free the tiles
// they leave empty.

// Red, green and blue through one table each.
bool ApplyTables32(const TFilterArea& area, CImageTile32& image, const TLookupTable& red, const TLookupTable& green,
                   const TLookupTable& blue);
bool ApplyTable8(const TFilterArea& area, CImageTile8& image, const TLookupTable& table);

bool FilterLevel32(const TFilterArea& area, CImageTile32& image, const TFilterLevelParam& red,
                   const TFilterLevelParam& green, const TFilterLevelParam& blue);
bool FilterLevel8(const TFilterArea& area, CImageTile8& image, const TFilterLevelParam& param);
bool FilterPoster32(const TFilterArea& area, CImageTile32& image, int32_t levels);
bool FilterPoster8(const TFilterArea& area, CImageTile8& image, int32_t levels);
bool FilterChannel32(const TFilterArea& area, CImageTile32& image, int32_t red, int32_t green, int32_t blue);
bool FilterToneCurve32(const TFilterArea& area, CImageTile32& image, const TToneTable& master, const TToneTable& red,
                       const TToneTable& green, const TToneTable& blue);
bool FilterToneCurve8(const TFilterArea& area, CImageTile8& image, const TToneTable& master);

// The hue shift in degrees and the factors of saturation and value.
struct TFilterHsvParam {
    double hueShift = 0;
    double saturation = 1;
    double value = 1;
};

// Turns every hue by the shift (taken modulo 360) and scales the saturation
// and value by the factors, in thousandths truncated from the
// extended-precision product; results beyond the model's range are held at
// its end, negative factors count as 0. A colour whose scaled saturation is
// 0 becomes the grey of its scaled value.
bool FilterHSV32(const TFilterArea& area, CImageTile32& image, const TFilterHsvParam& param);
// The factor of a reduction by `percent`, 1 - percent x 0.01 formed in
// extended precision and rounded to double, as the dialog passes it.
double ReductionFactor(int32_t percent);
// The thousandths the kernel takes of a factor.
int32_t FactorThousandths(double factor);

// The colour balance: six amounts 0..255 and the blend mode.
enum TBalanceMode : int32_t { kBalanceMix, kBalanceAdd, kBalanceSubtract };
struct TFilterBalanceParam {
    int32_t red = 0;
    int32_t yellow = 0;
    int32_t green = 0;
    int32_t cyan = 0;
    int32_t blue = 0;
    int32_t magenta = 0;
    int32_t mode = kBalanceMix;
};
// Pushes the middle tones towards the directions: the weight 128 - |L - 128|
// of the pixel's lightness L is scaled by each active amount / 512 in the
// order red, yellow, green, cyan, blue, magenta (carrying over from one to
// the next) and the direction's colour blended in at that opacity. Pixels
// with L <= 1 or L >= 254 and transparent ones stay. Amounts are kept to
// 0..255, a mode outside the three mixes.
bool FilterBalance32(const TFilterArea& area, CImageTile32& image, const TFilterBalanceParam& param);

}  // namespace vorn
