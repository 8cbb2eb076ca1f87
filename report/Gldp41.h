// Gldp41: TfrmGldp41, this module's report form: a user-defined report structure printed by
// department level over a date range. The library start-up binds it as the form class the
// controller creates.
#pragma once

#include "reportbase/BaseRpt.h"

class KV_API TfrmGldp41 : public TfrmBaseRpt {
  KV_CLASS(TfrmGldp41, TfrmBaseRpt)

 public:
  explicit TfrmGldp41(TComponent* AOwner);
  ~TfrmGldp41() override;

  void InitProgramSettings() override;

  void FormCreate(TObject* Sender);
};
