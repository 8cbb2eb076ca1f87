/*
 * Converts the control rows of a date editor to one separated text record and back. KvDateRecord
 * collects each row through RowFields, and KvDateField picks a single field out again.
 * KvLoadDateRow writes five consecutive fields into a row and runs the caller's callbacks in
 * between, so enabled states can follow the new values.
 */
#include "framework/DateRows.h"

#include "controls/BtChkBox.h"
#include "platform/rtl/sysutils.h"
#include "platform/ui/spin.h"
#include "platform/ui/stdctrls.h"
#include "support/LibStrsFields.h"

namespace {
const AnsiString kSep(1, FieldSep);

AnsiString RowFields(const KvDateRow& Row) {
  return AnsiString(Row.Box->Checked() ? "Y" : "N") + kSep + Row.Count->Text() + kSep +
         IntToStr(Row.Unit->ItemIndex()) + kSep + IntToStr(Row.Mode->ItemIndex()) + kSep + Row.Days->Text();
}
}  // namespace

AnsiString KvDateField(const AnsiString& Record, int N) { return ExtractField(Record, kSep, N); }

AnsiString KvDateRecord(bool Range, const AnsiString& Name, const AnsiString& DateKind, const KvDateRow& Begin,
                        const KvDateRow& End, const KvDateRow& Single) {
  if (Range) return "0" + kSep + Name + kSep + RowFields(Begin) + kSep + RowFields(End) + kSep + DateKind;
  return "1" + kSep + Name + kSep + RowFields(Single) + kSep + DateKind;
}

void KvLoadDateRow(const KvDateRow& Row, const AnsiString& Record, int First, const std::function<void()>& Click,
                   const std::function<void()>& ModeChange) {
  Row.Box->SetChecked(KvDateField(Record, First) == "Y");
  Click();
  Row.Count->SetText(KvDateField(Record, First + 1));
  // With First = 8 the unit is field 10 and the mode field 11. StrToInt raises on a text that is
  // not a number, which leaves the row partly loaded.
  Row.Unit->SetItemIndex(StrToInt(KvDateField(Record, First + 2)));
  Row.Mode->SetItemIndex(StrToInt(KvDateField(Record, First + 3)));
  Row.Days->SetText(KvDateField(Record, First + 4));
  ModeChange();
}

void KvFollowDateBox(const KvDateRow& Row, const AnsiString& DateKind) {
  const bool checked = Row.Box->Checked();
  Row.Count->SetEnabled(checked);
  if (DateKind != "D") return;
  Row.Unit->SetEnabled(checked);
  Row.Mode->SetEnabled(checked);
  Row.Days->SetEnabled(checked);
}

void KvNormalizeDateCount(TObject* Sender) {
  auto* edit = dynamic_cast<TCustomEdit*>(Sender);
  if (!edit) return;
  Integer n = 0;
  // Zero is rewritten as well, so "00" becomes "0"; other whole numbers keep their typed text.
  if (!TryStrToInt(Trim(edit->Text()), n) || n == 0) edit->SetText("0");
}
