/*
 * Builds the rows of the performance grid from a fixed table. Each entry of kItems pairs a grid
 * row and a label with a counter slot and a source. AnalyzeRows walks that table in order and lets
 * Value turn each counter into a number, so the output order is the table order. Nothing is kept
 * between calls; the clock is passed in by the caller and matters only to the rate row.
 */
#include "shell/analyze_rows.h"

namespace vorn {

namespace {

// What a row shows of its table.
enum TAnalyzeSource {
    kMainMs,           // main table, milliseconds
    kMainClocks,       // main table, clocks
    kMainClocksAsMs,   // main table, clocks of a 2.5 GHz processor as ms
    kPrimClocks,       // primitive table, clocks
    kPrimRate,         // primitive clocks per second of the table's age, in thousands
    kPrimMeanClocks,   // primitive clocks per measurement
};

struct TAnalyzeItem {
    int row;
    const char* name;
    TAnalyzeSource source;
    int slot;
};

constexpr int64_t kClocksPerMs = 2500;  // a 2.5 GHz processor
constexpr int64_t kThousand = 1000;

// A slot indexes the array its source selects, so equal numbers can mean different counters: slot
// 10 is a millisecond total for row 1 and a primitive clock total for row 28.
constexpr TAnalyzeItem kItems[] = {
    {1, "MA_OBJECTDRAW", kMainMs, 10},         {2, "MA_OBJECTDRAW_SUBDIV", kMainMs, 11},
    {3, "MA_OBJECTDRAW_RENDER", kMainMs, 12},  {4, "MA_CANVAS", kMainMs, 3},
    {5, "MA_VIEW", kMainClocksAsMs, 20},       {6, "MA_NAVI", kMainMs, 2},
    {8, "LA_POLYGON_RANGE", kPrimClocks, 1},   {9, "LA_POLYGON_EDGE", kPrimClocks, 2},
    {10, "LA_POLYGON_LISTUP", kPrimRate, 3},   {11, "LA_POLYGON_HITTEST", kPrimMeanClocks, 4},
    {12, "LA_POLYGON_SORT", kPrimClocks, 5},   {13, "LA_POLYGON_DRAWLINE", kPrimClocks, 6},
    {15, "MA_WINDOW_NAVI", kMainClocks, 30},   {16, "MA_WINDOW_LAYER", kMainClocks, 31},
    {17, "MA_WINDOW_OBJECT", kMainClocks, 32}, {18, "MA_HISTOGRAM", kMainClocks, 33},
    {19, "MA_WINDOW_BRUSH", kMainClocks, 34},  {20, "MA_WINDOW_BRUSHCONTROL", kMainClocks, 35},
    {22, "MA_BRUSH_ING", kMainClocks, 40},     {23, "MA_BRUSH_CLOSE", kMainClocks, 41},
    {25, "LA_CIRCLE_ALL", kPrimClocks, 7},     {26, "LA_CIRCLE_AA", kPrimClocks, 8},
    {27, "LA_CIRCLE_NA", kPrimClocks, 9},      {28, "LA_CIRCLE_INOUT", kPrimClocks, 10},
    {29, "LA_CIRCLE_FADE", kPrimClocks, 11},
};

int64_t Value(const TAnalyzeItem& item, const TProfileCounters& main, const TPrimitiveCounters& prim, uint32_t now)
{
    switch (item.source) {
    case kMainMs: return main.totalMs[item.slot];
    case kMainClocks: return main.totalClocks[item.slot];
    // The two divisions together divide by 2,500,000: 5,000,000 clocks give 5000, then 2 ms, with
    // the fraction dropped.
    case kMainClocksAsMs: return main.totalClocks[item.slot] / kThousand / kClocksPerMs;
    case kPrimClocks: return prim.totalClocks[item.slot];
    case kPrimRate: {
        // Unsigned subtraction stays right when the tick wraps: a reset at 4294967000 read at 704
        // gives 1000 ms.
        const uint32_t elapsed = now - prim.resetTick;
        if (elapsed == 0) return 0;
        // For example, 3,000,000 clocks over 500 ms are 6,000,000 a second, shown as 6000.
        return static_cast<int64_t>(1000.0 / elapsed * static_cast<double>(prim.totalClocks[item.slot])) / kThousand;
    }
    case kPrimMeanClocks:
        // A counter that was never called shows 0 instead of dividing by zero.
        return prim.callCount[item.slot] == 0 ? 0 : prim.totalClocks[item.slot] / prim.callCount[item.slot];
    }
    return 0;
}

}  // namespace

std::vector<TAnalyzeRow> AnalyzeRows(const TProfileCounters& main, const TPrimitiveCounters& primitive,
                                     uint32_t now)
{
    std::vector<TAnalyzeRow> rows;
    for (const TAnalyzeItem& item : kItems) {
        rows.push_back({item.row, item.name, std::to_string(Value(item, main, primitive, now))});
    }
    return rows;
}

}  // namespace vorn
