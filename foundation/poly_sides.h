#pragma once
#include <vector>

#include "foundation/vector2.h"

namespace vorn {

// Scanlines are sampled this far below the row position, which keeps them
// off integer and half-integer vertices.
constexpr double kScanlineOffset = 0.00123456789;

// The sides of closed outlines for scan conversion. A side refers to two
// points of the caller's outline, which must outlive the list.
class CPolySides {
public:
    struct TPolySide {
        const CVector2<double>* start;
        const CVector2<double>* end;
        double inverseSlope;  // dx / dy, 0 for a horizontal side
        bool shallow;         // |dy| < |dx|
        bool downward;        // end.y > start.y
        bool hole;            // a side of the outline bounding a ring's hole
    };

    void Clear();
    void AddSide(const CVector2<double>& start, const CVector2<double>& end, bool hole = false);
    // Joins each point to the next and the last to the first, each side run
    // from the later point to the earlier when `reversed`, leaving out sides
    // wholly above row 0 or below row `height`.
    void AddOutline(const std::vector<CVector2<double>>& points, int height, bool hole = false,
                    bool reversed = false);
    // The sides of a ring for the ring rule (RingSpans): the outer outline
    // and the hole's, both run the way that gives the outer one a positive
    // area (clockwise on a y-down image), as AddOutline leaves them out; a
    // hole of fewer than 3 points adds no sides.
    void AddRing(const std::vector<CVector2<double>>& outer, const std::vector<CVector2<double>>& hole,
                 int height);
    // Sets slope and flags of every side.
    void Prepare();
    // Appends to `out` every side whose y range meets [y, y + height].
    void CollectBand(CPolySides& out, double y, double height) const;
    // Where side i crosses the scanline y + kScanlineOffset; false when it
    // does not (a horizontal side never does).
    bool CrossingX(int i, double y, double& x) const;

    int Count() const { return static_cast<int>(sides.size()); }
    const TPolySide& Side(int i) const { return sides[static_cast<size_t>(i)]; }

private:
    std::vector<TPolySide> sides;
};

}  // namespace vorn
