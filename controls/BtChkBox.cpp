// BtChkBox: the glyph check box.
#include "controls/BtChkBox.h"

#include <algorithm>

#include "platform/classes/resources.h"
#include "platform/ui/publish.h"

namespace {

// Publishes, switches and paints a check box that draws itself from three glyph strips. Mouse
// clicks and the space bar arrive at Click, a dialog accelerator at Toggle; both end in SetState,
// which stores FState and asks for a repaint. Paint reads FState, picks the matching bitmap and
// image count, and draws background, caption, focus frame and picture in that order. SetGlyph
// fills a strip from a caller's bitmap or the resource and derives its image count, which is held
// at 1 or 2 because Paint divides by it.
void LoadDefaultGlyph(TBitmap* bitmap, const char* resource) {
  bitmap->LoadFromResourceName(FindClassHInstance(TBitCheckBox::StaticClass()), resource);
}

}  // namespace

KV_IMPLEMENT_CLASS(TBitCheckBox) {
  r.Prop("Alignment", &TBitCheckBox::Alignment, &TBitCheckBox::SetAlignment).TypeName("TLeftRight").Default(taRightJustify);
  r.Prop("AllowGrayed", &TBitCheckBox::AllowGrayed, &TBitCheckBox::SetAllowGrayed).Default(false);
  PublishStd(r, KvStd::Caption);
  // Checked and State are two views of FState. A grayed box reports Checked as false, its default,
  // so only State can carry the third value.
  r.Prop("Checked", &TBitCheckBox::Checked, &TBitCheckBox::SetChecked).Default(false);
  r.Prop("CheckedGlyph", &TBitCheckBox::CheckedGlyph, &TBitCheckBox::SetCheckedGlyph).Stored(false);
  r.Prop("CheckedNumGlyphs", &TBitCheckBox::CheckedNumGlyphs, &TBitCheckBox::SetCheckedNumGlyphs).Default(1);
  PublishStd(r, KvStd::Color, KvStd::Ctl3D, KvStd::DragCursor, KvStd::DragMode, KvStd::Enabled, KvStd::Font);
  r.Prop("GrayedGlyph", &TBitCheckBox::GrayedGlyph, &TBitCheckBox::SetGrayedGlyph).Stored(false);
  r.Prop("GrayedNumGlyphs", &TBitCheckBox::GrayedNumGlyphs, &TBitCheckBox::SetGrayedNumGlyphs).Default(1);
  PublishStd(r, KvStd::ParentColor, KvStd::ParentCtl3D, KvStd::ParentFont, KvStd::ParentShowHint, KvStd::PopupMenu, KvStd::ShowHint);
  r.Prop("State", &TBitCheckBox::State, &TBitCheckBox::SetState).Default(cbUnchecked);
  PublishStd(r, KvStd::TabOrder, KvStd::TabStop);
  r.Prop("UncheckedGlyph", &TBitCheckBox::UncheckedGlyph, &TBitCheckBox::SetUncheckedGlyph).Stored(false);
  r.Prop("UncheckedNumGlyphs", &TBitCheckBox::UncheckedNumGlyphs, &TBitCheckBox::SetUncheckedNumGlyphs).Default(1);
  PublishStd(r, KvStd::Visible, KvStd::OnClick, KvStd::OnDragDrop, KvStd::OnDragOver, KvStd::OnEndDrag, KvStd::OnEnter, KvStd::OnExit, KvStd::OnKeyDown, KvStd::OnKeyPress, KvStd::OnKeyUp, KvStd::OnMouseDown, KvStd::OnMouseMove, KvStd::OnMouseUp, KvStd::OnStartDrag);
}

