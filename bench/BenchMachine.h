// The suite's machine of the benchmarks that start the report window: the installation key,
// the application server's ProgID, a client profile naming the server in process or the
// kvappserver daemon started here (KV_BENCH_DAEMON) with the installation's application
// server key, all in a temporary folder.
#pragma once

#include <signal.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include "bench/AgedInstall.h"
#include "platform/os/config.h"

namespace {

namespace fs = std::filesystem;

// A machine of the suite: the installation key, the server's ProgID, a client profile
// naming the application server in process or the daemon started here.
class BenchMachine {
 public:
  explicit BenchMachine(bool daemon) {
    std::string tmpl = (fs::temp_directory_path() / "kvbench-mainjob-XXXXXX").string();
    FRoot = mkdtemp(tmpl.data());
    fs::create_directories(FRoot + "/c/Trevalo/Client");
    setenv("KV_REGISTRY", (FRoot + "/registry.txt").c_str(), 1);
    setenv("KV_APPSERVER_DB", (FRoot + "/appserver.db").c_str(), 1);
    std::ofstream(FRoot + "/registry.txt")
        << "[HKEY_LOCAL_MACHINE\\Software\\KVT\\Trevalo]\nClientPath = sz:C:\\Trevalo\\Client\\\n"
        << "[HKEY_CLASSES_ROOT\\TalvikS.dmTalvik\\InprocServer32]\n@ = sz:" << KV_BENCH_LIBRARY_DIR
        << "/TalvikS.dll\nEntry = sz:KvCreateTalvikServer\n";
    PlatformConfig config;
    config.Drives['C'] = FRoot + "/c";
    config.TempFolder = FRoot;
    config.RegistryFile = FRoot + "/registry.txt";
    config.LibraryFolders = {KV_BENCH_LIBRARY_DIR};
    SetPlatformConfig(config);
    std::string address = "127.0.0.1", port = "211";
    if (daemon) {
      // The installation's key, with which the window proves itself to the daemon.
      const std::string portFile = FRoot + "/port", key = FRoot + "/appserver.key";
      std::system(("'" KV_BENCH_DAEMON "' --make-key '" + key + "'").c_str());
      config.AppServerKeyFile = key;
      SetPlatformConfig(config);
      FDaemon = fork();
      if (FDaemon == 0) {
        freopen("/dev/null", "w", stderr);
        execl(KV_BENCH_DAEMON, "kvappserver", "--db", (FRoot + "/appserver.db").c_str(), "--port", "0",
              "--port-file", portFile.c_str(), "--key-file", key.c_str(), static_cast<char*>(nullptr));
        _exit(127);
      }
      for (int i = 0; i < 500 && port == "211"; ++i) {
        std::ifstream in(portFile);
        std::string p;
        if (in >> p) port = p;
        else std::this_thread::sleep_for(std::chrono::milliseconds(10));
      }
      address = "localhost";
    }
    std::ofstream(FRoot + "/c/Trevalo/Client/TrevaloC.ini")
        << "[Server Information]\nComputerName=" << address << "\nServerPort=" << port << "\n";
    KvAgeInstallation(FRoot + "/c");
    KvAgeInstallation(FRoot + "/registry.txt");
  }
  ~BenchMachine() {
    if (FDaemon > 0) {
      kill(FDaemon, SIGTERM);
      waitpid(FDaemon, nullptr, 0);
    }
    std::error_code ec;
    fs::remove_all(FRoot, ec);
  }
  const std::string& Root() const { return FRoot; }

 private:
  std::string FRoot;
  pid_t FDaemon = -1;
};

}  // namespace
