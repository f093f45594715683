/*
 * Checks how a mask of refresh bits becomes a series of RefreshBit calls. A recording target takes
 * the place of the real windows: DispatchRefresh asks it whether a document is active, then hands
 * it one bit at a time, and the tests compare the recorded series with the expected one. Calls
 * pile up in the recorder, so it is cleared between dispatches.
 */
#include "shell/refresh_dispatch.h"

#include <gtest/gtest.h>

#include <vector>

#include "document/refresh_flags.h"

namespace vorn {
namespace {

// Windows that only write down what they were asked to refresh.
struct TRecordingWindows : IRefreshTargets {
    bool document = false;
    std::vector<uint32_t> calls;
    bool HasActiveDocument() const override { return document; }
    void RefreshBit(uint32_t bit) override { calls.push_back(bit); }
};

TEST(RefreshDispatchTest, BitsRunInTheFixedOrder)
{
    TRecordingWindows w;
    w.document = true;
    // 0x3FFFFF sets the low 22 bits, and the expected list holds 22 entries, so each known bit
    // must arrive exactly once.
    DispatchRefresh(0x3FFFFF, w);
    const std::vector<uint32_t> order = {
        UPDATE_BRUSH,         UPDATE_BRUSH_CONTROL, UPDATE_VIEW,          UPDATE_VIEW_RESIZE,
        UPDATE_VIEW_SCROLLBARS, UPDATE_LAYER_SCROLL, UPDATE_COLOR,       UPDATE_PALETTE,
        UPDATE_LAYER_LIST,    UPDATE_LAYER_RESIZE,  UPDATE_OBJECT_LIST,   UPDATE_OBJECT_RESIZE,
        UPDATE_FILLER_LIST,   UPDATE_FILLER_RESIZE, UPDATE_NAVI,          UPDATE_NAVI_RESIZE,
        UPDATE_ALIGN,         UPDATE_STROKE_ANALYZE, UPDATE_CONTROL,      UPDATE_TOOLBAR,
        UPDATE_TOOL,          UPDATE_SELECT_RANGE};
    EXPECT_EQ(w.calls, order);

    w.calls.clear();
    DispatchRefresh(0x200014, w);  // a zoom step: brush control, scroll bars, navigator
    EXPECT_EQ(w.calls, (std::vector<uint32_t>{UPDATE_BRUSH_CONTROL, UPDATE_VIEW_SCROLLBARS, UPDATE_NAVI}));
    w.calls.clear();
    DispatchRefresh(0x1001, w);  // the colour window before the layer window
    EXPECT_EQ(w.calls, (std::vector<uint32_t>{UPDATE_PALETTE, UPDATE_LAYER_LIST}));
}

TEST(RefreshDispatchTest, DocumentBitsNeedADocumentWindowAndUnknownBitsAreIgnored)
{
    TRecordingWindows w;
    DispatchRefresh(UPDATE_VIEW | UPDATE_VIEW_RESIZE | UPDATE_VIEW_SCROLLBARS | UPDATE_LAYER_SCROLL, w);
    EXPECT_TRUE(w.calls.empty());
    // 0xFFC00000 is the ten bits above those 22. The navigator bit beside them still gets through
    // although no document is active.
    DispatchRefresh(0xFFC00000u | UPDATE_NAVI, w);
    EXPECT_EQ(w.calls, (std::vector<uint32_t>{UPDATE_NAVI}));
    w.calls.clear();
    DispatchRefresh(0, w);
    EXPECT_TRUE(w.calls.empty());
}

}  // namespace
}  // namespace vorn
