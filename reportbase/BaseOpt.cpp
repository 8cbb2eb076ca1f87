// BaseOpt: the options form.
#include "reportbase/BaseOpt.h"

#include "platform/data/sconnect.h"

#include "platform/classes/typinfo.h"

KV_IMPLEMENT_CLASS_UNREGISTERED(TfrmBaseOpt) {
  r.Method("btnCancelClick", &TfrmBaseOpt::btnCancelClick);
}

TfrmBaseOpt::TfrmBaseOpt(TComponent* AOwner) : TfrmBaseGene(AOwner) {}

TfrmBaseOpt::~TfrmBaseOpt() = default;

void TfrmBaseOpt::InitProgramSettings() {
  TfrmBaseGene::InitProgramSettings();
  EnvCount = 12;
  // Flag 4: the program uses the host's lookup window.
  Features = 4;
}

bool TfrmBaseOpt::Initialize(Variant Params) { return TfrmBaseGene::Initialize(Params); }

// The form is freed only after this handler returns (the close is deferred), so the result
// set after Close still reaches the controller.
void TfrmBaseOpt::btnCancelClick(TObject* Sender) {
  TfrmBaseGene::btnCancelClick(Sender);
  ResultCode = 2;
}

void TfrmBaseOpt::ConfigureConnection(TSocketConnection* Connection) {
  Connection->SetServerName("TalvikS.dmTalvik");
}
