// Panels, radio groups, splitters, images and bevels.
#include "platform/ui/extctrls.h"

#include <algorithm>

#include "platform/ui/forms.h"
#include "platform/ui/publish.h"

namespace {

// Implements simple container and decoration controls and registers their published properties.
// Setters store a value and ask for a new layout or repaint, and the Paint methods draw from the
// stored fields. The radio group keeps one button for each item, in item order, and FUpdating
// separates its own changes to the buttons from clicks. The splitter carries a drag from MouseDown
// through MouseMove to MouseUp, resizing the neighbour it touches. The image follows its picture
// through the picture's change event.
void BevelFrame(TCanvas* c, TRect& r, TBevelCut cut, Integer width) {
  // Without a bevel r stays as it is, so what is drawn next starts at the same edge.
  if (cut == bvNone) return;
  // The light comes from the top left: a lowered edge is dark there and bright at the bottom
  // right, a raised one the reverse.
  TColor tl = cut == bvLowered ? clBtnShadow : clBtnHighlight;
  TColor br = cut == bvLowered ? clBtnHighlight : clBtnShadow;
  // A space bevel has the face colour on both sides: it takes up its width but shows no edge.
  if (cut == bvSpace) tl = br = clBtnFace;
  Frame3D(c, r, tl, br, width);
}

}  // namespace

// ---------------------------------------------------------------------------------------
// TCustomPanel

KV_IMPLEMENT_CLASS(TCustomPanel) {}

TCustomPanel::TCustomPanel(TComponent* AOwner) : TCustomControl(AOwner) {
  // csOpaque fits Paint, which fills the whole client rectangle before drawing on it.
  SetControlStyle({csAcceptsControls, csCaptureMouse, csClickEvents, csSetCaption, csOpaque, csDoubleClicks,
                   csReplicatable});
  SetBounds(0, 0, 185, 41);
  // The panel has a colour of its own instead of the parent's, as the published defaults below
  // also say.
  SetParentColor(false);
  SetColor(clBtnFace);
}

TCustomPanel::~TCustomPanel() = default;

// The bevel, border width and border style count in AdjustClientRect, so their setters realign the
// children as well as repaint.
void TCustomPanel::SetBevelInner(TBevelCut v) {
  FBevelInner = v;
  Realign();
  Invalidate();
}

void TCustomPanel::SetBevelOuter(TBevelCut v) {
  FBevelOuter = v;
  Realign();
  Invalidate();
}

void TCustomPanel::SetBevelWidth(TBevelWidth v) {
  // At least 1; a bevel is switched off with bvNone, not with a width of zero.
  FBevelWidth = std::max(1, v);
  Realign();
  Invalidate();
}

void TCustomPanel::SetBorderWidth(Integer v) {
  // A negative width would make InflateRect enlarge the area instead of shrinking it.
  FBorderWidth = std::max(0, v);
  Realign();
  Invalidate();
}

void TCustomPanel::SetBorderStyle(TBorderStyle v) {
  FBorderStyle = v;
  Realign();
  Invalidate();
}

// Takes off the same edges that Paint draws, so aligned children do not cover them. With
// BorderWidth 5, both bevels at width 1 and a single 3D border, the inset is 5 + 1 + 1 + 2 = 9 on
// each side. A change here needs the matching change in Paint.
void TCustomPanel::AdjustClientRect(TRect& rect) {
  TCustomControl::AdjustClientRect(rect);
  Integer w = FBorderWidth;
  if (FBevelOuter != bvNone) w += FBevelWidth;
  if (FBevelInner != bvNone) w += FBevelWidth;
  if (FBorderStyle == bsSingle) w += Ctl3D() ? 2 : 1;
  InflateRect(rect, -w, -w);
}

void TCustomPanel::Dispatch(TMessage& m) {
  // The caption is drawn by Paint, so a new text needs a repaint; the message still goes on to the
  // base class.
  if (m.Msg == CM_TEXTCHANGED) Invalidate();
  TCustomControl::Dispatch(m);
}

