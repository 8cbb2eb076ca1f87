// The headless windowing core: TControl, TWinControl, TGraphicControl, TCustomControl.
#include "platform/ui/controls.h"

#include <atomic>

#include <algorithm>
#include <cstring>
#include <unordered_map>

#include "platform/ui/forms.h"
#include "platform/ui/menus.h"
#include "platform/ui/publish.h"

// Holds the control tree and turns messages into virtual handlers and events. Perform and the
// window handle callback both enter through WindowProc, which runs WndProc, then Dispatch, then a
// handler, with DefaultHandler at the end. Setters such as SetColor store the value and then
// Perform a CM_ message; windowed controls pass font, colour, hint and 3D changes down as
// CM_PARENT messages. A windowed control has a handle entered in one shared map, while a graphic
// control has none and receives mouse input through its parent. Size changes lead to Realign,
// which places aligned children, and PaintTo draws a control and then its children.
KV_DEFINE_EXCEPTION(EInvalidControlOperation)

namespace {
// What KvLookChanges answers. The messages a paint sends (the painting asks controls for
// what they show) change nothing, and are not counted.
std::atomic<std::uint64_t> gLookChanges{0};
// A depth rather than a flag, because painting a parent calls PaintTo on its children: the end of
// a child's paint must not end the parent's. Being per thread, it leaves messages handled on other
// threads counted.
thread_local int tPainting = 0;

// Raises the paint depth for one scope and lowers it again on any way out, an exception included.
// Copying is barred because a copy would lower the depth a second time without having raised it.
struct KvPainting {
  KvPainting() { ++tPainting; }
  ~KvPainting() { --tPainting; }
  KvPainting(const KvPainting&) = delete;
  KvPainting& operator=(const KvPainting&) = delete;
};
}  // namespace

namespace {

// The map is built on first use, so it is ready however early the first handle is made. CreateWnd
// adds an entry and DestroyWnd removes it; the map does not own the controls.
std::unordered_map<HWND, TWinControl*>& HandleMap() {
  static std::unordered_map<HWND, TWinControl*> map;
  return map;
}

// The graphic control that holds the mouse. It has no window, so its parent's window holds the
// system capture for it. Null when a windowed control has the capture or nobody has.
TControl* gCaptureControl = nullptr;

// Translates the key flags of a mouse message. Alt has no MK_ flag, so it is read from the
// keyboard state, where a negative value means the key is down. MK_SHIFT with MK_LBUTTON gives
// ssShift and ssLeft.
TShiftState KeysToShiftState(WPARAM keys) {
  TShiftState s;
  if (keys & MK_SHIFT) s.Include(ssShift);
  if (keys & MK_CONTROL) s.Include(ssCtrl);
  if (keys & MK_LBUTTON) s.Include(ssLeft);
  if (keys & MK_RBUTTON) s.Include(ssRight);
  if (keys & MK_MBUTTON) s.Include(ssMiddle);
  if (GetKeyState(VK_MENU) < 0) s.Include(ssAlt);
  return s;
}

bool IsMouseMsg(UINT msg) { return msg >= WM_MOUSEFIRST && msg <= WM_MOUSELAST; }

}  // namespace

// ---------------------------------------------------------------------------------------
// Helpers

TCustomForm* GetParentForm(const TControl* control) {
  if (!control) return nullptr;
  const TControl* c = control;
  while (c->Parent()) c = c->Parent();
  // Only the root of the parent chain is tested, so a form placed inside another form is passed
  // over and a root that is no form gives null. The cast also gives null once a form's destruction
  // has reached its base classes, so callers must check the answer.
  return dynamic_cast<TCustomForm*>(const_cast<TControl*>(c));
}

TControl* GetCaptureControl() {
  // A captured graphic control must be looked for first: the system capture names its parent's
  // window, so the lookup by handle would answer with the parent.
  if (gCaptureControl) return gCaptureControl;
  return FindControl(GetCapture());
}

// Drops the present capture of either kind before taking a new one, so the pointer and the system
// capture cannot name different holders. A null control just releases. A graphic control without a
// parent has no window to borrow and ends up without capture.
void SetCaptureControl(TControl* control) {
  ReleaseCapture();
  gCaptureControl = nullptr;
  if (!control) return;
  if (auto* w = dynamic_cast<TWinControl*>(control)) {
    SetCapture(w->Handle());
    return;
  }
  if (control->Parent()) {
    gCaptureControl = control;
    SetCapture(control->Parent()->Handle());
  }
}

// Tells whether key is the letter marked by the first single '&'. A doubled '&&' is a literal
// ampersand and is stepped over. With "A&&B&c" the pair at 1 and 2 is skipped, the '&' at 4 marks
// 'c', and key 'C' matches. A trailing '&' marks nothing, since the loop stops one character
// early.
bool IsAccel(Word key, const AnsiString& caption) {
  for (std::size_t i = 0; i + 1 < caption.size(); ++i) {
    if (caption[i] != '&') continue;
    if (caption[i + 1] == '&') {
      ++i;
      continue;
    }
    unsigned char c = static_cast<unsigned char>(caption[i + 1]);
    // Folds only a to z: 'x' (120) becomes 'X' (88). Other characters must match exactly.
    auto up = [](unsigned v) { return (v >= 'a' && v <= 'z') ? v - 32 : v; };
    return up(c) == up(key & 0xFF);
  }
  return false;
}

// Gives the caption as it is shown: single markers go and '&&' becomes one '&', so "Save && E&xit"
// turns into "Save & Exit". A lone '&' at the end is dropped too.
AnsiString StripHotkey(const AnsiString& caption) {
  AnsiString out;
  out.reserve(caption.size());
  for (std::size_t i = 0; i < caption.size(); ++i) {
    if (caption[i] == '&') {
      if (i + 1 < caption.size() && caption[i + 1] == '&') {
        out += '&';
        ++i;
      }
      continue;
    }
    out += caption[i];
  }
  return out;
}

// Answers from the styles the control itself keeps. An unknown window or any other index gives 0,
// which a caller cannot tell from a style of 0.
Integer GetWindowLong(HWND wnd, int index) {
  TWinControl* c = FindControl(wnd);
  if (!c) return 0;
  if (index == GWL_STYLE) return static_cast<Integer>(c->WindowStyle());
  if (index == GWL_EXSTYLE) return static_cast<Integer>(c->WindowExStyle());
  return 0;
}

// ---------------------------------------------------------------------------------------
// TSizeConstraints

TSizeConstraints::~TSizeConstraints() = default;

// Copies the four limits only; no control is resized here, as SetBounds reads them on its next
// call. A null source or one of another type goes to the inherited Assign.
void TSizeConstraints::Assign(TPersistent* source) {
  if (auto* s = dynamic_cast<TSizeConstraints*>(source)) {
    MaxHeight = s->MaxHeight;
    MaxWidth = s->MaxWidth;
    MinHeight = s->MinHeight;
    MinWidth = s->MinWidth;
    return;
  }
  TPersistent::Assign(source);
}

// Zero as the default agrees with SetBounds, which takes a limit of 0 as no limit.
KV_IMPLEMENT_CLASS(TSizeConstraints) {
  r.Prop("MaxHeight", &TSizeConstraints::MaxHeight).Default(0);
  r.Prop("MaxWidth", &TSizeConstraints::MaxWidth).Default(0);
  r.Prop("MinHeight", &TSizeConstraints::MinHeight).Default(0);
  r.Prop("MinWidth", &TSizeConstraints::MinWidth).Default(0);
}

// ---------------------------------------------------------------------------------------
// TControl

KV_IMPLEMENT_CLASS(TControl) {
  r.Prop("Left", &TControl::Left, &TControl::SetLeft);
  r.Prop("Top", &TControl::Top, &TControl::SetTop);
  r.Prop("Width", &TControl::Width, &TControl::SetWidth);
  r.Prop("Height", &TControl::Height, &TControl::SetHeight);
  r.Prop("Cursor", &TControl::Cursor, &TControl::SetCursor).TypeName("TCursor").Default(crDefault);
  r.Prop("Hint", &TControl::Hint, &TControl::SetHint);
  r.Prop("HelpContext", &TControl::HelpContext, &TControl::SetHelpContext).Default(0);
}

TControl::TControl(TComponent* AOwner)
    : TComponent(AOwner),
      FFont(std::make_unique<TFont>()),
      FConstraints(std::make_unique<TSizeConstraints>()) {
  // The virtual WndProc is looked up when a message arrives, so the override of the finished class
  // runs although the lambda is set in the base constructor. It captures this, so it is valid only
  // as long as the control lives.
  WindowProc = [this](TMessage& m) { WndProc(m); };
  // Editing the font object in place must have the same effect as SetFont, so the control listens
  // to the font itself.
  FFont->OnChange = TNotifyEvent(this, &TControl::FontChanged);
  FControlStyle = {csCaptureMouse, csClickEvents, csSetCaption, csDoubleClicks};
}

