// Fuzzes the download library's archive reader: any bytes, unpacked into a folder, give an
// error or files inside that folder, never a file anywhere else, a crash or a leak. Entry
// names are checked on their own as well.
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "peers/kvdownload/KvArchive.h"

namespace {

namespace fs = std::filesystem;

const fs::path& Work() {
  static const fs::path dir = [] {
    const char* tmp = getenv("TMPDIR");
    fs::path d = fs::path(tmp ? tmp : "/tmp") / ("kv-fuzz-archive-" + std::to_string(getpid()));
    fs::create_directories(d);
    return d;
  }();
  return dir;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  // A name that is accepted stays inside the folder.
  if (kvdl::CheckEntryName(bytes).empty()) {
    std::string name = bytes;
    for (char& c : name)
      if (c == '\\') c = '/';
    const fs::path inside = (fs::path("/base") / name).lexically_normal();
    if (inside.string().rfind("/base/", 0) != 0) std::abort();
  }

  const fs::path& work = Work();
  const fs::path folder = work / "out";
  std::error_code ec;
  fs::remove_all(folder, ec);
  fs::create_directories(folder);
  std::string error;
  int count = 0;
  kvdl::UnpackArchive(bytes, folder.string(), kvdl::NewestEntryStamp(bytes), error, count);
  // Nothing but the folder may be in the work folder afterwards.
  for (const auto& e : fs::directory_iterator(work))
    if (e.path() != folder) std::abort();
  return 0;
}