// Draws from the outside in, with r shrinking past each edge: border, outer bevel, border width,
// inner bevel. The caption gets what is left.
void TCustomPanel::Paint() {
  TCanvas* c = Canvas();
  TRect r = ClientRect();
  c->Brush()->SetStyle(bsSolid);
  c->Brush()->SetColor(Color());
  c->FillRect(r);
  if (FBorderStyle == bsSingle) {
    if (Ctl3D()) {
      Frame3D(c, r, clBtnShadow, clBtnHighlight, 1);
      Frame3D(c, r, cl3DDkShadow, cl3DLight, 1);
    } else {
      Frame3D(c, r, clWindowFrame, clWindowFrame, 1);
    }
  }
  BevelFrame(c, r, FBevelOuter, FBevelWidth);
  InflateRect(r, -FBorderWidth, -FBorderWidth);
  BevelFrame(c, r, FBevelInner, FBevelWidth);
  c->Font()->Assign(Font());
  // The grey goes to the canvas's copy of the font; the panel's own Font keeps its colour for when
  // it is enabled again.
  if (!Enabled()) c->Font()->SetColor(clGrayText);
  // With a clear brush the text is drawn over the fill without a background box.
  c->Brush()->SetStyle(bsClear);
  // Left alignment adds no flag, since it is what DrawText does by default.
  unsigned flags = DT_SINGLELINE | DT_VCENTER | (FAlignment == taCenter ? DT_CENTER : FAlignment == taRightJustify ? DT_RIGHT : 0);
  c->DrawText(Caption(), r, flags);
}

KV_IMPLEMENT_CLASS(TPanel) {
  PublishStd(r, KvStd::Align);
  r.Prop("Alignment", &TPanel::Alignment, &TPanel::SetAlignment).Default(taCenter);
  PublishStd(r, KvStd::Anchors);
  r.Prop("BevelInner", &TPanel::BevelInner, &TPanel::SetBevelInner).TypeName("TPanelBevel").Default(bvNone);
  r.Prop("BevelOuter", &TPanel::BevelOuter, &TPanel::SetBevelOuter).TypeName("TPanelBevel").Default(bvRaised);
  r.Prop("BevelWidth", &TPanel::BevelWidth, &TPanel::SetBevelWidth).TypeName("TBevelWidth").Default(1);
  PublishStd(r, KvStd::BiDiMode);
  r.Prop("BorderWidth", &TPanel::BorderWidth, &TPanel::SetBorderWidth).TypeName("TBorderWidth").Default(0);
  r.Prop("BorderStyle", &TPanel::BorderStyle, &TPanel::SetBorderStyle).TypeName("TBorderStyle").Default(bsNone);
  PublishStd(r, KvStd::Caption);
  // The default equals the colour set in the constructor; change the two together.
  r.Prop("Color", &TPanel::Color, &TPanel::SetColor).TypeName("TColor").Default(clBtnFace);
  PublishStd(r, KvStd::Constraints, KvStd::Ctl3D, KvStd::DragCursor, KvStd::DragKind, KvStd::DragMode, KvStd::Enabled);
  r.Prop("FullRepaint", &TPanel::FullRepaint, &TPanel::SetFullRepaint).Default(true);
  PublishStd(r, KvStd::Font);
  r.Prop("Locked", &TPanel::Locked, &TPanel::SetLocked).Default(false);
  PublishStd(r, KvStd::ParentBiDiMode);
  r.Prop("ParentColor", &TPanel::ParentColor, &TPanel::SetParentColor).Default(false);
  PublishStd(r, KvStd::ParentCtl3D, KvStd::ParentFont, KvStd::ParentShowHint, KvStd::PopupMenu, KvStd::ShowHint, KvStd::TabOrder);
  r.Prop("TabStop", &TPanel::TabStop, &TPanel::SetTabStop).Default(false);
  PublishStd(r, KvStd::Visible, KvStd::OnCanResize, KvStd::OnClick, KvStd::OnContextPopup, KvStd::OnDblClick, KvStd::OnDockDrop, KvStd::OnDockOver,
                 KvStd::OnDragDrop, KvStd::OnDragOver, KvStd::OnEndDock, KvStd::OnEndDrag, KvStd::OnEnter, KvStd::OnExit, KvStd::OnGetSiteInfo,
                 KvStd::OnMouseDown, KvStd::OnMouseMove, KvStd::OnMouseUp, KvStd::OnResize, KvStd::OnStartDock, KvStd::OnStartDrag, KvStd::OnUnDock);
}
TPanel::~TPanel() = default;