TControl::~TControl() {
  FIsDestroying = true;
  // The capture pointer must go before the object does, or the next mouse message would be sent to
  // a destroyed control.
  if (gCaptureControl == this) {
    gCaptureControl = nullptr;
    ReleaseCapture();
  }
  if (FParent) FParent->RemoveControl(this);
}

TPopupMenu* TControl::PopupMenu() const { return FPopupMenu; }

void TControl::SetPopupMenu(TPopupMenu* value) { FPopupMenu = value; }

TComponent* TControl::PopupMenuComponent() const { return FPopupMenu.Get(); }

// A component that is not a popup menu makes the cast null and so clears the menu.
void TControl::SetPopupMenuComponent(TComponent* value) { FPopupMenu = dynamic_cast<TPopupMenu*>(value); }

void TControl::SetAction(TComponent* value) { FAction = value; }

void TControl::SetBounds(Integer ALeft, Integer ATop, Integer AWidth, Integer AHeight) {
  // A limit of 0 or less is ignored. The maximum is applied after the minimum and wins if they
  // conflict: with minimum 200 and maximum 100, a width of 150 becomes 200 and then 100.
  if (FConstraints->MinWidth > 0) AWidth = std::max(AWidth, FConstraints->MinWidth);
  if (FConstraints->MaxWidth > 0) AWidth = std::min(AWidth, FConstraints->MaxWidth);
  if (FConstraints->MinHeight > 0) AHeight = std::max(AHeight, FConstraints->MinHeight);
  if (FConstraints->MaxHeight > 0) AHeight = std::min(AHeight, FConstraints->MaxHeight);
  // Compared after the limits are applied, so a request that is clamped back to the present size
  // sends no messages.
  if (ALeft == FLeft && ATop == FTop && AWidth == FWidth && AHeight == FHeight) return;
  bool resized = AWidth != FWidth || AHeight != FHeight;
  Invalidate();
  FLeft = ALeft;
  FTop = ATop;
  FWidth = AWidth;
  FHeight = AHeight;
  Invalidate();
  Perform(WM_WINDOWPOSCHANGED, 0, 0);
  // Lets the parent lay out its aligned children again. When the parent's own layout is the
  // caller, the FAligning guard in Realign ends the round trip here.
  RequestAlign();
  if (resized && !ComponentState().Contains(csLoading)) Resize();
}

// Writes the bounds with no limits, messages, repaint or alignment. A caller that needs any of
// these must see to it itself.
void TControl::UpdateBoundsRect(const TRect& r) {
  FLeft = r.Left;
  FTop = r.Top;
  FWidth = r.Width();
  FHeight = r.Height();
}

TRect TControl::GetClientRect() const { return Rect(0, 0, FWidth, FHeight); }

// Keeps the difference between outer and client size: with a width of 110, a client width of 100
// and v of 150, the new width is 110 - 100 + 150 = 160.
void TControl::SetClientWidth(Integer v) { SetWidth(FWidth - ClientWidth() + v); }
void TControl::SetClientHeight(Integer v) { SetHeight(FHeight - ClientHeight() + v); }

// Adds up the positions along the parent chain; the position of a root is taken as a screen
// position. A child at 10,20 in a root at 100,50 starts at 110,70. The conversions to and from
// screen coordinates both rest on this, so an override shifts them together.
TPoint TControl::ClientOrigin() const {
  if (!FParent) return {FLeft, FTop};
  TPoint p = FParent->ClientOrigin();
  return {p.X + FLeft, p.Y + FTop};
}

TPoint TControl::ClientToScreen(TPoint p) const {
  TPoint o = ClientOrigin();
  return {p.X + o.X, p.Y + o.Y};
}

TPoint TControl::ScreenToClient(TPoint p) const {
  TPoint o = ClientOrigin();
  return {p.X - o.X, p.Y - o.Y};
}

// Setting the present parent again does nothing, which keeps the control's place in the z-order
// and tab order. A real move leaves the old parent before entering the new one, where it goes to
// the end of the lists. Null just detaches.
void TControl::SetParent(TWinControl* AParent) {
  if (AParent == FParent) return;
  if (AParent == this) throw EInvalidOperation("A control cannot have itself as its parent");
  if (FParent) FParent->RemoveControl(this);
  if (AParent) AParent->InsertControl(this);
}

// A value that is not a windowed control, null included, leaves the parent as it is.
void TControl::SetParentComponent(TComponent* value) {
  if (auto* w = dynamic_cast<TWinControl*>(value)) SetParent(w);
}

TComponent* TControl::GetParentComponent() const { return FParent; }

// The end of a list is the front: painting runs forwards and ControlAtPos backwards. Graphic and
// windowed children have separate lists, so a graphic control moves only among its graphic
// siblings and stays below windowed ones.
void TControl::BringToFront() {
  if (!FParent) return;
  auto* w = dynamic_cast<TWinControl*>(this);
  if (w) {
    auto& v = FParent->FWinControls;
    std::erase(v, w);
    v.push_back(w);
  } else {
    auto& v = FParent->FControls;
    std::erase(v, this);
    v.push_back(this);
  }
  Invalidate();
  FParent->RequestAlign();
  // The layout breaks ties of position by list order, so a new z-order can change where aligned
  // siblings go.
  FParent->Realign();
}

void TControl::SendToBack() {
  if (!FParent) return;
  auto* w = dynamic_cast<TWinControl*>(this);
  if (w) {
    auto& v = FParent->FWinControls;
    std::erase(v, w);
    // The first in the list is painted first and hit last, which makes it the rearmost of its
    // kind.
    v.insert(v.begin(), w);
  } else {
    auto& v = FParent->FControls;
    std::erase(v, this);
    v.insert(v.begin(), this);
  }
  Invalidate();
  FParent->Realign();
}

void TControl::SetVisible(bool value) {
  if (FVisible == value) return;
  // Runs while FVisible still has the old value, so an override can act, or throw, before anything
  // has changed.
  VisibleChanging();
  FVisible = value;
  Perform(CM_VISIBLECHANGED, value ? 1 : 0, 0);
  RequestAlign();
}

// Shows the ancestors too, the outermost first, since a visible control in a hidden parent would
// still not be showing.
void TControl::Show() {
  if (FParent) FParent->Show();
  SetVisible(true);
}

void TControl::Hide() { SetVisible(false); }

bool TControl::IsShowing() const {
  if (!FVisible) return false;
  return FParent ? FParent->IsShowing() : true;
}

void TControl::SetEnabled(bool value) {
  if (!KvChange(FEnabled, value)) return;
  Perform(CM_ENABLEDCHANGED, 0, 0);
}

// Asks by message rather than reading FText, so a derived class or native window that keeps its
// own text can answer. The buffer has one extra byte for the terminator: a length of 5 gives 6
// bytes, cut back to 5. The clamp keeps a wrong count from growing or underflowing the result.
AnsiString TControl::GetText() const {
  auto* self = const_cast<TControl*>(this);
  LRESULT len = self->Perform(WM_GETTEXTLENGTH, 0, 0);
  if (len <= 0) return {};
  std::string buf(static_cast<std::size_t>(len) + 1, '\0');
  LRESULT got = self->Perform(WM_GETTEXT, static_cast<WPARAM>(buf.size()),
                              reinterpret_cast<LPARAM>(buf.data()));
  buf.resize(static_cast<std::size_t>(std::clamp<LRESULT>(got, 0, len)));
  return buf;
}

void TControl::SetText(const AnsiString& value) {
  if (GetText() == value) return;
  // The first message stores the text and the second tells that it changed. Handlers of
  // CM_TEXTCHANGED can therefore already read the new text.
  Perform(WM_SETTEXT, 0, reinterpret_cast<LPARAM>(value.c_str()));
  Perform(CM_TEXTCHANGED, 0, 0);
}

// Copies into the control's own font, so the caller keeps its object. Null is ignored.
void TControl::SetFont(TFont* value) {
  if (value) FFont->Assign(value);
}

void TControl::FontChanged(TObject*) {
  // A font change of the control's own ends its following of the parent. The flag marks a change
  // that is itself a copy of the parent's font and must not end it.
  if (!FUpdatingParentFont) FParentFont = false;
  Perform(CM_FONTCHANGED, 0, 0);
}

void TControl::ApplyParentFont() {
  if (!FParent) return;
  // Raised around the copy because Assign comes back through FontChanged, which would otherwise
  // clear FParentFont while the CM_FONTCHANGED handlers run.
  FUpdatingParentFont = true;
  FFont->Assign(FParent->Font());
  FUpdatingParentFont = false;
  FParentFont = true;
}

void TControl::SetParentFont(bool value) {
  if (!KvChange(FParentFont, value)) return;
  // Switching off keeps the present font. While the control is being read the copy waits for
  // Loaded, when the parent's own font has been read.
  if (value && FParent && !ComponentState().Contains(csReading)) ApplyParentFont();
}

void TControl::SetColor(TColor value) {
  if (!KvChange(FColor, value)) return;
  // Cleared before the message goes out, so that handlers find the new colour and the ended link
  // together.
  FParentColor = false;
  Perform(CM_COLORCHANGED, 0, 0);
}

