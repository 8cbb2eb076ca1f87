#include "platform/os/dynlib.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>

#include "os/TempInstall.h"
#include "platform/os/paths.h"

namespace {

// A real shared object to stand for a library of the suite: the C maths library, copied under
// a Windows name.
std::string MathLibrary() {
  for (const char* p : {"/lib/x86_64-linux-gnu/libm.so.6", "/usr/lib/x86_64-linux-gnu/libm.so.6",
                        "/lib/aarch64-linux-gnu/libm.so.6", "/lib64/libm.so.6", "/usr/lib/libm.so.6"})
    if (std::filesystem::exists(p)) return p;
  return {};
}

class DynLib : public ::testing::Test {
 protected:
  void SetUp() override {
    Lib = MathLibrary();
    if (Lib.empty()) GTEST_SKIP() << "no libm to load";
    std::filesystem::create_directories(Inst.Root + "/lib");
    std::filesystem::copy_file(Lib, Inst.Root + "/lib/Kvlanguage.dll");
    Inst.Config.LibraryFolders = {Inst.Root + "/none", Inst.Root + "/lib"};
    Inst.Apply();
  }
  TempInstall Inst;
  std::string Lib;
};

TEST_F(DynLib, FindsAWindowsNamedLibraryInTheConfiguredFoldersIgnoringCase) {
  HMODULE h = LoadLibrary("KVLANGUAGE.DLL");
  ASSERT_NE(h, nullptr);
  using CosFn = double (*)(double);
  auto fn = reinterpret_cast<CosFn>(GetProcAddress(h, "cos"));
  ASSERT_NE(fn, nullptr);
  EXPECT_DOUBLE_EQ(fn(0.0), 1.0);
  EXPECT_EQ(GetProcAddress(h, "GBtoBIG5"), nullptr);
  EXPECT_EQ(GetLastError(), ERROR_PROC_NOT_FOUND);
  EXPECT_EQ(GetModuleFileName(h), NativeToWindowsPath(Inst.Root + "/lib/Kvlanguage.dll"));
  // The library holding an address is the one loaded.
  EXPECT_EQ(GetModuleFileNameOfAddress(reinterpret_cast<const void*>(fn)), GetModuleFileName(h));
  char small[8];
  EXPECT_EQ(GetModuleFileName(h, small, sizeof small), 8u);
  EXPECT_EQ(std::string(small), GetModuleFileName(h).substr(0, 7));
  // The same file loads as the same handle, counted.
  HMODULE again = LoadLibrary("kvlanguage.dll");
  EXPECT_EQ(again, h);
  EXPECT_TRUE(FreeLibrary(again));
  EXPECT_EQ(GetModuleFileName(h), NativeToWindowsPath(Inst.Root + "/lib/Kvlanguage.dll"));
  EXPECT_TRUE(FreeLibrary(h));
  EXPECT_FALSE(FreeLibrary(h));
}

TEST_F(DynLib, AnAbsolutePathIsTakenAsGiven) {
  Inst.Config.Drives['L'] = Inst.Root + "/lib";
  Inst.Apply();
  HMODULE h = LoadLibrary("L:\\KvLanguage.DLL");
  ASSERT_NE(h, nullptr);
  EXPECT_EQ(GetModuleFileName(h), "L:\\Kvlanguage.dll");
  FreeLibrary(h);
}

TEST_F(DynLib, TheCurrentFolderIsNeverSearched) {
  std::filesystem::create_directories(Inst.Root + "/cwd");
  std::filesystem::copy_file(Lib, Inst.Root + "/cwd/Pelrune.dll");
  const auto saved = std::filesystem::current_path();
  std::filesystem::current_path(Inst.Root + "/cwd");
  EXPECT_EQ(LoadLibrary("Pelrune.dll"), nullptr);
  EXPECT_EQ(GetLastError(), ERROR_MOD_NOT_FOUND);
  std::filesystem::current_path(saved);
}

TEST_F(DynLib, FailuresSetTheLastError) {
  EXPECT_EQ(LoadLibrary("KVDownLoad.dll"), nullptr);
  EXPECT_EQ(GetLastError(), ERROR_MOD_NOT_FOUND);
  Inst.Write("lib/PwResD5.dll", "not an ELF file");
  EXPECT_EQ(LoadLibrary("PwResD5.dll"), nullptr);
  EXPECT_EQ(GetLastError(), ERROR_BAD_FORMAT);
  EXPECT_EQ(LoadLibrary(""), nullptr);
  EXPECT_EQ(GetProcAddress(nullptr, "cos"), nullptr);
}

TEST(ModuleFileName, TheExecutableAndTheCodeOfThisProgram) {
  const std::string exe = std::filesystem::canonical("/proc/self/exe").string();
  EXPECT_EQ(GetModuleFileName(nullptr), NativeToWindowsPath(exe));
  // These tests are linked into the program, so their code lies in the executable.
  static int marker = 0;
  EXPECT_EQ(GetModuleFileNameOfAddress(&marker), NativeToWindowsPath(exe));
  EXPECT_EQ(GetModuleFileNameOfAddress(nullptr), "");
}

}  // namespace
