// Speed buttons and bitmap buttons.
#include "platform/ui/buttons.h"

#include <algorithm>

#include "platform/ui/forms.h"
#include "platform/ui/publish.h"

// Paints and drives two kinds of button that share one routine for placing a glyph and a caption.
// Glyph setters derive the image count from the picture, and the paint methods turn the button's
// state into an index into that strip. A speed button keeps its own state through mouse down, move
// and up, and grouped buttons stay exclusive by a message broadcast through their common parent. A
// bit button leaves pressing to its base class and adds stock kinds, which preset its properties
// and supply a fallback glyph.
TNumGlyphs KvGlyphCount(const TBitmap* glyph) {
  // The height is tested before the modulo, so an empty picture never divides by zero. A 40 by 16
  // picture is no row of squares and counts as one image.
  if (!glyph || glyph->Height() <= 0 || glyph->Width() % glyph->Height() != 0) return 1;
  const Integer count = glyph->Width() / glyph->Height();
  // A 64 by 16 strip gives 4. An 80 by 16 strip gives 5, which is out of range, so the whole
  // picture is taken as one image.
  return count >= 1 && count <= 4 ? count : 1;
}

void DrawButtonGlyphAndCaption(TCanvas* c, const TRect& rect, TBitmap* glyph, Integer numGlyphs, Integer index,
                               const AnsiString& caption, TButtonLayout layout, Integer margin, Integer spacing,
                               bool enabled) {
  // Keeps the divisor below at one or more, whatever the caller passes.
  numGlyphs = std::clamp(numGlyphs, 1, 4);
  const bool hasGlyph = glyph && !glyph->Empty();
  const Integer gw = hasGlyph ? glyph->Width() / numGlyphs : 0;
  const Integer gh = hasGlyph ? glyph->Height() : 0;
  TRect tr = Rect(0, 0, rect.Width(), 0);
  // DT_CALCRECT only measures: it sizes tr to the caption in the canvas's current font, so the
  // caller must set the font first.
  if (!caption.empty()) c->DrawText(caption, tr, DT_CALCRECT | DT_SINGLELINE);
  const Integer tw = caption.empty() ? 0 : tr.Width(), th = caption.empty() ? 0 : tr.Height();
  const Integer gap = (hasGlyph && !caption.empty()) ? spacing : 0;
  const bool horizontal = layout == blGlyphLeft || layout == blGlyphRight;
  const Integer total = horizontal ? gw + gap + tw : gh + gap + th;
  const Integer room = horizontal ? rect.Width() : rect.Height();
  // A negative margin centres the pair; otherwise the margin is the distance from the left or top
  // edge, for the right and bottom layouts too. With a room of 100, a 16 pixel glyph, a gap of 4
  // and a 40 pixel caption, total is 60 and start is 20. blGlyphLeft then puts the glyph at 20 and
  // the caption at 40; blGlyphRight puts the caption at 20 and the glyph at 64. If the pair is
  // larger than the room, start is negative.
  Integer start = margin < 0 ? (room - total) / 2 : margin;
  TPoint gp, tp;
  if (horizontal) {
    Integer gx = layout == blGlyphLeft ? start : start + tw + gap;
    Integer tx = layout == blGlyphLeft ? start + gw + gap : start;
    gp = {rect.Left + gx, rect.Top + (rect.Height() - gh) / 2};
    tp = {rect.Left + tx, rect.Top + (rect.Height() - th) / 2};
  } else {
    Integer gy = layout == blGlyphTop ? start : start + th + gap;
    Integer ty = layout == blGlyphTop ? start + gh + gap : start;
    gp = {rect.Left + (rect.Width() - gw) / 2, rect.Top + gy};
    tp = {rect.Left + (rect.Width() - tw) / 2, rect.Top + ty};
  }
  if (hasGlyph) {
    Integer i = std::clamp(index, 0, numGlyphs - 1);
    // The chosen image is copied into a bitmap of its own, so that transparency applies to that
    // image alone and the source strip is left unchanged.
    TBitmap part(gw, gh);
    part.Canvas()->SetRecording(false);
    part.Canvas()->CopyRect(Rect(0, 0, gw, gh), glyph->Canvas(), Rect(i * gw, 0, (i + 1) * gw, gh));
    part.SetTransparent(true);
    c->Draw(gp.X, gp.Y, &part);
  }
  if (!caption.empty()) {
    if (!enabled) c->Font()->SetColor(clGrayText);
    c->Brush()->SetStyle(bsClear);
    TRect r = Rect(tp.X, tp.Y, tp.X + tw, tp.Y + th);
    c->DrawText(caption, r, DT_SINGLELINE);
  }
}