// Writes FColor directly, since SetColor would end the very link being applied. The message goes
// out only for a different colour, which also keeps an unchanged colour from running down the
// whole tree.
void TControl::ApplyParentColor() {
  if (!FParent) return;
  if (FColor != FParent->Color()) {
    FColor = FParent->Color();
    Perform(CM_COLORCHANGED, 0, 0);
  }
  FParentColor = true;
}

void TControl::SetParentColor(bool value) {
  if (!KvChange(FParentColor, value)) return;
  if (value && FParent && !ComponentState().Contains(csReading)) ApplyParentColor();
}

void TControl::SetCtl3D(bool value) {
  if (!KvChange(FCtl3D, value)) return;
  FParentCtl3D = false;
  Perform(CM_CTL3DCHANGED, 0, 0);
}

void TControl::SetParentCtl3D(bool value) {
  if (!KvChange(FParentCtl3D, value)) return;
  if (value && FParent && !ComponentState().Contains(csReading)) {
    FCtl3D = FParent->Ctl3D();
    Perform(CM_CTL3DCHANGED, 0, 0);
  }
}

void TControl::SetShowHint(bool value) {
  if (!KvChange(FShowHint, value)) return;
  FParentShowHint = false;
  Perform(CM_SHOWHINTCHANGED, 0, 0);
}

void TControl::SetParentShowHint(bool value) {
  if (!KvChange(FParentShowHint, value)) return;
  if (value && FParent && !ComponentState().Contains(csReading)) {
    FShowHint = FParent->ShowHint();
    Perform(CM_SHOWHINTCHANGED, 0, 0);
  }
}

void TControl::SetCursor(TCursor value) {
  if (!KvChange(FCursor, value)) return;
  Perform(CM_CURSORCHANGED, 0, 0);
}

void TControl::SetAlign(TAlign value) {
  if (FAlign == value) return;
  TAlign old = FAlign;
  FAlign = value;
  // A new alignment takes the anchors back to left and top, so a control set back to alNone does
  // not stretch by anchors it had earlier.
  FAnchors = TAnchors{akLeft, akTop};
  if (FParent && !ComponentState().Contains(csLoading)) {
    if (old == alClient || old == alNone || value != alNone) RequestAlign();
  }
}

void TControl::RequestAlign() {
  // An unaligned control takes no space from its siblings, so its changes need no new layout.
  if (FParent && FAlign != alNone) FParent->Realign();
}

// Catches up on what the setters put off during reading. Font and colour go through the usual
// messages, while hint and 3D are written straight into the fields without telling anyone.
void TControl::Loaded() {
  TComponent::Loaded();
  if (FParent) {
    if (FParentFont) ApplyParentFont();
    if (FParentColor) ApplyParentColor();
    if (FParentShowHint) FShowHint = FParent->ShowHint();
    if (FParentCtl3D) FCtl3D = FParent->Ctl3D();
  }
}

// Delivers at once, not through a queue: the handler has finished when this returns. The result is
// 0 unless a handler sets it.
LRESULT TControl::Perform(UINT msg, WPARAM wParam, LPARAM lParam) {
  TMessage m{msg, wParam, lParam, 0};
  WindowProc(m);
  return m.Result;
}

void TControl::WndProc(TMessage& m) {
  // Any message outside a paint counts as a possible change, even if its handler alters nothing,
  // so the counter may report too much but does not miss a message. Relaxed order is enough for a
  // bare count that guards no other data.
  if (!tPainting) gLookChanges.fetch_add(1, std::memory_order_relaxed);
  if (IsMouseMsg(m.Msg)) {
    // A control without csDoubleClicks gets a second press in place of a double click.
    if (m.Msg == WM_LBUTTONDBLCLK && !FControlStyle.Contains(csDoubleClicks)) m.Msg = WM_LBUTTONDOWN;
    if (m.Msg == WM_RBUTTONDBLCLK && !FControlStyle.Contains(csDoubleClicks)) m.Msg = WM_RBUTTONDOWN;
    if (m.Msg == WM_LBUTTONDOWN || m.Msg == WM_LBUTTONDBLCLK) {
      // Taken before the press is dispatched, so the release arrives here even if the pointer has
      // left the control by then.
      if (FControlStyle.Contains(csCaptureMouse)) SetMouseCapture(true);
      // Only a press starts a click: the release after a double click is no second click.
      if (m.Msg == WM_LBUTTONDOWN && FControlStyle.Contains(csClickEvents)) FControlState.Include(csClicked);
    }
  }
  Dispatch(m);
}

// Messages without a case reach DefaultHandler. An override handles its own messages and must hand
// the rest to the inherited Dispatch, or these handlers stop running.
void TControl::Dispatch(TMessage& m) {
  switch (m.Msg) {
    case WM_LBUTTONDOWN: WMLButtonDown(m); return;
    case WM_LBUTTONUP: WMLButtonUp(m); return;
    case WM_LBUTTONDBLCLK: WMLButtonDblClk(m); return;
    case WM_RBUTTONDOWN: WMRButtonDown(m); return;
    case WM_RBUTTONUP: WMRButtonUp(m); return;
    case WM_MOUSEMOVE: WMMouseMove(m); return;
    case WM_CANCELMODE: WMCancelMode(m); return;
    case CM_ENABLEDCHANGED: CMEnabledChanged(m); return;
    case CM_VISIBLECHANGED: CMVisibleChanged(m); return;
    case CM_FONTCHANGED: CMFontChanged(m); return;
    case CM_COLORCHANGED: CMColorChanged(m); return;
    case CM_PARENTFONTCHANGED: CMParentFontChanged(m); return;
    case CM_PARENTCOLORCHANGED: CMParentColorChanged(m); return;
    case CM_PARENTSHOWHINTCHANGED: CMParentShowHintChanged(m); return;
    case CM_PARENTCTL3DCHANGED: CMParentCtl3DChanged(m); return;
    case CM_TEXTCHANGED: CMTextChanged(m); return;
    case CM_HITTEST: CMHitTest(m); return;
    case CM_MOUSEENTER: CMMouseEnter(m); return;
    case CM_MOUSELEAVE: CMMouseLeave(m); return;
    default: DefaultHandler(m); return;
  }
}

// The last stop for a message. Text queries are answered from FText first; WM_SETTEXT copies the
// string, and a null pointer stands for empty text.
void TControl::DefaultHandler(TMessage& m) {
  if (KvAnswerTextMessage(m, FText)) return;
  if (m.Msg == WM_SETTEXT) {
    FText = m.LParam ? AnsiString(reinterpret_cast<const char*>(m.LParam)) : AnsiString();
    m.Result = 1;
  }
}

void TControl::DoMouseDown(TMessage& m, TMouseButton button, TShiftState shift) {
  TShiftState s = KeysToShiftState(m.WParam) + shift;
  // The coordinates are read as signed, because a captured mouse may be left of or above the
  // control: a low word of 0xFFFB means -5, not 65531.
  MouseDown(button, s, GET_X_LPARAM(m.LParam), GET_Y_LPARAM(m.LParam));
}

void TControl::DoMouseUp(TMessage& m, TMouseButton button) {
  MouseUp(button, KeysToShiftState(m.WParam), GET_X_LPARAM(m.LParam), GET_Y_LPARAM(m.LParam));
}

void TControl::WMLButtonDown(TMessage& m) {
  // The order matters: the active control is told to cancel first, then default handling may take
  // the focus, and only then does OnMouseDown run, so its handler sees the focus where the click
  // put it.
  SendCancelMode(this);
  DefaultHandler(m);
  DoMouseDown(m, mbLeft, {});
}

void TControl::WMLButtonDblClk(TMessage& m) {
  SendCancelMode(this);
  DefaultHandler(m);
  // OnDblClick comes before OnMouseDown, whose shift state carries ssDouble so a handler can tell
  // this press from a plain one.
  if (FControlStyle.Contains(csClickEvents)) DblClick();
  DoMouseDown(m, mbLeft, {ssDouble});
}

void TControl::WMLButtonUp(TMessage& m) {
  DefaultHandler(m);
  if (FControlStyle.Contains(csCaptureMouse)) SetMouseCapture(false);
  if (FControlState.Contains(csClicked)) {
    // Cleared before Click, so a handler that lets further messages run cannot cause a second
    // click from the same press.
    FControlState.Exclude(csClicked);
    TPoint p{GET_X_LPARAM(m.LParam), GET_Y_LPARAM(m.LParam)};
    // A release outside the client area is no click: pressing in a 100 by 30 control and letting
    // go at 120,10 raises only OnMouseUp.
    if (GetClientRect().Contains(p)) Click();
  }
  DoMouseUp(m, mbLeft);
}

void TControl::WMRButtonDown(TMessage& m) {
  SendCancelMode(this);
  DefaultHandler(m);
  DoMouseDown(m, mbRight, {});
}

void TControl::WMRButtonUp(TMessage& m) {
  DefaultHandler(m);
  DoMouseUp(m, mbRight);
}

void TControl::WMMouseMove(TMessage& m) {
  DefaultHandler(m);
  MouseMove(KeysToShiftState(m.WParam), GET_X_LPARAM(m.LParam), GET_Y_LPARAM(m.LParam));
}

