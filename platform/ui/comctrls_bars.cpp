// The common controls: status bar, animation, tool bar and tool buttons.
#include <algorithm>

#include "platform/ui/comctrls.h"
#include "platform/ui/publish.h"

// ---------------------------------------------------------------------------------------
// Status bar
// ---------------------------------------------------------------------------------------
KV_IMPLEMENT_CLASS(TStatusPanel) {
  r.Prop("Alignment", &TStatusPanel::Alignment, &TStatusPanel::SetAlignment).Default(taLeftJustify);
  r.Prop("Bevel", &TStatusPanel::Bevel, &TStatusPanel::SetBevel).Default(pbLowered);
  r.Prop("Style", &TStatusPanel::Style, &TStatusPanel::SetStyle).Default(psText);
  r.Prop("Text", &TStatusPanel::Text, &TStatusPanel::SetText);
  r.Prop("Width", &TStatusPanel::Width, &TStatusPanel::SetWidth);
}

TStatusPanel::TStatusPanel(TCollection* collection) : TCollectionItem(collection) {}
TStatusPanel::~TStatusPanel() = default;

// Copies the fields directly instead of through the setters, so five changed values lead to one
// Changed call. A source of another class is left to the inherited Assign.
void TStatusPanel::Assign(TPersistent* source) {
  if (auto* p = dynamic_cast<TStatusPanel*>(source)) {
    FText = p->FText;
    FWidth = p->FWidth;
    FAlignment = p->FAlignment;
    FBevel = p->FBevel;
    FStyle = p->FStyle;
    Changed(false);
    return;
  }
  TCollectionItem::Assign(source);
}

void TStatusPanel::SetText(const AnsiString& value) {
  FText = value;
  Changed(false);
}
// A new width moves the panels to the right of this one, hence Changed(true) for the whole
// collection, where the other setters report just this item.
void TStatusPanel::SetWidth(Integer value) {
  FWidth = value;
  Changed(true);
}
void TStatusPanel::SetAlignment(TAlignment value) {
  FAlignment = value;
  Changed(false);
}
void TStatusPanel::SetBevel(TStatusPanelBevel value) {
  FBevel = value;
  Changed(false);
}
void TStatusPanel::SetStyle(TStatusPanelStyle value) {
  FStyle = value;
  Changed(false);
}

KV_IMPLEMENT_CLASS(TStatusPanels) {}

TStatusPanels::TStatusPanels(TStatusBar* owner) : TCollection(TStatusPanel::StaticClass()), FOwner(owner) {}
TStatusPanels::~TStatusPanels() = default;
// The casts here and in Items rely on the constructor having given TCollection the TStatusPanel
// class for its items.
TStatusPanel* TStatusPanels::Add() { return static_cast<TStatusPanel*>(TCollection::Add()); }
TStatusPanel* TStatusPanels::Items(Integer index) const { return static_cast<TStatusPanel*>(TCollection::Items(index)); }
TPersistent* TStatusPanels::GetOwner() { return FOwner; }
// Both kinds of change end here, and the item is ignored: the whole bar is repainted. FOwner is
// null once the bar is being destroyed, and then nothing happens.
void TStatusPanels::Update(TCollectionItem*) {
  if (FOwner) FOwner->Invalidate();
}

