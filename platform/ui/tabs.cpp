// The tab set.
#include "platform/ui/tabs.h"

#include <algorithm>

#include "platform/ui/publish.h"

// Each tab set property is bound to its setter, so a value assigned through the published property
// gets the same range checks and repaint as one set from code.
KV_IMPLEMENT_CLASS(TTabSet) {
  PublishStd(r, KvStd::Align, KvStd::Anchors);
  r.Prop("AutoScroll", &TTabSet::AutoScroll, &TTabSet::SetAutoScroll).Default(true);
  r.Prop("BackgroundColor", &TTabSet::BackgroundColor, &TTabSet::SetBackgroundColor).TypeName("TColor").Default(clBtnFace);
  PublishStd(r, KvStd::Constraints);
  r.Prop("DitherBackground", &TTabSet::DitherBackground, &TTabSet::SetDitherBackground).Default(true);
  PublishStd(r, KvStd::DragCursor, KvStd::DragKind, KvStd::DragMode, KvStd::Enabled);
  r.Prop("EndMargin", &TTabSet::EndMargin, &TTabSet::SetEndMargin).Default(5);
  PublishStd(r, KvStd::Font, KvStd::ParentShowHint, KvStd::PopupMenu, KvStd::ShowHint);
  r.Prop("StartMargin", &TTabSet::StartMargin, &TTabSet::SetStartMargin).Default(5);
  r.Prop("SelectedColor", &TTabSet::SelectedColor, &TTabSet::SetSelectedColor).TypeName("TColor").Default(clBtnFace);
  r.Prop("Style", &TTabSet::Style, &TTabSet::SetStyle).Default(tsStandard);
  r.Prop("TabHeight", &TTabSet::TabHeight, &TTabSet::SetTabHeight).Default(20);
  r.Prop("Tabs", &TTabSet::Tabs, &TTabSet::SetTabs);
  r.Prop("TabIndex", &TTabSet::TabIndex, &TTabSet::SetTabIndex).Default(-1);
  r.Prop("UnselectedColor", &TTabSet::UnselectedColor, &TTabSet::SetUnselectedColor).TypeName("TColor").Default(clWindow);
  PublishStd(r, KvStd::Visible);
  r.Prop("OnChange", &TTabSet::OnChange);
  PublishStd(r, KvStd::OnClick, KvStd::OnDragDrop, KvStd::OnDragOver);
  r.Prop("OnDrawTab", &TTabSet::OnDrawTab);
  PublishStd(r, KvStd::OnEndDrag, KvStd::OnEnter, KvStd::OnExit);
  r.Prop("OnMeasureTab", &TTabSet::OnMeasureTab);
  PublishStd(r, KvStd::OnMouseDown, KvStd::OnMouseMove, KvStd::OnMouseUp, KvStd::OnStartDrag);
}

TTabSet::TTabSet(TComponent* AOwner) : TCustomControl(AOwner), FTabs(std::make_unique<TStringList>()) {
  SetControlStyle(TControlStyle{csCaptureMouse, csDoubleClicks, csOpaque});
  SetBounds(Left(), Top(), 185, 21);
  // Hooked up last, so from here on an edit of the list itself corrects the indexes and repaints.
  FTabs->OnChange = TNotifyEvent(this, &TTabSet::TabsChanged);
}

// Unhooked before the members go, so the list cannot call back into a tab set that is being
// destroyed.
TTabSet::~TTabSet() { FTabs->OnChange = nullptr; }

// Copies into the list already owned, which keeps the change hook in place; null is ignored.
void TTabSet::SetTabs(TStrings* value) {
  if (value) FTabs->Assign(value);
}

void TTabSet::TabsChanged(TObject*) {
  // A tab index beyond the list falls back to the last tab (none for an empty list).
  if (FTabIndex >= FTabs->Count()) FTabIndex = FTabs->Count() - 1;
  // The lower bound of 1 lets first index 0 stand for an empty list.
  if (FFirstIndex >= std::max(1, FTabs->Count())) FFirstIndex = 0;
  Invalidate();
}

// Runs before the index is stored, so a handler still sees the old tab in TabIndex. With no
// handler the change is allowed.
bool TTabSet::CanChange(Integer newIndex) {
  bool allow = true;
  if (OnChange) OnChange(this, newIndex, allow);
  return allow;
}

