// The main job's two waits, each against its baseline measured side by side in the same run,
// with the application server in process (argument 0) and through the kvappserver daemon on
// loopback (argument 1):
//   shown_vs_load: from the controller's creation of the report window to the window shown
//     (the form, its start with the connection, the rights, the presets and the account
//     depth, showing) against loading the window's stored descriptions alone. Goal: at most 3.
//   ok_vs_call_insert: from OK to the job stored (the request built, converted and queued)
//     against a bare late-bound call to the same server plus one SQLite insert of the same
//     request's bytes. Goal: at most 2.
#include <benchmark/benchmark.h>
#include <signal.h>
#include <sqlite3.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include "bench/BenchMachine.h"
#include "common/SystemObject.h"
#include "controls/SelectPnl.h"
#include "platform/com/comobj.h"
#include "platform/data/wire.h"
#include "platform/os/config.h"
#include "platform/ui/mask.h"
#include "platform/ui/stdctrls.h"
#include "report/Gldp41.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

double Since(Clock::time_point start) { return std::chrono::duration<double>(Clock::now() - start).count(); }

// One insert of a job row in its own transaction, as the server's store makes it: with the
// store's settings (write-ahead log, synchronous NORMAL).
class KvInsertBaseline {
 public:
  explicit KvInsertBaseline(const std::string& file) {
    sqlite3_open(file.c_str(), &FDb);
    sqlite3_exec(FDb, "PRAGMA journal_mode=WAL", nullptr, nullptr, nullptr);
    sqlite3_exec(FDb, "PRAGMA synchronous=NORMAL", nullptr, nullptr, nullptr);
    sqlite3_exec(FDb, "CREATE TABLE IF NOT EXISTS jobs (id INTEGER PRIMARY KEY, request BLOB)", nullptr, nullptr,
                 nullptr);
    sqlite3_prepare_v2(FDb, "INSERT INTO jobs (request) VALUES (?)", -1, &FInsert, nullptr);
  }
  ~KvInsertBaseline() {
    sqlite3_finalize(FInsert);
    sqlite3_close(FDb);
  }
  void Insert(const std::string& bytes) {
    sqlite3_bind_blob(FInsert, 1, bytes.data(), static_cast<int>(bytes.size()), SQLITE_TRANSIENT);
    sqlite3_step(FInsert);
    sqlite3_reset(FInsert);
  }

 private:
  sqlite3* FDb = nullptr;
  sqlite3_stmt* FInsert = nullptr;
};

void BM_MainJob(benchmark::State& state) {
  BenchMachine machine(state.range(0) == 1);
  const Variant system = KvTestSystemObject();
  KvInsertBaseline baseline(machine.Root() + "/baseline.db");
  double load = 0, shown = 0, ok = 0, callAndInsert = 0;
  for (auto _ : state) {
    // The baseline is the load alone; the form's deletion is not timed (nor is the
    // window's, on the other side).
    auto start = Clock::now();
    auto* loaded = NewForm<TfrmGldp41>(nullptr);
    load += Since(start);
    delete loaded;

    // What the controller does with the host's start parameters: the form of the report
    // class, the module's file name, the system object, the start, the showing.
    start = Clock::now();
    auto* form = NewForm<TfrmGldp41>(nullptr);
    form->SetModuleFileName("C:\\Trevalo\\Client\\C_PKG\\GLDP41C.Dll");
    form->SystemObject = system;
    const bool started = form->Initialize(VarArrayOf({"U01", "C01", "DB01", 0, ""}));
    form->Show();
    shown += Since(start);
    if (!started) {
      static std::string why;
      why = "the report window did not start: " + std::string(form->MessageTexts);
      state.SkipWithError(why.c_str());
      delete form;
      break;
    }
    form->ed01->SetText("R01");
    form->sp02->ListView->AddRow({"D01", "管理部"});
    form->sp03->BeginMaskEdit->SetText("2024/11/01");
    form->sp03->FinalMaskEdit->SetText("2024/11/30");
    form->ShowSubmitMessage = false;
    form->CloseAfterOk = false;
    start = Clock::now();
    form->btnOkClick(nullptr);
    ok += Since(start);
    if (form->ResultCode != 1) {
      static std::string why;
      why = "the job was not queued: " + std::string(form->MessageTexts);
      state.SkipWithError(why.c_str());
      delete form;
      break;
    }
    const std::string bytes = KvEncodeValue(form->Request);
    start = Clock::now();
    benchmark::DoNotOptimize(OleFunction(form->AppServer, "SQLType"));
    baseline.Insert(bytes);
    callAndInsert += Since(start);
    delete form;
  }
  state.counters["shown_vs_load"] = load > 0 ? shown / load : 0;
  state.counters["ok_vs_call_insert"] = callAndInsert > 0 ? ok / callAndInsert : 0;
}
BENCHMARK(BM_MainJob)->Arg(0)->Arg(1)->Iterations(20)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