KV_IMPLEMENT_CLASS(TStatusBar) {
  PublishStd(r, KvStd::Action, KvStd::Align, KvStd::Anchors, KvStd::BiDiMode, KvStd::Color, KvStd::Constraints, KvStd::DragCursor, KvStd::DragKind,
                 KvStd::DragMode, KvStd::Enabled, KvStd::Font);
  r.Prop("AutoHint", &TStatusBar::AutoHint, &TStatusBar::SetAutoHint).Default(false);
  r.Prop("Panels", &TStatusBar::Panels, &TStatusBar::SetPanels);
  PublishStd(r, KvStd::ParentColor, KvStd::ParentFont, KvStd::ParentShowHint, KvStd::PopupMenu, KvStd::ShowHint);
  r.Prop("SimplePanel", &TStatusBar::SimplePanel, &TStatusBar::SetSimplePanel).Default(false);
  r.Prop("SimpleText", &TStatusBar::SimpleText, &TStatusBar::SetSimpleText);
  r.Prop("SizeGrip", &TStatusBar::SizeGrip, &TStatusBar::SetSizeGrip).Default(true);
  PublishStd(r, KvStd::Visible, KvStd::OnClick, KvStd::OnContextPopup, KvStd::OnDblClick, KvStd::OnDragDrop, KvStd::OnDragOver);
  r.Prop("OnDrawPanel", &TStatusBar::OnDrawPanel);
  PublishStd(r, KvStd::OnEndDrag, KvStd::OnMouseDown, KvStd::OnMouseMove, KvStd::OnMouseUp, KvStd::OnResize, KvStd::OnStartDrag);
}

TStatusBar::TStatusBar(TComponent* AOwner) : TCustomControl(AOwner), FPanels(std::make_unique<TStatusPanels>(this)) {
  SetControlStyle(ControlStyle() + TControlStyle{csClickEvents, csDoubleClicks});
  SetColor(clBtnFace);
  SetBounds(Left(), Top(), 150, 19);
  SetAlign(alBottom);
}

// Cuts the link back to the bar before FPanels is destroyed, so a change notice sent while the
// panels go away does not call Invalidate on a half-destroyed bar.
TStatusBar::~TStatusBar() { FPanels->FOwner = nullptr; }

// The bar keeps its own collection and copies the contents of the given one; the caller's object
// is not adopted. Null is ignored.
void TStatusBar::SetPanels(TStatusPanels* value) {
  if (value) FPanels->Assign(value);
}

void TStatusBar::SetSimplePanel(bool value) {
  FSimplePanel = value;
  Invalidate();
}

void TStatusBar::SetSimpleText(const AnsiString& value) {
  FSimpleText = value;
  Invalidate();
}

// Adds up the widths of the panels to the left to find where this one starts. The last panel
// ignores its own Width and takes what is left: in a bar 150 wide with panels of 50, 40 and 10,
// the third spans 90 to 150. If the earlier panels already fill the bar, the last gets width 0. An
// index outside the list gives an empty rectangle.
TRect TStatusBar::PanelRect(Integer index) const {
  Integer x = 0;
  for (Integer i = 0; i < FPanels->Count(); ++i) {
    const bool last = i == FPanels->Count() - 1;
    const Integer w = last ? std::max(0, Width() - x) : FPanels->Items(i)->Width();
    if (i == index) return {x, 2, x + w, Height()};
    x += w;
  }
  return {};
}

void TStatusBar::Paint() {
  TCanvas* c = Canvas();
  c->Font()->Assign(Font());
  c->Brush()->SetColor(Color());
  c->FillRect(ClientRect());
  // The rectangle is taken by value, so the 2 pixel side margin does not reach the caller. The
  // clear brush keeps the text from painting over the background and bevel.
  auto text = [&](const AnsiString& s, TRect r, TAlignment a) {
    InflateRect(r, -2, 0);
    c->Brush()->SetStyle(bsClear);
    c->DrawText(s, r,
                DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | DT_END_ELLIPSIS |
                    (a == taRightJustify ? DT_RIGHT : a == taCenter ? DT_CENTER : DT_LEFT));
  };
  // A bar without panels shows SimpleText even when SimplePanel is false.
  if (FSimplePanel || FPanels->Count() == 0) {
    text(FSimpleText, {0, 2, Width(), Height()}, taLeftJustify);
    return;
  }
  for (Integer i = 0; i < FPanels->Count(); ++i) {
    TStatusPanel* p = FPanels->Items(i);
    TRect r = PanelRect(i);
    if (p->Bevel() != pbNone) {
      // The edge is drawn on a copy, so r still holds the full panel for the text or the
      // OnDrawPanel handler, whatever DrawEdge does to its argument.
      TRect e = r;
      c->DrawEdge(e, p->Bevel() == pbLowered ? BDR_SUNKENOUTER : BDR_RAISEDINNER, BF_RECT);
    }
    if (p->Style() == psOwnerDraw) {
      // An owner-drawn panel without a handler shows just its bevel; its Text is not used as a
      // fallback.
      if (OnDrawPanel) OnDrawPanel(this, p, r);
    } else {
      text(p->Text(), r, p->Alignment());
    }
  }
}

