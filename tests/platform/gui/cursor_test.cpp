/*
 * Checks the tool cursors from three sides: which indices hold a screen cursor after loading, what
 * the drawn pictures look like, and which cursor each numeric code selects. The first two tests
 * walk the same list of named cursors, one for its indices and one for its pixels. Only the index
 * test calls LoadToolCursors, which has to come before it asks for screen cursors.
 */
#include <QCursor>
#include <QPixmap>

#include <gtest/gtest.h>

#include <set>
#include <utility>
#include <vector>

#include "platform/gui/cursors.h"
#include "platform/gui/tool_cursors.h"

namespace vorn {
namespace {

TEST(ToolCursors, EveryNamedIndexIsLoadedAndSevenIsNot)
{
    LoadToolCursors();
    std::set<int> named;
    for (const TNamedCursor& c : NamedToolCursors()) named.insert(c.index);
    // The set drops duplicates, so two names sharing an index would lower the count: 5 to 55 is 51
    // numbers, less 7 makes 50.
    EXPECT_EQ(named.size(), 50u);
    for (int index = 1; index <= 60; ++index) {
        bool expected = index >= 5 && index <= 55 && index != 7;
        EXPECT_EQ(named.count(index) == 1, expected) << index;
        EXPECT_EQ(HasScreenCursor(index), expected) << index;
    }
    QCursor brush = CursorFromIndex(5);
    EXPECT_EQ(brush.pixmap().size(), QSize(kToolCursorSize, kToolCursorSize));
    EXPECT_EQ(brush.hotSpot(), QPoint(15, 15));
}

TEST(ToolCursors, PicturesAreDistinctOutlinedAndHotOnTheirInk)
{
    const int n = kToolCursorSize;
    std::set<std::vector<uint32_t>> seen;
    for (const TNamedCursor& c : NamedToolCursors()) {
        TToolCursorPicture p;
        ASSERT_TRUE(DrawToolCursor(c.name, p)) << c.name;
        ASSERT_EQ(p.pixels.size(), static_cast<size_t>(n * n));
        EXPECT_TRUE(seen.insert(p.pixels).second) << c.name << " looks like another cursor";
        // Reads outside the picture give 0, so a hot spot off the picture fails the ink check
        // below instead of reading past the vector.
        auto at = [&](int x, int y) { return x < 0 || y < 0 || x >= n || y >= n ? 0u : p.pixels[y * n + x]; };
        EXPECT_EQ(at(p.hotX, p.hotY), 0xFF000000u) << c.name;
        // Black ink never touches the transparent background: white lies
        // between them, so the cursor shows on dark and light canvases alike.
        for (int y = 0; y < n; ++y) {
            for (int x = 0; x < n; ++x) {
                if (at(x, y) != 0xFF000000u) continue;
                for (int dy = -1; dy <= 1; ++dy) {
                    for (int dx = -1; dx <= 1; ++dx) {
                        bool inside = x + dx >= 0 && y + dy >= 0 && x + dx < n && y + dy < n;
                        // Ink may lie on the picture's edge: neighbours beyond it are skipped,
                        // since at() would give 0 for them and fail the check.
                        if (inside) {
                            EXPECT_NE(at(x + dx, y + dy), 0u) << c.name << " at " << x << "," << y;
                        }
                    }
                }
            }
        }
    }
    // An unknown name draws nothing and maps to the default cursor.
    TToolCursorPicture none;
    EXPECT_FALSE(DrawToolCursor("PENCIL", none));
    EXPECT_EQ(ToolCursorIndex("SELECTRANGEMINUS"), 23);
    EXPECT_EQ(ToolCursorIndex("PENCIL"), crDefault);
}

TEST(ToolCursors, CursorCodesMapToScreenCursors)
{
    const std::vector<std::pair<int, int>> table = {
        {1, 5},   {2, crSizeAll}, {3, crHandPoint}, {4, 53},  {6, 15},  {7, 16},  {8, 29},  {10, 6},
        {12, 8},  {13, 9},        {14, 10},         {15, 12}, {16, 13}, {17, 14}, {18, 11}, {19, 17},
        {20, 18}, {21, crNo},     {22, 19},         {23, 20}, {24, 21}, {25, 22}, {26, 23}, {27, 24},
        {28, 25}, {29, 26},       {30, 27},         {31, 28}, {32, 30}, {33, 31}, {34, 32}, {35, 33},
        {36, crHourGlass},        {37, 34},         {38, 35}, {39, 36}, {40, 37}, {41, 38}, {42, 39},
        {43, 40}, {44, 41},       {45, 42},         {46, 43}, {47, 44}, {48, 45}, {49, 46}, {50, 47},
        {51, 48}, {52, 49},       {53, 50},         {54, 51}, {55, 54}, {56, 55},
    };
    // Codes missing from the table, such as 0, 5, 9, 11 and 57 to 59, must give the default
    // cursor.
    std::vector<int> expected(60, crDefault);
    for (const auto& [code, cursor] : table) expected[code] = cursor;
    for (int code = -1; code < 60; ++code) {
        EXPECT_EQ(CursorIndexOfKind(code), code < 0 ? crDefault : expected[code]) << code;
    }
    // The table names these constants, so only literal numbers here notice a change in their
    // values.
    EXPECT_EQ(crSizeAll, -22);
    EXPECT_EQ(crHandPoint, -21);
    EXPECT_EQ(crNo, -18);
    EXPECT_EQ(crHourGlass, -11);
}

}  // namespace
}  // namespace vorn
