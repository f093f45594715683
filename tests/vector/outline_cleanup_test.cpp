#include "vector/outline_cleanup.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>

namespace vorn {
namespace {

using P = CVector2<double>;

bool Same(const TOutlinePoints& a, const TOutlinePoints& b)
{
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        if (a[i].x != b[i].x || a[i].y != b[i].y) return false;
    }
    return true;
}

// The closed outline of a square of side n traced along every pixel corner.
TOutlinePoints TracedSquare(int n)
{
    TOutlinePoints t;
    for (int x = 0; x < n; ++x) t.push_back({double(x), 0});
    for (int y = 0; y < n; ++y) t.push_back({double(n), double(y)});
    for (int x = n; x > 0; --x) t.push_back({double(x), double(n)});
    for (int y = n; y > 0; --y) t.push_back({0, double(y)});
    return t;
}

TEST(OutlineCleanup, RedundantPoints)
{
    TOutlinePoints rect = {{0, 0}, {2, 0}, {4, 0}, {4, 3}, {0, 3}};
    EXPECT_EQ(RemoveRedundantPoints(rect), 1);
    EXPECT_TRUE(Same(rect, {{0, 0}, {4, 0}, {4, 3}, {0, 3}}));

    TOutlinePoints diamond = {{0, 0}, {1, 1}, {2, 2}, {1, 3}, {0, 2}, {-1, 1}};
    EXPECT_EQ(RemoveRedundantPoints(diamond), 2);
    EXPECT_TRUE(Same(diamond, {{0, 0}, {2, 2}, {1, 3}, {-1, 1}}));

    TOutlinePoints flat = {{0, 5}, {3, 5}, {7, 5}, {9, 5}};  // one line: nothing is left
    EXPECT_EQ(RemoveRedundantPoints(flat), 4);
    EXPECT_TRUE(flat.empty());
    TOutlinePoints three = {{0, 0}, {1, 0}, {2, 0}};
    EXPECT_EQ(RemoveRedundantPoints(three), 0);
    EXPECT_EQ(GetRunOrientation(three, 0), -1);
}

TEST(OutlineCleanup, UnitStepsBecomeHalfSteps)
{
    TOutlinePoints fractional = {{0.5, 0}, {1.5, 0}, {1.5, 1}, {0.5, 1}};
    EXPECT_EQ(MergeUnitSteps(fractional), 0);

    // A staircase one pixel down every four across, closed below: the inner
    // steps become points at half height on one line, and the second removal
    // drops those that are midpoints of their neighbours.
    TOutlinePoints stair;
    for (int k = 0; k < 8; ++k) {
        stair.push_back({4.0 * k, double(k)});
        stair.push_back({4.0 * k + 4, double(k)});
    }
    stair.push_back({32, 40});
    stair.push_back({0, 40});
    RemoveRedundantPoints(stair);
    EXPECT_GT(MergeUnitSteps(stair), 0);
    auto onTheLine = [](const TOutlinePoints& points) {
        int inner = 0;
        for (const P& p : points) {
            if (p.y >= 10 || p.x < 8 || p.x > 24) continue;
            EXPECT_EQ(p.y, p.x / 4 - 0.5) << p.x;
            ++inner;
        }
        return inner;
    };
    EXPECT_EQ(onTheLine(stair), 5);  // (8, 1.5) .. (24, 5.5)
    RemoveRedundantPoints(stair);
    EXPECT_LT(onTheLine(stair), 5);
}

TEST(OutlineCleanup, TracedSquareKeepsItsCorners)
{
    TOutlinePoints square = TracedSquare(6);
    RemoveRedundantPoints(square);
    EXPECT_EQ(MergeUnitSteps(square), 0);
    RemoveRedundantPoints(square);
    SmoothOutlineCorners(square, 30);
    EXPECT_TRUE(Same(square, {{0, 0}, {6, 0}, {6, 6}, {0, 6}}));
}

TEST(OutlineCleanup, GentleCurvesSmoothedInEitherDirection)
{
    // A small zigzag on a run along +x, and the same run reversed: the
    // middle point moves by the same amount toward its neighbours.
    TOutlinePoints forward = {{0, 0}, {10, 0}, {20, 1}, {30, 0}, {40, 0}, {40, 50}, {0, 50}};
    TOutlinePoints backward = {{40, 0}, {30, 0}, {20, 1}, {10, 0}, {0, 0}, {0, -50}, {40, -50}};
    SmoothOutlineCorners(forward, 30);
    SmoothOutlineCorners(backward, 30);
    EXPECT_NEAR(forward[2].y, 0.3334, 1e-12);
    EXPECT_NEAR(backward[2].y, 0.3334, 1e-12);
    EXPECT_EQ(forward[5].x, 40);  // right-angle corners stay
    EXPECT_EQ(forward[5].y, 50);
}

// The rules as they read: remove or merge the first point that qualifies,
// then scan again from the start. The clean-ups resume their scans where a
// change can reach instead; on random closed walks over a small grid (many
// runs, midpoints and unit steps, wrapping at either end) they must give
// the same points and counts.
// Makes `change` at the first point where it applies, then scans again from
// the start, until it applies nowhere; the number of changes.
template <class TChange>
int RescanFromTheStart(TOutlinePoints& p, TChange change)
{
    if (p.size() < 4) return 0;
    int count = 0;
    for (bool found = true; found && !p.empty();) {
        found = false;
        const int n = static_cast<int>(p.size());
        for (int i = 0; i < n && !found; ++i) found = change(p, i, n);
        count += found;
    }
    return count;
}

int RescanRemove(TOutlinePoints& p)
{
    return RescanFromTheStart(p, [](TOutlinePoints& q, int i, int n) {
        const P& a = q[(i + n - 1) % n];
        const P& b = q[i];
        const P& c = q[(i + 1) % n];
        if ((a.x == b.x && b.x == c.x) || (a.y == b.y && b.y == c.y) ||
            ((c.x + a.x) * 0.5 == b.x && (c.y + a.y) * 0.5 == b.y)) {
            q.erase(q.begin() + i);
            return true;
        }
        return false;
    });
}

int RescanMerge(TOutlinePoints& p)
{
    return RescanFromTheStart(p, [](TOutlinePoints& q, int i, int n) {
        const int j = (i + 1) % n;
        const bool whole = std::trunc(q[i].x) == q[i].x && std::trunc(q[j].x) == q[j].x &&
                           std::trunc(q[i].y) == q[i].y && std::trunc(q[j].y) == q[j].y;
        const int o = GetRunOrientation(q, i);
        if (!whole || o == -1 || std::fabs(q[i].x - q[j].x) + std::fabs(q[i].y - q[j].y) != 1) return false;
        (o == 1 ? q[i].x : q[i].y) = ((o == 1 ? q[j].x + q[i].x : q[j].y + q[i].y)) * 0.5;
        q.erase(q.begin() + j);
        return true;
    });
}

TEST(OutlineCleanup, ResumedScansMatchRescansFromTheStart)
{
    // Removing the last point makes the first one a midpoint.
    TOutlinePoints wrap = {{0, 0}, {-2, -2}, {-2, 5}, {3, 6}, {2, 2}, {1, 1}};
    EXPECT_EQ(RemoveRedundantPoints(wrap), 2);
    EXPECT_TRUE(Same(wrap, {{-2, -2}, {-2, 5}, {3, 6}, {2, 2}}));

    std::mt19937 random(7);
    for (int trial = 0; trial < 3000; ++trial) {
        TOutlinePoints walk;
        const int n = 4 + static_cast<int>(random() % 40);
        double x = 0, y = 0;
        for (int k = 0; k < n; ++k) {
            walk.push_back({x, y});
            x += static_cast<int>(random() % 5) - 2;
            y += static_cast<int>(random() % 3) - 1;
        }
        TOutlinePoints resumed = walk, rescanned = walk;
        ASSERT_EQ(RemoveRedundantPoints(resumed), RescanRemove(rescanned)) << trial;
        ASSERT_TRUE(Same(resumed, rescanned)) << trial;
        ASSERT_EQ(MergeUnitSteps(resumed), RescanMerge(rescanned)) << trial;
        ASSERT_TRUE(Same(resumed, rescanned)) << trial;
    }
}

}  // namespace
}  // namespace vorn
