// The class of the base function form's test report form.
#include "BaseGeneFixture.h"

#include "platform/classes/typinfo.h"

KV_IMPLEMENT_CLASS_UNREGISTERED(TfrmGldFixture) {}

KV_IMPLEMENT_CLASS_UNREGISTERED(TKvGeneHost) {
  r.DispProp("VersionType", &TKvGeneHost::FVersionType);
  r.DispProp("ProductID", &TKvGeneHost::FProductID);
  r.DispMethod("GetMessage", &TKvGeneHost::GetMessage);
}
KV_IMPLEMENT_CLASS_UNREGISTERED(TKvGeneValidator) {
  r.DispProp("ProductID", &TKvGeneValidator::FProductID);
  r.DispProp("BaseLimited", &TKvGeneValidator::FBaseLimited);
  r.DispMethod("CheckValue", &TKvGeneValidator::CheckValue);
}
KV_IMPLEMENT_CLASS_UNREGISTERED(TKvGeneLookup) {
  r.DispMethod("F2GetData", &TKvGeneLookup::F2GetData);
  r.DispMethod("ShowInputDay", &TKvGeneLookup::ShowInputDay);
}