void TControl::WMCancelMode(TMessage& m) {
  DefaultHandler(m);
  if (MouseCapture()) {
    SetMouseCapture(false);
    // The pending click goes with the capture, so a release that still arrives raises no OnClick.
    FControlState.Exclude(csClicked);
  }
}

// Tells the form's active control that the mouse was used elsewhere. Nothing is sent when the form
// is inactive or the active control is the sender. The sender travels in LParam, so the receiver
// can tell who it was.
void TControl::SendCancelMode(TControl* sender) {
  if (TCustomForm* form = GetParentForm(this)) {
    if (form->Active() && form->ActiveControl() && form->ActiveControl() != sender)
      form->ActiveControl()->Perform(CM_CANCELMODE, 0, reinterpret_cast<LPARAM>(sender));
  }
}

void TControl::MouseDown(TMouseButton button, TShiftState shift, Integer x, Integer y) {
  if (OnMouseDown) OnMouseDown(this, button, shift, x, y);
}

void TControl::MouseMove(TShiftState shift, Integer x, Integer y) {
  if (OnMouseMove) OnMouseMove(this, shift, x, y);
}

void TControl::MouseUp(TMouseButton button, TShiftState shift, Integer x, Integer y) {
  if (OnMouseUp) OnMouseUp(this, button, shift, x, y);
}

void TControl::Click() {
  if (OnClick) OnClick(this);
}

void TControl::DblClick() {
  if (OnDblClick) OnDblClick(this);
}

void TControl::Resize() {
  if (OnResize) OnResize(this);
}

void TControl::Changed() {
  if (FParent) FParent->Perform(CM_CHANGED, 0, reinterpret_cast<LPARAM>(this));
}

// A graphic control has no window and so cannot have the focus; a windowed one compares its
// handle.
bool TControl::Focused() const {
  auto* w = dynamic_cast<const TWinControl*>(this);
  return w && w->Focused();
}

bool TControl::MouseCapture() const { return GetCaptureControl() == this; }

void TControl::SetMouseCapture(bool value) {
  // The check keeps a control that does not hold the mouse from releasing another control's
  // capture.
  if (MouseCapture() == value) return;
  if (value) SetCaptureControl(this);
  else SetCaptureControl(nullptr);
}

void TControl::CMEnabledChanged(TMessage&) { Invalidate(); }

void TControl::CMVisibleChanged(TMessage&) {
  // A hidden control gets no release to end a drag, so its capture ends here. The parent is
  // invalidated because the area uncovered or covered belongs to it.
  if (!FVisible && gCaptureControl == this) SetCaptureControl(nullptr);
  if (FParent) FParent->Invalidate();
}

void TControl::CMFontChanged(TMessage&) { Invalidate(); }
void TControl::CMColorChanged(TMessage&) { Invalidate(); }

void TControl::CMParentFontChanged(TMessage&) {
  if (FParentFont) ApplyParentFont();
}

void TControl::CMParentColorChanged(TMessage&) {
  if (FParentColor) ApplyParentColor();
}

void TControl::CMParentShowHintChanged(TMessage&) {
  // Acts only on a real difference. A windowed control passes its own change on to its children,
  // so the value runs down the tree and stops at controls that do not follow or already agree.
  if (FParentShowHint && FParent && FShowHint != FParent->ShowHint()) {
    FShowHint = FParent->ShowHint();
    Perform(CM_SHOWHINTCHANGED, 0, 0);
  }
}

void TControl::CMParentCtl3DChanged(TMessage&) {
  if (FParentCtl3D && FParent && FCtl3D != FParent->Ctl3D()) {
    FCtl3D = FParent->Ctl3D();
    Perform(CM_CTL3DCHANGED, 0, 0);
  }
}

void TControl::CMTextChanged(TMessage&) { Invalidate(); }
// A nonzero result claims the point. The base class claims its whole rectangle; an override can
// answer 0 to let the mouse through to what lies behind.
void TControl::CMHitTest(TMessage& m) { m.Result = 1; }
void TControl::CMMouseEnter(TMessage& m) {
  // Climbs the parent chain, and LParam names the direct child at each level, not the control
  // first entered.
  if (FParent) FParent->Perform(CM_MOUSEENTER, 0, reinterpret_cast<LPARAM>(this));
  (void)m;
}
void TControl::CMMouseLeave(TMessage& m) {
  if (FParent) FParent->Perform(CM_MOUSELEAVE, 0, reinterpret_cast<LPARAM>(this));
  (void)m;
}

// A value to compare with an earlier one: if they differ, something may look different. It covers
// all controls together and does not tell which one changed.
std::uint64_t KvLookChanges() noexcept { return gLookChanges.load(std::memory_order_relaxed); }

// Only marks the control; the drawing comes with a later Repaint or Update. It counts as a look
// change even during a paint, unlike messages.
void TControl::Invalidate() {
  ++FInvalidateCount;
  FNeedsPaint = true;
  gLookChanges.fetch_add(1, std::memory_order_relaxed);
}

void TControl::Update() {
  if (FNeedsPaint) Repaint();
}

// Cleared before derived classes draw, so an Invalidate from within their Paint stays pending for
// the next Update.
void TControl::Repaint() {
  FNeedsPaint = false;
  ++FPaintCount;
}

void TControl::PaintTo(TCanvas* canvas, Integer x, Integer y) {
  if (FWidth <= 0 || FHeight <= 0) return;
  // Must be in place before the drawing starts, since drawing may send messages to controls. From
  // here on drawing uses the control's own coordinates, with 0,0 at its top left.
  const KvPainting painting;
  KvCanvasPart picture(canvas, Bounds(x, y, FWidth, FHeight));
  TCanvas* c = picture.Canvas();
  // A graphic control is drawn over its parent: start from the parent's colour.
  TColor back = FParent ? FParent->Color() : clBtnFace;
  c->Brush()->SetColor(back);
  c->FillRect(Rect(0, 0, FWidth, FHeight));
  c->Font()->Assign(FFont.get());
  PaintOn(c);
  picture.Finish();
}

// ---------------------------------------------------------------------------------------
// TWinControl

KV_IMPLEMENT_CLASS(TWinControl) {}

TWinControl::TWinControl(TComponent* AOwner) : TControl(AOwner), FBrush(std::make_unique<TBrush>()) {
  // The brush starts with the control's colour, and CMColorChangedWin keeps the two in step.
  FBrush->SetColor(Color());
}

TWinControl::~TWinControl() {
  // Set first because later steps test it: NativeWindow makes no new native object, RemoveControl
  // sends no notices and Realign does nothing.
  FIsDestroying = true;
  // The native window goes first: what follows may send messages, which must not reach a
  // window object whose control is already half gone.
  FNative.reset();
  // The form can be found only through the parent chain, so it must be told before RemoveControl
  // cuts the link below.
  if (TCustomForm* form = GetParentForm(this)) {
    if (form != static_cast<TControl*>(this)) form->DefocusControl(this, true);
  }
  if (Parent()) Parent()->RemoveControl(this);
  // A windowed control frees its child controls (they leave their owner's list as they go).
  while (ControlCount() > 0) {
    TControl* c = Controls(ControlCount() - 1);
    // Detached before it is deleted, so the child's destructor finds no parent and does not call
    // back into this half destroyed one. Taking the last child each time keeps the remaining
    // indexes valid.
    RemoveControl(c);
    delete c;
  }
  DestroyHandle();
}

// One index over both lists, graphic children first. With 2 graphic and 3 windowed children, index
// 3 is the windowed child at position 1. An index outside 0 to ControlCount() - 1 throws.
TControl* TWinControl::Controls(Integer index) const {
  if (index < 0 || index >= ControlCount()) throw EListError("List index out of bounds (" + std::to_string(index) + ")");
  auto i = static_cast<std::size_t>(index);
  if (i < FControls.size()) return FControls[i];
  return FWinControls[i - FControls.size()];
}

// Adds a child at the front of the z-order and, if windowed, at the end of the tab order. Null is
// ignored, and a child of another parent is taken out there first.
void TWinControl::InsertControl(TControl* control) {
  if (!control) return;
  if (control->FParent) control->FParent->RemoveControl(control);
  if (auto* w = dynamic_cast<TWinControl*>(control)) {
    FWinControls.push_back(w);
    FTabList.push_back(w);
  } else {
    FControls.push_back(control);
  }
  // Must be set before the messages below, whose handlers read font, colour and the rest through
  // FParent. A control being read skips them and catches up in Loaded.
  control->FParent = this;
  if (!control->ComponentState().Contains(csReading)) {
    control->Perform(CM_PARENTCOLORCHANGED, 0, 0);
    control->Perform(CM_PARENTFONTCHANGED, 0, 0);
    control->Perform(CM_PARENTSHOWHINTCHANGED, 0, 0);
    control->Perform(CM_PARENTCTL3DCHANGED, 0, 0);
  }
  if (auto* w = dynamic_cast<TWinControl*>(control)) {
    // A parent that already has a window gives the child one at once; otherwise the child waits
    // for the parent's CreateHandle.
    if (HandleAllocated() && !w->HandleAllocated()) w->CreateHandle();
  }
  // The last argument is 1 for an added child; RemoveControl sends 0.
  Perform(CM_CONTROLCHANGE, reinterpret_cast<WPARAM>(control), 1);
  if (control->Align() != alNone) Realign();
  Invalidate();
}

