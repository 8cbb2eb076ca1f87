// BaseRpt: TfrmBaseRpt, the report options form of the chain (generation types, footer and
// sign-in, the local run buttons). It derives from TfrmBaseOpt and is never shown on its own.
#pragma once

#include "reportbase/BaseOpt.h"

class KV_API TfrmBaseRpt : public TfrmBaseOpt {
  KV_CLASS(TfrmBaseRpt, TfrmBaseOpt)

 public:
  explicit TfrmBaseRpt(TComponent* AOwner);
  ~TfrmBaseRpt() override;

  void InitProgramSettings() override;
  bool Initialize(Variant Params) override;
};
