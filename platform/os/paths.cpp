#include "platform/os/paths.h"

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <time.h>

#include <cctype>
#include <mutex>
#include <unordered_map>
#include <vector>

#include "platform/os/config.h"
#include "platform/os/environment.h"
#include "platform/os/osutil.h"
#include "platform/rtl/codepage.h"

namespace {

// Calls F(index) for each byte of S that starts a character (skipping trail bytes).
template <class F>
void ForEachCharStart(const AnsiString& s, F f) {
  // A trail byte can have the value of "\": in code page 932 the bytes 0x83 0x5C are one
  // character, and splitting there would break the name. A lead byte at the very end has no trail
  // byte to skip. Backslashed changes the text during this walk, which is harmless to the stepping
  // because "/" and "\" are both single ASCII bytes.
  for (std::size_t i = 0; i < s.size(); ++i) {
    f(i);
    const auto c = static_cast<unsigned char>(s[i]);
    if (c >= 0x80 && IsDBCSLeadByte(c) && i + 1 < s.size()) ++i;
  }
}

// S with "/" taken as "\".
AnsiString Backslashed(const AnsiString& s) {
  AnsiString r = s;
  ForEachCharStart(r, [&](std::size_t i) {
    if (r[i] == '/') r[i] = '\\';
  });
  return r;
}

// Splits at "\" (not a trail byte); empty components are dropped.
std::vector<AnsiString> SplitComponents(const AnsiString& s) {
  std::vector<AnsiString> parts;
  std::size_t start = 0;
  ForEachCharStart(s, [&](std::size_t i) {
    if (s[i] == '\\') {
      if (i > start) parts.push_back(s.substr(start, i - start));
      start = i + 1;
    }
  });
  if (start < s.size()) parts.push_back(s.substr(start));
  return parts;
}

// Folds "." and ".." (never above the root).
std::vector<AnsiString> Normalise(const std::vector<AnsiString>& parts) {
  std::vector<AnsiString> out;
  for (const auto& p : parts) {
    if (p == ".") continue;
    if (p == "..") {
      if (!out.empty()) out.pop_back();
      continue;
    }
    out.push_back(p);
  }
  return out;
}

bool IsDriveLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

// The current folder, native.
std::string NativeCurrentDir() {
  std::string buf(4096, '\0');
  if (!getcwd(buf.data(), buf.size())) return "/";
  buf.resize(std::char_traits<char>::length(buf.c_str()));
  return buf;
}

// The native folder of "X:" or "\\server\share"; empty when not mapped.
std::string DriveFolder(const AnsiString& drive) {
  if (drive.size() == 2 && drive[1] == ':') {
    // The cast matters because toupper is undefined for negative char values. Z is fixed to the
    // native root before the configuration is looked at, matching the fallback in
    // NativeToWindowsPath.
    const char letter = static_cast<char>(std::toupper(static_cast<unsigned char>(drive[0])));
    if (letter == 'Z') return "/";
    const auto cfg = CurrentPlatformConfig();
    const auto it = cfg->Drives.find(letter);
    return it == cfg->Drives.end() ? std::string() : it->second;
  }
  if (drive.size() > 2 && drive[0] == '\\' && drive[1] == '\\') {
    const auto cfg = CurrentPlatformConfig();
    // Shares are keyed in upper case without the leading backslashes: "\\srv\data" is looked up as
    // "SRV\DATA".
    const auto it = cfg->Shares.find(kvos::UpperAnsi(drive.substr(2)));
    return it == cfg->Shares.end() ? std::string() : it->second;
  }
  return {};
}

// A native path made absolute and folded lexically.
std::string NormaliseNative(const std::string& path) {
  // The folding is purely textual, so ".." removes the name before it even if that is a symbolic
  // link: "/a/./b/../c" becomes "/a/c".
  std::string abs = !path.empty() && path[0] == '/' ? path : NativeCurrentDir() + "/" + path;
  std::vector<std::string> parts;
  std::size_t pos = 0;
  while (pos <= abs.size()) {
    std::size_t end = abs.find('/', pos);
    if (end == std::string::npos) end = abs.size();
    const std::string part = abs.substr(pos, end - pos);
    pos = end + 1;
    if (part.empty() || part == ".") continue;
    if (part == "..") {
      if (!parts.empty()) parts.pop_back();
      continue;
    }
    parts.push_back(part);
  }
  std::string out;
  for (const auto& p : parts) out += "/" + p;
  return out.empty() ? "/" : out;
}

// A trailing "/" is stripped except from the root itself, so "/srv/c/" and "a" give "/srv/c/a",
// while "/" and "a" give "/a" and not "//a".
std::string JoinNative(std::string folder, const std::vector<AnsiString>& parts) {
  while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
  for (const auto& p : parts) {
    if (folder.empty() || folder.back() != '/') folder += '/';
    folder += kvos::AnsiToNative(p);
  }
  return folder.empty() ? "/" : folder;
}

}  // namespace

