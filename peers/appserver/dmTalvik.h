// TdmTalvik: the application server object "TalvikS.dmTalvik", one implementation for both
// roads: created in process through its ProgID, and hosted by the kvappserver daemon behind
// the wire protocol (one object per client connection).
//
// Members (late-bound, names ignore case):
//   SQLType                       1 (the server's SQL dialect; the client stores it)
//   GetPower([DbName, UserId, ProgramId, x])
//                                 the user's rights record: [DbName, "ALL,ALL,ALL,<flags>,,",
//                                 "", "", <limited text>, [n, item1..itemn]]
//   Request(request)              queues a job: the layout is checked, the job is stored with
//                                 its kind, run mode, run time, period information and the
//                                 whole request; answers the job text, or "ERROR" (reason in
//                                 ErrorDescript; a run time outside the years 1 to 9999, NaN
//                                 or infinite, is one)
//   Request1(request, computer)   registers a run made on the client's machine, as Request
//   UpdateStatus1(job, reason, when)
//                                 appends to the job's status history
//   ErrorDescript                 the reason of this object's last failed Request/Request1
//   LoadTable([UserId, ProgramId])
//                                 chooses the schemes the provider "pvdConSave" serves; ""
//   InsertConTable([name, user, date, program, properties, values, replace])
//                                 refused (an error text) when the user's list of schemes
//                                 for the program would no longer fit in one answer
//   DeleteConTable([name, user, program])
//   ChangeConName([old, user, program], [new, user, program])
//                                 answer "" or an error text
//   AS_GetRecords(provider)       the provider's rows for a client dataset
//
// The switch "fail-requests" of the store (kvappserver --fail-requests TEXT) makes Request
// and Request1 answer "ERROR" with TEXT as the error description, so clients can be tried
// on the failure road.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "AppStore.h"
#include "platform/com/comobj.h"

inline constexpr const char* kTalvikProgId = "TalvikS.dmTalvik";

class TdmTalvik : public TAutoObject {
  KV_CLASS(TdmTalvik, TAutoObject)

 public:
  // oneUser: the object acts for one user, the first that a member names (the daemon's
  // objects, one per connection); a member naming another user raises.
  explicit TdmTalvik(std::shared_ptr<KvAppStore> store, AnsiString road = "queue", bool oneUser = false);

  // The scheme list AS_GetRecords answers for these rows.
  static Variant SchemeRecords(const std::vector<KvSchemeRecord>& rows);
  // Empty when the answer listing these rows fits in one frame (appserver.max-frame), the
  // limit of what a client reads; else why it does not.
  static std::string ListFits(const std::vector<KvSchemeRecord>& rows);

  // Registers the ProgID in this process over the store of KvAppStore::DefaultFileName (or
  // the given file), opened once (KvAppStore::Shared).
  static void RegisterProgId(const std::string& dbFile = {});

 protected:
  ~TdmTalvik() override;

  // The members, as the class declares them.
  Variant SQLType(KvDispArgs& a);
  Variant GetPower(KvDispArgs& a);
  Variant Request(KvDispArgs& a);
  Variant Request1(KvDispArgs& a);
  Variant UpdateStatus1(KvDispArgs& a);
  Variant ErrorDescript(KvDispArgs& a);
  Variant LoadTable(KvDispArgs& a);
  Variant InsertConTable(KvDispArgs& a);
  Variant DeleteConTable(KvDispArgs& a);
  Variant ChangeConName(KvDispArgs& a);
  Variant AS_GetRecords(KvDispArgs& a);

 private:
  Variant DoRequest(const Variant& request, const AnsiString& road, const AnsiString& computer);
  // Raises when the object acts for another user than this one (and binds it first).
  void ActFor(const std::string& user);

  std::shared_ptr<KvAppStore> FStore;
  AnsiString FRoad;
  AnsiString FLastError;
  std::string FSchemeUser, FSchemeProgram;
  bool FSchemesChosen = false;
  bool FOneUser = false;
  std::optional<std::string> FUser;
};

// The readable listing of a store's jobs and schemes (kvappserver --list).
std::string KvListStore(KvAppStore& store);
// One stored job's request, element by element, each with its type (wide text, number,
// date-time ...): what the server received, decoded. Empty when the job is unknown.
std::string KvShowJob(KvAppStore& store, const std::string& job);
// A Variant as readable text ("[1, 'a', ["x"]]"); wide texts as UTF-8, control bytes as
// KvPrintableText spells them.
std::string KvVariantText(const Variant& v);
// A text for the terminal: each control byte (below 32, and 127) as "#<code>" ("#3",
// "#27"), every other byte as it is.
std::string KvPrintableText(const std::string& text);
