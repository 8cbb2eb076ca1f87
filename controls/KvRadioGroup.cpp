// KvRadioGroup: the radio group and its buttons.
#include "controls/KvRadioGroup.h"

#include <algorithm>

#include "platform/ui/forms.h"
#include "platform/ui/publish.h"

// ---- TKvGroupButton ------------------------------------------------------------------

KV_IMPLEMENT_CLASS_UNREGISTERED(TKvGroupButton) {}

TKvGroupButton::TKvGroupButton(TKvRadioGroup* group) : TKvRadioButton(group), FGroup(group) {
  // The place in FButtons is the line's index in Items, so buttons are only appended here and
  // deleted from the end.
  group->FButtons.push_back(this);
  // Hidden until ArrangeButtons has given it a place.
  SetVisible(false);
  SetEnabled(group->Enabled());
  SetParentShowHint(false);
  OnClick = TNotifyEvent(group, &TKvRadioGroup::ButtonClick);
  SetParent(group);
}

TKvGroupButton::~TKvGroupButton() {
  auto& list = FGroup->FButtons;
  // Leaves the group's list by itself; the deleting loop of SetButtonCount relies on this to come
  // to an end.
  list.erase(std::remove(list.begin(), list.end(), this), list.end());
}

void TKvGroupButton::CNCommand(TMessage& m) {
  // A click handler may cause another notification for this button before it returns; that one is
  // dropped.
  if (FInClick) return;
  const int code = HIWORD(m.WParam);
  if (code != BN_CLICKED && code != BN_DOUBLECLICKED) return;
  // A refused click leaves the check mark where it was, since the platform's button does not move
  // it on its own.
  if (!FGroup->CanModify()) return;
  FInClick = true;
  try {
    TKvRadioButton::CNCommand(m);
  } catch (const Exception&) {
    // The exception is reported here and goes no further, so FInClick is reset below and the
    // button keeps answering clicks.
    Application->HandleException(this);
  }
  FInClick = false;
}

void TKvGroupButton::KeyPress(char& key) {
  TKvRadioButton::KeyPress(key);
  // The group sees the key first and may change it. Only then are backspace (8) and space
  // swallowed when the choice may not change.
  FGroup->KeyPress(key);
  if ((key == 8 || key == ' ') && !FGroup->CanModify()) key = 0;
}

void TKvGroupButton::KeyDown(Word& key, TShiftState shift) {
  TKvRadioButton::KeyDown(key, shift);
  FGroup->KeyDown(key, shift);
}

// ---- TKvRadioGroup -------------------------------------------------------------------

KV_IMPLEMENT_CLASS(TKvRadioGroup) {
  PublishStd(r, KvStd::Align, KvStd::Anchors, KvStd::BiDiMode, KvStd::Caption, KvStd::Color);
  r.Prop("Columns", &TKvRadioGroup::Columns, &TKvRadioGroup::SetColumns).Default(1);
  PublishStd(r, KvStd::Ctl3D, KvStd::DragCursor, KvStd::DragKind, KvStd::DragMode, KvStd::Enabled, KvStd::Font);
  r.Prop("ItemIndex", &TKvRadioGroup::ItemIndex, &TKvRadioGroup::SetItemIndex).Default(-1);
  r.Prop("Items", &TKvRadioGroup::Items, &TKvRadioGroup::SetItems);
  PublishStd(r, KvStd::Constraints, KvStd::ParentBiDiMode, KvStd::ParentColor, KvStd::ParentCtl3D, KvStd::ParentFont, KvStd::ParentShowHint, KvStd::PopupMenu, KvStd::ShowHint, KvStd::TabOrder);
  r.Prop("TabStop", &TKvRadioGroup::TabStop, &TKvRadioGroup::SetTabStop).Default(false);
  PublishStd(r, KvStd::Visible, KvStd::OnClick, KvStd::OnContextPopup, KvStd::OnDragDrop, KvStd::OnDragOver, KvStd::OnEndDock, KvStd::OnEndDrag, KvStd::OnEnter, KvStd::OnExit, KvStd::OnStartDock, KvStd::OnStartDrag);
}

TKvRadioGroup::TKvRadioGroup(TComponent* AOwner) : TCustomGroupBox(AOwner), FItems(std::make_unique<TStringList>()) {
  SetControlStyle({csSetCaption, csDoubleClicks});
  FItems->OnChange = TNotifyEvent(this, &TKvRadioGroup::ItemsChange);
}

TKvRadioGroup::~TKvRadioGroup() {
  // Must come while FButtons still exists: each button's destructor edits that list, and buttons
  // left to the base class would be deleted after it is gone.
  SetButtonCount(0);
  FItems->OnChange = nullptr;
}

void TKvRadioGroup::SetItems(TStrings* value) {
  if (value) FItems->Assign(value);
  else FItems->Clear();
}