bool IsPathDelimiter(const AnsiString& s, int index) { return IsDelimiter("\\", s, index); }

AnsiString ExtractFilePath(const AnsiString& fileName) {
  return fileName.substr(0, LastDelimiter("\\:", fileName));
}

AnsiString ExtractFileDir(const AnsiString& fileName) {
  int i = LastDelimiter("\\:", fileName);
  // The final "\" is dropped unless another delimiter stands before it: "C:\a\b" gives "C:\a", but
  // "C:\b" keeps "C:\", since "C:" would mean the drive's current folder.
  if (i > 1 && fileName[i - 1] == '\\' && !IsDelimiter("\\:", fileName, i - 1)) --i;
  return fileName.substr(0, i);
}

AnsiString ExtractFileName(const AnsiString& fileName) {
  return fileName.substr(LastDelimiter("\\:", fileName));
}

AnsiString ExtractFileExt(const AnsiString& fileName) {
  // Searching for "\" and ":" along with the dot keeps a dot in a folder name from counting:
  // "a.b\c" has no extension.
  const int i = LastDelimiter(".\\:", fileName);
  if (i > 0 && fileName[i - 1] == '.') return fileName.substr(i - 1);
  return {};
}

AnsiString ChangeFileExt(const AnsiString& fileName, const AnsiString& extension) {
  int i = LastDelimiter(".\\:", fileName);
  // Without an extension i is set one past the end, so the whole name is kept: "a.b\c" with ".txt"
  // becomes "a.b\c.txt".
  if (i == 0 || fileName[i - 1] != '.') i = static_cast<int>(fileName.size()) + 1;
  return fileName.substr(0, i - 1) + extension;
}

AnsiString ExtractFileDrive(const AnsiString& fileName) {
  if (fileName.size() >= 2 && fileName[1] == ':' && IsDriveLetter(fileName[0]))
    return fileName.substr(0, 2);
  if (fileName.size() >= 2 && fileName[0] == '\\' && fileName[1] == '\\') {
    // "\\server\share": up to the "\" after the share, or the end.
    int separators = 0;
    std::size_t end = fileName.size();
    bool done = false;
    // The walk cannot be stopped from inside, so done makes it ignore the rest. Starting at index
    // 2 skips the leading pair: "\\srv\data\f" ends at its second later "\", giving "\\srv\data".
    ForEachCharStart(fileName, [&](std::size_t i) {
      if (done || i < 2) return;
      if (fileName[i] == '\\' && ++separators == 2) {
        end = i;
        done = true;
      }
    });
    return fileName.substr(0, end);
  }
  return {};
}

AnsiString IncludeTrailingBackslash(const AnsiString& s) { return IncludeTrailingPathDelimiter(s); }

AnsiString IncludeTrailingPathDelimiter(const AnsiString& s) {
  if (IsPathDelimiter(s, static_cast<int>(s.size()))) return s;
  return s + '\\';
}

AnsiString ExcludeTrailingBackslash(const AnsiString& s) { return ExcludeTrailingPathDelimiter(s); }

AnsiString ExcludeTrailingPathDelimiter(const AnsiString& s) {
  if (IsPathDelimiter(s, static_cast<int>(s.size()))) return s.substr(0, s.size() - 1);
  return s;
}

