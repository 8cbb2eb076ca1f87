// RunningWinCF: TfrmRunningWinC, the small window shown while the report designer or the web
// report opens: a borderless aqua box centred on its owner form, with a line of text and a
// looping animation.
#pragma once

#include "controls/KVForm.h"

class TAnimate;
class TLabel;

class KV_API TfrmRunningWinC : public TKVForm {
  KV_CLASS(TfrmRunningWinC, TKVForm)

 public:
  explicit TfrmRunningWinC(TComponent* AOwner);
  ~TfrmRunningWinC() override;
  void AfterConstruction() override;

  TLabel* Label1 = nullptr;
  TAnimate* Animate1 = nullptr;

  // The animation plays while Value is True.
  void SetRunning(bool Value);
};
