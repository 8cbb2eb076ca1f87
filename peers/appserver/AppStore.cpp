// KvAppStore over SQLite.
#include "AppStore.h"

#include <fcntl.h>
#include <pwd.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <map>
#include <unordered_map>

#include "platform/rtl/dateutils.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/sysutils.h"


// The connection's prepared statements, each prepared on its first use and kept while the
// store is open (a statement is the same text at the same place in this file).
struct KvAppStore::Statements {
  // Set by KvAppStore's constructor. The statements belong to this connection, so this struct must
  // go before the connection is closed.
  sqlite3* Db = nullptr;
  // Keyed by the address of the text, not its characters, so callers must pass string literals.
  // Text in a reused buffer could find the statement of some earlier text.
  std::unordered_map<const char*, sqlite3_stmt*> Prepared;
  ~Statements() {
    for (auto& [sql, stmt] : Prepared) sqlite3_finalize(stmt);
  }
  sqlite3_stmt* Get(const char* sql) {
    // A first use inserts a null entry, which the prepare below fills through this reference. A
    // failed prepare takes the entry out again, so the map holds only finished statements.
    sqlite3_stmt*& stmt = Prepared[sql];
    if (!stmt && sqlite3_prepare_v3(Db, sql, -1, SQLITE_PREPARE_PERSISTENT, &stmt, nullptr) != SQLITE_OK) {
      Prepared.erase(sql);
      throw Exception(AnsiString("Application server database: ") + sqlite3_errmsg(Db));
    }
    return stmt;
  }
};

namespace {

// A prepared statement of the connection with its parameters bound in order; reset for its
// next use when it goes.
class Stmt {
 public:
  // The statement is shared by every Stmt with the same literal, so two of them must not live at
  // once: they would share one cursor and one set of bindings.
  Stmt(KvAppStore::Statements& s, const char* sql) : FDb(s.Db), FStmt(s.Get(sql)) {}
  ~Stmt() {
    // A SELECT left on a row keeps its read transaction open until it is reset. Clearing the
    // bindings then frees SQLite's copies of the values, which may include a whole request blob.
    sqlite3_reset(FStmt);
    sqlite3_clear_bindings(FStmt);
  }
  Stmt(const Stmt&) = delete;
  Stmt& operator=(const Stmt&) = delete;
  Stmt& Bind(const std::string& s) {
    // SQLITE_TRANSIENT makes SQLite copy the bytes, so a temporary may be passed. Parameters count
    // from 1, hence the increment first; the explicit length keeps zero bytes inside the text.
    sqlite3_bind_text(FStmt, ++FArg, s.data(), static_cast<int>(s.size()), SQLITE_TRANSIENT);
    return *this;
  }
  Stmt& BindBlob(const std::string& s) {
    sqlite3_bind_blob(FStmt, ++FArg, s.data(), static_cast<int>(s.size()), SQLITE_TRANSIENT);
    return *this;
  }
  Stmt& Bind(double d) {
    sqlite3_bind_double(FStmt, ++FArg, d);
    return *this;
  }
  Stmt& Bind(int i) {
    sqlite3_bind_int(FStmt, ++FArg, i);
    return *this;
  }
  // True while there is a row.
  bool Step() {
    // Everything but a row or the end raises, including SQLITE_BUSY once the busy timeout has run
    // out.
    const int r = sqlite3_step(FStmt);
    if (r == SQLITE_ROW) return true;
    if (r == SQLITE_DONE) return false;
    throw Exception(AnsiString("Application server database: ") + sqlite3_errmsg(FDb));
  }
  std::string Text(int col) {
    // Read as a blob to get the stored bytes unconverted, zero bytes included; the length is asked
    // for afterwards so that it is the length of that form. NULL gives an empty string. Columns
    // count from 0, unlike parameters.
    const auto* p = reinterpret_cast<const char*>(sqlite3_column_blob(FStmt, col));
    return p ? std::string(p, static_cast<std::size_t>(sqlite3_column_bytes(FStmt, col))) : std::string();
  }
  double Real(int col) { return sqlite3_column_double(FStmt, col); }
  int Int(int col) { return sqlite3_column_int(FStmt, col); }

