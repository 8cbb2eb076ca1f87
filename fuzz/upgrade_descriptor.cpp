// Fuzzes the reading of update descriptors: any text gives a stamp and a path that are parts
// of it, and a remote folder that is a beginning of the path ending with "\" (or empty).
#include <cstdint>
#include <cstdlib>
#include <string>

#include "support/KVDownLoadNewFileU.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const AnsiString text(reinterpret_cast<const char*>(data), size);
  const KvUpdateDescriptor d = ParseUpdateDescriptor(text);
  if (text.find(d.Modify) == AnsiString::npos || text.find(d.Path) == AnsiString::npos) std::abort();
  if (d.Path.compare(0, d.RemoteDir.size(), d.RemoteDir) != 0) std::abort();
  if (!d.RemoteDir.empty() && d.RemoteDir.back() != '\\' && d.RemoteDir.back() != ':') std::abort();
  const AnsiString folder = NormalizeFolder(text);
  if (!folder.empty() && folder.back() != '\\') std::abort();
  return 0;
}
