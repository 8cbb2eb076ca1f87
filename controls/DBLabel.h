// DBLabel: TDBLabel, a caption label attached to one control (its FocusControl) that keeps
// itself above, left of, right of or below it, Gap pixels away; for a data-aware control it
// can take its caption from the display label of the field the control shows.
#pragma once

#include "platform/ui/stdctrls.h"

enum TPos : Byte { psTop, psLeft, psRight, psBottom };
KV_ENUM(TPos, psTop, psLeft, psRight, psBottom)

class KV_API TDBLabel : public TLabel {
  KV_CLASS(TDBLabel, TLabel)

 public:
  explicit TDBLabel(TComponent* AOwner);
  ~TDBLabel() override;

  bool AutoAlign() const { return FAutoAlign; }
  void SetAutoAlign(bool value);
  bool AutoCaption() const { return FAutoCaption; }
  void SetAutoCaption(bool value);
  Byte Gap() const { return FGap; }
  void SetGap(Byte value);
  TPos Pos() const { return FPos; }
  void SetPos(TPos value);
  // A control another label owned by this label's parent already serves is refused.
  void SetFocusControl(TWinControl* value) override;

  void AlignToControl();
  void UpdateCaption();
  bool CheckUniqueControl(TWinControl* control);

 private:
  bool FAutoAlign = true;
  bool FAutoCaption = true;
  Byte FGap = 4;
  TPos FPos = psLeft;
};
