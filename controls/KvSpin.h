// KvSpin: TKvSpinEdit, the numeric spin edit of the schedule options. It differs from the
// platform's spin edit in how it treats a typed sign and a blank text: a sign anywhere but
// at the start of the text is taken out again, and a blank text raises no change event.
#pragma once

#include "platform/ui/spin.h"

class KV_API TKvSpinEdit : public TSpinEdit {
  KV_CLASS(TKvSpinEdit, TSpinEdit)

 public:
  explicit TKvSpinEdit(TComponent* AOwner) : TSpinEdit(AOwner) {}
  ~TKvSpinEdit() override;

  // The text without the misplaced signs: while the first "+" (then the first "-") is not
  // the text's first character, that sign is removed.
  static AnsiString WithoutMisplacedSigns(AnsiString text, Integer* firstRemoved = nullptr);

 protected:
  void Change() override;

 private:
  bool FRewriting = false;
};
