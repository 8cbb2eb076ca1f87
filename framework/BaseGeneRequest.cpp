// BaseGene: the request. Each class of the form chain adds its share: the environment,
// the captions of the conditions and their values.
#include "framework/BaseGene.h"
#include "platform/rtl/sysutils.h"

bool TfrmBaseGene::BuildRequest() { return false; }
bool TfrmBaseGene::GetEnvironment(Variant&, Integer) { return true; }
bool TfrmBaseGene::GetOptionCaptions(Variant&, Integer) { return true; }
bool TfrmBaseGene::GetOptionValues(Variant&, Integer) { return true; }
bool TfrmBaseGene::CheckRequestPart(const Variant&, Integer, const AnsiString&) { return true; }
void TfrmBaseGene::PutRangeValue(const AnsiString&, const AnsiString&, Integer, Variant&) {}
bool TfrmBaseGene::IsRangePanel(TControl*) const { return false; }
void TfrmBaseGene::PutPanelValue(TSelectPanel*, Variant&, Integer) {}
void TfrmBaseGene::ListItemsToVariant(TListItems*, Variant&, Integer, const AnsiString&) {}
