// The report window through the host's whole road, against loading the window's stored
// descriptions, side by side in one run. This program is a host: it loads the built library
// out/90/GLDP41C.Dll with LoadLibrary (its start-up registers the controller and the report
// form's class), hands each controller the host's system object, and runs the application
// server in process through its ProgID, as the host shell does (none of the module's objects
// are linked into this program). Each iteration, in turns of order:
//   - the host's road: GetController, SystemObject and OnHostEvent set, Initialize with the
//     start parameters (the form, its start with the connection, the rights, the presets),
//     SetFormVisible(true), the messages that showing posts processed;
//   - the baseline: the report form of the library's class created from its stored
//     descriptions (its class chain), and freed.
// Counter shown_vs_load: the road's time over the baseline's, over the whole run. Goal: 3.
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <string>

#include "bench/BenchMachine.h"
#include "framework/DLLBaseCtrller.h"
#include "peers/sysobj/SysObject.h"
#include "platform/classes/object.h"
#include "platform/os/dynlib.h"
#include "platform/ui/controls.h"
#include "platform/ui/forms.h"

namespace {

using Clock = std::chrono::steady_clock;

double Since(Clock::time_point start) { return std::chrono::duration<double>(Clock::now() - start).count(); }

// What the host hears; the road is timed with the events delivered.
class KvBenchHost : public TObject {
 public:
  void Event(Integer code, TObject*) { Events += code; }
  Integer Events = 0;
};

void BM_HostRoadToShown(benchmark::State& state) {
  BenchMachine machine(false);
  HMODULE library = LoadLibrary(KV_BENCH_MODULE);
  auto getController =
      library ? reinterpret_cast<TGetControllerProc>(GetProcAddress(library, "GetController")) : nullptr;
  if (!getController) {
    state.SkipWithError("the library " KV_BENCH_MODULE " does not load");
    return;
  }
  const Variant system = kvsys::KvSysObject::Create();
  KvBenchHost host;
  // The host's road once; Seconds, when given, receives its time. The report form's class
  // (the library registers it under no name) is learnt from the window shown.
  TClass formClass = nullptr;
  auto runRoad = [&](double* seconds) {
    const auto start = Clock::now();
    std::unique_ptr<TDLLBaseController> c(getController());
    c->SystemObject = system;
    c->OnHostEvent = TControllerEvent(&host, &KvBenchHost::Event);
    const Integer started = c->Initialize(VarArrayOf({"U01", "C01", "DB01", 0, ""}));
    c->SetFormVisible(true);
    Application->ProcessMessages();
    const bool shown = c->GetFormVisible();
    if (seconds) *seconds += Since(start);
    if (TWinControl* form = FindControl(c->GetFormHandle())) formClass = form->ClassType();
    c.reset();
    Application->ProcessMessages();
    return started == 0 && shown;
  };
  if (!runRoad(nullptr) || !formClass) {
    state.SkipWithError("the report window did not start and show");
    FreeLibrary(library);
    return;
  }
  double road = 0, load = 0;
  bool roadFirst = true;
  for (auto _ : state) {
    auto timeRoad = [&] {
      if (!runRoad(&road)) state.SkipWithError("the report window did not start and show");
    };
    auto runLoad = [&] {
      const auto start = Clock::now();
      delete CreateFormOfClass(formClass, nullptr);
      load += Since(start);
    };
    if (roadFirst) {
      timeRoad();
      runLoad();
    } else {
      runLoad();
      timeRoad();
    }
    roadFirst = !roadFirst;
  }
  state.counters["shown_vs_load"] = load > 0 ? road / load : 0;
  FreeLibrary(library);
}
BENCHMARK(BM_HostRoadToShown)->Unit(benchmark::kMillisecond)->MinTime(2.0);

}  // namespace

BENCHMARK_MAIN();
