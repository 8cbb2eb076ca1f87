// The headless keyboard: key state, translation of keys to characters, shortcuts.
#include "platform/ui/keys.h"

#include <array>

namespace {

// Keeps one pressed flag per virtual-key code, for the whole process, in a static created on first
// use. SetKeyDown and ResetKeyboard write the table; GetKeyState reads it, and the shift-state
// functions go through GetKeyState. Character translation and shortcut packing use their arguments
// alone.
std::array<bool, 256>& KeyStates() {
  static std::array<bool, 256> states{};
  return states;
}

}  // namespace

Smallint GetKeyState(int vk) {
  // A code outside the table counts as a key that is up.
  if (vk < 0 || vk > 255) return 0;
  auto& k = KeyStates();
  bool down = k[static_cast<std::size_t>(vk)];
  // The generic modifier keys answer for either side.
  if (vk == VK_SHIFT) down = down || k[VK_LSHIFT] || k[VK_RSHIFT];
  if (vk == VK_CONTROL) down = down || k[VK_LCONTROL] || k[VK_RCONTROL];
  if (vk == VK_MENU) down = down || k[VK_LMENU] || k[VK_RMENU];
  // -128 sets the high bit, which callers test with "< 0"; the low bit stays clear, so no toggle
  // state is reported.
  return down ? static_cast<Smallint>(-128) : 0;
}

Smallint GetAsyncKeyState(int vk) { return GetKeyState(vk); }

// Changes the one flag named: with VK_LCONTROL down, VK_CONTROL reads as down only because
// GetKeyState combines the sides.
void SetKeyDown(int vk, bool down) {
  if (vk >= 0 && vk <= 255) KeyStates()[static_cast<std::size_t>(vk)] = down;
}

void ResetKeyboard() { KeyStates().fill(false); }

TShiftState KeyboardStateToShiftState() {
  TShiftState s;
  if (GetKeyState(VK_SHIFT) < 0) s.Include(ssShift);
  if (GetKeyState(VK_CONTROL) < 0) s.Include(ssCtrl);
  if (GetKeyState(VK_MENU) < 0) s.Include(ssAlt);
  if (GetKeyState(VK_LBUTTON) < 0) s.Include(ssLeft);
  if (GetKeyState(VK_RBUTTON) < 0) s.Include(ssRight);
  if (GetKeyState(VK_MBUTTON) < 0) s.Include(ssMiddle);
  return s;
}

TShiftState KeyDataToShiftState(LPARAM keyData) {
  TShiftState s;
  if (GetKeyState(VK_SHIFT) < 0) s.Include(ssShift);
  if (GetKeyState(VK_CONTROL) < 0) s.Include(ssCtrl);
  // Alt comes from the message itself, so it holds even if the key table has changed since.
  if (keyData & (LPARAM{1} << 29)) s.Include(ssAlt);
  return s;
}

LPARAM MakeKeyData(bool alt, bool keyUp) {
  LPARAM data = 1;
  if (alt) data |= LPARAM{1} << 29;
  // A release also reports that the key was down before (bit 30) and is now going up (bit 31).
  if (keyUp) data |= (LPARAM{1} << 30) | (LPARAM{1} << 31);
  return data;
}

int VirtualKeyToChar(Word vk, TShiftState shift) {
  const bool sh = shift.Contains(ssShift);
  const bool ctrl = shift.Contains(ssCtrl);
  const bool alt = shift.Contains(ssAlt);
  // Must precede the letter test, which would otherwise turn Ctrl+Alt+C into Ctrl+C.
  if (ctrl && alt) return 0;
  if (vk >= 'A' && vk <= 'Z') {
    // Ctrl+C gives 67 - 65 + 1 = 3.
    if (ctrl) return vk - 'A' + 1;
    return sh ? vk : vk + ('a' - 'A');
  }
  // Ctrl with a digit or any other unlisted key ends here with 0.
  if (ctrl) {
    switch (vk) {
      case VK_OEM_4: return 27;
      case VK_OEM_5: return 28;
      case VK_OEM_6: return 29;
      case VK_RETURN: return 10;
      case VK_BACK: return 127;
      default: return 0;
    }
  }
  if (vk >= '0' && vk <= '9') {
    // Indexed by digit: Shift+2 gives shifted[2], '@'.
    static const char shifted[] = ")!@#$%^&*(";
    return sh ? shifted[vk - '0'] : vk;
  }
  if (vk >= VK_NUMPAD0 && vk <= VK_NUMPAD9) return '0' + (vk - VK_NUMPAD0);
  switch (vk) {
    case VK_BACK: return 8;
    case VK_TAB: return 9;
    case VK_RETURN: return 13;
    case VK_ESCAPE: return 27;
    case VK_SPACE: return ' ';
    case VK_MULTIPLY: return '*';
    case VK_ADD: return '+';
    case VK_SUBTRACT: return '-';
    case VK_DECIMAL: return '.';
    case VK_DIVIDE: return '/';
    case VK_OEM_1: return sh ? ':' : ';';
    case VK_OEM_PLUS: return sh ? '+' : '=';
    case VK_OEM_COMMA: return sh ? '<' : ',';
    case VK_OEM_MINUS: return sh ? '_' : '-';
    case VK_OEM_PERIOD: return sh ? '>' : '.';
    case VK_OEM_2: return sh ? '?' : '/';
    case VK_OEM_3: return sh ? '~' : '`';
    case VK_OEM_4: return sh ? '{' : '[';
    case VK_OEM_5: return sh ? '|' : '\\';
    case VK_OEM_6: return sh ? '}' : ']';
    case VK_OEM_7: return sh ? '"' : '\'';
    default: return 0;
  }
}

TShortCut ShortCut(Word key, TShiftState shift) {
  // The low byte holds the key and the top bits the modifiers: Ctrl+S is 0x53 | 0x4000 = 0x4053.
  TShortCut sc = key & 0xFF;
  if (shift.Contains(ssShift)) sc |= scShift;
  if (shift.Contains(ssCtrl)) sc |= scCtrl;
  if (shift.Contains(ssAlt)) sc |= scAlt;
  return sc;
}

void ShortCutToKey(TShortCut shortCut, Word& key, TShiftState& shift) {
  key = shortCut & 0xFF;
  // Clears what the caller passed in, so only modifiers from the shortcut remain.
  shift = {};
  if (shortCut & scShift) shift.Include(ssShift);
  if (shortCut & scCtrl) shift.Include(ssCtrl);
  if (shortCut & scAlt) shift.Include(ssAlt);
}