// ---------------------------------------------------------------------------------------
// TSpeedButton

TSpeedButton::TSpeedButton(TComponent* AOwner) : TGraphicControl(AOwner), FGlyph(std::make_unique<TBitmap>()) {
  SetBounds(0, 0, 23, 22);
  // The mouse has to stay captured while the button is held, because MouseMove and MouseUp must
  // also see positions outside the button.
  SetControlStyle({csCaptureMouse, csDoubleClicks});
  SetParentFont(true);
}

TSpeedButton::~TSpeedButton() = default;

void TSpeedButton::SetGlyph(TBitmap* v) {
  if (v) {
    FGlyph->Assign(v);
    // An empty picture says nothing about a count, so the previous NumGlyphs stays.
    if (!FGlyph->Empty()) FNumGlyphs = KvGlyphCount(v);
  } else {
    // Null clears the glyph by putting an empty bitmap in its place. FGlyph is thus never null,
    // and Glyph() can be used without a test.
    FGlyph = std::make_unique<TBitmap>();
  }
  Invalidate();
}

void TSpeedButton::SetNumGlyphs(TNumGlyphs v) {
  FNumGlyphs = std::clamp(v, 1, 4);
  Invalidate();
}

void TSpeedButton::SetAllowAllUp(bool v) {
  if (FAllowAllUp == v) return;
  FAllowAllUp = v;
  // The broadcast hands the new value to the other buttons of the group, which copy it from the
  // sender.
  UpdateExclusive();
}

void TSpeedButton::SetGroupIndex(Integer v) {
  if (FGroupIndex == v) return;
  FGroupIndex = v;
  UpdateExclusive();
}

// Refuses two changes silently: a button outside a group cannot be down, and a down button cannot
// be raised while AllowAllUp is false, since that would leave its group with none down.
void TSpeedButton::SetDown(bool v) {
  if (FGroupIndex == 0) v = false;
  if (v == FDown) return;
  if (FDown && !FAllowAllUp) return;
  FDown = v;
  if (v) {
    // Coming from bsDown the repaint is left to MouseUp, which invalidates after this call.
    if (FState == bsUp) Invalidate();
    FState = bsExclusive;
  } else {
    FState = bsUp;
    Invalidate();
  }
  if (v) UpdateExclusive();
}

// Tells the parent's controls that this button's group state changed. Without a group or a parent
// there is nobody to tell.
void TSpeedButton::UpdateExclusive() {
  if (FGroupIndex == 0 || !Parent()) return;
  TMessage m{CM_BUTTONPRESSED, static_cast<WPARAM>(FGroupIndex), reinterpret_cast<LPARAM>(this), 0};
  Parent()->Broadcast(m);
}

