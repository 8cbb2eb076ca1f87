// The spin edit.
#include "platform/ui/spin.h"

#include <cstdlib>

#include "platform/ui/forms.h"
#include "platform/ui/publish.h"

// Keeps a whole number as the text of an edit and steps it with a pair of arrow buttons. The
// button control turns a press into OnUpClick or OnDownClick, which the edit's constructor binds
// to its own UpClick and DownClick; the arrow keys call the same two methods. The number is not
// stored apart: Value parses the text and SetValue writes it back, both passing through CheckValue
// for the limits.
KV_IMPLEMENT_CLASS_UNREGISTERED(TSpinButton) {}

TSpinButton::TSpinButton(TComponent* AOwner) : TWinControl(AOwner) {
  SetControlStyle({csCaptureMouse, csClickEvents});
  SetBounds(0, 0, 15, 21);
}

TSpinButton::~TSpinButton() = default;

void TSpinButton::MouseDown(TMouseButton button, TShiftState shift, Integer x, Integer y) {
  TWinControl::MouseDown(button, shift, x, y);
  if (button != mbLeft) return;
  // With the default height of 21 the split is at 10: y 0 to 9 steps up, 10 and below steps down.
  // PaintOn divides the height in the same way.
  if (y < Height() / 2) OnUpClick(this);
  else OnDownClick(this);
}

void TSpinButton::PaintOn(TCanvas* c) {
  TRect up = Rect(0, 0, Width(), Height() / 2);
  TRect down = Rect(0, Height() / 2, Width(), Height());
  c->DrawFrameControl(up, DFC_SCROLL, DFCS_SCROLLUP | (Enabled() ? 0u : DFCS_INACTIVE));
  c->DrawFrameControl(down, DFC_SCROLL, DFCS_SCROLLDOWN | (Enabled() ? 0u : DFCS_INACTIVE));
}

TSpinEdit::TSpinEdit(TComponent* AOwner) : TCustomEdit(AOwner) {
  FButton = new TSpinButton(this);
  FButton->SetParent(this);
  FButton->OnUpClick = TNotifyEvent(this, &TSpinEdit::UpClick);
  FButton->OnDownClick = TNotifyEvent(this, &TSpinEdit::DownClick);
  SetText("0");
  // Done after FButton exists, so that SetBounds places the button too: its left is 121 - 17 =
  // 104.
  SetBounds(Left(), Top(), 121, Height());
}

TSpinEdit::~TSpinEdit() = default;

Integer TSpinEdit::CheckValue(Integer v) const {
  // Equal limits, such as the initial 0 and 0, switch the check off.
  if (FMaxValue != FMinValue) {
    if (v < FMinValue) v = FMinValue;
    else if (v > FMaxValue) v = FMaxValue;
  }
  return v;
}

Integer TSpinEdit::Value() const {
  const AnsiString t = Text();
  char* end = nullptr;
  long v = std::strtol(t.c_str(), &end, 10);
  // The whole text must be used up: "12" gives 12, while "12a" stops at the "a" and gives
  // FMinValue.
  bool ok = !t.empty() && end && *end == '\0';
  return CheckValue(ok ? static_cast<Integer>(v) : FMinValue);
}

void TSpinEdit::SetValue(Integer v) { SetText(std::to_string(CheckValue(v))); }

void TSpinEdit::UpClick(TObject*) {
  if (ReadOnly()) MessageBeep(0);
  else SetValue(Value() + FIncrement);
}

void TSpinEdit::DownClick(TObject*) {
  if (ReadOnly()) MessageBeep(0);
  else SetValue(Value() - FIncrement);
}

bool TSpinEdit::IsValidChar(char key) const {
  const unsigned char u = static_cast<unsigned char>(key);
  // Control characters other than Enter pass, so Backspace and Ctrl+C reach the edit.
  bool ok = key == '+' || key == '-' || (key >= '0' && key <= '9') || (u < 32 && key != '\r');
  // With the editor off, digits, signs and Backspace are refused too, and the value changes by
  // stepping.
  if (!FEditorEnabled && ok && (u >= 32 || key == '\b')) ok = false;
  return ok;
}

