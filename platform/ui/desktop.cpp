// The scriptable desktop: responders, the record of boxes, and the user's input.
#include "platform/ui/desktop.h"

#include <algorithm>

#include "platform/rtl/codepage.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/display/display.h"

// ---------------------------------------------------------------------------------------
// Records and responders

bool KvResponderMatch::Matches(const KvDesktopRecord& r) const {
  // An empty field is a wildcard, so a match with all four empty accepts every box. Kind and
  // Caption must be equal as a whole, FormClass goes through KvSameIdent, and Text only has to
  // occur somewhere in the box's text.
  if (!Kind.empty() && Kind != r.Kind) return false;
  if (!FormClass.empty() && !KvSameIdent(FormClass, r.FormClass)) return false;
  if (!Caption.empty() && Caption != r.Caption) return false;
  if (!Text.empty() && r.Text.find(Text) == AnsiString::npos) return false;
  return true;
}

KvDesktop& Desktop() {
  static KvDesktop desktop;
  return desktop;
}

// Times is a budget: a positive count is used up one box at a time, zero never fires, and a
// negative one never runs out. ModalStarted searches in the order of adding, so where two
// responders match the same box the earlier one gets it.
int KvDesktop::AddResponder(const KvResponderMatch& match, KvResponderAction action, int times) {
  int id = FNextId++;
  FResponders.push_back({id, match, std::move(action), times});
  return id;
}

// The name is captured by value because the action runs later, when a matching box opens.
int KvDesktop::Press(const KvResponderMatch& match, const AnsiString& buttonName, int times) {
  return AddResponder(match, [buttonName](TCustomForm& form, KvDesktopRecord&) { PressButton(form, buttonName); },
                      times);
}

// Sets the modal result directly, so no button's click handler runs. ModalEnded later works out
// from the result which button to record as pressed.
int KvDesktop::Answer(const KvResponderMatch& match, TModalResult result, int times) {
  return AddResponder(match, [result](TCustomForm& form, KvDesktopRecord&) { form.SetModalResult(result); }, times);
}

void KvDesktop::RemoveResponder(int id) {
  std::erase_if(FResponders, [id](const Responder& r) { return r.Id == id; });
}

void KvDesktop::ClearResponders() { FResponders.clear(); }

// The reference points into FRecords and ends with Reset, so copy the record to keep it. While the
// box is still open, its Result has not been filled in by ModalEnded.
const KvDesktopRecord& KvDesktop::LastRecord() const {
  if (FRecords.empty()) throw EInvalidOperation("No box has been shown");
  return FRecords.back();
}

// Expects no box to be open, since an open session keeps an index into FRecords. FNextId keeps
// counting, so an id from before the reset is not handed out again.
void KvDesktop::Reset() {
  FResponders.clear();
  FRecords.clear();
  FBeeps.clear();
  FMouseControl = nullptr;
  ResetKeyboard();
}

// Logs the box, opens a session for it and runs at most one responder. The returned session is the
// nesting depth: 0 for an outer box, 1 for a box opened while that one is showing. The same number
// must be passed to ModalIdle and ModalEnded.
int KvDesktop::ModalStarted(TCustomForm* form) {
  KvDesktopRecord rec;
  rec.FormClass = form->ClassName();
  rec.FormName = form->Name();
  rec.Caption = form->Caption();
  if (auto* mf = dynamic_cast<TMessageForm*>(form)) {
    rec.Kind = mf->Kind;
    rec.Text = mf->MessageText;
    for (TButton* b : mf->Buttons) rec.Buttons.push_back(b->Name());
    if (TButton* d = mf->DefaultButton()) rec.DefaultButton = d->Name();
  } else {
    rec.Kind = "ModalForm";
    for (int i = 0; i < form->ComponentCount(); ++i)
      if (auto* b = dynamic_cast<TButton*>(form->Components(i))) {
        rec.Buttons.push_back(b->Name());
        if (b->Default()) rec.DefaultButton = b->Name();
      }
  }
  FRecords.push_back(rec);
  const int session = static_cast<int>(FSessions.size());
  // The session holds an index rather than a reference, because a nested box appends to FRecords
  // while this one is open.
  FSessions.push_back({FRecords.size() - 1});
  for (std::size_t i = 0; i < FResponders.size(); ++i) {
    if (FResponders[i].Times == 0 || !FResponders[i].Match.Matches(FRecords.back())) continue;
    // The action is copied out first because the erase below destroys the responder that holds it.
    // The count also drops before the action runs, so with Times at 1 the responder is already
    // gone if the action opens another matching box.
    KvResponderAction action = FResponders[i].Action;
    if (FResponders[i].Times > 0 && --FResponders[i].Times == 0) FResponders.erase(FResponders.begin() + static_cast<std::ptrdiff_t>(i));
    FRecords[FSessions[static_cast<std::size_t>(session)].Record].Responded = true;
    // The action gets a copy, taken after Responded is set, so what it writes there does not reach
    // the log, and a nested box growing FRecords cannot invalidate it.
    KvDesktopRecord copy = FRecords[FSessions[static_cast<std::size_t>(session)].Record];
    action(*form, copy);
    break;
  }
  return session;
}

