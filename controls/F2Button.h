// F2Button: TF2Button, the lookup button beside an edit, and WM_F2LOOKUP, the request it
// sends.
//
// A click on the button asks the form that owns the bound edit (F2Control) to open the lookup
// window for that edit, exactly as if the user had pressed F2 in it: the button gives the edit
// the focus and sends WM_F2LOOKUP (WParam 0, LParam the edit) to the owner form's window.
#pragma once

#include "platform/classes/compref.h"

#include "controls/GSpdBtn.h"

// The lookup request: WParam 0, LParam the control whose value is to be looked up; sent
// synchronously to the window of the control's owner form, which answers it as the F2 key
// pressed on that control.
constexpr UINT WM_F2LOOKUP = WM_USER + 10;

// Sends WM_F2LOOKUP for control to the window of owner (nothing when the owner has none).
KV_API void SendF2Lookup(TComponent* owner, TControl* control);

class KV_API TF2Button : public TGSpeedButton {
  KV_CLASS(TF2Button, TGSpeedButton)

 public:
  explicit TF2Button(TComponent* AOwner);
  ~TF2Button() override;

  bool AutoAlign() const { return FAutoAlign; }
  void SetAutoAlign(bool value);
  TWinControl* F2Control() const { return FF2Control; }
  void SetF2Control(TWinControl* value);
  Byte Gap() const { return FGap; }
  void SetGap(Byte value);

  // Square of the control's height at the control's right edge, Gap pixels away.
  void AlignToControl();
  // False when another lookup button owned by this button's parent already serves control
  // (shown as an error box unless the other button is this one).
  bool CheckUniqueControl(TWinControl* control);

  void Click() override;

 private:
  bool FAutoAlign = true;
  KvComponentRef<TWinControl> FF2Control{this};
  Byte FGap = 2;
};
