// The end-to-end tests' harness: the host shell kvhost runs a scenario against a built
// module library on a machine of its own (an empty registry and platform configuration),
// and the run's exit code and transcript are kept.
#pragma once

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace fs = std::filesystem;

namespace {

// The build folder this test was built in.
std::string BinaryDir() { return KV_TEST_BINARY_DIR; }

// The library under test: GLDP41C.Dll of the build whose folder ctest names in KV_MODULE_DIR.
std::string ModuleLibrary() {
  const char* dir = std::getenv("KV_MODULE_DIR");
  if (!dir || !*dir) {
    ADD_FAILURE() << "KV_MODULE_DIR names no build folder (out/90 or out/70)";
    return "KV_MODULE_DIR-unset/GLDP41C.Dll";
  }
  return std::string(dir) + "/GLDP41C.Dll";
}

// The build of the library under test, by the name of its folder (out/90, out/70).
inline std::string HostModuleBuild() { return fs::path(ModuleLibrary()).parent_path().filename().string(); }

// A file's bytes ("" when it cannot be read).
inline std::string Slurp(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// Runs a command line: its output, and its exit code (-1 when it did not exit).
inline std::string CommandOutput(const std::string& cmd, int* exitCode = nullptr) {
  std::string out;
  if (exitCode) *exitCode = -1;
  FILE* p = popen(cmd.c_str(), "r");
  if (!p) return out;
  char buf[4096];
  std::size_t n;
  while ((n = fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, n);
  const int status = pclose(p);
  if (exitCode) *exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return out;
}

struct HostRun {
  int exitCode = -1;
  std::string transcript;
  bool Has(const std::string& s) const { return transcript.find(s) != std::string::npos; }
  // The position of a line in the transcript (npos when absent).
  std::size_t Where(const std::string& s) const { return transcript.find(s); }
};

// A machine of its own for every test: an empty registry and platform configuration, so
// that nothing of the developer's own installation leaks in.
class HostTest : public ::testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/kvhost-e2e-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    dir_ = pattern;
    std::ofstream(dir_ / "platform.conf") << "registry = " << (dir_ / "registry.txt").string()
                                          << "\ntemp = " << dir_.string() << "\n";
    // The installation key, a client profile naming the application server on this
    // machine, and the server's ProgID: the report window connects in process at start.
    fs::create_directories(dir_ / "c/Trevalo/Client");
    std::ofstream(dir_ / "platform.conf", std::ios::app) << "drive.C = " << (dir_ / "c").string() << "\n";
    std::ofstream(dir_ / "registry.txt")
        << "[HKEY_LOCAL_MACHINE\\Software\\KVT\\Trevalo]\nClientPath = sz:C:\\Trevalo\\Client\\\n"
        << "[HKEY_CLASSES_ROOT\\TalvikS.dmTalvik\\InprocServer32]\n@ = sz:" << BinaryDir()
        << "/out/bin/TalvikS.dll\nEntry = sz:KvCreateTalvikServer\n";
    std::ofstream(dir_ / "c/Trevalo/Client/TrevaloC.ini")
        << "[Server Information]\nComputerName=127.0.0.1\nServerPort=211\n";
  }
  void TearDown() override {
    unsetenv("KV_SUITE_DB");
    fs::remove_all(dir_);
  }

  // The host's suite database, made from the demo's seed with some of its lines replaced
  // (whole lines, tab-separated); the host shell's system object opens it.
  void UseSeed(const std::vector<std::pair<std::string, std::string>>& replaced) {
    std::string seed = Slurp(fs::path(KV_TEST_SOURCE_DIR) / "demo/suite-seed.txt");
    for (const auto& [from, to] : replaced) {
      const std::size_t at = seed.find("\n" + from + "\n");
      ASSERT_NE(at, std::string::npos) << "the demo seed has no line " << from;
      seed.replace(at + 1, from.size(), to);
    }
    std::ofstream(dir_ / "seed.txt") << seed;
    fs::remove(dir_ / "suite.db");
    const std::string cmd = "'" + BinaryDir() + "/out/bin/kvsuitedb' '" + (dir_ / "seed.txt").string() + "' '" +
                            (dir_ / "suite.db").string() + "' 2>&1";
    const std::string made = CommandOutput(cmd);
    ASSERT_TRUE(fs::exists(dir_ / "suite.db")) << made;
    setenv("KV_SUITE_DB", (dir_ / "suite.db").c_str(), 1);
  }

  HostRun Run(const std::string& scenario, const std::string& library = ModuleLibrary(),
              const std::string& options = "") {
    const fs::path file = dir_ / "scenario.txt";
    std::ofstream(file) << scenario;
    const std::string cmd = "KV_PLATFORM_CONFIG='" + (dir_ / "platform.conf").string() +
                            "' KV_REGISTRY='" + (dir_ / "registry.txt").string() +
                            "' KV_APPSERVER_DB='" + (dir_ / "appserver.db").string() + "' '" +
                            BinaryDir() + "/out/bin/kvhost' " + options + " '" + library +
                            "' '" + file.string() + "' 2>&1";
    HostRun r;
    r.transcript = CommandOutput(cmd, &r.exitCode);
    return r;
  }

  // A job's request as the application server of this machine stored it, element by
  // element (kvappserver --show); the server's own words when it has no such job.
  std::string StoredJob(const std::string& job) const {
    return CommandOutput("'" + BinaryDir() + "/out/bin/kvappserver' --db '" + (dir_ / "appserver.db").string() +
                         "' --show " + job + " 2>&1");
  }

  fs::path dir_;
};

#define EXPECT_PASSES(run) \
  EXPECT_EQ((run).exitCode, 0) << (run).transcript

}  // namespace
