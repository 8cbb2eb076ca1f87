// The host's system object and the helper objects it hands out: the automation objects a
// host gives a module's controller as SystemObject, which the module calls late-bound.
//
//   system object  VersionType, ProductID (integers); Com_Counter, Com_Validator,
//                  Com_F2Window (the helpers, one of each per system object);
//                  GetMessage(Type, Id); GetFileList([file name]); CallHelp([system, help id])
//   counter        GetSysInfo(CompanyId); GetCounter(Function, Keys, [CompanyId, DbName])
//   validator      ProductID, BaseLimited (written before each look-up); QueryData and
//                  CheckValue(Table, QueryId, DbName, Keys, Row)
//   lookup window  F2GetData(Request); ShowInputDay([Minguo, "YYYYMMDD", DbName]);
//                  GetPhrase(UserId, DbName, Window)   (LookupWindow.h)
//
// All data come from the suite database (SuiteDb.h). Texts are handed out as the database
// keeps them, in its code page; the module converts them for display.
//
// Creating one (a host, a test, the demo):
//
//   Variant sys = kvsys::KvSysObject::Open("/path/suite.db");   // a database made by kvsuitedb
//   Variant sys = kvsys::KvSysObject::FromSeed(seedText);       // a private in-memory database
//   Variant sys = kvsys::KvSysObject::Create();                 // $KV_SUITE_DB, else the
//                                                              // built-in demo seed in memory
//   kvsys::KvSysObject* s = kvsys::KvSysObject::Of(sys);         // its settings and call record
//   s->Language = "ENG";                                       // message texts in English
//
// Each returns the object in a Variant, which holds the only reference. Every member call is
// recorded in Calls() ("GetMessage(E, 000038)"), and what a helper refuses (an unknown table,
// a counter query it does not know) is recorded there too, beginning "refused".
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "peers/sysobj/SuiteDb.h"
#include "platform/com/comobj.h"

namespace kvsys {

// The record of calls shared by a system object and its helpers.
class KvSysLog {
 public:
  void Add(AnsiString line);
  const std::vector<AnsiString>& Lines() const { return FLines; }
  // Also hands every line to sink (a host printing its transcript); empty to stop.
  void SetSink(std::function<void(const AnsiString&)> sink) { FSink = std::move(sink); }
  // The lookup window's requests as the caller sent them (F2GetData's and ShowInputDay's
  // argument), in order, so that a test or the demo can read every element; an object in a
  // request is kept as the text "(object)".
  void AddRequest(const Variant& request) { FRequests.push_back(request); }
  const std::vector<Variant>& Requests() const { return FRequests; }

 private:
  std::vector<AnsiString> FLines;
  std::vector<Variant> FRequests;
  std::function<void(const AnsiString&)> FSink;
};

// Tells whether a condition scheme (name, user, program) exists, where the application
// server keeps the schemes.
using KvSchemeLookup =
    std::function<bool(const AnsiString& name, const AnsiString& user, const AnsiString& program)>;

// What the helpers share: the database, the record and the scheme store.
struct KvSysContext {
  std::shared_ptr<KvSuiteDatabase> Db;
  std::shared_ptr<KvSysLog> Log;
  std::shared_ptr<KvSchemeLookup> Schemes;  // empty function: the GENES table
};

// One of the fixed statements the helpers run for a caller: the suite table and query
// number the caller names, how many key values the statement binds, and the statement.
struct KvFixedQuery {
  const char* Table;
  const char* Query;
  int Keys;
  const char* Sql;
};

// The entry of list (KvFixedQuery or a type derived from it) that answers (table, query)
// with keyCount keys; nullptr, recorded as refused by member, when there is none.
template <class T>
const T* FindFixedQuery(const std::vector<T>& list, const AnsiString& table,
                        const AnsiString& query, std::size_t keyCount, KvSysLog& log,
                        const char* member) {
  const AnsiString what = AnsiString("refused ") + member + " " + table + " " + query;
  for (const T& q : list) {
    if (table != q.Table || query != q.Query) continue;
    if (keyCount < static_cast<std::size_t>(q.Keys)) {
      log.Add(what + ": too few keys");
      return nullptr;
    }
    return &q;
  }
  log.Add(what + ": unknown table or query");
  return nullptr;
}

// The keys of a call as texts: an array's elements in order, or one value.
std::vector<AnsiString> KeyTexts(const Variant& keys);
// Rows as a Variant: an array of rows, each an array of its column texts.
Variant RowsToVariant(const std::vector<KvSuiteRow>& rows);
Variant RowToVariant(const KvSuiteRow& row);

// A helper object of a system object: it shares the system object's database and record.
class KvSysHelper : public TAutoObject {
  KV_CLASS(KvSysHelper, TAutoObject)
 public:
  explicit KvSysHelper(KvSysContext context) : FContext(std::move(context)) {}