// Returns true when the display had input or the default button was clicked, and false when
// nothing is left to try. Without a display, the first call for a message form clicks its default
// button and the next call returns false.
bool KvDesktop::ModalIdle(TCustomForm* form, int session) {
  // On a display a person answers: the loop waits for the display's input.
  if (DisplayIdle()) return true;
  if (session < 0 || session >= static_cast<int>(FSessions.size())) return false;
  Session& s = FSessions[static_cast<std::size_t>(session)];
  if (s.DefaultTried) return false;
  // Marked before the click, so neither a call made during the click nor one after a click that
  // left the box open clicks again.
  s.DefaultTried = true;
  auto* mf = dynamic_cast<TMessageForm*>(form);
  if (!mf) return false;
  TButton* def = mf->DefaultButton();
  if (!def) return false;
  // The record is written before Click because the handler may open a nested box, which grows
  // FSessions and FRecords; neither s nor the record is touched afterwards.
  FRecords[s.Record].ByDefault = true;
  FRecords[s.Record].Pressed = def->Name();
  def->Click();
  return true;
}

void KvDesktop::ModalEnded(int session, TCustomForm* form, TModalResult result, bool failed) {
  if (session < 0 || session >= static_cast<int>(FSessions.size())) return;
  KvDesktopRecord& rec = FRecords[FSessions[static_cast<std::size_t>(session)].Record];
  rec.Result = result;
  rec.Failed = failed;
  if (auto* mf = dynamic_cast<TMessageForm*>(form)) {
    // For a message form the button belonging to the final result replaces the name ModalIdle
    // noted; if no button fits, that earlier name stays.
    AnsiString byResult = mf->ButtonNameFor(result);
    if (!byResult.empty()) rec.Pressed = byResult;
  } else if (rec.Pressed.empty() && !failed) {
    // The first button in component order with this result is taken as the pressed one. mrNone is
    // excluded because buttons that set no modal result would all fit it.
    for (int i = 0; i < form->ComponentCount(); ++i)
      if (auto* b = dynamic_cast<TButton*>(form->Components(i)); b && b->ModalResult() == result && result != mrNone) {
        rec.Pressed = b->Name();
        break;
      }
  }
  // Cuts the stack back to this depth, which also drops sessions nested deeper: ending session 1
  // of three leaves only session 0.
  FSessions.resize(static_cast<std::size_t>(session));
}

int DesktopModalStarted(TCustomForm* form) { return Desktop().ModalStarted(form); }
bool DesktopModalIdle(TCustomForm* form, int session) { return Desktop().ModalIdle(form, session); }
void DesktopModalEnded(int session, TCustomForm* form, TModalResult result, bool failed) {
  Desktop().ModalEnded(session, form, result, failed);
}
void DesktopShowExceptionBox(const AnsiString& text, const AnsiString& title) {
  ShowMessageBox(text, title, MB_OK | MB_ICONSTOP, "Exception");
}

bool MessageBeep(UINT type) {
  Desktop().Beep(type);
  return true;
}

// Accepts any TControl of that name, not just buttons; a missing component and one that is not a
// control raise the same error. Click is called directly, without mouse messages or hit testing.
void PressButton(TCustomForm& form, const AnsiString& name) {
  auto* c = dynamic_cast<TControl*>(form.FindComponent(name));
  if (!c) throw EInvalidOperation("The form " + form.ClassName() + " has no button named " + name);
  c->Click();
}

void SetControlValue(TCustomForm& form, const AnsiString& path, const Variant& value) {
  // Only the first dot splits the path: "Edit1.Text" sets Text on the component Edit1,
  // "Edit1.Font.Size" passes "Font.Size" on as the property, and "Caption" without a dot belongs
  // to the form itself.
  auto dot = path.find('.');
  TObject* target = &form;
  AnsiString prop = path;
  if (dot != AnsiString::npos) {
    target = form.FindComponent(path.substr(0, dot));
    prop = path.substr(dot + 1);
    if (!target) throw EInvalidOperation("The form " + form.ClassName() + " has no component named " + path.substr(0, dot));
  }
  SetPropValue(target, prop, value);
}

// ---------------------------------------------------------------------------------------
// Keyboard

