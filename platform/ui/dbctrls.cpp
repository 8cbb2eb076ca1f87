// The data-aware minimum.
#include "platform/ui/dbctrls.h"

#include "platform/os/dberrors.h"
#include "platform/rtl/sysutils.h"
#include "platform/ui/publish.h"

KV_IMPLEMENT_CLASS(TDataSet) {}
TDataSet::~TDataSet() = default;

TField* TDataSet::FindField(const AnsiString& fieldName) const {
  for (int i = 0; i < ComponentCount(); ++i)
    if (auto* f = dynamic_cast<TField*>(Components(i)); f && SameText(f->FFieldName, fieldName)) return f;
  return nullptr;
}

TField* TDataSet::FieldByName(const AnsiString& fieldName) const {
  TField* f = FindField(fieldName);
  if (!f) throw EDatabaseError(Format("Field '%s' not found", {fieldName}));
  return f;
}

KV_IMPLEMENT_CLASS(TDataSource) { r.Prop("DataSet", &TDataSource::DataSet, &TDataSource::SetDataSet); }
TDataSource::~TDataSource() {
  if (FDataSet) FDataSet->RemoveFreeNotification(this);
}

void TDataSource::SetDataSet(TDataSet* value) {
  if (FDataSet) FDataSet->RemoveFreeNotification(this);
  FDataSet = value;
  if (value) value->FreeNotification(this);
}

void TDataSource::Notification(TComponent* component, TOperation operation) {
  TComponent::Notification(component, operation);
  if (operation == opRemove && component == FDataSet) FDataSet = nullptr;
}

KV_IMPLEMENT_CLASS(TDBEdit) {
  PublishStd(r, {"Anchors"});
  r.Prop("AutoSelect", &TDBEdit::AutoSelect, &TDBEdit::SetAutoSelect).Default(true);
  r.Prop("AutoSize", &TDBEdit::AutoSize, &TDBEdit::SetAutoSize).Default(true);
  PublishStd(r, {"BiDiMode"});
  r.Prop("BorderStyle", &TDBEdit::BorderStyle, &TDBEdit::SetBorderStyle).TypeName("TBorderStyle").Default(bsSingle);
  r.Prop("CharCase", &TDBEdit::CharCase, &TDBEdit::SetCharCase).Default(ecNormal);
  r.Prop("Color", &TDBEdit::Color, &TDBEdit::SetColor).TypeName("TColor").Default(clWindow);
  PublishStd(r, {"Constraints", "Ctl3D"});
  r.Prop("DataField", &TDBEdit::DataField, &TDBEdit::SetDataField);
  r.Prop("DataSource", &TDBEdit::DataSource, &TDBEdit::SetDataSource);
  PublishStd(r, {"DragCursor", "DragKind", "DragMode", "Enabled", "Font", "ImeMode", "ImeName"});
  r.Prop("MaxLength", &TDBEdit::MaxLength, &TDBEdit::SetMaxLength).Default(0);
  PublishStd(r, {"ParentBiDiMode"});
  r.Prop("ParentColor", &TDBEdit::ParentColor, &TDBEdit::SetParentColor).Default(false);
  PublishStd(r, {"ParentCtl3D", "ParentFont", "ParentShowHint"});
  r.Prop("PasswordChar", &TDBEdit::PasswordChar, &TDBEdit::SetPasswordChar).Default(0);
  PublishStd(r, {"PopupMenu"});
  r.Prop("ReadOnly", &TDBEdit::ReadOnly, &TDBEdit::SetReadOnly).Default(false);
  PublishStd(r, {"ShowHint", "TabOrder", "TabStop", "Visible"});
  r.Prop("OnChange", &TDBEdit::OnChange);
  PublishStd(r, {"OnClick", "OnDblClick", "OnDragDrop", "OnDragOver", "OnEndDock", "OnEndDrag", "OnEnter", "OnExit",
                 "OnKeyDown", "OnKeyPress", "OnKeyUp", "OnMouseDown", "OnMouseMove", "OnMouseUp", "OnStartDock",
                 "OnStartDrag"});
}
TDBEdit::~TDBEdit() {
  if (FDataSource) FDataSource->RemoveFreeNotification(this);
}

void TDBEdit::SetDataSource(TDataSource* value) {
  if (FDataSource) FDataSource->RemoveFreeNotification(this);
  FDataSource = value;
  if (value) value->FreeNotification(this);
}

TField* TDBEdit::Field() const {
  if (!FDataSource || !FDataSource->DataSet()) return nullptr;
  return FDataSource->DataSet()->FindField(FDataField);
}

void TDBEdit::Notification(TComponent* component, TOperation operation) {
  TCustomMaskEdit::Notification(component, operation);
  if (operation == opRemove && component == FDataSource) FDataSource = nullptr;
}
