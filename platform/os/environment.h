// The process's surroundings: temporary folder, user and computer names, Windows version,
// command line, current folder, tick clock.
//
// The Windows-style calls (…A) keep Windows's buffer rules: the size passed counts the buffer
// in bytes; on success they answer the length copied without the terminating zero, and when
// the buffer is too small they answer (or set) the size needed and copy nothing. Failures set
// GetLastError (winerror.h).
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/os/winerror.h"
#include "platform/rtl/types.h"

constexpr DWORD MAX_PATH = 260;
constexpr DWORD MAX_COMPUTERNAME_LENGTH = 15;
constexpr DWORD UNLEN = 256;

// The temporary folder as a Windows text with a trailing "\" (the configuration's "temp",
// else $TMPDIR, else /tmp, mapped back through NativeToWindowsPath). Answers its length, or
// the size needed (with the zero) when the buffer is too small; 0 on failure.
KV_API DWORD GetTempPathA(DWORD bufferLength, char* buffer);
// The same as a text (the class library's style); empty on failure.
KV_API AnsiString GetTempPath();
// The long form of an existing path: each component as it is spelled on disk (names that
// differ in case are corrected). 0 and ERROR_FILE_NOT_FOUND when the path does not exist.
KV_API DWORD GetLongPathNameA(const char* shortPath, char* longPath, DWORD bufferLength);
// The same as a text; empty on failure.
KV_API AnsiString GetLongPathName(const AnsiString& path);

// The account name of the process's user, from the account database (never from the
// environment). A name holding "\", "/" or ".." is refused (ERROR_INVALID_NAME). Size in:
// the buffer's size; out: the length with the zero (also when too small).
KV_API bool GetUserNameA(char* buffer, DWORD* size);
// The same as a text; empty on failure.
KV_API AnsiString GetUserName();

// The computer name: the configuration's "computer-name", else the host name up to its first
// ".", in upper case and cut to 15 characters, as Windows gives its NetBIOS name. Size in: the
// buffer's size; out: the length without the zero, or the size needed when too small.
KV_API bool GetComputerNameA(char* buffer, DWORD* size);
KV_API AnsiString GetComputerName();

struct OSVERSIONINFOA {
  DWORD dwOSVersionInfoSize = sizeof(OSVERSIONINFOA);
  DWORD dwMajorVersion = 0;
  DWORD dwMinorVersion = 0;
  DWORD dwBuildNumber = 0;
  DWORD dwPlatformId = 0;
  char szCSDVersion[128] = {};
};
using OSVERSIONINFO = OSVERSIONINFOA;
constexpr DWORD VER_PLATFORM_WIN32_WINDOWS = 1;
constexpr DWORD VER_PLATFORM_WIN32_NT = 2;
// The Windows version the configuration sets (default 5.1.2600, the NT family). False with
// ERROR_INVALID_PARAMETER when dwOSVersionInfoSize is not the structure's size.
KV_API bool GetVersionExA(OSVERSIONINFOA* info);
inline bool GetVersionEx(OSVERSIONINFOA* info) { return GetVersionExA(info); }

// The host's command line. The host program calls SetCommandLine from its main with its
// arguments; ParamStr(0) is then the executable's Windows path (GetModuleFileName(0)) and
// ParamStr(1..ParamCount) the arguments as given. Without SetCommandLine the process's own
// command line (/proc/self/cmdline) is used.
KV_API void SetCommandLine(int argc, const char* const* argv);
KV_API void SetCommandLine(std::vector<AnsiString> arguments);  // arguments without argv[0]
KV_API Integer ParamCount();
// "" for an index out of range.
KV_API AnsiString ParamStr(Integer index);
// The whole command line as one text (arguments quoted when they hold blanks).
KV_API AnsiString GetCommandLineA();

// The current folder as a Windows text (no trailing "\", except for a drive's root).
KV_API AnsiString GetCurrentDir();
KV_API bool SetCurrentDir(const AnsiString& directory);

// An environment variable; "" when unset.
KV_API AnsiString GetEnvironmentVariable(const AnsiString& name);

// Milliseconds since the system started, wrapping at 2^32. Tests can hold the clock at a
// value: SetTestTickCount(value) fixes it, SetTestTickCount(std::nullopt) frees it again.
KV_API DWORD GetTickCount();
KV_API void SetTestTickCount(std::optional<DWORD> value);
// Waits the given milliseconds; while the tick clock is held, advances it instead of waiting.
KV_API void Sleep(DWORD milliseconds);
