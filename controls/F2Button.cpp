// F2Button: the lookup button.
#include "controls/F2Button.h"

#include "platform/rtl/codepage.h"
#include "platform/ui/dialogs.h"

// Places a lookup button beside its bound control and turns a click into a lookup request for it.
// Click moves the focus to the control and then calls SendF2Lookup, which sends the message to the
// owner's window and returns only when it has been handled. An owner that is no windowed control
// gets nothing.
void SendF2Lookup(TComponent* owner, TControl* control) {
  auto* window = dynamic_cast<TWinControl*>(owner);
  if (!window) return;
  SendMessage(window->Handle(), WM_F2LOOKUP, 0, reinterpret_cast<LPARAM>(control));
}

KV_IMPLEMENT_CLASS(TF2Button) {
  r.Prop("AutoAlign", &TF2Button::AutoAlign, &TF2Button::SetAutoAlign);
  r.Prop("F2Control", &TF2Button::F2Control, &TF2Button::SetF2Control).TypeName("TWinControl");
  r.Prop("Gap", &TF2Button::Gap, &TF2Button::SetGap);
}

TF2Button::TF2Button(TComponent* AOwner) : TGSpeedButton(AOwner) {
  SetGlyphIndex(8);
  SetFlat(true);
}

TF2Button::~TF2Button() = default;

void TF2Button::SetAutoAlign(bool value) {
  FAutoAlign = value;
  AlignToControl();
}

void TF2Button::SetGap(Byte value) {
  if (value == FGap) return;
  FGap = value;
  AlignToControl();
}

void TF2Button::SetF2Control(TWinControl* value) {
  // Unbinding is always allowed; only a control is checked against the other buttons.
  if (value && !CheckUniqueControl(value)) return;
  FF2Control = value;  // a guarded reference: cleared when the control is freed
  if (value) AlignToControl();
}

void TF2Button::AlignToControl() {
  if (!FF2Control || !FAutoAlign) return;
  const Integer h = FF2Control->Height();
  // An edit at Left 10, Top 20, 100 wide and 21 high, with a gap of 2, puts a 21x21 button at 112,
  // 20.
  SetBounds(FF2Control->Left() + FF2Control->Width() + FGap, FF2Control->Top(), h, h);
}

bool TF2Button::CheckUniqueControl(TWinControl* control) {
  bool unique = true;
  if (TWinControl* parent = Parent()) {
    for (int i = 0; i < parent->ComponentCount(); ++i) {
      auto* other = dynamic_cast<TF2Button*>(parent->Components(i));
      if (!other || other->FF2Control != control) continue;
      unique = false;
      if (other != this)
        MessageDlg(DesignText("不能同时有两个 F2Button 指到同一个 Edit."), mtError, TMsgDlgButtons{mbOK}, 0);
    }
  }
  return unique;
}

void TF2Button::Click() {
  TGSpeedButton::Click();
  // Read after the inherited Click, whose handler may rebind or free the control; a freed one
  // reads as null.
  TWinControl* control = FF2Control;
  if (!control || !control->Enabled()) return;
  if (control->CanFocus()) control->SetFocus();
  // If the control did not get the focus, no request is sent.
  if (control->Focused()) SendF2Lookup(control->Owner(), control);
}
