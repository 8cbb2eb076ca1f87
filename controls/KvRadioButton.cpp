// KvRadioButton: the radio button.
#include "controls/KvRadioButton.h"

#include <algorithm>

#include "platform/ui/publish.h"

// Wraps the platform's radio button and keeps the checked state in FChecked, which outlives the
// window handle. CreateParams and CreateWnd carry alignment and state into each new window, so a
// change of alignment or 3D look can simply re-create it. Clicks arrive through CNCommand and end
// in SetChecked, which also unchecks the siblings and raises the click. PaintOn lets the platform
// draw first and then replaces the caption.
KV_IMPLEMENT_CLASS(TKvRadioButton) {
  PublishStd(r, KvStd::Action);
  r.Prop("Alignment", &TKvRadioButton::Alignment, &TKvRadioButton::SetAlignment).TypeName("TLeftRight").Default(taRightJustify);
  PublishStd(r, KvStd::Anchors, KvStd::BiDiMode, KvStd::Caption);
  r.Prop("Checked", &TKvRadioButton::Checked, &TKvRadioButton::SetCheckedProp).Default(false);
  PublishStd(r, KvStd::Color, KvStd::Constraints, KvStd::Ctl3D, KvStd::DragCursor, KvStd::DragKind, KvStd::DragMode, KvStd::Enabled, KvStd::Font, KvStd::ParentBiDiMode, KvStd::ParentColor, KvStd::ParentCtl3D, KvStd::ParentFont, KvStd::ParentShowHint, KvStd::PopupMenu, KvStd::ShowHint, KvStd::TabOrder);
  r.Prop("TabStop", &TKvRadioButton::TabStop, &TKvRadioButton::SetTabStop).Default(false);
  PublishStd(r, KvStd::Visible, KvStd::OnClick, KvStd::OnContextPopup, KvStd::OnDblClick, KvStd::OnDragDrop, KvStd::OnDragOver, KvStd::OnEndDock, KvStd::OnEndDrag, KvStd::OnEnter, KvStd::OnExit, KvStd::OnKeyDown, KvStd::OnKeyPress, KvStd::OnKeyUp, KvStd::OnMouseDown, KvStd::OnMouseMove, KvStd::OnMouseUp, KvStd::OnStartDock, KvStd::OnStartDrag);
}

TKvRadioButton::TKvRadioButton(TComponent* AOwner)
    : TButtonControl(AOwner), FCanvas(std::make_unique<TControlCanvas>()) {
  SetBounds(Left(), Top(), 113, 17);
  SetControlStyle({csSetCaption, csDoubleClicks});
  FCanvas->SetControl(this);
}

TKvRadioButton::~TKvRadioButton() = default;

void TKvRadioButton::CreateParams(TCreateParams& params) {
  TButtonControl::CreateParams(params);
  params.WinClassName = "BUTTON";
  // This style, unlike BS_AUTORADIOBUTTON, does not check itself on a click; the mark changes only
  // when SetChecked sends BM_SETCHECK.
  params.Style |= BS_RADIOBUTTON;
  // Right-to-left reading swaps the sides: there taRightJustify asks for BS_LEFTTEXT, which
  // otherwise belongs to taLeftJustify.
  const bool leftText = UseRightToLeftReading() ? FAlignment == taRightJustify : FAlignment == taLeftJustify;
  if (leftText) params.Style |= BS_LEFTTEXT;
}

void TKvRadioButton::CreateWnd() {
  TButtonControl::CreateWnd();
  // A new window starts unchecked, so the mark is restored from FChecked after every re-creation.
  Perform(BM_SETCHECK, FChecked ? BST_CHECKED : BST_UNCHECKED, 0);
}

void TKvRadioButton::SetAlignment(TLeftRight value) {
  if (value == FAlignment) return;
  FAlignment = value;
  RecreateWnd();
}

// In left-to-right layout the answer is taRightJustify whatever FAlignment holds; only
// right-to-left alignment looks at it, and mirrors it.
TAlignment TKvRadioButton::GetControlsAlignment() const {
  if (!UseRightToLeftAlignment()) return taRightJustify;
  return FAlignment == taRightJustify ? taLeftJustify : taRightJustify;
}

