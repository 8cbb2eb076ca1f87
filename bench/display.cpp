// Painting the report window once against loading it from its stored descriptions, in the
// same run: each iteration creates the window (the load) and paints its whole picture once,
// as a display presents it (the paint: every control, its text drawn with the real faces).
// The counters give both times and the ratio (paint / load); a second case paints the
// window again after its first picture, when every glyph is known.
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>

#include "platform/graphics/graphics.h"
#include "platform/rtl/codepage.h"
#include "platform/ui/display/display.h"
#include "report/Gldp41.h"

namespace {

using Clock = std::chrono::steady_clock;

void Compare(benchmark::State& state, bool warm) {
  SetSystemCodePage(936);
  double loadSeconds = 0, paintSeconds = 0;
  for (auto _ : state) {
    const auto t0 = Clock::now();
    std::unique_ptr<TfrmGldp41> f(NewForm<TfrmGldp41>(nullptr));
    const auto t1 = Clock::now();
    TBitmap picture;
    if (warm) KvFormClientPicture(*f, picture);
    const auto t2 = Clock::now();
    KvFormClientPicture(*f, picture);
    const auto t3 = Clock::now();
    benchmark::DoNotOptimize(picture.Pixel(1, 1));
    loadSeconds += std::chrono::duration<double>(t1 - t0).count();
    paintSeconds += std::chrono::duration<double>(t3 - t2).count();
  }
  const double n = static_cast<double>(state.iterations());
  state.counters["load_us"] = loadSeconds / n * 1e6;
  state.counters["paint_us"] = paintSeconds / n * 1e6;
  state.counters["paint/load"] = loadSeconds > 0 ? paintSeconds / loadSeconds : 0;
}

void BM_PaintReportWindow(benchmark::State& state) { Compare(state, false); }
void BM_PaintReportWindowAgain(benchmark::State& state) { Compare(state, true); }

}  // namespace

BENCHMARK(BM_PaintReportWindow)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PaintReportWindowAgain)->Unit(benchmark::kMicrosecond);
BENCHMARK_MAIN();
