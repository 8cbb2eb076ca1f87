/*
 * Answers questions about the running process in Windows terms, drawing on POSIX calls and the
 * platform configuration. Functions that return text build the answer; their buffer counterparts
 * copy the same text out under Windows's size rules. Two pieces of state are shared between
 * threads, each behind its own mutex: the argument list and the held tick value. The argument list
 * comes from SetCommandLine or, failing that, is read from the system at first use and then kept.
 */
#include "platform/os/environment.h"

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <mutex>
#include <sstream>
#include <thread>

#include "platform/os/config.h"
#include "platform/os/dynlib.h"
#include "platform/os/osutil.h"
#include "platform/os/paths.h"

namespace {

// Copies Text into a Windows-style buffer: its length when it fits (with its zero), else the
// size needed with the zero and nothing copied.
DWORD CopyOut(const std::string& text, char* buffer, DWORD bufferLength) {
  // The count includes the zero: a text of 5 bytes needs 6 and answers 5 once copied. With a real
  // buffer, a result of bufferLength or more therefore means that nothing was copied.
  const auto needed = static_cast<DWORD>(text.size() + 1);
  if (!buffer || bufferLength < needed) {
    SetLastError(ERROR_INSUFFICIENT_BUFFER);
    return needed;
  }
  std::memcpy(buffer, text.c_str(), needed);
  SetLastError(ERROR_SUCCESS);
  return needed - 1;
}

std::string NativeTempFolder() {
  const auto cfg = CurrentPlatformConfig();
  if (!cfg->TempFolder.empty()) return cfg->TempFolder;
  // A TMPDIR that is set but empty counts as unset and falls through to /tmp.
  if (const char* t = std::getenv("TMPDIR"); t && *t) return t;
  return "/tmp";
}

// Set tells an empty argument list from one not loaded yet, so a host that passes no arguments is
// not overruled by the system's list.
struct CommandLine {
  std::mutex Mutex;
  bool Set = false;
  std::vector<AnsiString> Arguments;  // without the program
};
CommandLine& TheCommandLine() {
  static CommandLine c;
  return c;
}

// Arguments are separated by zero bytes and the first, the program, is dropped. "prog\0-a\0\0"
// gives "-a" and "": an empty argument keeps its place.
std::vector<AnsiString> ProcessArguments() {
  std::vector<AnsiString> args;
  std::ifstream in("/proc/self/cmdline", std::ios::binary);
  std::ostringstream ss;
  ss << in.rdbuf();
  const std::string all = ss.str();
  std::size_t pos = 0;
  bool first = true;
  while (pos < all.size()) {
    std::size_t end = all.find('\0', pos);
    if (end == std::string::npos) end = all.size();
    if (!first) args.push_back(kvos::NativeToAnsi(all.substr(pos, end - pos)));
    first = false;
    pos = end + 1;
  }
  return args;
}

// The copy is made under the lock, so a caller can walk its list while another thread replaces the
// stored one.
std::vector<AnsiString> Arguments() {
  auto& c = TheCommandLine();
  std::lock_guard lock(c.Mutex);
  if (!c.Set) {
    c.Arguments = ProcessArguments();
    c.Set = true;
  }
  return c.Arguments;
}

// Guards gTestTick; an empty gTestTick means that the real clock runs.
std::mutex gTickMutex;
std::optional<DWORD> gTestTick;

}  // namespace

DWORD GetTempPathA(DWORD bufferLength, char* buffer) {
  const AnsiString path = IncludeTrailingPathDelimiter(NativeToWindowsPath(NativeTempFolder()));
  return CopyOut(path, buffer, bufferLength);
}

AnsiString GetTempPath() { return IncludeTrailingPathDelimiter(NativeToWindowsPath(NativeTempFolder())); }

