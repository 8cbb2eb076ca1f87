// The data-access layer's field classes, as classes that streams and code create by name.
//
// A field is a component with its FieldName, DisplayLabel, Visible and, for the kinds that
// have one, a Size. The classes are known to the class registry only while some unit
// registers them (the client library's field-class unit does, at load), not by themselves.
#pragma once

#include <vector>

#include "platform/classes/classes.h"
#include "platform/classes/typinfo.h"

class KV_API TField : public TComponent {
  KV_CLASS(TField, TComponent)
 public:
  explicit TField(TComponent* AOwner) : TComponent(AOwner) {}
  ~TField() override;
  AnsiString FFieldName;
  AnsiString FDisplayLabel;
  bool FVisible = true;
  Integer FSize = 0;
};

// Declares a field class with the constructor every field class has.
#define KV_FIELD_CLASS(Name, Parent)                              \
  class KV_API Name : public Parent {                             \
    KV_CLASS(Name, Parent)                                        \
   public:                                                        \
    explicit Name(TComponent* AOwner) : Parent(AOwner) {}         \
    ~Name() override;                                             \
  };

KV_FIELD_CLASS(TStringField, TField)
KV_FIELD_CLASS(TNumericField, TField)
KV_FIELD_CLASS(TIntegerField, TNumericField)
KV_FIELD_CLASS(TSmallintField, TIntegerField)
KV_FIELD_CLASS(TWordField, TIntegerField)
KV_FIELD_CLASS(TAutoIncField, TIntegerField)
KV_FIELD_CLASS(TLargeintField, TNumericField)
KV_FIELD_CLASS(TFloatField, TNumericField)
KV_FIELD_CLASS(TCurrencyField, TFloatField)
KV_FIELD_CLASS(TBCDField, TNumericField)
KV_FIELD_CLASS(TBooleanField, TField)
KV_FIELD_CLASS(TDateTimeField, TField)
KV_FIELD_CLASS(TDateField, TDateTimeField)
KV_FIELD_CLASS(TTimeField, TDateTimeField)
KV_FIELD_CLASS(TBinaryField, TField)
KV_FIELD_CLASS(TBytesField, TBinaryField)
KV_FIELD_CLASS(TVarBytesField, TBytesField)
KV_FIELD_CLASS(TBlobField, TField)
KV_FIELD_CLASS(TMemoField, TBlobField)
KV_FIELD_CLASS(TGraphicField, TBlobField)
KV_FIELD_CLASS(TObjectField, TField)
KV_FIELD_CLASS(TADTField, TObjectField)
KV_FIELD_CLASS(TArrayField, TObjectField)
KV_FIELD_CLASS(TDataSetField, TObjectField)
KV_FIELD_CLASS(TReferenceField, TDataSetField)
KV_FIELD_CLASS(TAggregateField, TField)