TBitCheckBox::TBitCheckBox(TComponent* AOwner)
    : TCustomControl(AOwner),
      FCheckedGlyph(std::make_unique<TBitmap>()),
      FUncheckedGlyph(std::make_unique<TBitmap>()),
      FGrayedGlyph(std::make_unique<TBitmap>()) {
  SetControlStyle({csClickEvents, csSetCaption});
  SetBounds(Left(), Top(), 97, 17);
  SetParentCtl3D(true);
  SetTabStop(true);
  LoadDefaultGlyph(FCheckedGlyph.get(), "CHECKED");
  LoadDefaultGlyph(FUncheckedGlyph.get(), "UNCHECKED");
  LoadDefaultGlyph(FGrayedGlyph.get(), "GRAYED");
}

TBitCheckBox::~TBitCheckBox() = default;

void TBitCheckBox::SetAlignment(TLeftRight value) {
  if (value == FAlignment) return;
  FAlignment = value;
  Invalidate();
}

void TBitCheckBox::SetState(TCheckBoxState value) {
  if (value == FState) return;
  FState = value;
  Invalidate();
}

// Assign copies the picture, so the caller keeps value; null brings the default resource back. A
// 26x13 picture gives 2 images, 39x13 gives 3 and is clamped to 2, and 20x13 is no whole strip, so
// numGlyphs stays.
void TBitCheckBox::SetGlyph(std::unique_ptr<TBitmap>& glyph, Integer& numGlyphs, TBitmap* value,
                            const char* resource) {
  if (value) glyph->Assign(value);
  else LoadDefaultGlyph(glyph.get(), resource);
  // A strip of square images tells its image count; an empty picture leaves it as it is.
  if (glyph->Height() > 0 && glyph->Width() % glyph->Height() == 0)
    numGlyphs = std::clamp(glyph->Width() / glyph->Height(), 1, 2);
  Invalidate();
}

void TBitCheckBox::SetCheckedGlyph(TBitmap* value) { SetGlyph(FCheckedGlyph, FCheckedNumGlyphs, value, "CHECKED"); }
void TBitCheckBox::SetUncheckedGlyph(TBitmap* value) {
  SetGlyph(FUncheckedGlyph, FUncheckedNumGlyphs, value, "UNCHECKED");
}
void TBitCheckBox::SetGrayedGlyph(TBitmap* value) { SetGlyph(FGrayedGlyph, FGrayedNumGlyphs, value, "GRAYED"); }

// Held to 1 or 2: a value of 0 becomes 1, which keeps the division in Paint valid, and 5 becomes
// 2.
void TBitCheckBox::SetCheckedNumGlyphs(Integer value) {
  FCheckedNumGlyphs = std::clamp(value, 1, 2);
  Invalidate();
}
void TBitCheckBox::SetGrayedNumGlyphs(Integer value) {
  FGrayedNumGlyphs = std::clamp(value, 1, 2);
  Invalidate();
}
void TBitCheckBox::SetUncheckedNumGlyphs(Integer value) {
  FUncheckedNumGlyphs = std::clamp(value, 1, 2);
  Invalidate();
}

// With AllowGrayed an unticked box needs three toggles to come round, otherwise two. A grayed
// state set by code leads to ticked even when AllowGrayed is off.
void TBitCheckBox::Toggle() {
  switch (FState) {
    case cbUnchecked: SetState(FAllowGrayed ? cbGrayed : cbChecked); break;
    case cbChecked: SetState(cbUnchecked); break;
    case cbGrayed: SetState(cbChecked); break;
  }
}

void TBitCheckBox::Click() {
  Toggle();
  TCustomControl::Click();
  if (CanFocus()) SetFocus();
}

void TBitCheckBox::KeyPress(char& key) {
  // The base class runs first and gets key by reference, so a key it changes is no longer taken
  // for a space.
  TCustomControl::KeyPress(key);
  if (key == ' ') Click();
}