// ---------------------------------------------------------------------------------------
// Animation
// ---------------------------------------------------------------------------------------
KV_IMPLEMENT_CLASS(TAnimate) {
  r.Prop("Active", &TAnimate::Active, &TAnimate::SetActive).Default(false);
  PublishStd(r, KvStd::Align, KvStd::Anchors);
  r.Prop("Center", &TAnimate::Center, &TAnimate::SetCenter).Default(true);
  PublishStd(r, KvStd::Color);
  r.Prop("CommonAVI", &TAnimate::CommonAVI, &TAnimate::SetCommonAVI).Default(aviNone);
  PublishStd(r, KvStd::Constraints, KvStd::Enabled);
  r.Prop("FileName", &TAnimate::FileName, &TAnimate::SetFileName);
  PublishStd(r, KvStd::ParentColor, KvStd::ParentShowHint, KvStd::ShowHint);
  r.Prop("Repetitions", &TAnimate::Repetitions, &TAnimate::SetRepetitions).Default(0);
  r.Prop("StartFrame", &TAnimate::StartFrame, &TAnimate::SetStartFrame).Default(1);
  r.Prop("StopFrame", &TAnimate::StopFrame, &TAnimate::SetStopFrame).Default(0);
  r.Prop("Transparent", &TAnimate::Transparent, &TAnimate::SetTransparent).Default(true);
  PublishStd(r, KvStd::Visible);
  r.Prop("OnClose", &TAnimate::OnClose);
  r.Prop("OnOpen", &TAnimate::OnOpen);
  r.Prop("OnStart", &TAnimate::OnStart);
  r.Prop("OnStop", &TAnimate::OnStop);
}

TAnimate::TAnimate(TComponent* AOwner) : TWinControl(AOwner) { SetBounds(Left(), Top(), 100, 80); }
TAnimate::~TAnimate() = default;

// CommonAVI and FileName exclude each other: choosing one clears the other by writing the field
// directly, which avoids running the other setter and its events. An animation that was playing is
// stopped while the old source is still set, then started again on the new one, so the events come
// as OnStop, OnOpen, OnStart. With aviNone it stays stopped and FFileName is left alone.
void TAnimate::SetCommonAVI(TCommonAVI value) {
  if (value == FCommonAVI) return;
  const bool wasActive = FActive;
  if (FActive) Stop();
  FCommonAVI = value;
  if (value != aviNone) FFileName.clear();
  if (OnOpen && value != aviNone) OnOpen(this);
  if (wasActive && value != aviNone) SetActive(true);
}

// Unlike SetCommonAVI, this does not resume playing after the switch; the caller has to set Active
// again. An empty name leaves FCommonAVI as it is.
void TAnimate::SetFileName(const AnsiString& value) {
  if (value == FFileName) return;
  if (FActive) Stop();
  FFileName = value;
  if (!value.empty()) FCommonAVI = aviNone;
  if (OnOpen && !value.empty()) OnOpen(this);
}

void TAnimate::SetActive(bool value) {
  // While a form is being read, the source and frame properties may not have arrived yet, so the
  // wish to play is kept in FStreamedActive and carried out by Loaded.
  if (ComponentState().Contains(csLoading)) {
    FStreamedActive = value;
    return;
  }
  if (value == FActive) return;
  if (value) Play(static_cast<Word>(FStartFrame), static_cast<Word>(FStopFrame), FRepetitions);
  else Stop();
}