namespace {

// Holds the modifier keys down for the lifetime of the object; the destructor lets them go even
// when a message handler throws.
struct KvModifiers {
  TShiftState Shift;
  explicit KvModifiers(TShiftState s) : Shift(s) {
    if (s.Contains(ssShift)) SetKeyDown(VK_SHIFT, true);
    if (s.Contains(ssCtrl)) SetKeyDown(VK_CONTROL, true);
    if (s.Contains(ssAlt)) SetKeyDown(VK_MENU, true);
  }
  ~KvModifiers() {
    if (Shift.Contains(ssShift)) SetKeyDown(VK_SHIFT, false);
    if (Shift.Contains(ssCtrl)) SetKeyDown(VK_CONTROL, false);
    if (Shift.Contains(ssAlt)) SetKeyDown(VK_MENU, false);
  }
};

HWND KeyTarget() { return KeyboardTarget(); }

}  // namespace

HWND KeyboardTarget() {
  HWND h = GetFocus();
  if (!h && Screen && Screen->ActiveForm()) h = Screen->ActiveForm()->Handle();
  return h;
}

void PressKey(Word key, TShiftState shift) {
  KvModifiers mods(shift);
  const bool alt = shift.Contains(ssAlt);
  // Alt without Ctrl makes system keys (Ctrl+Alt is an ordinary key with the Alt bit).
  const bool sys = alt && !shift.Contains(ssCtrl);
  SetKeyDown(key, true);
  if (HWND h = KeyTarget()) {
    PostMessage(h, sys ? WM_SYSKEYDOWN : WM_KEYDOWN, key, MakeKeyData(alt, false));
    Application->ProcessMessages();
  }
  SetKeyDown(key, false);
  // The target is looked up again because handling the key-down may have moved the focus or closed
  // the form.
  if (HWND h = KeyTarget()) {
    PostMessage(h, sys ? WM_SYSKEYUP : WM_KEYUP, key, MakeKeyData(alt, true));
    Application->ProcessMessages();
  }
}

// Posts characters only, with no key-down or key-up. The target is read afresh for each character,
// so typing follows a focus change, and the rest of the text is dropped once there is no target.
void TypeText(const AnsiString& text) {
  for (std::size_t i = 0; i < text.size(); ++i) {
    HWND h = KeyTarget();
    if (!h) return;
    // The cast prevents sign extension: byte 0xE9 in a signed char is -23 and would become a huge
    // WPARAM.
    PostMessage(h, WM_CHAR, static_cast<unsigned char>(text[i]), 1);
    // A double-byte character arrives as its two bytes, one after the other.
    if (IsDBCSLeadByte(static_cast<Byte>(text[i])) && i + 1 < text.size()) {
      PostMessage(h, WM_CHAR, static_cast<unsigned char>(text[i + 1]), 1);
      ++i;
    }
    Application->ProcessMessages();
  }
}

// ---------------------------------------------------------------------------------------
// Mouse

namespace {

// The deepest visible windowed control under a screen point, starting at root.
TWinControl* WindowAt(TWinControl* root, TPoint screen) {
  // Bounds are relative to the parent, so the point is converted again at each level. Children are
  // tried last to first, so the later of two overlapping ones wins. The root is returned without a
  // test of its own when no child fits.
  TWinControl* w = root;
  for (;;) {
    TPoint p = w->ScreenToClient(screen);
    TWinControl* next = nullptr;
    const auto& kids = w->WinControls();
    for (auto it = kids.rbegin(); it != kids.rend(); ++it)
      if ((*it)->Visible() && (*it)->BoundsRect().Contains(p)) {
        next = *it;
        break;
      }
    if (!next) return w;
    w = next;
  }
}

TWinControl* TopOf(TControl* c) {
  TControl* t = c;
  while (t->Parent()) t = t->Parent();
  return dynamic_cast<TWinControl*>(t);
}

WPARAM MouseKeys(TShiftState shift, TMouseButton held, bool down) {
  WPARAM k = 0;
  if (shift.Contains(ssShift)) k |= MK_SHIFT;
  if (shift.Contains(ssCtrl)) k |= MK_CONTROL;
  if (down) k |= held == mbLeft ? MK_LBUTTON : held == mbRight ? MK_RBUTTON : MK_MBUTTON;
  return k;
}

TPoint ScreenPoint(TControl* c, Integer x, Integer y) {
  // A negative coordinate means the middle of that axis: x = -1 in a client width of 75 gives 37.
  if (x < 0) x = c->ClientWidth() / 2;
  if (y < 0) y = c->ClientHeight() / 2;
  return c->ClientToScreen({x, y});
}

// ControlAtPos can find a child without a window of its own; otherwise the target itself counts as
// under the mouse. Leave and enter are sent only when that control changes, leave first.
void TrackMouse(TWinControl* target, TPoint client) {
  TControl* over = target->ControlAtPos(client, false);
  if (!over) over = target;
  // The reference is cleared when the control it names is freed.
  TControl* old = Desktop().MouseControl();
  if (old == over) return;
  if (old) old->Perform(CM_MOUSELEAVE, 0, 0);
  Desktop().SetMouseControl(over);
  over->Perform(CM_MOUSEENTER, 0, 0);
}

// The message goes to whatever lies at the point or holds the capture, which need not be the
// control asked for. A disabled target gets nothing.
void SendMouse(TControl* control, Integer x, Integer y, UINT msg, WPARAM keys) {
  TWinControl* top = TopOf(control);
  if (!top) return;
  TPoint screen = ScreenPoint(control, x, y);
  TWinControl* target = MouseTargetAt(top, screen);
  if (!target || !target->Enabled()) return;
  PostMouseTo(target, screen, msg, keys);
  Application->ProcessMessages();
}

UINT DownMsg(TMouseButton b) { return b == mbLeft ? WM_LBUTTONDOWN : b == mbRight ? WM_RBUTTONDOWN : WM_MBUTTONDOWN; }
UINT UpMsg(TMouseButton b) { return b == mbLeft ? WM_LBUTTONUP : b == mbRight ? WM_RBUTTONUP : WM_MBUTTONUP; }
int ButtonKey(TMouseButton b) { return b == mbLeft ? VK_LBUTTON : b == mbRight ? VK_RBUTTON : VK_MBUTTON; }

}  // namespace

