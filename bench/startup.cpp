// Start-up of a program linked to the shared platform against an empty C++ program, in the
// same run: each iteration starts both (fork and exec, waiting for the exit) and the ratio
// counter is the platform program's start-up time over the empty program's. What it
// measures is the cost of loading and starting the platform library (its dependencies, its
// relocations and its static initialisation).
#include <benchmark/benchmark.h>
#include <spawn.h>
#include <sys/wait.h>

#include <chrono>
#include <cstdlib>

extern char** environ;

namespace {

double RunSeconds(const char* program) {
  const auto start = std::chrono::steady_clock::now();
  pid_t pid = 0;
  char* argv[] = {const_cast<char*>(program), nullptr};
  if (posix_spawn(&pid, program, nullptr, nullptr, argv, environ) != 0) std::abort();
  int status = 0;
  if (waitpid(pid, &status, 0) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
    std::abort();
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void BM_StartupPlatformVsEmpty(benchmark::State& state) {
  double platform = 0, empty = 0;
  for (auto _ : state) {
    empty += RunSeconds(KV_BENCH_EMPTY_PROGRAM);
    platform += RunSeconds(KV_BENCH_PLATFORM_PROGRAM);
  }
  state.counters["ratio"] = empty > 0 ? platform / empty : 0;
}
BENCHMARK(BM_StartupPlatformVsEmpty)->Unit(benchmark::kMillisecond)->MinTime(2.0);

}  // namespace

BENCHMARK_MAIN();
