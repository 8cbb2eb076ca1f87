// A machine for application server tests: a temporary installation (platform configuration,
// registry store with the suite's installation key and the server's ProgID, client profile)
// and, when a test asks for one, a kvappserver daemon on a free loopback port, stopped when
// the test bed goes. The installation has its application server key (kvappserver
// --make-key), which the daemon and the platform configuration name.
#pragma once

#include <signal.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/os/config.h"

class KvAppTestbed {
 public:
  // serverAddress: the ComputerName of the client profile ("" leaves the profile out).
  explicit KvAppTestbed(const std::string& serverAddress = "127.0.0.1", int port = 211)
      : FSaved(*CurrentPlatformConfig()) {
    std::string tmpl = (std::filesystem::temp_directory_path() / "kvapp-XXXXXX").string();
    Root = mkdtemp(tmpl.data());
    Db = Root + "/appserver.db";
    std::filesystem::create_directories(Root + "/c/Trevalo/Client");
    Save("KV_REGISTRY", FSavedRegistry, FHadRegistry);
    Save("KV_APPSERVER_DB", FSavedDb, FHadDb);
    setenv("KV_REGISTRY", (Root + "/registry.txt").c_str(), 1);
    setenv("KV_APPSERVER_DB", Db.c_str(), 1);
    Config.Drives['C'] = Root + "/c";
    Config.TempFolder = Root;
    Config.RegistryFile = Root + "/registry.txt";
    // The installation's key, as an installer makes it.
    Key = Root + "/appserver.key";
    if (std::system(("'" + BinDir() + "/kvappserver' --make-key '" + Key + "'").c_str()) != 0) Key.clear();
    Config.AppServerKeyFile = Key;
    SetPlatformConfig(Config);
    std::ofstream(Root + "/registry.txt")
        << "[HKEY_LOCAL_MACHINE\\Software\\KVT\\Trevalo]\nClientPath = sz:C:\\Trevalo\\Client\\\n"
        << "[HKEY_CLASSES_ROOT\\TalvikS.dmTalvik\\InprocServer32]\n@ = sz:" << BinDir() << "/TalvikS.dll\n"
        << "Entry = sz:KvCreateTalvikServer\n";
    if (!serverAddress.empty()) SetServer(serverAddress, port);
  }
  ~KvAppTestbed() {
    StopDaemon();
    SetPlatformConfig(FSaved);
    Restore("KV_REGISTRY", FSavedRegistry, FHadRegistry);
    Restore("KV_APPSERVER_DB", FSavedDb, FHadDb);
    std::error_code ec;
    std::filesystem::remove_all(Root, ec);
  }
  KvAppTestbed(const KvAppTestbed&) = delete;
  KvAppTestbed& operator=(const KvAppTestbed&) = delete;

  static std::string BinDir() { return std::string(KV_TEST_BINARY_DIR) + "/out/bin"; }

  // Writes the client profile's server list.
  void SetServer(const std::string& computerName, int port) {
    std::ofstream(Root + "/c/Trevalo/Client/TrevaloC.ini")
        << "[CodePage]\nUICodePage=936\nDBCodePage=936\n[Server Information]\nComputerName=" << computerName
        << "\nServerPort=" << port << "\nSupportCallBack=0\n";
  }

  // Starts the daemon on a free port (or the given one) with the installation's key and
  // waits until it listens; extra options follow.
  int StartDaemon(int port = 0, const std::vector<std::string>& extra = {}) {
    StopDaemon();
    const std::string portFile = Root + "/port.txt";
    std::filesystem::remove(portFile);
    const std::string log = Root + "/daemon.log";
    FPid = fork();
    if (FPid == 0) {
      const std::string p = std::to_string(port);
      freopen(log.c_str(), "a", stderr);
      std::vector<std::string> args = {"kvappserver", "--db", Db, "--port", p, "--port-file", portFile,
                                       "--key-file", Key};
      args.insert(args.end(), extra.begin(), extra.end());
      std::vector<char*> argv;
      for (auto& a : args) argv.push_back(a.data());
      argv.push_back(nullptr);
      execv((BinDir() + "/kvappserver").c_str(), argv.data());
      _exit(127);
    }
    for (int i = 0; i < 500; ++i) {
      std::ifstream in(portFile);
      if (in >> Port) return Port;
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return Port = -1;
  }
  // Stops it with SIGTERM (or kills it at once); the exit status, -1 when none ran.
  int StopDaemon(bool kill = false) {
    if (FPid <= 0) return -1;
    ::kill(FPid, kill ? SIGKILL : SIGTERM);
    int status = 0;
    for (int i = 0; i < 1000; ++i) {
      if (waitpid(FPid, &status, WNOHANG) == FPid) {
        FPid = -1;
        return status;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    ::kill(FPid, SIGKILL);
    waitpid(FPid, &status, 0);
    FPid = -1;
    return -2;
  }
  bool DaemonRunning() const { return FPid > 0 && waitpid(FPid, nullptr, WNOHANG) == 0; }
  pid_t DaemonPid() const { return FPid; }
  std::string DaemonLog() const {
    std::ifstream in(Root + "/daemon.log");
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  // The output of a kvappserver command on the test bed's database.
  std::string Command(const std::string& args) const {
    const std::string cmd = "'" + BinDir() + "/kvappserver' --db '" + Db + "' " + args + " 2>&1";
    std::string out;
    if (FILE* p = popen(cmd.c_str(), "r")) {
      char buf[4096];
      std::size_t n;
      while ((n = fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, n);
      pclose(p);
    }
    return out;
  }

  std::string Root, Db, Key;
  int Port = -1;
  PlatformConfig Config;

 private:
  static void Save(const char* name, std::string& value, bool& had) {
    const char* v = getenv(name);
    had = v != nullptr;
    if (v) value = v;
  }
  static void Restore(const char* name, const std::string& value, bool had) {
    if (had) setenv(name, value.c_str(), 1);
    else unsetenv(name);
  }
  PlatformConfig FSaved;
  std::string FSavedRegistry, FSavedDb;
  bool FHadRegistry = false, FHadDb = false;
  pid_t FPid = -1;
};