AnsiString ExpandFileName(const AnsiString& fileName) {
  if (fileName.empty()) return {};
  AnsiString s = Backslashed(fileName);
  // Noted now because SplitComponents drops empty components, and a trailing "\" with them.
  const bool trailing = IsPathDelimiter(s, static_cast<int>(s.size()));
  AnsiString drive = ExtractFileDrive(s);
  AnsiString rest;
  if (!drive.empty() && drive.size() == 2) {
    rest = s.substr(2);
    if (rest.empty() || rest[0] != '\\') {
      // "C:name": relative to that drive's current folder, which is the current folder when it
      // lies on the same drive, else the drive's root.
      const AnsiString cur = GetCurrentDir();
      if (kvos::SameTextAnsi(ExtractFileDrive(cur), drive)) rest = cur.substr(2) + "\\" + rest;
    }
  } else if (!drive.empty()) {
    rest = s.substr(drive.size());
  } else {
    const AnsiString cur = GetCurrentDir();
    drive = ExtractFileDrive(cur);
    // A rooted name takes just the drive from the current folder. Otherwise the folder goes in
    // front: in "C:\work", "..\a.txt" becomes "\work\..\a.txt", which folds to "C:\a.txt".
    rest = !s.empty() && s[0] == '\\' ? s : cur.substr(drive.size()) + "\\" + s;
  }
  const auto parts = Normalise(SplitComponents(rest));
  AnsiString out = drive;
  for (const auto& p : parts) out += "\\" + p;
  if (parts.empty() || trailing) out += "\\";
  return out;
}

namespace {

// The native names of absolute drive paths in ASCII ("C:\..."), kept for the configuration
// that maps the drives: the module names the same few files (its profile above all) many
// times over, and such a name depends neither on the current folder nor on the code page.
constexpr std::size_t kKeptNativeNames = 256;  // beyond this, the kept names are dropped

struct KeptNativeNames {
  std::mutex Lock;
  std::shared_ptr<const PlatformConfig> Config;  // held, so that a new one is never taken for it
  std::unordered_map<AnsiString, std::string> ByName;
};

KeptNativeNames& NativeNames() {
  static KeptNativeNames kept;
  return kept;
}

bool AsciiDrivePath(const AnsiString& path) {
  if (path.size() < 3 || !IsDriveLetter(path[0]) || path[1] != ':' || (path[2] != '\\' && path[2] != '/')) return false;
  for (const char c : path)
    if (static_cast<unsigned char>(c) >= 0x80) return false;
  return true;
}

std::string DriveToNativePath(const AnsiString& windowsPath) {
  const AnsiString full = ExpandFileName(windowsPath);
  const AnsiString drive = ExtractFileDrive(full);
  const std::string folder = DriveFolder(drive);
  if (folder.empty()) return {};
  return JoinNative(folder, SplitComponents(full.substr(drive.size())));
}

}  // namespace

std::string WindowsToNativePath(const AnsiString& windowsPath) {
  if (windowsPath.empty()) return {};
  if (windowsPath[0] == '/' && !(windowsPath.size() > 1 && windowsPath[1] == '/'))
    return kvos::AnsiToNative(windowsPath);
  if (!AsciiDrivePath(windowsPath)) return DriveToNativePath(windowsPath);
  auto config = CurrentPlatformConfig();
  auto& kept = NativeNames();
  {
    std::lock_guard guard(kept.Lock);
    if (kept.Config == config) {
      const auto it = kept.ByName.find(windowsPath);
      if (it != kept.ByName.end()) return it->second;
    }
  }
  std::string native = DriveToNativePath(windowsPath);
  std::lock_guard guard(kept.Lock);
  if (kept.Config != config) {
    kept.ByName.clear();
    kept.Config = std::move(config);
  }
  if (kept.ByName.size() >= kKeptNativeNames) kept.ByName.clear();
  kept.ByName.emplace(windowsPath, native);
  return native;
}

namespace {

// The names of the folders searched ignoring case, kept while a folder is unchanged (its
// stamp: the modification time moves with every entry made, removed or renamed in it): the
// module looks up the same few folders many times. A listing that is not settled
// (kvos::SettledAt) is read again on each use.
constexpr std::size_t kKeptListings = 256;  // beyond this, the kept listings are dropped

struct FolderListing {
  kvos::KvFileStamp Stamp;
  std::vector<std::string> Names;  // in the folder's reading order
};

struct KeptListings {
  std::mutex Lock;
  std::unordered_map<std::string, FolderListing> ByFolder;
};

KeptListings& Listings() {
  static KeptListings kept;
  return kept;
}

// The entry of Folder whose name is Part ignoring case, the first in reading order; false
// when there is none (or the folder cannot be read).
bool FindIgnoringCase(const std::string& folder, std::string& part) {
  kvos::KvFileStamp stamp;
  if (!kvos::StampOf(folder, true, stamp)) return false;
  auto match = [&](const std::vector<std::string>& names) {
    for (const auto& n : names)
      if (kvos::SameTextAscii(n, part)) {
        part = n;
        return true;
      }
    return false;
  };
  auto& kept = Listings();
  {
    std::lock_guard guard(kept.Lock);
    const auto it = kept.ByFolder.find(folder);
    if (it != kept.ByFolder.end()) {
      if (it->second.Stamp == stamp) return match(it->second.Names);
      kept.ByFolder.erase(it);
    }
  }
  timespec readAt{};
  clock_gettime(CLOCK_REALTIME, &readAt);
  FolderListing listing{stamp, {}};
  DIR* d = opendir(folder.c_str());
  if (!d) return false;
  while (const dirent* e = readdir(d)) listing.Names.emplace_back(e->d_name);
  closedir(d);
  const bool found = match(listing.Names);
  kvos::KvFileStamp after;
  if (kvos::SettledAt(stamp, readAt) && kvos::StampOf(folder, true, after) && after == stamp) {
    std::lock_guard guard(kept.Lock);
    if (kept.ByFolder.size() >= kKeptListings) kept.ByFolder.clear();
    kept.ByFolder[folder] = std::move(listing);
  }
  return found;
}

}  // namespace