// ---------------------------------------------------------------------------------------
// TGroupButton, TCustomRadioGroup

KV_IMPLEMENT_CLASS_UNREGISTERED(TGroupButton) {}

TGroupButton::TGroupButton(TComponent* AOwner) : TRadioButton(AOwner) {}
// A button takes itself off the group's list. UpdateButtons counts on this: its loop deletes the
// last button until the list is short enough.
TGroupButton::~TGroupButton() {
  if (auto* g = Group()) std::erase(g->FButtons, this);
}

// UpdateButtons creates the buttons with the group as owner; with another owner the result is
// null.
TCustomRadioGroup* TGroupButton::Group() const { return dynamic_cast<TCustomRadioGroup*>(Owner()); }

KV_IMPLEMENT_CLASS(TCustomRadioGroup) {}

TCustomRadioGroup::TCustomRadioGroup(TComponent* AOwner)
    : TCustomGroupBox(AOwner), FItems(std::make_unique<TStringList>()) {
  SetControlStyle({csSetCaption, csDoubleClicks});
  // Edits made directly to the item list arrive here as well, so the buttons follow without a call
  // to SetItems.
  FItems->OnChange = TNotifyEvent(this, &TCustomRadioGroup::ItemsChange);
}

TCustomRadioGroup::~TCustomRadioGroup() {
  // The handler is removed first, so the list no longer calls into a group being destroyed. The
  // loop below runs over a copy, because each deleted button erases itself from FButtons. Deleting
  // them here, while the object is still a radio group, also lets Group find it.
  FItems->OnChange = nullptr;
  // The buttons are owned and parented by the group; they go with it.
  for (TGroupButton* b : std::vector<TGroupButton*>(FButtons)) delete b;
}

// The contents are taken over and the group keeps its own list object; null is ignored.
void TCustomRadioGroup::SetItems(TStrings* v) {
  if (v) FItems->Assign(v);
}

void TCustomRadioGroup::ItemsChange(TObject*) {
  // While the form is being read no buttons are made; Loaded makes them when the items are
  // complete.
  if (ComponentState().Contains(csReading)) return;
  // With item 2 of 3 selected, removing one item moves the selection to 1; an empty list gives -1.
  if (FItemIndex >= FItems->Count()) FItemIndex = FItems->Count() - 1;
  UpdateButtons();
}

// Brings the number of buttons in line with the items, then sets caption, state and check mark for
// each by its position. Existing buttons are reused, so a button belongs to a position and not to
// a text.
void TCustomRadioGroup::UpdateButtons() {
  while (static_cast<Integer>(FButtons.size()) < FItems->Count()) {
    auto* b = new TGroupButton(this);
    b->SetParent(this);
    b->OnClick = TNotifyEvent(this, &TCustomRadioGroup::ButtonClick);
    FButtons.push_back(b);
  }
  while (static_cast<Integer>(FButtons.size()) > FItems->Count()) delete FButtons.back();
  // Setting a check mark can run the button's click. The flag makes ButtonClick ignore it, so
  // refreshing the buttons is not reported as a choice.
  FUpdating = true;
  for (std::size_t i = 0; i < FButtons.size(); ++i) {
    FButtons[i]->SetCaption(FItems->Get(static_cast<int>(i)));
    FButtons[i]->SetEnabled(Enabled());
    FButtons[i]->SetCheckedProp(static_cast<Integer>(i) == FItemIndex);
  }
  FUpdating = false;
  ArrangeButtons();
  Invalidate();
}

void TCustomRadioGroup::ButtonClick(TObject* sender) {
  if (FUpdating) return;
  // The position in FButtons is the item index, which is why the two lists must keep the same
  // order.
  auto it = std::find(FButtons.begin(), FButtons.end(), sender);
  if (it == FButtons.end()) return;
  // Stored before Changed and Click, so their handlers read the new index.
  FItemIndex = static_cast<Integer>(it - FButtons.begin());
  Changed();
  Click();
}

