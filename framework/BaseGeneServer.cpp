// BaseGene: the application server and the host's helper objects, as far as the form's
// start needs them before the connection work takes its place.
#include "framework/BaseGene.h"
#include "platform/com/comobj.h"
#include "platform/rtl/sysutils.h"
#include "support/CodeConverter.h"

// Answers settings lookups from SysInfoCache, sends data lookups to the Validator automation
// object and hands value conversions to the form's converter. The date getters go through
// ReadSysInfo, so without a cache they yield their defaults. The connection and helper-object
// operations have empty bodies here, and MainMidas returns null.
TfrmBaseGene::KvValueConversionFn TfrmBaseGene::KvValueConversion;

TSocketConnection* TfrmBaseGene::MainMidas() const { return nullptr; }
void TfrmBaseGene::ConfigureConnection(TSocketConnection*) {}
void TfrmBaseGene::AfterApplyRights() {}
void TfrmBaseGene::ConvertDataSets() {}
void TfrmBaseGene::CreateHelperObjects() {}
void TfrmBaseGene::CreateF2Window() {}
AnsiString TfrmBaseGene::ReadSysInfo(const AnsiString& Name) {
  AnsiString v;
  ReadSysInfo(Name, v);
  return v;
}
// Value is overwritten in every case: with no cache or an empty Name it becomes empty.
void TfrmBaseGene::ReadSysInfo(const AnsiString& Name, AnsiString& Value) {
  Value = SysInfoCache && !Name.empty() ? SysInfoCache->Values(Name) : AnsiString();
}
Integer TfrmBaseGene::GetDateType() {
  // Empty or non-numeric text gives 1; the result also replaces DateStyle.
  DateStyle = StrToIntDef(ReadSysInfo("Sys001"), 1);
  return DateStyle;
}
void TfrmBaseGene::GetDateSeparator(AnsiString& Sep) {
  Sep = ReadSysInfo("Sys002");
  if (Sep.empty()) Sep = "/";
}
// False covers a negative answer, an empty Validator and a caught Exception alike.
bool TfrmBaseGene::LookupData(const AnsiString& Table, const AnsiString& QueryId, Variant Keys, Variant& Row,
                              bool Query) {
  if (VarIsEmpty(Validator)) return false;
  try {
    // VarByRef needs variables to refer to, hence these local copies; Row is the caller's own
    // variable, so it carries data back.
    Variant table = Table, query = QueryId, db = DbName;
    return OleFunction(Validator, Query ? "QueryData" : "CheckValue",
                       {VarByRef(table), VarByRef(query), VarByRef(db), VarByRef(Keys), VarByRef(Row)})
        .AsBoolean();
  } catch (const Exception&) {
    return false;
  }
}
// The form's code converter does the conversions; a form without one keeps the value.
Variant TfrmBaseGene::ConvertToUI(const Variant& Value) { return KvConverter() ? KvConverter()->ConvertToUI(Value) : Value; }
Variant TfrmBaseGene::ConvertFromDB(const Variant& Value) {
  return KvConverter() ? KvConverter()->ConvertFromDB(Value) : Value;
}
Variant TfrmBaseGene::ConvertToDB(const Variant& Value) { return KvConverter() ? KvConverter()->ConvertToDB(Value) : Value; }
Variant TfrmBaseGene::ConvertFromUI(const Variant& Value) {
  return KvConverter() ? KvConverter()->ConvertFromUI(Value) : Value;
}
