// The display in force, the loops that wait on it, the pictures it presents and the
// translation of its input into messages (see display.h).
#include "platform/ui/display/display.h"

#include <algorithm>
#include <cstdlib>

#include "platform/rtl/codepage.h"
#include "platform/ui/display/x11.h"
#include "platform/ui/comctrls.h"
#include "platform/ui/keys.h"

// Keeps the display in force, runs the loops that wait on it, cuts client-area pictures out of
// painted forms and turns raw key and mouse events into posted messages. The loops empty the
// message queue first and block in the display's Wait only when nothing is left. Input handlers
// update the shared key state, look up the target window, post to it and then process messages
// before returning. That order matters, since shift states, message kinds and mouse flags are all
// read back from the key state.
KV_DEFINE_EXCEPTION(EDisplayError)

KvDisplay::~KvDisplay() = default;

namespace {

// The single owner of the display. A function-local static is built on first use, so it does not
// depend on the order in which other globals are initialised.
std::unique_ptr<KvDisplay>& Current() {
  static std::unique_ptr<KvDisplay> display;
  return display;
}

}  // namespace

// The pointer is borrowed and dies with the next SetDisplay, so callers fetch it again rather than
// keep it.
KvDisplay* CurrentDisplay() { return Current().get(); }

// The new display is already open when this runs, as the argument is built first. While the old
// one is being destroyed, CurrentDisplay() answers null.
void SetDisplay(std::unique_ptr<KvDisplay> display) {
  // The old display's windows go before the new one makes its own.
  Current().reset();
  Current() = std::move(display);
}

std::unique_ptr<KvDisplay> OpenDisplay(const std::string& backend, const std::string& name) {
  if (backend == "x11") return KvOpenX11Display(name);
  throw EDisplayError("No display backend \"" + backend + "\" (there is x11)");
}

// Because done() is asked first, a condition already met gives true even if the application has
// terminated. The display is fetched anew before each wait, since a handled message may have
// replaced it. Headless, the loop returns false as soon as the queue is empty.
bool RunDisplayLoop(const std::function<bool()>& done) {
  while (!done()) {
    if (Application->Terminated()) return false;
    if (Application->HandleMessage()) continue;
    KvDisplay* display = CurrentDisplay();
    if (!display || !display->Wait(-1)) return false;
  }
  return true;
}

bool DisplayIdle() {
  KvDisplay* display = CurrentDisplay();
  return display && display->Wait(-1);
}

// Forms without width or height are left out too, and without a Screen the list is empty. The
// pointers are borrowed from the screen.
std::vector<TCustomForm*> KvDisplayedForms() {
  std::vector<TCustomForm*> forms;
  if (!Screen) return forms;
  for (Integer i = 0; i < Screen->FormCount(); ++i) {
    TCustomForm* f = Screen->Forms(i);
    if (f->Visible() && !f->Parent() && f->Width() > 0 && f->Height() > 0) forms.push_back(f);
  }
  return forms;
}

// Subtracting the form's position from the client origin leaves the thickness of frame and
// caption. A form at (100, 100) whose client area starts at (104, 123) gives a rectangle starting
// at (4, 23).
TRect KvFormClientRect(const TCustomForm& form) {
  const TPoint origin = form.ClientOrigin();
  const TRect client = form.GetClientRect();
  return Bounds(origin.X - form.Left(), origin.Y - form.Top(), client.Width(), client.Height());
}

void KvFormClientPicture(TCustomForm& form, TBitmap& picture) {
  // The form paints its whole picture into the picture's own pixels, which are then cut to the
  // client area: no second buffer of the form's size. A picture whose canvas draws by rules of
  // its own (clipped, mixing the colours it copies) is not painted on: the form paints on a
  // bitmap of its own, copied in.
  const TRect whole = Rect(0, 0, std::max<Integer>(form.Width(), 0), std::max<Integer>(form.Height(), 0));
  TCanvas* canvas = picture.Canvas();
  const bool recording = canvas->Recording();
  canvas->SetRecording(false);
  picture.SetSize(0, 0);
  picture.SetSize(whole.Right, whole.Bottom);
  if (KvCanvasPart::Fits(canvas, whole)) {
    form.PaintTo(canvas, 0, 0);
  } else if (!whole.IsEmpty()) {
    TBitmap own(whole.Right, whole.Bottom);
    own.Canvas()->SetRecording(false);
    form.PaintTo(own.Canvas(), 0, 0);
    for (Integer y = 0; y < whole.Bottom; ++y) std::copy_n(own.ScanLine(y), whole.Right, picture.ScanLine(y));
  }
  canvas->SetRecording(recording);
  const TRect client = KvFormClientRect(form);
  picture.KvCrop(Bounds(client.Left, client.Top, std::max<Integer>(client.Width(), 1), std::max<Integer>(client.Height(), 1)));
}

