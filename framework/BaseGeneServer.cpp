// BaseGene: the application server and the host's helper objects, as far as the form's
// start needs them before the connection work takes its place.
#include "framework/BaseGene.h"

TfrmBaseGene::KvValueConversionFn TfrmBaseGene::KvValueConversion;

TSocketConnection* TfrmBaseGene::MainMidas() const { return nullptr; }
void TfrmBaseGene::ConfigureConnection(TSocketConnection*) {}
void TfrmBaseGene::AfterApplyRights() {}
void TfrmBaseGene::ConvertDataSets() {}
void TfrmBaseGene::CreateHelperObjects() {}
void TfrmBaseGene::CreateF2Window() {}
AnsiString TfrmBaseGene::ReadSysInfo(const AnsiString&) { return ""; }
void TfrmBaseGene::ReadSysInfo(const AnsiString&, AnsiString& Value) { Value.clear(); }
Integer TfrmBaseGene::GetDateType() { return DateStyle; }
void TfrmBaseGene::GetDateSeparator(AnsiString& Sep) { Sep = "/"; }
bool TfrmBaseGene::LookupData(const AnsiString&, const AnsiString&, Variant, Variant&, bool) { return false; }
Variant TfrmBaseGene::ConvertToUI(const Variant& Value) { return Value; }
Variant TfrmBaseGene::ConvertFromDB(const Variant& Value) { return Value; }
Variant TfrmBaseGene::ConvertToDB(const Variant& Value) { return Value; }
Variant TfrmBaseGene::ConvertFromUI(const Variant& Value) { return Value; }