// The source check comes before any field changes, so a failed call leaves the state as it was.
// The range and count are written back to the published properties, which means a later
// SetActive(true) repeats the same range. A call while already playing starts over from fromFrame,
// counts as another play and fires OnStart again.
void TAnimate::Play(Word fromFrame, Word toFrame, Integer count) {
  if (FCommonAVI == aviNone && FFileName.empty()) throw EInvalidOperation("Cannot open AVI");
  FStartFrame = static_cast<Smallint>(fromFrame);
  FStopFrame = static_cast<Smallint>(toFrame);
  FRepetitions = count;
  FCurrentFrame = static_cast<Smallint>(fromFrame);
  FActive = true;
  ++FPlayCount;
  if (OnStart) OnStart(this);
}

void TAnimate::Stop() {
  if (!FActive) return;
  // Cleared before OnStop runs, so a handler that calls Stop again returns at once instead of
  // firing the event a second time.
  FActive = false;
  ++FStopCount;
  if (OnStop) OnStop(this);
}

void TAnimate::Loaded() {
  // Must come before SetActive, which merely stores the value for as long as csLoading is set. If
  // Active was streamed as true but no source was given, Play throws from here.
  TWinControl::Loaded();
  if (FStreamedActive) SetActive(true);
}

// ---------------------------------------------------------------------------------------
// Tool buttons
// ---------------------------------------------------------------------------------------
KV_IMPLEMENT_CLASS(TToolButton) {
  PublishStd(r, KvStd::Action);
  r.Prop("AllowAllUp", &TToolButton::AllowAllUp, &TToolButton::SetAllowAllUp).Default(false);
  // Reads as false and discards writes, so a form description may carry the property without
  // effect; the size of a button on a bar is set by TToolBar::ArrangeButtons.
  r.Prop("AutoSize", [](TToolButton*) { return false; }, [](TToolButton*, bool) {}).Default(false);
  PublishStd(r, KvStd::Caption, KvStd::DragCursor, KvStd::DragKind, KvStd::DragMode);
  r.Prop("Down", &TToolButton::Down, &TToolButton::SetDown).Default(false);
  r.Prop("DropdownMenu", &TToolButton::DropdownMenu, &TToolButton::SetDropdownMenu);
  PublishStd(r, KvStd::Enabled);
  r.Prop("Grouped", &TToolButton::Grouped, &TToolButton::SetGrouped).Default(false);
  r.Prop("ImageIndex", &TToolButton::ImageIndex, &TToolButton::SetImageIndex).TypeName("TImageIndex").Default(-1);
  r.Prop("Indeterminate", &TToolButton::Indeterminate, &TToolButton::SetIndeterminate).Default(false);
  r.Prop("Marked", &TToolButton::Marked, &TToolButton::SetMarked).Default(false);
  r.Prop("MenuItem", &TToolButton::MenuItem, &TToolButton::SetMenuItem);
  PublishStd(r, KvStd::ParentShowHint, KvStd::PopupMenu);
  r.Prop("Wrap", &TToolButton::Wrap, &TToolButton::SetWrap).Default(false);
  PublishStd(r, KvStd::ShowHint);
  r.Prop("Style", &TToolButton::Style, &TToolButton::SetStyle).Default(tbsButton);
  PublishStd(r, KvStd::Visible);
  PublishStd(r, KvStd::OnClick, KvStd::OnContextPopup, KvStd::OnDragDrop, KvStd::OnDragOver, KvStd::OnEndDock, KvStd::OnEndDrag,
                 KvStd::OnMouseDown, KvStd::OnMouseMove, KvStd::OnMouseUp, KvStd::OnStartDock, KvStd::OnStartDrag);
}

TToolButton::TToolButton(TComponent* AOwner) : TGraphicControl(AOwner) {
  // Replaces the inherited style set rather than adding to it, as the two bars do.
  SetControlStyle(TControlStyle{csCaptureMouse, csSetCaption, csClickEvents});
  SetBounds(Left(), Top(), 23, 22);
}

