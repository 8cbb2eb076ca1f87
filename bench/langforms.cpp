// The report window against loading its stored descriptions, in the same run:
// - the host's road (HostRoad.h), from GetController to the window shown and freed again,
//   through the built library as a host loads it (this program holds its own copies of the
//   module's classes beside the library's), the application server created in process
//   through its ProgID as the client profile names it, and the language files installed,
//   against creating the library's report form from the stored descriptions of its class
//   chain and freeing it (goal: at most 1.5 times);
// - applying the language files of its class chain (one file per class, the demo
//   installation's CHS files), and converting the whole window from GB2312 to BIG5 (mode 2,
//   through the real Kvlanguage.dll), each against creating the window.
// Each iteration times both sides one after the other; the counters are their ratios.
#include <benchmark/benchmark.h>
#include <stdlib.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "bench/AgedInstall.h"
#include "bench/HostRoad.h"
#include "controls/KVForm.h"
#include "peers/sysobj/SysObject.h"
#include "platform/os/config.h"
#include "platform/os/registry.h"
#include "platform/rtl/codepage.h"
#include "report/Gldp41.h"
#include "support/CodeConverter.h"
#include "support/LanguageController.h"

namespace {

namespace fs = std::filesystem;

// An installation with the demo's language files and the profile's code pages.
class BenchInstall {
 public:
  BenchInstall(int systemCodePage, const char* uiCodePage) {
    std::string tmpl = (fs::temp_directory_path() / "kvbench-XXXXXX").string();
    FRoot = mkdtemp(tmpl.data());
    fs::create_directories(FRoot + "/c/Suite");
    fs::copy(std::string(KV_BENCH_SOURCE_DIR) + "/demo/MultiLanguage", FRoot + "/c/Suite/MultiLanguage",
             fs::copy_options::recursive);
    // The client profile names the application server on this machine, made in process.
    std::ofstream(FRoot + "/c/Suite/TrevaloC.ini") << "[CodePage]\r\nUICodePage=" << uiCodePage
                                                   << "\r\nDBCodePage=936\r\n[Server Information]\r\n"
                                                      "ComputerName=127.0.0.1\r\nServerPort=211\r\n";
    const std::string registry = FRoot + "/registry.txt";
    setenv("KV_REGISTRY", registry.c_str(), 1);
    setenv("KV_APPSERVER_DB", (FRoot + "/appserver.db").c_str(), 1);
    RegistryStore store;
    store.SetString(HKEY_LOCAL_MACHINE, "Software\\KVT\\Trevalo", "ClientPath", "C:\\Suite\\");
    store.SetString(HKEY_CLASSES_ROOT, "TalvikS.dmTalvik\\InprocServer32", "", std::string(KV_BENCH_LIBRARY_DIR) + "/TalvikS.dll");
    store.SetString(HKEY_CLASSES_ROOT, "TalvikS.dmTalvik\\InprocServer32", "Entry", "KvCreateTalvikServer");
    store.Save(registry);
    KvAgeInstallation(FRoot + "/c");
    KvAgeInstallation(registry);
    PlatformConfig config;
    config.Drives['C'] = FRoot + "/c";
    config.LibraryFolders = {KV_BENCH_LIBRARY_DIR};
    config.CodePage = systemCodePage;
    SetPlatformConfig(config);
  }
  ~BenchInstall() {
    std::error_code ec;
    fs::remove_all(FRoot, ec);
  }

 private:
  std::string FRoot;
};

using Clock = std::chrono::steady_clock;

template <class Step>
void Compare(benchmark::State& state, Step step) {
  double loadSeconds = 0, stepSeconds = 0;
  for (auto _ : state) {
    const auto t0 = Clock::now();
    std::unique_ptr<TfrmGldp41> f(NewForm<TfrmGldp41>(nullptr));
    const auto t1 = Clock::now();
    step(*f);
    const auto t2 = Clock::now();
    loadSeconds += std::chrono::duration<double>(t1 - t0).count();
    stepSeconds += std::chrono::duration<double>(t2 - t1).count();
  }
  state.counters["step/load"] = loadSeconds > 0 ? stepSeconds / loadSeconds : 0;
}

void BM_ApplyLanguageFiles(benchmark::State& state) {
  BenchInstall install(936, "936");
  Compare(state, [&](TfrmGldp41& f) {
    f.LoadFormLanguage(true);
    if (f.LangController()->AppliedFiles()->Count() == 0) state.SkipWithError("no language file was applied");
  });
}

void BM_ConvertFormMode2(benchmark::State& state) {
  BenchInstall install(936, "950");
  Compare(state, [&](TfrmGldp41& f) {
    if (f.GetUIConvertMode() != 2) state.SkipWithError("the window is not in mode 2");
    f.KvConverter()->ConvertForm(&f);
  });
}

void BM_GetControllerToShown(benchmark::State& state) {
  BenchInstall install(936, "936");
  KvCompareHostRoad(state, KV_BENCH_MODULE, "shown/load");
}

}  // namespace

BENCHMARK(BM_GetControllerToShown)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ApplyLanguageFiles)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ConvertFormMode2)->Unit(benchmark::kMicrosecond);
BENCHMARK_MAIN();
