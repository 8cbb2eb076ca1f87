// Named resources embedded in a library or program at build time, and the form loaders
// that read form descriptions from them.
//
// cmake/Resources.cmake compiles files into a target (kv_embed_resources); each module's
// resources are found through its module handle, as LoadLibrary and GetModuleHandle answer
// it (platform/os/dynlib.h): the address at which the library or program is loaded. A null
// handle is the running program, as on Windows; looking through every loaded module is a
// call of its own (KvFindResourceInAnyModule). Names and types compare ignoring case. Form descriptions are stored under their class name in upper case
// ("TFRMBASEGENE") as RCDATA, either as text (UTF-8) or as a binary stream ("TPF0").
#pragma once

#include <cstddef>
#include <string>

#include "platform/classes/classes.h"
#include "platform/classes/streams.h"
#include "platform/rtl/types.h"

struct KvResourceEntry {
  const char* Name;
  const char* Type;
  const unsigned char* Data;
  std::size_t Size;
};

using HRSRC = const KvResourceEntry*;
using HGLOBAL = const void*;

inline constexpr const char* RT_RCDATA = "RCDATA";
inline constexpr const char* RT_BITMAP = "BITMAP";

// Registers a module's resource table at load and removes it at unload (the generated
// source of kv_embed_resources holds one).
class KV_API KvResourceModule {
 public:
  KvResourceModule(const KvResourceEntry* entries, std::size_t count);
  ~KvResourceModule();
  KvResourceModule(const KvResourceModule&) = delete;
  KvResourceModule& operator=(const KvResourceModule&) = delete;

 private:
  const KvResourceEntry* FEntries;
};

// The module handle of the library or program that holds address (nullptr when none does).
// This is the one meaning of a module handle: LoadLibrary, GetModuleHandle and the
// resource and class lookups all answer it.
KV_API HINSTANCE KvModuleOfAddress(const void* address);
// The module handle of the running program.
KV_API HINSTANCE KvModuleOfProgram();
// The module that defines the class (where its form description is embedded).
KV_API HINSTANCE FindClassHInstance(TClass cls);

// The resource of the module (the running program for a null instance); nullptr when that
// module has no such resource.
KV_API HRSRC FindResource(HINSTANCE instance, const char* name, const char* type);
// The first resource of that name and type in any loaded module, in the order the modules
// registered their resources; nullptr when none has it.
KV_API HRSRC KvFindResourceInAnyModule(const char* name, const char* type);
KV_API HGLOBAL LoadResource(HINSTANCE instance, HRSRC resource);
KV_API const void* LockResource(HGLOBAL data);
KV_API DWORD SizeofResource(HINSTANCE instance, HRSRC resource);

// A read-only stream over a resource; raises EResNotFound "Resource %s not found".
class KV_API TResourceStream : public TMemoryStream {
 public:
  TResourceStream(HINSTANCE instance, const AnsiString& name, const char* type);
  ~TResourceStream() override;
};

// Reads the form description stored under resName in module (the running program for a
// null module) into instance; false when that module has none.
KV_API bool ReadComponentRes(const AnsiString& resName, TComponent* instance,
                             HINSTANCE module = nullptr);
// Applies the form descriptions of instance's class chain, the most basic class first
// (below rootAncestor, which has none), each under its class name; Loaded runs once on
// every component after the last description. False when no class had a description.
KV_API bool InitInheritedComponent(TComponent* instance, TClass rootAncestor);
