#pragma once
#include <memory>

#include "foundation/image1.h"
#include "foundation/image_tile.h"
#include "foundation/rect.h"

namespace vorn {

struct TDabMaskInfo;

// The dot patterns of one halftone screen of an 8-bit layer: round dots on a
// 45-degree screen. A cell is a x a pixels; tile v (2a x 2a, four cells) is the
// pattern the renderer reads for ink value v.
class CHalftoneData {
public:
    static constexpr int kLevelCount = 128;
    static constexpr int kTileCount = 256;
    static constexpr int kMinCell = 4;
    // Above this cell the largest dots no longer draw (radius limit of
    // DrawDot1), and the patterns would only cost memory and time.
    static constexpr int kMaxCell = 321;
    static constexpr int kMinDpi = 1;
    static constexpr int kMaxDpi = 10000;

    std::unique_ptr<CImage1[]> levelPatterns;  // level p covers about p / 127 of a cell
    std::unique_ptr<CImage1[]> tilePatterns;   // tile v covers about v / 255 of its block

    CHalftoneData() = default;
    ~CHalftoneData() { Free(); }
    CHalftoneData(const CHalftoneData&) = delete;
    CHalftoneData& operator=(const CHalftoneData&) = delete;

    void Free();
    // Exchanges the patterns with another screen's; nothing is allocated.
    void Swap(CHalftoneData& other)
    {
        levelPatterns.swap(other.levelPatterns);
        tilePatterns.swap(other.tilePatterns);
    }
    // False when a pattern cannot be allocated (the arrays then stay, some
    // patterns empty).
    [[nodiscard]] bool Allocate();
    bool HasPatterns() const { return tilePatterns != nullptr; }
    // Fills both arrays for cell size a (raised to kMinCell, lowered to
    // kMaxCell); false when a pattern cannot be allocated.
    [[nodiscard]] bool Generate(int a);
    // Builds the screen for lines per inch at the resolution. Refuses, leaving
    // no patterns, a resolution outside kMinDpi..kMaxDpi or lines that are not
    // a positive number; the cell is bounded before anything is allocated.
    // Without memory for the patterns it fails too, leaving none.
    bool Build(int type, double lines, int dpi);

    // The cell size Build uses for lines per inch at the resolution, bounded to
    // kMinCell..kMaxCell; 0 when Build refuses the pair.
    static int CellSize(double lines, int dpi);
};

// Screens the coverage tiles that meet the rectangle into the bits through
// the screen's patterns: the bit at (x, y) is that of its value's pattern at
// (x mod side, y mod side). A tile without coverage frees its bits. Nothing
// without patterns or when the two images differ in size. False when memory
// for a tile of bits, or for reading a packed coverage tile, ran out: that
// tile's bits are then left as they were.
bool ScreenCoverageTiles(const CImageTile8& coverage, const CHalftoneData& screen, const NRECT& rect,
                         CImageTile1& bits);

// Sets the pixels of a 1-bit image covered by a disc to the record's value
// (its low bit), sub-sampling rim pixels quality x quality times. Nothing for
// a radius of 0 or less or above 250.
void DrawDot1(CImage1& image, double cx, double cy, double r, const TDabMaskInfo& info);

}  // namespace vorn