void TWinControl::RemoveControl(TControl* control) {
  if (!control || control->FParent != this) return;
  // Found by its TControl address: a control being destroyed is no longer of its own class.
  auto win = std::find_if(FWinControls.begin(), FWinControls.end(),
                          [control](TWinControl* w) { return static_cast<TControl*>(w) == control; });
  TWinControl* w = win == FWinControls.end() ? nullptr : *win;
  if (w) {
    // Done while the control is still linked, so the form can move the focus away before the
    // window goes.
    if (TCustomForm* form = GetParentForm(this)) form->DefocusControl(w, true);
  }
  if (gCaptureControl == control) SetCaptureControl(nullptr);
  if (w) {
    FWinControls.erase(win);
    std::erase(FTabList, w);
    // A control in its destructor destroys its own handle as its last step, so it is left alone
    // here.
    if (!w->FIsDestroying) w->DestroyHandle();
  } else {
    std::erase(FControls, control);
  }
  control->FParent = nullptr;
  if (!FIsDestroying) {
    Perform(CM_CONTROLCHANGE, reinterpret_cast<WPARAM>(control), 0);
    if (control->Align() != alNone) Realign();
    Invalidate();
  }
}

// A control counts as containing itself; null is contained nowhere.
bool TWinControl::ContainsControl(const TControl* control) const {
  while (control && control != this) control = control->Parent();
  return control != nullptr;
}

// Finds the topmost child at pos, given in this control's client coordinates. Windowed children
// lie above graphic ones and are tried first, each list from its end. The child itself has the
// last word through CM_HITTEST, asked in its own coordinates: pos 45,25 over a child at 40,20 is
// tested as 5,5.
TControl* TWinControl::ControlAtPos(TPoint pos, bool allowDisabled, bool allowWinControls) const {
  auto hit = [&](TControl* c) {
    if (!c->Visible() || (!allowDisabled && !c->Enabled())) return false;
    if (!c->BoundsRect().Contains(pos)) return false;
    TPoint local{pos.X - c->Left(), pos.Y - c->Top()};
    return c->Perform(CM_HITTEST, 0, MAKELPARAM(local.X, local.Y)) != 0;
  };
  if (allowWinControls) {
    for (auto it = FWinControls.rbegin(); it != FWinControls.rend(); ++it)
      if (hit(*it)) return *it;
  }
  for (auto it = FControls.rbegin(); it != FControls.rend(); ++it)
    if (hit(*it)) return *it;
  return nullptr;
}

void TWinControl::Broadcast(TMessage& m) {
  // A copy: a handler may add or remove controls.
  std::vector<TControl*> all(FControls);
  all.insert(all.end(), FWinControls.begin(), FWinControls.end());
  for (TControl* c : all) {
    // All children get the same message object, so what one handler changes in it the next one
    // sees. The first nonzero result ends the round.
    c->WindowProc(m);
    if (m.Result != 0) return;
  }
}

TWinControl* TWinControl::FindControl(HWND wnd) {
  auto& map = HandleMap();
  auto it = map.find(wnd);
  return it == map.end() ? nullptr : it->second;
}

HWND TWinControl::Handle() {
  HandleNeeded();
  return FHandle;
}

void TWinControl::HandleNeeded() {
  if (FHandle) return;
  // The parent goes first, as a child window needs its handle. Creating the parent also creates
  // its children, this one perhaps included, hence the second test.
  if (FParent) FParent->HandleNeeded();
  if (!FHandle) CreateHandle();
}

// Describes the window from the present properties. The parent's handle is read from the field,
// not through Handle(), so NativeClass can call this without creating any window.
void TWinControl::CreateParams(TCreateParams& params) {
  params = TCreateParams{};
  params.Caption = FText;
  params.Style = WS_CHILD | WS_CLIPSIBLINGS;
  if (Visible()) params.Style |= WS_VISIBLE;
  if (!Enabled()) params.Style |= WS_DISABLED;
  if (FTabStop) params.Style |= WS_TABSTOP;
  params.X = Left();
  params.Y = Top();
  params.Width = Width();
  params.Height = Height();
  params.WndParent = FParent ? FParent->FHandle : FParentWindow;
}

// Looks the class up once by the name CreateParams gives. The separate flag also remembers a
// failed lookup, which a null pointer alone would repeat each time.
const KvNativeClass* TWinControl::NativeClass() {
  if (!FNativeLooked) {
    FNativeLooked = true;
    TCreateParams params;
    CreateParams(params);
    FNativeClass = KvFindNativeClass(params.WinClassName);
  }
  return FNativeClass;
}

KvNativeWindow* TWinControl::NativeWindow() {
  // Made on first need and kept. After the destructor has released it, the flag stops a late
  // message from making another.
  if (!FNative && !FIsDestroying) {
    const KvNativeClass* cls = NativeClass();
    if (cls && cls->Create) FNative = cls->Create(*this);
  }
  return FNative.get();
}

void TWinControl::CreateWnd() {
  TCreateParams params;
  CreateParams(params);
  FWindowStyle = params.Style;
  FWindowExStyle = params.ExStyle;
  FWinClassName = params.WinClassName;
  if (!FNativeLooked) {
    FNativeLooked = true;
    FNativeClass = KvFindNativeClass(params.WinClassName);
  }
  NativeWindow();
  // Sends whatever arrives at the handle through WindowProc, the same entry Perform uses. The map
  // entry follows once the handle exists, so FindControl knows the control only from then on.
  FHandle = AllocateWindowHandle([this](UINT msg, WPARAM w, LPARAM l) -> LRESULT {
    TMessage m{msg, w, l, 0};
    WindowProc(m);
    return m.Result;
  });
  HandleMap()[FHandle] = this;
}

void TWinControl::DestroyWnd() {
  if (!FHandle) return;
  HWND h = FHandle;
  // Unregistered and cleared before the release, so anything run by the release finds no control
  // behind the old handle.
  HandleMap().erase(h);
  FHandle = 0;
  ReleaseWindowHandle(h);
}

void TWinControl::CreateHandle() {
  if (FHandle) return;
  FControlState.Include(csCreating);
  // Runs before the children are created, since their CreateParams read this control's FHandle.
  // csCreating is set only for this step, not while the children follow.
  CreateWnd();
  FControlState.Exclude(csCreating);
  for (TWinControl* c : std::vector<TWinControl*>(FWinControls))
    if (!c->FHandle) c->CreateHandle();
}

// The reverse of CreateHandle: children lose their windows before their parent does.
void TWinControl::DestroyHandle() {
  if (!FHandle) return;
  for (TWinControl* c : FWinControls) c->DestroyHandle();
  DestroyWnd();
}

// Builds the window anew so that changed creation parameters take effect. Without a window there
// is nothing to do, as a later creation reads them anyway. The focus is noted first because
// DestroyHandle clears FHandle and the new handle must be given the focus again.
void TWinControl::RecreateWnd() {
  if (!FHandle) return;
  bool hadFocus = GetFocus() == FHandle;
  DestroyHandle();
  CreateHandle();
  if (hadFocus) ::SetFocus(FHandle);
}

// Every control from this one up to, but not including, the form must be visible and enabled.
// Without a form the answer is false.
bool TWinControl::CanFocus() const {
  TCustomForm* form = GetParentForm(this);
  if (!form) return false;
  const TControl* c = this;
  while (c && c != form) {
    if (!c->Visible() || !c->Enabled()) return false;
    c = c->Parent();
  }
  return true;
}

bool TWinControl::Focused() const { return FHandle != 0 && GetFocus() == FHandle; }

// Goes through the form, so that its active control stays in step with the focus. A control that
// cannot be focused throws, except the form itself, which is not checked. Without a form only a
// control with an outside parent window can take the focus directly.
void TWinControl::SetFocus() {
  TCustomForm* form = GetParentForm(this);
  if (form && form != static_cast<TControl*>(this)) {
    if (!CanFocus()) throw EInvalidOperation(SCannotFocus);
    form->FocusControl(this);
  } else if (form) {
    form->FocusControl(form);
  } else if (FParentWindow != 0) {
    ::SetFocus(Handle());
  } else {
    throw EInvalidOperation("Control '" + Name() + "' has no parent window");
  }
}

// Lists depth first in tab order, each control before its children: A holding A1 and A2, followed
// by B, gives A, A1, A2, B.
void TWinControl::GetTabOrderList(std::vector<TWinControl*>& list) const {
  for (TWinControl* c : FTabList) {
    list.push_back(c);
    c->GetTabOrderList(list);
  }
}

