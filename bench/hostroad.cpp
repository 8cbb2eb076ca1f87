// The report window through the host's whole road, against loading the window's stored
// descriptions, side by side in one run. This program is a host: it loads the built library
// out/90/GLDP41C.Dll with LoadLibrary, hands each controller the host's system object, and
// runs the application server in process through its ProgID, as the host shell does (none
// of the module's objects are linked into this program). Each iteration, in turns of order:
//   - the host's road (HostRoad.h): GetController to the window shown, and the controller
//     freed (the window's teardown);
//   - the baseline: the report form of the library's class created from its stored
//     descriptions (its class chain), and freed.
// Both sides time the window's creation and its deletion. Counter shown_vs_load: the road's
// time over the baseline's, over the whole run. Goal: 1.5.
#include <benchmark/benchmark.h>

#include "bench/BenchMachine.h"
#include "bench/HostRoad.h"

namespace {

void BM_HostRoadToShown(benchmark::State& state) {
  BenchMachine machine(false);
  KvCompareHostRoad(state, KV_BENCH_MODULE, "shown_vs_load");
}
BENCHMARK(BM_HostRoadToShown)->Unit(benchmark::kMillisecond)->MinTime(2.0);

}  // namespace

BENCHMARK_MAIN();