void TCustomRadioGroup::SetItemIndex(Integer v) {
  // The index may be read before the items, so it is taken as it is; clamping now could lose it.
  // UpdateButtons checks the matching button in Loaded.
  if (ComponentState().Contains(csReading)) {
    FItemIndex = v;
    return;
  }
  // With 3 items, 7 becomes 2 and -5 becomes -1; with no items the result is -1.
  v = std::clamp(v, -1, FItems->Count() - 1);
  if (v == FItemIndex) return;
  if (FItemIndex >= 0 && FItemIndex < static_cast<Integer>(FButtons.size())) {
    // The old button is cleared silently, so that the change gives one click and not two.
    FUpdating = true;
    FButtons[static_cast<std::size_t>(FItemIndex)]->SetCheckedProp(false);
    FUpdating = false;
  }
  FItemIndex = v;
  // Checking the button runs its click, which is the group's click.
  if (v >= 0) FButtons[static_cast<std::size_t>(v)]->SetCheckedProp(true);
}

void TCustomRadioGroup::SetColumns(Integer v) {
  // At least one column, since ArrangeButtons divides by the number.
  v = std::clamp(v, 1, 16);
  if (v == FColumns) return;
  FColumns = v;
  ArrangeButtons();
  Invalidate();
}

void TCustomRadioGroup::Loaded() {
  // The base class finishes first; then items and index are both known and the buttons are built
  // once.
  TCustomGroupBox::Loaded();
  UpdateButtons();
}

void TCustomRadioGroup::SetBounds(Integer ALeft, Integer ATop, Integer AWidth, Integer AHeight) {
  // Compared before the base call, which changes the size. A mere move needs no new layout, since
  // the buttons are placed relative to the group.
  bool resized = AWidth != Width() || AHeight != Height();
  TCustomGroupBox::SetBounds(ALeft, ATop, AWidth, AHeight);
  if (resized) ArrangeButtons();
}

void TCustomRadioGroup::Dispatch(TMessage& m) {
  switch (m.Msg) {
    case CM_ENABLEDCHANGED:
      // The base class handles the message first, then the buttons take over the group's state.
      TCustomGroupBox::Dispatch(m);
      for (TGroupButton* b : FButtons) b->SetEnabled(Enabled());
      return;
    case CM_FONTCHANGED:
      TCustomGroupBox::Dispatch(m);
      // The font's height sets where the first row starts.
      ArrangeButtons();
      return;
    default: TCustomGroupBox::Dispatch(m); return;
  }
}

// Fills the columns from top to bottom, one after the other, below the caption's line. With no
// buttons it returns before dividing by the rows per column.
void TCustomRadioGroup::ArrangeButtons() {
  if (FButtons.empty()) return;
  const Integer count = static_cast<Integer>(FButtons.size());
  // Rounded up: 5 buttons in 2 columns make 3 rows, so 0 to 2 stand in the first column and 3 and
  // 4 in the second.
  const Integer perCol = (count + FColumns - 1) / FColumns;
  const Integer textTop = Font()->PixelHeight() + 1;
  // A group 200 wide with 2 columns gives buttons of 95, at 8 and 103.
  const Integer buttonWidth = (Width() - 10) / FColumns;
  // With height 105, a text line ending at 14 and 3 rows, each button is (105 - 14 - 5) / 3 = 28
  // high. A group too low for its rows still gives them one pixel.
  const Integer buttonHeight = std::max(1, (Height() - textTop - 5) / perCol);
  for (Integer i = 0; i < count; ++i) {
    TGroupButton* b = FButtons[static_cast<std::size_t>(i)];
    Integer col = i / perCol, row = i % perCol;
    b->SetBounds(col * buttonWidth + 8, row * buttonHeight + textTop, buttonWidth, buttonHeight);
    b->SetVisible(true);
  }
}

