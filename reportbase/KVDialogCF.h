// KVDialogCF: TfrmKVDialog, the base of the framework's small modal dialogs (the portal-user
// picker derives from it).
//
// A dialog takes its owner form's caption and has its texts converted for the display code
// page when it is created. F2, F3 and F4 run the three lookup actions on the active control,
// as do the messages WM_F2LOOKUP, WM_F3LOOKUP and WM_F4LOOKUP (LParam: the control); Enter
// moves to the next control except in a memo or a grid.
//
// Virtual operations introduced here, in slot order after TKVForm's:
//   F2Action, F3Action, F4Action.
#pragma once

#include "controls/KVForm.h"

class TControl;

constexpr UINT WM_F3LOOKUP = WM_USER + 11;
constexpr UINT WM_F4LOOKUP = WM_USER + 12;

class KV_API TfrmKVDialog : public TKVForm {
  KV_CLASS(TfrmKVDialog, TKVForm)

 public:
  explicit TfrmKVDialog(TComponent* AOwner);
  ~TfrmKVDialog() override;

  // ---- Virtual operations introduced here, in slot order ----
  // Each gives Control the focus when there is one that can take it.
  virtual void F2Action(Word Key, TControl* Control);
  virtual void F3Action(Word Key, TControl* Control);
  virtual void F4Action(Word Key, TControl* Control);

  void Dispatch(TMessage& Message) override;

  // ---- Handlers bound in the stored description ----
  void FormCreate(TObject* Sender);
  void FormKeyDown(TObject* Sender, Word& Key, TShiftState Shift);
  void FormKeyPress(TObject* Sender, char& Key);
  void FormShow(TObject* Sender);

 private:
  void FocusIfPossible(TControl* Control);
};
