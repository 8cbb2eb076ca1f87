// KvRadioButton: TKvRadioButton, the module's radio button: the platform's radio button
// ("BUTTON" in radio-button style) whose caption the control draws again after the platform
// has painted, in its own font and colour, right of a circle whose width follows the font size.
#pragma once

#include <memory>

#include "platform/ui/stdctrls.h"

using TLeftRight = TAlignment;

class KV_API TKvRadioButton : public TButtonControl {
  KV_CLASS(TKvRadioButton, TButtonControl)

 public:
  explicit TKvRadioButton(TComponent* AOwner);
  ~TKvRadioButton() override;

  TLeftRight Alignment() const { return FAlignment; }
  // A change re-creates the window (the text side is a window style).
  void SetAlignment(TLeftRight value);
  bool Checked() const { return GetChecked(); }
  void SetCheckedProp(bool value) { SetChecked(value); }
  TAlignment GetControlsAlignment() const;
  // The circle's width for a font size in points.
  static Integer CircleWidth(Integer points);

  void Dispatch(TMessage& m) override;

 protected:
  void CreateParams(TCreateParams& params) override;
  void CreateWnd() override;
  bool GetChecked() const override { return FChecked; }
  void SetChecked(bool value) override;
  void CNCommand(TMessage& m) override;
  LRESULT NativeDlgCode() const override { return DLGC_BUTTON | DLGC_RADIOBUTTON; }
  bool IsRadio() const override { return true; }
  void PaintOn(TCanvas* canvas) override;

 private:
  std::unique_ptr<TControlCanvas> FCanvas;
  TLeftRight FAlignment = taRightJustify;
  bool FChecked = false;
};
