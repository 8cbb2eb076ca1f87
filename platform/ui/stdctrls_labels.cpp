// Labels and group boxes: the captions and frames that take no input. A label is a graphic
// control (no window); a group box paints itself.
#include "platform/ui/forms.h"
#include "platform/ui/publish.h"
#include "platform/ui/stdctrls.h"

// ---------------------------------------------------------------------------------------
// TCustomLabel

KV_IMPLEMENT_CLASS(TCustomLabel) {}

TCustomLabel::TCustomLabel(TComponent* AOwner) : TGraphicControl(AOwner) {
  SetControlStyle(ControlStyle() + TControlStyle{csReplicatable});
  SetBounds(0, 0, 65, 17);
}

TCustomLabel::~TCustomLabel() = default;

// Alignment moves the text inside the label but not its measured size, because AdjustBounds masks
// the alignment flags out. A repaint is therefore enough.
void TCustomLabel::SetAlignment(TAlignment v) {
  if (KvChange(FAlignment, v)) Invalidate();
}

// Switching it on fits the label at once. Switching it off makes AdjustBounds return early, so the
// label keeps its last size.
void TCustomLabel::SetAutoSize(bool v) {
  if (!KvChange(FAutoSize, v)) return;
  AdjustBounds();
}

void TCustomLabel::SetFocusControl(TWinControl* v) { FFocusControl = v; }

void TCustomLabel::SetLayout(TTextLayout v) {
  if (!KvChange(FLayout, v)) return;
  Invalidate();
}

// With accelerators on, an ampersand is a prefix that is not drawn; with them off it takes up
// width like other characters. The label is therefore measured again. The explicit Invalidate
// covers the case where AutoSize is off and the bounds stay as they were.
void TCustomLabel::SetShowAccelChar(bool v) {
  if (!KvChange(FShowAccelChar, v)) return;
  AdjustBounds();
  Invalidate();
}

void TCustomLabel::SetTransparent(bool v) {
  if (!KvChange(FTransparent, v)) return;
  Invalidate();
}

void TCustomLabel::SetWordWrap(bool v) {
  if (!KvChange(FWordWrap, v)) return;
  AdjustBounds();
  Invalidate();
}

// AdjustBounds does nothing while csLoading is set, so the inherited Loaded runs first and the fit
// is made here with the loaded caption, font and flags.
void TCustomLabel::Loaded() {
  TGraphicControl::Loaded();
  AdjustBounds();
}

// Measuring and painting both start from these flags, so a new text option belongs here or the
// fitted size stops matching what is drawn. Left alignment adds no bit: a centred, wrapping label
// without accelerators gets DT_WORDBREAK, DT_CENTER and DT_NOPREFIX.
unsigned TCustomLabel::TextFlags() const {
  unsigned flags = FWordWrap ? DT_WORDBREAK : 0;
  if (FAlignment == taRightJustify) flags |= DT_RIGHT;
  else if (FAlignment == taCenter) flags |= DT_CENTER;
  if (!FShowAccelChar) flags |= DT_NOPREFIX;
  return flags;
}

void TCustomLabel::AdjustBounds() {
  if (!FAutoSize || ComponentState().Contains(csReading) || ComponentState().Contains(csLoading)) return;
  AnsiString text = Caption();
  // An empty caption, or a lone ampersand taken as a prefix, has nothing to measure. The added
  // space keeps the label one line high instead of letting it collapse.
  if (text.empty() || (FShowAccelChar && text == "&")) text += ' ';
  TCanvas measure;
  measure.SetRecording(false);
  measure.Font()->Assign(Font());
  // A wrapping label keeps its width and adapts only its height. Otherwise 0x7FFF serves as a
  // width limit, which DT_CALCRECT narrows to the text.
  TRect r = Rect(0, 0, FWordWrap ? Width() : 0x7FFF, 0);
  measure.DrawText(text, r, (TextFlags() & ~(DT_RIGHT | DT_CENTER)) | DT_CALCRECT);
  Integer w = FWordWrap ? Width() : r.Width();
  Integer h = r.Height();
  Integer x = Left();
  // A right-aligned label keeps its right edge.
  if (FAlignment == taRightJustify && !FWordWrap) x = Left() + Width() - w;
  // For example, a right-aligned label at Left 100 and 65 wide whose text now needs 40 moves to
  // 125, so its right edge stays at 165.
  SetBounds(x, Top(), w, h);
}

