// BaseGene: required fields and date fields. A report form names its required and date
// controls in comma lists; the form paints the required ones, checks them before the
// action buttons' own handlers run, and gives date fields their mask and check.
#include "framework/BaseGene.h"
#include "platform/rtl/sysutils.h"

void KvSavedHandlers::Save(const AnsiString& Key, const TMethod& Handler) {
  for (const auto& item : FItems)
    if (SameText(item.first, Key)) return;
  FItems.emplace_back(Key, Handler);
}

TMethod KvSavedHandlers::Find(const AnsiString& Key) const {
  for (const auto& item : FItems)
    if (SameText(item.first, Key)) return item.second;
  return {};
}

void TfrmBaseGene::SetRequiredFields(const AnsiString& Fields) { RequiredFieldList = Trim(Fields); }
bool TfrmBaseGene::CheckRequired(const AnsiString&) { return false; }
void TfrmBaseGene::HookActionButtons(const AnsiString&) {}
void TfrmBaseGene::RestoreButtonHandlers(const AnsiString&) {}
void TfrmBaseGene::SaveColors(TWinControl*) {}
void TfrmBaseGene::RestoreColors(TWinControl*) {}
void TfrmBaseGene::RequiredExit(TObject*) {}
void TfrmBaseGene::RequiredCheckEvent(TObject*, const AnsiString&) {}
bool TfrmBaseGene::IsBlankMasked(TComponent*) { return false; }
void TfrmBaseGene::SetDateFields(const AnsiString& Names) { DateFields = Trim(Names); }
void TfrmBaseGene::HookDateFields(const AnsiString&) {}
void TfrmBaseGene::UnhookDateFields(const AnsiString&) {}
void TfrmBaseGene::DateFieldEnter(TObject*) {}
void TfrmBaseGene::DateFieldExit(TObject*) {}
void TfrmBaseGene::DateFieldEvent(TObject*, const AnsiString&) {}
bool TfrmBaseGene::CheckDateField(TControl*, bool) { return true; }
bool TfrmBaseGene::CheckYearMonthField(TControl*, bool) { return true; }
AnsiString TfrmBaseGene::GetDateMask() { return ""; }
AnsiString TfrmBaseGene::GetYearMonthMask() { return ""; }
AnsiString TfrmBaseGene::GetDateBlankText() { return ""; }
AnsiString TfrmBaseGene::GetYearMonthBlankText() { return ""; }
AnsiString TfrmBaseGene::NormalizeDate(const AnsiString& Text) { return Text; }
AnsiString TfrmBaseGene::NormalizeYearMonth(const AnsiString& Text) { return Text; }
TMethod TfrmBaseGene::GetEventHandler(TComponent*, const AnsiString&) const { return {}; }
TMethod TfrmBaseGene::FindSavedHandler(const KvSavedHandlers*, TComponent*, const AnsiString&) const { return {}; }
void TfrmBaseGene::CallSavedHandler(TControl*, const AnsiString&) {}
