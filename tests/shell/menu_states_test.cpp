/*
 * Checks which items of the select, filter and edit menus are offered for a given state of the
 * document. A test takes an empty TMenuDocumentState or one from the helper Document, changes a
 * few fields and passes it to the function for that menu. No real document or window is built,
 * since the state struct carries what the functions need, joined by the paste and texture sources
 * for the edit menu. The last test steps through the two toggles of the selection display.
 */
#include <gtest/gtest.h>

#include <string>

#include "document/manga_layer.h"
#include "document/manga_select.h"
#include "shell/menu_states.h"
#include "view/manga_system.h"

namespace vorn {
namespace {

// Builds the state of an open document whose layer has tiles. Fields not set here keep the
// struct's defaults, and the tests count on busy, locked and pending being off among them. The
// selection flag and the selection state are set as a pair so that they agree.
TMenuDocumentState Document(uint8_t kind, bool selection)
{
    TMenuDocumentState s;
    s.document = true;
    s.layerKind = kind;
    s.layerHasTiles = true;
    s.hasSelection = selection;
    // A free shape is used because a selection that is already a rectangle would switch the
    // rectangle item off.
    s.selectionState = selection ? kSelectShape : kSelectNone;
    return s;
}

TEST(MenuStatesTest, SelectMenuWithoutDocumentOnlyChecksTheDisplays)
{
    TMenuDocumentState s;
    // The check marks depend on the display mode alone, so both show even with no document open.
    s.selectionDisplay = kSelectionAntsAndTint;
    const TSelectMenuState m = SelectMenuState(s);
    EXPECT_TRUE(m.antsChecked);
    EXPECT_TRUE(m.colorChecked);
    // Joined with ||, the check fails as soon as one item is enabled; the && form further down
    // needs every item on.
    EXPECT_FALSE(m.all || m.clear || m.inverse || m.extend || m.shrink || m.gauss || m.rect || m.transform || m.border);
    EXPECT_EQ(m.transformCaption, kTextTransformBegin);
}

TEST(MenuStatesTest, SelectMenuWithPendingTransformOffersOnlyApply)
{
    TMenuDocumentState s = Document(kLayer32, true);
    s.transformPending = true;
    const TSelectMenuState m = SelectMenuState(s);
    EXPECT_TRUE(m.transform);
    EXPECT_EQ(m.transformCaption, kTextTransformApply);
    EXPECT_FALSE(m.all || m.clear || m.rect || m.border);
}

TEST(MenuStatesTest, SelectMenuOffWhileBusy)
{
    TMenuDocumentState s = Document(kLayer32, true);
    s.busy = true;
    TSelectMenuState m = SelectMenuState(s);
    EXPECT_FALSE(m.all || m.clear || m.inverse || m.extend || m.rect || m.transform || m.border);
    // Busy stays set while the transform becomes pending: busy decides that the item is off, the
    // pending transform still decides its caption.
    s.transformPending = true;
    m = SelectMenuState(s);
    EXPECT_FALSE(m.transform);
    EXPECT_EQ(m.transformCaption, kTextTransformApply);
}

TEST(MenuStatesTest, SelectMenuBySelectionShapeAndLayer)
{
    TMenuDocumentState s = Document(kLayer8, true);
    TSelectMenuState m = SelectMenuState(s);
    EXPECT_TRUE(m.all && m.clear && m.inverse && m.extend && m.shrink && m.gauss && m.border && m.transform);
    EXPECT_TRUE(m.rect);  // a lasso selection can be made rectangular
    // A rectangle or a selection of everything has no other rectangle to become, so the item is
    // off.
    for (uint8_t state : {kSelectRect, kSelectAll}) {
        s.selectionState = state;
        EXPECT_FALSE(SelectMenuState(s).rect) << int(state);
    }
    s = Document(kLayerVector, true);
    m = SelectMenuState(s);
    EXPECT_FALSE(m.border);
    EXPECT_FALSE(m.transform);
    // With neither tiles nor a selection, selecting all is still possible, but there is nothing to
    // clear, outline or transform.
    s = Document(kLayer1, false);
    s.layerHasTiles = false;
    m = SelectMenuState(s);
    EXPECT_TRUE(m.all);
    EXPECT_FALSE(m.clear || m.rect || m.border || m.transform);
}

TEST(MenuStatesTest, FilterItemsByLayerKind)
{
    // The result is a bit mask in which each filter constant is the number of its bit.
    const uint32_t mono = 1u << kFilterNoise | 1u << kFilterConcent | 1u << kFilterUni;
    EXPECT_EQ(EnabledFilterItems(Document(kLayer1, false)), mono);
    const uint32_t grey = EnabledFilterItems(Document(kLayer8, false));
    // The shift binds tighter than &, so this tests the one bit of the item. These four are off
    // for an 8-bit layer, though the full mask below has them on for a 32-bit one.
    for (int item : {kFilterChannel, kFilterHSV, kFilterBalance, kFilterReduction})
        EXPECT_FALSE(grey & 1u << item) << item;
    for (int item : {kFilterLevel, kFilterTonecurve, kFilterPoster, kFilterGauss, kFilterMosaic, kFilterNoise})
        EXPECT_TRUE(grey & 1u << item) << item;
    // One less than the bit at the count sets every bit below it: a count of 3 would give binary
    // 111.
    EXPECT_EQ(EnabledFilterItems(Document(kLayer32, false)), (1u << kFilterItemCount) - 1);
    // A selection takes away the reduction filter and nothing else.
    EXPECT_EQ(EnabledFilterItems(Document(kLayer32, true)), ((1u << kFilterItemCount) - 1) & ~(1u << kFilterReduction));
    EXPECT_EQ(EnabledFilterItems(Document(kLayerVector, false)), 0u);
}

TEST(MenuStatesTest, FilterItemsOffWhileBusyLockedOrTransforming)
{
    TMenuDocumentState s = Document(kLayer32, false);
    s.busy = true;
    EXPECT_EQ(EnabledFilterItems(s), 0u);
    // The state is rebuilt before each flag, so each one is shown to switch the filters off by
    // itself.
    s = Document(kLayer32, false);
    s.layerLocked = true;
    EXPECT_EQ(EnabledFilterItems(s), 0u);
    s = Document(kLayer32, false);
    s.transformPending = true;
    EXPECT_EQ(EnabledFilterItems(s), 0u);
    EXPECT_EQ(EnabledFilterItems(TMenuDocumentState{}), 0u);
}

TEST(MenuStatesTest, EditItemsByLayerKindLockAndClipboard)
{
    // Each case: the layer and what is offered; the items enabled as
    // cut, copy, copy combined, paste, fill, texture fill, clear.
    struct TCase {
        // The kind, selection, lock and object count go into the state; the sources are a separate
        // argument. In the first case, copy, fill and clear work without a selection while cut
        // does not.
        uint8_t kind;
        bool selection, locked;
        int objects;
        TEditSources sources;
        const char* enabled;
    } cases[] = {
        {kLayer32, false, false, 0, {}, "-c--f-l"},
        {kLayer8, true, false, 0, {true, false, false, true}, "xcbpftl"},
        {kLayer1, true, true, 0, {false, true, false, true}, "-cbp---"},
        {kLayerVector, true, false, 0, {false, false, true, true}, "---p---"},
        {kLayerVector, false, true, 2, {true, true, true, true}, "xc-----"},
        {kLayerVector, true, false, 2, {}, "xcb----"},
    };
    for (const TCase& c : cases) {
        TMenuDocumentState s = Document(c.kind, c.selection);
        s.layerLocked = c.locked;
        s.vectorObjects = c.objects;
        const TEditMenuState m = EditMenuState(s, c.sources);
        // Each item has a fixed position and a dash when it is off, so a mismatch shows at once
        // which item differs.
        const std::string got = {m.cut ? 'x' : '-', m.copy ? 'c' : '-', m.copyCombined ? 'b' : '-',
                                 m.paste ? 'p' : '-', m.fill ? 'f' : '-', m.fillTexture ? 't' : '-',
                                 m.clear ? 'l' : '-'};
        EXPECT_EQ(got, c.enabled) << int(c.kind) << " selection " << c.selection << " locked " << c.locked;
    }
    // Nothing without a document, while busy or with a pending transform.
    const TEditSources all{true, true, true, true};
    TMenuDocumentState busy = Document(kLayer32, true), pending = Document(kLayer32, true);
    busy.busy = true;
    pending.transformPending = true;
    for (const TMenuDocumentState& s : {TMenuDocumentState{}, busy, pending}) {
        const TEditMenuState m = EditMenuState(s, all);
        EXPECT_FALSE(m.cut || m.copy || m.copyCombined || m.paste || m.fill || m.fillTexture || m.clear);
    }
}

TEST(MenuStatesTest, SelectionDisplayNeverTurnsBothOff)
{
    // Ants toggled repeatedly: 1 -> 2 -> 3 -> 2.
    int32_t mode = kSelectionAnts;
    const int32_t ants[] = {kSelectionTint, kSelectionAntsAndTint, kSelectionTint};
    // EXPECT_EQ evaluates its arguments once, so the assignment inside it advances the mode by one
    // step per round.
    for (int32_t expected : ants) EXPECT_EQ(mode = ToggleAntsDisplay(mode), expected);
    EXPECT_EQ(ToggleColorDisplay(kSelectionAnts), kSelectionAntsAndTint);
    // Switching off the only display that is on brings up the other one.
    EXPECT_EQ(ToggleColorDisplay(kSelectionTint), kSelectionAnts);
    EXPECT_EQ(ToggleColorDisplay(kSelectionAntsAndTint), kSelectionAnts);
}

}  // namespace
}  // namespace vorn