 private:
  sqlite3* FDb;
  sqlite3_stmt* FStmt;
  int FArg = 0;
};

// One transaction; rolled back unless committed.
class Transaction {
 public:
  // IMMEDIATE takes the write lock at once, so what a method checks inside the transaction still
  // holds when it writes, even with other processes on the file. The caller holds the store's
  // FLock. If BEGIN raises, the destructor does not run and nothing is rolled back.
  explicit Transaction(KvAppStore::Statements& s) : FS(s) { Stmt(FS, "BEGIN IMMEDIATE").Step(); }
  ~Transaction() {
    // Reached on an early return as well as on an exception; methods rely on this to refuse a
    // change by simply returning. A Stmt declared after the transaction is destroyed, and so
    // reset, before this runs.
    if (!FDone) sqlite3_exec(FS.Db, "ROLLBACK", nullptr, nullptr, nullptr);
  }
  void Commit() {
    // FDone is set only after COMMIT has succeeded; when it raises, the destructor still rolls
    // back.
    Stmt(FS, "COMMIT").Step();
    FDone = true;
  }

 private:
  KvAppStore::Statements& FS;
  bool FDone = false;
};

// Run at each opening, hence IF NOT EXISTS. AUTOINCREMENT keeps the id of a deleted job from being
// given again. The job column is NULL between AddJobs' insert and its update, which UNIQUE allows.
// The primary keys of schemes, rights and settings are what INSERT OR REPLACE matches on.
const char* kSchema = R"(
CREATE TABLE IF NOT EXISTS jobs(
  id INTEGER PRIMARY KEY AUTOINCREMENT, job TEXT UNIQUE, program TEXT, company TEXT,
  user_id TEXT, db_name TEXT, kind TEXT, run_mode INTEGER, run_time REAL, road TEXT,
  computer TEXT, submitted TEXT, request BLOB, request_text TEXT, period TEXT, dynamic TEXT);
CREATE TABLE IF NOT EXISTS job_status(
  id INTEGER PRIMARY KEY AUTOINCREMENT, job TEXT, status TEXT, reason TEXT, at REAL, recorded TEXT);
CREATE TABLE IF NOT EXISTS schemes(
  name TEXT, creator TEXT, programme TEXT, props TEXT, vals TEXT, create_date TEXT,
  PRIMARY KEY(name, creator, programme));
CREATE TABLE IF NOT EXISTS rights(
  user_id TEXT, programme TEXT, flags TEXT, limited TEXT, items TEXT, PRIMARY KEY(user_id, programme));
CREATE TABLE IF NOT EXISTS settings(key TEXT PRIMARY KEY, value TEXT);
)";

// In these format codes nn stands for minutes and mm for the month.
std::string NowText() {
  return std::string(FormatDateTime("yyyy-mm-dd hh:nn:ss", Now()));
}

}  // namespace