void TKvRadioGroup::SetItemIndex(Integer value) {
  // While the form description is read the buttons may not exist yet, and clamping would lose the
  // index: with no buttons, 2 would become -1. UpdateButtons applies it after reading.
  if (FReading) {
    FItemIndex = value;
    return;
  }
  // With three buttons 7 becomes 2, and -5 becomes -1, which means no choice.
  value = std::clamp(value, -1, ButtonCount() - 1);
  if (value == FItemIndex) return;
  if (FItemIndex >= 0 && FItemIndex < ButtonCount()) Buttons(FItemIndex)->SetCheckedProp(false);
  FItemIndex = value;
  // Checking the button leads through its OnClick to ButtonClick, so a choice set by code is
  // reported like the user's. Going to -1 only unchecks and reports nothing.
  if (FItemIndex >= 0) Buttons(FItemIndex)->SetCheckedProp(true);
}

void TKvRadioGroup::SetColumns(Integer value) {
  // The lower bound also keeps the divisions by FColumns in ArrangeButtons valid.
  value = std::clamp(value, 1, 16);
  if (value == FColumns) return;
  FColumns = value;
  ArrangeButtons();
  Invalidate();
}

void TKvRadioGroup::ButtonClick(TObject* Sender) {
  // UpdateButtons is only restoring the check mark, which is no new choice.
  if (FUpdating) return;
  auto it = std::find(FButtons.begin(), FButtons.end(), Sender);
  FItemIndex = it == FButtons.end() ? -1 : static_cast<Integer>(it - FButtons.begin());
  Changed();
  Click();
}

void TKvRadioGroup::ItemsChange(TObject* /*Sender*/) {
  // ReadState builds the buttons once, when everything has been read.
  if (FReading) return;
  // With index 4 and three lines left the last line, 2, is chosen; with no lines the index becomes
  // -1.
  if (FItemIndex >= FItems->Count()) FItemIndex = FItems->Count() - 1;
  UpdateButtons();
}

void TKvRadioGroup::SetButtonCount(Integer count) {
  while (ButtonCount() < count) new TKvGroupButton(this);
  while (ButtonCount() > count) delete FButtons.back();
}

void TKvRadioGroup::UpdateButtons() {
  SetButtonCount(FItems->Count());
  for (Integer i = 0; i < ButtonCount(); ++i) Buttons(i)->SetCaption(FItems->Get(i));
  if (FItemIndex >= 0 && FItemIndex < ButtonCount()) {
    FUpdating = true;
    Buttons(FItemIndex)->SetCheckedProp(true);
    FUpdating = false;
  }
  ArrangeButtons();
  Invalidate();
}

void TKvRadioGroup::ArrangeButtons() {
  // Without buttons rows would be 0 and the divisions below would fail.
  if (FButtons.empty() || FReading) return;
  TCanvas screen;
  screen.Font()->Assign(Font());
  const Integer t = screen.TextHeight("0");
  const Integer count = ButtonCount();
  const Integer rows = (count + FColumns - 1) / FColumns;
  const Integer bw = (Width() - 10) / FColumns;
  const Integer room = Height() - t - 5;
  const Integer bh = room / rows;
  // Half of the pixels left over by the division go above the first row: height 105 and text
  // height 13 leave room 87, so four rows are 21 high, 3 pixels remain and the margin is 13 + 1 +
  // 1 = 15.
  const Integer topMargin = t + 1 + (room % rows) / 2;
  for (Integer i = 0; i < count; ++i) {
    TKvGroupButton* b = Buttons(i);
    // Set before the placing, as the mirroring below asks the button for its direction.
    b->SetBiDiMode(BiDiMode());
    Integer left = (i / rows) * bw + 8;
    if (b->UseRightToLeftAlignment()) left = ClientWidth() - left - bw;
    b->SetBounds(left, (i % rows) * bh + topMargin, bw, bh);
    b->SetVisible(true);
  }
}

void TKvRadioGroup::Loaded() {
  TCustomGroupBox::Loaded();
  ArrangeButtons();
}

void TKvRadioGroup::ReadState(TReader* reader) {
  FReading = true;
  try {
    TCustomGroupBox::ReadState(reader);
  } catch (...) {
    FReading = false;
    throw;
  }
  FReading = false;
  UpdateButtons();
}

void TKvRadioGroup::Dispatch(TMessage& m) {
  // The base class goes first, so the buttons are adjusted to the group's new state.
  TCustomGroupBox::Dispatch(m);
  switch (m.Msg) {
    case CM_ENABLEDCHANGED:
      for (TKvGroupButton* b : FButtons) b->SetEnabled(Enabled());
      break;
    case CM_FONTCHANGED:
    case WM_SIZE: ArrangeButtons(); break;
    default: break;
  }
}