void TCustomLabel::Paint() {
  TCanvas* c = Canvas();
  c->Font()->Assign(Font());
  if (!FTransparent) {
    c->Brush()->SetStyle(bsSolid);
    c->Brush()->SetColor(Color());
    c->FillRect(ClientRect());
  }
  c->Brush()->SetStyle(bsClear);
  TRect r = ClientRect();
  unsigned flags = TextFlags();
  // The text is measured with the flags it is drawn with, into a copy, so that r keeps the full
  // width for alignment. In a label 50 high with text 17 high, the spare 33 pixels push the text
  // down by 16 when centred and by 33 at the bottom.
  if (FLayout != tlTop) {
    TRect calc = r;
    c->DrawText(Caption(), calc, flags | DT_CALCRECT);
    Integer offset = r.Height() - calc.Height();
    if (FLayout == tlCenter) offset /= 2;
    r.Top += offset;
  }
  // The grey goes to the canvas font, not to the label's own; the Assign at the start of the next
  // paint restores the colour.
  if (!Enabled()) c->Font()->SetColor(clGrayText);
  c->DrawText(Caption(), r, flags);
}

void TCustomLabel::Dispatch(TMessage& m) {
  switch (m.Msg) {
    case CM_TEXTCHANGED:
    case CM_FONTCHANGED:
      // The inherited handling goes first, so that the new size is worked out after the control
      // has dealt with the changed text or font.
      TGraphicControl::Dispatch(m);
      AdjustBounds();
      return;
    case CM_DIALOGCHAR:
      // The label claims its accelerator on behalf of the linked control. The character counts as
      // handled even when that control cannot take the focus; without a linked control it goes on
      // to the inherited handling.
      if (FFocusControl && Enabled() && FShowAccelChar && IsAccel(static_cast<Word>(m.WParam), Caption())) {
        if (FFocusControl->CanFocus()) FFocusControl->SetFocus();
        m.Result = 1;
        return;
      }
      TGraphicControl::Dispatch(m);
      return;
    default: TGraphicControl::Dispatch(m); return;
  }
}

KV_IMPLEMENT_CLASS(TLabel) {
  PublishStd(r, KvStd::Align);
  r.Prop("Alignment", &TLabel::Alignment, &TLabel::SetAlignment).Default(taLeftJustify);
  PublishStd(r, KvStd::Anchors);
  r.Prop("AutoSize", &TLabel::AutoSize, &TLabel::SetAutoSize).Default(true);
  PublishStd(r, KvStd::BiDiMode, KvStd::Caption, KvStd::Color, KvStd::Constraints, KvStd::DragCursor, KvStd::DragKind, KvStd::DragMode, KvStd::Enabled);
  r.Prop("FocusControl", &TLabel::FocusControl, &TLabel::SetFocusControl);
  PublishStd(r, KvStd::Font, KvStd::ParentBiDiMode, KvStd::ParentColor, KvStd::ParentFont, KvStd::ParentShowHint, KvStd::PopupMenu);
  r.Prop("ShowAccelChar", &TLabel::ShowAccelChar, &TLabel::SetShowAccelChar).Default(true);
  PublishStd(r, KvStd::ShowHint);
  r.Prop("Transparent", &TLabel::Transparent, &TLabel::SetTransparent).Default(false);
  r.Prop("Layout", &TLabel::Layout, &TLabel::SetLayout).Default(tlTop);
  PublishStd(r, KvStd::Visible);
  r.Prop("WordWrap", &TLabel::WordWrap, &TLabel::SetWordWrap).Default(false);
  PublishStd(r, KvStd::OnClick, KvStd::OnContextPopup, KvStd::OnDblClick, KvStd::OnDragDrop, KvStd::OnDragOver, KvStd::OnEndDock, KvStd::OnEndDrag,
                 KvStd::OnMouseDown, KvStd::OnMouseMove, KvStd::OnMouseUp, KvStd::OnStartDock, KvStd::OnStartDrag);
}
TLabel::~TLabel() = default;

// ---------------------------------------------------------------------------------------
// TCustomGroupBox

KV_IMPLEMENT_CLASS(TCustomGroupBox) {}

TCustomGroupBox::TCustomGroupBox(TComponent* AOwner) : TCustomControl(AOwner) {
  // This replaces the inherited style set, where the label adds to it, so a style the box needs
  // has to be listed here.
  SetControlStyle({csAcceptsControls, csCaptureMouse, csClickEvents, csSetCaption, csDoubleClicks, csReplicatable});
  SetBounds(0, 0, 185, 105);
}

