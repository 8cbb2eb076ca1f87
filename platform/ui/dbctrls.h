// The data-aware minimum: a dataset holding field components, a data source that names a
// dataset, and the data-aware edit.
//
// A dataset here is a container of fields (TField components it owns); FieldByName finds one
// by its FieldName ignoring case and raises EDatabaseError "Field '%s' not found" otherwise.
// The data-aware edit is an edit (masked, as the class library's is) with DataSource and
// DataField; Field is the dataset's field of that name (nullptr when there is none).
#pragma once

#include "platform/classes/db_fields.h"
#include "platform/ui/mask.h"

class KV_API TDataSet : public TComponent {
  KV_CLASS(TDataSet, TComponent)

 public:
  explicit TDataSet(TComponent* AOwner) : TComponent(AOwner) {}
  ~TDataSet() override;
  TField* FindField(const AnsiString& fieldName) const;
  TField* FieldByName(const AnsiString& fieldName) const;
};

class KV_API TDataSource : public TComponent {
  KV_CLASS(TDataSource, TComponent)

 public:
  explicit TDataSource(TComponent* AOwner) : TComponent(AOwner) {}
  ~TDataSource() override;
  TDataSet* DataSet() const { return FDataSet; }
  void SetDataSet(TDataSet* value);
  void Notification(TComponent* component, TOperation operation) override;

 private:
  TDataSet* FDataSet = nullptr;
};

class KV_API TDBEdit : public TCustomMaskEdit {
  KV_CLASS(TDBEdit, TCustomMaskEdit)

 public:
  explicit TDBEdit(TComponent* AOwner) : TCustomMaskEdit(AOwner) {}
  ~TDBEdit() override;
  TDataSource* DataSource() const { return FDataSource; }
  void SetDataSource(TDataSource* value);
  const AnsiString& DataField() const { return FDataField; }
  virtual void SetDataField(const AnsiString& value) { FDataField = value; }
  TField* Field() const;
  void Notification(TComponent* component, TOperation operation) override;

 private:
  TDataSource* FDataSource = nullptr;
  AnsiString FDataField;
};