TToolButton::~TToolButton() {
  // Takes the button out of the bar's list, which holds plain pointers and would otherwise keep
  // one to a destroyed object.
  if (TToolBar* bar = ToolBar()) bar->RemoveButton(this);
}

// Gives null for a button whose parent is not a tool bar, and also once the bar's destructor has
// set FToolBarGone. The flag is tested first, so Parent() is not touched while the bar is being
// torn down.
TToolBar* TToolButton::ToolBar() const { return FToolBarGone ? nullptr : dynamic_cast<TToolBar*>(Parent()); }

void TToolButton::SetParent(TWinControl* AParent) {
  // The old bar has to be fetched before the inherited call, because ToolBar() is derived from
  // Parent(), which that call changes.
  TToolBar* old = ToolBar();
  if (old) old->RemoveButton(this);
  TGraphicControl::SetParent(AParent);
  if (old) old->ArrangeButtons();
  if (TToolBar* bar = ToolBar()) {
    // A button joins at the end of the list. Setting the same bar again therefore moves it: with
    // A, B, C on the bar, giving A its own bar once more leaves B, C, A.
    bar->FButtons.push_back(this);
    bar->ArrangeButtons();
  }
}

void TToolButton::SetStyle(TToolButtonStyle value) {
  if (value == FStyle) return;
  FStyle = value;
  if (TToolBar* bar = ToolBar()) bar->ArrangeButtons();
  Invalidate();
}

void TToolButton::SetDropdownMenu(TPopupMenu* value) {
  FDropdownMenu = value;
}

// Caption and image index are copied once, at this moment; a later change to the menu item does
// not follow through. Null drops the link but keeps the copied caption and image.
void TToolButton::SetMenuItem(TMenuItem* value) {
  FMenuItem = value;
  if (value) {
    SetCaption(value->Caption());
    FImageIndex = value->ImageIndex();
  }
}


std::vector<TToolButton*> TToolButton::Group() const {
  std::vector<TToolButton*> group;
  TToolBar* bar = ToolBar();
  // An empty result means that no group rules apply. Otherwise the result includes this button
  // itself, so it has at least one entry.
  if (!bar || !FGrouped || FStyle != tbsCheck) return group;
  // The run of grouped check buttons around this one, up to a separator or another style.
  const std::vector<TToolButton*> all = bar->OrderedButtons();
  auto it = std::find(all.begin(), all.end(), this);
  if (it == all.end()) return group;
  auto inGroup = [](TToolButton* b) { return b->FGrouped && b->FStyle == tbsCheck; };
  // Widens from this button in both directions, with first and last both inclusive. For grouped
  // checks A and B, a separator, then grouped check C, asking B gives A and B, and asking C gives
  // C alone.
  auto first = it;
  while (first != all.begin() && inGroup(*(first - 1))) --first;
  auto last = it;
  while (last + 1 != all.end() && inGroup(*(last + 1))) ++last;
  group.assign(first, last + 1);
  return group;
}

// Keeps at most one button of a group down when one is pressed, and refuses to release the last
// one unless AllowAllUp is set. With A down and B up, A.SetDown(false) returns without change,
// while B.SetDown(true) raises A. The AllowAllUp flag read is that of the button being changed,
// not of its neighbours.
void TToolButton::SetDown(bool value) {
  if (value == FDown) return;
  std::vector<TToolButton*> group = Group();
  if (!value && FGrouped && FStyle == tbsCheck && !FAllowAllUp && !group.empty()) {
    // One button of a group stays down unless the group allows all up.
    const bool anotherDown = std::any_of(group.begin(), group.end(), [this](TToolButton* b) { return b != this && b->FDown; });
    if (!anotherDown) return;
  }
  FDown = value;
  if (value)
    for (TToolButton* b : group)
      if (b != this && b->FDown) {
        // Written to the field directly, so the release check and a further search of the group
        // are not run for the neighbour.
        b->FDown = false;
        b->Invalidate();
      }
  Invalidate();
}