void TSpeedButton::Dispatch(TMessage& m) {
  switch (m.Msg) {
    case CM_BUTTONPRESSED: {
      auto* sender = reinterpret_cast<TSpeedButton*>(m.LParam);
      // The sender gets its own broadcast too and must skip it, or it would raise itself.
      if (static_cast<Integer>(m.WParam) == FGroupIndex && sender != this) {
        if (sender->Down() && FDown) {
          // The fields are set directly because SetDown would refuse to raise this button while
          // AllowAllUp is false. It also avoids a second broadcast.
          FDown = false;
          FState = bsUp;
          Invalidate();
        }
        FAllowAllUp = sender->AllowAllUp();
      }
      return;
    }
    case CM_MOUSEENTER:
      FMouseInControl = true;
      if (FFlat) Invalidate();
      TGraphicControl::Dispatch(m);
      return;
    case CM_MOUSELEAVE:
      FMouseInControl = false;
      if (FFlat) Invalidate();
      TGraphicControl::Dispatch(m);
      return;
    case CM_DIALOGCHAR:
      // The accelerator runs Click only; Down and the drawn state are not touched. Result 1
      // reports the key as handled, and the base class does not see it.
      if (IsAccel(static_cast<Word>(m.WParam), Caption()) && Enabled() && Visible() && Parent() &&
          Parent()->IsShowing()) {
        Click();
        m.Result = 1;
        return;
      }
      TGraphicControl::Dispatch(m);
      return;
    default: TGraphicControl::Dispatch(m); return;
  }
}

void TSpeedButton::MouseDown(TMouseButton button, TShiftState shift, Integer x, Integer y) {
  TGraphicControl::MouseDown(button, shift, x, y);
  if (button == mbLeft && Enabled()) {
    // A button already down keeps its bsExclusive look when pressed again, but the drag still
    // starts so that the release can toggle it.
    if (!FDown) {
      FState = bsDown;
      Invalidate();
    }
    FDragging = true;
  }
}

void TSpeedButton::MouseMove(TShiftState shift, Integer x, Integer y) {
  TGraphicControl::MouseMove(shift, x, y);
  if (!FDragging) return;
  // While dragging, the look follows the pointer: an up button is drawn pressed inside its bounds
  // and raised outside, whereas a down button looks the same in both places.
  TButtonState s = FDown ? bsExclusive : bsUp;
  if (ClientRect().Contains({x, y})) s = FDown ? bsExclusive : bsDown;
  if (s != FState) {
    FState = s;
    Invalidate();
  }
}

void TSpeedButton::MouseUp(TMouseButton button, TShiftState shift, Integer x, Integer y) {
  TGraphicControl::MouseUp(button, shift, x, y);
  if (!FDragging) return;
  FDragging = false;
  const bool inside = ClientRect().Contains({x, y});
  // Ungrouped buttons spring back before Click runs, so a click handler sees State as bsUp.
  if (FGroupIndex == 0) {
    FState = bsUp;
    Invalidate();
    if (inside) Click();
    return;
  }
  if (inside) {
    // SetDown may refuse the toggle, so the state is then taken from FDown rather than assumed.
    // Click comes last, so its handler reads the final Down value.
    SetDown(!FDown);
    FState = FDown ? bsExclusive : bsUp;
    Invalidate();
    Click();
  } else {
    FState = FDown ? bsExclusive : bsUp;
    Invalidate();
  }
}

void TSpeedButton::Click() { TGraphicControl::Click(); }

void TSpeedButton::Paint() {
  TCanvas* c = Canvas();
  TRect r = ClientRect();
  const bool sunken = FState == bsDown || FState == bsExclusive || FDown;
  // Only a flat, transparent button skips the fill, letting what lies behind it show through.
  if (!FFlat || !FTransparent) {
    c->Brush()->SetStyle(bsSolid);
    c->Brush()->SetColor(sunken && FState == bsExclusive ? cl3DLight : clBtnFace);
    c->FillRect(r);
  }
  // A flat button also gets a raised frame while the mouse is over it, which is why entering and
  // leaving invalidate it.
  if (!FFlat || sunken || FMouseInControl) {
    if (sunken) Frame3D(c, r, clBtnShadow, clBtnHighlight, 1);
    else Frame3D(c, r, clBtnHighlight, clBtnShadow, 1);
  }
  // Assigned anew on each paint, which also replaces the grey that drawing a disabled caption
  // leaves on the canvas font.
  c->Font()->Assign(Font());
  // Disabled wins over any pressed state. A strip lacking the wanted image falls back to the
  // first: a down button with NumGlyphs 2 wants index 3 and draws 0.
  Integer index = !Enabled() ? 1 : (FState == bsDown ? 2 : (FState == bsExclusive ? 3 : 0));
  if (index >= FNumGlyphs) index = 0;
  TRect inner = r;
  if (sunken) OffsetRect(inner, 1, 1);
  DrawButtonGlyphAndCaption(c, inner, FGlyph.get(), FNumGlyphs, index, Caption(), FLayout, FMargin, FSpacing,
                            Enabled());
}