void TTabSet::SetTabIndex(Integer value) {
  if (value == FTabIndex) return;
  // While the form is read the stored index is taken as it is.
  if (ComponentState().Contains(csLoading)) {
    // No range check, OnChange or Click here, so the index may arrive before the tabs it refers
    // to.
    FTabIndex = value;
    return;
  }
  // -1 is valid and means that no tab is selected.
  if (value < -1 || value >= FTabs->Count()) throw EInvalidOperation("Tab index out of bounds");
  if (!CanChange(value)) return;
  FTabIndex = value;
  // Follows the assignment, so click handlers read the new index.
  Click();
  Invalidate();
}

void TTabSet::SetStyle(TTabSetStyle value) {
  FStyle = value;
  Invalidate();
}

void TTabSet::SetTabHeight(Integer value) {
  FTabHeight = std::max(value, 1);
  Invalidate();
}

void TTabSet::SetStartMargin(Integer value) {
  FStartMargin = std::max(value, 0);
  Invalidate();
}

void TTabSet::SetFirstIndex(Integer value) {
  if (value >= 0 && value < FTabs->Count()) FFirstIndex = value;
  Invalidate();
}

// A caption 40 pixels wide gives a tab of 50; in owner-draw style the handler receives that width
// and may replace it.
Integer TTabSet::TabWidthOf(Integer index) const {
  Integer w = TextWidthOf(*Font(), StripHotkey(FTabs->Get(index))) + 10;
  if (FStyle == tsOwnerDraw && OnMeasureTab) OnMeasureTab(const_cast<TTabSet*>(this), index, w);
  return w;
}

// Tabs are laid out from the first visible one. With start margin 5 and widths 50 and 60, tab 1
// spans 55 to 115, or 5 to 65 once it is the first. Tabs scrolled off or out of range give an
// empty rectangle.
TRect TTabSet::ItemRect(Integer index) const {
  if (index < FFirstIndex || index >= FTabs->Count()) return {};
  Integer x = FStartMargin;
  for (Integer i = FFirstIndex; i < index; ++i) x += TabWidthOf(i);
  return {x, 0, x + TabWidthOf(index), FTabHeight};
}

Integer TTabSet::ItemAtPos(TPoint pos) const {
  for (Integer i = FFirstIndex; i < FTabs->Count(); ++i)
    if (ItemRect(i).Contains(pos)) return i;
  return -1;
}

void TTabSet::SelectNext(bool direction) {
  const Integer n = FTabs->Count();
  if (n < 2) return;
  // Wraps at both ends: of three tabs, forward from 2 gives 0 and back from 0 gives (0 + 2) % 3 =
  // 2. Adding n keeps the remainder from going negative there. OnChange can still refuse the step.
  SetTabIndex(direction ? (FTabIndex + 1) % n : (FTabIndex + n - 1) % n);
}

void TTabSet::MouseDown(TMouseButton button, TShiftState shift, Integer x, Integer y) {
  if (button == mbLeft) {
    const Integer i = ItemAtPos({x, y});
    // A press beside the tabs yields -1 and leaves the selection alone.
    if (i >= 0 && i != FTabIndex) SetTabIndex(i);
  }
  TCustomControl::MouseDown(button, shift, x, y);
}

void TTabSet::Paint() {
  TCanvas* c = Canvas();
  c->Font()->Assign(Font());
  c->Brush()->SetColor(FBackgroundColor);
  c->FillRect(ClientRect());
  for (Integer i = FFirstIndex; i < FTabs->Count(); ++i) {
    const TRect r = ItemRect(i);
    const bool selected = i == FTabIndex;
    c->Brush()->SetColor(selected ? FSelectedColor : FUnselectedColor);
    // The previous tab left the brush clear for its text, so it must be made solid again before
    // filling.
    c->Brush()->SetStyle(bsSolid);
    if (FStyle == tsOwnerDraw && OnDrawTab) {
      // The handler gets the brush already in the tab's colour and draws everything else, frame
      // and caption included.
      OnDrawTab(this, c, r, i, selected);
      continue;
    }
    c->FillRect(r);
    c->Brush()->SetColor(clWindowFrame);
    c->FrameRect(r);
    c->Brush()->SetStyle(bsClear);
    c->Font()->SetColor(clBtnText);
    TRect t = r;
    // DrawText treats an ampersand as a hotkey prefix and does not print it, which matches the
    // stripped caption used for measuring.
    c->DrawText(FTabs->Get(i), t, DT_SINGLELINE | DT_CENTER | DT_VCENTER);
  }
}
