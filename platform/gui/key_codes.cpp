#include "platform/gui/key_codes.h"

#include <QKeyEvent>

#include "platform/virtual_keys.h"

namespace vorn {

namespace {

struct TKeyPair {
    int qt;
    int code;
};

// Keys away from the keypad. Shifted symbols of the usual layout map back to
// the key that carries them.
const TKeyPair kMainKeys[] = {
    {Qt::Key_Backspace, kKeyBackspace}, {Qt::Key_Tab, kKeyTab}, {Qt::Key_Backtab, kKeyTab},
    {Qt::Key_Clear, kKeyClear}, {Qt::Key_Return, kKeyEnter}, {Qt::Key_Enter, kKeyEnter},
    {Qt::Key_Shift, kKeyShift}, {Qt::Key_Control, kKeyCtrl}, {Qt::Key_Alt, kKeyAlt},
    {Qt::Key_AltGr, kKeyAlt}, {Qt::Key_Pause, kKeyPause}, {Qt::Key_CapsLock, kKeyCapsLock},
    {Qt::Key_Escape, kKeyEscape}, {Qt::Key_Muhenkan, kKeyNonConvert}, {Qt::Key_Henkan, 28},
    {Qt::Key_Hiragana_Katakana, 21}, {Qt::Key_Zenkaku_Hankaku, 244},
    {Qt::Key_Space, kKeySpace}, {Qt::Key_PageUp, kKeyPageUp}, {Qt::Key_PageDown, kKeyPageDown},
    {Qt::Key_End, kKeyEnd}, {Qt::Key_Home, kKeyHome}, {Qt::Key_Left, kKeyLeft}, {Qt::Key_Up, kKeyUp},
    {Qt::Key_Right, kKeyRight}, {Qt::Key_Down, kKeyDown}, {Qt::Key_Print, 44},
    {Qt::Key_Insert, kKeyInsert}, {Qt::Key_Delete, kKeyDelete}, {Qt::Key_Meta, 91},
    {Qt::Key_Super_L, 91}, {Qt::Key_Super_R, 92}, {Qt::Key_Menu, 93},
    {Qt::Key_NumLock, kKeyNumLock}, {Qt::Key_ScrollLock, kKeyScrollLock},
    {Qt::Key_Semicolon, kKeySemicolon}, {Qt::Key_Colon, kKeySemicolon},
    {Qt::Key_Equal, kKeyPlus}, {Qt::Key_Plus, kKeyPlus},
    {Qt::Key_Comma, kKeyComma}, {Qt::Key_Less, kKeyComma},
    {Qt::Key_Minus, kKeyMinus}, {Qt::Key_Underscore, kKeyMinus},
    {Qt::Key_Period, kKeyPeriod}, {Qt::Key_Greater, kKeyPeriod},
    {Qt::Key_Slash, kKeySlash}, {Qt::Key_Question, kKeySlash},
    {Qt::Key_QuoteLeft, kKeyBackquote}, {Qt::Key_AsciiTilde, kKeyBackquote},
    {Qt::Key_BracketLeft, kKeyBracketOpen}, {Qt::Key_BraceLeft, kKeyBracketOpen},
    {Qt::Key_Backslash, kKeyBackslash}, {Qt::Key_Bar, kKeyBackslash},
    {Qt::Key_BracketRight, kKeyBracketClose}, {Qt::Key_BraceRight, kKeyBracketClose},
    {Qt::Key_Apostrophe, kKeyQuote}, {Qt::Key_QuoteDbl, kKeyQuote},
    {Qt::Key_Exclam, '1'}, {Qt::Key_At, '2'}, {Qt::Key_NumberSign, '3'}, {Qt::Key_Dollar, '4'},
    {Qt::Key_Percent, '5'}, {Qt::Key_AsciiCircum, '6'}, {Qt::Key_Ampersand, '7'},
    {Qt::Key_Asterisk, '8'}, {Qt::Key_ParenLeft, '9'}, {Qt::Key_ParenRight, '0'},
};

const TKeyPair kKeypadKeys[] = {
    {Qt::Key_Asterisk, kKeyMultiply}, {Qt::Key_Plus, kKeyAdd}, {Qt::Key_Minus, kKeySubtract},
    {Qt::Key_Period, kKeyDecimal}, {Qt::Key_Comma, kKeyDecimal}, {Qt::Key_Slash, kKeyDivide},
    {Qt::Key_Enter, kKeyEnter}, {Qt::Key_Return, kKeyEnter},
};

int Lookup(const TKeyPair* table, size_t count, int qtKey)
{
    for (size_t i = 0; i < count; ++i) {
        if (table[i].qt == qtKey) return table[i].code;
    }
    return 0;
}

}  // namespace

int KeyCodeFromQtKey(int qtKey, bool keypad)
{
    if (keypad) {
        if (qtKey >= Qt::Key_0 && qtKey <= Qt::Key_9) return kKeyNumpad0 + (qtKey - Qt::Key_0);
        if (int code = Lookup(kKeypadKeys, std::size(kKeypadKeys), qtKey)) return code;
    }
    if (qtKey >= Qt::Key_A && qtKey <= Qt::Key_Z) return 'A' + (qtKey - Qt::Key_A);
    if (qtKey >= Qt::Key_0 && qtKey <= Qt::Key_9) return '0' + (qtKey - Qt::Key_0);
    if (qtKey >= Qt::Key_F1 && qtKey <= Qt::Key_F24) return kKeyF1 + (qtKey - Qt::Key_F1);
    return Lookup(kMainKeys, std::size(kMainKeys), qtKey);
}

int QtKeyFromKeyCode(int code)
{
    if (code >= 'A' && code <= 'Z') return Qt::Key_A + (code - 'A');
    if (code >= '0' && code <= '9') return Qt::Key_0 + (code - '0');
    if (code >= kKeyF1 && code < kKeyF1 + 24) return Qt::Key_F1 + (code - kKeyF1);
    if (code >= kKeyNumpad0 && code <= kKeyNumpad0 + 9) return Qt::Key_0 + (code - kKeyNumpad0);
    for (const TKeyPair& k : kKeypadKeys) {
        if (k.code == code) return k.qt;
    }
    for (const TKeyPair& k : kMainKeys) {
        if (k.code == code) return k.qt;
    }
    return 0;
}

int KeyCodeFromQt(const QKeyEvent* event)
{
    return KeyCodeFromQtKey(event->key(), (event->modifiers() & Qt::KeypadModifier) != 0);
}

}  // namespace vorn
