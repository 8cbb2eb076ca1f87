// The host's road to the report window, for the benchmarks that measure the window's start
// as a host starts it: the built library loaded with LoadLibrary (its start-up registers the
// controller and the report form's class), a controller from its GetController with the
// host's system object and an event handler, Initialize with the start parameters (the form,
// its start with the application server, the rights, the presets), SetFormVisible(true) and
// the messages that showing posts processed; then the controller freed with the messages
// that posts (the window's teardown).
#pragma once

#include <chrono>
#include <memory>

#include "framework/DLLBaseCtrller.h"
#include "peers/sysobj/SysObject.h"
#include "platform/classes/object.h"
#include "platform/os/dynlib.h"
#include "platform/ui/controls.h"
#include "platform/ui/forms.h"

namespace {

class KvHostRoad : public TObject {
 public:
  explicit KvHostRoad(const char* module) : FLibrary(LoadLibrary(module)) {
    if (FLibrary) FGetController = reinterpret_cast<TGetControllerProc>(GetProcAddress(FLibrary, "GetController"));
    FSystem = kvsys::KvSysObject::Create();
  }
  ~KvHostRoad() override {
    FSystem = Unassigned;
    if (FLibrary) FreeLibrary(FLibrary);
  }
  bool Loaded() const { return FGetController != nullptr; }
  // The report form's class (the library registers it under no name), learnt from the
  // window the first road showed.
  TClass FormClass() const { return FFormClass; }

  // The road once, its teardown included; Seconds, when given, receives its time. True when
  // the window started (Initialize answered 0) and was shown.
  bool Run(double* seconds) {
    using Clock = std::chrono::steady_clock;
    const auto start = Clock::now();
    std::unique_ptr<TDLLBaseController> c(FGetController());
    c->SystemObject = FSystem;
    c->OnHostEvent = TControllerEvent(this, &KvHostRoad::Event);
    const Integer started = c->Initialize(VarArrayOf({"U01", "C01", "DB01", 0, ""}));
    c->SetFormVisible(true);
    Application->ProcessMessages();
    const bool shown = c->GetFormVisible();
    if (!FFormClass)
      if (TWinControl* form = FindControl(c->GetFormHandle())) FFormClass = form->ClassType();
    c.reset();
    Application->ProcessMessages();
    if (seconds) *seconds += std::chrono::duration<double>(Clock::now() - start).count();
    return started == 0 && shown;
  }

  // The baseline: the report form created from its stored descriptions (its class chain) and
  // freed; Seconds receives its time.
  void Load(double* seconds) const {
    using Clock = std::chrono::steady_clock;
    const auto start = Clock::now();
    delete CreateFormOfClass(FFormClass, nullptr);
    *seconds += std::chrono::duration<double>(Clock::now() - start).count();
  }

 private:
  // What the host hears; the road is timed with the events delivered.
  void Event(Integer code, TObject*) { FEvents += code; }

  HMODULE FLibrary = nullptr;
  TGetControllerProc FGetController = nullptr;
  Variant FSystem;
  TClass FFormClass = nullptr;
  Integer FEvents = 0;
};

// The road against the baseline, in turns of order; the counter Name is the road's time over
// the baseline's over the whole run.
void KvCompareHostRoad(benchmark::State& state, const char* module, const char* name) {
  KvHostRoad road(module);
  if (!road.Loaded()) {
    state.SkipWithError("the library does not load");
    return;
  }
  if (!road.Run(nullptr) || !road.FormClass()) {
    state.SkipWithError("the report window did not start and show");
    return;
  }
  double roadSeconds = 0, loadSeconds = 0;
  bool roadFirst = true;
  for (auto _ : state) {
    if (!roadFirst) road.Load(&loadSeconds);
    if (!road.Run(&roadSeconds)) state.SkipWithError("the report window did not start and show");
    if (roadFirst) road.Load(&loadSeconds);
    roadFirst = !roadFirst;
  }
  state.counters[name] = loadSeconds > 0 ? roadSeconds / loadSeconds : 0;
}

}  // namespace
