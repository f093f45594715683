#pragma once
#include <cstdint>

#include "foundation/filter_area.h"
#include "foundation/image_tile.h"

namespace vorn {

// The seed every noise run starts from: the dialog sets it once per use, so
// that each preview and the applied result draw the same numbers.
void SetNoiseSeed(uint32_t seed);

// Noise per colour channel or one draw for all three.
enum TNoiseChoice : int32_t { kNoiseRgb, kNoiseGrey };

// Random noise within the target cut to the image, rows from the top and
// pixels from the left, from the program's generator seeded with the noise
// seed. n = the strength truncated, kept to 1..65536: the 32-bit and 8-bit
// draws are rand() % n - n / 2, added and held to 0..255 (strength 1 changes
// nothing); transparent 32-bit pixels take no draw and stay. The 1-bit form
// flips a pixel when the low byte of rand() is below n (n held to 128, so at
// most half the pixels). With a selection the 32 and 8-bit results are
// weighed against the source, and 1-bit pixels are written only where the
// amount is 128 or more. Progress every 32nd row; a cancel stops the run.
// False on a cancel or when a tile cannot be allocated. Source and
// destination are two images of one size; the in-place forms copy first.
bool FilterNoiseInto32(const TFilterArea& area, const CImageTile32& source, CImageTile32& destination, double strength,
                       TNoiseChoice choice);
bool FilterNoiseInto8(const TFilterArea& area, const CImageTile8& source, CImageTile8& destination, double strength);
bool FilterNoiseInto1(const TFilterArea& area, const CImageTile1& source, CImageTile1& destination, double strength);
bool FilterNoise32(const TFilterArea& area, CImageTile32& image, double strength, TNoiseChoice choice);
bool FilterNoise8(const TFilterArea& area, CImageTile8& image, double strength);
bool FilterNoise1(const TFilterArea& area, CImageTile1& image, double strength);

}  // namespace vorn