KV_IMPLEMENT_CLASS(TRadioGroup) {
  PublishStd(r, KvStd::Align, KvStd::Anchors, KvStd::BiDiMode, KvStd::Caption, KvStd::Color);
  r.Prop("Columns", &TRadioGroup::Columns, &TRadioGroup::SetColumns).Default(1);
  PublishStd(r, KvStd::Constraints, KvStd::Ctl3D, KvStd::DragCursor, KvStd::DragKind, KvStd::DragMode, KvStd::Enabled, KvStd::Font);
  r.Prop("ItemIndex", &TRadioGroup::ItemIndex, &TRadioGroup::SetItemIndex).Default(-1);
  r.Prop("Items", &TRadioGroup::Items, &TRadioGroup::SetItems);
  PublishStd(r, KvStd::ParentBiDiMode, KvStd::ParentColor, KvStd::ParentCtl3D, KvStd::ParentFont, KvStd::ParentShowHint, KvStd::PopupMenu,
                 KvStd::ShowHint, KvStd::TabOrder, KvStd::TabStop, KvStd::Visible, KvStd::OnClick, KvStd::OnContextPopup, KvStd::OnDragDrop,
                 KvStd::OnDragOver, KvStd::OnEndDock, KvStd::OnEndDrag, KvStd::OnEnter, KvStd::OnExit, KvStd::OnStartDock, KvStd::OnStartDrag);
}
TRadioGroup::~TRadioGroup() = default;

// ---------------------------------------------------------------------------------------
// TSplitter

TSplitter::TSplitter(TComponent* AOwner) : TGraphicControl(AOwner) {
  SetBounds(0, 0, 3, 100);
  SetAlign(alLeft);
  SetCursor(crHSplit);
}

TSplitter::~TSplitter() = default;

// Finds the control the splitter resizes, or null when there is no parent or no fitting neighbour.
TControl* TSplitter::FindControl() const {
  if (!Parent()) return nullptr;
  // The neighbour aligned on the splitter's side whose edge touches it.
  for (Integer i = 0; i < Parent()->ControlCount(); ++i) {
    TControl* c = Parent()->Controls(i);
    // Hidden controls are passed over even if their bounds still touch the splitter.
    if (c == this || !c->Visible() || c->Align() != Align()) continue;
    switch (Align()) {
      // A left-aligned control at 0 with width 100 matches a splitter whose Left is 100; the edges
      // must meet exactly.
      case alLeft: if (c->Left() + c->Width() == Left()) return c; break;
      case alRight: if (c->Left() == Left() + Width()) return c; break;
      case alTop: if (c->Top() + c->Height() == Top()) return c; break;
      case alBottom: if (c->Top() == Top() + Height()) return c; break;
      default: break;
    }
  }
  return nullptr;
}

void TSplitter::MouseDown(TMouseButton button, TShiftState shift, Integer x, Integer y) {
  TGraphicControl::MouseDown(button, shift, x, y);
  if (button != mbLeft) return;
  // Looked up anew at each press, so the drag follows the current layout. Null means that the
  // moves have no effect.
  FControl = FindControl();
  // Kept in screen coordinates, because the splitter moves along with the control it resizes and
  // its own client coordinates shift during the drag.
  FDownPos = ClientToScreen({x, y});
  if (FControl) FStartSize = (Align() == alLeft || Align() == alRight) ? FControl->Width() : FControl->Height();
}

void TSplitter::MouseMove(TShiftState shift, Integer x, Integer y) {
  TGraphicControl::MouseMove(shift, x, y);
  if (!FControl || !shift.Contains(ssLeft)) return;
  TPoint p = ClientToScreen({x, y});
  // How much the neighbour grows. For right and bottom alignment it lies beyond the splitter, so
  // moving towards the left or top enlarges it and the sign is turned.
  Integer delta = 0;
  switch (Align()) {
    case alLeft: delta = p.X - FDownPos.X; break;
    case alRight: delta = FDownPos.X - p.X; break;
    case alTop: delta = p.Y - FDownPos.Y; break;
    case alBottom: delta = FDownPos.Y - p.Y; break;
    default: return;
  }
  // Reckoned from the size at the press, not from the last move, so errors do not add up. From
  // 100, a move of -90 gives 10, which a least size of 30 raises to 30.
  Integer size = std::max(FMinSize, FStartSize + delta);
  bool accept = true;
  if (OnCanResizeSplitter) OnCanResizeSplitter(this, size, accept);
  // A refused size leaves the neighbour as it is; the drag goes on and the next move asks again.
  if (!accept) return;
  if (Align() == alLeft || Align() == alRight) FControl->SetWidth(size);
  else FControl->SetHeight(size);
}

