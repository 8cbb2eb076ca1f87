// Buttons, check boxes and radio buttons: the class library's controls, and the native
// BUTTON window class behind them (the pressed state, the click notifications, the look).
#include <algorithm>

#include "platform/graphics/art.h"
#include "platform/ui/forms.h"
#include "platform/ui/nativewnd.h"
#include "platform/ui/publish.h"
#include "platform/ui/stdctrls.h"
#include "platform/ui/stdctrls_native.h"

using namespace kv_stdctrls;

// ---------------------------------------------------------------------------------------
// KvNativeButton: the native BUTTON window

class KvNativeButton : public KvNativeWindow {
 public:
  explicit KvNativeButton(TWinControl& control) : KvNativeWindow(control) {}
  // Tells the painter, through TButtonControl::Pressed, whether to draw the button down.
  bool Pressed() const { return FPressed; }
  bool WndProc(TMessage& m) override;

 private:
  TButtonControl& Button() const { return static_cast<TButtonControl&>(Control()); }
  // Ends a press without reporting a click. The capture is given up only if this window holds it:
  // a press begun with the space key takes none, and another window's capture must stay.
  void Release() {
    FPressed = false;
    if (GetCapture() == Control().HandleOrZero()) ReleaseCapture();
    Control().Invalidate();
  }
  // True from a mouse press or a space key press until its end. A mouse up or space up that finds
  // it false reports nothing, so a press that was cancelled cannot turn into a click later.
  bool FPressed = false;
};

// Turns mouse and key input into a pressed state and BN_ notifications. It never changes the check
// state itself; the control does that when the notification reaches its CNCommand. False is
// returned for a message not handled here.
bool KvNativeButton::WndProc(TMessage& m) {
  TButtonControl& b = Button();
  switch (m.Msg) {
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
      FPressed = true;
      // With the capture held, the button up arrives here even when the mouse has left the button;
      // without it the button could stay pressed.
      SetCapture(b.Handle());
      b.Invalidate();
      // Only a radio button reports the second press as a double click. For the others it is one
      // more ordinary press, so two quick clicks give two BN_CLICKED.
      if (m.Msg == WM_LBUTTONDBLCLK && b.IsRadio()) b.Notify(BN_DOUBLECLICKED);
      return true;
    case WM_LBUTTONUP:
      if (FPressed) {
        // The press ends before the click is reported, because the click can run an event handler,
        // which must find the button up and the mouse released.
        Release();
        // The macros keep the sign: under the capture a release 5 pixels left of the button gives
        // x = -5, which lies outside the client area, so no click is reported.
        TPoint p{GET_X_LPARAM(m.LParam), GET_Y_LPARAM(m.LParam)};
        if (b.ClientRect().Contains(p)) b.Notify(BN_CLICKED);
      }
      return true;
    // Losing the focus or a cancelled mode drops the press without a click.
    case WM_CANCELMODE:
    case WM_KILLFOCUS:
      if (FPressed) Release();
      return true;
    // GetKeyState is negative while the key is down, so a result of 0 or more means that the focus
    // did not come with the left mouse button. A button that is already checked reports nothing,
    // nor does one whose clicks are held back by DefaultHandler.
    case WM_SETFOCUS:
      // A radio button that gets the focus from the keyboard reports a click.
      if (b.IsRadio() && !b.ClicksDisabled() && !b.GetChecked() && GetKeyState(VK_LBUTTON) >= 0)
        b.Notify(BN_CLICKED);
      return true;
    case WM_KEYDOWN:
      // A held key repeats WM_KEYDOWN; the test of FPressed lets only the first one through. The
      // click waits for the key up.
      if (m.WParam == VK_SPACE && !FPressed) {
        FPressed = true;
        b.Invalidate();
      }
      return true;
    case WM_KEYUP:
      if (m.WParam == VK_SPACE && FPressed) {
        FPressed = false;
        b.Invalidate();
        b.Notify(BN_CLICKED);
      }
      return true;
    // The click is reported at once, without showing the button pressed.
    case BM_CLICK: b.Notify(BN_CLICKED); return true;
    // The window keeps no check state of its own; it asks the control.
    case BM_GETCHECK: m.Result = b.GetChecked() ? BST_CHECKED : BST_UNCHECKED; return true;
    // Just a repaint, and WParam is not read: SetState and SetChecked store the new value in the
    // control before they send this message.
    case BM_SETCHECK: b.Invalidate(); return true;
    default: return false;
  }
}

