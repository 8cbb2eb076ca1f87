// The data-aware minimum.
#include "platform/ui/dbctrls.h"

#include "platform/os/dberrors.h"
#include "platform/rtl/sysutils.h"
#include "platform/ui/publish.h"

// Resolves a data-aware edit to its field by a chain of lookups made on demand: the edit holds a
// source pointer and a field name, the source holds a dataset pointer, and the dataset searches
// the components it owns. Neither pointer owns its target. Its holder registers for free
// notification with the target, clears the pointer when the removal notice arrives, and
// deregisters when it is retargeted or destroyed.
KV_IMPLEMENT_CLASS(TDataSet) {}
TDataSet::~TDataSet() = default;

TField* TDataSet::FindField(const AnsiString& fieldName) const {
  // Components that are not fields are skipped by the cast. If two names differ only in case, the
  // earlier component wins.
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
  // Without this the dataset would later notify a source that no longer exists.
  if (FDataSet) FDataSet->RemoveFreeNotification(this);
}

void TDataSource::SetDataSet(TDataSet* value) {
  // The old dataset must be deregistered before the pointer is overwritten, as it cannot be
  // reached afterwards. Passing null just detaches.
  if (FDataSet) FDataSet->RemoveFreeNotification(this);
  FDataSet = value;
  if (value) value->FreeNotification(this);
}

void TDataSource::Notification(TComponent* component, TOperation operation) {
  TComponent::Notification(component, operation);
  // Notices can concern other components too, so the pointer is cleared only for the dataset held
  // here.
  if (operation == opRemove && component == FDataSet) FDataSet = nullptr;
}

KV_IMPLEMENT_CLASS(TDBEdit) {
  PublishStd(r, KvStd::Anchors);
  r.Prop("AutoSelect", &TDBEdit::AutoSelect, &TDBEdit::SetAutoSelect).Default(true);
  r.Prop("AutoSize", &TDBEdit::AutoSize, &TDBEdit::SetAutoSize).Default(true);
  PublishStd(r, KvStd::BiDiMode);
  r.Prop("BorderStyle", &TDBEdit::BorderStyle, &TDBEdit::SetBorderStyle).TypeName("TBorderStyle").Default(bsSingle);
  r.Prop("CharCase", &TDBEdit::CharCase, &TDBEdit::SetCharCase).Default(ecNormal);
  r.Prop("Color", &TDBEdit::Color, &TDBEdit::SetColor).TypeName("TColor").Default(clWindow);
  PublishStd(r, KvStd::Constraints, KvStd::Ctl3D);
  // One is stored as a name and the other as a pointer, so they can be set in either order.
  r.Prop("DataField", &TDBEdit::DataField, &TDBEdit::SetDataField);
  r.Prop("DataSource", &TDBEdit::DataSource, &TDBEdit::SetDataSource);
  PublishStd(r, KvStd::DragCursor, KvStd::DragKind, KvStd::DragMode, KvStd::Enabled, KvStd::Font, KvStd::ImeMode, KvStd::ImeName);
  r.Prop("MaxLength", &TDBEdit::MaxLength, &TDBEdit::SetMaxLength).Default(0);
  PublishStd(r, KvStd::ParentBiDiMode);
  r.Prop("ParentColor", &TDBEdit::ParentColor, &TDBEdit::SetParentColor).Default(false);
  PublishStd(r, KvStd::ParentCtl3D, KvStd::ParentFont, KvStd::ParentShowHint);
  r.Prop("PasswordChar", &TDBEdit::PasswordChar, &TDBEdit::SetPasswordChar).Default(0);
  PublishStd(r, KvStd::PopupMenu);
  r.Prop("ReadOnly", &TDBEdit::ReadOnly, &TDBEdit::SetReadOnly).Default(false);
  PublishStd(r, KvStd::ShowHint, KvStd::TabOrder, KvStd::TabStop, KvStd::Visible);
  r.Prop("OnChange", &TDBEdit::OnChange);
  PublishStd(r, KvStd::OnClick, KvStd::OnDblClick, KvStd::OnDragDrop, KvStd::OnDragOver, KvStd::OnEndDock, KvStd::OnEndDrag, KvStd::OnEnter, KvStd::OnExit, KvStd::OnKeyDown, KvStd::OnKeyPress, KvStd::OnKeyUp, KvStd::OnMouseDown, KvStd::OnMouseMove, KvStd::OnMouseUp, KvStd::OnStartDock, KvStd::OnStartDrag);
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
  // Nothing is cached, so a new dataset or a renamed field takes effect on the next call.
  if (!FDataSource || !FDataSource->DataSet()) return nullptr;
  return FDataSource->DataSet()->FindField(FDataField);
}

void TDBEdit::Notification(TComponent* component, TOperation operation) {
  TCustomMaskEdit::Notification(component, operation);
  if (operation == opRemove && component == FDataSource) FDataSource = nullptr;
}
