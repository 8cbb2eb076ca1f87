#include "platform/os/dynlib.h"

#include <dirent.h>
#include <dlfcn.h>
#include <elf.h>
#include <fcntl.h>
#include <link.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <map>
#include <vector>
#include <mutex>

#include "platform/classes/resources.h"
#include "platform/classes/typinfo.h"
#include "platform/os/config.h"
#include "platform/os/osutil.h"
#include "platform/os/paths.h"

namespace {

// A library loaded through LoadLibrary: its loader handle, its native file and how often it
// was loaded. Keyed by the module handle (its load address).
struct LoadedLibrary {
  void* Handle = nullptr;
  std::string File;
  int Count = 0;
};

std::mutex gLibMutex;
std::map<HMODULE, LoadedLibrary> gLoaded;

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

// Reads Size bytes at Offset of the file; false when the file ends before.
bool ReadAt(int fd, void* buffer, std::size_t size, std::uint64_t offset) {
  auto* p = static_cast<char*>(buffer);
  while (size > 0) {
    const ssize_t n = ::pread(fd, p, size, static_cast<off_t>(offset));
    if (n <= 0) return false;
    p += n;
    size -= static_cast<std::size_t>(n);
    offset += static_cast<std::uint64_t>(n);
  }
  return true;
}

bool Within(std::uint64_t offset, std::uint64_t size, std::uint64_t fileSize) {
  return offset <= fileSize && size <= fileSize - offset;
}

// True when the file is a whole shared object the loader of this program can map: an ELF
// header of this machine's class, byte order and machine, of a shared object, with its
// program headers, the file parts of its segments, its section headers and the file parts
// of its sections inside the file. A truncated or damaged file would make the system loader
// fault on the missing pages (SIGBUS) instead of failing.
bool IsLoadableSharedObject(const std::string& native) {
  const int fd = ::open(native.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  struct FdCloser {
    int Fd;
    ~FdCloser() { ::close(Fd); }
  } closer{fd};
  struct stat st;
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) return false;
  const auto fileSize = static_cast<std::uint64_t>(st.st_size);

  ElfW(Ehdr) header;
  if (!ReadAt(fd, &header, sizeof header, 0)) return false;
  // The running program's own header, mapped at its module handle, says what this machine is.
  const auto* self = static_cast<const ElfW(Ehdr)*>(KvModuleOfProgram());
  if (std::memcmp(header.e_ident, ELFMAG, SELFMAG) != 0) return false;
  if (!self || header.e_ident[EI_CLASS] != self->e_ident[EI_CLASS] ||
      header.e_ident[EI_DATA] != self->e_ident[EI_DATA] || header.e_machine != self->e_machine)
    return false;
  if (header.e_ident[EI_VERSION] != EV_CURRENT || header.e_type != ET_DYN) return false;

  if (header.e_phnum == 0 || header.e_phentsize != sizeof(ElfW(Phdr)) ||
      !Within(header.e_phoff, std::uint64_t{header.e_phnum} * sizeof(ElfW(Phdr)), fileSize))
    return false;
  std::vector<ElfW(Phdr)> segments(header.e_phnum);
  if (!ReadAt(fd, segments.data(), segments.size() * sizeof(ElfW(Phdr)), header.e_phoff))
    return false;
  bool loadable = false, dynamic = false;
  for (const auto& ph : segments) {
    if (!Within(ph.p_offset, ph.p_filesz, fileSize)) return false;
    loadable = loadable || ph.p_type == PT_LOAD;
    dynamic = dynamic || ph.p_type == PT_DYNAMIC;
  }
  if (!loadable || !dynamic) return false;

  if (header.e_shnum > 0) {
    if (header.e_shentsize != sizeof(ElfW(Shdr)) ||
        !Within(header.e_shoff, std::uint64_t{header.e_shnum} * sizeof(ElfW(Shdr)), fileSize))
      return false;
    std::vector<ElfW(Shdr)> sections(header.e_shnum);
    if (!ReadAt(fd, sections.data(), sections.size() * sizeof(ElfW(Shdr)), header.e_shoff))
      return false;
    for (const auto& sh : sections)
      if (sh.sh_type != SHT_NOBITS && !Within(sh.sh_offset, sh.sh_size, fileSize)) return false;
  }
  return true;
}

// The module handle of a loader handle: the load address of the library it stands for.
HMODULE ModuleOfLoaderHandle(void* handle) {
  link_map* map = nullptr;
  if (dlinfo(handle, RTLD_DI_LINKMAP, &map) != 0 || !map) return nullptr;
  return KvModuleOfAddress(map->l_ld);
}

// The link map entry of a loaded module, when module is the handle of one.
const link_map* LinkMapOfModule(HMODULE module) {
  Dl_info info{};
  link_map* map = nullptr;
  if (!module || dladdr1(module, &info, reinterpret_cast<void**>(&map), RTLD_DL_LINKMAP) == 0 ||
      info.dli_fbase != module)
    return nullptr;
  return map;
}

// The file name part of a native path.
std::string BaseName(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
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
  if (!IsLoadableSharedObject(native)) {
    SetLastError(ERROR_BAD_FORMAT);
    return nullptr;
  }
  void* handle = dlopen(native.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (!handle) {
    SetLastError(ERROR_BAD_FORMAT);
    return nullptr;
  }
  const HMODULE module = ModuleOfLoaderHandle(handle);
  if (!module) {
    dlclose(handle);
    SetLastError(ERROR_BAD_FORMAT);
    return nullptr;
  }
  std::lock_guard lock(gLibMutex);
  auto& entry = gLoaded[module];
  if (entry.Count == 0) {
    entry.Handle = handle;
    entry.File = RealPath(native);
  }
  ++entry.Count;
  SetLastError(ERROR_SUCCESS);
  return module;
}

FARPROC GetProcAddress(HMODULE module, const char* procName) {
  if (!module || !procName) {
    SetLastError(ERROR_INVALID_HANDLE);
    return nullptr;
  }
  void* handle = nullptr;
  bool borrowed = false;
  {
    std::lock_guard lock(gLibMutex);
    const auto it = gLoaded.find(module);
    if (it != gLoaded.end()) handle = it->second.Handle;
  }
  if (!handle) {
    // A module the program did not load through LoadLibrary (the program itself, a library
    // it links): its loader handle, held for the lookup only.
    const link_map* map = LinkMapOfModule(module);
    if (!map) {
      SetLastError(ERROR_INVALID_HANDLE);
      return nullptr;
    }
    handle = dlopen(map->l_name && *map->l_name ? map->l_name : nullptr, RTLD_NOW | RTLD_NOLOAD);
    if (!handle) {
      SetLastError(ERROR_INVALID_HANDLE);
      return nullptr;
    }
    borrowed = true;
  }
  dlerror();
  void* p = dlsym(handle, procName);
  if (borrowed) dlclose(handle);
  if (!p) SetLastError(ERROR_PROC_NOT_FOUND);
  return p;
}

bool FreeLibrary(HMODULE module) {
  if (!module) {
    SetLastError(ERROR_INVALID_HANDLE);
    return false;
  }
  void* handle = nullptr;
  {
    std::lock_guard lock(gLibMutex);
    const auto it = gLoaded.find(module);
    if (it == gLoaded.end()) {
      SetLastError(ERROR_INVALID_HANDLE);
      return false;
    }
    handle = it->second.Handle;
    if (--it->second.Count == 0) gLoaded.erase(it);
  }
  const bool closed = dlclose(handle) == 0;
  // Once the library is no longer mapped, the type records its code made go with it.
  if (closed && KvModuleOfAddress(module) != module) KvForgetTypesOf(module);
  return closed;
}

HMODULE GetModuleHandle(const char* moduleName) {
  if (!moduleName || !*moduleName) return KvModuleOfProgram();
  const AnsiString name(kvos::TrimView(moduleName));
  const std::string wanted = kvos::AnsiToNative(name);
  const bool withFolder = name.find_first_of("\\/:") != AnsiString::npos;
  const std::string wantedFile = withFolder ? RealPath(ResolveNativePath(name)) : std::string();
  struct Search {
    const std::string* Wanted;
    const std::string* WantedFile;
    bool WithFolder;
    HMODULE Found;
  } search{&wanted, &wantedFile, withFolder, nullptr};
  dl_iterate_phdr(
      [](dl_phdr_info* info, std::size_t, void* data) -> int {
        auto* s = static_cast<Search*>(data);
        const std::string file =
            info->dlpi_name && *info->dlpi_name ? RealPath(info->dlpi_name) : ExecutablePath();
        const bool match = s->WithFolder ? file == *s->WantedFile
                                         : kvos::SameTextAscii(BaseName(file), *s->Wanted);
        if (!match) return 0;
        for (int i = 0; i < info->dlpi_phnum; ++i)
          if (info->dlpi_phdr[i].p_type == PT_LOAD) {
            s->Found = KvModuleOfAddress(
                reinterpret_cast<const void*>(info->dlpi_addr + info->dlpi_phdr[i].p_vaddr));
            break;
          }
        return s->Found ? 1 : 0;
      },
      &search);
  if (!search.Found) SetLastError(ERROR_MOD_NOT_FOUND);
  return search.Found;
}

AnsiString GetModuleFileName(HMODULE module) {
  std::string native;
  if (!module) {
    native = ExecutablePath();
  } else {
    {
      std::lock_guard lock(gLibMutex);
      const auto it = gLoaded.find(module);
      if (it != gLoaded.end()) native = it->second.File;
    }
    if (native.empty())
      if (const link_map* map = LinkMapOfModule(module)) native = LinkMapFile(map);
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
  const HMODULE module = GetModuleHandleOfAddress(address);
  if (!module) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return {};
  }
  return GetModuleFileName(module);
}

HMODULE GetModuleHandleOfAddress(const void* address) { return KvModuleOfAddress(address); }
