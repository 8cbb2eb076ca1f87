// DBFieldClasses: registration of the field classes at module load, removal at unload.
#include "support/DBFieldClasses.h"

#include <vector>

#include "platform/classes/db_fields.h"
#include "support/LibStartup.h"

namespace {

// Puts one fixed list of field classes into the class registry and takes the same list out again,
// with InitCount deciding when. The first initialisation registers, further ones only raise the
// count, and the matching last finalisation unregisters: two initialisations need two
// finalisations (1, 2, 1, 0).
int InitCount = 0;

// Both directions build their list here, so a class added once is registered and removed alike.
std::vector<TClass> FieldClasses() {
  return {TADTField::StaticClass(),      TAggregateField::StaticClass(),
          TArrayField::StaticClass(),    TAutoIncField::StaticClass(),
          TBCDField::StaticClass(),      TBinaryField::StaticClass(),
          TBlobField::StaticClass(),     TBooleanField::StaticClass(),
          TBytesField::StaticClass(),    TCurrencyField::StaticClass(),
          TDateField::StaticClass(),     TDataSetField::StaticClass(),
          TDateTimeField::StaticClass(), TFloatField::StaticClass(),
          TGraphicField::StaticClass(),  TIntegerField::StaticClass(),
          TLargeintField::StaticClass(), TMemoField::StaticClass(),
          TNumericField::StaticClass(),  TObjectField::StaticClass(),
          TReferenceField::StaticClass(), TSmallintField::StaticClass(),
          TStringField::StaticClass(),   TTimeField::StaticClass(),
          TVarBytesField::StaticClass(), TWordField::StaticClass()};
}

}  // namespace

void RegisterFieldClasses() { RegisterClasses(FieldClasses()); }

void UnregisterFieldClasses() { UnRegisterClasses(FieldClasses()); }

void DBFieldClassesInitialization() {
  TraceStartup("initialization", "DBFieldClasses");
  if (InitCount++ == 0) RegisterFieldClasses();
}

void DBFieldClassesFinalization() {
  TraceStartup("finalization", "DBFieldClasses");
  // A finalisation without an initialisation stops here; at -1 the next initialisation would not
  // see 0 and would register nothing.
  if (InitCount == 0) return;
  if (--InitCount == 0) UnregisterFieldClasses();
}

int DBFieldClassesInitCount() { return InitCount; }