namespace {

// Makes the store file (mode 0600) when it is missing, and checks that it is the user's
// own: a regular file (not a link), owned by this user, that group and others may not write.
// A file someone else planted under the store's name would otherwise take every job, scheme
// and right. The file is only looked at, never opened here: closing a descriptor of a file
// would drop the locks that this process's other connections to it hold. Raises Exception;
// answers the file's identity.
struct stat CheckStoreFile(const std::string& fileName) {
  struct stat st{};
  if (::lstat(fileName.c_str(), &st) != 0) {
    // The result of open is not checked, as the second lstat decides. If another process makes the
    // file first, O_EXCL fails, lstat finds that file, and it must pass the same checks as one
    // made here.
    const int fd = ::open(fileName.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC | O_NOCTTY, 0600);
    if (fd >= 0) ::close(fd);
    if (::lstat(fileName.c_str(), &st) != 0)
      throw Exception("Cannot make the application server database " + AnsiString(fileName) + ": " +
                      std::strerror(errno));
  }
  if (!S_ISREG(st.st_mode))
    throw Exception("The application server database " + AnsiString(fileName) + " is not a file");
  if (st.st_uid != ::geteuid())
    throw Exception("The application server database " + AnsiString(fileName) +
                    " belongs to another user; it is not used");
  // Only writing by others is refused: mode 0644 passes, while 0664 has the group's write bit
  // (0020) and raises.
  if (st.st_mode & (S_IWGRP | S_IWOTH))
    throw Exception("The application server database " + AnsiString(fileName) +
                    " may be written by other users; it is not used");
  return st;
}

// Makes a folder of the user's own (mode 0700) with its missing parents; raises when it
// cannot, or when the folder is someone else's or open to others' writing.
void MakeOwnFolder(const std::string& folder) {
  // Makes each leading part in turn: for "/a/b" it stops at index 2 for "/a" and at the end for
  // "/a/b". Starting at 1 skips the empty part before the root slash. Parts that exist already are
  // left as they are.
  for (std::size_t at = 1; at <= folder.size(); ++at) {
    if (at < folder.size() && folder[at] != '/') continue;
    const std::string part = folder.substr(0, at);
    if (::mkdir(part.c_str(), 0700) != 0 && errno != EEXIST)
      throw Exception("Cannot make the folder " + AnsiString(part) + ": " + std::strerror(errno));
  }
  struct stat st{};
  // EEXIST above may also have meant a file or a link, so the last part is looked at itself; lstat
  // does not follow a link, which then fails the folder test. The parents are not checked for
  // owner or mode.
  if (::lstat(folder.c_str(), &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != ::geteuid() ||
      (st.st_mode & (S_IWGRP | S_IWOTH)))
    throw Exception("The folder " + AnsiString(folder) + " is not the user's own; the application server database is not kept there");
}

}  // namespace

KvAppStore::KvAppStore(const std::string& fileName) : FFileName(fileName) {
  // Comes before SQLite opens the file, so that a missing one is made here with mode 0600 and not
  // by SQLite with its wider default.
  const struct stat own = CheckStoreFile(fileName);
  // NOMUTEX leaves out SQLite's own locking of the connection, so the methods that use it must
  // hold FLock.
  if (sqlite3_open_v2(fileName.c_str(), &FDb, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX,
                      nullptr) != SQLITE_OK) {
    // A failed open usually still gives a handle, which holds the message and must be closed. The
    // message is copied first because closing frees it.
    const AnsiString msg = FDb ? sqlite3_errmsg(FDb) : "out of memory";
    sqlite3_close(FDb);
    throw Exception("Cannot open the application server database " + fileName + ": " + msg);
  }
  // The file SQLite opened is the one checked, not one put in its place since.
  struct stat now{};
  // stat follows links, so a link put in the file's place shows the identity of its target and is
  // refused as well.
  if (::stat(fileName.c_str(), &now) != 0 || now.st_dev != own.st_dev || now.st_ino != own.st_ino) {
    sqlite3_close(FDb);
    FDb = nullptr;
    throw Exception("The application server database " + AnsiString(fileName) + " was replaced while it was opened");
  }
  sqlite3_busy_timeout(FDb, 15000);
  FStatements = std::make_unique<Statements>();
  FStatements->Db = FDb;
  // With a write-ahead log readers and the writer do not block each other, and KvJobCommitter can
  // checkpoint from a second connection. Under synchronous=NORMAL a power cut may lose the latest
  // commits but does not damage the database.
  Exec("PRAGMA journal_mode=WAL");
  Exec("PRAGMA synchronous=NORMAL");
  Exec(kSchema);
}

KvAppStore::~KvAppStore() {
  // sqlite3_close refuses a connection that still has prepared statements, so they are finalized
  // first.
  FStatements.reset();
  sqlite3_close(FDb);
}

std::string KvAppStore::DefaultFileName() {
  // A name given here is used as it stands: no folder is made or checked for it. An empty variable
  // counts as unset.
  if (const char* e = std::getenv("KV_APPSERVER_DB"); e && *e) return e;
  std::string state;
  // A relative path is ignored, since it would depend on the folder the process was started in.
  if (const char* x = std::getenv("XDG_STATE_HOME"); x && *x == '/') {
    state = x;
  } else {
    const char* home = std::getenv("HOME");
    // Without an absolute HOME the account's entry in the user database is used. A home of /home/u
    // ends as /home/u/.local/state/kvappserver/kvappserver.db.
    if (!home || *home != '/') {
      const passwd* pw = ::getpwuid(::geteuid());
      home = pw ? pw->pw_dir : nullptr;
    }
    if (!home || *home != '/') throw Exception("The application server database has no folder: the user has no home folder");
    state = std::string(home) + "/.local/state";
  }
  const std::string folder = state + "/kvappserver";
  MakeOwnFolder(folder);
  return folder + "/kvappserver.db";
}

void KvAppStore::Exec(const char* sql) {
  char* err = nullptr;
  if (sqlite3_exec(FDb, sql, nullptr, nullptr, &err) != SQLITE_OK) {
    const AnsiString msg = err ? err : "error";
    sqlite3_free(err);
    throw Exception("Application server database: " + msg);
  }
}

// With a committer the job joins a group with those of other threads; without one it is a batch of
// one. The committer calls AddJobs directly, so a job does not come back here.
std::string KvAppStore::AddJob(KvJobRecord j) {
  if (FCommitter) return FCommitter->Add(std::move(j));
  std::vector<KvJobRecord> one;
  one.push_back(std::move(j));
  return AddJobs(one).front();
}

// Stores all the jobs or none, and answers their texts in the order given; KvJobCommitter::Add
// pairs them with its callers by index. Each record's Job is filled in too.
std::vector<std::string> KvAppStore::AddJobs(std::vector<KvJobRecord>& jobs) {
  std::lock_guard<std::mutex> g(FLock);
  std::vector<std::string> texts;
  Transaction t(*FStatements);
  const std::string now = NowText();
  for (KvJobRecord& j : jobs) {
    Stmt(*FStatements,
         "INSERT INTO jobs(program, company, user_id, db_name, kind, run_mode, run_time, road, computer,"
         " submitted, request, request_text, period, dynamic) VALUES(?,?,?,?,?,?,?,?,?,?,?,?,?,?)")
        .Bind(j.Program).Bind(j.Company).Bind(j.User).Bind(j.DbName).Bind(j.Kind).Bind(j.RunMode)
        .Bind(j.RunTime).Bind(j.Road).Bind(j.Computer).Bind(now).BindBlob(j.RequestBytes)
        .Bind(j.RequestText).Bind(j.PeriodText).Bind(j.DynamicText)
        .Step();
    // The row id is the connection's latest, and it belongs to this insert because FLock is held.
    // Id 42 gives the job text "00000042".
    const auto id = sqlite3_last_insert_rowid(FDb);
    // Eight digits: the first eight characters of a job text name its job.
    j.Job = std::string(Format("%.8d", {static_cast<Int64>(id)}));
    // Stmt has no 64-bit Bind, so the id goes as a double, which is exact up to 2^53; SQLite
    // compares the two by value.
    Stmt(*FStatements, "UPDATE jobs SET job = ? WHERE id = ?").Bind(j.Job).Bind(static_cast<double>(id)).Step();
    // Written in the job's own transaction, so no reader sees a new job without its first status.
    Stmt(*FStatements, "INSERT INTO job_status(job, status, reason, at, recorded) VALUES(?,?,?,?,?)")
        .Bind(j.Job).Bind(std::string("queued")).Bind(std::string()).Bind(static_cast<double>(Now())).Bind(now)
        .Step();
    texts.push_back(j.Job);
  }
  t.Commit();
  return texts;
}

// One caller's place in the queue. It lives on the stack of Add, which therefore must not return
// before Done is set. Once it has left the queue, only the committing thread touches Job.
struct KvJobCommitter::Pending {
  KvJobRecord Job;
  std::string Text;
  std::exception_ptr Error;
  bool Done = false;
};

// Otherwise SQLite would checkpoint within some caller's COMMIT once the log is long enough, and
// every caller in that group would wait for it.
void KvAppStore::LeaveCheckpointsToOthers() {
  std::lock_guard<std::mutex> g(FLock);
  // The hook takes the place of SQLite's own, which checkpoints.
  sqlite3_wal_hook(
      FDb,
      [](void* store, sqlite3*, const char*, int pages) {
        // Runs inside a commit, with FLock already held, so it must not lock it again. The count
        // is atomic because KvJobCommitter reads it without that lock.
        static_cast<KvAppStore*>(store)->FLogPages.store(pages, std::memory_order_relaxed);
        return SQLITE_OK;
      },
      this);
}

// PASSIVE copies what it can without waiting for readers or writers. The lock taken is that of
// this store object, so a checkpoint on a second store does not hold up the writer's methods.
void KvAppStore::Checkpoint() {
  std::lock_guard<std::mutex> g(FLock);
  // A checkpoint that cannot run now (another one runs) is left to the next one.
  sqlite3_wal_checkpoint_v2(FDb, nullptr, SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
}

namespace {
// The log's length from which a checkpoint is run (SQLite's own choice).
constexpr int kCheckpointPages = 1000;
}  // namespace

// The second store is a connection of its own to the same file. Its name is read through FWriter,
// so FWriter must be declared, and thus initialised, before FCheckpointer. The thread starts last,
// when all it uses is ready.
KvJobCommitter::KvJobCommitter(std::shared_ptr<KvAppStore> writer)
    : FWriter(std::move(writer)), FCheckpointer(std::make_shared<KvAppStore>(FWriter->FileName())) {
  FWriter->LeaveCheckpointsToOthers();
  FCheckpoints = std::thread([this] { RunCheckpoints(); });
}

KvJobCommitter::~KvJobCommitter() {
  {
    // The flag is set under the lock, else the thread could test it, miss the notification and
    // then sleep for good. A round already running is finished before join returns.
    std::lock_guard<std::mutex> g(FLock);
    FStopping = true;
  }
  FCheckpointWanted.notify_one();
  FCheckpoints.join();
}

// Each request gets two checkpoints: the first copies most of the log while jobs go on being
// committed, the second copies the rest with commits held off, which is short because little is
// left.
void KvJobCommitter::RunCheckpoints() {
  std::unique_lock<std::mutex> lock(FLock);
  for (;;) {
    FCheckpointWanted.wait(lock, [this] { return FWanted || FStopping; });
    if (FStopping) return;
    // Cleared before the work, so a request that arrives during it starts another round.
    FWanted = false;
    lock.unlock();
    FCheckpointer->Checkpoint();
    // What was committed meanwhile is copied while no job is committed (nothing is done
    // when nothing was), so that the next commit begins the log again.
    lock.lock();
    FDone.wait(lock, [this] { return !FCommitting; });
    // FCommitting is the same token that Add takes. While it is set here, callers can queue their
    // jobs but wait on FDone.
    FCommitting = true;
    lock.unlock();
    FCheckpointer->Checkpoint();
    lock.lock();
    FCommitting = false;
    FDone.notify_all();
  }
}

// Group commit: callers queue their jobs, and whichever finds no commit running stores the waiting
// group in one transaction for all of them. Blocks until this job is stored or has failed, and
// raises the failure in the caller's own thread.
std::string KvJobCommitter::Add(KvJobRecord job) {
  // At most this many jobs go in one transaction.
  constexpr std::size_t kMaxGroup = 256;
  Pending mine;
  mine.Job = std::move(job);
  std::unique_lock<std::mutex> lock(FLock);
  FQueue.push_back(&mine);
  // A caller may have to commit more than once. With 300 jobs waiting, the first group takes 256;
  // a caller in place 290 that commits it finds its own job not done, and goes round again to wait
  // or to commit the other 44.
  while (!mine.Done) {
    if (FCommitting) {
      FDone.wait(lock);
      continue;
    }
    // This caller commits the group that is waiting (its own job among it).
    FCommitting = true;
    // At least 1: a job leaves the queue only while FCommitting is set, and is done by the time
    // that is cleared, so this caller's job is still queued.
    const std::size_t n = std::min(FQueue.size(), kMaxGroup);
    std::vector<Pending*> group(FQueue.begin(), FQueue.begin() + static_cast<std::ptrdiff_t>(n));
    FQueue.erase(FQueue.begin(), FQueue.begin() + static_cast<std::ptrdiff_t>(n));
    // Released during the write so that others can queue meanwhile; they form the next group.
    lock.unlock();
    std::vector<KvJobRecord> jobs;
    jobs.reserve(group.size());
    for (Pending* p : group) jobs.push_back(std::move(p->Job));
    std::vector<std::string> texts;
    std::exception_ptr error;
    try {
      texts = FWriter->AddJobs(jobs);
    } catch (...) {
      // Kept, not passed on at once: the others in the group are still asleep, and FCommitting
      // must be cleared or no later job would be committed.
      error = std::current_exception();
    }
    lock.lock();
    for (std::size_t i = 0; i < group.size(); ++i) {
      // The group was one transaction, so its failure is the failure of every job in it.
      if (error) group[i]->Error = error;
      else group[i]->Text = texts[i];
      // Once the lock is released the owner may return and its Pending is gone, so the group's
      // pointers are not used after this loop.
      group[i]->Done = true;
    }
    FCommitting = false;
    FDone.notify_all();
    // The count is the one the writer's log hook left at its last commit. Requests made before the
    // thread wakes merge into one, as FWanted is only a flag.
    if (FWriter->LogPages() >= kCheckpointPages) {
      FWanted = true;
      FCheckpointWanted.notify_one();
    }
  }
  if (mine.Error) std::rethrow_exception(mine.Error);
  return mine.Text;
}

// One store per file name for the process. The cached one is used only while the name still leads
// to the same device and inode; after the file is deleted or replaced a new store is opened, and
// holders of the old one keep it alive. Two spellings of one path count as two names.
std::shared_ptr<KvAppStore> KvAppStore::Shared(const std::string& fileName) {
  static std::mutex lock;
  struct Open {
    std::shared_ptr<KvAppStore> Store;
    dev_t Dev;
    ino_t Ino;
  };
  static std::map<std::string, Open> open;
  // Held through the opening, so that two threads asking for a new name get the same store.
  std::lock_guard<std::mutex> g(lock);
  struct stat st{};
  auto it = open.find(fileName);
  if (it != open.end() && ::stat(fileName.c_str(), &st) == 0 && st.st_dev == it->second.Dev &&
      st.st_ino == it->second.Ino)
    return it->second.Store;
  auto store = std::make_shared<KvAppStore>(fileName);
  if (::stat(fileName.c_str(), &st) != 0) return store;
  open[fileName] = {store, st.st_dev, st.st_ino};
  return store;
}

// Answers false, with nothing written, when the job is unknown. The time given goes to "at", while
// "recorded" is the time of this call.
bool KvAppStore::AddStatus(const std::string& job, const std::string& status, const std::string& reason,
                           double when) {
  std::lock_guard<std::mutex> g(FLock);
  Transaction t(*FStatements);
  Stmt q(*FStatements, "SELECT 1 FROM jobs WHERE job = ?");
  q.Bind(job);
  if (!q.Step()) return false;
  Stmt(*FStatements, "INSERT INTO job_status(job, status, reason, at, recorded) VALUES(?,?,?,?,?)")
      .Bind(job).Bind(status).Bind(reason).Bind(when).Bind(NowText()).Step();
  t.Commit();
  return true;
}

std::vector<KvJobRecord> KvAppStore::Jobs() {
  std::lock_guard<std::mutex> g(FLock);
  std::vector<KvJobRecord> out;
  Stmt q(*FStatements,
         "SELECT job, program, company, user_id, db_name, kind, run_mode, run_time, road, computer,"
         " submitted, request, request_text, period, dynamic FROM jobs ORDER BY id");
  while (q.Step()) {
    KvJobRecord j;
    // The numbers are positions in the SELECT list above; a column added or moved there must be
    // changed here too.
    j.Job = q.Text(0); j.Program = q.Text(1); j.Company = q.Text(2); j.User = q.Text(3);
    j.DbName = q.Text(4); j.Kind = q.Text(5); j.RunMode = q.Int(6); j.RunTime = q.Real(7);
    j.Road = q.Text(8); j.Computer = q.Text(9); j.Submitted = q.Text(10); j.RequestBytes = q.Text(11);
    j.RequestText = q.Text(12); j.PeriodText = q.Text(13); j.DynamicText = q.Text(14);
    out.push_back(std::move(j));
  }
  return out;
}

// Oldest first. A status "failed" with the reason "disk full" reads as the recorded time followed
// by " failed: disk full"; without a reason the colon is left out. An unknown job gives an empty
// list.
std::vector<std::string> KvAppStore::StatusHistory(const std::string& job) {
  std::lock_guard<std::mutex> g(FLock);
  std::vector<std::string> out;
  Stmt q(*FStatements, "SELECT status, reason, recorded FROM job_status WHERE job = ? ORDER BY id");
  q.Bind(job);
  while (q.Step()) out.push_back(q.Text(2) + " " + q.Text(0) + (q.Text(1).empty() ? "" : ": " + q.Text(1)));
  return out;
}

// No value means no such job, which differs from a job whose user is empty.
std::optional<std::string> KvAppStore::JobUser(const std::string& job) {
  std::lock_guard<std::mutex> g(FLock);
  Stmt q(*FStatements, "SELECT user_id FROM jobs WHERE job = ?");
  q.Bind(job);
  if (!q.Step()) return std::nullopt;
  return q.Text(0);
}

// Answers an empty string when stored, else the reason for refusing, and then nothing is changed.
// The check runs with FLock held, so it must not call a method of this store that takes the lock.
std::string KvAppStore::InsertScheme(const KvSchemeRecord& s, bool replace, const KvSchemeListCheck& fits) {
  std::lock_guard<std::mutex> g(FLock);
  Transaction t(*FStatements);
  Stmt q(*FStatements, "SELECT 1 FROM schemes WHERE name = ? AND creator = ? AND programme = ?");
  q.Bind(s.Name).Bind(s.Creator).Bind(s.Programme);
  if (q.Step() && !replace) return "The scheme " + s.Name + " already exists";
  if (fits) {
    // The check sees the list as it would be afterwards: an old scheme of this name is taken out,
    // so that a replaced one counts once, and the new one is put at the end.
    std::vector<KvSchemeRecord> list = SchemesOf(s.Creator, s.Programme);
    std::erase_if(list, [&](const KvSchemeRecord& r) { return r.Name == s.Name; });
    list.push_back(s);
    if (std::string e = fits(list); !e.empty()) return e;
  }
  Stmt(*FStatements, "INSERT OR REPLACE INTO schemes(name, creator, programme, props, vals, create_date) VALUES(?,?,?,?,?,?)")
      .Bind(s.Name).Bind(s.Creator).Bind(s.Programme).Bind(s.Properties).Bind(s.Values).Bind(s.CreateDate)
      .Step();
  t.Commit();
  return {};
}

std::string KvAppStore::DeleteScheme(const std::string& name, const std::string& creator,
                                     const std::string& programme) {
  std::lock_guard<std::mutex> g(FLock);
  Transaction t(*FStatements);
  Stmt(*FStatements, "DELETE FROM schemes WHERE name = ? AND creator = ? AND programme = ?")
      .Bind(name).Bind(creator).Bind(programme).Step();
  // Counts the rows of the connection's latest change, which is the DELETE above because FLock is
  // held.
  if (sqlite3_changes(FDb) == 0) return "The scheme " + name + " does not exist";
  t.Commit();
  return {};
}

// The new name must be free, so renaming a scheme to its present name is refused as already
// existing. An unknown old name is only found by the UPDATE, after the check has seen an unchanged
// list.
std::string KvAppStore::RenameScheme(const std::string& oldName, const std::string& newName,
                                     const std::string& creator, const std::string& programme,
                                     const KvSchemeListCheck& fits) {
  std::lock_guard<std::mutex> g(FLock);
  Transaction t(*FStatements);
  Stmt q(*FStatements, "SELECT 1 FROM schemes WHERE name = ? AND creator = ? AND programme = ?");
  q.Bind(newName).Bind(creator).Bind(programme);
  if (q.Step()) return "The scheme " + newName + " already exists";
  if (fits) {
    std::vector<KvSchemeRecord> list = SchemesOf(creator, programme);
    for (auto& r : list)
      if (r.Name == oldName) r.Name = newName;
    if (std::string e = fits(list); !e.empty()) return e;
  }
  Stmt(*FStatements, "UPDATE schemes SET name = ? WHERE name = ? AND creator = ? AND programme = ?")
      .Bind(newName).Bind(oldName).Bind(creator).Bind(programme).Step();
  if (sqlite3_changes(FDb) == 0) return "The scheme " + oldName + " does not exist";
  t.Commit();
  return {};
}

namespace {
// Fills the record by position, so both SELECTs that come here must name the same six columns in
// the order of its fields.
std::vector<KvSchemeRecord> ReadSchemes(Stmt& q) {
  std::vector<KvSchemeRecord> out;
  while (q.Step())
    out.push_back({q.Text(0), q.Text(1), q.Text(2), q.Text(3), q.Text(4), q.Text(5)});
  return out;
}
}  // namespace

std::vector<KvSchemeRecord> KvAppStore::Schemes(const std::string& creator, const std::string& programme) {
  std::lock_guard<std::mutex> g(FLock);
  return SchemesOf(creator, programme);
}

// Takes no lock: InsertScheme and RenameScheme call it with FLock held, and locking a std::mutex
// twice in one thread would hang. Others go through Schemes.
std::vector<KvSchemeRecord> KvAppStore::SchemesOf(const std::string& creator, const std::string& programme) {
  Stmt q(*FStatements,
         "SELECT name, creator, programme, props, vals, create_date FROM schemes"
         " WHERE creator = ? AND programme = ? ORDER BY name");
  q.Bind(creator).Bind(programme);
  return ReadSchemes(q);
}

std::vector<KvSchemeRecord> KvAppStore::AllSchemes() {
  std::lock_guard<std::mutex> g(FLock);
  Stmt q(*FStatements, "SELECT name, creator, programme, props, vals, create_date FROM schemes ORDER BY programme, creator, name");
  return ReadSchemes(q);
}

KvRightsRecord KvAppStore::Rights(const std::string& user, const std::string& programme) {
  std::lock_guard<std::mutex> g(FLock);
  // The programme's own row, else the user's row for every programme ("*"): two look-ups by
  // the key, where one statement with IN and ORDER BY made SQLite build two temporary tables
  // on every call.
  KvRightsRecord r;
  // The first row found is used whole; the two are not merged. With neither row the record stays
  // as constructed.
  for (const std::string& p : {programme, std::string("*")}) {
    Stmt q(*FStatements, "SELECT flags, limited, items FROM rights WHERE user_id = ? AND programme = ?");
    q.Bind(user).Bind(p);
    if (!q.Step()) continue;
    r.Flags = q.Text(0);
    r.Limited = q.Text(1);
    const std::string items = q.Text(2);
    std::size_t from = 0;
    // Splits at newlines: "a\nb" gives "a" (0 to 1), then "b" (2 to 3), and from = 4 ends the
    // loop. An empty text gives no items.
    while (from < items.size()) {
      std::size_t to = items.find('\n', from);
      if (to == std::string::npos) to = items.size();
      r.Items.push_back(items.substr(from, to - from));
      from = to + 1;
    }
    break;
  }
  return r;
}

void KvAppStore::SetRights(const std::string& user, const std::string& programme, const KvRightsRecord& r) {
  std::lock_guard<std::mutex> g(FLock);
  std::string items;
  // Joined in the form that Rights splits, so an item must not hold a newline itself.
  for (const auto& i : r.Items) items += (items.empty() ? "" : "\n") + i;
  Stmt(*FStatements, "INSERT OR REPLACE INTO rights(user_id, programme, flags, limited, items) VALUES(?,?,?,?,?)")
      .Bind(user).Bind(programme).Bind(r.Flags).Bind(r.Limited).Bind(items).Step();
}

// A missing key and a stored empty value both give an empty string.
std::string KvAppStore::Setting(const std::string& key) {
  std::lock_guard<std::mutex> g(FLock);
  Stmt q(*FStatements, "SELECT value FROM settings WHERE key = ?");
  q.Bind(key);
  return q.Step() ? q.Text(0) : std::string();
}

void KvAppStore::SetSetting(const std::string& key, const std::string& value) {
  std::lock_guard<std::mutex> g(FLock);
  // A single statement is a transaction of its own in SQLite, so none is opened here.
  Stmt(*FStatements, "INSERT OR REPLACE INTO settings(key, value) VALUES(?, ?)").Bind(key).Bind(value).Step();
}