std::string ResolveNativePath(const AnsiString& windowsPath) {
  const std::string native = WindowsToNativePath(windowsPath);
  if (native.empty()) return {};
  const bool trailing = native.size() > 1 && native.back() == '/';
  std::vector<std::string> parts;
  for (std::size_t pos = 1; pos <= native.size();) {
    std::size_t end = native.find('/', pos);
    if (end == std::string::npos) end = native.size();
    if (end > pos) parts.push_back(native.substr(pos, end - pos));
    pos = end + 1;
  }
  auto join = [&](std::size_t count) {
    std::string s;
    for (std::size_t i = 0; i < count; ++i) s += "/" + parts[i];
    return s;
  };
  // The longest leading part that exists as written: each of its components exists as
  // written, so only the components after it are looked for ignoring case. Most paths exist
  // whole, which costs one status call.
  std::size_t existing = parts.size();
  struct stat st;
  for (; existing > 0; --existing)
    if (lstat(join(existing).c_str(), &st) == 0) break;
  std::string out = join(existing);
  bool missing = false;
  for (std::size_t i = existing; i < parts.size(); ++i) {
    std::string part = parts[i];
    // Not there with this spelling (the first is known not to be): look for it ignoring case.
    if (!missing && part != "." && part != ".." && (i == existing || lstat((out + "/" + part).c_str(), &st) != 0))
      missing = !FindIgnoringCase(out.empty() ? "/" : out, part);
    out += "/" + part;
  }
  if (out.empty()) out = "/";
  if (trailing) out += '/';
  return out;
}

AnsiString NativeToWindowsPath(const std::string& nativePath) {
  const std::string path = NormaliseNative(nativePath);
  // The longest configured folder holding the path names its drive.
  AnsiString drive = "Z:";
  std::string base = "/";
  const auto cfg = CurrentPlatformConfig();
  auto consider = [&](const AnsiString& name, const std::string& folder) {
    const std::string f = NormaliseNative(folder);
    // The "/" test after the prefix keeps the folder "/srv/c" from claiming "/srv/cd/x".
    const bool inside = f == "/" || path == f || (path.size() > f.size() && path.compare(0, f.size(), f) == 0 && path[f.size()] == '/');
    // Being strictly longer is required, so on equal folders the first one considered wins, and
    // drives come before shares. With C on "/srv/c", the path "/srv/c/a/b" leaves "/a/b" and
    // becomes "C:\a\b".
    if (inside && (f.size() > base.size())) {
      base = f;
      drive = name;
    }
  };
  for (const auto& [letter, folder] : cfg->Drives) consider(AnsiString(1, letter) + ":", folder);
  for (const auto& [share, folder] : cfg->Shares) consider("\\\\" + share, folder);
  std::string rest = base == "/" ? path : path.substr(base.size());
  AnsiString out = drive;
  std::size_t pos = 0;
  while (pos <= rest.size()) {
    std::size_t end = rest.find('/', pos);
    if (end == std::string::npos) end = rest.size();
    const std::string part = rest.substr(pos, end - pos);
    pos = end + 1;
    if (!part.empty()) out += "\\" + kvos::NativeToAnsi(part);
  }
  // A path equal to the mapped folder leaves no components; the added "\" makes it the drive's
  // root, such as "C:\".
  if (out == drive) out += "\\";
  return out;
}