std::string KvDescribeControls(TCustomForm& form) {
  std::string out;
  const TPoint origin = form.ClientOrigin();
  auto line = [&](const AnsiString& name, const TRect& screen) {
    out += name + " " + std::to_string(screen.Left - origin.X) + " " + std::to_string(screen.Top - origin.Y) + " " +
           std::to_string(screen.Width()) + " " + std::to_string(screen.Height()) + "\n";
  };
  // Climbs from the control to the form. A hidden ancestor ends the climb with false, and so does
  // a chain of parents that never reaches this form, as with a component parented elsewhere.
  auto showing = [&](const TControl* c) {
    for (; c && c != &form; c = c->Parent())
      if (!c->Visible()) return false;
    return c == &form;
  };
  for (Integer i = 0; i < form.ComponentCount(); ++i) {
    auto* c = dynamic_cast<TControl*>(form.Components(i));
    if (!c || c->Name().empty() || !c->Parent() || !showing(c)) continue;
    // A control's position is relative to its parent, so it goes through screen coordinates; the
    // line helper then subtracts the form's client origin.
    const TPoint at = c->Parent()->ClientToScreen({c->Left(), c->Top()});
    line(c->Name(), Bounds(at.X, at.Y, c->Width(), c->Height()));
  }
  // The tabs of the tab sheets, hidden pages included (their tabs show).
  for (Integer i = 0; i < form.ComponentCount(); ++i) {
    auto* sheet = dynamic_cast<TTabSheet*>(form.Components(i));
    if (!sheet || sheet->Name().empty() || !sheet->TabVisible() || !sheet->PageControl()) continue;
    TPageControl* pages = sheet->PageControl();
    // The page control is tested, not the sheet, because the tab of a page that is not in front
    // can still be seen.
    if (!showing(pages) || sheet->TabIndex() < 0) continue;
    const TRect tab = pages->TabRect(sheet->TabIndex());
    const TPoint at = pages->ClientToScreen(tab.TopLeft());
    line(sheet->Name() + ".Tab", Bounds(at.X, at.Y, tab.Width(), tab.Height()));
  }
  return out;
}

// ---------------------------------------------------------------------------------------
// Input

namespace {

int ButtonKey(KvDisplayButton b) {
  return b == KvDisplayButton::Left ? VK_LBUTTON : b == KvDisplayButton::Right ? VK_RBUTTON : VK_MBUTTON;
}

UINT DownMessage(KvDisplayButton b, bool twice) {
  switch (b) {
    case KvDisplayButton::Left: return twice ? WM_LBUTTONDBLCLK : WM_LBUTTONDOWN;
    case KvDisplayButton::Right: return twice ? WM_RBUTTONDBLCLK : WM_RBUTTONDOWN;
    default: return twice ? WM_MBUTTONDBLCLK : WM_MBUTTONDOWN;
  }
}

UINT UpMessage(KvDisplayButton b) {
  return b == KvDisplayButton::Left ? WM_LBUTTONUP : b == KvDisplayButton::Right ? WM_RBUTTONUP : WM_MBUTTONUP;
}

// Whether the form takes input now (a form behind a modal one is disabled).
bool TakesInput(TCustomForm& form) { return form.Visible() && form.Enabled(); }

// Each piece of input is handled before the next comes in, as the desktop's PressKey and
// ClickControl do: a key's character is made with the keys held when it went down, and a
// release finds the capture its press set.
void Deliver() { Application->ProcessMessages(); }

// Alt together with Ctrl does not count, so such combinations go out as ordinary key messages.
bool SystemKey() {
  const TShiftState s = KeyboardStateToShiftState();
  return s.Contains(ssAlt) && !s.Contains(ssCtrl);
}

}  // namespace

