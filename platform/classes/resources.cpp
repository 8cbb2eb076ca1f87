// Embedded resources and the form-description loaders.
#include "platform/classes/resources.h"

#include <dlfcn.h>
#include <link.h>

#include <algorithm>
#include <mutex>
#include <vector>

#include "platform/classes/filer.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/sysutils.h"

namespace {

struct ModuleTable {
  HINSTANCE Module;
  const KvResourceEntry* Entries;
  std::size_t Count;
};

// One registry serves every module that links to this code. Lock guards Tables, because libraries
// can be loaded and unloaded while another thread is searching.
struct ResourceRegistry {
  std::mutex Lock;
  std::vector<ModuleTable> Tables;
};

ResourceRegistry& Registry() {
  // Being built on first use, it exists before the first KvResourceModule constructor finishes,
  // whatever order static objects start in, and so outlives those objects at exit.
  static ResourceRegistry registry;
  return registry;
}

}  // namespace

KvResourceModule::KvResourceModule(const KvResourceEntry* entries, std::size_t count)
    : FEntries(entries) {
  auto& r = Registry();
  std::lock_guard<std::mutex> guard(r.Lock);
  r.Tables.push_back({KvModuleOfAddress(entries), entries, count});
}

KvResourceModule::~KvResourceModule() {
  auto& r = Registry();
  std::lock_guard<std::mutex> guard(r.Lock);
  // The table's address is the key, so only this object's own registration goes even if its module
  // registered several tables.
  std::erase_if(r.Tables, [this](const ModuleTable& t) { return t.Entries == FEntries; });
}

HINSTANCE KvModuleOfAddress(const void* address) {
  Dl_info info{};
  if (address && dladdr(address, &info) != 0) return info.dli_fbase;
  return nullptr;
}

HINSTANCE KvModuleOfProgram() {
  static const HINSTANCE program = [] {
    HINSTANCE result = nullptr;
    // The program's dynamic section lies in the program's own mapping.
    if (void* self = dlopen(nullptr, RTLD_NOW)) {
      link_map* map = nullptr;
      // The handle of dlopen is not a load address. The link map's l_ld points into the program's
      // image, and dladdr turns that into the base address used everywhere else as the module
      // handle.
      if (dlinfo(self, RTLD_DI_LINKMAP, &map) == 0 && map) result = KvModuleOfAddress(map->l_ld);
      dlclose(self);
    }
    return result;
  }();
  return program;
}

HINSTANCE FindClassHInstance(TClass cls) {
  // The class's type information lies in the module that defines the class, so its address
  // identifies that module.
  return cls ? KvModuleOfAddress(&cls->TypeId()) : nullptr;
}

namespace {
// The resource in the tables of module, or of every module when anyModule is set.
HRSRC FindIn(HINSTANCE module, bool anyModule, const char* name, const char* type) {
  if (!name || !type) return nullptr;
  auto& r = Registry();
  std::lock_guard<std::mutex> guard(r.Lock);
  for (const ModuleTable& t : r.Tables) {
    if (!anyModule && t.Module != module) continue;
    for (std::size_t i = 0; i < t.Count; ++i)
      if (KvSameIdent(t.Entries[i].Name, name) && KvSameIdent(t.Entries[i].Type, type))
        return &t.Entries[i];
  }
  return nullptr;
}
}  // namespace

HRSRC FindResource(HINSTANCE instance, const char* name, const char* type) {
  const HINSTANCE module = instance ? instance : KvModuleOfProgram();
  // An undetermined program handle yields nullptr here and does not widen the search to other
  // modules.
  return module ? FindIn(module, false, name, type) : nullptr;
}

HRSRC KvFindResourceInAnyModule(const char* name, const char* type) {
  return FindIn(nullptr, true, name, type);
}

HGLOBAL LoadResource(HINSTANCE, HRSRC resource) { return resource ? resource->Data : nullptr; }

const void* LockResource(HGLOBAL data) { return data; }

DWORD SizeofResource(HINSTANCE, HRSRC resource) {
  return resource ? static_cast<DWORD>(resource->Size) : 0;
}

TResourceStream::TResourceStream(HINSTANCE instance, const AnsiString& name, const char* type) {
  HRSRC res = FindResource(instance, name.c_str(), type);
  if (!res) throw EResNotFound("Resource " + name + " not found");
  // The bytes are copied, so the stream stays usable after the module is unloaded.
  FData.assign(reinterpret_cast<const char*>(res->Data),
               reinterpret_cast<const char*>(res->Data) + res->Size);
  FPosition = 0;
}

TResourceStream::~TResourceStream() = default;

bool ReadComponentRes(const AnsiString& resName, TComponent* instance, HINSTANCE module) {
  HRSRC res = FindResource(module, resName.c_str(), RT_RCDATA);
  if (!res) return false;
  // The explicit length lets a binary description contain zero bytes.
  ReadComponentData(std::string_view(reinterpret_cast<const char*>(res->Data), res->Size), instance);
  return true;
}

bool InitInheritedComponent(TComponent* instance, TClass rootAncestor) {
  std::vector<TClass> chain;
  for (TClass c = instance->ClassType(); c && c != TComponent::StaticClass() && c != rootAncestor;
       c = c->ClassParent())
    chain.push_back(c);
  // With C derived from B, B from A and rootAncestor A, the walk collects C, B; reversed, B is
  // applied first and C can override its values.
  std::reverse(chain.begin(), chain.end());

  std::vector<TComponent*> loaded;
  // A nested call finds a load in progress and leaves Loaded and the state flags to the outermost
  // one.
  bool outermost = KvGlobalLoading() == nullptr;
  if (outermost) KvBeginGlobalLoading(&loaded);
  bool any = false;
  try {
    for (TClass c : chain)
      any = ReadComponentRes(UpperCase(c->ClassName()), instance, FindClassHInstance(c)) || any;
  } catch (...) {
    if (outermost) {
      // The global loading state was given the address of the local vector, so it must end before
      // this function is left, here as on the normal path.
      KvEndGlobalLoading();
      for (TComponent* c : loaded) {
        c->ExcludeState(csReading);
        c->ExcludeState(csLoading);
      }
    }
    throw;
  }
  if (outermost) {
    KvEndGlobalLoading();
    for (TComponent* c : loaded) {
      c->Loaded();
      c->ExcludeState(csLoading);
    }
  }
  return any;
}