TWinControl* TWinControl::FindNextControl(TWinControl* current, bool goForward, bool checkTabStop,
                                          bool checkParent) const {
  std::vector<TWinControl*> list;
  GetTabOrderList(list);
  if (list.empty()) return nullptr;
  const int count = static_cast<int>(list.size());
  auto found = std::find(list.begin(), list.end(), current);
  // If current is not in the list, the start is chosen so that the first step lands on an end:
  // with 4 controls, going forward starts at 3 and steps to 0, going back starts at 0 and steps to
  // 3.
  int start = found == list.end() ? (goForward ? count - 1 : 0) : static_cast<int>(found - list.begin());
  int i = start;
  // Goes round the list once and tests the starting control last, so current itself is returned
  // when no other control fits.
  do {
    if (goForward) {
      if (++i == count) i = 0;
    } else {
      if (i == 0) i = count;
      --i;
    }
    TWinControl* c = list[static_cast<std::size_t>(i)];
    if (c->CanFocus() && (!checkTabStop || c->TabStop()) && (!checkParent || c->Parent() == this))
      return c;
  } while (i != start);
  return nullptr;
}

void TWinControl::SelectNext(TWinControl* current, bool goForward, bool checkTabStop) {
  // Without the tab stop check the search is limited to direct children, so moving among siblings
  // does not stray into nested controls.
  TWinControl* next = FindNextControl(current, goForward, checkTabStop, !checkTabStop);
  if (next) next->SetFocus();
}

void TWinControl::SelectFirst() {
  TCustomForm* form = GetParentForm(this);
  if (!form) return;
  if (TWinControl* c = FindNextControl(nullptr, true, true, false)) form->SetActiveControl(c);
}

// The position is read from the parent's live list, so it shifts as siblings come and go. Without
// a parent it is -1.
TTabOrder TWinControl::TabOrder() const {
  if (!Parent()) return -1;
  auto& v = Parent()->FTabList;
  auto it = std::find(v.begin(), v.end(), this);
  return it == v.end() ? -1 : static_cast<TTabOrder>(it - v.begin());
}

void TWinControl::SetTabOrder(TTabOrder value) {
  // While a description is read the order is kept and applied once all siblings exist.
  if (ComponentState().Contains(csReading)) {
    FLoadTabOrder = value;
    return;
  }
  if (!Parent()) return;
  auto& v = Parent()->FTabList;
  auto it = std::find(v.begin(), v.end(), this);
  if (it == v.end()) return;
  v.erase(it);
  // Counted after the control was taken out. Setting A to 2 in A B C D leaves B C D and gives B C
  // A D. A negative or too large value puts it last.
  std::size_t pos = value < 0 ? v.size() : std::min<std::size_t>(static_cast<std::size_t>(value), v.size());
  v.insert(v.begin() + static_cast<std::ptrdiff_t>(pos), this);
}

void TWinControl::SetTabStop(bool value) {
  if (!KvChange(FTabStop, value)) return;
  Perform(CM_TABSTOPCHANGED, 0, 0);
}

void TWinControl::EnableAlign() {
  // Disabling nests: only the call that brings the level to 0 lays out, and a surplus call changes
  // nothing.
  if (FAlignLevel > 0 && --FAlignLevel == 0) Realign();
}

void TWinControl::Realign() {
  // FAligning stops the recursion, since moving a child in AlignControls asks its parent to align
  // again. While loading, layout would work with bounds not all read yet.
  if (FAlignLevel > 0 || FAligning || ComponentState().Contains(csLoading) || FIsDestroying) return;
  FAligning = true;
  TRect r = GetClientRect();
  AdjustClientRect(r);
  AlignControls(nullptr, r);
  FAligning = false;
}

// Hands out the client area in a fixed order, each placed control cutting its strip off rect. In
// 200 by 100, a top control 20 high gets 0,0,200,20, a left one 50 wide gets 0,20,50,80, and
// alClient gets the remaining 50,20,150,80.
void TWinControl::AlignControls(TControl*, TRect& rect) {
  std::vector<TControl*> all(FControls);
  all.insert(all.end(), FWinControls.begin(), FWinControls.end());
  auto place = [&](TAlign align) {
    std::vector<TControl*> list;
    for (TControl* c : all)
      if (c->Align() == align && c->Visible()) list.push_back(c);
    // Controls of one alignment keep their order of position (then of z-order).
    std::stable_sort(list.begin(), list.end(), [align](TControl* a, TControl* b) {
      // The controls nearest the edge come first: alTop by smallest top, alBottom by lowest bottom
      // edge. This lets a control be dropped between aligned siblings by its position.
      switch (align) {
        case alTop: return a->Top() < b->Top();
        case alBottom: return a->Top() + a->Height() > b->Top() + b->Height();
        case alLeft: return a->Left() < b->Left();
        case alRight: return a->Left() + a->Width() > b->Left() + b->Width();
        default: return false;
      }
    });
    for (TControl* c : list) {
      Integer w = c->Width(), h = c->Height();
      switch (align) {
        case alTop:
          c->SetBounds(rect.Left, rect.Top, rect.Width(), h);
          // Takes the height after SetBounds, not h, because size limits may have changed it; the
          // next control would otherwise overlap or leave a gap.
          rect.Top += c->Height();
          break;
        case alBottom:
          c->SetBounds(rect.Left, rect.Bottom - h, rect.Width(), h);
          rect.Bottom -= c->Height();
          break;
        case alLeft:
          c->SetBounds(rect.Left, rect.Top, w, rect.Height());
          rect.Left += c->Width();
          break;
        case alRight:
          c->SetBounds(rect.Right - w, rect.Top, w, rect.Height());
          rect.Right -= c->Width();
          break;
        case alClient:
          c->SetBounds(rect.Left, rect.Top, std::max(0, rect.Width()), std::max(0, rect.Height()));
          break;
        default: break;
      }
    }
  };
  place(alTop);
  place(alBottom);
  place(alLeft);
  place(alRight);
  place(alClient);
}

void TWinControl::SetBounds(Integer ALeft, Integer ATop, Integer AWidth, Integer AHeight) {
  // The old client size has to be read before the change, as the anchors work on the difference.
  const Integer oldW = ClientWidth(), oldH = ClientHeight();
  const bool resized = AWidth != Width() || AHeight != Height();
  const bool moved = ALeft != Left() || ATop != Top();
  if (!resized && !moved) return;
  TControl::SetBounds(ALeft, ATop, AWidth, AHeight);
  if (moved) Perform(WM_MOVE, 0, MAKELPARAM(Left(), Top()));
  if (resized) {
    // Children anchored to the right or bottom edge follow it.
    const Integer dw = ClientWidth() - oldW, dh = ClientHeight() - oldH;
    if ((dw || dh) && !ComponentState().Contains(csLoading)) {
      std::vector<TControl*> all(FControls);
      all.insert(all.end(), FWinControls.begin(), FWinControls.end());
      for (TControl* c : all) {
        // Aligned children are placed by the Realign that WM_SIZE brings below, so anchors apply
        // only to the others.
        if (c->Align() != alNone) continue;
        TAnchors a = c->Anchors();
        Integer l = c->Left(), t = c->Top(), w = c->Width(), h = c->Height();
        // An edge anchored on both sides stretches the child, and the far edge alone moves it.
        // With dw of 30, left and right add 30 to the width, right alone adds 30 to Left, and
        // neither leaves it in place.
        if (a.Contains(akRight)) {
          if (a.Contains(akLeft)) w += dw;
          else l += dw;
        }
        if (a.Contains(akBottom)) {
          if (a.Contains(akTop)) h += dh;
          else t += dh;
        }
        c->SetBounds(l, t, w, h);
      }
    }
    Perform(WM_SIZE, SIZE_RESTORED, MAKELPARAM(ClientWidth(), ClientHeight()));
  }
}

// Passes only children owned by root, so parts that a compound control made and owns itself are
// left out.
void TWinControl::GetChildren(const TGetChildProc& proc, TComponent* root) {
  for (TControl* c : std::vector<TControl*>(FControls))
    if (c->Owner() == root) proc(c);
  for (TWinControl* c : std::vector<TWinControl*>(FWinControls))
    if (c->Owner() == root) proc(c);
}

void TWinControl::SetParent(TWinControl* AParent) {
  if (AParent == Parent()) return;
  TControl::SetParent(AParent);
}

bool TWinControl::IsShowing() const { return TControl::IsShowing(); }

void TWinControl::Invalidate() { TControl::Invalidate(); }

void TWinControl::Loaded() {
  TControl::Loaded();
  if (std::any_of(FTabList.begin(), FTabList.end(), [](TWinControl* c) { return c->FLoadTabOrder >= 0; })) {
    std::stable_sort(FTabList.begin(), FTabList.end(), [](TWinControl* a, TWinControl* b) {
      // Children without a recorded order are negative and sort as 0x7FFF, so they come last and
      // keep their order: recorded values of 2, none and 0 end up as 0, 2, none.
      auto key = [](TWinControl* c) { return c->FLoadTabOrder < 0 ? 0x7FFF : c->FLoadTabOrder; };
      return key(a) < key(b);
    });
  }
  if (!FWinControls.empty() || !FControls.empty()) Realign();
}

