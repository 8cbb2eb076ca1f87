// Dynamic libraries with the names the module uses.
//
// A library keeps its Windows file name: "Kvlanguage.dll" is an ELF shared object of that
// name. LoadLibrary looks for a name without a folder first in the host executable's folder,
// then in the configuration's library folders in their order (config.h), each time matching
// the name ignoring case; the current folder is never searched. A name with a folder (a
// Windows or native path) is taken as given, relative names against the current folder as
// Windows does for such names. Loading the same file twice answers the same handle (counted).
// Before a file reaches the system loader it is checked to be a whole shared object of this
// machine (a truncated or damaged file fails here, as it fails on Windows).
// Failures set GetLastError: ERROR_MOD_NOT_FOUND, ERROR_BAD_FORMAT (not a loadable library),
// ERROR_PROC_NOT_FOUND (GetProcAddress), ERROR_INVALID_HANDLE.
//
// A module handle (HMODULE, HINSTANCE) is the address at which a library or the program is
// loaded: LoadLibrary, GetModuleHandle and GetModuleHandleOfAddress answer the same handle for
// the same library, and GetProcAddress, GetModuleFileName, FreeLibrary and the resources
// (FindResource, platform/classes/resources.h) take it.
#pragma once

#include "platform/os/winerror.h"
#include "platform/rtl/types.h"

using FARPROC = void*;

KV_API HMODULE LoadLibrary(const AnsiString& fileName);
inline HMODULE LoadLibraryA(const char* fileName) { return LoadLibrary(AnsiString(fileName ? fileName : "")); }
// The address of an export by its exact name; nullptr when missing.
KV_API FARPROC GetProcAddress(HMODULE module, const char* procName);
KV_API bool FreeLibrary(HMODULE module);

// The Windows path of a module's file: 0 (nullptr) is the running executable. Copies at most
// Size - 1 bytes and a zero; answers the length copied (Size when it had to cut), 0 on failure.
KV_API DWORD GetModuleFileName(HMODULE module, char* buffer, DWORD size);
// The same as a text; empty on failure.
KV_API AnsiString GetModuleFileName(HMODULE module);
// The Windows path of the library (or executable) whose code or data holds Address: what a
// library asks for to learn its own file name (pass the address of one of its functions).
KV_API AnsiString GetModuleFileNameOfAddress(const void* address);
// The handle of the module holding Address (not counted); nullptr if none.
KV_API HMODULE GetModuleHandleOfAddress(const void* address);
// The handle of a loaded module by its file name (matched ignoring case; a name with a folder
// names that file), not counted; the running program for a null or empty name; nullptr with
// ERROR_MOD_NOT_FOUND when no loaded module has that name.
KV_API HMODULE GetModuleHandle(const char* moduleName);