void TSplitter::MouseUp(TMouseButton button, TShiftState shift, Integer x, Integer y) {
  TGraphicControl::MouseUp(button, shift, x, y);
  if (FControl && button == mbLeft) {
    // Cleared before OnMoved runs, so the drag is over by then. The event also comes after a press
    // and release without a move, provided a neighbour was found.
    FControl = nullptr;
    if (OnMoved) OnMoved(this);
  }
}

void TSplitter::Paint() {
  TCanvas* c = Canvas();
  TRect r = ClientRect();
  c->Brush()->SetStyle(bsSolid);
  c->Brush()->SetColor(Color());
  c->FillRect(r);
  if (FBeveled) Frame3D(c, r, clBtnHighlight, clBtnShadow, 1);
}

KV_IMPLEMENT_CLASS(TSplitter) {
  r.Prop("Align", &TSplitter::Align, &TSplitter::SetAlign).Default(alLeft);
  r.Prop("AutoSnap", &TSplitter::AutoSnap, &TSplitter::SetAutoSnap).Default(true);
  r.Prop("Beveled", &TSplitter::Beveled, &TSplitter::SetBeveled).Default(false);
  PublishStd(r, KvStd::Color, KvStd::Constraints);
  r.Prop("MinSize", &TSplitter::MinSize, &TSplitter::SetMinSize).TypeName("NaturalNumber").Default(30);
  PublishStd(r, KvStd::ParentColor);
  r.Prop("ResizeStyle", &TSplitter::ResizeStyle, &TSplitter::SetResizeStyle).Default(rsPattern);
  PublishStd(r, KvStd::Visible, KvStd::OnCanResize);
  r.Prop("OnMoved", &TSplitter::OnMoved);
}

// ---------------------------------------------------------------------------------------
// TImage

TImage::TImage(TComponent* AOwner) : TGraphicControl(AOwner), FPicture(std::make_unique<TPicture>()) {
  SetControlStyle(ControlStyle() + TControlStyle{csReplicatable});
  // A change inside the picture, not just a new one set through SetPicture, adjusts the size and
  // repaints.
  FPicture->OnChange = TNotifyEvent(this, &TImage::PictureChanged);
  SetBounds(0, 0, 105, 105);
}

// Detached first, so the picture cannot call an image that is being destroyed.
TImage::~TImage() { FPicture->OnChange = nullptr; }

// The image keeps its own picture object and takes over the contents; null is ignored.
void TImage::SetPicture(TPicture* v) {
  if (v) FPicture->Assign(v);
}

void TImage::SetAutoSize(bool v) {
  FAutoSize = v;
  // Applies the setting at once. Switching it off repaints but leaves the size as it was.
  PictureChanged(nullptr);
}

void TImage::PictureChanged(TObject*) {
  // An empty picture has no size to follow, so the control keeps its own instead of shrinking to
  // nothing.
  if (FAutoSize && FPicture->Width() > 0 && FPicture->Height() > 0)
    SetBounds(Left(), Top(), FPicture->Width(), FPicture->Height());
  Invalidate();
}

void TImage::Paint() {
  TCanvas* c = Canvas();
  TGraphic* g = FPicture->Graphic();
  if (!g || g->Empty()) return;
  // Starts from the picture's natural size at the top left; stretching replaces the rectangle and
  // centring then moves it.
  TRect dest = Rect(0, 0, g->Width(), g->Height());
  if (FStretch) {
    dest = ClientRect();
    if (FProportional) {
      double sx = double(Width()) / g->Width(), sy = double(Height()) / g->Height();
      // The smaller factor makes both sides fit: 200 by 100 in a control of 100 by 100 gives 0.5
      // and 1, so 0.5, and a result of 100 by 50. Proportional has no effect without Stretch.
      double s = std::min(sx, sy);
      dest = Rect(0, 0, static_cast<Integer>(g->Width() * s), static_cast<Integer>(g->Height() * s));
    }
  }
  // Applied after scaling: 50 high in a control of 100 moves down by 25. A picture larger than the
  // control gets a negative offset, so its middle shows.
  if (FCenter) OffsetRect(dest, (Width() - dest.Width()) / 2, (Height() - dest.Height()) / 2);
  if (FStretch || dest.Width() != g->Width()) c->StretchDraw(dest, g);
  else c->Draw(dest.Left, dest.Top, g);
}

