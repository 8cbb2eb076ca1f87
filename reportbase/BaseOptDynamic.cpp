// BaseOpt: the dynamic date fields of a periodic job.
//
// A periodic job runs again and again, but the dates of its conditions were typed for one
// run. For each date condition of the report, a dynamic date field record says whether its
// date moves with the scheduled run and how: so many weeks or months from the run date,
// then a number of days more, or the first or last day of that week or month. The records
// are #3-separated texts: a range condition's ("0", name, ChangeBegin, BeginCount,
// BeginUnit, BeginMode, BeginDays, ChangeEnd, EndCount, EndUnit, EndMode, EndDays,
// DateKind) and a single date's ("1", name, Change, Count, Unit, Mode, Days, DateKind);
// DateKind is "D" for a full date and "M" for a year-month. DynamicFields keeps one record
// per condition offered in cbocondition, in the same order; the editor below the list
// shows the selected one. A record is sent with the option index of its condition
// appended.
#include "reportbase/BaseOpt.h"

#include "controls/BtChkBox.h"
#include "controls/SelectPnl.h"
#include "platform/rtl/sysutils.h"
#include "platform/ui/extctrls.h"
#include "platform/ui/spin.h"
#include "platform/ui/stdctrls.h"
#include "support/LibStrsFields.h"

namespace {
const AnsiString kSep(1, FieldSep);

AnsiString Field(const AnsiString& Record, int N) { return KvDateField(Record, N); }

// The 7.0 build takes the names of its date lists as they stand.
AnsiString ListName(const AnsiString& List, int N) {
  const AnsiString name = ExtractField(List, ",", N);
#if KV_BUILD == 90
  return Trim(name);
#else
  return name;
#endif
}
}  // namespace

AnsiString TfrmBaseOpt::EditorRecord(bool Range, const AnsiString& Name, const AnsiString& DateKind) const {
  return KvDateRecord(Range, Name, DateKind, BeginRow(), EndRow(), SingleRow());
}

AnsiString TfrmBaseOpt::SelectedDynamicField() const {
  const Integer i = cbocondition ? cbocondition->ItemIndex() : -1;
  if (!DynamicFields || i < 0 || i >= DynamicFields->Count()) return {};
  return DynamicFields->Strings(i);
}

// ---------------------------------------------------------------------------------------
// Building the list

void TfrmBaseOpt::BuildDynamicFields(const Variant& Captions) {
  DynamicFields = std::make_unique<TStringList>();
  if (!cbocondition) return;
  cbocondition->Items()->Clear();
  const Integer own = OptionCount - BaseOptionCount;
  // One condition: a range panel by its caption, a date edit under each option caption
  // that names it; anything else is not offered.
  auto offer = [&](const AnsiString& name, const AnsiString& kind) {
    TComponent* c = name.empty() ? nullptr : FindComponent(name);
    if (auto* panel = dynamic_cast<TSelectPanel*>(c)) {
      cbocondition->Items()->Add(panel->Caption());
      DynamicFields->Add(EditorRecord(true, name, kind));
      return;
    }
    if (!dynamic_cast<TCustomEdit*>(c) || own <= 0 || !VarIsArray(Captions)) return;
    for (Integer j = 1; j <= own; ++j) {
      const Variant entry = Captions.GetElement({j});
      if (!VarIsArray(entry) || VarToStr(entry.GetElement({1})) != name) continue;
      cbocondition->Items()->Add(VarToStr(entry.GetElement({0})));
      DynamicFields->Add(EditorRecord(false, name, kind));
    }
  };
  // The last four date fields are the framework's own (edDate, meStartDate, meEndDate,
  // edPrintDate).
  const int dates = CountFields(DateFields, ",") - 4;
  for (int k = 1; k <= dates; ++k) offer(ListName(DateFields, k), "D");
  // A year-month moves by months.
  const int months = YearMonthFields.empty() ? 0 : CountFields(YearMonthFields, ",");
  for (int k = 1; k <= months; ++k) {
    if (cboDay_B1) cboDay_B1->SetItemIndex(1);
    if (cboDay1) cboDay1->SetItemIndex(1);
    offer(ListName(YearMonthFields, k), "M");
  }
}

// ---------------------------------------------------------------------------------------
// The editor

