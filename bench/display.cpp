// Painting and presenting the report window against loading it from its stored descriptions,
// in the same run:
// - BM_PaintReportWindow: the window's first paint in a process (nothing painted before: no
//   glyph drawn, no picture buffer made), each iteration in a process of its own made for it,
//   where the window's class chain was loaded once before; the load and the first paint are
//   timed there. Counter paint/load;
// - BM_PaintReportWindowAgain: the window painted again after its first picture, in this
//   process (glyphs known, buffers at hand). Counter paint/load;
// - BM_PresentUnchanged: the window shown on an X display (the DISPLAY in force, else an Xvfb
//   of the benchmark's own), presented with nothing changed since its last picture, against
//   painting its whole picture. Counter present/paint (goal: at most 0.1); the counter
//   changed/paint is a present after the window was invalidated.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <memory>
#include <string>

#include "common/KvXvfb.h"
#include "platform/graphics/graphics.h"
#include "platform/rtl/codepage.h"
#include "platform/ui/display/display.h"
#include "report/Gldp41.h"

namespace {

using Clock = std::chrono::steady_clock;

double Since(Clock::time_point t) { return std::chrono::duration<double>(Clock::now() - t).count(); }

// The load and the first paint of the window, in a child process made for them.
bool FirstPaintInAProcess(double& loadSeconds, double& paintSeconds) {
  int fds[2];
  if (pipe(fds) != 0) return false;
  const pid_t child = fork();
  if (child == 0) {
    close(fds[0]);
    SetSystemCodePage(936);
    delete NewForm<TfrmGldp41>(nullptr);  // the class chain loaded once, as a host has it
    const auto t0 = Clock::now();
    std::unique_ptr<TfrmGldp41> f(NewForm<TfrmGldp41>(nullptr));
    const double load = Since(t0);
    const auto t1 = Clock::now();
    TBitmap picture;
    KvFormClientPicture(*f, picture);
    const double both[2] = {load, Since(t1)};
    const bool ok = write(fds[1], both, sizeof both) == static_cast<ssize_t>(sizeof both);
    _exit(ok ? 0 : 1);
  }
  close(fds[1]);
  double both[2] = {0, 0};
  const bool read_ = child > 0 && read(fds[0], both, sizeof both) == static_cast<ssize_t>(sizeof both);
  close(fds[0]);
  int status = 0;
  if (child > 0) waitpid(child, &status, 0);
  loadSeconds += both[0];
  paintSeconds += both[1];
  return read_ && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

void BM_PaintReportWindow(benchmark::State& state) {
  double loadSeconds = 0, paintSeconds = 0;
  for (auto _ : state)
    if (!FirstPaintInAProcess(loadSeconds, paintSeconds)) state.SkipWithError("the child process failed");
  const double n = static_cast<double>(state.iterations());
  state.counters["load_us"] = loadSeconds / n * 1e6;
  state.counters["paint_us"] = paintSeconds / n * 1e6;
  state.counters["paint/load"] = loadSeconds > 0 ? paintSeconds / loadSeconds : 0;
}

void BM_PaintReportWindowAgain(benchmark::State& state) {
  SetSystemCodePage(936);
  double loadSeconds = 0, paintSeconds = 0;
  for (auto _ : state) {
    const auto t0 = Clock::now();
    std::unique_ptr<TfrmGldp41> f(NewForm<TfrmGldp41>(nullptr));
    loadSeconds += Since(t0);
    TBitmap picture;
    KvFormClientPicture(*f, picture);
    const auto t1 = Clock::now();
    KvFormClientPicture(*f, picture);
    paintSeconds += Since(t1);
    benchmark::DoNotOptimize(picture.Pixel(1, 1));
  }
  const double n = static_cast<double>(state.iterations());
  state.counters["load_us"] = loadSeconds / n * 1e6;
  state.counters["paint_us"] = paintSeconds / n * 1e6;
  state.counters["paint/load"] = loadSeconds > 0 ? paintSeconds / loadSeconds : 0;
}

void BM_PresentUnchanged(benchmark::State& state) {
  SetSystemCodePage(936);
  std::unique_ptr<KvXvfb> own;
  std::string name;
  if (!getenv("DISPLAY")) {
    own = std::make_unique<KvXvfb>();
    if (own->Start()) name = own->Name();
    if (name.empty()) {
      state.SkipWithError("no X display and no Xvfb");
      return;
    }
  }
  try {
    SetDisplay(OpenDisplay("x11", name));
  } catch (const Exception& e) {
    state.SkipWithError(e.Message().c_str());
    return;
  }
  {
    std::unique_ptr<TfrmGldp41> f(NewForm<TfrmGldp41>(nullptr));
    f->Show();
    KvDisplay* display = CurrentDisplay();
    for (int i = 0; i < 20; ++i) display->Wait(10);  // mapped, exposed and painted
    double paintSeconds = 0, presentSeconds = 0, changedSeconds = 0;
    TBitmap picture;
    for (auto _ : state) {
      const auto t0 = Clock::now();
      KvFormClientPicture(*f, picture);
      paintSeconds += Since(t0);
      const auto t1 = Clock::now();
      display->Present();
      presentSeconds += Since(t1);
      f->Invalidate();
      const auto t2 = Clock::now();
      display->Present();
      changedSeconds += Since(t2);
    }
    state.counters["present/paint"] = paintSeconds > 0 ? presentSeconds / paintSeconds : 0;
    state.counters["changed/paint"] = paintSeconds > 0 ? changedSeconds / paintSeconds : 0;
    f->Hide();
  }
  SetDisplay(nullptr);
}

}  // namespace

BENCHMARK(BM_PaintReportWindow)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PaintReportWindowAgain)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PresentUnchanged)->Unit(benchmark::kMicrosecond);
BENCHMARK_MAIN();
