// The benchmarks' installations, aged as an installation is when a window starts.
#pragma once

#include <chrono>
#include <filesystem>
#include <string>

namespace {

// An installation was written long before a window starts: every file and folder below Root,
// and Root itself, get a modification time an hour back (a file read less than two seconds
// after it was written is read again on every use, see platform/os/keptfiles.h).
inline void KvAgeInstallation(const std::string& root) {
  const auto installed = std::filesystem::file_time_type::clock::now() - std::chrono::hours(1);
  if (std::filesystem::is_directory(root))
    for (const auto& entry : std::filesystem::recursive_directory_iterator(root)) std::filesystem::last_write_time(entry.path(), installed);
  std::filesystem::last_write_time(root, installed);
}

}  // namespace