// The position counts hidden buttons and separators too, and matches the index taken by
// TToolBar::Buttons. Without a bar it is -1.
Integer TToolButton::Index() const {
  TToolBar* bar = ToolBar();
  if (!bar) return -1;
  const std::vector<TToolButton*> all = bar->OrderedButtons();
  auto it = std::find(all.begin(), all.end(), this);
  return it == all.end() ? -1 : static_cast<Integer>(it - all.begin());
}

bool TToolButton::CheckMenuDropdown() {
  if (!FDropdownMenu) return false;
  // The lower left corner of the button in screen coordinates, so the menu opens right below it.
  const TPoint at = ClientToScreen({0, Height()});
  FDropdownMenu->SetPopupComponent(this);
  FDropdownMenu->Popup(at.X, at.Y);
  return true;
}

void TToolButton::MouseDown(TMouseButton button, TShiftState shift, Integer x, Integer y) {
  // Reset on each press, because a press that ends without a click would otherwise leave the flag
  // set and swallow a later, unrelated click.
  FArrowPressed = false;
  if (button == mbLeft && Enabled()) {
    // The arrow part of a drop-down button, or any part of a plain button with a menu,
    // shows the menu instead of clicking.
    if ((FStyle == tbsDropDown && x >= Width() - ToolButtonArrowWidth) ||
        (FStyle != tbsDropDown && FDropdownMenu && FStyle != tbsSeparator && FStyle != tbsDivider)) {
      // Set before the menu opens so that Click already finds it. It is also set for a drop-down
      // button without a menu: pressing its arrow then shows nothing and makes no click.
      FArrowPressed = true;
      TGraphicControl::MouseDown(button, shift, x, y);
      // The click this press would make belongs to the menu (see Click).
      CheckMenuDropdown();
      return;
    }
  }
  TGraphicControl::MouseDown(button, shift, x, y);
}

void TToolButton::Click() {
  if (FArrowPressed) {
    FArrowPressed = false;
    return;
  }
  if (FStyle == tbsSeparator || FStyle == tbsDivider) return;
  // Toggled before the inherited Click, so an OnClick handler sees the new Down value. In a group
  // that does not allow all up, clicking the button that is down leaves it down, yet the click
  // still goes through.
  if (FStyle == tbsCheck) SetDown(!FDown);
  // The linked menu item is clicked just when the button has no OnClick of its own, so a handler
  // takes the item's place.
  if (FMenuItem && !OnClick) FMenuItem->Click();
  TGraphicControl::Click();
}

void TToolButton::Paint() {
  TCanvas* c = Canvas();
  const TRect r = ClientRect();
  if (FStyle == tbsSeparator || FStyle == tbsDivider) {
    if (FStyle == tbsDivider) {
      // A 2 pixel strip around the middle: a divider 8 wide gives 3 to 5, and its left edge is
      // drawn as the etched line.
      TRect e{r.Width() / 2 - 1, 0, r.Width() / 2 + 1, r.Height()};
      c->DrawEdge(e, EDGE_ETCHED, BF_LEFT);
    }
    return;
  }
  TToolBar* bar = ToolBar();
  c->Brush()->SetColor(clBtnFace);
  c->FillRect(r);
  TRect face = r;
  // The face leaves out the arrow part, so the edge, image and caption are centred on what
  // remains.
  if (FStyle == tbsDropDown) face.Right -= ToolButtonArrowWidth;
  if (FDown) {
    TRect e = face;
    c->DrawEdge(e, BDR_SUNKENOUTER, BF_RECT);
  } else if (!bar || !bar->Flat()) {
    TRect e = face;
    c->DrawEdge(e, BDR_RAISEDINNER, BF_RECT);
  }
  TCustomImageList* images = bar ? bar->Images() : nullptr;
  // A button with no image to draw falls back to its caption even when the bar has ShowCaptions
  // off, so it does not appear blank.
  const bool showCaption = !images || FImageIndex < 0 || (bar && bar->ShowCaptions());
  if (images && FImageIndex >= 0) {
    // With a face of 23 by 22 and images of 16 by 16, the image lands at x = (23 - 16) / 2 = 3
    // and, without a caption, y = (22 - 16) / 2 = 3. With a caption it moves up to y = 2 and the
    // text is centred in the space from 18 down.
    const Integer ix = face.Left + (face.Width() - images->Width()) / 2;
    const Integer iy = showCaption ? 2 : face.Top + (face.Height() - images->Height()) / 2;
    images->Draw(c, ix, iy, FImageIndex, Enabled());
  }
  if (showCaption) {
    TRect t = face;
    if (images && FImageIndex >= 0) t.Top = 2 + images->Height();
    c->Font()->Assign(Font());
    c->Font()->SetColor(Enabled() ? clBtnText : clGrayText);
    c->Brush()->SetStyle(bsClear);
    c->DrawText(Caption(), t, DT_SINGLELINE | DT_CENTER | DT_VCENTER);
  }
  if (FStyle == tbsDropDown) {
    TRect arrow{r.Right - ToolButtonArrowWidth, r.Top, r.Right, r.Bottom};
    c->DrawFrameControl(arrow, DFC_SCROLL, DFCS_SCROLLDOWN | (Enabled() ? 0 : DFCS_INACTIVE) | DFCS_FLAT);
  }
}

