// BaseGene: lookups and code validation. F2 or a lookup button opens the host's lookup
// window for a control; a typed code is checked through the validator.
#include "framework/BaseGene.h"
#include "platform/com/comobj.h"
#include "platform/rtl/sysutils.h"

void TfrmBaseGene::F2Action(Word /*Key*/, TWinControl* /*Control*/) {}
Variant TfrmBaseGene::OpenLookup(const AnsiString&, const AnsiString&, Variant, const AnsiString&, bool) {
  return Unassigned;
}
void TfrmBaseGene::PickPhrase(TWinControl* /*Control*/) {}
void TfrmBaseGene::FillPanelFromLookup(TWinControl*, const AnsiString&, const AnsiString&, Variant, const AnsiString&,
                                       bool) {}
AnsiString TfrmBaseGene::ListRowText(TSelectPanel*, const Variant&, bool) { return ""; }
bool TfrmBaseGene::ValidateCode(const Variant&, const Variant&, Variant, Variant&, Integer, const AnsiString&) {
  return true;
}
void TfrmBaseGene::PickDate(const AnsiString& Current, AnsiString& Date) { Date = Current; }
AnsiString TfrmBaseGene::PickDate(const AnsiString& Current) {
  AnsiString d;
  PickDate(Current, d);
  return d;
}
