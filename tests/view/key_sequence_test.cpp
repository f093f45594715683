/*
 * Checks the record of key presses and releases and the questions asked of it: which keys are
 * held, what changed lately and whether a key was tapped. CMangaKeyState is built on a
 * CKeySequence and answers from its current state, so the tests feed the sequence and query the
 * other. The last test uses the platform's shared key state instead.
 */
#include "view/key_sequence.h"

#include <gtest/gtest.h>

#include "platform/key_state.h"
#include "platform/tick_clock.h"

namespace vorn {
namespace {

TEST(CKeySequence, RepeatsAndHeldSets)
{
    CKeySequence keys;
    CMangaKeyState state(&keys);
    EXPECT_TRUE(keys.KeyDown(kVkSpace));
    // An auto-repeat of a held key returns false and adds no entry, so position stays at 1.
    EXPECT_FALSE(keys.KeyDown(kVkSpace));
    EXPECT_EQ(keys.position, 1);
    EXPECT_TRUE(state.IsSpaceOnly());

    keys.KeyDown(kVkControl);
    EXPECT_TRUE(state.IsZoomInHold());
    EXPECT_FALSE(state.IsSpaceOnly());
    EXPECT_FALSE(state.IsIdleOrModifier());
    keys.KeyDown(kVkMenu);
    EXPECT_TRUE(state.IsZoomOutHold());
    keys.KeyUp(kVkMenu);
    keys.KeyUp(kVkControl);
    EXPECT_TRUE(state.IsSpaceOnly());
    keys.KeyDown(kVkShift);
    EXPECT_TRUE(state.IsRotateHold());
    // Space and Shift are held. A repeated key must not make up for a missing one, nor may a
    // longer list match because it names the same keys.
    EXPECT_FALSE(keys.HeldKeysEqual({kVkSpace, kVkSpace}));
    EXPECT_FALSE(keys.HeldKeysEqual({kVkSpace, kVkSpace, kVkShift}));
    keys.KeyUp(kVkSpace);
    EXPECT_TRUE(state.IsShiftOnly());
    EXPECT_TRUE(state.IsIdleOrModifier());
    EXPECT_FALSE(state.IsModifierFree());
    // Releasing a key that is not held is reported as no change.
    EXPECT_FALSE(keys.KeyUp(kVkSpace));
}

TEST(CKeySequence, RingWrapsAfter64Changes)
{
    CKeySequence keys;
    for (int i = 0; i < 64; ++i) (i % 2 ? keys.KeyUp('A') : keys.KeyDown('A'));
    EXPECT_EQ(keys.position, 0);
    int key;
    bool down;
    uint32_t time;
    // Index 0 is the newest change and 63 the oldest. The key is filled in for a release too,
    // although the call returns false.
    EXPECT_FALSE(keys.GetEvent(0, key, down, time));  // the 64th change: a release
    EXPECT_TRUE(keys.GetEvent(63, key, down, time));  // the first change still held
    keys.KeyDown('B');                                // the 65th overwrites the first
    EXPECT_TRUE(keys.GetEvent(0, key, down, time));
    EXPECT_EQ(key, 'B');
    EXPECT_FALSE(keys.GetEvent(63, key, down, time));  // now the second change
    EXPECT_EQ(key, 'A');
}

TEST(CKeySequence, Taps)
{
    CFakeTickClock clock(1000);
    CKeySequence keys;
    uint32_t held = 0;
    keys.KeyDown(kVkNonConvert);
    clock.Advance(120);
    keys.KeyUp(kVkNonConvert);
    EXPECT_TRUE(keys.IsTapped(kVkNonConvert, held));
    EXPECT_EQ(held, 120u);
    keys.KeyDown(kVkNonConvert);
    // Another key pressed before the release turns the hold into a combination, so it is no tap.
    keys.KeyDown('X');
    keys.KeyUp(kVkNonConvert);
    EXPECT_FALSE(keys.IsTapped(kVkNonConvert, held));
}

TEST(LiveKeys, ToolKeysNeedNoModifierOrSpace)
{
    // This state outlives the test, so it is cleared at the start and again at the end.
    ReleaseAllKeys();
    SetKeyDown('B', true);
    EXPECT_TRUE(IsToolKeyB());
    SetKeyDown(kVkControl, true);
    EXPECT_FALSE(IsToolKeyB());
    SetKeyDown(kVkControl, false);
    SetKeyDown(kVkSpace, true);
    EXPECT_FALSE(IsToolKeyB());
    EXPECT_FALSE(NoInputKeyDown());
    // Space is still down here, and it is Space with F that makes the zoom key.
    SetKeyDown('F', true);
    EXPECT_TRUE(IsZoomInKey());
    ReleaseAllKeys();
    EXPECT_TRUE(NoInputKeyDown());
    SetKeyDown(kVkControl, true);
    SetKeyDown(kVkOemPlus, true);
    EXPECT_TRUE(IsCtrlPlusKey());
    EXPECT_FALSE(IsCtrlMinusKey());
    ReleaseAllKeys();
}

}  // namespace
}  // namespace vorn