AnsiString GetLongPathName(const AnsiString& path) {
  if (path.empty()) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return {};
  }
  const std::string native = ResolveNativePath(path);
  struct stat st;
  // stat follows links, so a link whose target is gone counts as not found.
  if (native.empty() || stat(native.c_str(), &st) != 0) {
    SetLastError(ERROR_FILE_NOT_FOUND);
    return {};
  }
  // The drive as written, each component as spelled on disk.
  const AnsiString full = ExpandFileName(path);
  const AnsiString drive = ExtractFileDrive(full);
  const AnsiString mapped = NativeToWindowsPath(native);
  const AnsiString mappedDrive = ExtractFileDrive(mapped);
  // Keeps the caller's drive spelling: "c:\windows" mapped back as "C:\Windows" becomes
  // "c:\Windows". When the drives differ, the mapped path is taken whole.
  AnsiString out = kvos::SameTextAnsi(drive, mappedDrive) ? drive + mapped.substr(mappedDrive.size()) : mapped;
  if (IsPathDelimiter(path, static_cast<int>(path.size())) || (path.size() > 1 && path.back() == '/'))
    out = IncludeTrailingPathDelimiter(out);
  SetLastError(ERROR_SUCCESS);
  return out;
}

DWORD GetLongPathNameA(const char* shortPath, char* longPath, DWORD bufferLength) {
  const AnsiString out = GetLongPathName(shortPath ? AnsiString(shortPath) : AnsiString());
  if (out.empty()) return 0;
  return CopyOut(out, longPath, bufferLength);
}

AnsiString GetUserName() {
  std::vector<char> buf(16384);
  passwd pw{};
  passwd* result = nullptr;
  // pw_name points into buf, so buf has to live until the name is converted. An unknown user is no
  // error to getpwuid_r: it returns 0 with a null result.
  if (getpwuid_r(geteuid(), &pw, buf.data(), buf.size(), &result) != 0 || !result || !result->pw_name) {
    SetLastError(ERROR_FILE_NOT_FOUND);
    return {};
  }
  const std::string name = kvos::NativeToAnsi(result->pw_name);
  // The name becomes part of the per-user profile folder: nothing that can leave it.
  if (name.empty() || name.find_first_of("\\/") != std::string::npos || name.find("..") != std::string::npos) {
    SetLastError(ERROR_INVALID_NAME);
    return {};
  }
  return name;
}

bool GetUserNameA(char* buffer, DWORD* size) {
  if (!size) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return false;
  }
  const AnsiString name = GetUserName();
  if (name.empty()) return false;
  const DWORD needed = static_cast<DWORD>(name.size() + 1);
  if (!buffer || *size < needed) {
    *size = needed;
    SetLastError(ERROR_INSUFFICIENT_BUFFER);
    return false;
  }
  std::memcpy(buffer, name.c_str(), needed);
  *size = needed;
  return true;
}

AnsiString GetComputerName() {
  const auto cfg = CurrentPlatformConfig();
  std::string name = cfg->ComputerName;
  if (name.empty()) {
    // Zero-filled and offered one byte short, so a host name that gets cut still ends in a zero.
    char host[256] = {};
    if (gethostname(host, sizeof host - 1) != 0) return {};
    name = host;
    // Only the host name loses its domain ("node7.lan" becomes "NODE7"); a configured name keeps
    // its dots.
    const std::size_t dot = name.find('.');
    if (dot != std::string::npos) name.resize(dot);
  }
  name = kvos::UpperAnsi(kvos::NativeToAnsi(name));
  if (name.size() > MAX_COMPUTERNAME_LENGTH) name.resize(MAX_COMPUTERNAME_LENGTH);
  return name;
}

bool GetComputerNameA(char* buffer, DWORD* size) {
  if (!size) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return false;
  }
  const AnsiString name = GetComputerName();
  if (name.empty()) {
    // GetComputerName sets no error when gethostname fails, so it is set here.
    SetLastError(ERROR_FILE_NOT_FOUND);
    return false;
  }
  if (!buffer || *size < name.size() + 1) {
    *size = static_cast<DWORD>(name.size() + 1);
    SetLastError(ERROR_INSUFFICIENT_BUFFER);
    return false;
  }
  std::memcpy(buffer, name.c_str(), name.size() + 1);
  *size = static_cast<DWORD>(name.size());
  return true;
}

