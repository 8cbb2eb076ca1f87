// End to end: the built library GLDP41C.Dll of one build (KV_MODULE_DIR) loaded into this
// program as the host loads it: its start-up and shutdown, and what its module handle finds.
#include <gtest/gtest.h>
#include <malloc.h>

#include <cstdlib>
#include <iostream>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "framework/DLLBaseCtrller.h"
#include "platform/classes/resources.h"
#include "platform/classes/typinfo.h"
#include "platform/os/dynlib.h"
#include "platform/os/paths.h"

#if defined(__SANITIZE_ADDRESS__)
// The sanitizer's allocator's count of the bytes handed out and not yet freed.
extern "C" std::size_t __sanitizer_get_current_allocated_bytes();
#endif

namespace fs = std::filesystem;

namespace {

fs::path ModuleDir() {
  const char* dir = std::getenv("KV_MODULE_DIR");
  return dir && *dir ? fs::path(dir) : fs::path();
}

// The build of the library under test, by the name of its folder (out/90, out/70).
std::string ModuleBuild() { return ModuleDir().filename().string(); }

AnsiString WindowsPathOf(const fs::path& p) { return NativeToWindowsPath(p.string()); }

class Library : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_FALSE(ModuleDir().empty()) << "KV_MODULE_DIR names no build folder";
    char pattern[] = "/tmp/kv-library-e2e-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    Dir = pattern;
    Trace = Dir / "startup.txt";
    setenv("KV_STARTUP_TRACE", Trace.c_str(), 1);
  }
  void TearDown() override {
    unsetenv("KV_STARTUP_TRACE");
    fs::remove_all(Dir);
  }
  // The start-up trace so far, and emptied.
  std::string TakeTrace() {
    std::ifstream in(Trace);
    std::stringstream s;
    s << in.rdbuf();
    fs::remove(Trace);
    return s.str();
  }
  fs::path Dir;
  fs::path Trace;
};

// What the registries hold of the module.
struct Registries {
  bool FieldClasses = false;    // the field classes are known by name
  bool Forms = false;           // the report form's description is found
  bool operator==(const Registries&) const = default;
};

Registries Now() {
  return {GetClass("TStringField") != nullptr,
          KvFindResourceInAnyModule("TFRMGLDP41", RT_RCDATA) != nullptr};
}

// The loaded library used as the host uses it: a controller from its export, handed out
// with no form and deleted; then the library unloaded.
void UseAControllerAndUnload(HMODULE h) {
  auto get = reinterpret_cast<TGetControllerProc>(GetProcAddress(h, "GetController"));
  ASSERT_NE(get, nullptr);
  TDLLBaseController* c = get();
  ASSERT_NE(c, nullptr);
  EXPECT_TRUE(c->IsFormClosed());
  delete c;
  EXPECT_TRUE(FreeLibrary(h));
}

TEST_F(Library, EachUnitStartsOnceAtLoadAndStopsOnceAtUnloadInOrder) {
  const Registries before = Now();
  EXPECT_EQ(before, Registries{});
  const std::string started = ModuleBuild() == "70"
                                  ? "initialization DLLRPCtrller\ninitialization GridUtils\nmain GLDP41C\n"
                                  : "initialization DLLRPCtrller\ninitialization DBFieldClasses\n"
                                    "initialization GridUtils\nmain GLDP41C\n";
  const std::string stopped = ModuleBuild() == "70"
                                  ? "finalization GridUtils\nfinalization DLLRPCtrller\n"
                                  : "finalization GridUtils\nfinalization DBFieldClasses\nfinalization DLLRPCtrller\n";
  const Registries loaded{ModuleBuild() != "70", true};
  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE(round);
    HMODULE h = LoadLibrary(WindowsPathOf(ModuleDir() / "GLDP41C.Dll"));
    ASSERT_NE(h, nullptr);
    EXPECT_EQ(TakeTrace(), started);
    EXPECT_EQ(Now(), loaded);
    // The controller class is registered: the export hands out a controller.
    UseAControllerAndUnload(h);
    if (HasFatalFailure()) return;
    EXPECT_EQ(TakeTrace(), stopped);
    EXPECT_EQ(Now(), before);
  }
}

// The bytes the program's heap holds now, and how much twenty loads may add: what the C
// library keeps for itself. With glibc's own count (mallinfo2) that is its caches' chunks, a
// few hundred bytes a load of a large library, with no block left behind (valgrind counts
// the same reachable blocks after 1 and after 11 loads). The sanitizer's allocator counts
// exactly, but under its run-time glibc does not reuse the exit-handler blocks a library's
// static objects take (about 5.6 KB a load here, all of the growth its memory profile
// shows). Each load used to leave some 6.7 KB of type records besides.
#if defined(__SANITIZE_ADDRESS__)
std::size_t HeapInUse() { return __sanitizer_get_current_allocated_bytes(); }
constexpr long long kHeapSlack = 20 * 8 * 1024;
#else
std::size_t HeapInUse() { return mallinfo2().uordblks; }
constexpr long long kHeapSlack = 20 * 1024;
#endif

