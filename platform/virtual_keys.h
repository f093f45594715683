#pragma once

namespace vorn {

// The key codes the program's key tables and shortcut tests use (the
// virtual-key numbering of the original platform). Letters and digits are
// their upper-case ASCII codes: 'A' .. 'Z', '0' .. '9'.
enum TVirtualKey : int {
    kKeyBackspace = 8,
    kKeyTab = 9,
    kKeyClear = 12,
    kKeyEnter = 13,
    kKeyShift = 16,
    kKeyCtrl = 17,
    kKeyAlt = 18,
    kKeyPause = 19,
    kKeyCapsLock = 20,
    kKeyEscape = 27,
    kKeyNonConvert = 29,
    kKeySpace = 32,
    kKeyPageUp = 33,
    kKeyPageDown = 34,
    kKeyEnd = 35,
    kKeyHome = 36,
    kKeyLeft = 37,
    kKeyUp = 38,
    kKeyRight = 39,
    kKeyDown = 40,
    kKeyInsert = 45,
    kKeyDelete = 46,
    kKeyNumpad0 = 96,  // .. kKeyNumpad0 + 9
    kKeyMultiply = 106,
    kKeyAdd = 107,
    kKeySubtract = 109,
    kKeyDecimal = 110,
    kKeyDivide = 111,
    kKeyF1 = 112,  // .. kKeyF1 + 23 for F24
    kKeyNumLock = 144,
    kKeyScrollLock = 145,
    kKeySemicolon = 186,
    kKeyPlus = 187,
    kKeyComma = 188,
    kKeyMinus = 189,
    kKeyPeriod = 190,
    kKeySlash = 191,
    kKeyBackquote = 192,
    kKeyBracketOpen = 219,
    kKeyBackslash = 220,
    kKeyBracketClose = 221,
    kKeyQuote = 222,
};

}  // namespace vorn