namespace {

// The raised (or pressed) face of a push button with the default outline; r becomes the
// inner area.
void PaintButtonFace(TButton& b, TCanvas* c, TRect& r) {
  // The bevel calls below narrow r as they go. A 75 x 25 button that is not active and not pressed
  // leaves 71 x 21 inside its two frames; an active one loses one more pixel on each side.
  r = b.ClientRect();
  c->Brush()->SetStyle(bsSolid);
  c->Brush()->SetColor(clBtnFace);
  c->FillRect(r);
  // The active button gets a black outline, and r shrinks by that pixel so the bevel is drawn
  // inside the outline and not over it.
  if (b.IsActive()) {
    c->Brush()->SetColor(clBlack);
    c->FrameRect(r);
    InflateRect(r, -1, -1);
  }
  if (b.Pressed()) {
    Frame3D(c, r, clBtnShadow, clBtnHighlight, 1);
  } else {
    Frame3D(c, r, clBtnHighlight, cl3DDkShadow, 1);
    Frame3D(c, r, cl3DLight, clBtnShadow, 1);
  }
  c->Font()->Assign(b.Font());
}

// Draws the caption and the focus rectangle on top of the face, inside the area that
// PaintButtonFace leaves in r.
void PaintPushButton(TButton& b, TCanvas* c) {
  TRect r;
  PaintButtonFace(b, c, r);
  // This must follow PaintButtonFace, which assigns the button's font to the canvas and with it
  // the font's colour.
  if (!b.Enabled()) c->Font()->SetColor(clGrayText);
  c->Brush()->SetStyle(bsClear);
  TRect tr = r;
  // The caption of a pressed button moves one pixel right and down. The shift is made on a copy,
  // so the focus rectangle, taken from r, stays in place.
  if (b.Pressed()) OffsetRect(tr, 1, 1);
  c->DrawText(b.Caption(), tr, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
  if (b.Focused()) {
    TRect fr = r;
    InflateRect(fr, -3, -3);
    c->DrawFocusRect(fr);
  }
}

// The round button of a radio button, 12 x 12: its outer ring in the shadow colour above and
// the highlight colour below, its inner ring in the dark shadow and the light colour, the
// well ('w') and the dot ('o') of the chosen button.
const char* const kRadioArt[] = {
    "....ssss....", "..sskkkkss..", ".skkwwwwkkh.", ".skwwwwwwlh.", "skwwwoowwwlh", "skwwoooowwlh",
    "skwwoooowwlh", "skwwwoowwwlh", ".skwwwwwwlh.", ".sllwwwwllh.", "..hhllllhh..", "....hhhh....",
};
// The side of the art: kRadioArt has this many rows of this many characters. Change both together.
constexpr Integer kRadioSize = 12;

// Paints the round button into box (13 x 13, the size of a check box's box): the well in the
// window colour (the face colour while disabled or pressed), the dot only when checked.
void PaintRadioButton(TCanvas* c, const TRect& box, bool enabled, bool pressed, bool checked) {
  TBitmap art(kRadioSize, kRadioSize);
  art.Canvas()->SetRecording(false);
  const TColor back = 0x00FF00FF;  // left out when drawn; no system colour resolves to it
  // The bitmap starts filled with the left-out colour, so the places around the ring, '.' in the
  // art, do not cover what is already on the canvas.
  for (Integer y = 0; y < kRadioSize; ++y)
    for (Integer x = 0; x < kRadioSize; ++x) art.SetPixel(x, y, back);
  const TColor well = enabled && !pressed ? clWindow : clBtnFace;
  // Each letter is resolved to a real colour with ColorToRGB, since a pixel needs an RGB value and
  // not a system colour constant.
  KvDrawArt(&art, 0, 0, kRadioArt, kRadioSize, [&](char ch) -> TColor {
    switch (ch) {
      case 's': return ColorToRGB(clBtnShadow);
      case 'k': return ColorToRGB(cl3DDkShadow);
      case 'h': return ColorToRGB(clBtnHighlight);
      case 'l': return ColorToRGB(cl3DLight);
      case 'w': return ColorToRGB(well);
      // An unchecked button paints its dot in the colour of the well, so the dot vanishes and one
      // piece of art serves both states. A checked and disabled one has a grey dot on a
      // face-coloured well.
      case 'o': return ColorToRGB(checked ? (enabled ? clWindowText : clGrayText) : well);
      default: return clNone;
    }
  });
  art.SetTransparent(true);
  // The art is a pixel smaller than the box each way, so the box's last column and last row stay
  // free.
  c->Draw(box.Left, box.Top, &art);
}

// A check box or radio button: the box with its tick, or the round button with its dot, and
// the caption beside it.
void PaintCheckLike(TButtonControl& b, TCanvas* c, bool radio, TCheckBoxState state, TAlignment alignment) {
  // The alignment names the side of the caption: with taLeftJustify the box goes to the right
  // edge. State and alignment come as arguments, so the drawing does not depend on which class
  // holds them.
  const Integer width = b.Width(), height = b.Height();
  c->Brush()->SetStyle(bsSolid);
  c->Brush()->SetColor(b.Color());
  c->FillRect(b.ClientRect());
  const Integer size = 13;
  // The box is centred, rounding down: a height of 17 gives (17 - 13) / 2 = 2, so the box covers
  // rows 2 to 14.
  Integer top = (height - size) / 2;
  Integer boxLeft = alignment == taLeftJustify ? width - size : 0;
  TRect box = Rect(boxLeft, top, boxLeft + size, top + size);
  if (radio) {
    PaintRadioButton(c, box, b.Enabled(), b.Pressed(), state == cbChecked);
  } else {
    // A grayed box keeps its tick but gets the face colour behind it, which tells it from a
    // checked one. SunkenBox also sets the brush, so the brush colour for the tick has to be
    // chosen after it.
    SunkenBox(c, box, b.Enabled() && state != cbGrayed ? clWindow : clBtnFace);
    c->Pen()->SetColor(b.Enabled() ? clWindowText : clGrayText);
    c->Brush()->SetColor(b.Enabled() ? clWindowText : clGrayText);
    // A check mark of three strokes.
    if (state != cbUnchecked) {
      // Each pass draws the same line one pixel lower. In a box at 0, 0 the first goes from 3, 5
      // by 5, 7 to 10, 2 and the last from 3, 7 by 5, 9 to 10, 4.
      for (int d = 0; d < 3; ++d) {
        c->MoveTo(box.Left + 3, box.Top + 5 + d);
        c->LineTo(box.Left + 5, box.Top + 7 + d);
        c->LineTo(box.Left + 10, box.Top + 2 + d);
      }
    }
  }
  c->Font()->Assign(b.Font());
  if (!b.Enabled()) c->Font()->SetColor(clGrayText);
  c->Brush()->SetStyle(bsClear);
  // Four pixels separate caption and box. At a width of 97 the caption gets 17 to 97 beside a box
  // on the left, or 0 to 80 beside a box on the right.
  TRect tr = alignment == taLeftJustify ? Rect(0, 0, boxLeft - 4, height) : Rect(size + 4, 0, width, height);
  c->DrawText(b.Caption(), tr, DT_SINGLELINE | DT_VCENTER | (alignment == taLeftJustify ? DT_RIGHT : 0));
  if (b.Focused()) {
    TRect fr = tr;
    // DT_CALCRECT draws nothing; it sets fr to the measured size of the caption.
    c->DrawText(b.Caption(), fr, DT_SINGLELINE | DT_CALCRECT);
    // Top is worked out from the measured height, so it comes before Bottom is replaced. With a
    // control height of 17 and a text height of 13, Top is 2 - 1 = 1 and Bottom is 1 + 13 + 2 =
    // 16.
    fr.Top = (height - fr.Height()) / 2 - 1;
    fr.Bottom = fr.Top + c->TextHeight("W") + 2;
    fr.Left -= 1;
    fr.Right += 1;
    c->DrawFocusRect(fr);
  }
}

// The paint routine of the whole window class: it picks the look by the control's type. A radio
// button's flag is mapped to a check box state, so both share PaintCheckLike. A control of another
// type is left unpainted.
void PaintButton(TWinControl& control, TCanvas* c) {
  if (auto* push = dynamic_cast<TButton*>(&control)) return PaintPushButton(*push, c);
  if (auto* check = dynamic_cast<TCustomCheckBox*>(&control))
    return PaintCheckLike(*check, c, false, check->State(), check->Alignment());
  if (auto* radio = dynamic_cast<TRadioButton*>(&control))
    return PaintCheckLike(*radio, c, true, radio->Checked() ? cbChecked : cbUnchecked, radio->Alignment());
}

// The variable exists for its initialiser, which registers the window class at program start. The
// name must be the one that TButtonControl::CreateParams asks for.
const bool gButtonClass = KvRegisterNativeClassOf<KvNativeButton>("BUTTON", PaintButton);

}  // namespace

// Opens the painter above, local to this file, to other files. The caller passes the state, so it
// need not be that of a check box or radio button.
void KvPaintCheckLike(TButtonControl& button, TCanvas* canvas, bool radio, TCheckBoxState state,
                      TAlignment alignment) {
  PaintCheckLike(button, canvas, radio, state, alignment);
}

// ---------------------------------------------------------------------------------------
// TButtonControl

KV_IMPLEMENT_CLASS(TButtonControl) {}

TButtonControl::TButtonControl(TComponent* AOwner) : TWinControl(AOwner) {
  NativeStateFromStart();
  // csClickEvents is left out, because the clicks of these controls come from BN_CLICKED by way of
  // CNCommand.
  SetControlStyle({csSetCaption, csDoubleClicks});
}

TButtonControl::~TButtonControl() = default;

void TButtonControl::CreateParams(TCreateParams& params) {
  TWinControl::CreateParams(params);
  params.WinClassName = "BUTTON";
}

// Without a native window, or with one of another class, the button counts as not pressed.
bool TButtonControl::Pressed() const {
  auto* native = dynamic_cast<const KvNativeButton*>(ExistingNativeWindow());
  return native && native->Pressed();
}

// The code travels in the high word of WParam: BN_DOUBLECLICKED, 5, makes 0x00050000. With a
// window and a parent it goes to the parent as WM_COMMAND, which the class library hands back to
// the control as CN_COMMAND. Otherwise the control sends itself CN_COMMAND, so both ways end in
// CNCommand.
void TButtonControl::Notify(int code) {
  if (HandleAllocated() && Parent())
    Parent()->Perform(WM_COMMAND, MAKEWPARAM(0, code), static_cast<LPARAM>(HandleOrZero()));
  else
    Perform(CN_COMMAND, MAKEWPARAM(0, code), static_cast<LPARAM>(HandleOrZero()));
}

void TButtonControl::Dispatch(TMessage& m) {
  if (m.Msg == CN_COMMAND) return CNCommand(m);
  TWinControl::Dispatch(m);
}

void TButtonControl::DefaultHandler(TMessage& m) {
  if ((m.Msg == WM_LBUTTONDOWN || m.Msg == WM_LBUTTONDBLCLK) && CanFocus() && !Focused()) {
    // The button takes the focus with clicks held back (a radio button would otherwise
    // report a click as it gets the focus); its window then shows it pressed.
    FClicksDisabled = true;
    // SetFocus can run event handlers that throw. The flag has to be cleared then too, or later
    // changes of a check box or radio button would no longer raise Click.
    try {
      SetFocus();
    } catch (...) {
      FClicksDisabled = false;
      throw;
    }
    FClicksDisabled = false;
  }
  TWinControl::DefaultHandler(m);
}

// ---------------------------------------------------------------------------------------
// TButton

TButton::TButton(TComponent* AOwner) : TButtonControl(AOwner) {
  SetBounds(0, 0, 75, 25);
  SetTabStop(true);
}

TButton::~TButton() = default;

// FActive takes the new value first. The focus message then makes the form's buttons decide again:
// if another TButton has the focus, this one becomes inactive again although it is the default.
// With no active control the value set here stands.
void TButton::SetDefault(bool v) {
  if (!KvChange(FDefault, v)) return;
  FActive = v;
  if (TCustomForm* form = GetParentForm(this))
    if (form->ActiveControl()) form->Perform(CM_FOCUSCHANGED, 0, reinterpret_cast<LPARAM>(form->ActiveControl()));
  Invalidate();
}

// The form gets its modal result before the click event runs, so a handler can still replace it,
// for example to keep a dialog open.
void TButton::Click() {
  if (TCustomForm* form = GetParentForm(this)) form->SetModalResult(FModalResult);
  TButtonControl::Click();
}

void TButton::CNCommand(TMessage& m) {
  if (HIWORD(m.WParam) == BN_CLICKED) Click();
}

LRESULT TButton::NativeDlgCode() const { return DLGC_BUTTON | (FActive ? DLGC_DEFPUSHBUTTON : DLGC_UNDEFPUSHBUTTON); }

void TButton::Dispatch(TMessage& m) {
  switch (m.Msg) {
    // Enter clicks the active button, which is the focused one or else the default; Escape clicks
    // the one marked Cancel. Either key counts only without shift keys and if the button can take
    // the focus. A result of 1 marks the key as used.
    case CM_DIALOGKEY: {
      const Word key = static_cast<Word>(m.WParam);
      if (((key == VK_RETURN && FActive) || (key == VK_ESCAPE && FCancel)) &&
          ShiftKeys(KeyDataToShiftState(m.LParam)).Empty() && CanFocus()) {
        Click();
        m.Result = 1;
        return;
      }
      TButtonControl::Dispatch(m);
      return;
    }
    case CM_DIALOGCHAR:
      // The accelerator clicks the button and leaves the focus where it is, unlike that of a check
      // box or radio button.
      if (IsAccel(static_cast<Word>(m.WParam), Caption()) && CanFocus()) {
        Click();
        m.Result = 1;
        return;
      }
      TButtonControl::Dispatch(m);
      return;
    case CM_FOCUSCHANGED: {
      auto* sender = reinterpret_cast<TWinControl*>(m.LParam);
      // While a TButton has the focus, it alone is active; otherwise the default button is. Say OK
      // is the default: moving to Cancel makes Cancel active and OK not, and moving on to an edit
      // makes OK active again. A null sender also falls back to FDefault.
      bool active = dynamic_cast<TButton*>(sender) ? sender == this : FDefault;
      if (active != FActive) {
        FActive = active;
        Invalidate();
      }
      TButtonControl::Dispatch(m);
      return;
    }
    default: TButtonControl::Dispatch(m); return;
  }
}

// Gives derived classes the bare face; r returns the area left for their own content.
void TButton::PaintFace(TCanvas* c, TRect& r) { PaintButtonFace(*this, c, r); }

void TButton::CreateParams(TCreateParams& params) {
  TButtonControl::CreateParams(params);
  params.Style |= FDefault ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON;
}

// The defaults given here must match a newly built button: by the class library's rule a property
// equal to its default is not written to a form file, so a wrong default would lose the value on
// loading.
KV_IMPLEMENT_CLASS(TButton) {
  PublishStd(r, KvStd::Action, KvStd::Anchors, KvStd::BiDiMode);
  r.Prop("Cancel", &TButton::Cancel, &TButton::SetCancel).Default(false);
  PublishStd(r, KvStd::Caption, KvStd::Constraints);
  r.Prop("Default", &TButton::Default, &TButton::SetDefault).Default(false);
  PublishStd(r, KvStd::DragCursor, KvStd::DragKind, KvStd::DragMode, KvStd::Enabled, KvStd::Font);
  r.Prop("ModalResult", &TButton::ModalResult, &TButton::SetModalResult).TypeName("TModalResult").Default(0);
  PublishStd(r, KvStd::ParentBiDiMode, KvStd::ParentFont, KvStd::ParentShowHint, KvStd::PopupMenu, KvStd::ShowHint, KvStd::TabOrder, KvStd::TabStop,
                 KvStd::Visible);
  r.Prop("WordWrap", &TButton::WordWrap, &TButton::SetWordWrap).Default(false);
  PublishStd(r, KvStd::OnClick, KvStd::OnContextPopup, KvStd::OnDragDrop, KvStd::OnDragOver, KvStd::OnEndDock, KvStd::OnEndDrag, KvStd::OnEnter,
                 KvStd::OnExit, KvStd::OnKeyDown, KvStd::OnKeyPress, KvStd::OnKeyUp, KvStd::OnMouseDown, KvStd::OnMouseMove, KvStd::OnMouseUp,
                 KvStd::OnStartDock, KvStd::OnStartDrag);
}

// ---------------------------------------------------------------------------------------
// TCustomCheckBox

KV_IMPLEMENT_CLASS(TCustomCheckBox) {}

TCustomCheckBox::TCustomCheckBox(TComponent* AOwner) : TButtonControl(AOwner) {
  SetBounds(0, 0, 97, 17);
  SetTabStop(true);
}

TCustomCheckBox::~TCustomCheckBox() = default;

// Setting the value it already has does nothing and raises no click. A real change raises Click
// even when it is made by code, unless clicks are held back. FState is stored before BM_SETCHECK
// because the window reads it from the control.
void TCustomCheckBox::SetState(TCheckBoxState v) {
  if (!KvChange(FState, v)) return;
  if (HandleAllocated()) Perform(BM_SETCHECK, static_cast<WPARAM>(v), 0);
  Invalidate();
  if (!ClicksDisabled()) Click();
}

// With AllowGrayed the order is unchecked, grayed, checked and back to unchecked; without it
// grayed is skipped. A box that code has set to grayed still goes on to checked.
void TCustomCheckBox::Toggle() {
  switch (FState) {
    case cbUnchecked: SetState(FAllowGrayed ? cbGrayed : cbChecked); break;
    case cbChecked: SetState(cbUnchecked); break;
    case cbGrayed: SetState(cbChecked); break;
  }
}

// Click is not called here: Toggle goes through SetState, which raises it.
void TCustomCheckBox::CNCommand(TMessage& m) {
  if (HIWORD(m.WParam) == BN_CLICKED) Toggle();
}

void TCustomCheckBox::Dispatch(TMessage& m) {
  if (m.Msg == CM_DIALOGCHAR && IsAccel(static_cast<Word>(m.WParam), Caption()) && CanFocus()) {
    SetFocus();
    // The focus can fail to arrive, for instance if a handler moves it elsewhere; the state then
    // stays as it was. The key counts as used in both cases.
    if (Focused()) Toggle();
    m.Result = 1;
    return;
  }
  TButtonControl::Dispatch(m);
}

void TCustomCheckBox::CreateParams(TCreateParams& params) {
  TButtonControl::CreateParams(params);
  // The plain three-state style, not the automatic one, since Toggle changes the state.
  params.Style |= BS_3STATE;
  if (FAlignment == taLeftJustify) params.Style |= BS_LEFTTEXT;
}

KV_IMPLEMENT_CLASS(TCheckBox) {
  PublishStd(r, KvStd::Action);
  r.Prop("Alignment", &TCheckBox::Alignment, &TCheckBox::SetAlignment).TypeName("TLeftRight").Default(taRightJustify);
  r.Prop("AllowGrayed", &TCheckBox::AllowGrayed, &TCheckBox::SetAllowGrayed).Default(false);
  PublishStd(r, KvStd::Anchors, KvStd::BiDiMode, KvStd::Caption);
  // Not stored, because State is stored and holds more: Checked cannot express grayed.
  r.Prop("Checked", &TCheckBox::Checked, &TCheckBox::SetCheckedProp).Default(false).Stored(false);
  PublishStd(r, KvStd::Color, KvStd::Constraints, KvStd::Ctl3D, KvStd::DragCursor, KvStd::DragKind, KvStd::DragMode, KvStd::Enabled, KvStd::Font,
                 KvStd::ParentBiDiMode, KvStd::ParentColor, KvStd::ParentCtl3D, KvStd::ParentFont, KvStd::ParentShowHint, KvStd::PopupMenu,
                 KvStd::ShowHint);
  r.Prop("State", &TCheckBox::State, &TCheckBox::SetState).Default(cbUnchecked);
  PublishStd(r, KvStd::TabOrder, KvStd::TabStop, KvStd::Visible);
  r.Prop("WordWrap", &TCheckBox::WordWrap, &TCheckBox::SetWordWrap).Default(false);
  PublishStd(r, KvStd::OnClick, KvStd::OnContextPopup, KvStd::OnDragDrop, KvStd::OnDragOver, KvStd::OnEndDock, KvStd::OnEndDrag, KvStd::OnEnter,
                 KvStd::OnExit, KvStd::OnKeyDown, KvStd::OnKeyPress, KvStd::OnKeyUp, KvStd::OnMouseDown, KvStd::OnMouseMove, KvStd::OnMouseUp,
                 KvStd::OnStartDock, KvStd::OnStartDrag);
}
TCheckBox::~TCheckBox() = default;

// ---------------------------------------------------------------------------------------
// TRadioButton

TRadioButton::TRadioButton(TComponent* AOwner) : TButtonControl(AOwner) { SetBounds(0, 0, 113, 17); }
TRadioButton::~TRadioButton() = default;

// Keeps at most one radio button checked among the direct children of a parent. Unchecking raises
// no Click, and neither does checking a button that is already checked.
void TRadioButton::SetChecked(bool v) {
  if (!KvChange(FChecked, v)) return;
  // The tab stop follows the check, so the Tab key enters a group at its chosen button.
  SetTabStop(v);
  if (HandleAllocated()) Perform(BM_SETCHECK, v ? BST_CHECKED : BST_UNCHECKED, 0);
  Invalidate();
  if (v) {
    // The other radio buttons of the same parent are unchecked.
    if (Parent()) {
      for (Integer i = 0; i < Parent()->ControlCount(); ++i) {
        auto* sibling = dynamic_cast<TRadioButton*>(Parent()->Controls(i));
        // This cannot run in circles: a call with false never reaches this loop.
        if (sibling && sibling != this) sibling->SetChecked(false);
      }
    }
    Changed();
    // Raised last, so a handler finds the other buttons already unchecked.
    if (!ClicksDisabled()) Click();
  }
}

void TRadioButton::CNCommand(TMessage& m) {
  switch (HIWORD(m.WParam)) {
    case BN_CLICKED: SetChecked(true); break;
    case BN_DOUBLECLICKED: DblClick(); break;
    default: break;
  }
}

void TRadioButton::Dispatch(TMessage& m) {
  if (m.Msg == CM_DIALOGCHAR && IsAccel(static_cast<Word>(m.WParam), Caption()) && CanFocus()) {
    SetFocus();
    // Taking the focus may have checked the button already, through WM_SETFOCUS; this call then
    // changes nothing and Click is raised once.
    if (Focused()) SetChecked(true);
    m.Result = 1;
    return;
  }
  TButtonControl::Dispatch(m);
}

void TRadioButton::CreateParams(TCreateParams& params) {
  TButtonControl::CreateParams(params);
  // Not the automatic style: SetChecked unchecks the siblings.
  params.Style |= BS_RADIOBUTTON;
  if (FAlignment == taLeftJustify) params.Style |= BS_LEFTTEXT;
}

KV_IMPLEMENT_CLASS(TRadioButton) {
  PublishStd(r, KvStd::Action);
  r.Prop("Alignment", &TRadioButton::Alignment, &TRadioButton::SetAlignment).TypeName("TLeftRight").Default(taRightJustify);
  PublishStd(r, KvStd::Anchors, KvStd::BiDiMode, KvStd::Caption);
  r.Prop("Checked", &TRadioButton::Checked, &TRadioButton::SetCheckedProp).Default(false);
  PublishStd(r, KvStd::Color, KvStd::Constraints, KvStd::Ctl3D, KvStd::DragCursor, KvStd::DragKind, KvStd::DragMode, KvStd::Enabled, KvStd::Font,
                 KvStd::ParentBiDiMode, KvStd::ParentColor, KvStd::ParentCtl3D, KvStd::ParentFont, KvStd::ParentShowHint, KvStd::PopupMenu,
                 KvStd::ShowHint, KvStd::TabOrder);
  // Published by itself with a default of false, since SetChecked turns the tab stop on and off.
  r.Prop("TabStop", &TRadioButton::TabStop, &TRadioButton::SetTabStop).Default(false);
  PublishStd(r, KvStd::Visible);
  r.Prop("WordWrap", &TRadioButton::WordWrap, &TRadioButton::SetWordWrap).Default(false);
  PublishStd(r, KvStd::OnClick, KvStd::OnContextPopup, KvStd::OnDblClick, KvStd::OnDragDrop, KvStd::OnDragOver, KvStd::OnEndDock, KvStd::OnEndDrag,
                 KvStd::OnEnter, KvStd::OnExit, KvStd::OnKeyDown, KvStd::OnKeyPress, KvStd::OnKeyUp, KvStd::OnMouseDown, KvStd::OnMouseMove,
                 KvStd::OnMouseUp, KvStd::OnStartDock, KvStd::OnStartDrag);
}

