// KvtEdit: edits that carry their own caption label: TKvEdit (a plain edit), TKvDBEdit (a
// data-aware edit) and TKvBtnDBEdit (a data-aware edit with a lookup button at its right).
// The label ("EditLabel") and the button ("F2Button") are owned by the edit and follow it
// when it moves, is shown or hidden, or is enabled or disabled.
#pragma once

#include "controls/GSpdBtn.h"
#include "platform/ui/dbctrls.h"
#include "platform/ui/stdctrls.h"

enum TLabelPosition : Byte { lpAbove, lpBelow, lpLeft, lpRight };
KV_ENUM(TLabelPosition, lpAbove, lpBelow, lpLeft, lpRight)

// The caption label of a labelled edit, shared by the edit classes.
class KV_API TKvEditLabelLink {
 public:
  TLabel* Label = nullptr;
  Integer Spacing = 4;
  TLabelPosition Position = lpLeft;

  // Creates the label, owned by edit and attached to it.
  void Create(TWinControl* edit);
  // Places the label beside edit by Position and Spacing.
  void Place(const TWinControl* edit) const;
  AnsiString Caption() const { return Label ? Label->Caption() : AnsiString(); }
  void SetCaption(const TWinControl* edit, const AnsiString& value);
  void SetPosition(const TWinControl* edit, TLabelPosition value);
  void SetSpacing(const TWinControl* edit, Integer value);
  // The label follows the edit's parent, Enabled and Visible.
  void Follow(const TWinControl* edit, UINT msg);
  void Forget(TComponent* component) {
    if (component == Label) Label = nullptr;
  }
};

class KV_API TKvEdit : public TEdit {
  KV_CLASS(TKvEdit, TEdit)

 public:
  explicit TKvEdit(TComponent* AOwner);
  ~TKvEdit() override;
  TLabel* EditLabel() const { return FLink.Label; }
  AnsiString Caption() const { return FLink.Caption(); }
  void SetCaption(const AnsiString& value) { FLink.SetCaption(this, value); }
  TLabelPosition LabelPosition() const { return FLink.Position; }
  void SetLabelPosition(TLabelPosition value) { FLink.SetPosition(this, value); }
  Integer LabelSpacing() const { return FLink.Spacing; }
  void SetLabelSpacing(Integer value) { FLink.SetSpacing(this, value); }

  void Notification(TComponent* component, TOperation operation) override;
  void SetParent(TWinControl* AParent) override;
  void SetBounds(Integer ALeft, Integer ATop, Integer AWidth, Integer AHeight) override;
  void Dispatch(TMessage& m) override;

 private:
  TKvEditLabelLink FLink;
};

class KV_API TKvDBEdit : public TDBEdit {
  KV_CLASS(TKvDBEdit, TDBEdit)

 public:
  explicit TKvDBEdit(TComponent* AOwner);
  ~TKvDBEdit() override;
  TLabel* EditLabel() const { return FLink.Label; }
  AnsiString Caption() const { return FLink.Caption(); }
  void SetCaption(const AnsiString& value) { FLink.SetCaption(this, value); }
  TLabelPosition LabelPosition() const { return FLink.Position; }
  void SetLabelPosition(TLabelPosition value) { FLink.SetPosition(this, value); }
  Integer LabelSpacing() const { return FLink.Spacing; }
  void SetLabelSpacing(Integer value) { FLink.SetSpacing(this, value); }
  // In a form designer, a bound field's display label becomes the caption.
  void SetDataField(const AnsiString& value) override;

  void Notification(TComponent* component, TOperation operation) override;
  void SetParent(TWinControl* AParent) override;
  void SetBounds(Integer ALeft, Integer ATop, Integer AWidth, Integer AHeight) override;
  void Dispatch(TMessage& m) override;

 private:
  TKvEditLabelLink FLink;
};

class KV_API TKvBtnDBEdit : public TKvDBEdit {
  KV_CLASS(TKvBtnDBEdit, TKvDBEdit)

 public:
  explicit TKvBtnDBEdit(TComponent* AOwner);
  ~TKvBtnDBEdit() override;
  TGSpeedButton* Button() const { return FButton; }
  Integer ButtonSpacing() const { return FButtonSpacing; }
  void SetButtonSpacing(Integer value);
  Integer GlyphIndex() const { return FGlyphIndex; }
  void SetGlyphIndex(Integer value);
  AnsiString ButtonHint() const { return FButton ? FButton->Hint() : AnsiString(); }
  void SetButtonHint(const AnsiString& value) {
    if (FButton) FButton->SetHint(value);
  }
  // Square of the edit's height at its right edge, ButtonSpacing pixels away.
  void AlignButton();
  // OnDialog when assigned; otherwise the lookup request to the owner form.
  void ButtonClick(TObject* Sender);

  TNotifyEvent OnDialog;

  void Notification(TComponent* component, TOperation operation) override;
  void SetParent(TWinControl* AParent) override;
  void SetBounds(Integer ALeft, Integer ATop, Integer AWidth, Integer AHeight) override;
  void Dispatch(TMessage& m) override;

 private:
  TGSpeedButton* FButton = nullptr;
  Integer FButtonSpacing = 2;
  Integer FGlyphIndex = 8;
};
