#pragma once
#include <cstdint>
#include <memory>

#include "foundation/image32.h"
#include "foundation/image8.h"
#include "foundation/progress.h"

namespace vorn {

// A palette of up to 256 colours (0xAARRGGBB).
struct TColorList {
    static constexpr int32_t kCapacity = 256;
    TBpp32 colours[kCapacity] = {};
    int32_t count = 0;

    void Clear() { count = 0; }
    // Appends while fewer than 256 are used.
    void Add(TBpp32 colour);
    // The index of the first equal entry, or -1.
    int32_t Find(TBpp32 colour) const;
    // Adds the colour unless present; true when it was added.
    bool AddUnique(TBpp32 colour);
};

// One box of the median cut, in bins of the colour space: axis 0 red, 1
// green, 2 blue.
struct TColorBox {
    bool active = false;  // a leaf of the cut
    int32_t axis = 0;     // set when split
    int32_t children[2] = {0, 0};
    int32_t paletteIndex = 0;
    int32_t origin[3] = {0, 0, 0};
    int32_t size[3] = {0, 0, 0};
    uint64_t count = 0;  // pixels inside
};

// A three-dimensional histogram of colours: a x b x c bins over red, green
// and blue, each 256 / bins wide. Bins outside it count as empty.
class CColorSpace {
public:
    // False when the counts cannot be allocated (the space is then empty).
    bool Resize(int32_t a, int32_t b, int32_t c);
    void Clear();
    // Counts every pixel's colour; alpha is ignored.
    void AddImage(const CImage32& image);
    // The smallest box holding every non-empty bin of the box; an empty box
    // keeps its origin and becomes one bin.
    void ShrinkBox(TColorBox& box) const;
    uint64_t SumBox(const TColorBox& box) const;
    // The axis with the largest count-weighted spread from the box's centre;
    // ties go to the higher axis.
    int32_t ChooseAxis(const TColorBox& box) const;
    // The chosen axis and the first bin of the upper half: the slab after
    // which the running count reaches half of the box's.
    void MedianSplit(const TColorBox& box, int32_t& axis, int32_t& position) const;
    // The fullest bin, blue outermost and red innermost, the first of equal
    // counts; the origin when every count is 0.
    void FindMaxBin(const TColorBox& box, int32_t (&bin)[3]) const;
    int32_t Bins(int32_t axis) const { return bins[axis]; }
    int32_t Width(int32_t axis) const { return widths[axis]; }

private:
    uint32_t Count(int32_t r, int32_t g, int32_t b) const
    {
        return counts[(static_cast<size_t>(b) * bins[1] + g) * bins[0] + r];
    }
    // Calls visit(r, g, b, count) over the bins of the box inside the space.
    template <class TVisit>
    void ForEachBin(const TColorBox& box, TVisit visit) const;

    int32_t bins[3] = {0, 0, 0};
    int32_t widths[3] = {1, 1, 1};
    std::unique_ptr<uint32_t[]> counts;
};

// Colour reduction by median cut over a histogram of `bits` per channel:
// the palette from the boxes' fullest bins, then every pixel mapped to a
// near palette colour through an 8 x 8 x 8 grid of candidate lists.
class CMediunCut {
public:
    static constexpr int32_t kMaxBoxes = 4096;

    // 7 bits, 256 colours. Call Setup before use.
    CMediunCut() = default;
    // Colours kept to 2..256; false when the histogram cannot be allocated.
    bool Setup(int32_t colours, int32_t bits);
    static int32_t BinsForBits(int32_t bits);
    void BuildPalette(const CImage32& image, TColorList& palette);
    // False when the index image's size differs from the image's, or on a
    // cancel answer of the progress; else the palette and the index of
    // every pixel's colour in it.
    bool Reduce(const CImage32& image, CImage8& indexes, TColorList& palette, const TProgressProc& progress);

private:
    int32_t ChooseBoxToSplit() const;
    void Split(int32_t index);

    TColorBox boxes[kMaxBoxes];
    int32_t used = 0;
    CColorSpace space;
    int32_t bits = 7;
    int32_t colours = 256;
};

}  // namespace vorn
