// The field classes: published members and metaclasses (not registered by themselves).
#include "platform/classes/db_fields.h"

// Only FieldName, DisplayLabel, Visible and Size are added here; the classes below add none of
// their own.
KV_IMPLEMENT_CLASS_UNREGISTERED(TField) {
  r.Prop("FieldName", &TField::FFieldName);
  r.Prop("DisplayLabel", &TField::FDisplayLabel);
  // The default must equal the member's initial value in the header. The writer leaves out a
  // property at its default, so a reader gets whatever the constructor set.
  r.Prop("Visible", &TField::FVisible).Default(true);
  r.Prop("Size", &TField::FSize).Default(0);
}
TField::~TField() = default;

// The empty body adds no members to the class. The destructor is defined here because
// KV_FIELD_CLASS only declares it.
#define KV_FIELD_CLASS_IMPL(Name)              \
  KV_IMPLEMENT_CLASS_UNREGISTERED(Name) {}     \
  Name::~Name() = default;

KV_FIELD_CLASS_IMPL(TStringField)
KV_FIELD_CLASS_IMPL(TNumericField)
KV_FIELD_CLASS_IMPL(TIntegerField)
KV_FIELD_CLASS_IMPL(TSmallintField)
KV_FIELD_CLASS_IMPL(TWordField)
KV_FIELD_CLASS_IMPL(TAutoIncField)
KV_FIELD_CLASS_IMPL(TLargeintField)
KV_FIELD_CLASS_IMPL(TFloatField)
KV_FIELD_CLASS_IMPL(TCurrencyField)
KV_FIELD_CLASS_IMPL(TBCDField)
KV_FIELD_CLASS_IMPL(TBooleanField)
KV_FIELD_CLASS_IMPL(TDateTimeField)
KV_FIELD_CLASS_IMPL(TDateField)
KV_FIELD_CLASS_IMPL(TTimeField)
KV_FIELD_CLASS_IMPL(TBinaryField)
KV_FIELD_CLASS_IMPL(TBytesField)
KV_FIELD_CLASS_IMPL(TVarBytesField)
KV_FIELD_CLASS_IMPL(TBlobField)
KV_FIELD_CLASS_IMPL(TMemoField)
KV_FIELD_CLASS_IMPL(TGraphicField)
KV_FIELD_CLASS_IMPL(TObjectField)
KV_FIELD_CLASS_IMPL(TADTField)
KV_FIELD_CLASS_IMPL(TArrayField)
KV_FIELD_CLASS_IMPL(TDataSetField)
KV_FIELD_CLASS_IMPL(TReferenceField)
KV_FIELD_CLASS_IMPL(TAggregateField)