void TSpinEdit::KeyDown(Word& key, TShiftState shift) {
  if (key == VK_UP) UpClick(this);
  else if (key == VK_DOWN) DownClick(this);
  TCustomEdit::KeyDown(key, shift);
}

void TSpinEdit::KeyPress(char& key) {
  if (!IsValidChar(key)) {
    // A zero key also keeps the base KeyPress below from seeing the refused character.
    key = 0;
    MessageBeep(0);
  }
  if (key != 0) TCustomEdit::KeyPress(key);
}

void TSpinEdit::SetBounds(Integer ALeft, Integer ATop, Integer AWidth, Integer AHeight) {
  TCustomEdit::SetBounds(ALeft, ATop, AWidth, AHeight);
  // The test covers calls made before the constructor has created the button.
  if (FButton) FButton->SetBounds(Width() - 17, 1, 15, std::max(0, Height() - 2));
}

void TSpinEdit::Dispatch(TMessage& m) {
  TCustomEdit::Dispatch(m);
  if (m.Msg == CM_EXIT) {
    // Leaving with a value out of range puts the limited value in, after the exit event,
    // which may have put a value of its own there.
    if (CheckValue(Value()) != Value() || Text().empty()) SetValue(Value());
  }
}

KV_IMPLEMENT_CLASS(TSpinEdit) {
  PublishStd(r, KvStd::Anchors);
  r.Prop("AutoSelect", &TSpinEdit::AutoSelect, &TSpinEdit::SetAutoSelect).Default(true);
  r.Prop("AutoSize", &TSpinEdit::AutoSize, &TSpinEdit::SetAutoSize).Default(true);
  r.Prop("Color", &TSpinEdit::Color, &TSpinEdit::SetColor).TypeName("TColor").Default(clWindow);
  PublishStd(r, KvStd::Constraints, KvStd::Ctl3D, KvStd::DragCursor, KvStd::DragMode);
  r.Prop("EditorEnabled", &TSpinEdit::EditorEnabled, &TSpinEdit::SetEditorEnabled).Default(true);
  PublishStd(r, KvStd::Enabled, KvStd::Font);
  r.Prop("Increment", &TSpinEdit::Increment, &TSpinEdit::SetIncrement).Default(1);
  r.Prop("MaxLength", &TSpinEdit::MaxLength, &TSpinEdit::SetMaxLength).Default(0);
  r.Prop("MaxValue", &TSpinEdit::MaxValue, &TSpinEdit::SetMaxValue);
  r.Prop("MinValue", &TSpinEdit::MinValue, &TSpinEdit::SetMinValue);
  r.Prop("ParentColor", &TSpinEdit::ParentColor, &TSpinEdit::SetParentColor).Default(false);
  PublishStd(r, KvStd::ParentCtl3D, KvStd::ParentFont, KvStd::ParentShowHint, KvStd::PopupMenu);
  r.Prop("ReadOnly", &TSpinEdit::ReadOnly, &TSpinEdit::SetReadOnly).Default(false);
  PublishStd(r, KvStd::ShowHint, KvStd::TabOrder, KvStd::TabStop);
  r.Prop("Value", &TSpinEdit::Value, &TSpinEdit::SetValue);
  PublishStd(r, KvStd::Visible);
  r.Prop("OnChange", &TSpinEdit::OnChange);
  PublishStd(r, KvStd::OnClick, KvStd::OnDragDrop, KvStd::OnDragOver, KvStd::OnEndDrag, KvStd::OnEnter, KvStd::OnExit, KvStd::OnKeyDown, KvStd::OnKeyPress,
                 KvStd::OnKeyUp, KvStd::OnMouseDown, KvStd::OnMouseMove, KvStd::OnMouseUp, KvStd::OnStartDrag);
}