void TBitCheckBox::Dispatch(TMessage& m) {
  switch (m.Msg) {
    case CM_DIALOGCHAR:
      if (IsAccel(static_cast<Word>(m.WParam), Caption()) && Enabled() && CanFocus()) {
        SetFocus();
        // SetFocus can run handlers that move the focus on, so the box toggles only if it really
        // holds it. The result 1 reports the character as used.
        if (Focused()) Toggle();
        m.Result = 1;
        return;
      }
      TCustomControl::Dispatch(m);
      return;
    case CM_FONTCHANGED:
    case CM_CTL3DCHANGED:
    case CM_ENABLEDCHANGED:
    case CM_SYSCOLORCHANGE:
    case CM_TEXTCHANGED:
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
      // The base class handles the message first, so that the repaint sees the new state.
      TCustomControl::Dispatch(m);
      Invalidate();
      return;
    default: TCustomControl::Dispatch(m); return;
  }
}

void TBitCheckBox::Paint() {
  TCanvas* c = Canvas();
  const TRect client = ClientRect();
  c->Font()->Assign(Font());
  c->Brush()->SetStyle(bsSolid);
  c->Brush()->SetColor(Color());
  c->FillRect(client);
  c->Brush()->SetStyle(bsClear);

  TBitmap* glyph = FUncheckedGlyph.get();
  Integer count = FUncheckedNumGlyphs;
  if (FState == cbChecked) {
    glyph = FCheckedGlyph.get();
    count = FCheckedNumGlyphs;
  } else if (FState == cbGrayed) {
    glyph = FGrayedGlyph.get();
    count = FGrayedNumGlyphs;
  }
  const Integer gw = glyph->Width() / count;

  // The caption's rectangle, beside the picture.
  const AnsiString caption = Caption();
  const Integer th = c->TextHeight(caption);
  TRect t;
  t.Left = FAlignment == taRightJustify ? gw + 4 : 1;
  t.Right = t.Left + c->TextWidth(caption);
  // TextWidth counts the accelerator mark, which DrawText turns into an underline, so its width is
  // taken off again.
  if (caption.find('&') != AnsiString::npos) t.Right -= c->TextWidth("&");
  // With a client height of 17 and a text height of 13, Top is 0 and Bottom is 16.
  t.Top = (client.Height() - th) / 2 - 2;
  t.Bottom = t.Top + th + 3;
  IntersectRect(t, t, client);

  const unsigned flags = DT_SINGLELINE | DT_VCENTER;
  const TColor fontColor = c->Font()->Color();
  if (Enabled()) {
    c->DrawText(caption, t, flags);
  } else {
    if (Ctl3D()) {
      // The light copy goes down first, one pixel right and down, and the gray text over it gives
      // the engraved look; in the other order the light copy would cover the gray.
      TRect shifted = t;
      OffsetRect(shifted, 1, 1);
      c->Font()->SetColor(clBtnHighlight);
      c->DrawText(caption, shifted, flags);
    }
    c->Font()->SetColor(clGrayText);
    c->DrawText(caption, t, flags);
  }
  c->Font()->SetColor(fontColor);
  // BrushCopy replaces the glyph's transparent colour with the brush colour, so the brush must be
  // solid and in the control's colour again before the picture is drawn.
  c->Brush()->SetColor(Color());
  c->Brush()->SetStyle(bsSolid);

  if (Focused()) {
    TRect f = t;
    if (f.Left > 0) --f.Left;
    if (f.Top > 0) --f.Top;
    ++f.Right;
    if (f.Bottom < Height()) ++f.Bottom;
    c->DrawFocusRect(f);
  }

  // The picture: the second image of a two-image strip while disabled.
  if (gw <= 0 || glyph->Height() <= 0) return;
  const Integer x = FAlignment == taRightJustify ? 0 : client.Width() - gw;
  const Integer y = (client.Height() - glyph->Height()) / 2;
  const Integer image = (!Enabled() && count == 2) ? 1 : 0;
  c->BrushCopy(Rect(x, y, x + gw, y + glyph->Height()), glyph, Rect(image * gw, 0, (image + 1) * gw, glyph->Height()),
               glyph->TransparentColor());
}
