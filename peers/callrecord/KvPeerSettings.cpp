// What the suite's stand-in libraries share (see KvPeerSettings.h).
#include "peers/callrecord/KvPeerSettings.h"

#include <fstream>

#include "platform/os/paths.h"
#include "platform/os/registry.h"

namespace kvpeer {

// Reads per-library settings from the registry, converts paths between their native and Windows
// forms, and appends call records to a log file. RecordCall builds on the other helpers: Setting
// finds the file name, and an empty answer, which also covers any failed registry read, turns
// recording off.
std::string Setting(const char* key, const char* name) {
  try {
    TRegistry reg;
    reg.RootKey = HKEY_LOCAL_MACHINE;
    if (!reg.OpenKeyReadOnly(key)) return {};
    return reg.ReadString(name);
  } catch (...) {
    return {};
  }
}

std::string NativePath(const std::string& path) {
  if (!path.empty() && path.front() == '/') return path;
  return ResolveNativePath(path);
}

std::string WindowsFolder(const std::string& folder) {
  return !folder.empty() && folder.front() == '/' ? NativeToWindowsPath(folder) : folder;
}

void RecordCall(const char* key, const std::vector<std::string>& fields) {
  const std::string file = Setting(key, "CallRecord");
  if (file.empty()) return;
  std::string line;
  for (std::size_t i = 0; i < fields.size(); ++i) {
    if (i) line += '\t';
    // Escaping keeps one call on one line: the fields "Execute" and "a<tab>b" still split into two
    // columns.
    for (const char c : fields[i]) {
      if (c == '\t') line += "\\t";
      else if (c == '\r') line += "\\r";
      else if (c == '\n') line += "\\n";
      else line += c;
    }
  }
  std::ofstream(NativePath(file), std::ios::app | std::ios::binary) << line << "\n";
}

}  // namespace kvpeer
