// Virtual-key codes, the keyboard state and shortcuts.
//
// The keyboard state is the headless keyboard's: the test driver and the host shell press
// and release keys through the entries of forms.h (PressKey, TypeText), which keep
// GetKeyState up to date, so that code asking for "is Ctrl down" sees the key being pressed.
#pragma once

#include "platform/classes/typinfo.h"
#include "platform/rtl/types.h"

constexpr Word VK_LBUTTON = 0x01;
constexpr Word VK_RBUTTON = 0x02;
constexpr Word VK_CANCEL = 0x03;
constexpr Word VK_MBUTTON = 0x04;
constexpr Word VK_BACK = 0x08;
constexpr Word VK_TAB = 0x09;
constexpr Word VK_CLEAR = 0x0C;
constexpr Word VK_RETURN = 0x0D;
constexpr Word VK_SHIFT = 0x10;
constexpr Word VK_CONTROL = 0x11;
constexpr Word VK_MENU = 0x12;
constexpr Word VK_PAUSE = 0x13;
constexpr Word VK_CAPITAL = 0x14;
constexpr Word VK_ESCAPE = 0x1B;
constexpr Word VK_SPACE = 0x20;
constexpr Word VK_PRIOR = 0x21;
constexpr Word VK_NEXT = 0x22;
constexpr Word VK_END = 0x23;
constexpr Word VK_HOME = 0x24;
constexpr Word VK_LEFT = 0x25;
constexpr Word VK_UP = 0x26;
constexpr Word VK_RIGHT = 0x27;
constexpr Word VK_DOWN = 0x28;
constexpr Word VK_SELECT = 0x29;
constexpr Word VK_PRINT = 0x2A;
constexpr Word VK_EXECUTE = 0x2B;
constexpr Word VK_SNAPSHOT = 0x2C;
constexpr Word VK_INSERT = 0x2D;
constexpr Word VK_DELETE = 0x2E;
constexpr Word VK_HELP = 0x2F;
// '0'..'9' and 'A'..'Z' are their ASCII codes.
constexpr Word VK_LWIN = 0x5B;
constexpr Word VK_RWIN = 0x5C;
constexpr Word VK_APPS = 0x5D;
constexpr Word VK_NUMPAD0 = 0x60;
constexpr Word VK_NUMPAD9 = 0x69;
constexpr Word VK_MULTIPLY = 0x6A;
constexpr Word VK_ADD = 0x6B;
constexpr Word VK_SEPARATOR = 0x6C;
constexpr Word VK_SUBTRACT = 0x6D;
constexpr Word VK_DECIMAL = 0x6E;
constexpr Word VK_DIVIDE = 0x6F;
constexpr Word VK_F1 = 0x70;
constexpr Word VK_F2 = 0x71;
constexpr Word VK_F3 = 0x72;
constexpr Word VK_F4 = 0x73;
constexpr Word VK_F5 = 0x74;
constexpr Word VK_F6 = 0x75;
constexpr Word VK_F7 = 0x76;
constexpr Word VK_F8 = 0x77;
constexpr Word VK_F9 = 0x78;
constexpr Word VK_F10 = 0x79;
constexpr Word VK_F11 = 0x7A;
constexpr Word VK_F12 = 0x7B;
constexpr Word VK_NUMLOCK = 0x90;
constexpr Word VK_SCROLL = 0x91;
constexpr Word VK_LSHIFT = 0xA0;
constexpr Word VK_RSHIFT = 0xA1;
constexpr Word VK_LCONTROL = 0xA2;
constexpr Word VK_RCONTROL = 0xA3;
constexpr Word VK_LMENU = 0xA4;
constexpr Word VK_RMENU = 0xA5;
constexpr Word VK_OEM_1 = 0xBA;       // ;:
constexpr Word VK_OEM_PLUS = 0xBB;    // =+
constexpr Word VK_OEM_COMMA = 0xBC;   // ,<
constexpr Word VK_OEM_MINUS = 0xBD;   // -_
constexpr Word VK_OEM_PERIOD = 0xBE;  // .>
constexpr Word VK_OEM_2 = 0xBF;       // /?
constexpr Word VK_OEM_3 = 0xC0;       // `~
constexpr Word VK_OEM_4 = 0xDB;       // [{
constexpr Word VK_OEM_5 = 0xDC;       // \|
constexpr Word VK_OEM_6 = 0xDD;       // ]}
constexpr Word VK_OEM_7 = 0xDE;       // '"

// Shift state of key and mouse events.
enum TShiftStateFlag : Byte { ssShift, ssAlt, ssCtrl, ssLeft, ssRight, ssMiddle, ssDouble };
KV_ENUM(TShiftStateFlag, ssShift, ssAlt, ssCtrl, ssLeft, ssRight, ssMiddle, ssDouble)
using TShiftState = TSet<TShiftStateFlag>;
KV_SET(TShiftState)
// The keyboard part of a shift state (Shift, Alt, Ctrl), as "exactly Ctrl" tests compare it.
inline TShiftState ShiftKeys(TShiftState s) { return s * TShiftState{ssShift, ssAlt, ssCtrl}; }

// The state of a key: the high bit (negative result) while the key is down.
KV_API Smallint GetKeyState(int vk);
KV_API Smallint GetAsyncKeyState(int vk);
// Sets the state of one key (the driver of forms.h does this while it presses keys).
KV_API void SetKeyDown(int vk, bool down);
// Releases every key.
KV_API void ResetKeyboard();
// The modifier keys held now.
KV_API TShiftState KeyboardStateToShiftState();
// The shift state encoded in a key message's KeyData (bit 29: Alt) plus Shift and Ctrl from
// the keyboard state.
KV_API TShiftState KeyDataToShiftState(LPARAM keyData);
// KeyData of a key message: repeat count 1, and the Alt bit when Alt is held.
KV_API LPARAM MakeKeyData(bool alt, bool keyUp);

// The character a virtual key produces with the given modifiers, as a US keyboard
// translates it (0 when the key gives none). Ctrl with a letter gives the control
// character (Ctrl+V = 22).
KV_API int VirtualKeyToChar(Word vk, TShiftState shift);

// Shortcuts: a key code with scShift, scCtrl, scAlt bits.
using TShortCut = Word;
constexpr TShortCut scShift = 0x2000;
constexpr TShortCut scCtrl = 0x4000;
constexpr TShortCut scAlt = 0x8000;
constexpr TShortCut scNone = 0;
KV_API TShortCut ShortCut(Word key, TShiftState shift);
KV_API void ShortCutToKey(TShortCut shortCut, Word& key, TShiftState& shift);
