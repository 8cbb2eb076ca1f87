#include "platform/os/dynlib.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "os/TempInstall.h"
#include "platform/classes/resources.h"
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

TEST_F(DynLib, OneHandleForTheLibraryWhateverAsksForIt) {
  HMODULE h = LoadLibrary("Kvlanguage.dll");
  ASSERT_NE(h, nullptr);
  FARPROC cosine = GetProcAddress(h, "cos");
  ASSERT_NE(cosine, nullptr);
  EXPECT_EQ(GetModuleHandleOfAddress(reinterpret_cast<const void*>(cosine)), h);
  EXPECT_EQ(KvModuleOfAddress(reinterpret_cast<const void*>(cosine)), h);
  EXPECT_EQ(GetModuleHandle("KVLANGUAGE.DLL"), h);
  EXPECT_EQ(GetModuleHandle((NativeToWindowsPath(Inst.Root) + "\\lib\\Kvlanguage.dll").c_str()), h);
  // The program itself: a null name, and the module of its own code.
  static int marker = 0;
  EXPECT_EQ(GetModuleHandle(nullptr), GetModuleHandleOfAddress(&marker));
  EXPECT_EQ(GetModuleHandle(nullptr), KvModuleOfProgram());
  EXPECT_EQ(GetModuleFileName(GetModuleHandle(nullptr)), GetModuleFileName(nullptr));
  // A module the program links, found by name, answers its exports without a LoadLibrary.
  HMODULE linked = GetModuleHandle("libm.so.6");
  ASSERT_NE(linked, nullptr);
  EXPECT_NE(linked, h);
  EXPECT_NE(GetProcAddress(linked, "cos"), nullptr);
  EXPECT_TRUE(FreeLibrary(h));
  EXPECT_EQ(GetModuleHandle("Kvlanguage.dll"), nullptr);
  EXPECT_EQ(GetLastError(), ERROR_MOD_NOT_FOUND);
  // A handle that is no module.
  EXPECT_EQ(GetModuleFileName(reinterpret_cast<HMODULE>(&marker)), "");
  EXPECT_EQ(GetProcAddress(reinterpret_cast<HMODULE>(&marker), "cos"), nullptr);
}

// A library file that is cut short or damaged fails to load as on Windows, with a nil handle
// and ERROR_BAD_FORMAT, instead of bringing the program down inside the system loader.
TEST_F(DynLib, ATruncatedOrDamagedLibraryFailsToLoad) {
  std::ifstream in(Lib, std::ios::binary);
  const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  ASSERT_GT(bytes.size(), 4096u);
  struct Case {
    const char* What;
    std::string Bytes;
  };
  std::string otherMachine = bytes;
  otherMachine[18] = static_cast<char>(otherMachine[18] ^ 0x7F);  // e_machine
  std::string otherClass = bytes;
  otherClass[4] = otherClass[4] == 2 ? 1 : 2;  // EI_CLASS
  std::string program = bytes;
  program[16] = 2;  // e_type: an executable, not a shared object
  const Case cases[] = {
      {"the ELF magic alone", bytes.substr(0, 4)},
      {"the ELF header alone", bytes.substr(0, 64)},
      {"half of the file", bytes.substr(0, bytes.size() / 2)},
      {"all but the last byte", bytes.substr(0, bytes.size() - 1)},
      {"another machine", otherMachine},
      {"another class", otherClass},
      {"not a shared object", program},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.What);
    Inst.Write("lib/PwResD5.dll", c.Bytes);
    SetLastError(ERROR_SUCCESS);
    EXPECT_EQ(LoadLibrary("PwResD5.dll"), nullptr);
    EXPECT_EQ(GetLastError(), ERROR_BAD_FORMAT);
  }
  // The whole file loads.
  Inst.Write("lib/PwResD5.dll", bytes);
  HMODULE h = LoadLibrary("PwResD5.dll");
  ASSERT_NE(h, nullptr);
  EXPECT_TRUE(FreeLibrary(h));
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
