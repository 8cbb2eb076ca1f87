// What the suite's stand-in libraries share: their settings under a registry key of their
// own, native names of the paths they are given, and the record of the calls they answer.
#pragma once

#include <string>
#include <vector>

namespace kvpeer {

// A text value of HKEY_LOCAL_MACHINE Key; empty when the key or value is missing or unreadable.
std::string Setting(const char* key, const char* name);

// The native name of a path: a native one ("/...") as it is, a Windows one mapped (empty
// when it cannot be).
std::string NativePath(const std::string& path);

// The Windows text of a configured folder (native or Windows), for joining Windows steps.
std::string WindowsFolder(const std::string& folder);

// Appends one line to the file named by Key's value "CallRecord" (nothing when it is empty):
// the fields joined by tabs, a tab, CR or LF inside a field written as "\t", "\r", "\n".
void RecordCall(const char* key, const std::vector<std::string>& fields);

}  // namespace kvpeer
