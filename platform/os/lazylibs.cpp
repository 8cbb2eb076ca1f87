// The binder of the platform library's deferred system libraries (platform/tools/kvlazylibs
// writes their entries). A program linked to the platform loads HTTP, XML, fonts, PNG and
// the X display's libraries only when it first calls one of them: the first call through an
// entry lands here, the library is loaded by its soname and every entry of it is bound at
// once, so that each library costs one lookup per function for the life of the process.
//
// The libraries belong to the installation (scripts/deps.sh): one that cannot be loaded, or
// that lacks a function the platform was built against, is a broken installation, which a
// program linked to the library directly would not even start with. The call cannot go on
// and cannot raise through the entry, so the process ends with a message that names the
// library and the function.
#include <dlfcn.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <mutex>

namespace {

// The layout the generated assembly writes for each library.
struct KvLazyLibrary {
  const char* SoName;
  const char* const* Names;
  void** Slots;
  std::uint64_t Count;
  void* Handle;
};

[[noreturn]] void Broken(const KvLazyLibrary& lib, const char* what, const char* why) {
  std::fprintf(stderr, "kvplatform: cannot %s of %s: %s\n", what, lib.SoName, why ? why : "unknown error");
  std::fflush(stderr);
  std::abort();
}

}  // namespace

extern "C" __attribute__((visibility("hidden"))) void* KvLazyBind(KvLazyLibrary* lib, std::uint64_t index) {
  static std::mutex bind;
  std::lock_guard<std::mutex> lock(bind);
  if (!lib->Handle) {
    void* handle = dlopen(lib->SoName, RTLD_NOW | RTLD_LOCAL);
    if (!handle) Broken(*lib, "load the library", dlerror());
    for (std::uint64_t i = 0; i < lib->Count; ++i) {
      void* function = dlsym(handle, lib->Names[i]);
      if (!function) Broken(*lib, "find the function", lib->Names[i]);
      // Other threads may be jumping through the slots: each is replaced in one store.
      __atomic_store_n(&lib->Slots[i], function, __ATOMIC_RELEASE);
    }
    lib->Handle = handle;
  }
  return lib->Slots[index];
}
