// Start-up of a program linked to the shared platform against an empty C++ program, side by
// side in one run. Each iteration starts both, in turns of order (posix_spawn, then waiting
// for the exit); each program writes the time at which its main was reached to the
// benchmark's pipe. What it measures is the cost of loading and starting the platform
// library: its dependencies, its relocations and its static initialisation.
// Counters, each the median over the iterations of the platform program's time over the
// empty program's in the same iteration (medians, so that a moment of load on the machine
// does not move them):
//   to_main  from the spawn to main reached (goal: at most 3);
//   to_exit  from the spawn to the exit collected (the whole run, exit and unmapping too).
#include <benchmark/benchmark.h>
#include <spawn.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <vector>

extern char** environ;

namespace {

long long Now() {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  return static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec;
}

struct KvStartTimes {
  double ToMain = 0;
  double ToExit = 0;
};

// Starts the program with the pipe's writing end as its descriptor 3 and waits for it.
KvStartTimes Run(const char* program) {
  int pipeEnds[2];
  if (pipe(pipeEnds) != 0) std::abort();
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addclose(&actions, pipeEnds[0]);
  posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], 3);
  if (pipeEnds[1] != 3) posix_spawn_file_actions_addclose(&actions, pipeEnds[1]);
  char* argv[] = {const_cast<char*>(program), nullptr};
  pid_t pid = 0;
  const long long start = Now();
  if (posix_spawn(&pid, program, &actions, nullptr, argv, environ) != 0) std::abort();
  close(pipeEnds[1]);
  long long reached = 0;
  const bool told = read(pipeEnds[0], &reached, sizeof reached) == static_cast<ssize_t>(sizeof reached);
  int status = 0;
  if (waitpid(pid, &status, 0) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0 || !told)
    std::abort();
  const long long end = Now();
  close(pipeEnds[0]);
  posix_spawn_file_actions_destroy(&actions);
  return {static_cast<double>(reached - start), static_cast<double>(end - start)};
}

double Median(std::vector<double> values) {
  if (values.empty()) return 0;
  std::nth_element(values.begin(), values.begin() + values.size() / 2, values.end());
  return values[values.size() / 2];
}

void BM_StartupPlatformVsEmpty(benchmark::State& state) {
  std::vector<double> toMain, toExit;
  bool emptyFirst = true;
  for (auto _ : state) {
    KvStartTimes empty, platform;
    if (emptyFirst) {
      empty = Run(KV_BENCH_EMPTY_PROGRAM);
      platform = Run(KV_BENCH_PLATFORM_PROGRAM);
    } else {
      platform = Run(KV_BENCH_PLATFORM_PROGRAM);
      empty = Run(KV_BENCH_EMPTY_PROGRAM);
    }
    emptyFirst = !emptyFirst;
    toMain.push_back(empty.ToMain > 0 ? platform.ToMain / empty.ToMain : 0);
    toExit.push_back(empty.ToExit > 0 ? platform.ToExit / empty.ToExit : 0);
  }
  state.counters["to_main"] = Median(toMain);
  state.counters["to_exit"] = Median(toExit);
}
BENCHMARK(BM_StartupPlatformVsEmpty)->Unit(benchmark::kMillisecond)->MinTime(3.0);

}  // namespace

BENCHMARK_MAIN();