// Sets all three states outright, so a modifier released while another window had the keys does
// not stay down. KeyDown and MouseKeys read these states, hence the call before each event.
void KvDisplayInput::Modifiers(bool shift, bool ctrl, bool alt) {
  SetKeyDown(VK_SHIFT, shift);
  SetKeyDown(VK_CONTROL, ctrl);
  SetKeyDown(VK_MENU, alt);
}

// GetKeyState is negative while a key is down. Callers change the button's state first, so a press
// includes its own button in the flags and a release does not.
WPARAM KvDisplayInput::MouseKeys() const {
  WPARAM k = 0;
  if (GetKeyState(VK_SHIFT) < 0) k |= MK_SHIFT;
  if (GetKeyState(VK_CONTROL) < 0) k |= MK_CONTROL;
  if (GetKeyState(VK_LBUTTON) < 0) k |= MK_LBUTTON;
  if (GetKeyState(VK_RBUTTON) < 0) k |= MK_RBUTTON;
  if (GetKeyState(VK_MBUTTON) < 0) k |= MK_MBUTTON;
  return k;
}

// The key's own state is set before the shift state is read, so pressing Alt itself already counts
// as a system key. A vk of 0 means text without a key.
void KvDisplayInput::KeyDown(Word vk, char32_t text) {
  if (vk) SetKeyDown(vk, true);
  const TShiftState shift = KeyboardStateToShiftState();
  const bool alt = shift.Contains(ssAlt);
  const UINT down = SystemKey() ? WM_SYSKEYDOWN : WM_KEYDOWN;
  // Ctrl and Alt combinations are keys, never text: the platform's keyboard makes their
  // characters (Ctrl+V is 22).
  const bool typed = text >= 0x20 && text != 0x7F && !shift.Contains(ssCtrl) && !alt;
  // If the virtual key already produces this very character, an ordinary key message is enough. If
  // the layout gives another character for the key, the text has to be posted separately.
  const bool platformMakesIt = !typed || (vk && VirtualKeyToChar(vk, shift) == static_cast<int>(text));
  const HWND target = KeyboardTarget();
  // The key state is already recorded here, so it stays right even when no window receives the
  // key.
  if (!target) return;
  if (platformMakesIt) {
    if (vk) PostMessage(target, down, vk, MakeKeyData(alt, false));
    Deliver();
    return;
  }
  // Posting the real virtual key would let the message loop make its own character from it, in
  // addition to the text posted below.
  if (vk) PostMessage(target, down, VK_PROCESSKEY, MakeKeyData(alt, false));
  std::u16string wide;
  // Characters above 0xFFFF need a surrogate pair. For 0x1F600 the remainder is 0xF600: the upper
  // bits give 0xD83D, the lower ten 0xDE00.
  if (text >= 0x10000) {
    wide.push_back(static_cast<char16_t>(0xD800 + ((text - 0x10000) >> 10)));
    wide.push_back(static_cast<char16_t>(0xDC00 + ((text - 0x10000) & 0x3FF)));
  } else {
    wide.push_back(static_cast<char16_t>(text));
  }
  bool lost = false;
  const AnsiString bytes = [&] {
    char buffer[8] = {};
    const int n = WideCharToMultiByte(CP_ACP, 0, wide.data(), static_cast<int>(wide.size()), buffer,
                                      sizeof buffer, nullptr, &lost);
    return AnsiString(buffer, static_cast<std::size_t>(n > 0 ? n : 0));
  }();
  // A character the code page cannot hold is refused with a beep; otherwise the conversion's
  // substitute character would be typed in its place.
  if (lost || bytes.empty()) {
    MessageBeep(0);
    return;
  }
  // The cast keeps bytes from 0x80 up positive; a signed char would be sign-extended into a wrong
  // character code. Both bytes of a double-byte character are queued before any is handled.
  for (char b : bytes) PostMessage(target, WM_CHAR, static_cast<unsigned char>(b), 1);
  Deliver();
}

void KvDisplayInput::KeyUp(Word vk) {
  if (!vk) return;
  // Both states are read before the key is cleared: releasing Alt must still go out as
  // WM_SYSKEYUP, and after the clearing Alt would no longer be seen.
  const bool sys = SystemKey();
  const bool alt = KeyboardStateToShiftState().Contains(ssAlt);
  SetKeyDown(vk, false);
  if (const HWND target = KeyboardTarget()) PostMessage(target, sys ? WM_SYSKEYUP : WM_KEYUP, vk, MakeKeyData(alt, true));
  Deliver();
}