bool GetVersionExA(OSVERSIONINFOA* info) {
  // The caller vouches for the layout through the size field, which the structure's own
  // initializer fills in.
  if (!info || info->dwOSVersionInfoSize != sizeof(OSVERSIONINFOA)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return false;
  }
  const auto cfg = CurrentPlatformConfig();
  info->dwMajorVersion = cfg->MajorVersion;
  info->dwMinorVersion = cfg->MinorVersion;
  info->dwBuildNumber = cfg->BuildNumber;
  info->dwPlatformId = cfg->PlatformId;
  std::memset(info->szCSDVersion, 0, sizeof info->szCSDVersion);
  // The last byte stays zero from the memset, so a text over 127 bytes is cut but still
  // terminated.
  std::strncpy(info->szCSDVersion, cfg->CSDVersion.c_str(), sizeof info->szCSDVersion - 1);
  return true;
}

void SetCommandLine(int argc, const char* const* argv) {
  std::vector<AnsiString> args;
  // A null entry becomes an empty argument, so those after it keep their numbers.
  for (int i = 1; i < argc; ++i) args.push_back(argv[i] ? kvos::NativeToAnsi(argv[i]) : AnsiString());
  SetCommandLine(std::move(args));
}

void SetCommandLine(std::vector<AnsiString> arguments) {
  auto& c = TheCommandLine();
  std::lock_guard lock(c.Mutex);
  c.Arguments = std::move(arguments);
  c.Set = true;
}

Integer ParamCount() { return static_cast<Integer>(Arguments().size()); }

AnsiString ParamStr(Integer index) {
  if (index == 0) return GetModuleFileName(nullptr);
  // One copy serves both the range check and the access; index 1 is element 0, as the program is
  // not stored.
  const auto args = Arguments();
  if (index < 0 || index > static_cast<Integer>(args.size())) return {};
  return args[static_cast<std::size_t>(index - 1)];
}

AnsiString GetCommandLineA() {
  // An empty argument is quoted too, otherwise it would vanish from the line. Arguments "a b" and
  // "c" are appended as "a b" in quotes and a bare c.
  auto quote = [](const AnsiString& a) {
    return a.find_first_of(" \t") == AnsiString::npos && !a.empty() ? a : "\"" + a + "\"";
  };
  AnsiString line = quote(ParamStr(0));
  for (const auto& a : Arguments()) line += " " + quote(a);
  return line;
}

AnsiString GetCurrentDir() {
  std::string buf(4096, '\0');
  if (!getcwd(buf.data(), buf.size())) return NativeToWindowsPath("/");
  buf.resize(std::strlen(buf.c_str()));
  return NativeToWindowsPath(buf);
}

bool SetCurrentDir(const AnsiString& directory) {
  const std::string native = ResolveNativePath(directory);
  if (native.empty() || chdir(native.c_str()) != 0) {
    // errno means something only when chdir was actually called.
    if (!native.empty()) kvos::SetLastErrorFromErrno(errno);
    return false;
  }
  return true;
}

AnsiString GetEnvironmentVariable(const AnsiString& name) {
  const char* v = std::getenv(name.c_str());
  return v ? kvos::NativeToAnsi(v) : AnsiString();
}

DWORD GetTickCount() {
  {
    std::lock_guard lock(gTickMutex);
    if (gTestTick) return *gTestTick;
  }
  const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch()).count();
  // The narrowing keeps the count modulo 2^32: 4294967301 ms reads as 5. Unsigned differences
  // between two readings stay right across one wrap.
  return static_cast<DWORD>(static_cast<std::uint64_t>(ms));
}

void SetTestTickCount(std::optional<DWORD> value) {
  std::lock_guard lock(gTickMutex);
  gTestTick = value;
}

// With the clock held at 1000, Sleep(250) returns at once and leaves it at 1250. The lock is
// released before a real wait, so other threads can still read the clock meanwhile.
void Sleep(DWORD milliseconds) {
  {
    std::lock_guard lock(gTickMutex);
    if (gTestTick) {
      *gTestTick += milliseconds;
      return;
    }
  }
  std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
}
