// KvRadioGroup: TKvRadioGroup, a group box holding one radio button (TKvGroupButton) per line
// of its Items, arranged in Columns, with ItemIndex naming the chosen line.
#pragma once

#include <memory>
#include <vector>

#include "controls/KvRadioButton.h"
#include "platform/classes/stringlist.h"

class TKvRadioGroup;

// A radio button of a group: it passes its clicks and keys to the group.
class KV_API TKvGroupButton : public TKvRadioButton {
  KV_CLASS(TKvGroupButton, TKvRadioButton)

 public:
  explicit TKvGroupButton(TKvRadioGroup* group);
  ~TKvGroupButton() override;
  TKvRadioGroup* Group() const { return FGroup; }

 protected:
  void CNCommand(TMessage& m) override;
  void KeyPress(char& key) override;
  void KeyDown(Word& key, TShiftState shift) override;

 private:
  TKvRadioGroup* FGroup;
  bool FInClick = false;
};

class KV_API TKvRadioGroup : public TCustomGroupBox {
  KV_CLASS(TKvRadioGroup, TCustomGroupBox)

 public:
  explicit TKvRadioGroup(TComponent* AOwner);
  ~TKvRadioGroup() override;

  TStrings* Items() const { return FItems.get(); }
  void SetItems(TStrings* value);
  Integer ItemIndex() const { return FItemIndex; }
  // Checks that line's button; the button's click raises the group's OnClick.
  void SetItemIndex(Integer value);
  Integer Columns() const { return FColumns; }
  void SetColumns(Integer value);
  Integer ButtonCount() const { return static_cast<Integer>(FButtons.size()); }
  TKvGroupButton* Buttons(Integer index) const { return FButtons.at(static_cast<std::size_t>(index)); }
  // Whether the user may change the choice (a descendant can refuse).
  virtual bool CanModify() { return true; }

  void Loaded() override;
  void ReadState(TReader* reader) override;
  void GetChildren(const TGetChildProc& proc, TComponent* root) override {}
  void Dispatch(TMessage& m) override;

 private:
  friend class TKvGroupButton;
  void ButtonClick(TObject* Sender);
  void ItemsChange(TObject* Sender);
  void UpdateButtons();
  void ArrangeButtons();
  void SetButtonCount(Integer count);

  std::vector<TKvGroupButton*> FButtons;
  std::unique_ptr<TStringList> FItems;
  Integer FItemIndex = -1;
  Integer FColumns = 1;
  bool FReading = false;
  bool FUpdating = false;
};
