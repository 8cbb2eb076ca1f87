// The string grid's row sort (SortEntry with its own comparison, ascending by one column)
// against std::stable_sort of the same keys, in the same run: random, already sorted,
// reversed and all-equal columns of 32,767 and 100,000 rows. Each iteration fills the grid's
// key column and a copy of the keys (untimed), then times the grid's sort and
// std::stable_sort one after the other; the grid's order is compared with the library's
// after every iteration (equal keys keep their order in both). The counter "ratio" is the
// grid's time over std::stable_sort's (goal: at most 2).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "controls/Aligrid.h"

namespace {

enum Order { kRandom, kSorted, kReversed, kEqual };

// Keys of eight letters. Each row's first position goes into another column, so that the
// order of equal keys can be checked too.
std::vector<AnsiString> Keys(Order order, int n) {
  std::mt19937 random(41);
  std::uniform_int_distribution<int> letter('a', 'z');
  std::vector<AnsiString> keys(static_cast<std::size_t>(n));
  for (AnsiString& k : keys) {
    k.resize(8);
    for (char& c : k) c = static_cast<char>(letter(random));
  }
  if (order == kSorted) std::sort(keys.begin(), keys.end());
  if (order == kReversed) std::sort(keys.rbegin(), keys.rend());
  if (order == kEqual) std::fill(keys.begin(), keys.end(), AnsiString("samekey"));
  return keys;
}

void BM_GridSort(benchmark::State& state) {
  using Clock = std::chrono::steady_clock;
  const auto order = static_cast<Order>(state.range(0));
  const int n = static_cast<int>(state.range(1));
  const std::vector<AnsiString> keys = Keys(order, n);
  const char* names[] = {"random", "sorted", "reversed", "all equal"};
  state.SetLabel(names[order]);
  TStringAlignGrid grid(nullptr);
  grid.SetColCount(4);
  grid.SetRowCount(n + 1);
  double gridSeconds = 0, stdSeconds = 0;
  for (auto _ : state) {
    for (int r = 1; r <= n; ++r) {
      grid.SetCells(1, r, keys[static_cast<std::size_t>(r - 1)]);
      grid.SetCells(2, r, std::to_string(r - 1));
    }
    std::vector<AnsiString> theirs = keys;
    const auto t0 = Clock::now();
    grid.SortEntry(1, 1, n, true, true);
    const auto t1 = Clock::now();
    std::stable_sort(theirs.begin(), theirs.end());
    const auto t2 = Clock::now();
    gridSeconds += std::chrono::duration<double>(t1 - t0).count();
    stdSeconds += std::chrono::duration<double>(t2 - t1).count();
    for (int r = 1; r <= n; ++r) {
      const bool tie = r > 1 && grid.Cells(1, r) == grid.Cells(1, r - 1);
      if (grid.Cells(1, r) != theirs[static_cast<std::size_t>(r - 1)] ||
          (tie && std::stoi(grid.Cells(2, r)) < std::stoi(grid.Cells(2, r - 1)))) {
        std::fprintf(stderr, "grid sort benchmark: row %d is out of std::stable_sort's order\n", r);
        std::abort();
      }
    }
  }
  state.counters["ratio"] = stdSeconds > 0 ? gridSeconds / stdSeconds : 0;
}

void Args(benchmark::internal::Benchmark* b) {
  for (int order : {kRandom, kSorted, kReversed, kEqual})
    for (int n : {32767, 100000}) b->Args({order, n});
  b->ArgNames({"order", "rows"});
}

}  // namespace

BENCHMARK(BM_GridSort)->Apply(Args)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