void TWinControl::WndProc(TMessage& m) {
  if (IsMouseMsg(m.Msg)) {
    // Mouse messages over a graphic child (or for a captured one) go to that child.
    TControl* target = nullptr;
    // A captured child gets the message wherever the pointer is, so a drag goes on outside its
    // bounds.
    if (gCaptureControl && gCaptureControl->Parent() == this) {
      target = gCaptureControl;
    } else if (!gCaptureControl || GetCapture() != FHandle) {
      target = ControlAtPos({GET_X_LPARAM(m.LParam), GET_Y_LPARAM(m.LParam)}, false);
    }
    if (target) {
      // The child gets a message of its own in its own coordinates: x of 30 for a child at Left 40
      // becomes -10. The parent's message keeps its position and takes over only the result.
      TMessage child{m.Msg, m.WParam,
                     MAKELPARAM(GET_X_LPARAM(m.LParam) - target->Left(), GET_Y_LPARAM(m.LParam) - target->Top()), 0};
      target->WindowProc(child);
      m.Result = child.Result;
      return;
    }
  }
  TControl::WndProc(m);
}

// Takes the messages that need a window or concern children and leaves the rest to TControl. The
// changes of font, colour, enabled and visible are caught here, and their handlers call the
// TControl versions in turn.
void TWinControl::Dispatch(TMessage& m) {
  switch (m.Msg) {
    case WM_SETFOCUS: WMSetFocus(m); return;
    case WM_KILLFOCUS: WMKillFocus(m); return;
    case WM_KEYDOWN: WMKeyDown(m); return;
    case WM_KEYUP:
    case WM_SYSKEYUP: WMKeyUp(m); return;
    case WM_CHAR: WMChar(m); return;
    case WM_SYSKEYDOWN: WMSysKeyDown(m); return;
    case WM_SYSCHAR: WMSysChar(m); return;
    case CN_KEYDOWN:
    case CN_SYSKEYDOWN: CNKeyDown(m); return;
    case CN_CHAR: CNChar(m); return;
    case CN_SYSCHAR: WMSysChar(m); return;
    case WM_COMMAND: WMCommand(m); return;
    case WM_SIZE: WMSize(m); return;
    case CM_ENTER: CMEnter(m); return;
    case CM_EXIT: CMExit(m); return;
    case CM_DIALOGKEY: CMDialogKey(m); return;
    case CM_DIALOGCHAR: CMDialogChar(m); return;
    case CM_FOCUSCHANGED: Broadcast(m); return;
    case CM_FONTCHANGED: CMFontChangedWin(m); return;
    case CM_COLORCHANGED: CMColorChangedWin(m); return;
    case CM_SHOWHINTCHANGED: CMShowHintChanged(m); return;
    case CM_ENABLEDCHANGED: CMEnabledChangedWin(m); return;
    case CM_VISIBLECHANGED: CMVisibleChangedWin(m); return;
    case CM_SHOWINGCHANGED: CMShowingChanged(m); return;
    case CM_CTL3DCHANGED: {
      TMessage child{CM_PARENTCTL3DCHANGED, 0, 0, 0};
      // The lists are copied because a handler may add or remove children during the loop.
      for (TControl* c : std::vector<TControl*>(FControls)) c->WindowProc(child);
      for (TWinControl* c : std::vector<TWinControl*>(FWinControls)) c->WindowProc(child);
      Invalidate();
      return;
    }
    default: TControl::Dispatch(m); return;
  }
}

void TWinControl::DefaultHandler(TMessage& m) {
  // The native object sees a message first and may end its handling. With FNativeFromStart it is
  // made for the first message; otherwise only one that already exists is asked.
  KvNativeWindow* native = FNativeFromStart ? NativeWindow() : FNative.get();
  if (native && native->WndProc(m)) return;
  switch (m.Msg) {
    case WM_GETDLGCODE:
      m.Result = NativeDlgCode();
      return;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
      if (NativeFocusOnClick() && CanFocus() && !Focused()) SetFocus();
      return;
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
      NativeKeyDown(static_cast<Word>(m.WParam), KeyDataToShiftState(m.LParam));
      return;
    case WM_CHAR:
      NativeChar(static_cast<char>(m.WParam));
      return;
    case WM_SETTEXT:
      TControl::DefaultHandler(m);
      return;
    default:
      TControl::DefaultHandler(m);
      return;
  }
}

void TWinControl::WMSetFocus(TMessage& m) {
  TCustomForm* form = GetParentForm(this);
  // The form may refuse the focus, and then the default handling of it is skipped.
  if (form && !form->SetFocusedControl(this)) return;
  DefaultHandler(m);
}

void TWinControl::WMKillFocus(TMessage& m) { DefaultHandler(m); }

// True means the key is used up and must not reach DefaultHandler. A form with KeyPreview sees it
// before the control does. The key goes to the event by reference.
bool TWinControl::DoKeyDown(TMessage& m) {
  TCustomForm* form = GetParentForm(this);
  if (form && form != static_cast<TControl*>(this) && form->KeyPreview() && form->DoKeyDown(m)) return true;
  Word key = static_cast<Word>(m.WParam);
  TShiftState shift = KeyDataToShiftState(m.LParam);
  if (m.Msg == WM_SYSKEYDOWN) shift.Include(ssAlt);
  if (!ControlStyle().Contains(csNoStdEvents)) {
    KeyDown(key, shift);
    // Written back so default handling works with the key the event left behind. An event that
    // sets the key to 0 swallows it.
    m.WParam = key;
    if (key == 0) return true;
  }
  return false;
}

bool TWinControl::DoKeyUp(TMessage& m) {
  TCustomForm* form = GetParentForm(this);
  if (form && form != static_cast<TControl*>(this) && form->KeyPreview() && form->DoKeyUp(m)) return true;
  Word key = static_cast<Word>(m.WParam);
  TShiftState shift = KeyDataToShiftState(m.LParam);
  if (!ControlStyle().Contains(csNoStdEvents)) {
    KeyUp(key, shift);
    m.WParam = key;
    if (key == 0) return true;
  }
  return false;
}

bool TWinControl::DoKeyPress(TMessage& m) {
  TCustomForm* form = GetParentForm(this);
  if (form && form != static_cast<TControl*>(this) && form->KeyPreview() && form->DoKeyPress(m)) return true;
  char ch = static_cast<char>(m.WParam);
  if (!ControlStyle().Contains(csNoStdEvents)) {
    KeyPress(ch);
    // The cast through unsigned char keeps characters above 127 positive: 0xE9 stays 233 where a
    // signed char would widen to a huge WPARAM.
    m.WParam = static_cast<unsigned char>(ch);
    if (ch == 0) return true;
  }
  return false;
}

void TWinControl::KeyDown(Word& key, TShiftState shift) {
  if (OnKeyDown) OnKeyDown(this, key, shift);
}

void TWinControl::KeyUp(Word& key, TShiftState shift) {
  if (OnKeyUp) OnKeyUp(this, key, shift);
}

void TWinControl::KeyPress(char& key) {
  if (OnKeyPress) OnKeyPress(this, key);
}

void TWinControl::WMKeyDown(TMessage& m) {
  if (!DoKeyDown(m)) DefaultHandler(m);
}

void TWinControl::WMSysKeyDown(TMessage& m) {
  if (!DoKeyDown(m)) DefaultHandler(m);
}

void TWinControl::WMKeyUp(TMessage& m) {
  if (!DoKeyUp(m)) DefaultHandler(m);
}

void TWinControl::WMChar(TMessage& m) {
  if (!DoKeyPress(m)) DefaultHandler(m);
}

void TWinControl::WMSysChar(TMessage& m) {
  // Alt with a letter: the accelerators of the form's controls.
  TCustomForm* form = GetParentForm(this);
  if (form && form->Perform(CM_DIALOGCHAR, m.WParam, m.LParam) != 0) {
    m.Result = 1;
    return;
  }
  m.Result = 0;
}

void TWinControl::CNKeyDown(TMessage& m) {
  // Set at the start so the early return reports the key as taken; reaching the end puts it back
  // to 0 and the key goes on as ordinary input.
  m.Result = 1;
  if (!ComponentState().Contains(csDesigning)) {
    const Word key = static_cast<Word>(m.WParam);
    LRESULT mask = 0;
    switch (key) {
      case VK_TAB: mask = DLGC_WANTTAB; break;
      case VK_LEFT: case VK_RIGHT: case VK_UP: case VK_DOWN: mask = DLGC_WANTARROWS; break;
      case VK_RETURN: case VK_EXECUTE: case VK_ESCAPE: case VK_CANCEL: mask = DLGC_WANTALLKEYS; break;
      default: break;
    }
    // The control is asked twice whether it wants the key, by CM_WANTSPECIALKEY and by its dialog
    // code. Only if both decline does the form get it as CM_DIALOGKEY. For Tab the dialog code
    // must lack DLGC_WANTTAB; keys without a mask are not offered at all.
    if (mask != 0 && Perform(CM_WANTSPECIALKEY, key, m.LParam) == 0 &&
        (Perform(WM_GETDLGCODE, 0, 0) & mask) == 0) {
      TCustomForm* form = GetParentForm(this);
      if (form && form->Perform(CM_DIALOGKEY, key, m.LParam) != 0) return;
    }
  }
  m.Result = 0;
}

