/*
 * Translates between Qt's key values and the program's key codes, in both directions. A key event
 * enters through KeyCodeFromQt, which turns a press into a code with KeyCodeFromQtKey and stores
 * it under the key's scan code, so that the release can be answered from that store. Letters,
 * digits and function keys are computed by their offset in a run; the rest goes through two
 * tables. The reverse direction takes the first row with the code, so the order of the rows
 * matters.
 */
#include "platform/gui/key_codes.h"

#include <QKeyEvent>

#include <unordered_map>

#include "platform/key_state.h"

namespace vorn {

namespace {

struct TKeyPair {
    int qt;
    int code;
};

// Keys away from the keypad. Shifted symbols of the usual layout map back to
// the key that carries them.
const TKeyPair kMainKeys[] = {
    {Qt::Key_Backspace, kVkBack}, {Qt::Key_Tab, kVkTab}, {Qt::Key_Backtab, kVkTab},
    {Qt::Key_Clear, kVkClear}, {Qt::Key_Return, kVkReturn}, {Qt::Key_Enter, kVkReturn},
    {Qt::Key_Shift, kVkShift}, {Qt::Key_Control, kVkControl}, {Qt::Key_Alt, kVkMenu},
    {Qt::Key_AltGr, kVkMenu}, {Qt::Key_Pause, kVkPause}, {Qt::Key_CapsLock, kVkCapital},
    {Qt::Key_Escape, kVkEscape}, {Qt::Key_Muhenkan, kVkNonConvert}, {Qt::Key_Henkan, kVkConvert},
    {Qt::Key_Hiragana_Katakana, kVkKana}, {Qt::Key_Zenkaku_Hankaku, kVkOemAuto},
    {Qt::Key_Space, kVkSpace}, {Qt::Key_PageUp, kVkPrior}, {Qt::Key_PageDown, kVkNext},
    {Qt::Key_End, kVkEnd}, {Qt::Key_Home, kVkHome}, {Qt::Key_Left, kVkLeft}, {Qt::Key_Up, kVkUp},
    {Qt::Key_Right, kVkRight}, {Qt::Key_Down, kVkDown}, {Qt::Key_Print, kVkSnapshot},
    {Qt::Key_Insert, kVkInsert}, {Qt::Key_Delete, kVkDelete}, {Qt::Key_Meta, kVkLeftWin},
    {Qt::Key_Super_L, kVkLeftWin}, {Qt::Key_Super_R, kVkRightWin}, {Qt::Key_Menu, kVkApps},
    {Qt::Key_NumLock, kVkNumLock}, {Qt::Key_ScrollLock, kVkScroll},
    {Qt::Key_Semicolon, kVkOemSemicolon}, {Qt::Key_Colon, kVkOemSemicolon},
    {Qt::Key_Equal, kVkOemPlus}, {Qt::Key_Plus, kVkOemPlus},
    {Qt::Key_Comma, kVkOemComma}, {Qt::Key_Less, kVkOemComma},
    {Qt::Key_Minus, kVkOemMinus}, {Qt::Key_Underscore, kVkOemMinus},
    {Qt::Key_Period, kVkOemPeriod}, {Qt::Key_Greater, kVkOemPeriod},
    {Qt::Key_Slash, kVkOemSlash}, {Qt::Key_Question, kVkOemSlash},
    {Qt::Key_QuoteLeft, kVkOemBackquote}, {Qt::Key_AsciiTilde, kVkOemBackquote},
    {Qt::Key_BracketLeft, kVkOemOpenBracket}, {Qt::Key_BraceLeft, kVkOemOpenBracket},
    {Qt::Key_Backslash, kVkOemBackslash}, {Qt::Key_Bar, kVkOemBackslash},
    {Qt::Key_BracketRight, kVkOemCloseBracket}, {Qt::Key_BraceRight, kVkOemCloseBracket},
    {Qt::Key_Apostrophe, kVkOemQuote}, {Qt::Key_QuoteDbl, kVkOemQuote},
    {Qt::Key_Exclam, '1'}, {Qt::Key_At, '2'}, {Qt::Key_NumberSign, '3'}, {Qt::Key_Dollar, '4'},
    {Qt::Key_Percent, '5'}, {Qt::Key_AsciiCircum, '6'}, {Qt::Key_Ampersand, '7'},
    {Qt::Key_Asterisk, '8'}, {Qt::Key_ParenLeft, '9'}, {Qt::Key_ParenRight, '0'},
};

// Searched before the main table for keypad keys, because the same symbol is another key there:
// '-' gives kVkSubtract here and kVkOemMinus in the main table.
const TKeyPair kKeypadKeys[] = {
    {Qt::Key_Asterisk, kVkMultiply}, {Qt::Key_Plus, kVkAdd}, {Qt::Key_Minus, kVkSubtract},
    {Qt::Key_Period, kVkDecimal}, {Qt::Key_Comma, kVkDecimal}, {Qt::Key_Slash, kVkDivide},
    {Qt::Key_Enter, kVkReturn}, {Qt::Key_Return, kVkReturn},
};

int Lookup(const TKeyPair* table, size_t count, int qtKey)
{
    for (size_t i = 0; i < count; ++i) {
        if (table[i].qt == qtKey) return table[i].code;
    }
    // 0 means no row was found, so no row may carry the code 0.
    return 0;
}

}  // namespace

int KeyCodeFromQtKey(int qtKey, bool keypad)
{
    if (keypad) {
        if (qtKey >= Qt::Key_0 && qtKey <= Qt::Key_9) return kVkNumpad0 + (qtKey - Qt::Key_0);
        if (int code = Lookup(kKeypadKeys, std::size(kKeypadKeys), qtKey)) return code;
    }
    // A keypad key that is neither a digit nor in the keypad table goes on to the main keys: Home
    // on the keypad, with NumLock off, gives kVkHome.
    if (qtKey >= Qt::Key_A && qtKey <= Qt::Key_Z) return 'A' + (qtKey - Qt::Key_A);
    if (qtKey >= Qt::Key_0 && qtKey <= Qt::Key_9) return '0' + (qtKey - Qt::Key_0);
    if (qtKey >= Qt::Key_F1 && qtKey <= Qt::Key_F24) return kVkF1 + (qtKey - Qt::Key_F1);
    return Lookup(kMainKeys, std::size(kMainKeys), qtKey);
}

int QtKeyFromKeyCode(int code)
{
    // The runs are tested before the tables: '8' returns Key_8 here, where the main table would
    // give Key_Asterisk.
    if (code >= 'A' && code <= 'Z') return Qt::Key_A + (code - 'A');
    if (code >= '0' && code <= '9') return Qt::Key_0 + (code - '0');
    if (code >= kVkF1 && code < kVkF1 + 24) return Qt::Key_F1 + (code - kVkF1);
    if (code >= kVkNumpad0 && code <= kVkNumpad0 + 9) return Qt::Key_0 + (code - kVkNumpad0);
    // Where several Qt keys share a code the first row wins: kVkTab gives Key_Tab and not
    // Key_Backtab, so the plain key must stay ahead of its variants.
    for (const TKeyPair& k : kMainKeys) {
        if (k.code == code) return k.qt;
    }
    for (const TKeyPair& k : kKeypadKeys) {
        if (k.code == code) return k.qt;
    }
    return 0;
}

int KeyCodeFromQt(const QKeyEvent* event)
{
    // A held key's symbol changes with a modifier let go before it (Shift
    // with '-' types '=' on a Japanese layout, and the release then names
    // '-'): its release takes the code of its press, found by the physical
    // key's scan code, or the key named would stay down for good.
    static std::unordered_map<quint32, int> pressedCodes;  // scan code: code at its last press
    // Qt reports 0 when it has no scan code for the event. Such keys are neither stored nor looked
    // up, as they would all share one entry.
    const quint32 scan = event->nativeScanCode();
    if (scan != 0 && event->type() == QEvent::KeyRelease) {
        const auto pressed = pressedCodes.find(scan);
        // The entry stays after the release, so a release that comes through here again gets the
        // same code; the next press overwrites it.
        if (pressed != pressedCodes.end()) return pressed->second;
    }
    const int code = KeyCodeFromQtKey(event->key(), (event->modifiers() & Qt::KeypadModifier) != 0);
    if (scan != 0 && event->type() == QEvent::KeyPress) pressedCodes[scan] = code;
    return code;
}

}  // namespace vorn