// ---------------------------------------------------------------------------------------
// Tool bar
// ---------------------------------------------------------------------------------------
KV_IMPLEMENT_CLASS(TToolBar) {
  PublishStd(r, KvStd::Align, KvStd::Anchors);
  r.Prop("ButtonHeight", &TToolBar::ButtonHeight, &TToolBar::SetButtonHeight).Default(22);
  r.Prop("ButtonWidth", &TToolBar::ButtonWidth, &TToolBar::SetButtonWidth).Default(23);
  PublishStd(r, KvStd::Caption, KvStd::Color, KvStd::Constraints, KvStd::Ctl3D);
  r.Prop("DisabledImages", &TToolBar::DisabledImages, &TToolBar::SetDisabledImages);
  PublishStd(r, KvStd::DragCursor, KvStd::DragKind, KvStd::DragMode, KvStd::Enabled);
  r.Prop("Flat", &TToolBar::Flat, &TToolBar::SetFlat).Default(false);
  PublishStd(r, KvStd::Font);
  r.Prop("HotImages", &TToolBar::HotImages, &TToolBar::SetHotImages);
  r.Prop("Images", &TToolBar::Images, &TToolBar::SetImages);
  r.Prop("Indent", &TToolBar::Indent, &TToolBar::SetIndent).Default(0);
  r.Prop("List", &TToolBar::List, &TToolBar::SetList).Default(false);
  PublishStd(r, KvStd::ParentColor, KvStd::ParentFont, KvStd::ParentShowHint, KvStd::PopupMenu);
  r.Prop("ShowCaptions", &TToolBar::ShowCaptions, &TToolBar::SetShowCaptions).Default(false);
  PublishStd(r, KvStd::ShowHint, KvStd::TabOrder, KvStd::TabStop, KvStd::Visible);
  r.Prop("Wrapable", &TToolBar::Wrapable, &TToolBar::SetWrapable).Default(true);
  PublishStd(r, KvStd::OnClick, KvStd::OnContextPopup, KvStd::OnDblClick, KvStd::OnDragDrop, KvStd::OnDragOver, KvStd::OnEndDrag,
                 KvStd::OnEnter, KvStd::OnExit, KvStd::OnMouseDown, KvStd::OnMouseMove, KvStd::OnMouseUp, KvStd::OnResize, KvStd::OnStartDrag);
}

TToolBar::TToolBar(TComponent* AOwner) : TWinControl(AOwner) {
  SetControlStyle(ControlStyle() + TControlStyle{csAcceptsControls});
  SetBounds(Left(), Top(), 150, 29);
  SetAlign(alTop);
  SetColor(clBtnFace);
}

TToolBar::~TToolBar() {
  // The buttons can outlive this destructor body, so they are told that the bar is gone; their own
  // destructor or SetParent then no longer reaches into FButtons.
  for (TToolButton* b : FButtons) b->FToolBarGone = true;
  FButtons.clear();
}

