#pragma once
#include <cstddef>
#include <cstdint>

namespace vorn {

// The refresh mask: each bit names one window and one kind of refresh. Whoever
// changes state returns or sends a mask; the main window's dispatcher alone
// knows which window each bit repaints.
enum : uint32_t {
    UPDATE_LAYER_LIST = 0x1,
    UPDATE_OBJECT_LIST = 0x2,
    UPDATE_BRUSH_CONTROL = 0x4,
    UPDATE_COLOR = 0x8,
    UPDATE_NAVI = 0x10,
    UPDATE_NAVI_RESIZE = 0x20,
    UPDATE_ALIGN = 0x40,
    UPDATE_OBJECT_RESIZE = 0x80,
    UPDATE_VIEW = 0x100,
    UPDATE_VIEW_RESIZE = 0x200,
    UPDATE_BRUSH = 0x400,
    UPDATE_LAYER_RESIZE = 0x800,
    UPDATE_PALETTE = 0x1000,
    UPDATE_STROKE_ANALYZE = 0x2000,
    UPDATE_FILLER_LIST = 0x4000,
    UPDATE_FILLER_RESIZE = 0x8000,
    UPDATE_TOOLBAR = 0x10000,
    UPDATE_TOOL = 0x20000,
    UPDATE_SELECT_RANGE = 0x40000,
    UPDATE_CONTROL = 0x80000,
    UPDATE_LAYER_SCROLL = 0x100000,
    UPDATE_VIEW_SCROLLBARS = 0x200000,
};

// One row of a table from a kind of change to the refresh bits of the
// windows that show it.
struct TChangeRefreshRow {
    uint32_t change;
    uint32_t refresh;
};

// The refresh bits of every row whose kind is among `changes`.
template <size_t N>
constexpr uint32_t RefreshOfRows(const TChangeRefreshRow (&rows)[N], uint32_t changes)
{
    uint32_t refresh = 0;
    for (const TChangeRefreshRow& row : rows) {
        if (changes & row.change) refresh |= row.refresh;
    }
    return refresh;
}

}  // namespace vorn
