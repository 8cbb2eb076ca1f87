// The host's system object, the counter and the validator (see SysObject.h).
#include "peers/sysobj/SysObject.h"

#include <cstdlib>

#include "peers/sysobj/LookupWindow.h"
#include "platform/rtl/codepage.h"
#include "platform/rtl/sysutils.h"

namespace kvsys {

// ---------------------------------------------------------------------------------------
// Shared helpers

void KvSysLog::Add(AnsiString line) {
  // The sink must see the line before the next statement moves it into FLines; in the other order
  // it would get a moved-from string.
  if (FSink) FSink(line);
  FLines.push_back(std::move(line));
}

// Turns whatever a caller passes as keys into a flat list. An empty or null value gives no keys,
// any other single value gives one, and an array that is not one-dimensional also gives none, so
// callers must check the size before indexing.
std::vector<AnsiString> KeyTexts(const Variant& keys) {
  const Variant& k = keys.Deref();
  std::vector<AnsiString> out;
  if (VarIsArray(k)) {
    if (VarArrayDimCount(k) != 1) return out;
    // Runs from the array's own low bound through its high bound, so an array bounded 1..2 gives
    // two keys just as 0..1 does.
    for (int i = VarArrayLowBound(k, 1); i <= VarArrayHighBound(k, 1); ++i)
      out.push_back(VarToStr(k.GetElement({i})));
  } else if (!VarIsEmpty(k) && !VarIsNull(k)) {
    out.push_back(VarToStr(k));
  }
  return out;
}

Variant RowToVariant(const KvSuiteRow& row) {
  std::vector<Variant> cols(row.begin(), row.end());
  return VarArrayOf(cols);
}

Variant RowsToVariant(const std::vector<KvSuiteRow>& rows) {
  std::vector<Variant> out;
  for (const KvSuiteRow& r : rows) out.push_back(RowToVariant(r));
  return VarArrayOf(out);
}

namespace {
// Formats keys for the call record: the keys E and 000038 become "[E, 000038]", and no keys become
// "[]".
AnsiString Describe(const std::vector<AnsiString>& keys) {
  AnsiString s = "[";
  for (size_t i = 0; i < keys.size(); ++i) s += (i ? ", " : "") + keys[i];
  return s + "]";
}
}  // namespace

KV_IMPLEMENT_CLASS_UNREGISTERED(KvSysHelper) {}

KvSysHelper::~KvSysHelper() = default;

// ---------------------------------------------------------------------------------------
// Counter

KV_IMPLEMENT_CLASS_UNREGISTERED(TSysCounter) {
  r.DispMethod("GetSysInfo", &TSysCounter::GetSysInfo);
  r.DispMethod("GetCounter", &TSysCounter::GetCounter);
}

TSysCounter::~TSysCounter() = default;

// GetCounter compares Text and Column for equality and runs Sql instead, so the caller's text
// never reaches the database. The CAST makes MAX compare numbers: as texts, "9" would rank above
// "10".
const std::vector<TSysCounter::KnownQuery>& TSysCounter::KnownQueries() {
  // The module's own query texts, each with its trailing blank, and the statements that
  // answer them here.
  static const std::vector<KnownQuery> queries = {
      {"SELECT MAX(MA022) MA022 FROM $$ACTMA ", "MA022",
       "SELECT MAX(CAST(MA022 AS INTEGER)) FROM ACTMA", nullptr},
      {"SELECT MA003 FROM KVTINTMA WHERE MA001='StartupPortal' ", "MA003",
       "SELECT MA003 FROM KVTINTMA WHERE MA001 = ?", "StartupPortal"},
      {"SELECT MA003 FROM KVTINTMA WHERE MA001='Portal WS' ", "MA003",
       "SELECT MA003 FROM KVTINTMA WHERE MA001 = ?", "Portal WS"},
  };
  return queries;
}

Variant TSysCounter::GetSysInfo(KvDispArgs& a) {
  const AnsiString company = VarToStr(a.Arg(0));
  FContext.Log->Add("GetSysInfo(" + company + ")");
  const auto rows = FContext.Db->Select(
      "SELECT NAME, VALUE FROM SYSINFO WHERE COMPANY = ? ORDER BY rowid", {company});
  // Must come before the array is made: with no rows its second dimension would run from 0 to -1.
  if (rows.empty()) return Unassigned;
  // The bounds are given in pairs, low then high, per dimension. Three rows give [0..1, 0..2],
  // with the name of entry 2 at [0, 2] and its value at [1, 2].
  Variant info = VarArrayCreate({0, 1, 0, static_cast<int>(rows.size()) - 1}, varVariant);
  for (size_t i = 0; i < rows.size(); ++i) {
    info.PutElement({0, static_cast<int>(i)}, rows[i][0]);
    info.PutElement({1, static_cast<int>(i)}, rows[i][1]);
  }
  return info;
}

Variant TSysCounter::GetCounter(KvDispArgs& a) {
  const AnsiString function = VarToStr(a.Arg(0));
  const std::vector<AnsiString> keys = KeyTexts(a.Arg(1));
  FContext.Log->Add("GetCounter(" + function + ", " + Describe(keys) + ")");
  if (function != "SIMPLESQL") {
    FContext.Log->Add("refused GetCounter: unknown function " + function);
    return Unassigned;
  }
  for (const KnownQuery& q : KnownQueries()) {
    // The size test has to stay first, because it keeps keys[0] and keys[1] from being read when
    // fewer than two keys came.
    if (keys.size() != 2 || keys[0] != q.Text || keys[1] != q.Column) continue;
    std::vector<AnsiString> values;
    if (q.Key) values.push_back(q.Key);
    const auto rows = FContext.Db->Select(q.Sql, values);
    // Reached when a KVTINTMA key has no row. The MAX query does not end here on an empty table,
    // since an aggregate without GROUP BY still yields one row.
    if (rows.empty()) return Unassigned;
    return RowsToVariant(rows);
  }
  FContext.Log->Add("refused GetCounter SIMPLESQL: not one of the module's queries: " +
                    (keys.empty() ? AnsiString() : keys[0]));
  return Unassigned;
}

// ---------------------------------------------------------------------------------------
// Validator

KV_IMPLEMENT_CLASS_UNREGISTERED(TSysValidator) {
  // These two properties are bound straight to fields, so a caller's write lands there without
  // passing through a method or the call record.
  r.DispProp("ProductID", &TSysValidator::FProductID);
  r.DispProp("BaseLimited", &TSysValidator::FBaseLimited);
  r.DispMethod("CheckValue", &TSysValidator::CheckValue);
  r.DispMethod("QueryData", &TSysValidator::QueryData);
}

TSysValidator::~TSysValidator() = default;

// Callers read the columns by position, so their order in each SELECT is part of the interface.
// CMSMT "01" selects MT001 twice for that reason: it stands at index 2 of the footer half and
// again at index 8, the same place in the sign-in half.
const std::vector<KvFixedQuery>& TSysValidator::KnownQueries() {
  static const std::vector<KvFixedQuery> queries = {
      // The program table: [0] title, [4] log flag, [7] English title.
      {"ADMMB", "01", 1,
       "SELECT MB002, MB001, MB003, MB004, MB005, MB006, MB007, MB008 FROM ADMMB WHERE MB001 = ?"},
      // [3] "Y": the program has no direct query.
      {"ADMMB", "11", 1, "SELECT MB001, MB002, MB004, MB009 FROM ADMMB WHERE MB001 = ?"},
      // A condition scheme of that name for the user and program.
      {"GENES", "01", 3,
       "SELECT ES001, ES002, ES003 FROM GENES WHERE ES001 = ? AND ES002 = ? AND ES003 = ?"},
      // A program's preset footer [0..5] and sign-in [6..11].
      {"CMSMT", "01", 1,
       "SELECT MT002, MT003, MT001, MT004, MT005, MT006, MT007, MT008, MT001, MT009, MT010, MT011 "
       "FROM CMSMT WHERE MT001 = ?"},
      // One footer or sign-in by kind and id: [0] id, [1..3] its lines.
      {"CMSMS", "01", 2, "SELECT MS002, MS004, MS005, MS006 FROM CMSMS WHERE MS001 = ? AND MS002 = ?"},
      // The report site: [0] its base address.
      {"CMSMA", "02", 0, "SELECT MA002 FROM CMSMA ORDER BY rowid LIMIT 1"},
      // A report structure by code and kind: [0] its name.
      {"ACTTE", "02", 2, "SELECT TE002, TE001, TE003 FROM ACTTE WHERE TE001 = ? AND TE003 = ?"},
  };
  return queries;
}

// Shared body of CheckValue and QueryData. The return value tells whether something was found, and
// the data go out through argument 4, which is written only on success. Argument 2, the database
// name, is only recorded.
Variant TSysValidator::Look(KvDispArgs& a, bool allRows) {
  a.Require(5, allRows ? "QueryData" : "CheckValue");
  // The table name is folded to upper case to match the entries of KnownQueries and the GENES test
  // below; the query number is compared as given.
  const AnsiString table = UpperCase(VarToStr(a.Arg(0)));
  const AnsiString query = VarToStr(a.Arg(1));
  const std::vector<AnsiString> keys = KeyTexts(a.Arg(3));
  FContext.Log->Add(AnsiString(allRows ? "QueryData(" : "CheckValue(") + table + ", " + query +
                    ", " + VarToStr(a.Arg(2)) + ", " + Describe(keys) + ")");
  // A result here also guarantees at least q->Keys keys, which is what makes keys[0] to keys[2]
  // valid in the GENES branch.
  const KvFixedQuery* q = FindFixedQuery(KnownQueries(), table, query, keys.size(), *FContext.Log,
                                         allRows ? "QueryData" : "CheckValue");
  if (!q) return false;
  // Schemes points to a shared function that may be empty. It is tested on each call, so a lookup
  // set after this validator was created still takes effect.
  if (table == "GENES" && *FContext.Schemes) {
    if (!(*FContext.Schemes)(keys[0], keys[1], keys[2])) return false;
    // Builds the row the GENES statement would have returned: it selects the same three columns it
    // compares with the keys, so the keys are the row.
    const KvSuiteRow row(keys.begin(), keys.begin() + 3);
    a.Out(4) = allRows ? RowsToVariant({row}) : RowToVariant(row);
    return true;
  }
  const auto rows = FContext.Db->Select(q->Sql, keys);
  if (rows.empty()) return false;
  // CheckValue hands out one flat row, QueryData an array of rows even when there is just one.
  a.Out(4) = allRows ? RowsToVariant(rows) : RowToVariant(rows[0]);
  return true;
}

// ---------------------------------------------------------------------------------------
// System object

KV_IMPLEMENT_CLASS_UNREGISTERED(KvSysObject) {
  // Bound to getters rather than to the fields, so that each late-bound read is recorded.
  r.DispProp("VersionType", &KvSysObject::GetVersionType);
  r.DispProp("ProductID", &KvSysObject::GetProductID);
  r.DispProp("Com_Counter", &KvSysObject::GetCounter);
  r.DispProp("Com_Validator", &KvSysObject::GetValidator);
  r.DispProp("Com_F2Window", &KvSysObject::GetF2Window);
  r.DispMethod("GetMessage", &KvSysObject::GetMessage);
  r.DispMethod("GetFileList", &KvSysObject::GetFileList);
  r.DispMethod("CallHelp", &KvSysObject::CallHelp);
}

// Schemes starts as a pointer to an empty function, not as a null pointer, because Look and
// SetSchemeLookup dereference it unchecked. Helpers copy the context but share what it points to.
KvSysObject::KvSysObject(std::shared_ptr<KvSuiteDatabase> db)
    : FContext{std::move(db), std::make_shared<KvSysLog>(), std::make_shared<KvSchemeLookup>()} {
  // The machine's language: English texts on an English system.
  if (GetACP() == 437) Language = "ENG";
}

KvSysObject::~KvSysObject() = default;

Variant KvSysObject::Open(const std::string& path) {
  return Variant(static_cast<IDispatch*>(new KvSysObject(std::make_shared<KvSuiteDatabase>(path))));
}

Variant KvSysObject::FromSeed(const std::string& seed) {
  auto db = std::make_shared<KvSuiteDatabase>(":memory:");
  db->LoadSeed(seed);
  return Variant(static_cast<IDispatch*>(new KvSysObject(std::move(db))));
}

Variant KvSysObject::Create() {
  // A variable that is set but empty counts as not set and leads to the demo seed.
  if (const char* path = std::getenv("KV_SUITE_DB"); path && *path) return Open(path);
  return FromSeed(DemoSeed());
}

// The pointer is borrowed: it is valid only while something, normally the Variant, still holds the
// object.
KvSysObject* KvSysObject::Of(const Variant& sys) {
  if (!VarIsDispatch(sys)) return nullptr;
  return dynamic_cast<KvSysObject*>(VarToDispatch(sys));
}

Integer KvSysObject::GetVersionType() {
  Record("VersionType");
  return VersionType;
}

Integer KvSysObject::GetProductID() {
  Record("ProductID");
  return ProductID;
}

// The helper is made on first use and kept, so later reads return the same object. It holds the
// shared context but no reference back to this object, so no ownership cycle arises. The validator
// and lookup window follow the same pattern.
Variant KvSysObject::GetCounter() {
  Record("Com_Counter");
  if (VarIsEmpty(FCounter)) FCounter = Variant(static_cast<IDispatch*>(new TSysCounter(FContext)));
  return FCounter;
}

Variant KvSysObject::GetValidator() {
  Record("Com_Validator");
  if (VarIsEmpty(FValidator))
    FValidator = Variant(static_cast<IDispatch*>(new TSysValidator(FContext)));
  return FValidator;
}

Variant KvSysObject::GetF2Window() {
  Record("Com_F2Window");
  if (VarIsEmpty(FF2Window)) FF2Window = Variant(static_cast<IDispatch*>(new TF2Window(FContext)));
  return FF2Window;
}

// Tries three steps in order: the current Language, then CHS, then a made-up text. With Language
// "ENG", type "e" and id "000038" it looks for E/000038/ENG, then E/000038/CHS, and finally
// answers "Message E;000038 %s". The id is not padded, so "38" would not find "000038".
AnsiString KvSysObject::MessageFor(const AnsiString& type, const AnsiString& id) const {
  static const char* kSql = "SELECT TEXT FROM MESSAGES WHERE TYPE = ? AND ID = ? AND LANG = ?";
  const AnsiString t = UpperCase(type);
  if (auto text = FContext.Db->SelectOne(kSql, {t, id, UpperCase(Language)})) return *text;
  if (auto text = FContext.Db->SelectOne(kSql, {t, id, "CHS"})) return *text;
  return "Message " + t + ";" + id + " %s";
}

Variant KvSysObject::GetMessage(KvDispArgs& a) {
  a.Require(2, "GetMessage");
  const AnsiString type = VarToStr(a.Arg(0));
  const AnsiString id = VarToStr(a.Arg(1));
  Record("GetMessage(" + type + ", " + id + ")");
  return MessageFor(type, id);
}

// Only the first name is used, and it is lower-cased, so a FILELIST row is found only if its NAME
// is stored in lower case. An unknown or missing name normally gives an empty text, not
// Unassigned.
Variant KvSysObject::GetFileList(KvDispArgs& a) {
  const std::vector<AnsiString> names = KeyTexts(a.Arg(0));
  const AnsiString name = names.empty() ? AnsiString() : LowerCase(names[0]);
  Record("GetFileList(" + name + ")");
  const auto rows =
      FContext.Db->Select("SELECT MODIFY, PATH FROM FILELIST WHERE NAME = ?", {name});
  if (rows.empty()) return AnsiString();
  return "<Modify>" + rows[0][0] + "</Modify><Path>" + rows[0][1] + "</Path>";
}

// Opens no help itself: the call leaves a line in the record and answers Unassigned.
Variant KvSysObject::CallHelp(KvDispArgs& a) {
  Record("CallHelp(" + Describe(KeyTexts(a.Arg(0))) + ")");
  return Unassigned;
}

}  // namespace kvsys
