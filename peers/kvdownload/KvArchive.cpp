// The download library's archives (see KvArchive.h).
#include "peers/kvdownload/KvArchive.h"

#include <fcntl.h>
#include <minizip/unzip.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <memory>
#include <vector>

#include "platform/os/paths.h"

namespace kvdl {
namespace {

namespace fs = std::filesystem;

// Reads a zip archive held in memory and unpacks it over a folder in two phases. UnpackArchive
// walks the directory once, vetting each name, resolving it to a native target and writing the
// entry to a temporary file beside that target. PlaceAll then renames the temporary files into
// place, and undoes its renames when one fails. Minizip reaches the bytes through the Memory
// callbacks, which share one KvMemoryStream that must outlive the zip handle. Archive versions and
// file times are compared as local-time stamps, whose fixed width makes string order the same as
// time order.
std::vector<std::string> Steps(std::string_view name) {
  std::vector<std::string> steps;
  std::string step;
  for (const char c : name) {
    if (c == '/' || c == '\\') {
      if (!step.empty()) steps.push_back(step);
      step.clear();
    } else {
      step += c;
    }
  }
  if (!step.empty()) steps.push_back(step);
  return steps;
}

// One entry read in full and waiting to be placed. Whoever holds the list must rename or unlink
// each Temp, or it stays in the folder.
struct Staged {
  std::string Temp;
  std::string Target;
};

struct ZipCloser {
  void operator()(void* z) const { unzClose(z); }
};

// ---- the archive's bytes, read from memory ----
// The archive is read from the bytes its caller holds (the very bytes whose signature was
// checked), never again from a file.

struct KvMemoryStream {
  std::string_view Bytes;
  std::uint64_t At = 0;
};

// Hands back opaque, the KvMemoryStream that OpenInMemory put in the function table, so the other
// callbacks receive it as their stream. The path is ignored, and a request for writing is refused.
voidpf MemoryOpen(voidpf opaque, const void*, int mode) {
  return (mode & ZLIB_FILEFUNC_MODE_WRITE) ? nullptr : opaque;
}
uLong MemoryRead(voidpf, voidpf stream, void* buffer, uLong size) {
  auto* m = static_cast<KvMemoryStream*>(stream);
  // Reading at or past the end gives 0 bytes. With 100 bytes and At at 90, a request for 64 copies
  // 10 and leaves At at 100.
  const std::uint64_t left = m->At < m->Bytes.size() ? m->Bytes.size() - m->At : 0;
  const uLong n = static_cast<uLong>(std::min<std::uint64_t>(size, left));
  std::memcpy(buffer, m->Bytes.data() + m->At, n);
  m->At += n;
  return n;
}
uLong MemoryWrite(voidpf, voidpf, const void*, uLong) { return 0; }
ZPOS64_T MemoryTell(voidpf, voidpf stream) { return static_cast<KvMemoryStream*>(stream)->At; }
long MemorySeek(voidpf, voidpf stream, ZPOS64_T offset, int origin) {
  auto* m = static_cast<KvMemoryStream*>(stream);
  const std::uint64_t base = origin == ZLIB_FILEFUNC_SEEK_SET ? 0 : origin == ZLIB_FILEFUNC_SEEK_CUR ? m->At : m->Bytes.size();
  // Compares by subtraction so that base + offset cannot wrap around. With 100 bytes and At at 90,
  // an offset of 20 from the current place fails because 90 > 100 - 20, and At stays as it was.
  // Seeking exactly to the end is allowed.
  if (offset > m->Bytes.size() || base > m->Bytes.size() - offset) return -1;
  m->At = base + offset;
  return 0;
}
// Frees nothing, because the stream belongs to the function that called OpenInMemory.
int MemoryClose(voidpf, voidpf) { return 0; }
int MemoryError(voidpf, voidpf) { return 0; }

// Opens the archive over Stream, which must outlive the handle.
unzFile OpenInMemory(KvMemoryStream& stream) {
  // The initializers are positional, so they must keep the order of minizip's structure; the last
  // one is the opaque pointer given to every callback.
  zlib_filefunc64_def functions{MemoryOpen, MemoryRead, MemoryWrite, MemoryTell, MemorySeek, MemoryClose, MemoryError,
                                &stream};
  return unzOpen2_64("", &functions);
}

// The stamp (YYYYMMDDHHMMSS) of a local time.
std::string StampOf(std::time_t when) {
  std::tm tm{};
  localtime_r(&when, &tm);
  char text[32];
  std::strftime(text, sizeof text, "%Y%m%d%H%M%S", &tm);
  return text;
}

// A native name as the installation names it (its drive-letter name), for the texts people read.
std::string Shown(const std::string& native) { return NativeToWindowsPath(native); }

// The native place of an entry below the folder, matched ignoring case as the platform
// matches Windows names; empty with Error when the place is reached through a link.
std::string TargetOf(const std::string& folder, const std::vector<std::string>& steps, std::string& error) {
  AnsiString windows = NativeToWindowsPath(folder);
  for (const std::string& s : steps) windows = IncludeTrailingBackslash(windows) + s;
  const std::string native = ResolveNativePath(windows);
  if (native.empty()) {
    error = "cannot be placed in the folder";
    return {};
  }
  // Every step below the folder must be a plain folder (or, at the end, a plain file or
  // nothing yet): a link would carry the file elsewhere.
  const fs::path base = fs::path(folder).lexically_normal();
  // The check is made on the path's text. With the base /a/b, the native name /a/b/c/d gives c/d,
  // while /a/x gives ../x and is refused.
  const fs::path rel = fs::path(native).lexically_normal().lexically_relative(base);
  if (rel.empty() || *rel.begin() == "..") {
    error = "lands outside the folder";
    return {};
  }
  fs::path at = base;
  // Tests each step from the first one below the folder; the folder itself may be a link.
  // symlink_status looks at the link and not at what it points to, and a step that does not exist
  // yet passes.
  for (const fs::path& part : rel) {
    at /= part;
    std::error_code ec;
    if (fs::is_symlink(fs::symlink_status(at, ec))) {
      error = "is reached through a link";
      return {};
    }
  }
  return native;
}

std::time_t EntryTime(const tm_unz& t) {
  std::tm tm{};
  // Minizip gives the full year and a month counted from 0, so 2024 becomes 124 and the month is
  // taken as it is.
  tm.tm_year = static_cast<int>(t.tm_year) - 1900;
  tm.tm_mon = static_cast<int>(t.tm_mon);
  tm.tm_mday = static_cast<int>(t.tm_mday);
  tm.tm_hour = static_cast<int>(t.tm_hour);
  tm.tm_min = static_cast<int>(t.tm_min);
  tm.tm_sec = static_cast<int>(t.tm_sec);
  // Lets mktime find out whether daylight saving time applied at that date; a fixed 0 would shift
  // summer times by an hour.
  tm.tm_isdst = -1;
  return std::mktime(&tm);
}

// Writes the current entry into a new staging file beside target; false with Error.
bool StageEntry(unzFile zip, const unz_file_info64& info, const std::string& target, std::uint64_t& total,
                std::string& temp, std::string& error) {
  std::error_code ec;
  fs::create_directories(fs::path(target).parent_path(), ec);
  // The staging file lies in the target's own folder so that PlaceAll can rename it within one
  // file system. mkstemp fills in the X's. When it fails, temp is cleared; after any later failure
  // temp still names the file and the caller must unlink it.
  temp = target + ".kvdl-XXXXXX";
  const int fd = mkstemp(temp.data());
  if (fd < 0) {
    error = "cannot write beside " + Shown(target) + ": " + std::strerror(errno);
    temp.clear();
    return false;
  }
  bool ok = unzOpenCurrentFile(zip) == UNZ_OK;
  if (!ok) error = "cannot read the entry";
  std::uint64_t written = 0;
  std::vector<char> buffer(64 * 1024);
  while (ok) {
    const int n = unzReadCurrentFile(zip, buffer.data(), static_cast<unsigned>(buffer.size()));
    if (n < 0) {
      ok = false;
      error = "the entry is damaged";
      break;
    }
    if (n == 0) break;
    written += static_cast<unsigned>(n);
    total += static_cast<unsigned>(n);
    // total runs over all entries of the archive and counts the bytes really unpacked, so a false
    // size in an entry's header cannot get past the limit.
    if (total > MaxUnpackedBytes) {
      ok = false;
      error = "the archive unpacks to more than the download library accepts";
      break;
    }
    if (::write(fd, buffer.data(), static_cast<std::size_t>(n)) != n) {
      ok = false;
      error = std::string("cannot write the entry: ") + std::strerror(errno);
    }
  }
  if (ok && written != info.uncompressed_size) {
    ok = false;
    error = "the entry is damaged (size)";
  }
  // Minizip reports a wrong checksum only on closing, so the result matters even after a full
  // read. An earlier error keeps its own text.
  const int closed = unzCloseCurrentFile(zip);
  if (ok && closed == UNZ_CRCERROR) {
    ok = false;
    error = "the entry is damaged (checksum)";
  } else if (ok && closed != UNZ_OK) {
    ok = false;
    error = "the entry is damaged";
  }
  if (ok) {
    struct stat st{};
    // mkstemp makes the file readable by its owner only, so the rights are set here: those of the
    // file to be replaced, or 0644 when there is none.
    const mode_t mode = ::stat(target.c_str(), &st) == 0 ? (st.st_mode & 07777) : 0644;
    ::fchmod(fd, mode);
    // The entry's time is set after the last write, which would otherwise move it on. A later
    // unpacking reads this time in NewerThan.
    const std::time_t when = EntryTime(info.tmu_date);
    const timespec times[2] = {{when, 0}, {when, 0}};
    ::futimens(fd, times);
  }
  ::close(fd);
  return ok;
}

}  // namespace

std::string CheckEntryName(std::string_view name) {
  if (name.empty()) return "has no name";
  if (name.size() > MaxEntryNameLength) return "has too long a name";
  if (name.front() == '/' || name.front() == '\\') return "names an absolute path";
  for (const char c : name) {
    // Without the cast, bytes from 0x80 up would be negative where char is signed and count as
    // control characters, which would refuse UTF-8 names.
    if (static_cast<unsigned char>(c) < 0x20) return "holds a control character";
    if (c == ':') return "names a drive";
  }
  // Whole steps are compared, so "a/../b" is refused while "a..b" passes.
  const std::vector<std::string> steps = Steps(name);
  if (steps.empty()) return "has no name";
  for (const std::string& s : steps)
    if (s == "..") return "steps out of the folder";
  return {};
}

std::string NewestEntryStamp(std::string_view bytes) {
  KvMemoryStream stream{bytes};
  // Declared after stream, so the handle is closed before the stream it reads goes away.
  std::unique_ptr<void, ZipCloser> zip(OpenInMemory(stream));
  if (!zip) return {};
  std::string newest;
  std::size_t entries = 0;
  int r = unzGoToFirstFile(zip.get());
  for (; r == UNZ_OK && ++entries <= MaxEntries; r = unzGoToNextFile(zip.get())) {
    unz_file_info64 info{};
    if (unzGetCurrentFileInfo64(zip.get(), &info, nullptr, 0, nullptr, 0, nullptr, 0) != UNZ_OK) return {};
    newest = std::max(newest, StampOf(EntryTime(info.tmu_date)));
  }
  // Only a walk that reached the end of the list gives a stamp. Stopping at MaxEntries leaves r at
  // UNZ_OK and gives an empty one, as a damaged directory does.
  return r == UNZ_END_OF_LIST_OF_FILE ? newest : std::string();
}

namespace {

// ---- putting the staged files in place, all or none ----
// Each target that exists is first moved aside to a backup beside it; when a file cannot
// be put in place, every file already placed is taken away and its backup put back.

struct Placed {
  std::string Target;
  std::string Backup;  // empty when there was no file
};

void PutBack(std::vector<Placed>& placed) {
  // Goes backwards because two entries may have the same target. The second one's backup is then
  // the first one's new file, and only undoing the second first brings the original back last.
  for (auto it = placed.rbegin(); it != placed.rend(); ++it) {
    if (it->Backup.empty()) ::unlink(it->Target.c_str());
    else ::rename(it->Backup.c_str(), it->Target.c_str());
  }
  placed.clear();
}

bool PlaceAll(const std::vector<Staged>& staged, std::string& error, int& count) {
  std::vector<Placed> placed;
  for (std::size_t i = 0; i < staged.size(); ++i) {
    const Staged& s = staged[i];
    Placed p{s.Target, {}};
    struct stat st{};
    bool ok = true;
    // Only a plain file is moved aside. Where there is nothing, Backup stays empty, which tells
    // PutBack to delete the new file.
    if (::lstat(s.Target.c_str(), &st) == 0 && S_ISREG(st.st_mode)) {
      p.Backup = s.Target + ".kvdl-old-XXXXXX";
      const int fd = mkstemp(p.Backup.data());
      // mkstemp reserves an unused name with an empty file, and the rename then puts the old file
      // over it.
      ok = fd >= 0 && ::close(fd) == 0 && ::rename(s.Target.c_str(), p.Backup.c_str()) == 0;
      if (!ok) {
        const int why = errno;
        // The backup is still the empty placeholder here. It is removed and its name cleared, so
        // that the recovery below cannot rename it over the untouched target. errno is kept across
        // the unlink for the message.
        if (fd >= 0) ::unlink(p.Backup.c_str());
        p.Backup.clear();
        errno = why;
      }
    }
    ok = ok && ::rename(s.Temp.c_str(), s.Target.c_str()) == 0;
    if (!ok) {
      error = "cannot replace " + Shown(s.Target) + ": " + std::strerror(errno);
      // This file is not in placed yet, so its backup is put back here and the earlier ones by
      // PutBack. If the second of three files fails, the first is undone and the staging files of
      // the second and third are unlinked.
      if (!p.Backup.empty()) ::rename(p.Backup.c_str(), s.Target.c_str());
      PutBack(placed);
      for (std::size_t j = i; j < staged.size(); ++j) ::unlink(staged[j].Temp.c_str());
      return false;
    }
    placed.push_back(std::move(p));
  }
  // Backups are dropped only after the last rename has succeeded, since until then any of them may
  // be needed.
  for (const Placed& p : placed)
    if (!p.Backup.empty()) ::unlink(p.Backup.c_str());
  count = static_cast<int>(placed.size());
  return true;
}

// The file of that name in the folder was changed after the archive's version.
bool NewerThan(const std::string& target, const std::string& version) {
  struct stat st{};
  // A file stamped exactly with the version passes; only a later one refuses the archive. An empty
  // version turns the test off.
  return !version.empty() && ::stat(target.c_str(), &st) == 0 && S_ISREG(st.st_mode) && StampOf(st.st_mtime) > version;
}

}  // namespace

bool UnpackArchive(std::string_view bytes, const std::string& folder, const std::string& version, std::string& error,
                   int& count) {
  count = 0;
  KvMemoryStream stream{bytes};
  std::unique_ptr<void, ZipCloser> zip(OpenInMemory(stream));
  if (!zip) {
    error = "the archive cannot be read";
    return false;
  }
  std::error_code ec;
  if (!fs::is_directory(folder, ec)) {
    error = "no folder " + Shown(folder);
    return false;
  }
  std::vector<Staged> staged;
  auto discard = [&staged] {
    for (const Staged& s : staged) ::unlink(s.Temp.c_str());
  };
  std::uint64_t total = 0;
  std::size_t entries = 0;
  int r = unzGoToFirstFile(zip.get());
  for (; r == UNZ_OK; r = unzGoToNextFile(zip.get())) {
    if (++entries > MaxEntries) {
      error = "the archive holds too many entries";
      discard();
      return false;
    }
    unz_file_info64 info{};
    char name[MaxEntryNameLength + 1] = {};
    // Minizip cuts a long name to the buffer but reports its full length, so the length is tested
    // too.
    if (unzGetCurrentFileInfo64(zip.get(), &info, name, sizeof name, nullptr, 0, nullptr, 0) != UNZ_OK ||
        info.size_filename > MaxEntryNameLength) {
      error = "the archive's directory is damaged";
      discard();
      return false;
    }
    // Built with the recorded length, so that a zero byte inside the name is seen and refused
    // instead of ending the name early.
    const std::string entry(name, info.size_filename);
    std::string why = entry.find('\0') != std::string::npos ? "holds a control character" : CheckEntryName(entry);
    if (why.empty() && (info.flag & 1u)) why = "is encrypted";
    // The upper 16 bits of the external attributes hold the Unix mode: 0120777 masked with S_IFMT
    // gives 0120000, a symbolic link.
    if (why.empty() && ((info.external_fa >> 16) & S_IFMT) == S_IFLNK) why = "is a link";
    const std::vector<std::string> steps = Steps(entry);
    std::string target;
    if (why.empty()) target = TargetOf(folder, steps, why);
    if (!why.empty()) {
      error = "the entry [" + entry + "] " + why;
      discard();
      return false;
    }
    // back() needs a name that is not empty, which CheckEntryName has ensured. Folder entries are
    // made at once, are not staged and do not add to count.
    const bool isFolder = entry.back() == '/' || entry.back() == '\\';
    if (isFolder) {
      fs::create_directories(target, ec);
      continue;
    }
    if (NewerThan(target, version)) {
      error = "the archive (version " + version + ") is older than the installed file " + Shown(target);
      discard();
      return false;
    }
    std::string temp;
    if (!StageEntry(zip.get(), info, target, total, temp, error)) {
      // This staging file is not in staged yet, so discard would miss it.
      if (!temp.empty()) ::unlink(temp.c_str());
      error = "the entry [" + entry + "]: " + error;
      discard();
      return false;
    }
    staged.push_back({temp, target});
  }
  if (r != UNZ_END_OF_LIST_OF_FILE) {
    error = "the archive's directory is damaged";
    discard();
    return false;
  }
  // From here PlaceAll answers for the staging files, renaming or unlinking each one, so discard
  // is not called again.
  return PlaceAll(staged, error, count);
}

}  // namespace kvdl