// A press that is refused returns before the button's state is set. ButtonUp then finds the button
// not down and drops the matching release as well.
void KvDisplayInput::ButtonDown(TCustomForm& form, TPoint client, KvDisplayButton button, DWORD time) {
  if (!TakesInput(form)) return;
  const TPoint screen = form.ClientToScreen(client);
  TWinControl* target = MouseTargetAt(&form, screen);
  if (!target || !target->Enabled()) return;
  // Window, button, time and place must all match. The time difference is unsigned, so it stays
  // right when the display's clock wraps: 5 minus 0xFFFFFFFB is 10 milliseconds.
  const bool twice = FLast.Valid && FLast.Window == target->Handle() && FLast.Button == button &&
                     time - FLast.Time <= GetDoubleClickTime() && std::abs(screen.X - FLast.At.X) <= 2 &&
                     std::abs(screen.Y - FLast.At.Y) <= 2;
  // A double click ends the pair: a third press starts a new one.
  if (twice) FLast.Valid = false;
  else FLast = {target->Handle(), button, time, screen, true};
  SetKeyDown(ButtonKey(button), true);
  PostMouseTo(target, screen, DownMessage(button, twice), MouseKeys());
  Deliver();
}

void KvDisplayInput::ButtonUp(TCustomForm& form, TPoint client, KvDisplayButton button, DWORD) {
  // The state is read and then cleared ahead of every early return, so a button cannot stay down
  // because its release found no target.
  const bool wasDown = GetKeyState(ButtonKey(button)) < 0;
  SetKeyDown(ButtonKey(button), false);
  // The release of a press the form took goes where the press went, capture included.
  if (!wasDown || (!TakesInput(form) && !GetCapture())) return;
  const TPoint screen = form.ClientToScreen(client);
  TWinControl* target = MouseTargetAt(&form, screen);
  if (!target || !target->Enabled()) return;
  PostMouseTo(target, screen, UpMessage(button), MouseKeys());
  Deliver();
}

void KvDisplayInput::Motion(TCustomForm& form, TPoint client) {
  // A capture lets a drag begun earlier keep receiving moves even if the form has since been
  // disabled.
  if (!TakesInput(form) && !GetCapture()) return;
  const TPoint screen = form.ClientToScreen(client);
  TWinControl* target = MouseTargetAt(&form, screen);
  if (!target || !target->Enabled()) return;
  PostMouseTo(target, screen, WM_MOUSEMOVE, MouseKeys());
  Deliver();
}

// The message goes to the window that has the keys, not to the control under the pointer, and
// carries screen coordinates. Two notches back give 2 * -120 = -240 in the high word.
void KvDisplayInput::Wheel(TCustomForm& form, TPoint client, int notches) {
  if (!TakesInput(form) || notches == 0) return;
  const TPoint screen = form.ClientToScreen(client);
  if (const HWND target = KeyboardTarget())
    PostMessage(target, WM_MOUSEWHEEL, MAKEWPARAM(static_cast<int>(MouseKeys()), notches * 120),
                MAKELPARAM(screen.X, screen.Y));
  Deliver();
}

void KvDisplayInput::Close(TCustomForm& form) {
  // The close is only requested: the form handles WM_CLOSE itself. A form disabled behind a modal
  // one gets no message.
  if (form.Enabled()) PostMessage(form.Handle(), WM_CLOSE, 0, 0);
  Deliver();
}

void KvDisplayInput::Activated(TCustomForm& form) {
  // A form that is already active is left alone, so a repeated notice from the display does not
  // activate it again.
  if (TakesInput(form) && !form.Active()) SetForegroundWindow(form.Handle());
}

// The display reports client sizes while SetBounds takes outer ones, so only the difference is
// added and the frame keeps its thickness. From 200 by 100 to 250 by 90 the form changes by +50
// and -10. An unchanged size returns early and causes no new layout.
void KvDisplayInput::Resized(TCustomForm& form, Integer clientWidth, Integer clientHeight) {
  const TRect client = form.GetClientRect();
  const Integer dw = clientWidth - client.Width(), dh = clientHeight - client.Height();
  if (dw == 0 && dh == 0) return;
  form.SetBounds(form.Left(), form.Top(), form.Width() + dw, form.Height() + dh);
}