// Returns a copy, so a caller can go through it while the list itself changes. Iterators must come
// from one stored copy, not from two calls. Hidden buttons are included.
std::vector<TToolButton*> TToolBar::OrderedButtons() const { return FButtons; }

void TToolBar::RemoveButton(TToolButton* button) {
  // Keeps the order of the rest and does nothing if the button is not in the list. Layout is left
  // to the caller.
  FButtons.erase(std::remove(FButtons.begin(), FButtons.end(), button), FButtons.end());
}

void TToolBar::Loaded() {
  TWinControl::Loaded();
  // Buttons read from a form description take the order of their stored positions.
  std::stable_sort(FButtons.begin(), FButtons.end(), [](TToolButton* a, TToolButton* b) {
    return a->Top() != b->Top() ? a->Top() < b->Top() : a->Left() < b->Left();
  });
  // Has to follow the sort, since it overwrites the stored Left and Top that the sort reads.
  // Earlier calls made during loading returned without doing anything, so this is the first layout
  // of a loaded bar.
  ArrangeButtons();
}

Integer TToolBar::ButtonCount() const { return static_cast<Integer>(OrderedButtons().size()); }

TToolButton* TToolBar::Buttons(Integer index) const {
  const std::vector<TToolButton*> all = OrderedButtons();
  if (index < 0 || index >= static_cast<Integer>(all.size()))
    throw EListError("List index out of bounds (" + std::to_string(index) + ")");
  return all[static_cast<std::size_t>(index)];
}

// Lays the visible buttons out in one row from FIndent, 2 pixels below the top; hidden ones take
// no space. FArranging stops a nested call, should SetBounds lead back here.
void TToolBar::ArrangeButtons() {
  if (FArranging || ComponentState().Contains(csLoading)) return;
  FArranging = true;
  Integer x = FIndent;
  for (TToolButton* b : OrderedButtons()) {
    if (!b->Visible()) continue;
    Integer w = FButtonWidth;
    // A separator keeps a width of its own, but one that still has the normal button width counts
    // as unset and becomes 8. With the default sizes a button, a new separator and another button
    // start at x = 0, 23 and 31.
    if (b->Style() == tbsSeparator || b->Style() == tbsDivider) w = b->Width() > 0 && b->Width() != FButtonWidth ? b->Width() : 8;
    else if (b->Style() == tbsDropDown) w = FButtonWidth + ToolButtonArrowWidth;
    b->SetBounds(x, 2, w, FButtonHeight);
    x += w;
  }
  FArranging = false;
  Invalidate();
}

void TToolBar::SetImages(TCustomImageList* value) {
  FImages = value;
  // A repaint is enough, as ArrangeButtons does not look at the image size.
  Invalidate();
}

void TToolBar::SetDisabledImages(TCustomImageList* value) {
  FDisabledImages = value;
}

void TToolBar::SetHotImages(TCustomImageList* value) {
  FHotImages = value;
}


void TToolBar::SetButtonWidth(Integer value) {
  // At least 1, so zero or negative input cannot make the buttons vanish or run the row backwards.
  FButtonWidth = std::max(value, 1);
  ArrangeButtons();
}

void TToolBar::SetButtonHeight(Integer value) {
  FButtonHeight = std::max(value, 1);
  ArrangeButtons();
}

void TToolBar::SetShowCaptions(bool value) {
  FShowCaptions = value;
  // Captions change what the buttons draw but not their bounds, so no new layout is needed.
  Invalidate();
}

void TToolBar::SetIndent(Integer value) {
  FIndent = std::max(value, 0);
  ArrangeButtons();
}

void TToolBar::PaintWindow(TCanvas* canvas) {
  canvas->Brush()->SetColor(Color());
  // The background is filled before the inherited painting, which would otherwise be covered by
  // it.
  canvas->FillRect(ClientRect());
  TWinControl::PaintWindow(canvas);
}
