// BtChkBox: TBitCheckBox, the module's check box: a self-drawn control that shows its state
// with one of three pictures (ticked, not ticked, grayed) beside its caption. The default
// pictures are the bitmap resources "CHECKED", "UNCHECKED" and "GRAYED".
#pragma once

#include <memory>

#include "platform/ui/stdctrls.h"

using TLeftRight = TAlignment;

class KV_API TBitCheckBox : public TCustomControl {
  KV_CLASS(TBitCheckBox, TCustomControl)

 public:
  explicit TBitCheckBox(TComponent* AOwner);
  ~TBitCheckBox() override;

  TLeftRight Alignment() const { return FAlignment; }
  void SetAlignment(TLeftRight value);
  bool AllowGrayed() const { return FAllowGrayed; }
  void SetAllowGrayed(bool value) { FAllowGrayed = value; }
  TCheckBoxState State() const { return FState; }
  // Writing State or Checked repaints and raises no event.
  void SetState(TCheckBoxState value);
  bool Checked() const { return FState == cbChecked; }
  void SetChecked(bool value) { SetState(value ? cbChecked : cbUnchecked); }

  TBitmap* CheckedGlyph() const { return FCheckedGlyph.get(); }
  void SetCheckedGlyph(TBitmap* value);
  TBitmap* UncheckedGlyph() const { return FUncheckedGlyph.get(); }
  void SetUncheckedGlyph(TBitmap* value);
  TBitmap* GrayedGlyph() const { return FGrayedGlyph.get(); }
  void SetGrayedGlyph(TBitmap* value);
  Integer CheckedNumGlyphs() const { return FCheckedNumGlyphs; }
  void SetCheckedNumGlyphs(Integer value);
  Integer GrayedNumGlyphs() const { return FGrayedNumGlyphs; }
  void SetGrayedNumGlyphs(Integer value);
  Integer UncheckedNumGlyphs() const { return FUncheckedNumGlyphs; }
  void SetUncheckedNumGlyphs(Integer value);

  // Not ticked -> grayed (AllowGrayed) or ticked; ticked -> not ticked; grayed -> ticked.
  virtual void Toggle();
  // Toggle, OnClick, then the box takes the focus when it can.
  void Click() override;
  void Dispatch(TMessage& m) override;

 protected:
  void Paint() override;
  void KeyPress(char& key) override;

 private:
  void SetGlyph(std::unique_ptr<TBitmap>& glyph, Integer& numGlyphs, TBitmap* value, const char* resource);

  std::unique_ptr<TBitmap> FCheckedGlyph;
  std::unique_ptr<TBitmap> FUncheckedGlyph;
  std::unique_ptr<TBitmap> FGrayedGlyph;
  TLeftRight FAlignment = taRightJustify;
  TCheckBoxState FState = cbUnchecked;
  bool FAllowGrayed = false;
  Integer FCheckedNumGlyphs = 1;
  Integer FGrayedNumGlyphs = 1;
  Integer FUncheckedNumGlyphs = 1;
};