// One load of the library as the host uses it: a controller handed out and deleted, the
// library unloaded.
void LoadUseAndUnload() {
  HMODULE h = LoadLibrary(WindowsPathOf(ModuleDir() / "GLDP41C.Dll"));
  ASSERT_NE(h, nullptr);
  UseAControllerAndUnload(h);
}

// The type records the library's code makes (its enumerations, classes, sets, events and
// methods) point into the library: they leave the platform's registry with it, and twenty
// loads and unloads leave the registry as it was and the heap as it was but for what the C
// library keeps (each load used to leave some 30 records behind).
TEST_F(Library, LoadingAndUnloadingLeavesTheTypeRegistryAndTheHeapAsTheyWere) {
  // The first load sets up what the platform keeps for the whole process.
  LoadUseAndUnload();
  TakeTrace();
  const KvTypeRegistrySize registryBefore = KvTypeRegistryNow();
  const std::size_t heapBefore = HeapInUse();

  for (int round = 0; round < 20; ++round) {
    LoadUseAndUnload();
    TakeTrace();
  }
  const KvTypeRegistrySize registryAfter = KvTypeRegistryNow();
  const std::size_t heapAfter = HeapInUse();
  std::cout << "type registry before 20 cycles: " << registryBefore.Types << " type records, "
            << registryBefore.Methods << " method records; after: " << registryAfter.Types << " type records, "
            << registryAfter.Methods << " method records\n"
            << "heap in use before 20 cycles: " << heapBefore << " bytes; after: " << heapAfter << " bytes ("
            << static_cast<long long>(heapAfter) - static_cast<long long>(heapBefore) << ")\n";
  EXPECT_EQ(registryAfter, registryBefore);
  EXPECT_LE(static_cast<long long>(heapAfter) - static_cast<long long>(heapBefore), kHeapSlack);
}

TEST_F(Library, ItsHandleFindsItsOwnFormDescriptionsAndNoOtherLibrarys) {
  HMODULE h = LoadLibrary(WindowsPathOf(ModuleDir() / "GLDP41C.Dll"));
  ASSERT_NE(h, nullptr);
  // A library of the same framework, with its own copy of the base form's description and
  // without the report form.
  HMODULE other = LoadLibrary(WindowsPathOf(ModuleDir().parent_path() / "e2e" / "NOCTRLC.Dll"));
  ASSERT_NE(other, nullptr);
  ASSERT_NE(other, h);

  // One handle meaning: the name, the address of an export and the file name agree.
  EXPECT_EQ(GetModuleHandle("gldp41c.dll"), h);
  FARPROC entry = GetProcAddress(h, "GetController");
  ASSERT_NE(entry, nullptr);
  EXPECT_EQ(GetModuleHandleOfAddress(reinterpret_cast<const void*>(entry)), h);
  EXPECT_EQ(GetModuleFileName(h), WindowsPathOf(fs::canonical(ModuleDir() / "GLDP41C.Dll")));

  for (const char* name : {"TFRMGLDP41", "TFRMBASERPT", "TFRMBASEOPT", "TFRMBASEGENE", "TKVFORM"}) {
    SCOPED_TRACE(name);
    HRSRC res = FindResource(h, name, RT_RCDATA);
    ASSERT_NE(res, nullptr);
    EXPECT_GT(SizeofResource(h, res), 0u);
    // The description found lies in the library itself.
    EXPECT_EQ(GetModuleHandleOfAddress(LockResource(LoadResource(h, res))), h);
  }
  EXPECT_EQ(FindResource(other, "TFRMGLDP41", RT_RCDATA), nullptr);
  HRSRC otherBase = FindResource(other, "TFRMBASEGENE", RT_RCDATA);
  ASSERT_NE(otherBase, nullptr);
  EXPECT_EQ(GetModuleHandleOfAddress(LockResource(LoadResource(other, otherBase))), other);
  EXPECT_NE(otherBase, FindResource(h, "TFRMBASEGENE", RT_RCDATA));
  // The program itself holds no form of the module.
  EXPECT_EQ(FindResource(nullptr, "TFRMGLDP41", RT_RCDATA), nullptr);

  EXPECT_TRUE(FreeLibrary(other));
  EXPECT_TRUE(FreeLibrary(h));
  EXPECT_EQ(GetModuleHandle("GLDP41C.Dll"), nullptr);
  EXPECT_EQ(FindResource(h, "TFRMGLDP41", RT_RCDATA), nullptr);
}

}  // namespace