void TWinControl::CNChar(TMessage& m) {
  m.Result = 1;
  if (!ComponentState().Contains(csDesigning)) {
    // A control that wants characters, such as one being typed into, keeps them; otherwise the
    // form may use the character as an accelerator.
    if ((Perform(WM_GETDLGCODE, 0, 0) & DLGC_WANTCHARS) == 0) {
      TCustomForm* form = GetParentForm(this);
      if (form && form->Perform(CM_DIALOGCHAR, m.WParam, m.LParam) != 0) return;
    }
  }
  m.Result = 0;
}

void TWinControl::WMCommand(TMessage& m) {
  // A child's notification is reflected to the child as CN_COMMAND.
  if (m.LParam != 0) {
    if (TWinControl* child = FindControl(static_cast<HWND>(m.LParam))) {
      m.Result = child->Perform(CN_COMMAND, m.WParam, m.LParam);
      return;
    }
  }
  DefaultHandler(m);
}

void TWinControl::WMSize(TMessage& m) {
  // The children are placed before default handling, which then finds the final layout.
  Realign();
  DefaultHandler(m);
}

void TWinControl::CMEnter(TMessage&) { DoEnter(); }
void TWinControl::CMExit(TMessage&) { DoExit(); }

void TWinControl::DoEnter() {
  if (OnEnter) OnEnter(this);
}

void TWinControl::DoExit() {
  if (OnExit) OnExit(this);
}

// Windowed children broadcast in turn, so the key runs down the whole tree until a control answers
// with a nonzero result.
void TWinControl::CMDialogKey(TMessage& m) { Broadcast(m); }
void TWinControl::CMDialogChar(TMessage& m) { Broadcast(m); }

void TWinControl::CMFontChangedWin(TMessage& m) {
  TControl::CMFontChanged(m);
  // Children that follow the parent's font take it before this handler returns.
  TMessage child{CM_PARENTFONTCHANGED, 0, 0, 0};
  for (TControl* c : std::vector<TControl*>(FControls)) c->WindowProc(child);
  for (TWinControl* c : std::vector<TWinControl*>(FWinControls)) c->WindowProc(child);
}

void TWinControl::CMColorChangedWin(TMessage& m) {
  // The brush is updated before any handler or child reacts, so painting from there on uses the
  // new colour.
  FBrush->SetColor(Color());
  TControl::CMColorChanged(m);
  TMessage child{CM_PARENTCOLORCHANGED, 0, 0, 0};
  for (TControl* c : std::vector<TControl*>(FControls)) c->WindowProc(child);
  for (TWinControl* c : std::vector<TWinControl*>(FWinControls)) c->WindowProc(child);
}

void TWinControl::CMShowHintChanged(TMessage&) {
  TMessage child{CM_PARENTSHOWHINTCHANGED, 0, 0, 0};
  for (TControl* c : std::vector<TControl*>(FControls)) c->WindowProc(child);
  for (TWinControl* c : std::vector<TWinControl*>(FWinControls)) c->WindowProc(child);
}

void TWinControl::CMEnabledChangedWin(TMessage& m) {
  // A disabled control must not keep the focus, so the form moves it away first. The style bit is
  // then changed in place, without building a new window.
  if (!Enabled() && Focused()) {
    if (TCustomForm* form = GetParentForm(this)) form->DefocusControl(this, false);
  }
  if (FHandle) {
    if (Enabled()) FWindowStyle &= ~WS_DISABLED;
    else FWindowStyle |= WS_DISABLED;
    Perform(WM_ENABLE, Enabled() ? 1 : 0, 0);
  }
  TControl::CMEnabledChanged(m);
}

void TWinControl::CMVisibleChangedWin(TMessage& m) {
  if (!Visible()) {
    if (TCustomForm* form = GetParentForm(this)) {
      // The active control may be this one or lie deeper inside it; either way it is about to be
      // hidden. A form being hidden does not defocus itself.
      if (form != static_cast<TControl*>(this) && ContainsControl(form->ActiveControl()))
        form->DefocusControl(this, false);
    }
    FWindowStyle &= ~WS_VISIBLE;
  } else {
    FWindowStyle |= WS_VISIBLE;
  }
  TControl::CMVisibleChanged(m);
  Perform(CM_SHOWINGCHANGED, 0, 0);
}

void TWinControl::CMShowingChanged(TMessage& m) { DefaultHandler(m); }

void TWinControl::Repaint() {
  TControl::Repaint();
  // Graphic children have no window of their own and are drawn with their parent. Windowed
  // children repaint separately, as Update does for each of them.
  for (TControl* c : FControls)
    if (c->Visible()) c->Repaint();
}

void TWinControl::Update() {
  TControl::Update();
  for (TControl* c : FControls) c->Update();
  for (TWinControl* c : FWinControls) c->Update();
}

void TWinControl::PaintWindow(TCanvas* canvas) {
  canvas->Brush()->SetColor(Color());
  canvas->Brush()->SetStyle(bsSolid);
  canvas->FillRect(Rect(0, 0, Width(), Height()));
  PaintOn(canvas);
}

void TWinControl::PaintOn(TCanvas* canvas) {
  // Draws the look of the native class, if one is found for the window class and it has a Paint.
  // Otherwise only the background is left.
  const KvNativeClass* cls = NativeClass();
  if (cls && cls->Paint) cls->Paint(*this, canvas);
}

// Paints back to front: graphic children, then windowed ones, each list in order. ControlAtPos
// searches in the reverse direction, so the control seen on top is also the one hit.
void TWinControl::PaintControls(TCanvas* canvas, Integer x, Integer y) {
  for (TControl* c : FControls)
    if (c->Visible()) c->PaintTo(canvas, x + c->Left(), y + c->Top());
  for (TWinControl* c : FWinControls)
    if (c->Visible()) c->PaintTo(canvas, x + c->Left(), y + c->Top());
}

void TWinControl::PaintTo(TCanvas* canvas, Integer x, Integer y) {
  if (Width() <= 0 || Height() <= 0) return;
  const KvPainting painting;
  KvCanvasPart picture(canvas, Bounds(x, y, Width(), Height()));
  TCanvas* c = picture.Canvas();
  c->Font()->Assign(Font());
  PaintWindow(c);
  // Children sit in the client area, which starts at the client origin's offset.
  TPoint origin = ClientOrigin();
  // The offset is how far the client area lies inside the outer bounds. With the parent's client
  // origin at x 100, Left of 10 and an own client origin of 114, children are shifted by 4.
  // Without a frame it is 0.
  TPoint offset{origin.X - (Parent() ? Parent()->ClientOrigin().X + Left() : Left()),
                origin.Y - (Parent() ? Parent()->ClientOrigin().Y + Top() : Top())};
  PaintControls(c, offset.X, offset.Y);
  picture.Finish();
}

// ---------------------------------------------------------------------------------------
// TControlCanvas, TGraphicControl, TCustomControl

KV_IMPLEMENT_CLASS_UNREGISTERED(TControlCanvas) {}
TControlCanvas::TControlCanvas() = default;
TControlCanvas::~TControlCanvas() = default;

KV_IMPLEMENT_CLASS(TGraphicControl) {}

TGraphicControl::TGraphicControl(TComponent* AOwner) : TControl(AOwner) {}
TGraphicControl::~TGraphicControl() = default;

TCanvas* KvPaintCanvas::Get(TControl* owner) {
  // While a target is set, drawing goes to it; otherwise the control's own canvas is made on first
  // use and kept. The owner matters only at that moment.
  if (FTarget) return FTarget;
  if (!FOwn) {
    FOwn = std::make_unique<TControlCanvas>();
    FOwn->SetControl(owner);
  }
  return FOwn.get();
}

TCanvas* TGraphicControl::Canvas() { return FCanvas.Get(this); }

void TGraphicControl::Repaint() {
  TControl::Repaint();
  // The drawing of the last paint stays readable on the canvas.
  Canvas()->ClearOperations();
  Paint();
}

// Paint draws on Canvas(), which gives the target while one is set, so the same Paint serves both
// PaintTo and Repaint.
void TGraphicControl::PaintOn(TCanvas* canvas) { FCanvas.PaintOn(canvas, [this] { Paint(); }); }

KV_IMPLEMENT_CLASS(TCustomControl) {}

TCustomControl::TCustomControl(TComponent* AOwner) : TWinControl(AOwner) {}
TCustomControl::~TCustomControl() = default;

TCanvas* TCustomControl::Canvas() { return FCanvas.Get(this); }

void TCustomControl::Repaint() {
  TWinControl::Repaint();
  // Emptied before Paint, so the canvas holds one paint's drawing and does not grow with each
  // repaint.
  Canvas()->ClearOperations();
  Paint();
}

// Replaces the inherited version without calling it, so neither its fill with Color() nor the
// native class's drawing happens there.
void TCustomControl::PaintWindow(TCanvas* canvas) { FCanvas.PaintOn(canvas, [this] { Paint(); }); }