// Setting the present value does nothing, so clicking a checked button raises no second click.
// Unchecking stops before the sibling loop, which keeps the recursion one level deep and raises no
// event for the button that loses the mark. The siblings are cleared before Changed and Click, so
// a click handler already finds the old choice gone.
void TKvRadioButton::SetChecked(bool value) {
  if (value == FChecked) return;
  FChecked = value;
  // The tab stop follows the mark, so Tab lands on the chosen button of the group.
  SetTabStop(value);
  if (HandleAllocated()) Perform(BM_SETCHECK, value ? BST_CHECKED : BST_UNCHECKED, 0);
  if (!value) return;
  // Only the module's radio buttons of the same parent are unchecked.
  if (TWinControl* parent = Parent()) {
    for (Integer i = 0; i < parent->ControlCount(); ++i) {
      auto* sibling = dynamic_cast<TKvRadioButton*>(parent->Controls(i));
      if (sibling && sibling != this) sibling->SetChecked(false);
    }
  }
  Changed();
  if (!ClicksDisabled()) Click();
}

void TKvRadioButton::CNCommand(TMessage& m) {
  switch (HIWORD(m.WParam)) {
    case BN_CLICKED: SetChecked(true); break;
    case BN_DOUBLECLICKED: DblClick(); break;
    default: break;
  }
}

void TKvRadioButton::Dispatch(TMessage& m) {
  switch (m.Msg) {
    case CM_DIALOGCHAR:
      if (IsAccel(static_cast<Word>(m.WParam), Caption()) && CanFocus()) {
        SetFocus();
        m.Result = 1;
        return;
      }
      TButtonControl::Dispatch(m);
      return;
    case CM_CTL3DCHANGED:
      TButtonControl::Dispatch(m);
      // The window is built again only after the base class has handled the change.
      RecreateWnd();
      return;
    case WM_ENABLE:
      TButtonControl::Dispatch(m);
      Repaint();
      return;
    default: TButtonControl::Dispatch(m); return;
  }
}

// Sizes outside 1 to 80, zero and negative ones included, fall through to 44.
Integer TKvRadioButton::CircleWidth(Integer points) {
  if (points >= 1 && points <= 8) return 17;
  if (points >= 9 && points <= 15) return 19;
  if (points >= 16 && points <= 17) return 20;
  if (points >= 18 && points <= 23) return 21;
  if (points >= 24 && points <= 29) return 23;
  if (points >= 30 && points <= 35) return 25;
  if (points >= 36 && points <= 41) return 27;
  if (points >= 42 && points <= 43) return 29;
  if (points >= 44 && points <= 60) return 31;
  if (points >= 61 && points <= 80) return 39;
  return 44;
}

void TKvRadioButton::PaintOn(TCanvas* canvas) {
  // The platform's button first, then the caption drawn again right of the circle.
  KvPaintCheckLike(*this, canvas, true, FChecked ? cbChecked : cbUnchecked, FAlignment);
  TRect r = ClientRect();
  // At font size 12 the circle takes 19 pixels, so the caption starts at 19 and the fill below at
  // 15, wiping out the platform's own caption.
  r.Left += CircleWidth(Font()->Size());
  canvas->Brush()->SetStyle(bsSolid);
  canvas->Brush()->SetColor(Color());
  canvas->Pen()->SetColor(Color());
  canvas->FillRect(Rect(r.Left - 4, r.Top - 4, r.Right + 4, r.Bottom + 4));
  canvas->Font()->Assign(Font());
  canvas->Brush()->SetStyle(bsClear);
  canvas->DrawText(Caption(), r, DT_SINGLELINE | DT_VCENTER);
  // The fill above covers the platform's focus rectangle: the focused button frames its
  // caption again.
  if (Focused() && !Caption().empty()) {
    TRect fr = r;
    // DT_CALCRECT draws nothing; it shrinks fr to the text's size but does not centre it, so the
    // lines below do. With a client height of 17 and text 13 high, the frame runs from 1 to 16,
    // one pixel beyond the text above and below.
    canvas->DrawText(Caption(), fr, DT_SINGLELINE | DT_CALCRECT);
    const Integer h = fr.Height();
    fr.Top = r.Top + (r.Height() - h) / 2 - 1;
    fr.Bottom = fr.Top + h + 2;
    fr.Left -= 1;
    // A caption wider than the control would push the frame outside, so its right side stops at
    // the client edge.
    fr.Right = std::min(fr.Right + 1, r.Right);
    canvas->DrawFocusRect(fr);
  }
}