void TfrmBaseOpt::cboconditionChange(TObject* /*Sender*/) {
  EditorEntered = false;
  try {
    const AnsiString r = SelectedDynamicField();
    if (r.empty()) return;
    const bool range = Field(r, 1) == "0";
    pnSp->SetVisible(range);
    if (range) {
      KvLoadDateRow(BeginRow(), r, 3, [&] { spChangeDate_BClick(cbocondition); }, [&] { cboDay_B2Change(cboDay_B2); });
      KvLoadDateRow(EndRow(), r, 8, [&] { spChangeDate_EClick(cbocondition); }, [&] { cboDay_E2Change(cboDay_E2); });
    } else {
      KvLoadDateRow(SingleRow(), r, 3, [&] { edChangeDateClick(cbocondition); }, [&] { cboDay2Change(cboDay2); });
    }
    pnEdit->SetVisible(!pnSp->Visible());
    StoreDynamicField();
  } catch (const Exception&) {
    // A record that cannot be shown leaves the editor as far as it got.
  }
}

void TfrmBaseOpt::StoreDynamicField() {
  const Integer i = cbocondition ? cbocondition->ItemIndex() : -1;
  if (!DynamicFields || i < 0 || i >= DynamicFields->Count()) return;
  const AnsiString r = DynamicFields->Strings(i);
  const bool range = Field(r, 1) == "0";
  pnSp->SetVisible(range);
  // The date kind stays; nothing else of the old record (an option index) is kept.
  DynamicFields->Put(i, EditorRecord(range, Field(r, 2), Field(r, range ? 13 : 8)));
  pnEdit->SetVisible(!pnSp->Visible());
}

void TfrmBaseOpt::spChangeDate_BClick(TObject* Sender) {
  KvFollowDateBox(BeginRow(), Field(SelectedDynamicField(), 13));
  if (Sender == spChangeDate_B) StoreDynamicField();
}

void TfrmBaseOpt::spChangeDate_EClick(TObject* Sender) {
  const AnsiString kind = Field(SelectedDynamicField(), 13);
  KvFollowDateBox(EndRow(), kind);
  if (kind != "D") cboDay_E1->SetItemIndex(1);
  if (Sender == spChangeDate_E) StoreDynamicField();
}

void TfrmBaseOpt::edChangeDateClick(TObject* Sender) {
  KvFollowDateBox(SingleRow(), Field(SelectedDynamicField(), 8));
  if (Sender == edChangeDate) StoreDynamicField();
}

// The days apply to "plus or minus" only, whatever the row's check box says.
void TfrmBaseOpt::cboDay_B2Change(TObject* /*Sender*/) {
  seDay_B2->SetEnabled(cboDay_B2->ItemIndex() == 0);
  if (EditorEntered) StoreDynamicField();
}

void TfrmBaseOpt::cboDay_E2Change(TObject* /*Sender*/) {
  seDay_E2->SetEnabled(cboDay_E2->ItemIndex() == 0);
  if (EditorEntered) StoreDynamicField();
}

void TfrmBaseOpt::cboDay2Change(TObject* /*Sender*/) {
  seDay2->SetEnabled(cboDay2->ItemIndex() == 0);
  if (EditorEntered) StoreDynamicField();
}

void TfrmBaseOpt::seDay_B1Change(TObject* /*Sender*/) {
  if (EditorEntered) StoreDynamicField();
}

void TfrmBaseOpt::seDay1Change(TObject* /*Sender*/) {
  if (EditorEntered) StoreDynamicField();
}

void TfrmBaseOpt::seDay_B1Enter(TObject* /*Sender*/) { EditorEntered = true; }
void TfrmBaseOpt::seDay1Enter(TObject* /*Sender*/) { EditorEntered = true; }

void TfrmBaseOpt::seDay_B1Exit(TObject* Sender) { KvNormalizeDateCount(Sender); }

// ---------------------------------------------------------------------------------------
// Sending

Variant TfrmBaseOpt::DynamicFieldsToSend(const Variant& Captions) const {
  const Integer n = cbocondition ? cbocondition->Items()->Count() : 0;
  Variant sent = VarArrayCreate({0, n}, varVariant);
  sent.PutElement({0}, n);
  const int lo = VarIsArray(Captions) ? VarArrayLowBound(Captions, 1) : 0;
  const int hi = VarIsArray(Captions) ? VarArrayHighBound(Captions, 1) : -1;
  for (Integer i = 0; i < n; ++i) {
    // The option index goes with the record sent; the stored record stays without it, so
    // that a record sent again carries it once.
    AnsiString record = DynamicFields && i < DynamicFields->Count() ? AnsiString(DynamicFields->Strings(i)) : AnsiString();
    const AnsiString name = Field(record, 2);
    for (int j = lo; j <= hi; ++j) {
      const Variant entry = Captions.GetElement({j});
      if (VarIsArray(entry) && VarToStr(entry.GetElement({1})) == name) record += kSep + IntToStr(j);
    }
    sent.PutElement({i + 1}, record);
  }
  return sent;
}
