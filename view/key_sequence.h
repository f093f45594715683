#pragma once
#include <array>
#include <cstdint>
#include <initializer_list>
#include <memory>

namespace vorn {

// One recorded key change.
struct TKeyChange {
    int16_t key = 0;    // virtual-key code masked to 0..255
    bool down = false;
    uint32_t time = 0;  // milliseconds (GetTickMs)
};

// The key history of one input controller: a ring of the last 64 key changes,
// each with the table of held keys after it. Auto-repeat key-downs and
// releases of keys not held change nothing.
class CKeySequence {
public:
    static constexpr int kRing = 64;
    static constexpr int kKeys = 256;
    using TKeyTable = std::array<uint8_t, kKeys>;  // entry k is 1 while key k is down

    int32_t position = 0;  // slot the next change is written to

    CKeySequence();
    // Empties the ring: position 0, every event and table zeroed.
    void Clear();
    // The key table n changes back; 0 is the newest.
    const TKeyTable& GetSnapshot(int n) const;
    // The event n changes back into the out-arguments; returns its down flag.
    bool GetEvent(int n, int& key, bool& down, uint32_t& time) const;
    // Records a press; true when the key was up (the state changed).
    bool KeyDown(int key);
    // Records a release; true when the key was down.
    bool KeyUp(int key);
    // True when the newest change releases the key and the one before it
    // pressed the same key; heldMs is the time between them.
    bool IsTapped(int key, uint32_t& heldMs) const;
    // True when the held keys are exactly the listed ones (a key listed twice
    // counts twice, so such a list never matches).
    bool HeldKeysEqual(std::initializer_list<int> keys) const;
    bool IsNoKeyHeld() const { return HeldKeysEqual({}); }

private:
    int SlotBack(int n) const;
    bool Record(int key, bool down);

    std::unique_ptr<TKeyTable[]> snapshots_;
    std::unique_ptr<TKeyChange[]> events_;
};

// Shortcut tests on the newest key table of a history (not owned).
class CMangaKeyState {
public:
    const CKeySequence* history = nullptr;

    explicit CMangaKeyState(const CKeySequence* h = nullptr) : history(h) {}
    // No key, or Shift alone, Ctrl alone, or exactly Shift and Ctrl.
    bool IsIdleOrModifier() const;
    // None of Shift alone, Ctrl alone, exactly Shift and Ctrl.
    bool IsModifierFree() const;
    bool IsShiftOnly() const;
    bool IsCtrlOnly() const;
    bool IsShiftCtrl() const;
    bool IsCtrlAlt() const;
    bool IsZOnly() const;
    bool IsAOnly() const;
    bool IsSpaceOnly() const;
    // The non-convert key alone, or exactly Space with Shift or with Alt.
    bool IsRotateHold() const;
    bool IsAltOnly() const;
    bool IsZoomOutHold() const;  // exactly Space, Ctrl and Alt
    bool IsZoomInHold() const;   // exactly Space and Ctrl
    bool IsDownOnly() const;

private:
    bool Held(std::initializer_list<int> keys) const;
};

// Tests of the live keyboard state (IsKeyDown) at the moment of the call.
bool IsZoomInKey();
bool IsZoomOutKey();
bool IsCtrlPlusKey();
bool IsCtrlMinusKey();
bool IsEscKey();
bool IsBracketOpenKey();
bool IsBracketCloseKey();
bool AnyModifierOrSpaceDown();
// The single-letter tool keys: the letter down with no modifier or Space.
bool IsToolKeyB();
bool IsToolKeyEraser();  // N or E
bool IsToolKeyM();
bool IsToolKeyV();
bool IsToolKeyI();
bool IsToolKeyH();
bool IsToolKeyG();
bool IsToolKeyW();
bool IsToolKeyS();
bool IsToolKeyX();
bool IsToolKeyD();
// No key that types or moves is down (letters, digits, editing keys,
// modifiers, arrows, F1 to F10 and the rest of the list).
bool NoInputKeyDown();

}  // namespace vorn