KV_IMPLEMENT_CLASS(TImage) {
  PublishStd(r, KvStd::Align, KvStd::Anchors);
  r.Prop("AutoSize", &TImage::AutoSize, &TImage::SetAutoSize).Default(false);
  r.Prop("Center", &TImage::Center, &TImage::SetCenter).Default(false);
  PublishStd(r, KvStd::Constraints, KvStd::DragCursor, KvStd::DragKind, KvStd::DragMode, KvStd::Enabled, KvStd::ParentShowHint);
  r.Prop("Picture", &TImage::Picture, &TImage::SetPicture);
  PublishStd(r, KvStd::PopupMenu);
  r.Prop("Proportional", &TImage::Proportional, &TImage::SetProportional).Default(false);
  PublishStd(r, KvStd::ShowHint);
  r.Prop("Stretch", &TImage::Stretch, &TImage::SetStretch).Default(false);
  r.Prop("Transparent", &TImage::Transparent, &TImage::SetTransparent).Default(false);
  PublishStd(r, KvStd::Visible, KvStd::OnClick, KvStd::OnContextPopup, KvStd::OnDblClick, KvStd::OnDragDrop, KvStd::OnDragOver, KvStd::OnEndDock,
                 KvStd::OnEndDrag, KvStd::OnMouseDown, KvStd::OnMouseMove, KvStd::OnMouseUp, KvStd::OnStartDock, KvStd::OnStartDrag);
}

// ---------------------------------------------------------------------------------------
// TBevel

TBevel::TBevel(TComponent* AOwner) : TGraphicControl(AOwner) {
  SetControlStyle(ControlStyle() + TControlStyle{csReplicatable});
  SetBounds(0, 0, 50, 50);
}

TBevel::~TBevel() = default;

void TBevel::Paint() {
  TCanvas* c = Canvas();
  // c1 is the upper or left colour and c2 the lower or right one; the style just swaps them, and
  // the shapes below need not look at it.
  TColor c1 = FStyle == bsLowered ? clBtnShadow : clBtnHighlight;
  TColor c2 = FStyle == bsLowered ? clBtnHighlight : clBtnShadow;
  const Integer w = Width(), h = Height();
  auto line = [c](TColor col, Integer x1, Integer y1, Integer x2, Integer y2) {
    c->Pen()->SetColor(col);
    c->MoveTo(x1, y1);
    c->LineTo(x2, y2);
  };
  switch (FShape) {
    case bsBox: {
      TRect r = ClientRect();
      Frame3D(c, r, c1, c2, 1);
      break;
    }
    case bsFrame: {
      // Two outlines, the second one pixel further right and down and drawn over the first. Side
      // by side they look like a groove, or a ridge when raised.
      TRect r = Rect(0, 0, w - 1, h - 1);
      Frame3D(c, r, c1, c1, 1);
      r = Rect(1, 1, w, h);
      Frame3D(c, r, c2, c2, 1);
      break;
    }
    case bsTopLine: line(c1, 0, 0, w, 0); line(c2, 0, 1, w, 1); break;
    // The pair keeps to the last two rows: at a height of 50 these are 48 and 49.
    case bsBottomLine: line(c1, 0, h - 2, w, h - 2); line(c2, 0, h - 1, w, h - 1); break;
    case bsLeftLine: line(c1, 0, 0, 0, h); line(c2, 1, 0, 1, h); break;
    case bsRightLine: line(c1, w - 2, 0, w - 2, h); line(c2, w - 1, 0, w - 1, h); break;
    // Other shapes draw nothing and just take up space.
    default: break;
  }
}

KV_IMPLEMENT_CLASS(TBevel) {
  PublishStd(r, KvStd::Align, KvStd::Anchors, KvStd::Constraints, KvStd::ParentShowHint);
  r.Prop("Shape", &TBevel::Shape, &TBevel::SetShape).Default(bsBox);
  PublishStd(r, KvStd::ShowHint);
  r.Prop("Style", &TBevel::Style, &TBevel::SetStyle).Default(bsLowered);
  PublishStd(r, KvStd::Visible);
}
