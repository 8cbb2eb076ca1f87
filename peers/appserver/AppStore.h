// KvAppStore: the application server's SQLite database: jobs with their status history,
// condition schemes, users' rights and the server's switches. Every statement is prepared
// with parameters; no text from a caller ever becomes SQL.
//
// Texts are stored as UTF-8. A job keeps the whole request as it arrived (its wire
// encoding, so it can be read back as the same Variant) beside a readable rendering.
//
// One store serves one thread at a time (its methods lock); several stores, in this process
// or in others, may share one file: each change is its own transaction, and a busy file is
// waited for.
#pragma once

#include <atomic>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "platform/rtl/variant.h"

struct sqlite3;

struct KvJobRecord {
  std::string Job, Program, Company, User, DbName, Kind, Road, Computer, Submitted;
  int RunMode = 0;
  double RunTime = 0;
  std::string RequestText, PeriodText, DynamicText;
  std::string RequestBytes;  // the wire encoding of the request
};

struct KvSchemeRecord {
  std::string Name, Creator, Programme, Properties, Values, CreateDate;
};

struct KvRightsRecord {
  std::string Flags = "YYYYYYYY";
  std::string Limited;
  std::vector<std::string> Items;
};

class KvAppStore {
 public:
  // Opens (and creates, mode 0600) the database file; raises Exception when it cannot, or
  // when the file is not a regular file of this user's that group and others cannot write.
  explicit KvAppStore(const std::string& fileName);
  ~KvAppStore();
  KvAppStore(const KvAppStore&) = delete;
  KvAppStore& operator=(const KvAppStore&) = delete;

  // The default database file: $KV_APPSERVER_DB, else kvappserver.db in the user's own
  // state folder, $XDG_STATE_HOME/kvappserver or ~/.local/state/kvappserver (made, mode
  // 0700, when missing). Raises when that folder cannot be made or is not the user's own.
  static std::string DefaultFileName();

  // Stores a job and gives it its job text (unique: derived from the row's number).
  std::string AddJob(KvJobRecord job);
  // Appends a status line to a job's history; false when the job is unknown.
  bool AddStatus(const std::string& job, const std::string& status, const std::string& reason, double when);
  std::vector<KvJobRecord> Jobs();
  std::vector<std::string> StatusHistory(const std::string& job);

  // The user who queued a job; none when the job is unknown.
  std::optional<std::string> JobUser(const std::string& job);

  // Scheme operations; each answers an error text, empty on success. Fits, given, judges the
  // creator's list of schemes for the programme as it would be after the change (in the same
  // transaction): a non-empty text refuses the change with that text.
  using KvSchemeListCheck = std::function<std::string(const std::vector<KvSchemeRecord>&)>;
  std::string InsertScheme(const KvSchemeRecord& s, bool replace, const KvSchemeListCheck& fits = {});
  std::string DeleteScheme(const std::string& name, const std::string& creator, const std::string& programme);
  std::string RenameScheme(const std::string& oldName, const std::string& newName,
                           const std::string& creator, const std::string& programme,
                           const KvSchemeListCheck& fits = {});
  std::vector<KvSchemeRecord> Schemes(const std::string& creator, const std::string& programme);
  std::vector<KvSchemeRecord> AllSchemes();

  // A user's rights for a program (a row for program "*" serves every program).
  KvRightsRecord Rights(const std::string& user, const std::string& programme);
  void SetRights(const std::string& user, const std::string& programme, const KvRightsRecord& r);

  // Switches: "fail-requests" (a non-empty text makes Request and Request1 answer ERROR
  // with that text as the error description).
  std::string Setting(const std::string& key);
  void SetSetting(const std::string& key, const std::string& value);

  // Jobs stored in one transaction; their job texts in order.
  std::vector<std::string> AddJobs(std::vector<KvJobRecord>& jobs);
  // From now on AddJob goes through this committer (the daemon's stores share one).
  void ShareJobCommitter(std::shared_ptr<class KvJobCommitter> committer) { FCommitter = std::move(committer); }

  // The store of a file for the server in process: opened once and kept while the file is
  // the same one.
  static std::shared_ptr<KvAppStore> Shared(const std::string& fileName);

  const std::string& FileName() const { return FFileName; }
  // Checkpoints copy the write-ahead log into the database file. SQLite runs one within the
  // commit that makes the log reach 1000 pages; after LeaveCheckpointsToOthers this store's
  // commits run none (another store runs them with Checkpoint), and LogPages tells how long
  // the log was after its last commit.
  void LeaveCheckpointsToOthers();
  int LogPages() const { return FLogPages.load(std::memory_order_relaxed); }
  // Copies what the log holds into the database file without waiting for any other
  // connection (a passive checkpoint).
  void Checkpoint();

  // The connection's prepared statements (AppStore.cpp).
  struct Statements;

 private:
  void Exec(const char* sql);
  std::vector<KvSchemeRecord> SchemesOf(const std::string& creator, const std::string& programme);
  std::mutex FLock;
  std::string FFileName;
  sqlite3* FDb = nullptr;
  std::unique_ptr<Statements> FStatements;
  std::shared_ptr<KvJobCommitter> FCommitter;
  std::atomic<int> FLogPages{0};
};

// Group commit of queued jobs for stores that serve side by side: a job waits while the
// jobs before it are committed, then goes with every job that came in meanwhile, in one
// transaction of the committer's own store. Each caller gets its job text only once its job
// is committed, so an acknowledged job is as durable as one committed alone.
//
// The log's checkpoints (and the file syncs they make) are run by a thread of the
// committer's, over a connection of its own, while jobs go on being committed. The log
// begins again from its start only once all of it was copied, so what was committed during
// a checkpoint is copied in a second one while no job is committed.
class KvJobCommitter {
 public:
  explicit KvJobCommitter(std::shared_ptr<KvAppStore> writer);
  ~KvJobCommitter();
  KvJobCommitter(const KvJobCommitter&) = delete;
  KvJobCommitter& operator=(const KvJobCommitter&) = delete;
  std::string Add(KvJobRecord job);

 private:
  struct Pending;
  void RunCheckpoints();
  std::shared_ptr<KvAppStore> FWriter;
  std::mutex FLock;
  std::condition_variable FDone;
  std::vector<Pending*> FQueue;
  bool FCommitting = false;
  std::shared_ptr<KvAppStore> FCheckpointer;
  std::condition_variable FCheckpointWanted;
  bool FWanted = false, FStopping = false;
  std::thread FCheckpoints;
};
