// KvSpin: the spin edit.
#include "controls/KvSpin.h"

#include "platform/rtl/sysutils.h"

// Each text change passes through Change, which takes out misplaced signs, writes the corrected
// text back under the guard FRewriting and hands any text that is not blank to the platform's
// Change.
KV_IMPLEMENT_CLASS(TKvSpinEdit) {}

TKvSpinEdit::~TKvSpinEdit() = default;

// "1+2-3" loses the plus at 1, then the minus at 2, giving "123" with firstRemoved 1; it stays -1
// when nothing is removed.
AnsiString TKvSpinEdit::WithoutMisplacedSigns(AnsiString text, Integer* firstRemoved) {
  if (firstRemoved) *firstRemoved = -1;
  for (char sign : {'+', '-'}) {
    for (;;) {
      const auto at = text.find(sign);
      if (at == AnsiString::npos || at == 0) break;
      text.erase(at, 1);
      if (firstRemoved && (*firstRemoved < 0 || static_cast<Integer>(at) < *firstRemoved))
        *firstRemoved = static_cast<Integer>(at);
    }
  }
  return text;
}

void TKvSpinEdit::Change() {
  // The rewrite below changes the text again; that change is this one.
  if (FRewriting) return;
  Integer removedAt = -1;
  const AnsiString fixed = WithoutMisplacedSigns(Text(), &removedAt);
  if (removedAt >= 0) {
    FRewriting = true;
    try {
      SetText(fixed);
    } catch (...) {
      FRewriting = false;
      throw;
    }
    FRewriting = false;
    // Puts the caret back where the first sign stood.
    SetSelStart(removedAt);
  }
  if (!Trim(fixed).empty()) TSpinEdit::Change();
}
