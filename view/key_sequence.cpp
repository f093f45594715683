/*
 * Answers keyboard questions from two sources. CKeySequence records the presses and releases
 * reported to it in two parallel rings that share one write position: the changes, and the full
 * table of held keys after each. CMangaKeyState matches the newest table exactly, so one extra
 * held key breaks a shortcut. The free functions ask IsKeyDown at the moment of the call instead
 * and do not depend on the recorded history.
 */
#include "view/key_sequence.h"

#include <algorithm>

#include "platform/key_state.h"
#include "platform/tick_clock.h"

namespace vorn {

CKeySequence::CKeySequence() : snapshots_(new TKeyTable[kRing]), events_(new TKeyChange[kRing]) { Clear(); }

void CKeySequence::Clear()
{
    // The slots must be zeroed too: at position 0 the newest snapshot is slot 63, which the next
    // Record takes as the current state.
    position = 0;
    for (int i = 0; i < kRing; ++i) {
        snapshots_[i].fill(0);
        events_[i] = TKeyChange();
    }
}

// The newest change lies one slot before the write position. At position 0 with n = 0 the
// remainder is -1, as C++ keeps the sign, and adding 64 gives slot 63. An n of 64 wraps round to
// the newest again.
int CKeySequence::SlotBack(int n) const { return ((position - n - 1) % kRing + kRing) % kRing; }

const CKeySequence::TKeyTable& CKeySequence::GetSnapshot(int n) const { return snapshots_[SlotBack(n)]; }

bool CKeySequence::GetEvent(int n, int& key, bool& down, uint32_t& time) const
{
    // A slot not yet written reads as key 0, up, at time 0.
    const TKeyChange& e = events_[SlotBack(n)];
    key = e.key;
    down = e.down;
    time = e.time;
    return e.down;
}

bool CKeySequence::Record(int key, bool down)
{
    const int k = key & 0xFF;
    TKeyTable table = GetSnapshot(0);
    // Repeats leave before anything is written, so a long hold neither pushes older changes out of
    // the ring nor moves the press time that IsTapped measures from.
    if ((table[k] != 0) == down) return false;
    table[k] = down ? 1 : 0;
    // Table and event go into the same slot before the position advances, so that one step back
    // finds both.
    snapshots_[position] = table;
    events_[position] = TKeyChange{static_cast<int16_t>(k), down, GetTickMs()};
    position = (position + 1) % kRing;
    return true;
}

bool CKeySequence::KeyDown(int key) { return Record(key, true); }

bool CKeySequence::KeyUp(int key) { return Record(key, false); }

bool CKeySequence::IsTapped(int key, uint32_t& heldMs) const
{
    const TKeyChange& last = events_[SlotBack(0)];
    const TKeyChange& before = events_[SlotBack(1)];
    const int k = key & 0xFF;
    // Any other key's change between the press and the release makes it no tap, and heldMs is then
    // left as it was.
    if (last.down || last.key != k || !before.down || before.key != k) return false;
    // The unsigned difference survives a wrap of the clock: a press at 0xFFFFFFF0 and a release at
    // 0x10 give 32 ms.
    heldMs = last.time - before.time;
    return true;
}

bool CKeySequence::HeldKeysEqual(std::initializer_list<int> keys) const
{
    const TKeyTable& table = GetSnapshot(0);
    int held = 0;
    for (int k = 0; k < kKeys; ++k) {
        if (!table[k]) continue;
        ++held;
        if (std::none_of(keys.begin(), keys.end(), [k](int key) { return (key & 0xFF) == k; })) return false;
    }
    // The loop has ruled out unlisted keys, so the count finds listed ones that are missing: Space
    // alone against Space and Ctrl gives 1 against 2. An empty list matches when nothing is held.
    return held == static_cast<int>(keys.size());
}

// Without a history even the empty list fails, so "no key held" is not reported.
bool CMangaKeyState::Held(std::initializer_list<int> keys) const { return history && history->HeldKeysEqual(keys); }

bool CMangaKeyState::IsIdleOrModifier() const { return Held({}) || !IsModifierFree(); }
// The tests are exact, so Shift held together with a letter counts as modifier-free.
bool CMangaKeyState::IsModifierFree() const { return !IsShiftOnly() && !IsCtrlOnly() && !IsShiftCtrl(); }
bool CMangaKeyState::IsShiftOnly() const { return Held({kVkShift}); }
bool CMangaKeyState::IsCtrlOnly() const { return Held({kVkControl}); }
bool CMangaKeyState::IsShiftCtrl() const { return Held({kVkShift, kVkControl}); }
bool CMangaKeyState::IsCtrlAlt() const { return Held({kVkControl, kVkMenu}); }
bool CMangaKeyState::IsZOnly() const { return Held({'Z'}); }
bool CMangaKeyState::IsAOnly() const { return Held({'A'}); }
bool CMangaKeyState::IsSpaceOnly() const { return Held({kVkSpace}); }
bool CMangaKeyState::IsRotateHold() const
{
    return Held({kVkNonConvert}) || Held({kVkSpace, kVkShift}) || Held({kVkSpace, kVkMenu});
}
bool CMangaKeyState::IsAltOnly() const { return Held({kVkMenu}); }
bool CMangaKeyState::IsZoomOutHold() const { return Held({kVkSpace, kVkControl, kVkMenu}); }
bool CMangaKeyState::IsZoomInHold() const { return Held({kVkSpace, kVkControl}); }
bool CMangaKeyState::IsDownOnly() const { return Held({kVkDown}); }

namespace {

constexpr int kVkF5 = kVkF1 + 4;
constexpr int kVkF6 = kVkF1 + 5;
constexpr int kVkF10 = kVkF1 + 9;

bool AnyDown(std::initializer_list<int> keys)
{
    for (int key : keys)
        if (IsKeyDown(key)) return true;
    return false;
}

// Ruling out modifiers keeps a combination such as Ctrl+V from also counting as the plain V key.
bool ToolKey(std::initializer_list<int> letters) { return AnyDown(letters) && !AnyModifierOrSpaceDown(); }

}  // namespace

bool IsZoomInKey() { return AnyDown({kVkF5, kVkPrior}) || (IsKeyDown(kVkSpace) && IsKeyDown('F')); }
bool IsZoomOutKey() { return AnyDown({kVkF6, kVkNext}) || (IsKeyDown(kVkSpace) && IsKeyDown('D')); }
bool IsCtrlPlusKey() { return IsKeyDown(kVkControl) && AnyDown({kVkAdd, kVkOemPlus}); }
bool IsCtrlMinusKey() { return IsKeyDown(kVkControl) && AnyDown({kVkSubtract, kVkOemMinus}); }
bool IsEscKey() { return IsKeyDown(kVkEscape); }
bool IsBracketOpenKey() { return IsKeyDown(kVkOemOpenBracket); }
bool IsBracketCloseKey() { return IsKeyDown(kVkOemCloseBracket); }
bool AnyModifierOrSpaceDown() { return AnyDown({kVkControl, kVkMenu, kVkShift, kVkSpace}); }
bool IsToolKeyB() { return ToolKey({'B'}); }
bool IsToolKeyEraser() { return ToolKey({'N', 'E'}); }
bool IsToolKeyM() { return ToolKey({'M'}); }
bool IsToolKeyV() { return ToolKey({'V'}); }
bool IsToolKeyI() { return ToolKey({'I'}); }
bool IsToolKeyH() { return ToolKey({'H'}); }
bool IsToolKeyG() { return ToolKey({'G'}); }
bool IsToolKeyW() { return ToolKey({'W'}); }
bool IsToolKeyS() { return ToolKey({'S'}); }
bool IsToolKeyX() { return ToolKey({'X'}); }
bool IsToolKeyD() { return ToolKey({'D'}); }

bool NoInputKeyDown()
{
    // Letters and digits have their ASCII codes as key codes, so character ranges can be walked
    // directly.
    for (int k = 'A'; k <= 'Z'; ++k)
        if (IsKeyDown(k)) return false;
    for (int k = '0'; k <= '9'; ++k)
        if (IsKeyDown(k)) return false;
    for (int k = kVkF1; k <= kVkF10; ++k)
        if (IsKeyDown(k)) return false;
    for (int k = kVkLeft; k <= kVkDown; ++k)
        if (IsKeyDown(k)) return false;
    return !AnyDown({kVkBack, kVkTab, kVkClear, kVkReturn, kVkShift, kVkControl, kVkMenu, kVkEscape, kVkSpace,
                     kVkInsert, kVkDelete, kVkAdd, kVkSubtract, kVkNonConvert, kVkPrior, kVkNext});
}

}  // namespace vorn
