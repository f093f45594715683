#include "commands/outline_trace.h"

#include <utility>
#include <vector>

#include "vector/outline_cleanup.h"

namespace vorn {

namespace {

constexpr double kSmoothThreshold = 30.0;
constexpr uint8_t kMember = 1;

bool IsMember(const CImageTile1& mask, int32_t x, int32_t y, uint8_t value) { return mask.GetPixel(x, y) == value; }

// Fills in the diagonal touch at a corner, if any: true when a pixel, at
// (px, py), became a member.
bool FillSaddle(CImageTile1& mask, int32_t cx, int32_t cy, uint8_t value, int32_t& px, int32_t& py)
{
    const int saddle = GetCornerSaddle(mask, cx, cy, value);
    if (!saddle) return false;
    px = cx;
    py = saddle == 1 ? cy - 1 : cy;
    mask.SetPixel(px, py, value);
    return IsMember(mask, px, py, value);
}

// Fills in the diagonal touches: every corner of the region's tile bounds
// (the rest of the canvas holds no member), in rows, seeing the changes
// already made. Filling the upper-right pixel of a corner can make a new
// touch at the two corners above it, which the rows before have passed: those
// are looked at again, and so are the corners around every pixel that fills
// in, until none is left. A touch left behind would bring the walk to a
// corner with four edges, where it can circle a single pixel forever.
void RemoveSaddles(CImageTile1& mask, uint8_t value)
{
    const NRECT bounds = mask.GetTileBounds();
    std::vector<std::pair<int32_t, int32_t>> again;
    int32_t px = 0, py = 0;
    for (int32_t cy = bounds.y; cy <= bounds.y + bounds.height && cy < mask.height; ++cy) {
        for (int32_t cx = bounds.x; cx <= bounds.x + bounds.width && cx < mask.width; ++cx) {
            if (FillSaddle(mask, cx, cy, value, px, py) && py < cy) {
                again.emplace_back(px, py);
                again.emplace_back(px + 1, py);
            }
        }
    }
    while (!again.empty()) {
        const auto [cx, cy] = again.back();
        again.pop_back();
        if (!FillSaddle(mask, cx, cy, value, px, py)) continue;
        for (int32_t dy = 0; dy <= 1; ++dy)
            for (int32_t dx = 0; dx <= 1; ++dx) again.emplace_back(px + dx, py + dy);
    }
}

// The top-left corner of the region's topmost, then leftmost, member: it
// lies on the outer boundary whatever holes the region has. The mask holds
// the one region the seed fill found.
bool FindOuterStart(const CImageTile1& mask, int32_t& x, int32_t& y)
{
    const NRECT bounds = mask.GetTileBounds();
    for (int32_t row = bounds.y; row < bounds.y + bounds.height && row < mask.height; ++row) {
        for (int32_t column = bounds.x; column < bounds.x + bounds.width && column < mask.width; ++column) {
            if (!mask.PeekTile(column >> CImageTile1::kShift, row >> CImageTile1::kShift)) {
                column |= CImageTile1::kMask;  // the rest of an absent tile's row holds nothing
                continue;
            }
            if (IsMember(mask, column, row, kMember)) {
                x = column;
                y = row;
                return true;
            }
        }
    }
    return false;
}

// Walks the boundary from the start corner, never turning back; at a corner
// with four edges the first of up, left, right, down is taken.
void WalkBoundary(const CImageTile1& mask, int32_t startX, int32_t startY, std::vector<CVector2<double>>& outline)
{
    struct TStep {
        uint8_t edge;
        int32_t dx, dy;
    };
    static const TStep kSteps[] = {{kEdgeUp, 0, -1}, {kEdgeLeft, -1, 0}, {kEdgeRight, 1, 0}, {kEdgeDown, 0, 1}};
    // A boundary visits each corner at most twice: a bound on a broken walk.
    const int64_t maxSteps = 2 * (static_cast<int64_t>(mask.width) + 1) * (mask.height + 1);
    int32_t cx = startX, cy = startY, px = -1, py = -1;
    for (int64_t step = 0; step < maxSteps; ++step) {
        const uint8_t edges = GetCornerEdges(mask, cx, cy, kMember);
        if (!edges) return;
        const int32_t qx = px, qy = py;
        px = cx;
        py = cy;
        for (const TStep& s : kSteps) {
            if ((edges & s.edge) && !(qx == cx + s.dx && qy == cy + s.dy)) {
                cx += s.dx;
                cy += s.dy;
                break;
            }
        }
        if (cx == startX && cy == startY) return;
        outline.emplace_back(cx, cy);
    }
}

}  // namespace

int GetCornerSaddle(const CImageTile1& mask, int32_t x, int32_t y, uint8_t value)
{
    const bool ul = IsMember(mask, x - 1, y - 1, value), ur = IsMember(mask, x, y - 1, value);
    const bool ll = IsMember(mask, x - 1, y, value), lr = IsMember(mask, x, y, value);
    if (ul && lr && !ur && !ll) return 1;
    if (ur && ll && !ul && !lr) return 2;
    return 0;
}

uint8_t GetCornerEdges(const CImageTile1& mask, int32_t x, int32_t y, uint8_t value)
{
    const bool ul = IsMember(mask, x - 1, y - 1, value), ur = IsMember(mask, x, y - 1, value);
    const bool ll = IsMember(mask, x - 1, y, value), lr = IsMember(mask, x, y, value);
    uint8_t edges = 0;
    if (ul != ur) edges |= kEdgeUp;
    if (ur != lr) edges |= kEdgeRight;
    if (ll != lr) edges |= kEdgeDown;
    if (ul != ll) edges |= kEdgeLeft;
    return edges;
}

bool TraceRegionOutline(CImageTile1& mask, int32_t x, int32_t y, std::vector<CVector2<double>>& outline, bool smooth)
{
    if (mask.GetPixel(x, y) != kMember) return false;
    RemoveSaddles(mask, kMember);
    int32_t startX = x, startY = y;
    FindOuterStart(mask, startX, startY);
    WalkBoundary(mask, startX, startY, outline);
    RemoveRedundantPoints(outline);
    MergeUnitSteps(outline);
    RemoveRedundantPoints(outline);
    if (smooth) SmoothOutlineCorners(outline, kSmoothThreshold);
    return true;
}

}  // namespace vorn