 protected:
  ~KvSysHelper() override;
  KvSysContext FContext;
};

class TSysCounter : public KvSysHelper {
  KV_CLASS(TSysCounter, KvSysHelper)
 public:
  using KvSysHelper::KvSysHelper;

  // The company's system information as [0..1, 0..n-1]: row 0 the names, row 1 the values;
  // Unassigned for a company without any.
  Variant GetSysInfo(KvDispArgs& a);
  // "SIMPLESQL" with Keys [query text, column]: the rows of one of the module's own fixed
  // queries, matched exactly; anything else is refused: Unassigned, recorded.
  Variant GetCounter(KvDispArgs& a);

  // The query texts the counter answers, each with the column it gives.
  struct KnownQuery {
    const char* Text;
    const char* Column;
    const char* Sql;  // the fixed statement that answers it
    const char* Key;  // its bound value, or nullptr
  };
  static const std::vector<KnownQuery>& KnownQueries();

 protected:
  ~TSysCounter() override;
};

class TSysValidator : public KvSysHelper {
  KV_CLASS(TSysValidator, KvSysHelper)
 public:
  using KvSysHelper::KvSysHelper;

  Variant FProductID = 0;
  Variant FBaseLimited = WideString();
  // One row (CheckValue) or all rows (QueryData) of a table's query; the result tells
  // whether anything was found. Unknown tables and queries find nothing.
  Variant CheckValue(KvDispArgs& a) { return Look(a, false); }
  Variant QueryData(KvDispArgs& a) { return Look(a, true); }

  // The tables and queries the validator answers.
  static const std::vector<KvFixedQuery>& KnownQueries();

 protected:
  ~TSysValidator() override;

 private:
  Variant Look(KvDispArgs& a, bool allRows);
};

class KvSysObject : public TAutoObject {
  KV_CLASS(KvSysObject, TAutoObject)
 public:
  explicit KvSysObject(std::shared_ptr<KvSuiteDatabase> db);

  // See the header comment. Open and FromSeed raise KvSuiteDbError / KvSeedError.
  static Variant Open(const std::string& suiteDbPath);
  static Variant FromSeed(const std::string& seedUtf8);
  static Variant Create();
  // The system object a Variant holds (nullptr when it holds another object).
  static KvSysObject* Of(const Variant& sys);

  // The demo installation's seed, built in (demo/suite-seed.txt).
  static const std::string& DemoSeed();

  // Settings a host or a test changes before handing the object out.
  Integer VersionType = 1;
  Integer ProductID = 1;
  // CHS or ENG (ENG from the start when the system code page is 437); other languages read
  // the CHS texts, which the module converts for display.
  AnsiString Language = "CHS";

  // The text GetMessage answers for (type, id): the database's bytes. A message that is not
  // there is answered with a text that names it, so a module always has something to show.
  AnsiString MessageFor(const AnsiString& type, const AnsiString& id) const;

  // The validator's GENES "01" (does a scheme of that name exist) asks lookup, so that it
  // reads the store the application server saves schemes in; without one it reads the
  // suite database's GENES table.
  void SetSchemeLookup(KvSchemeLookup lookup) { *FContext.Schemes = std::move(lookup); }

  const std::vector<AnsiString>& Calls() const { return FContext.Log->Lines(); }
  KvSysLog& Log() { return *FContext.Log; }
  KvSuiteDatabase& Database() { return *FContext.Db; }

  // Members called late-bound.
  Integer GetVersionType();
  Integer GetProductID();
  Variant GetCounter();
  Variant GetValidator();
  Variant GetF2Window();
  Variant GetMessage(KvDispArgs& a);
  Variant GetFileList(KvDispArgs& a);
  Variant CallHelp(KvDispArgs& a);

 protected:
  ~KvSysObject() override;

 private:
  void Record(AnsiString call) { FContext.Log->Add(std::move(call)); }
  KvSysContext FContext;
  Variant FCounter, FValidator, FF2Window;
};

}  // namespace kvsys
