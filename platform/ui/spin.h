// The spin edit: an edit for whole numbers with up and down buttons.
//
// Value reads the text as a number (MinValue when it is not one) limited to MinValue ..
// MaxValue (no limits when both are equal); Up and Down keys and the buttons step it by
// Increment. Typed characters other than digits and signs are refused. Standard look: the
// edit with a pair of arrow buttons at its right edge, each half its height.
#pragma once

#include "platform/ui/stdctrls.h"

class TSpinEdit;

// The up/down button pair of a spin edit (its child).
class KV_API TSpinButton : public TWinControl {
  KV_CLASS(TSpinButton, TWinControl)

 public:
  explicit TSpinButton(TComponent* AOwner);
  ~TSpinButton() override;
  TNotifyEvent OnUpClick;
  TNotifyEvent OnDownClick;

 protected:
  void MouseDown(TMouseButton button, TShiftState shift, Integer x, Integer y) override;
  void PaintOn(TCanvas* canvas) override;
};

class KV_API TSpinEdit : public TCustomEdit {
  KV_CLASS(TSpinEdit, TCustomEdit)

 public:
  explicit TSpinEdit(TComponent* AOwner);
  ~TSpinEdit() override;
  Integer MinValue() const { return FMinValue; }
  void SetMinValue(Integer v) { FMinValue = v; }
  Integer MaxValue() const { return FMaxValue; }
  void SetMaxValue(Integer v) { FMaxValue = v; }
  Integer Increment() const { return FIncrement; }
  void SetIncrement(Integer v) { FIncrement = v; }
  bool EditorEnabled() const { return FEditorEnabled; }
  void SetEditorEnabled(bool v) { FEditorEnabled = v; }
  Integer Value() const;
  void SetValue(Integer v);
  TSpinButton* Button() const { return FButton; }
  void UpClick(TObject* sender);
  void DownClick(TObject* sender);
  void SetBounds(Integer ALeft, Integer ATop, Integer AWidth, Integer AHeight) override;
  void Dispatch(TMessage& m) override;

 protected:
  Integer CheckValue(Integer v) const;
  bool IsValidChar(char key) const;
  void KeyDown(Word& key, TShiftState shift) override;
  void KeyPress(char& key) override;

 private:
  Integer FMinValue = 0;
  Integer FMaxValue = 0;
  Integer FIncrement = 1;
  bool FEditorEnabled = true;
  TSpinButton* FButton = nullptr;
};
