// A temporary installation for tests: a folder that stands for drive C:, a registry store, a
// temporary folder and a platform configuration naming them. Everything is removed again and
// the previous configuration restored when the object goes.
#pragma once

#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "platform/os/config.h"
#include "platform/os/registry.h"

class TempInstall {
 public:
  TempInstall() : FSaved(*CurrentPlatformConfig()) {
    std::string tmpl = (std::filesystem::temp_directory_path() / "kvos-XXXXXX").string();
    Root = mkdtemp(tmpl.data());
    DriveC = Root + "/c";
    Temp = Root + "/temp";
    Registry = Root + "/registry.txt";
    std::filesystem::create_directories(DriveC);
    std::filesystem::create_directories(Temp);
    if (const char* r = getenv("KV_REGISTRY")) FSavedRegistry = r;
    setenv("KV_REGISTRY", Registry.c_str(), 1);
    Config.Drives['C'] = DriveC;
    Config.TempFolder = Temp;
    Apply();
  }
  ~TempInstall() {
    SetPlatformConfig(FSaved);
    if (FSavedRegistry.empty()) unsetenv("KV_REGISTRY");
    else setenv("KV_REGISTRY", FSavedRegistry.c_str(), 1);
    std::error_code ec;
    std::filesystem::permissions(Root, std::filesystem::perms::owner_all, ec);
    std::filesystem::remove_all(Root, ec);
  }
  TempInstall(const TempInstall&) = delete;
  TempInstall& operator=(const TempInstall&) = delete;

  // Makes Config the configuration in force.
  void Apply() { SetPlatformConfig(Config); }

  // Writes a native file below Root (folders created), bytes as given.
  std::string Write(const std::string& relative, const std::string& content) const {
    const std::filesystem::path p = std::filesystem::path(Root) / relative;
    std::filesystem::create_directories(p.parent_path());
    std::ofstream(p, std::ios::binary) << content;
    return p.string();
  }
  std::string Read(const std::string& relative) const {
    std::ifstream in(std::filesystem::path(Root) / relative, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  bool Exists(const std::string& relative) const { return std::filesystem::exists(std::filesystem::path(Root) / relative); }

  // Sets HKEY_LOCAL_MACHINE values in the registry store.
  void SetMachineString(const std::string& key, const std::string& name, const std::string& value) const {
    RegistryStore store = RegistryStore::Load(Registry);
    store.SetString(HKEY_LOCAL_MACHINE, key, name, value);
    store.Save(Registry);
  }

  std::string Root, DriveC, Temp, Registry;
  PlatformConfig Config;

 private:
  PlatformConfig FSaved;
  std::string FSavedRegistry;
};
