// RunningWinCF: the wait window of the design and web report runs.
#include "reportbase/RunningWinCF.h"

#include "platform/classes/typinfo.h"
#include "platform/ui/comctrls.h"
#include "platform/ui/stdctrls.h"

// Finds the wait window's label and animation by name once construction is done, so that the
// caller can then start and stop the animation.
KV_IMPLEMENT_CLASS_UNREGISTERED(TfrmRunningWinC) {}

TfrmRunningWinC::TfrmRunningWinC(TComponent* AOwner) : TKVForm(AOwner) {}

TfrmRunningWinC::~TfrmRunningWinC() = default;

void TfrmRunningWinC::AfterConstruction() {
  TKVForm::AfterConstruction();
  // A component that is missing or of another class leaves its pointer null.
  Label1 = dynamic_cast<TLabel*>(FindComponent("Label1"));
  Animate1 = dynamic_cast<TAnimate*>(FindComponent("Animate1"));
}

void TfrmRunningWinC::SetRunning(bool Value) {
  if (Animate1) Animate1->SetActive(Value);
}
