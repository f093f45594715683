#include "filters/gui/slider_thumb.h"

#include <cstdlib>

namespace vorn {

namespace {

constexpr TBpp32 kKey = 0xFF0000FF;  // not drawn by the slider
constexpr TBpp32 kOutline = 0xFF000000;
constexpr TBpp32 kFace = 0xFFE0E0E0;
constexpr TBpp32 kMark = 0xFF606060;
constexpr int kBodyRows = 14;  // then the tip narrows to the middle column

//   #########
//   #.......#   a body of 14 rows over a tip of 5, outlined in black,
//   #...|...#   with a darker middle column marking the value
//   ...
//    #..|..#
//      #|#
//       #
bool Inside(int x, int y)
{
    const int half = kSliderThumbWidth / 2;
    return y < kBodyRows || std::abs(x - half) <= half - (y - kBodyRows + 1);
}

}  // namespace

CImage32 MakeSliderThumb()
{
    CImage32 thumb(kSliderThumbWidth, kSliderThumbHeight);
    for (int y = 0; y < thumb.height; ++y)
        for (int x = 0; x < thumb.width; ++x) {
            TBpp32 c = kKey;
            if (Inside(x, y)) {
                const bool edge = !Inside(x - 1, y) || !Inside(x + 1, y) || !Inside(x, y - 1) ||
                                  !Inside(x, y + 1) || x == 0 || x == thumb.width - 1 || y == 0 ||
                                  y == thumb.height - 1;
                c = edge ? kOutline : x == kSliderThumbWidth / 2 ? kMark : kFace;
            }
            thumb.SetPixel(x, y, c);
        }
    return thumb;
}

void AddSliderThumbs(CMultiTrackBar& slider, const CImage32& thumb)
{
    const int32_t row = (slider.Bounds.height - thumb.height) / 2;
    for (size_t i = slider.ThumbImages.size(); i < slider.Values.size(); ++i) slider.AddThumbImage(thumb, row);
}

}  // namespace vorn
