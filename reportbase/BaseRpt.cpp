// BaseRpt: the report options form.
#include "reportbase/BaseRpt.h"

#include "platform/classes/typinfo.h"

KV_IMPLEMENT_CLASS_UNREGISTERED(TfrmBaseRpt) {}

TfrmBaseRpt::TfrmBaseRpt(TComponent* AOwner) : TfrmBaseOpt(AOwner) {}

TfrmBaseRpt::~TfrmBaseRpt() = default;

void TfrmBaseRpt::InitProgramSettings() {
  TfrmBaseOpt::InitProgramSettings();
  EnvCount = 14;
  // The report options add the sign-in, the footer and the date type to the report date.
  BaseOptionCount = 4;
  SetOptionCount(0);
  ReportKind = AnsiString("R");
}

bool TfrmBaseRpt::Initialize(Variant Params) { return TfrmBaseOpt::Initialize(Params); }