KV_IMPLEMENT_CLASS(TSpeedButton) {
  PublishStd(r, KvStd::Action);
  r.Prop("AllowAllUp", &TSpeedButton::AllowAllUp, &TSpeedButton::SetAllowAllUp).Default(false);
  PublishStd(r, KvStd::Anchors, KvStd::BiDiMode, KvStd::Constraints);
  // GroupIndex must be applied before Down, since SetDown turns true into false while the group is
  // 0.
  r.Prop("GroupIndex", &TSpeedButton::GroupIndex, &TSpeedButton::SetGroupIndex).Default(0);
  r.Prop("Down", &TSpeedButton::Down, &TSpeedButton::SetDown).Default(false);
  PublishStd(r, KvStd::Caption, KvStd::Enabled);
  r.Prop("Flat", &TSpeedButton::Flat, &TSpeedButton::SetFlat).Default(false);
  PublishStd(r, KvStd::Font);
  r.Prop("Glyph", &TSpeedButton::Glyph, &TSpeedButton::SetGlyph);
  r.Prop("Layout", &TSpeedButton::Layout, &TSpeedButton::SetLayout).Default(blGlyphLeft);
  r.Prop("Margin", &TSpeedButton::Margin, &TSpeedButton::SetMargin).Default(-1);
  r.Prop("NumGlyphs", &TSpeedButton::NumGlyphs, &TSpeedButton::SetNumGlyphs).TypeName("TNumGlyphs").Default(1);
  PublishStd(r, KvStd::ParentFont, KvStd::ParentShowHint, KvStd::ParentBiDiMode, KvStd::PopupMenu, KvStd::ShowHint);
  r.Prop("Spacing", &TSpeedButton::Spacing, &TSpeedButton::SetSpacing).Default(4);
  r.Prop("Transparent", &TSpeedButton::Transparent, &TSpeedButton::SetTransparent).Default(true);
  PublishStd(r, KvStd::Visible, KvStd::OnClick, KvStd::OnDblClick, KvStd::OnMouseDown, KvStd::OnMouseMove, KvStd::OnMouseUp);
}

// ---------------------------------------------------------------------------------------
// TBitBtn

namespace {
struct TKindInfo {
  const char* Caption;
  TModalResult Result;
  bool Default;
  bool Cancel;
};
// Indexed directly by TBitBtnKind, so the rows must keep the order of that enum, from bkCustom to
// bkAll.
const TKindInfo kKinds[] = {
    {"", mrNone, false, false},        {"OK", mrOk, true, false},      {"Cancel", mrCancel, false, true},
    {"&Help", mrNone, false, false},   {"&Yes", mrYes, true, false},   {"&No", mrNo, false, true},
    {"&Close", mrNone, false, false},  {"Abort", mrAbort, false, true}, {"&Retry", mrRetry, false, false},
    {"&Ignore", mrIgnore, false, false}, {"&All", mrAll, false, false},
};
}  // namespace

TBitBtn::TBitBtn(TComponent* AOwner) : TButton(AOwner), FGlyph(std::make_unique<TBitmap>()) {}
TBitBtn::~TBitBtn() = default;

void TBitBtn::SetKind(TBitBtnKind v) {
  if (v == FKind) return;
  FKind = v;
  // The kind is stored in either case, but its presets are skipped while a form is being read, so
  // they do not overwrite stored properties such as an edited caption. Switching to bkCustom keeps
  // the current values.
  if (v == bkCustom || ComponentState().Contains(csReading)) return;
  const TKindInfo& k = kKinds[v];
  SetDefault(k.Default);
  SetCancel(k.Cancel);
  SetModalResult(k.Result);
  SetCaption(k.Caption);
}

