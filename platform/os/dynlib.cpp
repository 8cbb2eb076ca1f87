#include "platform/os/dynlib.h"

#include <dirent.h>
#include <dlfcn.h>
#include <link.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <map>
#include <mutex>

#include "platform/os/config.h"
#include "platform/os/osutil.h"
#include "platform/os/paths.h"

namespace {

std::mutex gLibMutex;
// Loaded handles and the native file each came from.
std::map<void*, std::pair<std::string, int>> gLoaded;

std::string ExecutablePath() {
  std::string buf(4096, '\0');
  const ssize_t n = readlink("/proc/self/exe", buf.data(), buf.size() - 1);
  if (n <= 0) return {};
  buf.resize(static_cast<std::size_t>(n));
  return buf;
}

std::string Dirname(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

// The entry of Folder named Name, matched exactly first, then ignoring case.
std::string FindInFolder(const std::string& folder, const std::string& name) {
  if (folder.empty()) return {};
  const std::string exact = folder + "/" + name;
  struct stat st;
  if (stat(exact.c_str(), &st) == 0 && S_ISREG(st.st_mode)) return exact;
  std::string found;
  if (DIR* d = opendir(folder.c_str())) {
    while (dirent* e = readdir(d)) {
      if (kvos::SameTextAscii(e->d_name, name)) {
        const std::string candidate = folder + "/" + e->d_name;
        if (stat(candidate.c_str(), &st) == 0 && S_ISREG(st.st_mode)) {
          found = candidate;
          break;
        }
      }
    }
    closedir(d);
  }
  return found;
}

std::string RealPath(const std::string& path) {
  char* r = realpath(path.c_str(), nullptr);
  if (!r) return path;
  std::string out = r;
  std::free(r);
  return out;
}

// The native file of a link map entry ("" is the executable).
std::string LinkMapFile(const link_map* map) {
  if (!map || !map->l_name || !*map->l_name) return ExecutablePath();
  return RealPath(map->l_name);
}

}  // namespace

HMODULE LoadLibrary(const AnsiString& fileName) {
  const AnsiString name(kvos::TrimView(fileName));
  if (name.empty()) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  std::string native;
  if (name.find_first_of("\\/:") != AnsiString::npos) {
    native = ResolveNativePath(name);
  } else {
    const std::string wanted = kvos::AnsiToNative(name);
    native = FindInFolder(Dirname(ExecutablePath()), wanted);
    if (native.empty()) {
      const auto cfg = CurrentPlatformConfig();
      for (const auto& folder : cfg->LibraryFolders) {
        const std::string nativeFolder = !folder.empty() && folder[0] == '/' ? folder : WindowsToNativePath(folder);
        native = FindInFolder(nativeFolder, wanted);
        if (!native.empty()) break;
      }
    }
  }
  struct stat st;
  if (native.empty() || stat(native.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) {
    SetLastError(ERROR_MOD_NOT_FOUND);
    return nullptr;
  }
  void* handle = dlopen(native.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (!handle) {
    SetLastError(ERROR_BAD_FORMAT);
    return nullptr;
  }
  std::lock_guard lock(gLibMutex);
  auto& entry = gLoaded[handle];
  if (entry.second == 0) entry.first = RealPath(native);
  ++entry.second;
  SetLastError(ERROR_SUCCESS);
  return handle;
}

FARPROC GetProcAddress(HMODULE module, const char* procName) {
  if (!module || !procName) {
    SetLastError(ERROR_INVALID_HANDLE);
    return nullptr;
  }
  dlerror();
  void* p = dlsym(module, procName);
  if (!p) SetLastError(ERROR_PROC_NOT_FOUND);
  return p;
}

bool FreeLibrary(HMODULE module) {
  if (!module) {
    SetLastError(ERROR_INVALID_HANDLE);
    return false;
  }
  {
    std::lock_guard lock(gLibMutex);
    const auto it = gLoaded.find(module);
    if (it == gLoaded.end()) {
      SetLastError(ERROR_INVALID_HANDLE);
      return false;
    }
    if (--it->second.second == 0) gLoaded.erase(it);
  }
  return dlclose(module) == 0;
}

AnsiString GetModuleFileName(HMODULE module) {
  std::string native;
  if (!module) {
    native = ExecutablePath();
  } else {
    {
      std::lock_guard lock(gLibMutex);
      const auto it = gLoaded.find(module);
      if (it != gLoaded.end()) native = it->second.first;
    }
    if (native.empty()) {
      link_map* map = nullptr;
      if (dlinfo(module, RTLD_DI_LINKMAP, &map) == 0 && map) native = LinkMapFile(map);
    }
  }
  if (native.empty()) {
    SetLastError(ERROR_INVALID_HANDLE);
    return {};
  }
  return NativeToWindowsPath(native);
}

DWORD GetModuleFileName(HMODULE module, char* buffer, DWORD size) {
  const AnsiString name = GetModuleFileName(module);
  if (name.empty() || !buffer || size == 0) return 0;
  if (name.size() + 1 > size) {
    std::memcpy(buffer, name.data(), size - 1);
    buffer[size - 1] = '\0';
    SetLastError(ERROR_INSUFFICIENT_BUFFER);
    return size;
  }
  std::memcpy(buffer, name.c_str(), name.size() + 1);
  return static_cast<DWORD>(name.size());
}

AnsiString GetModuleFileNameOfAddress(const void* address) {
  Dl_info info{};
  link_map* map = nullptr;
  if (!address || dladdr1(address, &info, reinterpret_cast<void**>(&map), RTLD_DL_LINKMAP) == 0) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return {};
  }
  return NativeToWindowsPath(LinkMapFile(map));
}

HMODULE GetModuleHandleOfAddress(const void* address) {
  Dl_info info{};
  link_map* map = nullptr;
  if (!address || dladdr1(address, &info, reinterpret_cast<void**>(&map), RTLD_DL_LINKMAP) == 0 || !map)
    return nullptr;
  void* handle = dlopen(map->l_name && *map->l_name ? map->l_name : nullptr, RTLD_NOW | RTLD_NOLOAD);
  if (handle) dlclose(handle);  // not counted: the caller did not load it
  return handle;
}
