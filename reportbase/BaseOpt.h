// BaseOpt: TfrmBaseOpt, the options form of the report chain (run modes, rights and the
// submission of the job). It derives from TfrmBaseGene and is never shown on its own.
#pragma once

#include "framework/BaseGene.h"

class KV_API TfrmBaseOpt : public TfrmBaseGene {
  KV_CLASS(TfrmBaseOpt, TfrmBaseGene)

 public:
  explicit TfrmBaseOpt(TComponent* AOwner);
  ~TfrmBaseOpt() override;

  void InitProgramSettings() override;
  bool Initialize(Variant Params) override;
  // The application server object: "TalvikS.dmTalvik".
  void ConfigureConnection(TSocketConnection* Connection) override;

  // Cancel closes the form and records the cancellation for the host.
  void btnCancelClick(TObject* Sender);
};