void TBitBtn::SetGlyph(TBitmap* v) {
  if (v) {
    FGlyph->Assign(v);
    if (!FGlyph->Empty()) FNumGlyphs = KvGlyphCount(v);
  } else {
    FGlyph = std::make_unique<TBitmap>();
  }
  Invalidate();
}

void TBitBtn::SetNumGlyphs(TNumGlyphs v) {
  FNumGlyphs = std::clamp(v, 1, 4);
  Invalidate();
}

void TBitBtn::Click() {
  if (FKind == bkClose) {
    // Closing the form replaces the inherited click. A bkClose button with no parent form falls
    // through and acts as an ordinary button.
    if (TCustomForm* form = GetParentForm(this)) {
      form->Close();
      return;
    }
  }
  TButton::Click();
}

void TBitBtn::PaintOn(TCanvas* c) {
  // The button face of TButton, then glyph and caption placed by Layout.
  TRect r;
  PaintFace(c, r);
  // A stock kind without a glyph of its own shows the kind's (normal and disabled images).
  TBitmap* glyph = FGlyph.get();
  Integer count = FNumGlyphs;
  if (glyph->Empty() && FKind != bkCustom) {
    // The stock strip is cached and shared by the buttons of a kind, so it must only be read here,
    // although the const is cast away.
    glyph = const_cast<TBitmap*>(KvStockGlyph(FKind));
    count = 2;
  }
  Integer index = !Enabled() ? 1 : (Pressed() ? 2 : 0);
  // Stock strips have no pressed image: index 2 is not below a count of 2, so a pressed stock
  // button draws image 0.
  if (index >= count) index = 0;
  DrawButtonGlyphAndCaption(c, r, glyph, count, index, Caption(), FLayout, FMargin, FSpacing, Enabled());
  if (Focused()) {
    TRect fr = r;
    InflateRect(fr, -3, -3);
    c->DrawFocusRect(fr);
  }
}

KV_IMPLEMENT_CLASS(TBitBtn) {
  PublishStd(r, KvStd::Action, KvStd::Anchors, KvStd::BiDiMode);
  r.Prop("Cancel", &TBitBtn::Cancel, &TBitBtn::SetCancel).Default(false);
  PublishStd(r, KvStd::Caption, KvStd::Constraints);
  r.Prop("Default", &TBitBtn::Default, &TBitBtn::SetDefault).Default(false);
  PublishStd(r, KvStd::Enabled, KvStd::Font);
  r.Prop("Glyph", &TBitBtn::Glyph, &TBitBtn::SetGlyph);
  r.Prop("Kind", &TBitBtn::Kind, &TBitBtn::SetKind).Default(bkCustom);
  r.Prop("Layout", &TBitBtn::Layout, &TBitBtn::SetLayout).Default(blGlyphLeft);
  r.Prop("Margin", &TBitBtn::Margin, &TBitBtn::SetMargin).Default(-1);
  r.Prop("ModalResult", &TBitBtn::ModalResult, &TBitBtn::SetModalResult).TypeName("TModalResult").Default(0);
  r.Prop("NumGlyphs", &TBitBtn::NumGlyphs, &TBitBtn::SetNumGlyphs).TypeName("TNumGlyphs").Default(1);
  PublishStd(r, KvStd::ParentBiDiMode, KvStd::ParentFont, KvStd::ParentShowHint, KvStd::PopupMenu, KvStd::ShowHint);
  r.Prop("Spacing", &TBitBtn::Spacing, &TBitBtn::SetSpacing).Default(4);
  r.Prop("Style", &TBitBtn::Style, &TBitBtn::SetStyle).Default(bsAutoDetect);
  PublishStd(r, KvStd::TabOrder, KvStd::TabStop, KvStd::Visible, KvStd::OnClick, KvStd::OnContextPopup, KvStd::OnEnter, KvStd::OnExit, KvStd::OnKeyDown,
                 KvStd::OnKeyPress, KvStd::OnKeyUp, KvStd::OnMouseDown, KvStd::OnMouseMove, KvStd::OnMouseUp);
}
