// Gldp41: the accounting report form.
#include "report/Gldp41.h"

#include "platform/classes/typinfo.h"

KV_IMPLEMENT_CLASS_UNREGISTERED(TfrmGldp41) {
  r.Method("FormCreate", &TfrmGldp41::FormCreate);
}

TfrmGldp41::TfrmGldp41(TComponent* AOwner) : TfrmBaseRpt(AOwner) {}

TfrmGldp41::~TfrmGldp41() = default;

void TfrmGldp41::FormCreate(TObject* Sender) {
  TfrmBaseRpt::FormCreate(Sender);
  // The revision the host reads through the controller's GetVersion.
  VersionStamp = "900221";
}

void TfrmGldp41::InitProgramSettings() {
  TfrmBaseRpt::InitProgramSettings();
  // Nine report conditions besides the four options of the bases: 13 in all.
  SetOptionCount(9);
  ServerClass = ProgramId + "S.Class1";
}
