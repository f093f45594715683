/*
 * Checks the input rules for snapping and view turns. A mouse button, its stillness and the
 * current tool decide which snap popup opens; number keys change TSnapSettings for the tool's
 * family and report what needs refreshing; quarter turns move an angle to the next multiple of
 * ninety. The key test uses one settings object throughout, so each step starts from the modes and
 * pick state left by the one before.
 */
#include <gtest/gtest.h>

#include "foundation/numeric.h"
#include "shell/snap_choice.h"
#include "view/manga_event.h"
#include "view/snap_settings.h"
#include "view/tool_state.h"
#include "view/view_info.h"

namespace vorn {
namespace {

constexpr int kKey1 = 0x31;

// Only the fill and select categories store the sub-tool; for the others the argument has no
// effect and the record keeps its default.
TMangaToolState Tool(uint8_t category, uint8_t sub)
{
    TMangaToolState t;
    t.category = category;
    switch (category) {
    case kToolFill: t.subFill = sub; break;
    case kToolSelect: t.subSelect = sub; break;
    default: break;
    }
    return t;
}

TEST(SnapChoice, PopupsByButtonStillnessAndTool)
{
    // Stillness matters for the right button only. Selection and fill depend on the sub-tool as
    // well, because some of them open no popup.
    struct TCase {
        uint8_t category, sub;
        int button;
        bool still, brush, shape;
    } const cases[] = {
        {kToolBrush, 0, kButtonRight, true, true, false},
        {kToolBrush, 0, kButtonRight, false, false, false},  // moved by a pixel
        {kToolBrush, 0, kButtonMiddle, false, true, false},  // the middle button opens wherever it ends
        {kToolBrush, 0, kButtonLeft, true, false, false},
        {kToolSelect, 0, kButtonRight, true, false, true},
        {kToolSelect, 2, kButtonRight, true, false, false},  // polygon selection: its own vertices
        {kToolFill, 3, kButtonMiddle, true, false, false},   // fill line
        {kToolFill, 5, kButtonRight, true, false, true},     // bucket
        {kToolView, 0, kButtonRight, true, false, false},
    };
    for (const TCase& c : cases) {
        const TSnapPopups p = SnapPopupsFor(Tool(c.category, c.sub), c.button, c.still);
        EXPECT_EQ(p.brush, c.brush) << int(c.category) << "/" << int(c.sub) << " button " << c.button;
        EXPECT_EQ(p.shape, c.shape) << int(c.category) << "/" << int(c.sub) << " button " << c.button;
    }
}

TEST(SnapChoice, NumberKeysSetTheModesOfTheToolFamily)
{
    TSnapSettings snap;
    EXPECT_TRUE(SnapNumberKey(snap, kToolSelect, kKey1 + 2, 0, 0).status);
    EXPECT_EQ(snap.shapeSnap, kShapeSnapCm);
    SnapNumberKey(snap, kToolSelect, kKey1 + 4, 0, 0);  // the shape snap has four keys
    // Key 5 is beyond the shape snap's range, so the mode set by key 3 stays.
    EXPECT_EQ(snap.shapeSnap, kShapeSnapCm);

    // Key 2 starts a direction pick at the pointer; again before a click ends it.
    TSnapRefresh r = SnapNumberKey(snap, kToolBrush, kKey1 + 1, 30, 40);
    EXPECT_TRUE(r.redraw && r.status);
    EXPECT_TRUE(snap.picking);
    EXPECT_EQ(snap.brushSnap, kBrushSnapParallel);
    EXPECT_EQ(snap.directionOriginX, 30);
    EXPECT_EQ(snap.directionOriginY, 40);
    SnapNumberKey(snap, kToolBrush, kKey1 + 1, 0, 0);
    EXPECT_FALSE(snap.picking);
    // The press that ends the pick passes (0, 0), but the origin keeps the point where the pick
    // began.
    EXPECT_EQ(snap.directionOriginX, 30);

    snap.picking = true;
    // Choosing another mode also ends a running pick; otherwise the next click would still be
    // taken as its direction.
    SnapNumberKey(snap, kToolBrush, kKey1 + 5, 0, 0);
    EXPECT_EQ(snap.brushSnap, kBrushSnapCircle);
    EXPECT_FALSE(snap.picking);
    SnapNumberKey(snap, kToolBrush, kKey1, 0, 0);
    EXPECT_EQ(snap.brushSnap, kBrushSnapOff);

    // The view tool belongs to neither family: no refresh is asked for and both modes stay.
    const TSnapRefresh none = SnapNumberKey(snap, kToolView, kKey1 + 2, 0, 0);
    EXPECT_FALSE(none.redraw || none.icons || none.status);
    EXPECT_EQ(snap.brushSnap, kBrushSnapOff);
    EXPECT_EQ(snap.shapeSnap, kShapeSnapCm);
}

TEST(SnapChoice, QuarterTurnsGoToTheNextMultipleOfNinety)
{
    // An angle already on a multiple still moves a whole step, so 0 turned left gives -90, while
    // 30 turned left only goes back to 0.
    struct TCase {
        double degrees;
        bool right;
        int expected;
    } const cases[] = {
        {30, true, 90}, {30, false, 0}, {0, false, -90}, {0, true, 90}, {45.9, true, 90}, {45.9, false, 0},
    };
    for (const TCase& c : cases)
        EXPECT_EQ(QuarterTurnDegrees(DegToRad(c.degrees), c.right), c.expected) << c.degrees << " " << c.right;

    // Stored angles come back through radians: each turn still moves on.
    double angle = 0;
    for (int expected : {90, 180, 270, 360}) {
        const int next = QuarterTurnDegrees(angle, true);
        EXPECT_EQ(next, expected);
        // 90 degrees may come back from radians slightly below 90, and a plain search for the next
        // multiple would then return 90 again and stick. The fourth turn returns 360, which
        // normalizing brings to exactly 0.
        angle = NormalizeAngleOnce(DegToRad(next));
    }
    EXPECT_EQ(angle, 0);
    angle = NormalizeAngleOnce(DegToRad(-90));
    // -90 is normalized to 270, so the next turn left gives 180.
    EXPECT_EQ(QuarterTurnDegrees(angle, false), 180);
}

}  // namespace
}  // namespace vorn