TWinControl* MouseTargetAt(TWinControl* top, TPoint screen) {
  if (TWinControl* captured = FindControl(GetCapture())) return captured;
  return top ? WindowAt(top, screen) : nullptr;
}

void PostMouseTo(TWinControl* target, TPoint screen, UINT msg, WPARAM keys) {
  const TPoint p = target->ScreenToClient(screen);
  TrackMouse(target, p);
  // With the mouse captured the point may lie outside the target, so coordinates can be negative:
  // (-3, 5) packs as 0x0005FFFD, and the receiver must read each half as signed.
  PostMessage(target->Handle(), msg, keys, MAKELPARAM(p.X, p.Y));
}

void MouseDownOn(TControl* control, Integer x, Integer y, TMouseButton button, TShiftState shift) {
  KvModifiers mods(shift);
  // The button stays down after this returns, until MouseUpOn clears it; the key state changes
  // even if SendMouse finds no target.
  SetKeyDown(ButtonKey(button), true);
  SendMouse(control, x, y, DownMsg(button), MouseKeys(shift, button, true));
}

void MouseUpOn(TControl* control, Integer x, Integer y, TMouseButton button, TShiftState shift) {
  KvModifiers mods(shift);
  SetKeyDown(ButtonKey(button), false);
  SendMouse(control, x, y, UpMsg(button), MouseKeys(shift, button, false));
}

void MouseMoveOn(TControl* control, Integer x, Integer y, TShiftState shift) {
  KvModifiers mods(shift);
  WPARAM keys = MouseKeys(shift, mbLeft, false);
  // GetKeyState is negative while the key is down, so a move between MouseDownOn and MouseUpOn
  // with the left button arrives as a drag.
  if (GetKeyState(VK_LBUTTON) < 0) keys |= MK_LBUTTON;
  SendMouse(control, x, y, WM_MOUSEMOVE, keys);
}

// A press's handlers may free the control, its form or its parent (a Cancel that a box's
// posted release clicks while the press is still being handled): each later step goes to
// the control only while it still exists, and the button is let go all the same.
namespace {
void ReleaseOn(const KvComponentRef<TControl>& alive, Integer x, Integer y, TMouseButton button, TShiftState shift) {
  if (alive) MouseUpOn(alive, x, y, button, shift);
  else SetKeyDown(ButtonKey(button), false);
}
}  // namespace

void ClickControl(TControl* control, Integer x, Integer y, TMouseButton button, TShiftState shift) {
  KvComponentRef<TControl> alive;
  alive = control;
  MouseDownOn(control, x, y, button, shift);
  ReleaseOn(alive, x, y, button, shift);
}

void DoubleClickControl(TControl* control, Integer x, Integer y) {
  KvComponentRef<TControl> alive;
  alive = control;
  MouseDownOn(control, x, y);
  ReleaseOn(alive, x, y, mbLeft, {});
  if (!alive) return;
  // SendMouse does not touch the key state, so the second press sets it here, and the second
  // ReleaseOn clears it.
  SetKeyDown(VK_LBUTTON, true);
  SendMouse(alive, x, y, WM_LBUTTONDBLCLK, MK_LBUTTON);
  ReleaseOn(alive, x, y, mbLeft, {});
}