TCustomGroupBox::~TCustomGroupBox() = default;

// Leaves room for the caption and the frame around aligned children. With a 13-pixel font, a
// rectangle of (0, 0, 185, 105) becomes (1, 14, 184, 104), and with Ctl3D (2, 15, 183, 103).
void TCustomGroupBox::AdjustClientRect(TRect& rect) {
  TWinControl::AdjustClientRect(rect);
  Integer h = Font()->PixelHeight();
  rect.Top += h;
  InflateRect(rect, -1, -1);
  if (Ctl3D()) InflateRect(rect, -1, -1);
}

void TCustomGroupBox::Dispatch(TMessage& m) {
  switch (m.Msg) {
    case CM_DIALOGCHAR:
      if (IsAccel(static_cast<Word>(m.WParam), Caption()) && CanFocus()) {
        SelectFirst();
        if (TCustomForm* f = GetParentForm(this))
          if (f->ActiveControl() && f->Active()) f->ActiveControl()->SetFocus();
        m.Result = 1;
        return;
      }
      TCustomControl::Dispatch(m);
      return;
    case CM_TEXTCHANGED:
    case CM_FONTCHANGED:
      // AdjustClientRect takes its top margin from the font, so the children have to be realigned
      // once the change has gone through the inherited handling.
      TCustomControl::Dispatch(m);
      Realign();
      return;
    default: TCustomControl::Dispatch(m); return;
  }
}

void TCustomGroupBox::Paint() {
  TCanvas* c = Canvas();
  c->Font()->Assign(Font());
  // The height of a fixed digit places the frame the same way whether or not there is a caption.
  // With a height of 13 the frame starts at 5, level with the middle of the caption.
  Integer h = c->TextHeight("0");
  TRect r = Rect(0, h / 2 - 1, Width(), Height());
  c->Brush()->SetStyle(bsSolid);
  c->Brush()->SetColor(Color());
  c->FillRect(ClientRect());
  // The clear brush keeps the two rectangles hollow. They are one pixel apart, shadow first and
  // highlight second, which gives the frame its etched look.
  c->Brush()->SetStyle(bsClear);
  c->Pen()->SetColor(clBtnShadow);
  c->Rectangle(r.Left, r.Top, r.Right - 1, r.Bottom - 1);
  c->Pen()->SetColor(clBtnHighlight);
  c->Rectangle(r.Left + 1, r.Top + 1, r.Right, r.Bottom);
  if (!Caption().empty()) {
    // The text is measured first so that tr covers just the caption. It is then drawn with a solid
    // brush in the box's colour, which interrupts the frame line behind it.
    TRect tr = Rect(8, 0, 0, h);
    c->DrawText(Caption(), tr, DT_SINGLELINE | DT_CALCRECT);
    c->Brush()->SetStyle(bsSolid);
    c->Brush()->SetColor(Color());
    if (!Enabled()) c->Font()->SetColor(clGrayText);
    c->DrawText(Caption(), tr, DT_SINGLELINE);
  }
}

KV_IMPLEMENT_CLASS(TGroupBox) {
  PublishStd(r, KvStd::Align, KvStd::Anchors, KvStd::BiDiMode, KvStd::Caption, KvStd::Color, KvStd::Constraints, KvStd::Ctl3D, KvStd::DragCursor,
                 KvStd::DragKind, KvStd::DragMode, KvStd::Enabled, KvStd::Font, KvStd::ParentBiDiMode, KvStd::ParentColor, KvStd::ParentCtl3D,
                 KvStd::ParentFont, KvStd::ParentShowHint, KvStd::PopupMenu, KvStd::ShowHint, KvStd::TabOrder);
  // TabStop is registered by itself to give it a false default.
  r.Prop("TabStop", &TGroupBox::TabStop, &TGroupBox::SetTabStop).Default(false);
  PublishStd(r, KvStd::Visible, KvStd::OnClick, KvStd::OnContextPopup, KvStd::OnDblClick, KvStd::OnDockDrop, KvStd::OnDockOver, KvStd::OnDragDrop,
                 KvStd::OnDragOver, KvStd::OnEndDock, KvStd::OnEndDrag, KvStd::OnEnter, KvStd::OnExit, KvStd::OnGetSiteInfo, KvStd::OnMouseDown,
                 KvStd::OnMouseMove, KvStd::OnMouseUp, KvStd::OnStartDock, KvStd::OnStartDrag, KvStd::OnUnDock);
}
TGroupBox::~TGroupBox() = default;

